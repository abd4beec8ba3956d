/*
 * Turns clicks on the sic bo board into changes of board_ and carries the slip to the server and
 * back. Most handlers get an Outcome from board_, and play() shows it; a confirm that passes goes
 * on to connXZ(), whose answer ends in betAnswered() or betFailed(). connGetXZ() reads the
 * confirmed bets on its own, and betAfter_ decides whether that answer still counts. boardOn_ and
 * betInFlight_ gate the handlers, so a path that ends a bet request has to clear betInFlight_.
 */
#include "tables/sicbo/screen/sbbetting.h"

#include "games/answerbounds.h"
#include "games/gamefacts.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "tables/sicbo/rules/sbwire.h"
#include "tables/sicbo/screen/sbmain.h"
#include "utils/betting/chipoverlay.h"
#include "utils/notices/notices.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace lt {

namespace {

const GameEndpoints& endpoints() { return gameFacts(Game::SicBo).endpoints; }

QString num(double v) { return numberText(v); }

}  // namespace

// ---- the board ----

sicbo::Round SbBetting::round() const {
    // A new snapshot is taken for each call, so the rules judge a click by the state and countdown
    // of that moment.
    sicbo::Round r;
    r.state_id = t_.state_id();
    r.realTime = t_.realTime();
    r.allUserBetMoney = t_.allUserBetMoney;
    r.tbid = t_.tbid;
    r.lng = t_.lng;
    return r;
}

// The amounts are read from board_ here, so the board must be changed before its spots are
// redrawn.
void SbBetting::redraw(const QStringList& spots) {
    if (!t_.sbChipMC) return;
    for (const QString& s : spots) t_.sbChipMC->re_ban_re(s, board_.amount(s));
}

// An empty label means there is nothing to show. The clips are tested because the screen destroys
// them in stop().
void SbBetting::playClip(sicbo::NoticeClip clip, const QString& label) {
    if (label.isEmpty()) return;
    switch (clip) {
    case sicbo::NoticeClip::StopInfo:
        if (t_._stop) t_._stop->playFrom(label);
        break;
    case sicbo::NoticeClip::Killyou:
        if (t_.killyou) t_.killyou->playFrom(label);
        break;
    case sicbo::NoticeClip::XzOkBig:
        if (t_.xz_ok_big) t_.xz_ok_big->playFrom(label);
        break;
    case sicbo::NoticeClip::None: break;
    }
}

void SbBetting::play(const sicbo::Outcome& o) {
    // An outcome without an error leaves the last error text in place.
    if (!o.errorStr.isEmpty()) t_.errorStr = o.errorStr;
    redraw(o.redraw);
    playClip(o.clip, o.label);
}

void SbBetting::sbBetClickHandler(const QString& spot) {
    if (t_.stopped_ || !boardOn_) return;
    play(board_.click(spot, sicbo::Chip{t_.whileMoney, t_.bMaxFlag}, t_.cancel_one_flag, round(), t_.menu()));
}

void SbBetting::bt_cancelHandler(bool one) {
    if (t_.stopped_ || !boardOn_) return;
    // Remove-one draws nothing here: it hands over cancel_one_flag, which sbBetClickHandler()
    // passes to the board with each later click.
    if (one)
        board_.cancelOne(round(), t_.cancel_one_flag);
    else
        play(board_.cancel(round()));
}

void SbBetting::bt_repeatHandler() {
    if (t_.stopped_ || !boardOn_) return;
    play(board_.repeat(round(), t_.menu()));
}

void SbBetting::bt_enter_preHandler() {
    // betInFlight_ needs its own test: a new betting phase can switch the board on again while a
    // bet is still out.
    if (t_.stopped_ || !boardOn_ || betInFlight_) return;
    const sicbo::Outcome o = board_.confirm(round(), t_.menu());
    play(o);
    // The outcome is shown first, because connXZ() switches the board off and sends the slip as it
    // stands.
    if (o.passed) connXZ();
}

void SbBetting::re_tip() { redraw(board_.re_tip()); }

void SbBetting::re_tip_one(const QString& spot) { redraw(board_.re_tip_one(spot)); }

// showHaoma() of the screen sets these highlights to "show"; this goes through all spots of the
// slip, so it needs no record of which were lit.
void SbBetting::hideBetXG() {
    if (!t_.betArea) return;
    for (const QString& s : board_.slip().spots())
        if (Clip* h = t_.betArea->child("xiaoguo_" + s)) h->gotoAndStop("hide");
}

namespace {
// These are the clickable buttons in AllButtons; the list below names the drawn looks in sbbg. The
// names don't match one for one, so a new control may need an entry in both to work and look
// alike.
const char* const kBetButtons[] = {"bt_cancel",    "bt_cancel_one", "bt_repeat", "bt_repeat1",
                                   "bt_enter_pre", "bt_enter_pre1", "bt_lng"};
const char* const kBetLooks[] = {"bt_lng",        "bt_enter",  "bt_enter1", "bt_cancel_one",
                                 "bt_cancel_all", "bt_repeat", "bt_repeat1"};
}  // namespace

void SbBetting::enable_bt() {
    // The window with the last round's winnings would otherwise stay over the opened board.
    if (t_.syjg) t_.syjg->setVisible(false);
    boardOn_ = true;
    for (const char* n : kBetButtons)
        if (Button* b = t_.tool(n)) b->setEnabled(true);
    for (const char* n : kBetLooks)
        if (Clip* c = t_.sbbg ? t_.sbbg->child(n) : nullptr) c->gotoAndStop("enable");
    if (t_.betArea)
        for (const QString& s : board_.slip().spots())
            if (Button* b = t_.betArea->find<Button>("btn_" + s)) b->setEnabled(true);
}

// boardOn_ blocks the handlers by itself, even where a button isn't found; the loops keep the
// clickable parts and the looks in step with it.
void SbBetting::disable_bt() {
    boardOn_ = false;
    for (const char* n : kBetButtons)
        if (Button* b = t_.tool(n)) b->setEnabled(false);
    for (const char* n : kBetLooks)
        if (Clip* c = t_.sbbg ? t_.sbbg->child(n) : nullptr) c->gotoAndStop("disable");
    if (t_.betArea)
        for (const QString& s : board_.slip().spots())
            if (Button* b = t_.betArea->find<Button>("btn_" + s)) b->setEnabled(false);
}

// ---- the bet exchange ----

void SbBetting::showMoney() {
    // Both amounts come from the menu and go to three places: the background, the table info and
    // the info panel. Change the menu first, then call this.
    const Menu& m = t_.menu();
    for (const char* t : {"betamount"}) t_.sbbg->setTextOf(t, num(m.money_output));
    t_.setInfo("_money_output", num(m.money_output));
    t_.setMove("bet", num(m.money_output));
    t_.setInfo("_money_left", num(m.money_left));
    t_.sbbg->setTextOf("balance", num(m.money_left));
    t_.setMove("balance", num(m.money_left));
}

void SbBetting::applyBets(const sicbo::SbBets& bets) {
    // The rules' applyBets() runs before redraw() sees its result, and showMoney() comes later
    // because it reads the menu handed over here.
    redraw(sicbo::applyBets(bets, t_.menu(), board_));
    t_.xz_current = bets.roundTotal;
    t_.dataArr.clear();
    for (const sicbo::SbRow& r : bets.rows) t_.dataArr.append(BetInfoRow{r.title, r.money});
    showMoney();
    // The open bet list reads its rows from the screen, so dataArr is filled first. The guard
    // keeps an error in that window from ending the handling of the bets.
    guarded("sic bo: bet list", [&] { t_.betListChanged(); });
}

void SbBetting::connXZ() {
    if (t_.stopped_ || betInFlight_) return;
    disable_bt();
    const sicbo::BetIds ids = sicbo::betIds(t_.menu(), t_.tbid, t_.blid());
    const FormFields fields = sicbo::sbbet::request(ids, board_.slip());
    t_.loop_->betSent();  // killNum = 0
    // Set before the post, so that betFailed() clears it again when the request can't be sent.
    betInFlight_ = true;
    // The round may change while the bet is out; the total in the answer belongs to the round it
    // was sent for.
    const int sentBlid = ids.blid;
    // The menu owns this request, so its answer can come after the screen is deleted. this belongs
    // to the screen and may be used only after live() has passed; stopped_ covers a screen that is
    // removed but not yet deleted.
    QPointer<SB_Main> self(&t_);
    auto live = [self] { return self && !self->stopped_; };
    auto done = [this, live, sentBlid](const QString& r) {
        if (live()) betAnswered(sentBlid, sicbo::sbbet::parse(r));
    };
    net::Failures f;
    f.any = [this, live](const QString& why) {
        if (live()) betFailed(why);
    };
    if (!net::post(&t_.menu(), t_.url(endpoints().bet), fields, done, QStringLiteral("sic bo bet"),
                   std::move(f), answerbound::kBet))
        betFailed("the bet request could not be sent");
}

void SbBetting::betAnswered(int sentBlid, const Parsed<sicbo::sbbet::Reply>& reply) {
    betInFlight_ = false;
    // react() also gets answers that failed to parse. The code below reads reply only under
    // re.apply, so react() must leave apply false for those.
    const sicbo::sbbet::Reaction re = sicbo::sbbet::react(reply);
    if (!reply) qDebug().noquote() << "sic bo: bet answer:" << reply.error();
    const bool done = guarded("sic bo: bet answer", [&] {
        if (re.hideXzOk && t_.xz_ok_big) t_.xz_ok_big->stopAt("hide");
        if (re.apply) {
            // Marks the answers to bet-money requests sent before this point as outdated; they
            // could bring back the amounts from before this bet.
            betAfter_.event();
            applyBets(reply->bets);
            t_.loop_->confirmedBets(0, sentBlid, reply->bets.roundTotal);
        }
        playClip(re.clip, re.kind + t_.lng);
        // Takes the unconfirmed chips away, so it must follow applyBets(), which has given the
        // board the server's amounts.
        if (re.apply) re_tip();
        // An answer that arrives after betting has closed leaves the board off.
        if (re.enableIfBetting && t_.state_id() == 1) enable_bt();
    });
    if (!done) betFailed("an error while handling the answer");
}

void SbBetting::betFailed(const QString& why) {
    qDebug().noquote() << "sic bo:" << endpoints().bet << "failed:" << why;
    betInFlight_ = false;
    if (t_.xz_ok_big) t_.xz_ok_big->stopAt("hide");
    if (t_.killyou) t_.killyou->playFrom("kill2_" + t_.lng);
}

// The pending chips placed while the request was out stay on the board.
void SbBetting::connGetXZ() {
    if (t_.stopped_) return;
    const sicbo::BetIds ids = sicbo::betIds(t_.menu(), t_.tbid, t_.blid());
    // The ticket is taken at sending time, so a bet answer that arrives in between makes this
    // request's answer too old to count.
    const AnswerAfter::Ticket ticket = betAfter_.sent();
    QHash<QString, qint64> pendingAtSend;
    for (const QString& s : board_.slip().spots()) pendingAtSend.insert(s, board_.slip().pending(s));
    const int sentBlid = ids.blid;
    auto done = [this, ticket, pendingAtSend, sentBlid](const QString& r) {
        if (t_.stopped_) return;
        const Parsed<std::optional<sicbo::SbBets>> p = sicbo::sbbetmoney::parse(r);
        if (!p) {
            qDebug().noquote() << "sic bo: bet-money answer:" << p.error();
            re_tip();
            return;
        }
        if (!p->has_value()) return;  // any other answer changes nothing
        if (!betAfter_.counts(ticket)) {
            qDebug() << "sic bo: bet-money answer older than the last bet answer, dropped";
            return;
        }
        guarded("sic bo: bet money", [&] {
            // Chips added since sending are the growth of the pending amount. With 100 pending at
            // sending, 150 now and 200 confirmed by the answer, 50 is kept and the spot becomes
            // 250.
            QHash<QString, qint64> placed;
            for (const QString& s : board_.slip().spots())
                if (const qint64 d = board_.slip().pending(s) - pendingAtSend.value(s); d > 0)
                    placed.insert(s, d);
            applyBets(**p);
            // confirmed() must be read after applyBets(), since it then holds the amounts of this
            // answer.
            for (auto it = placed.cbegin(); it != placed.cend(); ++it)
                board_.slip().setAmount(it.key(), int(board_.confirmed(it.key()) + it.value()));
            t_.loop_->confirmedBets(0, sentBlid, (*p)->roundTotal);
        });
        // applyBets() drew the spots before the kept chips were put back, so they are drawn once
        // more.
        redraw(board_.slip().spots());
    };
    t_.post(endpoints().betMoney, sicbo::sbbetmoney::request(ids), done, {}, answerbound::kBet);
}

}  // namespace lt
