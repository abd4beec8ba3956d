/*
 * Finds a bet spot by its area name on the game's board, throwing for an unknown name, and gives
 * the names of the limit fields that differ between the two games.
 */
#include "tables/card/rules/cardspots.h"

#include <stdexcept>

namespace lt::cardspots {

const CardSpot& spot(Game game, const QString& areaName) {
    for (const CardSpot& s : spots::cardBoard(game))
        if (s.areaName == areaName) return s;
    throw std::out_of_range("no bet spot " + areaName.toStdString());
}

QString totalUpField(Game game) {
    return game == Game::Baccarat ? QStringLiteral("money_up") : QStringLiteral("lhLimit_up");
}

QString totalDownField(Game game) {
    return game == Game::Baccarat ? QStringLiteral("money_down") : QStringLiteral("lhLimit_down");
}

}  // namespace lt::cardspots
