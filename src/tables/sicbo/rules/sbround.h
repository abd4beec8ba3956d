#pragma once
// The sic bo round answers: the state answer (a RoundLoop StateCodec), the round id, the winnings, and
// the requests that ask for them.
//
// State: "ok", state id, seconds of betting left, the three dice as digits ("0": none yet), seven pool
// values and the video time, each followed by "#"; the whole answer "no" refuses the player.
#include "platform/text/form.h"
#include "tables/round/answer.h"
#include "tables/round/roundloop.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lt::sicbo {

// The request head of the round endpoints.
struct RoundAsk {
    QString usid;
    QString gameType;
    int tbid = 31;
    int blid = 0;   // Blid of the winnings request
    double xh = 0;  // Xh of the winnings request: sbLimit_up
};

// The sic bo reading of an accepted state answer (RoundStateReading::value).
struct SbState {
    QString win_haoma;   // field 3 as received
    QStringList pools;   // fields 4 to 10 as received
    double poolSum = 0;  // allUserBetMoney
    QString videoTime;   // field 11
};

namespace sbstate {
inline constexpr char kEndpoint[] = "sb_state.jsp";
FormFields request(const RoundAsk& ask);  // Usid, GameType, Tbid
// hasResult: field 3 is three dice 1 to 6; anything else but "0" is traced and counts as no result.
RoundStateReading read(const QString& results);
}  // namespace sbstate

namespace sbgamenum {
inline constexpr char kEndpoint[] = "sb_gamenum.jsp";
FormFields request(const RoundAsk& ask);  // Usid, GameType, Tbid
// "ok#<round id>#": the round id (roundText as received); xhid 0.
Parsed<RoundIds> read(const QString& results);
}  // namespace sbgamenum

namespace sbwonmoney {
inline constexpr char kEndpoint[] = "sb_won_money.jsp";
FormFields request(const RoundAsk& ask);  // Usid, GameType, Tbid, Blid, Xh
struct WonMoney {
    double balance = 0;   // field 1
    double winnings = 0;  // field 2: above 0 a win
};
// Only "ok" answers with both amounts; anything else is an error that changes nothing.
Parsed<WonMoney> parse(const QString& results);
}  // namespace sbwonmoney

// yin_current_txt of the win or lose notice; nothing for a language that keeps the earlier text.
std::optional<QString> yinCurrentText(const QString& lng, bool won);
// The language of the voice cues: "tw" -> "cn", "kn" -> "en", any other code itself.
QString sndLng(const QString& lng);

}  // namespace lt::sicbo
