/*
 * Connects the roulette screen to the betting rules: clicks go to board_, play() turns the
 * outcomes into notices and redrawn chips, and a confirmed bet is posted to the server. Chip
 * amounts are read from the board's slip, so the slip must be updated before redraw() runs.
 * connXZ() closes the controls and sets betInFlight_, which blocks a second confirmation;
 * betAnswered() reopens the controls only during Betting. The query for confirmed bets shares
 * betAfter_ with the bet answers, so that a late reply cannot overwrite a newer one.
 */
#include "tables/roulette/screen/lpbets.h"

#include "games/gamefacts.h"
#include "games/spots.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "tables/roulette/rules/lpcallbets.h"
#include "tables/roulette/rules/lpwire.h"
#include "tables/roulette/screen/lpmain.h"
#include "utils/betting/chipoverlay.h"
#include "utils/notices/notices.h"

#include <QDebug>
#include <QPointer>

namespace lt {

namespace {

const GameEndpoints& endpoints() { return gameFacts(Game::Roulette).endpoints; }

QString num(double v) { return numberText(v); }

}  // namespace

LpBets::LpBets(LP_Main& screen) : t_(screen), board_(screen.menu()) {}

// ---- board ----

LpRound LpBets::round() const {
    // A snapshot by value: the rules judge the round as it stood at the click. It reads t_.loop_
    // without a test, so the loop must exist by then.
    LpRound r;
    r.state_id = t_.loop_->tracker().state_id;
    r.realTime = t_.loop_->countdown().realTime;
    r.lng = t_.lng;
    r.tbid = t_.tbid;
    r.blid = t_.loop_->blid();
    r.allUserBetMoney = t_.allUserBetMoney;
    r.whileMoney = t_.whileMoney;
    r.bMaxFlag = t_.bMaxFlag;
    r.cancel_one_flag = t_.cancel_one_flag;
    return r;
}

void LpBets::play(const LpOutcome& o) {
    // An outcome without a text keeps the previous errorStr, whereas cancel_one_flag below is
    // overwritten in any case and returns to the rules through the next round().
    if (!o.errorStr.isEmpty()) t_.errorStr = o.errorStr;
    if (!o.notice.label.isEmpty()) {
        if (o.notice.clip == LpClip::StopInfo && t_._stop)
            t_._stop->playFrom(o.notice.label);
        else if (o.notice.clip == LpClip::Killyou && t_.killyou)
            t_.killyou->playFrom(o.notice.label);
    }
    redraw(o.redraw);
    t_.cancel_one_flag = o.cancel_one_flag;
}

void LpBets::redraw(const QStringList& fields) {
    if (!t_.lpChipMC) return;
    for (const QString& f : fields) t_.lpChipMC->re_ban_re(f, board_.slip().amount(f));
}

void LpBets::clearMoney() { redraw(board_.clearMoney()); }

void LpBets::spotClick(const QString& field) {
    if (!controlsEnabled_) return;
    play(board_.click(field, round()));
}

void LpBets::spotOver(const QString& field, bool over) {
    const bool inside = field.startsWith("zm_");
    // Leaving is handled before the state is tested, so a highlight lit during Betting still goes
    // out when the pointer leaves after Betting has ended.
    if (!over) {
        if (inside)
            for (int n : spots::lpNumbersOf(field)) light("xiaoguo_" + QString::number(n), false);
        else
            hideBetXG();
        return;
    }
    if (t_.state_id() != int(RoundState::Betting)) return;
    if (!inside) hideBetXG();
    for (int n : spots::lpNumbersOf(field)) light("xiaoguo_" + QString::number(n), true);
}

void LpBets::racetrackClick(const QString& button) {
    for (const LpOutcome& o : board_.quckBets(lpcall::racetrackKeys(button), round())) play(o);
}

void LpBets::racetrackOver(const QString& button, bool over) {
    // Done on entry as well, so moving straight from one button to the next does not leave both
    // sets lit.
    hideQuckBet();
    if (!over || !t_.lpQuckBet) return;
    for (const QString& h : lpcall::racetrackHighlights(button))
        if (Clip* c = t_.lpQuckBet->child(h)) {
            c->setAlpha(0.5);
            c->setVisible(true);
        }
}

void LpBets::stripClick(const QString& button) {
    for (const LpOutcome& o : board_.quckBets(lpcall::stripKeys(button), round())) play(o);
}

void LpBets::bt_cancel() { play(board_.bt_cancel(round())); }
void LpBets::bt_cancel_one() { play(board_.bt_cancel_one(round())); }
void LpBets::bt_repeat() { play(board_.bt_repeat(round())); }

void LpBets::bt_enter_pre() {
    if (betInFlight_) return;  // one bet in flight at a time
    const LpConfirm c = board_.bt_enter_pre(round());
    if (!c.outcome.passed) {
        play(c.outcome);
        return;
    }
    connXZ(c.request);
}

void LpBets::re_tip() { redraw(board_.re_tip()); }

void LpBets::light(const QString& name, bool on) {
    Clip* h = t_.lpBetArea ? t_.lpBetArea->findClip("lpBet." + name) : nullptr;
    if (!h) return;
    h->setAlpha(0.5);
    h->setVisible(on);
}

void LpBets::hideBetXG() {
    // Board highlights carry plain numbers ("xiaoguo_7"), the racetrack's two digits
    // ("xiaoguo_07"). light() skips a name it cannot find, so the wrong form would change nothing
    // and give no error.
    for (int n = 0; n <= 36; ++n) light("xiaoguo_" + QString::number(n), false);
    for (const QString& name : spots::rouletteOutsideNames()) light("xiaoguo_" + name, false);
}

void LpBets::hideQuckBet() {
    if (!t_.lpQuckBet) return;
    // These words cover what racetrackHighlights() can return, since neighbours and listed numbers
    // alike are written by buZero().
    for (const QString& w : lpcall::quckAllArr())
        if (Clip* h = t_.lpQuckBet->child("xiaoguo_" + w)) h->setVisible(false);
}

void LpBets::enable_bt() {
    // spotClick() tests this flag itself, besides the buttons' own state. The names below must
    // match those in disable_bt(), or a control closed there would stay closed.
    controlsEnabled_ = true;
    for (const char* name : {"bt_cancel", "bt_cancel_one", "bt_repeat", "bt_enter_pre", "bt_lng"}) {
        if (Button* b = t_.tool(name)) b->setEnabled(true);
        if (Clip* f = t_.lpbg ? t_.lpbg->child(QStringLiteral("face_") + name) : nullptr) f->setAlpha(1);
    }
    for (const QString& field : spots::lpFields())
        if (Button* b = t_.spotButton(field)) b->setEnabled(true);
}

void LpBets::disable_bt() {
    controlsEnabled_ = false;
    for (const char* name : {"bt_cancel", "bt_cancel_one", "bt_repeat", "bt_enter_pre", "bt_lng"}) {
        if (Button* b = t_.tool(name)) b->setEnabled(false);
        if (Clip* f = t_.lpbg ? t_.lpbg->child(QStringLiteral("face_") + name) : nullptr) f->setAlpha(0.4);
    }
    for (const QString& field : spots::lpFields())
        if (Button* b = t_.spotButton(field)) b->setEnabled(false);
}

// ---- bets ----

void LpBets::connXZ(const FormFields& request) {
    if (t_.stopped_) return;
    disable_bt();
    t_.loop_->betSent();  // killNum := 0
    betInFlight_ = true;
    // Remembered now because the table may have moved on to another round when the answer arrives,
    // and confirmedBets() must be told the round the bet was sent for.
    const int sentBlid = t_.blid();
    // Owned by the root screen: leaving the table must not abort a bet already sent.
    QPointer<LP_Main> self(&t_);
    // Both callbacks ask this before they use this object: once the screen is destroyed the
    // QPointer is null, and a stopped screen drops the answer too.
    auto live = [self] { return self && !self->stopped_; };
    net::Failures f;
    // A failure without a status, or a time-out, is told like an HTTP error.
    f.any = [this, live](const QString& why) {
        if (live()) betFailed(why);
    };
    net::post(
        &t_.menu(), t_.menu().serverUrl(endpoints().bet), request,
        [this, live, sentBlid](const QString& r) {
            if (live()) betAnswered(r, sentBlid);
        },
        QStringLiteral("roulette"), std::move(f));
}

void LpBets::betAnswered(const QString& results, int sentBlid) {
    // Cleared first, so that a parse error or a failure further down does not leave confirmation
    // blocked.
    betInFlight_ = false;
    const Parsed<lpbet::Reply> reply = lpbet::parse(results);
    if (!reply) {
        betFailed(reply.error());
        return;
    }
    const bool done = guarded("roulette: bet answer", [&] {
        switch (reply->form) {
        case lpbet::Form::Accepted: {
            // Outdates the confirmed-bets queries still out, whose amounts may not include this
            // bet.
            betAfter_.event();
            const LpApplied a = applyBetAnswer(reply->answer, t_.menu(), board_.slip(), BetSlip::Answer::Bet);
            // Must come after applyBetAnswer(), whose new balance it shows, and before
            // confirmedBets(), which is given the t_.xz_current set here.
            showBets(a.rows, a.xz_current);
            t_.xz_ok_big->playFrom("xzok_" + t_.lng);
            re_tip();
            t_.loop_->confirmedBets(0, sentBlid, t_.xz_current);
            break;
        }
        case lpbet::Form::Max:
            t_.xz_ok_big->stopAt("hide");
            t_.killyou->playFrom("max_" + t_.lng);
            re_tip();
            break;
        case lpbet::Form::No1:
        case lpbet::Form::No2:
            t_.xz_ok_big->stopAt("hide");
            t_.killyou->playFrom("userLimit_" + t_.lng);
            re_tip();
            break;
        case lpbet::Form::Other:
            t_.xz_ok_big->stopAt("hide");
            t_._stop->playFrom("xz_no_" + t_.lng);
            re_tip();
            break;
        }
        // The answer can arrive after Betting has ended; the controls then stay closed.
        if (t_.state_id() == int(RoundState::Betting)) enable_bt();
    });
    if (!done) betFailed("an error while handling the answer");
}

// The board stays closed until the next Betting opens it.
void LpBets::betFailed(const QString& why) {
    qDebug().noquote() << "roulette:" << endpoints().bet << "failed:" << why;
    // Cleared here too because a failed request comes straight to this method and not through
    // betAnswered().
    betInFlight_ = false;
    if (t_.xz_ok_big) t_.xz_ok_big->stopAt("hide");
    if (t_.killyou) t_.killyou->playFrom("kill2_" + t_.lng);
    re_tip();
}

void LpBets::showBets(const QList<LpBetRow>& rows, double total) {
    Menu& m = t_.menu();
    t_.dataArr.clear();
    for (const LpBetRow& r : rows) t_.dataArr.append(BetInfoRow{r.title, num(r.money)});
    t_.xz_current = total;
    m.money_output = t_.xz_current;
    t_.setInfo("_money_left", num(m.money_left));
    t_.setInfo("_money_output", num(m.money_output));
    addBetInfo();
}

void LpBets::connGetBetMoney() {
    if (t_.stopped_) return;
    const int sentBlid = t_.blid();
    // Taken before the request leaves. If a bet answer arrives in between, say one confirming 50,
    // the older reply without that 50 no longer counts and cannot take it off the board.
    const AnswerAfter::Ticket ticket = betAfter_.sent();
    auto onResults = [this, sentBlid, ticket](const QString& r) {
        if (t_.stopped_) return;
        guarded("roulette: confirmed bets", [&] {
            const Parsed<LpBetAnswer> p = lpbetmoney::parse(r);
            if (!p) {
                qDebug().noquote() << "roulette: confirmed-bets answer:" << p.error();
                return;
            }
            if (!betAfter_.counts(ticket)) {
                qDebug() << "roulette: confirmed-bets answer older than the last bet answer, dropped";
                return;
            }
            // Chips placed while the answer was out stay placed.
            const LpApplied a = applyBetAnswer(*p, t_.menu(), board_.slip(), BetSlip::Answer::ConfirmedBets);
            redraw(a.redraw);
            showBets(a.rows, a.xz_current);
            t_.loop_->confirmedBets(0, sentBlid, t_.xz_current);
        });
    };
    t_.post(endpoints().betMoney, lpbetmoney::request(lpRequestIds(t_.menu(), t_.tbid, sentBlid)),
            std::move(onResults));
}

void LpBets::addBetInfo() {
    // Has its own guard, so that an error in the list does not make betAnswered() treat an
    // accepted bet as failed.
    guarded("roulette: bet list", [&] { t_.betListChanged(); });  // an open list's setLng
}

}  // namespace lt
