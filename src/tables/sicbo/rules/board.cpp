/*
 * Applies the betting rules to the stakes on the board. click() works out a spot's new amount,
 * writes it into the slip and then has xz_check_one() accept it or take the spot's pending chips
 * off again. repeat() raises spots from remembered amounts without testing limits, so confirm()
 * runs xz_check() over the whole board before it stores the amounts under the names repeat() looks
 * up. Results travel as an Outcome: whether the action passed, the notice to show and the spots to
 * redraw. The remove-one mode lives in a flag owned by the caller, set by cancelOne() and read and
 * cleared by click().
 */
#include "tables/sicbo/rules/board.h"

#include "games/spots.h"
#include "shell/state/selectlng.h"
#include "shell/state/session.h"
#include "tables/sicbo/rules/messages.h"
#include "tables/sicbo/rules/sbwire.h"

#include <QDebug>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace lt::sicbo {

namespace {

// Comparisons that fail their rule when either side is not a number.
bool above(double a, double b) { return std::isnan(a) || std::isnan(b) || a > b; }
// Strict, like above(), so a stake equal to its limit passes.
bool below(double a, double b) { return std::isnan(a) || std::isnan(b) || a < b; }

const QString kRoundUp = QStringLiteral("sbLimit_up");
const QString kRoundDown = QStringLiteral("sbLimit_down");

// A session field by name; a name the session lacks reads as not a number (and so refuses).
double limitOf(const SessionState& s, const QString& name) {
    if (!s.limits.contains(name)) {
        qDebug().noquote() << "sic bo board: no limit field" << name;
        return qQNaN();
    }
    return s.limits.at(name);
}

// A table without a limit field yields NaN, which above() treats as exceeded, so both checks
// refuse the stake.
double tableLimitOf(const SessionState& s, int tbid) {
    if (!s.TableLimit.contains(tbid)) {
        qDebug().noquote() << "sic bo board: no field TableLimit" << tbid;
        return qQNaN();
    }
    return s.TableLimit.at(tbid);
}

// Needs time left as well as state 1. The two checks, cancel() and cancelOne() test the state
// alone, so pending chips can still be cancelled when the time has reached 0.
bool betting(const Round& r) { return r.state_id == 1 && r.realTime > 0; }

Outcome notice(NoticeClip clip, const QString& label) {
    Outcome o;
    o.clip = clip;
    o.label = label;
    return o;
}

Outcome passed() {
    Outcome o;
    o.passed = true;
    return o;
}

// The board's pending stakes in the table's unit, added to the round's pools. Nothing pending adds
// nothing, so an exchange rate of 0 refuses only a board with a stake.
double tableTotal(const Round& r, const SessionState& s, qint64 pending) {
    // With 900 in the pools, 50 pending and a rate of 0.5, the total is 900 + 100 = 1000. The test
    // for 0 avoids 0 / 0, whose NaN would refuse an empty board.
    return r.allUserBetMoney + (pending == 0 ? 0.0 : double(pending) / s.HueiLi);
}

// The first exclusion pair whose spots both hold an amount, as an errorInfo outcome.
std::optional<Outcome> excluded(const BetSlip& slip, const Round& r) {
    for (const auto& [a, b] : spots::sicboExclusions()) {
        // Amounts include confirmed stakes, so a bet already confirmed on one spot also bars a new
        // one on its counterpart.
        if (slip.amount(a) > 0 && slip.amount(b) > 0) {
            Outcome o = notice(NoticeClip::StopInfo, QStringLiteral("errorInfo"));
            o.errorStr = selectLng(r.lng, exclusionTexts(a, b));
            return o;
        }
    }
    return std::nullopt;
}

double up(const SessionState& s, const QString& spot) {
    return limitOf(s, spots::sicboLimitGroup(spot) + QStringLiteral("_up"));
}
double down(const SessionState& s, const QString& spot) {
    return limitOf(s, spots::sicboLimitGroup(spot) + QStringLiteral("_down"));
}

}  // namespace

// Only ever raises: a spot at 50 with 100 remembered goes to 100, and one at 100 with 50
// remembered stays and is not reported. All memories are read before the first change, so a lookup
// that throws leaves the slip as it was.
QStringList raiseTo(BetSlip& slip, const std::function<int(const QString&)>& memoryOf) {
    QList<int> memory;
    for (const QString& spot : slip.spots()) memory.append(memoryOf(spot));
    QStringList raised;
    for (qsizetype i = 0; i < slip.spots().size(); ++i) {
        const QString& spot = slip.spots().at(i);
        if (slip.amount(spot) < memory.at(i)) {
            slip.setAmount(spot, memory.at(i));
            raised.append(spot);
        }
    }
    return raised;
}

Board::Board() : slip_(spots::sicboNames()) {}

QStringList Board::re_tip() { return slip_.re_tip(); }

QStringList Board::re_tip_one(const QString& spot) {
    if (slip_.re_tip_one(spot)) return {spot};
    return {};
}

QStringList Board::apply(const SbBets& bets) {
    slip_.setConfirmed([&](const QString& spot) { return bets.confirmedOf(spot); });
    return re_tip();
}

// A refusal after the amount is written drops all pending chips of the spot, not just those this
// click added. A name that is no spot returns an empty Outcome without a notice.
Outcome Board::click(const QString& spot, const Chip& chip, bool& cancel_one_flag, const Round& r,
                     const SessionState& s) {
    if (!slip_.has(spot)) {
        qDebug().noquote() << "sic bo board: a click on no spot" << spot;
        return {};
    }
    if (!betting(r)) return notice(NoticeClip::StopInfo, "no_action_" + r.lng);

    // Remove-one mode: a spot holding an amount loses its pending chips and the mode stays on.
    if (cancel_one_flag && slip_.amount(spot) > 0) {
        Outcome o;
        o.redraw = re_tip_one(spot);
        return o;
    }
    // Reached in remove-one mode only when the spot is empty: the click then ends the mode and
    // goes on to place a bet.
    cancel_one_flag = false;

    const double spotUp = up(s, spot);
    const double spotDown = down(s, spot);
    const double roundUp = limitOf(s, kRoundUp);
    const double total = double(slip_.total());
    // Taken before the slip changes. The test after setAmount() uses it for the earlier chips, and
    // xz_check_one() then counts this click's stake too.
    const qint64 pendingBefore = slip_.pendingTotal();
    const double amount = slip_.amount(spot);

    // A bound that is not a number leaves no room.
    double next = amount;
    if (chip.bMaxFlag) {
        if (std::isnan(spotUp) || std::isnan(roundUp))
            return notice(NoticeClip::StopInfo, QStringLiteral("sb_up"));
        // With a spot maximum of 1000, a round maximum of 5000, a total of 4500 and 200 confirmed
        // on the spot, 5500 is over and the room is 500. A balance of 300 then gives 200 + 300 =
        // 500, and a balance of 800 gives 700.
        if (spotUp + total > roundUp) {
            const double room = roundUp - total;
            if (!(room > 0)) return notice(NoticeClip::StopInfo, QStringLiteral("sb_up"));
            next = amount + (s.money_left < room ? double(stakeOf(s.money_left)) : room);
        } else {
            // The balance is not considered here; xz_check_one() refuses the bet if the pending
            // stakes exceed it.
            next = spotUp;
        }
        // The max chip never lifts a spot above its group maximum.
        next = std::min(next, spotUp);
    } else {
        if (!(chip.whileMoney > 0)) return notice(NoticeClip::StopInfo, "selectclip_" + r.lng);
        if (std::isnan(spotUp)) return notice(NoticeClip::StopInfo, QStringLiteral("sb_up"));
        if (std::isnan(spotDown)) return notice(NoticeClip::StopInfo, QStringLiteral("sb_down"));
        const double added = amount + double(stakeOf(chip.whileMoney));
        // With bounds of 50 and 1000, a chip of 10 on an empty spot becomes 50, and a chip of 50
        // on a spot at 980 stops at 1000.
        next = added > spotUp ? spotUp : added < spotDown ? spotDown : added;
    }
    // No clamp takes a spot below what the server confirmed.
    next = std::max(next, double(slip_.confirmed(spot)));
    slip_.setAmount(spot, stakeOf(next));

    // The balance already has the confirmed stakes off: it must cover the pending ones.
    if (below(s.money_left, double(pendingBefore))) {
        Outcome o = notice(NoticeClip::StopInfo, "no_money_" + r.lng);
        o.redraw = re_tip_one(spot);
        return o;
    }
    Outcome o = xz_check_one(spot, r, s);
    if (o.passed) o.redraw = {spot};
    return o;
}

// Judges the board as it stands after a click, and the first failing rule reverts that one spot.
// The round minimum is not tested, since a board is built up click by click; xz_check() does that
// on confirming.
Outcome Board::xz_check_one(const QString& spot, const Round& r, const SessionState& s) {
    const auto fail = [&](Outcome o) {
        o.redraw = re_tip_one(spot);
        return o;
    };
    const qint64 pending = slip_.pendingTotal();
    const double total = double(slip_.total());
    if (r.state_id != 1) return fail({});
    if (s.userInfo != 1) return fail(notice(NoticeClip::Killyou, "userLimit_" + r.lng));
    if (above(double(pending), s.money_left)) return fail(notice(NoticeClip::StopInfo, "no_money_" + r.lng));
    if (above(std::abs(total), limitOf(s, kRoundUp)))
        return fail(notice(NoticeClip::StopInfo, QStringLiteral("sb_up")));
    if (above(tableTotal(r, s, pending), tableLimitOf(s, r.tbid)))
        return fail(notice(NoticeClip::StopInfo, "tableLimit_" + r.lng));
    if (const std::optional<Outcome> x = excluded(slip_, r)) return fail(*x);
    return passed();
}

// Unlike xz_check_one(), a failure here drops the pending chips of the whole board. The order of
// the tests decides which notice appears when several rules fail.
Outcome Board::xz_check(const Round& r, const SessionState& s) {
    const auto fail = [&](Outcome o) {
        o.redraw = re_tip();
        return o;
    };
    const qint64 pending = slip_.pendingTotal();
    const double total = double(slip_.total());
    if (r.state_id != 1) return fail({});
    if (total < 1) return fail({});
    // A board holding only confirmed stakes has nothing new to send, so it fails without a notice.
    if (pending < 1) return fail({});
    // Repeat fills the board without the click rule, so Confirm tests the right and the spot bounds too.
    if (s.userInfo != 1) return fail(notice(NoticeClip::Killyou, "userLimit_" + r.lng));
    if (above(double(pending), s.money_left)) return fail(notice(NoticeClip::StopInfo, "no_money_" + r.lng));
    if (above(std::abs(total), limitOf(s, kRoundUp)))
        return fail(notice(NoticeClip::StopInfo, QStringLiteral("sb_up")));
    if (below(std::abs(total), limitOf(s, kRoundDown)))
        return fail(notice(NoticeClip::StopInfo, QStringLiteral("sb_down")));
    if (above(tableTotal(r, s, pending), tableLimitOf(s, r.tbid)))
        return fail(notice(NoticeClip::StopInfo, "tableLimit_" + r.lng));
    if (const std::optional<Outcome> x = excluded(slip_, r)) return fail(*x);
    for (const QString& spot : slip_.spots()) {
        // Spots without new chips are skipped, so an already confirmed stake cannot block the
        // others through its own bounds.
        if (slip_.pending(spot) <= 0) continue;
        // The bounds apply to the whole amount: 900 confirmed plus 200 pending is 1100 and fails a
        // maximum of 1000.
        const double a = slip_.amount(spot);
        if (above(a, up(s, spot))) return fail(notice(NoticeClip::StopInfo, QStringLiteral("sb_up")));
        if (below(a, down(s, spot))) return fail(notice(NoticeClip::StopInfo, QStringLiteral("sb_down")));
    }
    return passed();
}

Outcome Board::cancel(const Round& r) {
    Outcome o;
    if (r.state_id != 1) return o;
    o.redraw = re_tip();
    return o;
}

// Drops nothing itself: it only arms the caller's flag, and the result tells whether it did.
bool Board::cancelOne(const Round& r, bool& cancel_one_flag) const {
    if (r.state_id != 1) return false;
    cancel_one_flag = true;
    return true;
}

// Amounts are raised with no look at balance or limits, so a repeated board may still be refused,
// and its pending chips dropped, on confirming.
Outcome Board::repeat(const Round& r, const SessionState& s) {
    Outcome o;
    if (!betting(r)) return o;
    o.redraw =
        raiseTo(slip_, [&](const QString& spot) { return s.repeatBets.at(spot + QStringLiteral("_tmp")); });
    return o;
}

// Stores full amounts, confirmed and pending together. Spots at 0 are written too, which clears
// what an earlier round left there.
Outcome Board::confirm(const Round& r, SessionState& s) {
    if (!betting(r)) return notice(NoticeClip::StopInfo, "no_action_" + r.lng);
    Outcome o = xz_check(r, s);
    if (!o.passed) return o;
    // Every field is looked up before the first is written.
    QList<int*> memory;
    // The pointers are used after the loop, so s.tmp() must return references that stay valid
    // while the later fields are looked up.
    for (const QString& spot : slip_.spots()) memory.append(&s.tmp(spot + QStringLiteral("_tmp")));
    for (qsizetype i = 0; i < memory.size(); ++i) *memory[i] = slip_.amount(slip_.spots().at(i));
    return o;
}

}  // namespace lt::sicbo
