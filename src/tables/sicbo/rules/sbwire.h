#pragma once
// The sic bo bet requests and their answer: "sb_bet.jsp" sends the board's pending stakes,
// "sb_bet_money.jsp" asks for the round's confirmed ones; both answer in one form, read whole before
// anything of it is applied.
//
// The ok form, split at "^" with the last piece dropped: "ok", balance, the round's confirmed total,
// big, small, odd, even, dices_all, then the betGroupLists of three, short, long, dices and points.
#include "platform/text/form.h"
#include "tables/round/answer.h"
#include "tables/round/betslip.h"

#include <QList>
#include <QString>
#include <optional>

namespace lt {
class SessionState;
}

namespace lt::sicbo {

enum class NoticeClip { None, StopInfo, Killyou, XzOkBig };

// What both requests send besides the stakes.
struct BetIds {
    QString usid;      // Usid
    QString gameType;  // GameType
    int tbid = 31;     // Tbid
    int blid = 0;      // Bl: the round id of the last game-number answer, 0 before the first
    double xh = 0;     // Xh: sbLimit_up
    double hl = 0;     // Hl: HueiLi (the bet only)
};
BetIds betIds(const SessionState& session, int tbid, int blid);

// One bet-list row (the screen's BetInfoRow).
struct SbRow {
    QString title;  // "Big", "short | 12"
    QString money;
    bool operator==(const SbRow&) const = default;
};

// The ok form.
struct SbBets {
    double balance = 0;     // money_left
    double roundTotal = 0;  // money_output and xz_current
    QList<int> amounts;     // every spot's confirmed amount, in board order (spots::sicboNames)
    QList<SbRow> rows;      // the singles above 0 (Big, Small, Odd, Even, All Dices), then every list item
    int confirmedOf(const QString& spot) const;  // 0 for a name that is no spot
};

// The ok form from its fields ("ok" at 0): fields 1 and 2 money, fields 3 to 7 money, fields 8 to 12
// lists (the last piece of each dropped). A missing field, money that is not a finite number, a list
// piece without "#" or a key that names no spot of its group makes it a parse error.
Parsed<SbBets> readBets(const QStringList& fields);

class Board;

// Applies an ok form read whole: money_left and money_output, then every spot's confirmed amount
// (Board::apply). Returns the spots to redraw (all). The screen sets xz_current to roundTotal and
// its bet-list rows from rows.
QStringList applyBets(const SbBets& bets, SessionState& session, Board& board);

namespace sbbet {

inline constexpr char kEndpoint[] = "sb_bet.jsp";

// Usid, GameType, Tbid, Bl, Xh, Big, Small, Even, Odd, AllDices, ThreeForces, NineWayGards, Pairs,
// SurroundDices, Points, Hl. A single's variable is its pending stake (never negative); a list is the
// betGroupList of its spots with a pending stake above 0, in board order.
FormFields request(const BetIds& ids, const BetSlip& slip);

enum class Form {
    Accepted,  // the ok form
    Max,       // exactly "max"
    NoRight,   // exactly "no1" or "no2"
    Refused,   // anything else
};

struct Reply {
    Form form = Form::Refused;
    SbBets bets;  // Accepted only
};

// An ok form that cannot be read whole is a parse error.
Parsed<Reply> parse(const QString& results);

// What the screen does with a bet answer (a parse error included).
struct Reaction {
    bool apply = false;     // apply the bets (Board::apply redraws at the confirmed amounts)
    bool hideXzOk = false;  // Xz_ok_big shows "hide" first
    NoticeClip clip = NoticeClip::None;
    QString kind;                  // the notice label without its language code
    bool enableIfBetting = false;  // enable_bt while state_id is 1; false leaves the board off
};
Reaction react(const Parsed<Reply>& reply);

}  // namespace sbbet

namespace sbbetmoney {

inline constexpr char kEndpoint[] = "sb_bet_money.jsp";

// Usid, GameType, Tbid, Bl, Xh.
FormFields request(const BetIds& ids);

// The ok form, or nothing for any other answer (which changes nothing); an ok form that cannot be
// read whole is a parse error (which changes nothing either).
Parsed<std::optional<SbBets>> parse(const QString& results);

}  // namespace sbbetmoney
}  // namespace lt::sicbo
