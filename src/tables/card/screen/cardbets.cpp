/*
 * Carries a stake from a click on the board to an amount the server has confirmed. Clicks and
 * Repeat change only the pending amounts in the screen's slip; Confirm checks them, turns the
 * controls off and posts them. betAnswered then stores the new balance and confirmed amounts and
 * drops whatever is still pending. connGetXZ refreshes the same amounts through a second request,
 * so flow_ decides whether its answer is still recent enough to use.
 */
#include "tables/card/screen/cardbets.h"

#include "platform/clock/guard.h"
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "shell/menu.h"
#include "tables/card/rules/cardspots.h"
#include "tables/card/screen/cardtable.h"
#include "tables/round/wire.h"
#include "utils/betting/chipoverlay.h"
#include "utils/notices/notices.h"

#include <QDebug>
#include <utility>

namespace lt {

namespace {

QString num(double v) { return wire::numberText(v); }

}  // namespace

CardBets::CardBets(CardTable& screen) : t_(screen), flow_(screen, [&screen] { return screen.stopped(); }) {}

// Draws the amounts the slip holds now, so change the slip first and redraw afterwards. Before
// init1 has placed the chip overlay this does nothing.
void CardBets::redraw(const QStringList& areas) {
    if (!t_.bjlChipMC) return;
    for (const QString& a : areas) t_.bjlChipMC->re_ban_re(a, t_.slip.amount(a));
}

void CardBets::re_tip() { redraw(t_.slip.re_tip()); }

void CardBets::re_tip_tmp() {
    const Menu& m = t_.menu();
    const QString suffix = QString::number(t_.tbid) + "_tmp";
    // The memory is kept per spot and table: "Tie" at table 5 is looked up as "Tie5_tmp", the form
    // bt_enter_preHandler writes. A spot that cannot be looked up counts as 0.
    repeatBet(
        t_.cardGame(), t_.slip,
        [&](const QString& a) {
            int v = 0;
            guarded("card table: repeat memory", [&] { v = m.repeatBets.at(a + suffix); });
            return v;
        },
        limits(), betContext());
    redraw(t_.AllBetArray);
}

void CardBets::re_tip_one(const QString& areaName) {
    if (t_.slip.re_tip_one(areaName)) redraw({areaName});
}

CardLimits CardBets::limits() const {
    CardLimits L;
    const Menu& m = t_.menu();
    for (const QString& f : CardLimits::fieldNames()) {
        L.field(f) = qQNaN();  // a limit the session lacks allows nothing
        guarded("card table: limits", [&] { L.field(f) = m.limit(f); });
    }
    return L;
}

// Gathers a fresh snapshot for each check, because the countdown, balance and pool total move
// between clicks. Do not keep the result for a later check.
BetContext CardBets::betContext() const {
    const Menu& m = t_.menu();
    BetContext c;
    c.state_id = t_.round.state_id;
    c.realTime = t_.countdown.realTime;
    c.userInfo = m.userInfo;
    c.money_left = m.money_left;
    c.HueiLi = m.HueiLi;
    // Starts as NaN for the same reason as the limits: ordered comparisons with NaN are false,
    // while a default of 0 would look like a real limit.
    c.TableLimit = qQNaN();
    guarded("card table: TableLimit", [&] { c.TableLimit = m.TableLimit.at(t_.tbid); });
    c.nowBetTatol = t_.nowBetTatol;
    return c;
}

void CardBets::playVerdict(const Verdict& v) {
    // A verdict without a label plays nothing, whichever clip it names.
    const QString label = v.label(t_.lng);
    if (label.isEmpty()) return;
    switch (v.clip) {
    case NoticeClip::StopInfo:
        if (t_._stop) t_._stop->playFrom(label);
        break;
    case NoticeClip::Killyou:
        if (t_.killyou) t_.killyou->playFrom(label);
        break;
    case NoticeClip::XzOkBig:
        if (t_.xz_ok_big) t_.xz_ok_big->playFrom(label);
        break;
    case NoticeClip::None: break;
    }
}

void CardBets::betAreaHandler(const QString& areaName) {
    if (t_.stopped_) return;
    const ClickOutcome o = clickSpot(t_.cardGame(), t_.slip, areaName,
                                     ChipChoice{stakeOf(t_.whileMoney), t_.bMaxFlag}, limits(), betContext());
    playVerdict(o.verdict);
    redraw(o.redraw);
    if (!o.light.isEmpty() && t_.betXG)
        if (Clip* h = t_.betXG->child(o.light)) h->gotoAndPlay("show");
}

void CardBets::bt_enter_preHandler() {
    // Tested here as well as through the disabled button, because CardTable::bt_enter_preHandler
    // reaches this method without a click.
    if (t_.stopped_ || flow_.inFlight()) return;  // one bet in flight at a time
    const ConfirmOutcome o = confirmBet(t_.cardGame(), t_.slip, limits(), betContext());
    if (!o.verdict.passed) {
        playVerdict(o.verdict);
        redraw(o.redraw);
        return;
    }
    Menu& m = t_.menu();
    const QString suffix = QString::number(t_.tbid) + "_tmp";
    // Stored before the request goes out, so Repeat offers the last stakes that passed the local
    // checks, whether or not the server accepts them.
    for (auto it = o.repeatMemory.cbegin(); it != o.repeatMemory.cend(); ++it)
        guarded("card table: repeat memory", [&] { m.tmp(it.key() + suffix) = it.value(); });
    disable_bt();
    connXZ(o.stakes);
}

void CardBets::bt_repeatHandler() {
    if (t_.stopped_) return;
    re_tip_tmp();
}

void CardBets::bt_cancelHandler() {
    if (t_.stopped_) return;
    re_tip();
}

void CardBets::connXZ(const QList<int>& stakes) {
    if (t_.stopped_) return;
    // Nothing is posted unless the flow grants the send; loop_ is told of a bet only after that.
    if (!flow_.send()) return;
    t_.loop_->betSent();
    // A copy taken at send time. The screen's own ids follow the round loop, so by the time the
    // answer arrives they may name the next round, and the total would be credited to the wrong
    // one.
    const CardRequestIds sent = t_.ids();
    // Owned by the session state: leaving the table must not abort a bet already sent.
    FormHandlers h;
    h.results = flow_.whileLive([this, sent](const QString& r) {
        const BetReply reply = readBetAnswer(t_.cardGame(), r);
        if (reply.form == BetForm::Accepted && !reply.failed)
            t_.loop_->confirmedBets(sent.xhid, sent.blid, stakeOf(reply.bets.roundTotal));
        betAnswered(reply);
    });
    // Every way of not getting a usable answer becomes a failed BetReply, so betAnswered is the
    // one place where a bet ends.
    h.noResults = flow_.whileLive([this] { betAnswered(betFailure("an answer without Results")); });
    h.httpStatus = flow_.whileLive(
        [this](int status) { betAnswered(betFailure(QString("HTTP status %1").arg(status))); });
    h.transportFailure =
        flow_.whileLive([this](const QString& why) { betAnswered(betFailure("no answer: " + why)); });
    h.timedOut = flow_.whileLive([this] { betAnswered(betFailure("no answer in time")); });
    t_.post(cardbet::endpoint(t_.cardGame()), cardbet::requestFrom(t_.cardGame(), sent, stakes), std::move(h),
            &t_.menu());
}

void CardBets::betAnswered(const BetReply& reply) {
    flow_.outcome();
    if (reply.failed) {
        betFailed(reply.error);
        // The server may have taken the bet even though its reply could not be read. Asking for
        // the confirmed bets replaces the guess with its own figures.
        if (reply.askConfirmed) connGetXZ();  // an unreadable "ok": show what the server holds
        return;
    }
    // An error halfway through would otherwise leave the player without any notice; a false return
    // leads to betFailed below.
    const bool done = guarded("card table: bet answer", [&] {
        Menu& m = t_.menu();
        if (reply.hideXzOk && t_.xz_ok_big) t_.xz_ok_big->stopAt("hide");
        if (reply.form == BetForm::Accepted) {
            flow_.accepted();
            // Must come before addBetInfo, which builds its rows from the slip, and before re_tip,
            // which resets the spots to the confirmed amounts. In the other order both would work
            // with the amounts from before this bet.
            applyConfirmed(reply.bets);  // balance, t_.round total, confirmed amounts
            t_.xz_current = stakeOf(reply.bets.roundTotal);
            addBetInfo();
            if (t_.xz_ok_big) t_.xz_ok_big->playFrom(reply.label(t_.lng));
            m.money_output = t_.xz_current;
            t_.setInfo("_money_output", num(m.money_output));
        } else {
            Verdict v;
            v.clip = reply.clip;
            v.kind = reply.kind;
            playVerdict(v);
        }
        // After an accepted bet this leaves the new confirmed amounts on the board; after a
        // refusal it takes the pending chips off again.
        re_tip();
        // Betting may have closed while the request was under way, so the controls come back only
        // if state 1 still holds.
        if (t_.round.state_id == 1) enable_bt();
    });
    if (!done) betFailed("an error while handling the answer");
}

void CardBets::betFailed(const QString& why) {
    qDebug().noquote() << "card table:" << cardbet::endpoint(t_.cardGame()) << "failed:" << why;
    flow_.outcome();
    if (t_.killyou) t_.killyou->playFrom("kill2_" + t_.lng);
    // Only dragon tiger clears the pending chips at this point; on baccarat this method leaves the
    // slip as it is.
    if (t_.isDragonTiger()) re_tip();
}

void CardBets::hideBetXG() {
    if (!t_.betXG) return;
    for (const CardSpot& s : spots::cardBoard(t_.cardGame()))
        if (Clip* h = t_.betXG->child(s.highlight())) h->gotoAndStop("hide");
}

// Rebuilds the rows from the slip instead of appending, so repeated answers do not produce
// duplicates. An open list is told afterwards.
void CardBets::addBetInfo() {
    t_.dataArr.clear();
    for (const SlipRow& r : t_.slip.betRows())
        t_.dataArr.append(BetInfoRow{r.title, QString::number(r.money)});
    guarded("card table: bet list", [&] { t_.betListChanged(); });  // an open list's setLng
}

// The toolbar buttons take the clicks while the visible art sits in the background clip, so both
// sets must change together. disable_bt mirrors the same names; a control added to one belongs in
// the other.
void CardBets::enable_bt() {
    controlsEnabled_ = true;
    for (const char* name : {"bt_enter_pre", "bt_repeat", "bt_cancel", "bt_lng"})
        if (Button* b = t_.tool(name)) b->setEnabled(true);
    if (Clip* b = t_.bg())
        for (const char* art : {"confirmBtn", "repeatBtn", "cancelBtn", "btnLngMc"})
            if (Clip* c = b->child(art)) c->setVisible(true);
    if (t_.betArea)
        for (const CardSpot& s : spots::cardBoard(t_.cardGame()))
            if (Button* b = t_.betArea->find<Button>(s.art)) b->setEnabled(s.takesClicks);
}

void CardBets::disable_bt() {
    controlsEnabled_ = false;
    for (const char* name : {"bt_enter_pre", "bt_repeat", "bt_cancel", "bt_lng"})
        if (Button* b = t_.tool(name)) b->setEnabled(false);
    if (Clip* b = t_.bg())
        for (const char* art : {"confirmBtn", "repeatBtn", "cancelBtn", "btnLngMc"})
            if (Clip* c = b->child(art)) c->setVisible(false);
    if (t_.betArea)
        for (const CardSpot& s : spots::cardBoard(t_.cardGame()))
            if (Button* b = t_.betArea->find<Button>(s.art)) b->setEnabled(false);
}

void CardBets::connGetXZ() {
    if (t_.stopped_) return;
    const int sentX = t_.xhid, sentB = t_.blid;
    // Taken before the request is posted. If a bet answer arrives in between, this ticket no
    // longer counts, because the server may have answered before it knew of that bet, and its
    // older amounts would wipe out the newer ones.
    const AnswerAfter::Ticket ticket = flow_.confirmedSent();
    FormHandlers h;
    h.results = [this, sentX, sentB, ticket](const QString& r) {
        if (t_.stopped_) return;
        guarded("card table: confirmed bets", [&] {
            const Parsed<ConfirmedBets> p = betmoney::parse(t_.cardGame(), r);
            if (p && !flow_.confirmedCounts(ticket)) {
                qDebug().noquote() << "card table: confirmed-bets answer older than the last bet answer";
            } else if (p) {
                applyConfirmed(*p);
                t_.xz_current = t_.slip.confirmedTotal();
                t_.menu().money_output = t_.xz_current;
                addBetInfo();
                t_.setInfo("_money_output", num(t_.menu().money_output));
                t_.loop_->confirmedBets(sentX, sentB, t_.xz_current);
            } else {
                qDebug().noquote() << "card table: confirmed-bets answer:" << p.error();
            }
        });
        // Runs after a dropped or unreadable answer too, returning the spots to the last confirmed
        // amounts that were kept.
        re_tip();
    };
    h.httpStatus = [this](int) {
        if (!t_.stopped_ && t_._stop) t_._stop->stopAt("net_err_" + t_.lng);
    };
    t_.post(betmoney::endpoint(t_.cardGame()), betmoney::request(t_.ids()), std::move(h));
}

// Shared by the bet answer and the confirmed-bets answer. Updates the menu's figures and their
// texts first, then the slip, and redraws the spots that setConfirmed returns.
void CardBets::applyConfirmed(const ConfirmedBets& bets) {
    Menu& m = t_.menu();
    m.money_left = bets.balance;
    m.money_output = bets.roundTotal;
    t_.setInfo("_money_left", num(m.money_left));
    t_.setInfo("_money_output", num(m.money_output));
    redraw(t_.slip.setConfirmed([&](const QString& a) { return bets.spotAmount(a); }));
}

}  // namespace lt
