#pragma once
// Bounds on the percent-encoded body of each answer kind, sized against abuse rather than the real
// size: a request whose answer is over its bound takes the transport-failure path before anything of
// it is decoded (net::post).
#include <QtGlobal>

namespace lt::answerbound {

inline constexpr qsizetype kLogin = 16 * 1024;
// Round state, round ids, winnings: a state answer is well under 1 KB.
inline constexpr qsizetype kState = 16 * 1024;
// Bets and confirmed bets: a roulette answer naming all 157 spots is about 2 KB.
inline constexpr qsizetype kBet = 32 * 1024;
// The table choice (one table, several tables).
inline constexpr qsizetype kTableChoice = 16 * 1024;
// Road answers: a few hundred records, a few KB.
inline constexpr qsizetype kRoad = 256 * 1024;
// The lobby's table list: the player, 16 limit sets, six tiles with their bead plates.
inline constexpr qsizetype kTableList = 256 * 1024;
// The announcements of the marquee.
inline constexpr qsizetype kAnnouncements = 64 * 1024;

}  // namespace lt::answerbound
