#pragma once
// The sic bo betting board as a plain rule over a BetSlip of the 52 spots: the spot click with its
// clamps, remove-one mode, Cancel, Repeat, Confirm and the two checks. Each operation changes the
// stakes and answers what the screen does next: the spots whose chip stacks it redraws, the notice it
// plays and, for an exclusion, the text for errorStr. Limits are read from the session state by field
// name; a limit, balance or pool value that is not a number fails its rule.
#include "tables/round/betslip.h"
#include "tables/sicbo/rules/sbwire.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace lt {
class SessionState;
}

namespace lt::sicbo {

// The round and screen values the board reads.
struct Round {
    int state_id = 0;            // RoundState id; 1 is Betting
    int realTime = 0;            // seconds of betting left
    double allUserBetMoney = 0;  // the pools of the last state answer, summed
    int tbid = 31;               // TableLimit<tbid>
    QString lng = QStringLiteral("en");
};

// The chip chosen in the chip selector.
struct Chip {
    double whileMoney = 0;  // 0: none
    bool bMaxFlag = false;  // the max chip
};

struct Outcome {
    bool passed = false;
    QStringList redraw;  // re_ban_re(spot, amount) for each, in this order
    NoticeClip clip = NoticeClip::None;
    QString label;     // the full noticeLabel ("no_money_en", "sb_up", "errorInfo"); "" plays nothing
    QString errorStr;  // with "errorInfo": the exclusion message in the round's language
};

class Board {
public:
    Board();

    const BetSlip& slip() const { return slip_; }
    BetSlip& slip() { return slip_; }
    int amount(const QString& spot) const { return slip_.amount(spot); }
    int confirmed(const QString& spot) const { return slip_.confirmed(spot); }

    // sbBetClickHandler on btn_<spot>. cancel_one_flag is the screen's remove-one mode, cleared when
    // the click places a chip. Never takes a spot above its group maximum nor below its confirmed
    // amount.
    Outcome click(const QString& spot, const Chip& chip, bool& cancel_one_flag, const Round& round,
                  const SessionState& session);
    // The per-click check; on failure the spot goes back to its confirmed amount.
    Outcome xz_check_one(const QString& spot, const Round& round, const SessionState& session);
    // The whole-board check (with the betting right and every pending spot's group bounds); on failure
    // every spot goes back to its confirmed amount.
    Outcome xz_check(const Round& round, const SessionState& session);

    // bt_cancel: every pending chip goes (nothing outside Betting).
    Outcome cancel(const Round& round);
    // bt_cancel_one: remove-one mode on; false (and no change) outside Betting.
    bool cancelOne(const Round& round, bool& cancel_one_flag) const;
    // bt_repeat: each spot below its repeat memory (<spot>_tmp) is raised to it; nothing else changes
    // and nothing is checked. Redraws the raised spots.
    Outcome repeat(const Round& round, const SessionState& session);
    // bt_enter_pre: passed means the checks passed and every spot's amount is now in the repeat
    // memory; the caller then sends the bet (sbbet::request).
    Outcome confirm(const Round& round, SessionState& session);

    // Every spot back to its confirmed amount; all 52 are redrawn.
    QStringList re_tip();
    // One spot back to its confirmed amount; redrawn only when it changed.
    QStringList re_tip_one(const QString& spot);
    // An accepted bet or bet-money answer: every spot's confirmed amount, then re_tip.
    QStringList apply(const SbBets& bets);

private:
    BetSlip slip_;
};

// Repeat's fill over any slip: each spot whose amount is below memoryOf(spot) takes that value; the
// others keep theirs. memoryOf is read for every spot before anything changes. Returns the raised
// spots in slip order.
QStringList raiseTo(BetSlip& slip, const std::function<int(const QString&)>& memoryOf);

}  // namespace lt::sicbo
