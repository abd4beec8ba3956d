/*
 * Lists the odds of the card games' spots and works out what a stake on one of them gives back. A
 * spot is identified by its position in its game's list, and lookup, counts and settlement share
 * that index, so reordering a list changes which spot an index means. Roulette and sic bo have no
 * list here: their indexes and counts come from the board, and spotsOf hands back an empty list
 * for them.
 */
#include "sim/stakes.h"
#include "sim/board.h"
#include "sim/world.h"

namespace lt::sim {
namespace {

const QList<Spot> kBaccarat{{"Player", 1}, {"Banker", 0.95}, {"Tie", 8},    {"Bd", 11},
                            {"Pd", 11},    {"Big", 0.5},     {"Small", 1.5}};
const QList<Spot> kDragonTiger{{"Tiger", 1},      {"Dragon", 1},    {"Tie", 8},        {"TigerOdd", 1},
                               {"TigerEven", 1},  {"TigerRed", 1},  {"TigerBlack", 1}, {"DragonOdd", 1},
                               {"DragonEven", 1}, {"DragonRed", 1}, {"DragonBlack", 1}};
const QList<Spot> kNone;

}  // namespace

const QList<Spot>& spotsOf(Game game) {
    switch (game) {
    case Game::Baccarat: return kBaccarat;
    case Game::DragonTiger: return kDragonTiger;
    default: return kNone;
    }
}

QStringList spotNames(Game game) {
    QStringList out;
    for (const Spot& s : spotsOf(game)) out << QString::fromLatin1(s.name);
    return out;
}

// The index is the one that returnOf and the stake lists of World expect. Names are compared
// exactly, so case matters.
int spotIndex(Game game, const QString& name) {
    if (game == Game::Roulette || game == Game::SicBo) return boardSpotIndex(game, name);
    const QList<Spot>& spots = spotsOf(game);
    for (qsizetype i = 0; i < spots.size(); ++i)
        if (name == QLatin1String(spots[i].name)) return int(i);
    return -1;
}

int spotCount(Game game) {
    return game == Game::Roulette || game == Game::SicBo ? int(boardOf(game).spots.size())
                                                         : int(spotsOf(game).size());
}

// Baccarat sends a value for each of its seven spots, dragon tiger just for Tiger, Dragon and Tie
// out of eleven.
int poolCount(Game game) {
    if (game == Game::Roulette || game == Game::SicBo) return int(boardOf(game).pools.size());
    return game == Game::Baccarat ? 7 : 3;
}

// Relies on the two main spots standing first in both lists.
bool isMainSpot(Game game, int index) {
    return (game == Game::Baccarat || game == Game::DragonTiger) && (index == 0 || index == 1);
}

double returnOf(Game game, int spot, const Hand& hand, double stake) {
    const QList<Spot>& spots = spotsOf(game);
    // This also catches roulette and sic bo, whose spot list is empty, so they return 0 here.
    if (spot < 0 || spot >= spots.size() || stake <= 0) return 0;
    const QString name = QString::fromLatin1(spots[spot].name);
    const Outcome o = hand.outcome();
    // The stake is part of the return: 100 on Banker at 0.95 gives 195.
    const double win = stake * (1 + spots[spot].odds);
    bool won = false;
    if (game == Game::Baccarat) {
        // A tie has to be handled before the win test, which would count Player and Banker as
        // lost.
        if (o == Outcome::Tie && (name == "Player" || name == "Banker")) return stake;
        won = (name == "Player" && o == Outcome::Player) || (name == "Banker" && o == Outcome::Banker) ||
              (name == "Tie" && o == Outcome::Tie) || (name == "Bd" && hand.bankerPair()) ||
              (name == "Pd" && hand.playerPair()) || (name == "Big" && hand.big()) ||
              (name == "Small" && !hand.big());
    } else {
        // Tiger or Dragon loses half on a tie: a stake of 100 returns 50.
        if (o == Outcome::Tie && (name == "Tiger" || name == "Dragon")) return stake / 2;
        // The first card is the dragon's and the second the tiger's. Dragon wins on the Banker
        // outcome and Tiger on Player, so both games share one Outcome type.
        const Card dragon = hand.cards.value(0), tiger = hand.cards.value(1);
        won = (name == "Dragon" && o == Outcome::Banker) || (name == "Tiger" && o == Outcome::Player) ||
              (name == "Tie" && o == Outcome::Tie) || (name == "DragonOdd" && dragon.rank % 2 == 1) ||
              (name == "DragonEven" && dragon.rank % 2 == 0) ||
              (name == "DragonRed" && isRedSuit(dragon.suit)) ||
              (name == "DragonBlack" && !isRedSuit(dragon.suit)) ||
              (name == "TigerOdd" && tiger.rank % 2 == 1) || (name == "TigerEven" && tiger.rank % 2 == 0) ||
              (name == "TigerRed" && isRedSuit(tiger.suit)) ||
              (name == "TigerBlack" && !isRedSuit(tiger.suit));
    }
    return won ? win : 0;
}

}  // namespace lt::sim
