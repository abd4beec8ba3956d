#pragma once
// What the card rules ask of the two card boards beyond the games' spot table (games/spots.h: board
// child, areaName, limitGroup, whether it takes clicks, highlight): a spot by name and the round's
// limit fields on the total.
#include "games/spots.h"

#include <QString>

namespace lt {

using spots::CardSpot;

namespace cardspots {

// The spot of an areaName; throws std::out_of_range for a name not on the board.
const CardSpot& spot(Game game, const QString& areaName);
// The round's limits on the total: money_up / money_down, lhLimit_up / lhLimit_down.
QString totalUpField(Game game);
QString totalDownField(Game game);

}  // namespace cardspots
}  // namespace lt
