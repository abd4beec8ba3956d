#pragma once
// The video-line request ("gamevideo.jsp") that a table screen's connVideo sends after the player picked
// another line, and its answer: "ok" and the streaming host of the line, each followed by "|".
#include "games/game.h"
#include "platform/text/form.h"

#include <QString>
#include <optional>

namespace lt {

class SessionState;

namespace videoline {

inline constexpr char kEndpoint[] = "gamevideo.jsp";

// Usid, GameType, HostName (the chosen line in videoHostName) and Tbid, in that order.
FormFields request(const SessionState& session, int tbid);

// The host of an accepted answer ("ok|host|"): split at "|", the last piece dropped, "ok" first. Any
// other answer, or one without a host field, gives nothing.
std::optional<QString> parseAnswer(const QString& results);

// Writes the table's addresses for the new host and returns the address the table's pane plays:
// card tables WangTong_D<tbid> = "rtmp://" + host and DianXin_D<tbid> = "rtmp://" + host + "/" +
// BenDi_D<tbid> (returned); roulette and sic bo DianXin_D<tbid> and DianXin_X<tbid> from BenDi_D<tbid>
// and BenDi_X<tbid> (returns DianXin_D at roulette, DianXin_X at sic bo). Throws UnknownField for a
// table id outside the families, before writing anything.
QString apply(SessionState& session, Game kind, int tbid, const QString& host);

}  // namespace videoline
}  // namespace lt
