#pragma once
// The roulette bet exchange: "lp_bet.jsp" sends the board's pending stakes, "lp_bet_money.jsp" asks
// what the player confirmed in the round. Both answer with the same layout, split at "^": "ok", the
// balance, the round total, the six betGroupLists (straight-ups, splits, streets, corners, lines,
// trios), then the confirmed amounts of the first four and the twelve outside spots.
#include "platform/text/form.h"
#include "tables/round/answer.h"
#include "tables/round/betslip.h"

#include <QList>
#include <QString>
#include <utility>

namespace lt {

class SessionState;

// What both requests send besides the stakes.
struct LpRequestIds {
    QString usid;      // Usid
    QString gameType;  // GameType
    int tbid = 0;      // Tbid
    int blid = 0;      // Blid, 0 before the first round id
    double xh = 0;     // Xh: lpLimit_up
    double hl = 0;     // Hl: HueiLi
};
LpRequestIds lpRequestIds(const SessionState& session, int tbid, int blid);

// One row of the bet list: the spot's title and its confirmed amount.
struct LpBetRow {
    QString title;
    double money = 0;
    bool operator==(const LpBetRow&) const = default;
};

// An accepted answer, read whole.
struct LpBetAnswer {
    double balance = 0;  // field 1
    double total = 0;    // field 2: the player's confirmed total of the round
    // The spots the six lists name (amount-field names) with their confirmed amounts, in answer order.
    QList<std::pair<QString, int>> listed;
    // The first four and the twelve outside spots, each with its confirmed amount (0 where the answer
    // has no field).
    QList<std::pair<QString, int>> singles;
    // The bet list: the listed spots above 0 (money as received), then the first four and the outside
    // spots above 0 in board order.
    QList<LpBetRow> rows;
};

// What an answer applied to the board leaves for the screen.
struct LpApplied {
    QStringList redraw;  // spots whose stacks change
    QList<LpBetRow> rows;
    double xz_current = 0;
};
// Sets the balance and the round total in the session and the confirmed amounts on the slip (spots of
// the lists that the answer does not name keep theirs); chips placed while the answer was out stay.
LpApplied applyBetAnswer(const LpBetAnswer& answer, SessionState& session, BetSlip& slip,
                         BetSlip::Answer kind);

namespace lpwire {

// Longest Results text read (a bet on all 157 spots is about 3 KB).
inline constexpr qsizetype kMaxResults = 16 * 1024;

// The accepted layout, or why it cannot be read: too long, not "ok" first, no balance or total, a
// missing list, a list item that names no inside spot, money that is not a finite number.
Parsed<LpBetAnswer> parseAccepted(const QString& results);

}  // namespace lpwire

namespace lpbet {

inline constexpr char kEndpoint[] = "lp_bet.jsp";

// Usid, GameType, Tbid, Blid, Xh, DirectBet, SeparateBet, StreetBet, AngleBet, LineBet, ThreeBet,
// FourBet, FristRow, SndRow, ThrRow, FristCol, SndCol, ThrCol, RedBet, BlackBet, OddBet, EvenBet,
// LowBet, HightBet, Hl. Lists carry the spots with a pending stake above 0 in their group's order
// ("0" for none); a single amount is its pending stake, never below 0.
FormFields request(const LpRequestIds& ids, const BetSlip& slip);

enum class Form { Accepted, Max, No1, No2, Other };

// The answer's form; an accepted form is read whole (answer), a malformed one is a parse error.
struct Reply {
    Form form = Form::Other;
    LpBetAnswer answer;  // Accepted
};
Parsed<Reply> parse(const QString& results);

}  // namespace lpbet

namespace lpbetmoney {

inline constexpr char kEndpoint[] = "lp_bet_money.jsp";

// Usid, GameType, Tbid, Blid, Xh.
FormFields request(const LpRequestIds& ids);
// Only the accepted layout counts; anything else is a parse error (and changes nothing).
Parsed<LpBetAnswer> parse(const QString& results);

}  // namespace lpbetmoney
}  // namespace lt
