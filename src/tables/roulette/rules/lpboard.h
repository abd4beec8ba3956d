#pragma once
// The roulette board as a plain rule: per spot (amount-field name "zm_" + key, or the outside name) a
// current and a confirmed amount in a BetSlip; the click rule with its clamps, cancel-one, Cancel,
// Repeat and Confirm, the per-click and whole-bet checks. Limits, balance, rights, rate and the table
// limit are read from the session state by field name; the repeat memory lives there too
// ("zm_" + key + "_tmp", name + "_tmp").
//
// Each operation returns what the screen does next: the stacks to redraw (re_ban_re with the spot's
// amount), the notice to play and, before "sn", the text for errorStr. A comparison with a value that is
// not a number refuses.
#include "platform/text/form.h"
#include "tables/roulette/rules/lpnotice.h"
#include "tables/roulette/rules/lpwire.h"
#include "tables/round/betslip.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

class SessionState;

// The screen's and the round loop's fields that the board reads.
struct LpRound {
    int state_id = 1;              // RoundState: 1 Betting
    int realTime = 30;             // seconds of betting left
    QString lng = "cn";            // notice labels are kind + lng
    int tbid = 0;                  // TableLimit<tbid>
    int blid = 0;                  // round id, sent with Confirm
    double allUserBetMoney = 0;    // all players' stakes this round (the pools)
    double whileMoney = 0;         // the chosen chip; 0 none
    bool bMaxFlag = false;         // the max chip
    bool cancel_one_flag = false;  // cancel-one mode

    bool betting() const { return state_id == 1; }
    bool open() const { return state_id == 1 && realTime > 0; }
};

struct LpOutcome {
    bool passed = false;           // the chip stays / the bet may leave
    QStringList redraw;            // amount-field names to redraw
    LpNotice notice;               // none: nothing plays
    QString errorStr;              // the exclusion message for "sn"; "" otherwise
    bool cancel_one_flag = false;  // the mode after the operation
};

// What a bet or confirmed-bets answer leaves for the screen.
struct LpBetOutcome {
    bool applied = false;   // rows and xz_current are the answer's; money_left, money_output written
    bool failed = false;    // the failure path: the board stays off until the next Betting
    bool hideXzOk = false;  // Xz_ok_big stops at "hide" first
    LpNotice notice;
    QStringList redraw;
    QList<LpBetRow> rows;  // dataArr when applied
    double xz_current = 0;
    QString error;  // why the answer was not applied, for the trace
};

struct LpConfirm {
    LpOutcome outcome;
    FormFields request;  // passed: the "lp_bet.jsp" variables
};

class LpBoard {
public:
    explicit LpBoard(SessionState& session);

    const BetSlip& slip() const { return slip_; }
    BetSlip& slip() { return slip_; }

    // A click on a spot by its amount-field name; throws std::out_of_range for a name that is no spot.
    LpOutcome click(const QString& field, const LpRound& round);
    // quckBet: the click rule for the inside spot of that key.
    LpOutcome quckBet(const QString& key, const LpRound& round);
    // Racetrack and call bets: each key through quckBet in turn, the cancel-one mode carried from key
    // to key; one outcome per key.
    QList<LpOutcome> quckBets(const QStringList& keys, LpRound round);

    // Toolbar: Cancel (in Betting: re_tip), cancel-one (in Betting: the mode on), Repeat (while the
    // window is open: re_tip_tmp), Confirm.
    LpOutcome bt_cancel(const LpRound& round);
    LpOutcome bt_cancel_one(const LpRound& round);
    LpOutcome bt_repeat(const LpRound& round);
    // Outside the window: "no_action_" and re_tip. Inside: xz_check, re_tip on refusal; on success the
    // request, the stakes marked as sent and every spot's amount written to the repeat memory.
    LpConfirm bt_enter_pre(const LpRound& round);

    // Every spot back to its confirmed amount; every spot is redrawn.
    QStringList re_tip();
    // One spot back to its confirmed amount; that spot is redrawn.
    QStringList re_tip_one(const QString& field);
    // Every spot from the repeat memory, never above its group's maximum nor below its confirmed amount.
    QStringList re_tip_tmp();
    // A new round: every spot's amount and confirmed amount 0; every spot is redrawn.
    QStringList clearMoney();

    // The "lp_bet.jsp" answer, read whole first. Accepted: the confirmed amounts, balance and total
    // applied (chips placed while it was out stay), "xzok_" on Xz_ok_big. "max", "no1", "no2", any other
    // text: Xz_ok_big hidden, the refusal's notice, re_tip. Unreadable: Xz_ok_big hidden, "kill2_",
    // re_tip, nothing of it applied, and the board stays off. The screen enables the board afterwards
    // while in Betting unless failed.
    LpBetOutcome betAnswer(const QString& results, const LpRound& round);
    // The bet could not be sent, or ended with an HTTP status of 400 or more: "kill2_", re_tip.
    LpBetOutcome betFailed(const LpRound& round);
    // The "lp_bet_money.jsp" answer: applied when it reads whole, else nothing changes (error says why).
    LpBetOutcome betMoneyAnswer(const QString& results);

    // The checks; neither changes the board (the callers put back).
    LpOutcome xz_check_one(const QString& field, const LpRound& round) const;
    LpOutcome xz_check(const LpRound& round) const;

private:
    double limit(const QString& name) const;
    LpOutcome tableAndExclusions(const LpRound& round) const;

    SessionState& session_;
    BetSlip slip_;
};

}  // namespace lt
