/*
 * Applies clicks and toolbar actions to one bet slip, checks the result against the session's
 * limits, and turns server answers into instructions for the screen. A click first writes the new
 * amount into the slip and then runs the per-click check, putting the spot back on refusal.
 * Confirm runs the whole-bet check, builds the request, fills the repeat memory and marks the
 * stakes as sent; the answer then either updates slip and session together or returns the spots to
 * their confirmed amounts. The cancel-one mode is not stored here: it arrives with the round and
 * leaves in the outcome, so the caller has to carry it over.
 */
#include "tables/roulette/rules/lpboard.h"

#include "games/spots.h"
#include "shell/state/selectlng.h"
#include "shell/state/session.h"
#include "tables/roulette/rules/lptexts.h"

#include <QHash>
#include <cmath>

namespace lt {

namespace {

// Comparisons that refuse when either side is not a number.
bool above(double a, double b) { return std::isnan(a) || std::isnan(b) || a > b; }
bool below(double a, double b) { return std::isnan(a) || std::isnan(b) || a < b; }

// The outcome's cancel_one_flag stays false here, so callers that must keep the mode copy it in
// afterwards.
LpOutcome refuse(LpClip clip, const QString& label) {
    LpOutcome o;
    o.notice = {clip, label};
    return o;
}

LpOutcome stopInfo(const QString& label) { return refuse(LpClip::StopInfo, label); }

LpOutcome passed() {
    LpOutcome o;
    o.passed = true;
    return o;
}

bool isInside(const QString& field) { return field.startsWith(QLatin1String("zm_")); }

}  // namespace

// The session is held by reference and must outlive the board.
LpBoard::LpBoard(SessionState& session) : session_(session), slip_(spots::lpFields()) {}

double LpBoard::limit(const QString& name) const { return session_.limit(name); }

// ---- checks

LpOutcome LpBoard::tableAndExclusions(const LpRound& round) const {
    const qint64 pending = slip_.pendingTotal();
    // Nothing pending adds nothing, so a rate of 0 refuses only a stake.
    const double added = pending == 0 ? 0.0 : double(pending) / session_.HueiLi;
    // Reaching the limit exactly is allowed: pools of 900 plus a pending 200 at rate 2 make 1000,
    // which passes a limit of 1000.
    if (above(round.allUserBetMoney + added, session_.TableLimit.at(round.tbid)))
        return stopInfo("tableLimit_" + round.lng);
    const QList<QStringList>& sets = spots::lpExclusionSets();
    // A set refuses once each of its spots holds chips, confirmed ones included. The first
    // complete set decides, and its index also picks the message, so sets and messages must keep
    // the same order.
    for (qsizetype i = 0; i < sets.size(); ++i) {
        bool all = true;
        for (const QString& spot : sets.at(i)) all = all && slip_.amount(spot) > 0;
        if (!all) continue;
        LpOutcome o = stopInfo(QStringLiteral("sn"));
        o.errorStr = selectLng(round.lng, lptexts::exclusion(i));
        return o;
    }
    return passed();
}

// Expects the chip to be in the slip already, since the total is read from there. The board's
// minimum is left to xz_check, because a bet still being built may lie below it.
LpOutcome LpBoard::xz_check_one(const QString& field, const LpRound& round) const {
    (void)field;  // the tests look at the whole board; the click puts this spot back
    const double T = double(slip_.total());
    const double U = limit("lpLimit_up");
    if (session_.userInfo != 1) return refuse(LpClip::Killyou, "userLimit_" + round.lng);
    if (std::isnan(U) || U == 0) return stopInfo("lp_up");
    if (std::abs(T) > U) return stopInfo("lp_up");
    return tableAndExclusions(round);
}

LpOutcome LpBoard::xz_check(const LpRound& round) const {
    const double T = double(slip_.total());
    const double U = limit("lpLimit_up");
    // Repeat places chips without the click rule: the right and the group bounds are tested here too.
    if (session_.userInfo != 1) return refuse(LpClip::Killyou, "userLimit_" + round.lng);
    if (T < 1) return stopInfo("lp_down");
    // A board holding only confirmed stakes has a total but nothing new to send, so it is refused
    // too.
    if (slip_.pendingTotal() < 1) return stopInfo("lp_down");
    if (std::isnan(U) || U == 0) return stopInfo("lp_up");
    if (std::abs(T) > U) return stopInfo("lp_up");
    if (below(std::abs(T), limit("lpLimit_down"))) return stopInfo("lp_down");
    LpOutcome o = tableAndExclusions(round);
    if (!o.passed) return o;
    for (const QString& spot : slip_.spots()) {
        if (slip_.pending(spot) <= 0) continue;
        const QString& g = spots::lpGroupOf(spot).limitGroup;
        // The bounds apply to the spot's whole amount: 50 confirmed with 10 pending is tested as
        // 60. Spots without pending chips were skipped above.
        const double amount = slip_.amount(spot);
        if (above(amount, limit(g + "_up"))) return stopInfo("lp_up");
        if (below(amount, limit(g + "_down"))) return stopInfo("lp_down");
    }
    return passed();
}

// ---- click rule

LpOutcome LpBoard::click(const QString& field, const LpRound& round) {
    const spots::LpBetGroup& group = spots::lpGroupOf(field);  // throws for a name that is no spot
    LpOutcome out;
    out.cancel_one_flag = round.cancel_one_flag;
    if (!round.open()) {
        if (isInside(field)) out.notice = {LpClip::StopInfo, "no_action_" + round.lng};
        return out;
    }
    // In cancel-one mode a spot with chips goes back to its confirmed amount and the mode stays
    // on. An empty spot ends the mode, and the same click goes on to place a chip.
    if (round.cancel_one_flag) {
        if (slip_.amount(field) > 0) {
            out.redraw = re_tip_one(field);
            return out;
        }
        out.cancel_one_flag = false;
    }

    const double Gup = limit(group.limitGroup + "_up");
    const double Gdown = limit(group.limitGroup + "_down");
    const double U = limit("lpLimit_up");
    const double T = double(slip_.total());
    const int amount = slip_.amount(field);
    const int confirmed = slip_.confirmed(field);
    // Bounds that are not numbers leave no room for a chip.
    if (std::isnan(Gup) || std::isnan(Gdown)) {
        LpOutcome o = stopInfo("lp_up");
        o.cancel_one_flag = out.cancel_one_flag;
        return o;
    }

    double next = amount;
    if (round.bMaxFlag) {
        // When a full group maximum would push the total past the board's, only the remaining room
        // is added. With U 1000, T 900, Gup 500, 50 on the spot and a balance of 300, the room is
        // 100 and the spot goes to 150. If U is not a number this test is false, and xz_check_one
        // refuses afterwards.
        if (Gup + T > U) {
            const double room = U - T;
            if (!(room > 0)) {
                LpOutcome o = stopInfo("lp_up");
                o.cancel_one_flag = out.cancel_one_flag;
                return o;
            }
            next = amount + (session_.money_left >= room ? room : double(stakeOf(session_.money_left)));
        } else {
            next = Gup;
        }
        // The max chip never lifts a spot above its group's maximum.
        if (next > Gup) next = Gup;
    } else {
        const double w = round.whileMoney;
        if (w == 0 || std::isnan(w)) {
            LpOutcome o = stopInfo("selectclip_" + round.lng);
            o.cancel_one_flag = out.cancel_one_flag;
            return o;
        }
        // With bounds 20 and 500, a chip of 5 on an empty spot becomes 20, and a chip of 100 on
        // 450 stops at 500.
        if (amount + w > Gup)
            next = Gup;
        else if (amount + w < Gdown)
            next = Gdown;
        else
            next = amount + w;
    }
    // A clamp never takes a spot below what the server confirmed.
    slip_.setAmount(field, std::max(stakeOf(next), confirmed));

    LpOutcome check = xz_check_one(field, round);
    if (!check.passed) {
        // This drops all unconfirmed chips on the spot, not just the one added by this click.
        check.redraw = re_tip_one(field);
        check.cancel_one_flag = out.cancel_one_flag;
        return check;
    }
    out.redraw = {field};
    if (session_.money_left >= double(slip_.pending(field))) {
        out.passed = true;
        return out;
    }
    // The spot is already listed in out.redraw, so the returned list is not needed; passed stays
    // false.
    re_tip_one(field);
    out.notice = {LpClip::StopInfo, "no_money_" + round.lng};
    return out;
}

LpOutcome LpBoard::quckBet(const QString& key, const LpRound& round) { return click("zm_" + key, round); }

// The round is taken by value so the mode can change between keys. With cancel-one on, a first
// spot with chips is put back, an empty second one ends the mode and takes a chip, and later keys
// place chips as well. A refused key does not stop the rest.
QList<LpOutcome> LpBoard::quckBets(const QStringList& keys, LpRound round) {
    QList<LpOutcome> out;
    for (const QString& key : keys) {
        out.append(quckBet(key, round));
        round.cancel_one_flag = out.last().cancel_one_flag;
    }
    return out;
}

// ---- toolbar

LpOutcome LpBoard::bt_cancel(const LpRound& round) {
    LpOutcome o;
    o.cancel_one_flag = round.cancel_one_flag;
    // Tests betting() and not open(), so Cancel still works when the seconds have run out but the
    // state is still 1.
    if (round.betting()) o.redraw = re_tip();
    return o;
}

LpOutcome LpBoard::bt_cancel_one(const LpRound& round) {
    LpOutcome o;
    o.cancel_one_flag = round.betting() || round.cancel_one_flag;
    return o;
}

LpOutcome LpBoard::bt_repeat(const LpRound& round) {
    LpOutcome o;
    o.cancel_one_flag = round.cancel_one_flag;
    // No notice or check follows here; the right to bet and the limits are tested when Confirm
    // runs xz_check.
    if (round.open()) o.redraw = re_tip_tmp();
    return o;
}

LpConfirm LpBoard::bt_enter_pre(const LpRound& round) {
    LpConfirm c;
    if (!round.open()) {
        c.outcome = stopInfo("no_action_" + round.lng);
        c.outcome.redraw = re_tip();
    } else {
        c.outcome = xz_check(round);
        if (!c.outcome.passed) {
            c.outcome.redraw = re_tip();
        } else {
            c.request = lpbet::request(lpRequestIds(session_, round.tbid, round.blid), slip_);
            // Resolve every memory field before writing any.
            QList<int*> memory;
            for (const QString& spot : slip_.spots()) memory.append(&session_.tmp(spot + "_tmp"));
            // Index i matches because the pointers were collected in the order of slip_.spots().
            // The whole amount is remembered, confirmed part included.
            for (qsizetype i = 0; i < memory.size(); ++i) *memory[i] = slip_.amount(slip_.spots().at(i));
            slip_.markSent();
        }
    }
    c.outcome.cancel_one_flag = round.cancel_one_flag;
    return c;
}

// ---- answers

LpBetOutcome LpBoard::betAnswer(const QString& results, const LpRound& round) {
    const Parsed<lpbet::Reply> r = lpbet::parse(results);
    if (!r) {
        LpBetOutcome o = betFailed(round);
        o.error = r.error();
        return o;
    }
    LpBetOutcome o;
    // Every form but Accepted leaves the switch by break and shares the put-back below it.
    o.hideXzOk = r->form != lpbet::Form::Accepted;
    switch (r->form) {
    case lpbet::Form::Accepted: {
        const LpApplied a = applyBetAnswer(r->answer, session_, slip_, BetSlip::Answer::Bet);
        o.applied = true;
        o.redraw = a.redraw;
        o.rows = a.rows;
        o.xz_current = a.xz_current;
        o.notice = {LpClip::XzOkBig, "xzok_" + round.lng};
        return o;
    }
    case lpbet::Form::Max: o.notice = {LpClip::Killyou, "max_" + round.lng}; break;
    case lpbet::Form::No1:
    case lpbet::Form::No2: o.notice = {LpClip::Killyou, "userLimit_" + round.lng}; break;
    case lpbet::Form::Other: o.notice = {LpClip::StopInfo, "xz_no_" + round.lng}; break;
    }
    o.redraw = re_tip();
    return o;
}

LpBetOutcome LpBoard::betFailed(const LpRound& round) {
    LpBetOutcome o;
    o.failed = true;
    o.hideXzOk = true;
    o.notice = {LpClip::Killyou, "kill2_" + round.lng};
    o.redraw = re_tip();
    return o;
}

// An unreadable answer leaves slip and session as they were, and failed stays false, so this path
// does not keep the board off.
LpBetOutcome LpBoard::betMoneyAnswer(const QString& results) {
    LpBetOutcome o;
    const Parsed<LpBetAnswer> a = lpbetmoney::parse(results);
    if (!a) {
        o.error = a.error();
        return o;
    }
    const LpApplied applied = applyBetAnswer(*a, session_, slip_, BetSlip::Answer::ConfirmedBets);
    o.applied = true;
    o.redraw = applied.redraw;
    o.rows = applied.rows;
    o.xz_current = applied.xz_current;
    return o;
}

// ---- put-backs

QStringList LpBoard::re_tip() { return slip_.re_tip(); }

QStringList LpBoard::re_tip_one(const QString& field) {
    slip_.re_tip_one(field);
    return {field};
}

// The remembered amounts are copied out of the session before the slip changes; the second
// callback supplies each spot's group maximum.
QStringList LpBoard::re_tip_tmp() {
    QHash<QString, int> memory;
    for (const QString& spot : slip_.spots()) memory.insert(spot, session_.tmp(spot + "_tmp"));
    return slip_.re_tip_tmp(
        [&](const QString& spot) { return memory.value(spot); },
        [&](const QString& spot) { return limit(spots::lpGroupOf(spot).limitGroup + "_up"); });
}

// The confirmed amounts must be zeroed first, because re_tip copies them back into the spots; the
// other way round, last round's stakes would stay on the board. The repeat memory is left alone,
// so Repeat can still use it.
QStringList LpBoard::clearMoney() {
    slip_.setConfirmed([](const QString&) { return 0; });
    return slip_.re_tip();
}

}  // namespace lt
