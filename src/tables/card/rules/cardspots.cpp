#include "tables/card/rules/cardspots.h"

#include "games/spots.h"

#include <stdexcept>

namespace lt::cardspots {

const QList<CardSpot>& board(CardGame game) {
    // Built once from the games' spot table.
    auto make = [](Game g) {
        QList<CardSpot> out;
        for (const spots::CardSpot& s : spots::cardBoard(g))
            out.append(CardSpot{s.art, s.areaName, s.limitGroup, s.takesClicks, s.highlight()});
        return out;
    };
    static const QList<CardSpot> bjl = make(Game::Baccarat);
    static const QList<CardSpot> lh = make(Game::DragonTiger);
    return game == CardGame::Baccarat ? bjl : lh;
}

const QStringList& allBetArray(CardGame game) {
    // The same order as the bet request's stakes.
    return cardwire::betRequestSpots(game);
}

const CardSpot& spot(CardGame game, const QString& areaName) {
    for (const CardSpot& s : board(game))
        if (s.areaName == areaName) return s;
    throw std::out_of_range("no bet spot " + areaName.toStdString());
}

QString capField(CardGame game) {
    return spots::cardCap(game == CardGame::Baccarat ? Game::Baccarat : Game::DragonTiger);
}

QString totalUpField(CardGame game) {
    return game == CardGame::Baccarat ? QStringLiteral("money_up") : QStringLiteral("lhLimit_up");
}

QString totalDownField(CardGame game) {
    return game == CardGame::Baccarat ? QStringLiteral("money_down") : QStringLiteral("lhLimit_down");
}

}  // namespace lt::cardspots
