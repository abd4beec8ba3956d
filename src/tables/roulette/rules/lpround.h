#pragma once
// The roulette round answers (their endpoints are the table facts'): the state poll (split at "#":
// "ok", the state, the seconds, the winning number or "100", eight pools, the video time), the round
// id, the winnings and the history strip ("ok^n#n#...#").
#include "platform/text/form.h"
#include "tables/round/answer.h"
#include "tables/round/roundloop.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

// What every roulette request sends first.
struct LpHead {
    QString usid;      // Usid
    QString gameType;  // GameType
    int tbid = 0;      // Tbid
};
FormFields lpHead(const LpHead& head);

namespace lpstate {

inline constexpr qsizetype kMaxResults = 4 * 1024;

// The reading's value (RoundStateReading::as<LpState>()).
struct LpState {
    QString resultCode;   // "100" while there is none, else "0" ... "36"
    QList<double> pools;  // betAll1st .. betAll8st
    double poolSum = 0;   // allUserBetMoney
    QString videoTime;
};

FormFields request(const LpHead& head);
// "ok" with a state: Accepted (hasResult when the code is "0" to "36"; a code that is neither that nor
// "100" is no result, with the reason in error); "no": Refused; anything else Unreadable; a pool that is
// no finite number or an answer without the state: Broken.
RoundStateReading parse(const QString& results);

}  // namespace lpstate

namespace lpgamenum {

FormFields request(const LpHead& head);
// "ok#<round id>#": the round id (no shoe at roulette).
Parsed<RoundIds> parse(const QString& results);

}  // namespace lpgamenum

namespace lpwonmoney {

// Usid, GameType, Tbid, Blid.
FormFields request(const LpHead& head, int blid);
struct WonMoney {
    double balance = 0;
    double won = 0;
    QString wonText;  // as received
};
Parsed<WonMoney> parse(const QString& results);

}  // namespace lpwonmoney

namespace lpluzi {

inline constexpr qsizetype kMaxResults = 8 * 1024;
FormFields request(const LpHead& head);
// The numbers in order, as sent; an answer whose first item is not "ok" or that has no "^" is an error
// (the strip keeps what it shows).
Parsed<QStringList> parse(const QString& results);
// The slot label of a number as sent: "r_" + 0 ... 36, or "" for anything else.
QString slotLabel(const QString& number);

}  // namespace lpluzi
}  // namespace lt
