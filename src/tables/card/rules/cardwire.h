#pragma once
// The requests and answers of the card tables (baccarat and dragon tiger): one namespace per endpoint,
// each with its endpoint names, request() giving the form variables in the order the screens set them,
// and parse() returning the whole answer or why it could not be read.
//
// The video line is utils/videoline.h and the table choice utils/singletable.h. Numbers are written
// with wire::numberText.
#include "games/game.h"
#include "games/spots.h"
#include "platform/text/form.h"
#include "tables/round/answer.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

// What the card requests send besides the stakes (all sent as text).
struct CardRequestIds {
    QString usid;      // Usid
    QString gameType;  // GameType
    int tbid = 0;      // Tbid
    int areaId = 0;    // Areaid (baccarat state and bet only)
    int serialId = 0;  // Serialid (baccarat state and bet only)
    int xhid = 0;      // Xhid
    int blid = 0;      // Blid
    double xh = 0;     // Xh: money_zx_up at baccarat, lhLimit_lh_up at dragon tiger
    double hl = 0;     // Hl: the exchange rate HueiLi
};

// Round state ("bjl_state_Mobile.jsp", "lh_state.jsp").
namespace cardstate {

inline constexpr char kEndpointBaccarat[] = "bjl_state_Mobile.jsp";
inline constexpr char kEndpointDragonTiger[] = "lh_state.jsp";
const char* endpoint(Game game);

// Baccarat: Usid, Areaid, Serialid, GameType, Tbid, Many; dragon tiger: Usid, GameType, Tbid, Many.
FormFields request(Game game, const CardRequestIds& ids);

struct StateAnswer {
    int stateId = 0;          // field 1
    QString secondsText;      // field 2 as received
    int seconds = 0;          // field 2 as an integer
    QString resultCode;       // field 3
    QStringList resultChars;  // its first 4 (dragon tiger 5) characters, "" past its end
    QStringList pools;        // 7 (dragon tiger 3) pool values as received
    double poolTotal = 0;     // their sum as numbers (nowBetTatol)
    QString videoTime;        // field 11 (dragon tiger 7); "" when absent
    bool settled() const;     // character 0 is "1", "2" or "3"
};

enum class Reply {
    Accepted,    // "ok" first: apply the value
    Refused,     // exactly "no": the server no longer takes the player at this table
    Unreadable,  // anything else: nothing applied, no notice
    Broken,      // accepted but a field the screen reads is missing: a failed poll
};

struct StateReply {
    Reply kind = Reply::Unreadable;
    StateAnswer value;  // set when Accepted
    QString error;      // why, when Broken or Unreadable
};

// The fields are split at "#" with no piece dropped (the framing only decides acceptance).
StateReply parse(Game game, const QString& results);

}  // namespace cardstate

// Shoe and round ids ("bjl_gamenum.jsp", "lh_gamenum.jsp"): "ok#<shoe>#<round>#".
namespace gamenum {

inline constexpr char kEndpointBaccarat[] = "bjl_gamenum.jsp";
inline constexpr char kEndpointDragonTiger[] = "lh_gamenum.jsp";
const char* endpoint(Game game);

// Usid, GameType, Tbid.
FormFields request(const CardRequestIds& ids);

struct GameNum {
    int xhid = 0;
    int blid = 0;      // 0: no round is open
    QString shoeText;  // as received, for the game number
    QString roundText;
    // "T0" (dragon tiger "L0") + tbid + " - " + shoe + " - " + round.
    QString gameNumber(Game game, int tbid) const;
};

Parsed<GameNum> parse(const QString& results);

}  // namespace gamenum

// The layout shared by the accepted bet answer and the confirmed-bets answer: "ok", the balance, the
// round total, then every spot's confirmed amount, each followed by "#".
struct ConfirmedBets {
    double balance = 0;     // field 1
    double roundTotal = 0;  // field 2
    QStringList spots;      // answer order (spots::cardAnswerOrder)
    QList<int> amounts;     // one per spot, same order; 0 where the answer has no field
    int spotAmount(const QString& areaName) const;  // 0 for a spot the answer lacks
    int amountSum() const;
};

// Confirmed bets ("bjl_bet_money.jsp", "lh_bet_money.jsp").
namespace betmoney {

inline constexpr char kEndpointBaccarat[] = "bjl_bet_money.jsp";
inline constexpr char kEndpointDragonTiger[] = "lh_bet_money.jsp";
const char* endpoint(Game game);

// Usid, GameType, Tbid, Xhid, Blid, Xh, AllTable ("0").
FormFields request(const CardRequestIds& ids);

// The accepted layout; fewer amount fields than spots leave the missing ones 0. An answer that is not
// accepted, lacks the balance or the total, or has a balance, total or amount that is not a finite
// number (answer::money, answer::moneyAmount), gives an error.
Parsed<ConfirmedBets> parse(Game game, const QString& results);

}  // namespace betmoney

// Bets ("bjl_bet.jsp", "lh_bet.jsp"). The answer's forms are classified by tables/card/rules.
namespace cardbet {

inline constexpr char kEndpointBaccarat[] = "bjl_bet.jsp";
inline constexpr char kEndpointDragonTiger[] = "lh_bet.jsp";
const char* endpoint(Game game);

// Baccarat: Usid, Areaid, Serialid, GameType, Tbid, Xhid, Blid, Xh, Player, Banker, Tie, Big, Small, Pd,
// Bd, Hl; dragon tiger: Usid, GameType, Tbid, Xhid, Blid, Xh, Tiger ... DragonBlack, Hl. pendingOf
// gives a spot's pending stake; a negative one is sent as "0".
template <class PendingOf>
FormFields request(Game game, const CardRequestIds& ids, PendingOf pendingOf);

FormFields requestFrom(Game game, const CardRequestIds& ids, const QList<int>& pendingInRequestOrder);

// The accepted form ("ok" first), read like the confirmed-bets answer.
Parsed<ConfirmedBets> parseAccepted(Game game, const QString& results);

template <class PendingOf>
FormFields request(Game game, const CardRequestIds& ids, PendingOf pendingOf) {
    QList<int> pending;
    for (const QString& spot : spots::cardBetOrder(game)) pending.append(pendingOf(spot));
    return requestFrom(game, ids, pending);
}

}  // namespace cardbet

// Winnings ("bjl_won_money.jsp", "lh_won_money.jsp"): "ok#<balance>#<winnings>#".
namespace wonmoney {

inline constexpr char kEndpointBaccarat[] = "bjl_won_money.jsp";
inline constexpr char kEndpointDragonTiger[] = "lh_won_money.jsp";
const char* endpoint(Game game);

// Usid, GameType, Tbid, Xhid, Blid, Xh.
FormFields request(const CardRequestIds& ids);

struct WonMoney {
    double balance = 0;   // field 1
    double winnings = 0;  // field 2: above 0 a win
};

// A balance or winnings that is not a finite number gives an error.
Parsed<WonMoney> parse(const QString& results);

}  // namespace wonmoney
}  // namespace lt
