#pragma once
// The bet checks and flows of the card tables as plain rules: xz_check_one after a click, xz_check on
// Confirm, the click rule with its clamps, Confirm and Repeat. They read the stakes from a BetSlip and
// everything else as plain values; the screen plays the notice and redraws what the outcome names.
//
// Every comparison with a number that is not a number fails its rule.
#include "tables/card/rules/cardspots.h"
#include "tables/round/betslip.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace lt {

// The chosen limits that selectLimit copied from the limit set, by their field names.
struct CardLimits {
    double money_up = 0, money_down = 0;
    double money_zx_up = 0, money_zx_down = 0;
    double money_he_up = 0, money_he_down = 0;
    double money_dui_zi_up = 0, money_dui_zi_down = 0;
    double money_d_up = 0, money_d_down = 0;
    double money_x_up = 0, money_x_down = 0;
    double lhLimit_up = 0, lhLimit_down = 0;
    double lhLimit_lh_up = 0, lhLimit_lh_down = 0;
    double lhLimit_he_up = 0, lhLimit_he_down = 0;

    // A field by name ("money_he_up"); throws std::out_of_range for another name.
    double field(const QString& name) const;
    double& field(const QString& name);
    // Every field name, baccarat first ("money_up" ... "lhLimit_he_down").
    static const QStringList& fieldNames();
    double up(const QString& limitGroup) const { return field(limitGroup + QStringLiteral("_up")); }
    double down(const QString& limitGroup) const { return field(limitGroup + QStringLiteral("_down")); }
};

// The round and session values the rules read.
struct BetContext {
    int state_id = 0;        // RoundState id
    int realTime = 0;        // seconds of betting left
    int userInfo = 1;        // 1: may bet
    double money_left = 0;   // balance
    double HueiLi = 0;       // exchange rate
    double TableLimit = 0;   // TableLimit<tbid>
    double nowBetTatol = 0;  // the table's current total (baccarat)
};

enum class NoticeClip { None, StopInfo, Killyou, XzOkBig };

// What a check, click or confirm decided.
struct Verdict {
    bool passed = false;
    int rule = 0;  // the failing rule's place in its table; 0 none
    NoticeClip clip = NoticeClip::None;
    QString kind;          // notice kind ("bp_"); the label is kind + lng
    bool putBack = false;  // the operation's put-back runs

    QString label(const QString& lng) const { return kind.isEmpty() ? QString() : kind + lng; }
    static Verdict pass() { return {true, 0, NoticeClip::None, {}, false}; }
};

// Both return a failure without notice and without put-back when state_id is not 1. They do not
// change the slip: the caller puts back (re_tip_one for the click, re_tip for Confirm) when putBack.
Verdict xz_check_one(Game game, const BetSlip& slip, const QString& areaName, const CardLimits& limits,
                     const BetContext& ctx);
Verdict xz_check(Game game, const BetSlip& slip, const CardLimits& limits, const BetContext& ctx);

// The chip chosen: whileMoney (0 none) and the max chip.
struct ChipChoice {
    int whileMoney = 0;
    bool bMaxFlag = false;
};

struct ClickOutcome {
    Verdict verdict;     // passed: the chip stays
    QStringList redraw;  // spots whose stack is redrawn (re_ban_re with the new amount)
    QString light;       // the highlight that plays from "show"; "" none
};

// betAreaHandler: guard, max chip or chip clamps (capped at the group's maximum), xz_check_one, then
// on refusal re_tip_one. Changes the slip. A spot that takes no clicks changes nothing.
ClickOutcome clickSpot(Game game, BetSlip& slip, const QString& areaName, const ChipChoice& chip,
                       const CardLimits& limits, const BetContext& ctx);

struct ConfirmOutcome {
    Verdict verdict;                   // passed: send the bet
    QStringList redraw;                // re_tip on refusal: every spot
    QHash<QString, int> repeatMemory;  // passed: <area><tbid>_tmp per spot (whole amounts)
    QList<int> stakes;                 // passed: pending stakes in request order, none negative
};

// bt_enter_preHandler: guard, the betting right (userLimit_ on Killyou), xz_check, re_tip on refusal;
// on success the repeat memory and the stakes to send. The caller disables the controls and sends.
ConfirmOutcome confirmBet(Game game, BetSlip& slip, const CardLimits& limits, const BetContext& ctx);

// bt_repeatHandler: nothing outside betting (false); otherwise every spot from the memory, never above
// its group's maximum nor below its confirmed amount (redraw every spot).
bool repeatBet(Game game, BetSlip& slip, const std::function<int(const QString&)>& memoryOf,
               const CardLimits& limits, const BetContext& ctx);

}  // namespace lt
