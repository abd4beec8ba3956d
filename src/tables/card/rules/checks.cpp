/*
 * Decides whether the stakes on a card table may stand and updates the BetSlip to match. clickSpot
 * works out a clamped amount, writes it to the slip, and only then runs xz_check_one, taking the
 * spot back on refusal. confirmBet runs xz_check over the board and, on success, collects the
 * stakes before marking them sent. Within a check the first failing rule ends it, so the order of
 * the rules decides which notice the player sees. Limits and round values come in as arguments;
 * the only lasting data is the table of limit names.
 */
#include "tables/card/rules/checks.h"

#include <cmath>
#include <stdexcept>

namespace lt {

namespace {

// Comparisons that fail their rule when either side is not a number.
bool above(double a, double b) { return std::isnan(a) || std::isnan(b) || a > b; }
// A plain a < b is false when either side is NaN and would let the stake through; the isnan tests
// turn that case into a refusal.
bool below(double a, double b) { return std::isnan(a) || std::isnan(b) || a < b; }
// "Above 0 and below the minimum".
bool underMinimum(double a, double down) { return a > 0 && below(a, down); }

// A null kind makes a silent refusal, without clip or label, but putBack stays true, so the stakes
// are still taken back.
Verdict fail(int rule, const char* kind, NoticeClip clip = NoticeClip::StopInfo) {
    return {false, rule, kind ? clip : NoticeClip::None, kind ? QString::fromLatin1(kind) : QString(), true};
}

Verdict notBetting() { return {false, 0, NoticeClip::None, {}, false}; }

// The table's current total plus the pending stake in the table's unit; a pending stake of 0 adds
// nothing (so a rate of 0 fails only with a stake).
double tableTotal(const BetContext& ctx, qint64 pending) {
    // With a table total of 1000, a pending stake of 200 and a rate of 2, the result is 1100. A
    // rate of 0 with a stake gives infinity, which is above any finite limit.
    return ctx.nowBetTatol + (pending == 0 ? 0.0 : double(pending) / ctx.HueiLi);
}

struct Amounts {
    const BetSlip& slip;
    double operator()(const char* name) const { return slip.amount(QString::fromLatin1(name)); }
};

}  // namespace

namespace {
const QList<std::pair<QString, double CardLimits::*>>& limitFields() {
    // The one place that ties a limit's name to its member. Both field() overloads and
    // fieldNames() read it, so a new limit needs a row here or field() throws for it. The row
    // order is the order of fieldNames().
    static const QList<std::pair<QString, double CardLimits::*>> fields{
        {"money_up", &CardLimits::money_up},
        {"money_down", &CardLimits::money_down},
        {"money_zx_up", &CardLimits::money_zx_up},
        {"money_zx_down", &CardLimits::money_zx_down},
        {"money_he_up", &CardLimits::money_he_up},
        {"money_he_down", &CardLimits::money_he_down},
        {"money_dui_zi_up", &CardLimits::money_dui_zi_up},
        {"money_dui_zi_down", &CardLimits::money_dui_zi_down},
        {"money_d_up", &CardLimits::money_d_up},
        {"money_d_down", &CardLimits::money_d_down},
        {"money_x_up", &CardLimits::money_x_up},
        {"money_x_down", &CardLimits::money_x_down},
        {"lhLimit_up", &CardLimits::lhLimit_up},
        {"lhLimit_down", &CardLimits::lhLimit_down},
        {"lhLimit_lh_up", &CardLimits::lhLimit_lh_up},
        {"lhLimit_lh_down", &CardLimits::lhLimit_lh_down},
        {"lhLimit_he_up", &CardLimits::lhLimit_he_up},
        {"lhLimit_he_down", &CardLimits::lhLimit_he_down},
    };
    return fields;
}

double CardLimits::*limitMember(const QString& name) {
    for (const auto& [n, m] : limitFields())
        if (n == name) return m;
    throw std::out_of_range("no limit field " + name.toStdString());
}
}  // namespace

double CardLimits::field(const QString& name) const { return this->*limitMember(name); }
double& CardLimits::field(const QString& name) { return this->*limitMember(name); }

const QStringList& CardLimits::fieldNames() {
    static const QStringList names = [] {
        QStringList n;
        for (const auto& f : limitFields()) n.append(f.first);
        return n;
    }();
    return names;
}

Verdict xz_check_one(Game game, const BetSlip& slip, const QString& areaName, const CardLimits& L,
                     const BetContext& ctx) {
    (void)areaName;  // the rules look at the whole board; the caller puts this spot back
    if (ctx.state_id != 1) return notBetting();
    const Amounts a{slip};
    const double T = double(slip.total());
    // P, the pending part alone, is held against the balance and added to the table total; T, the
    // whole board, is held against the limits.
    const qint64 P = slip.pendingTotal();

    if (ctx.userInfo != 1) return fail(1, "userLimit_", NoticeClip::Killyou);
    if (above(double(P), ctx.money_left)) return fail(2, "no_money_");

    if (game == Game::Baccarat) {
        // Only maximums are tested after a click. A spot under its minimum passes here and is
        // refused by xz_check on Confirm.
        const double up = L.money_zx_up;
        if (above(T, up)) return fail(3, "zx_up_");
        if (a("Player") != 0 && a("Banker") != 0) return fail(4, "bp_");
        if (a("Big") != 0 && a("Small") != 0) return fail(5, "nobs_");
        if (above(tableTotal(ctx, P), ctx.TableLimit)) return fail(6, "tableLimit_");
        if (above(a("Banker"), up) || above(a("Player"), up)) return fail(7, "zx_up_");
        if (above(a("Player") + a("Banker"), up)) return fail(8, "zx_up_");
        if (above(a("Tie"), L.money_he_up)) return fail(9, "he_up_");
        if (above(a("Pd"), L.money_dui_zi_up) || above(a("Bd"), L.money_dui_zi_up)) return fail(10, "dz_up_");
        if (above(a("Big"), L.money_d_up)) return fail(11, "big_up_");
        if (above(a("Small"), L.money_x_up)) return fail(12, "sml_up_");
        return Verdict::pass();
    }

    // Dragon tiger tests the board total and the opposing pairs here, with no table limit. The
    // clicked spot's own maximum is handled by the clamps in clickSpot.
    if (above(T, L.lhLimit_lh_up)) return fail(3, "zx_up_");
    if (a("Tiger") != 0 && a("Dragon") != 0) return fail(4, "bp_");
    if (a("DragonRed") != 0 && a("DragonBlack") != 0) return fail(5, "dragonRed_");
    if (a("DragonOdd") != 0 && a("DragonEven") != 0) return fail(6, "dragonOdd_");
    if (a("TigerRed") != 0 && a("TigerBlack") != 0) return fail(7, "tigerRed_");
    if (a("TigerOdd") != 0 && a("TigerEven") != 0) return fail(8, "tigerOdd_");
    return Verdict::pass();
}

Verdict xz_check(Game game, const BetSlip& slip, const CardLimits& L, const BetContext& ctx) {
    if (ctx.state_id != 1) return notBetting();
    const Amounts a{slip};
    const double T = double(slip.total());
    const qint64 P = slip.pendingTotal();
    const bool bjl = game == Game::Baccarat;
    const double totalUp = bjl ? L.money_up : L.lhLimit_up;
    const double totalDown = bjl ? L.money_down : L.lhLimit_down;
    const double up = bjl ? L.money_zx_up : L.lhLimit_lh_up;

    // Rules 1 and 2 fail without a notice: an empty board, or one with nothing pending, has
    // nothing to send.
    if (T < 1) return fail(1, nullptr);
    if (P < 1) return fail(2, nullptr);
    if (above(double(P), ctx.money_left)) return fail(3, "no_money_");
    if (above(T, totalUp)) return fail(4, "zx_up_");
    if (below(T, totalDown)) return fail(5, "zx_down_");
    // T must stay within both maximums, so the lower one decides: with money_up 5000 and
    // money_zx_up 3000, a board of 4000 passes rule 4 and fails here.
    if (above(T, up)) return fail(6, "zx_up_");

    // Rule numbers above 6 depend on the game: 7 is the last for dragon tiger, while baccarat goes
    // on to 20.
    if (!bjl) {
        if (a("Tiger") != 0 && a("Dragon") != 0) return fail(7, "bp_");
        return Verdict::pass();
    }

    const double down = L.money_zx_down;
    if (a("Player") != 0 && a("Banker") != 0) return fail(7, "bp_");
    if (a("Big") != 0 && a("Small") != 0) return fail(8, "nobs_");
    if (above(tableTotal(ctx, P), ctx.TableLimit)) return fail(9, "tableLimit_");
    if (above(a("Banker"), up) || above(a("Player"), up)) return fail(10, "zx_up_");
    if (above(a("Player") + a("Banker"), up)) return fail(11, "zx_up_");
    // An empty spot is not under its minimum: with a minimum of 20, a stake of 0 passes and 10
    // fails.
    if (underMinimum(a("Player"), down) || underMinimum(a("Banker"), down)) return fail(12, "zx_down_");
    if (above(a("Tie"), L.money_he_up)) return fail(13, "he_up_");
    if (underMinimum(a("Tie"), L.money_he_down)) return fail(14, "he_down_");
    if (above(a("Pd"), L.money_dui_zi_up) || above(a("Bd"), L.money_dui_zi_up)) return fail(15, "dz_up_");
    if (underMinimum(a("Pd"), L.money_dui_zi_down) || underMinimum(a("Bd"), L.money_dui_zi_down))
        return fail(16, "dz_down_");
    if (above(a("Big"), L.money_d_up)) return fail(17, "big_up_");
    if (above(a("Small"), L.money_x_up)) return fail(18, "sml_up_");
    if (underMinimum(a("Big"), L.money_d_down)) return fail(19, "big_down_");
    if (underMinimum(a("Small"), L.money_x_down)) return fail(20, "sml_down_");
    return Verdict::pass();
}

namespace {

// Stricter than the xz checks, which look at state_id alone: the flows below also need time left
// on the clock.
bool betting(const BetContext& ctx) { return ctx.state_id == 1 && ctx.realTime > 0; }

// Used only before the operation has changed the slip, so putBack is false and there is nothing to
// undo.
Verdict clampNotice(const char* kind) {
    return {false, 0, NoticeClip::StopInfo, QString::fromLatin1(kind), false};
}

}  // namespace

ClickOutcome clickSpot(Game game, BetSlip& slip, const QString& areaName, const ChipChoice& chip,
                       const CardLimits& limits, const BetContext& ctx) {
    ClickOutcome out;
    const CardSpot& spot = cardspots::spot(game, areaName);
    // The default verdict is not passed and has no kind, so the caller gets a refusal with nothing
    // to show or redraw.
    if (!spot.takesClicks) return out;
    if (!betting(ctx)) {
        out.verdict = clampNotice("no_action_");
        return out;
    }
    const double up = limits.up(spot.limitGroup);
    const double down = limits.down(spot.limitGroup);
    // up and down bound this one spot; cap bounds the total of the whole board.
    const double cap = limits.field(spots::cardCap(game));
    const double total = double(slip.total());
    const double amount = slip.amount(areaName);
    // A bound that is not a number leaves no room for a chip.
    if (std::isnan(up) || std::isnan(down) || std::isnan(cap)) {
        out.verdict = clampNotice("zx_up_");
        return out;
    }

    double next = amount;
    if (chip.bMaxFlag) {
        // With up 500, cap 1000 and a board total of 300, 1000 > 800 and the spot jumps to 500.
        // The balance is not looked at here; rule 2 of xz_check_one refuses a jump the player
        // cannot pay.
        if (cap > up + total) {
            next = up;
        } else if (!(cap - total > 0)) {
            out.verdict = clampNotice("zx_up_");
            return out;
        } else {
            // With up 500, cap 1000, total 700 and 100 on the spot, the room is 300: a balance of
            // 300 or more gives 400, a balance of 250 gives 350.
            const double room = cap - total;
            next = amount + (ctx.money_left >= room ? room : double(stakeOf(ctx.money_left)));
        }
        // The max chip never lifts a spot above its group's maximum.
        if (next > up) next = up;
    } else {
        const double v = chip.whileMoney;
        if (chip.whileMoney == 0) {
            out.verdict = clampNotice("selectclip_");
            return out;
        }
        if (amount + v > up) {
            // With up 500, 450 on the spot and a chip of 100, cap 1000 and total 900 leave room to
            // fill the spot to 500. At a total of 980 only 20 is left under the cap, so the spot
            // gets 470.
            if (cap > up - amount + total) {
                next = up;
            } else if (!(cap - total > 0)) {
                out.verdict = clampNotice("zx_up_");
                return out;
            } else {
                next = amount + (cap - total);
            }
        } else if (amount + v < down) {
            // A small chip is lifted to the minimum: with down 50, a chip of 10 on an empty spot
            // places 50.
            next = down;
        } else {
            // The board total is not clamped in this case; a chip that takes it over the game's
            // limit is refused by rule 3 of xz_check_one.
            next = amount + v;
        }
    }
    // The slip must hold the new amount before the check, because xz_check_one reads every stake
    // from it.
    slip.setAmount(areaName, stakeOf(next));

    out.verdict = xz_check_one(game, slip, areaName, limits, ctx);
    if (!out.verdict.passed) {
        // The spot is redrawn only when re_tip_one returns true.
        if (out.verdict.putBack && slip.re_tip_one(areaName)) out.redraw = {areaName};
        return out;
    }
    out.redraw = {areaName};
    out.light = spot.highlight();
    return out;
}

ConfirmOutcome confirmBet(Game game, BetSlip& slip, const CardLimits& limits, const BetContext& ctx) {
    ConfirmOutcome out;
    if (!betting(ctx)) {
        out.verdict = clampNotice("no_action_");
        return out;
    }
    // The betting right is tested here because xz_check has no rule for it. The verdict keeps rule
    // 0 but sets putBack, so the board is still taken back.
    if (ctx.userInfo != 1) {
        out.verdict = {false, 0, NoticeClip::Killyou, QStringLiteral("userLimit_"), true};
    } else {
        out.verdict = xz_check(game, slip, limits, ctx);
    }
    if (!out.verdict.passed) {
        if (out.verdict.putBack) out.redraw = slip.re_tip();
        return out;
    }
    // Both copies are taken before markSent, while the stakes are still pending. The stakes follow
    // cardBetOrder, the order requestFrom expects.
    out.repeatMemory = slip.wholeAmounts();
    out.stakes = slip.pendingStakes(spots::cardBetOrder(game));
    slip.markSent();
    return out;
}

bool repeatBet(Game game, BetSlip& slip, const std::function<int(const QString&)>& memoryOf,
               const CardLimits& limits, const BetContext& ctx) {
    if (!betting(ctx)) return false;
    // The callback looks up the maximum of each spot's limit group, so the slip needs no knowledge
    // of games or limits. No xz check runs here; the repeated stakes meet xz_check on Confirm.
    slip.re_tip_tmp(memoryOf,
                    [&](const QString& area) { return limits.up(cardspots::spot(game, area).limitGroup); });
    return true;
}

}  // namespace lt
