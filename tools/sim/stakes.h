#pragma once
// Bet spots, pool order and payouts of the card tables, in one table per game. The order of a game's
// spots is the order of the accepted bet answer and of the pool values of the state answer: the
// client's pool captions follow it.
#include "sim/cards.h"

#include <QStringList>

namespace lt::sim {

enum class Game;

struct Spot {
    const char* name;  // the spot's form variable
    double odds;       // winnings per unit staked on a win
};

// Baccarat: Player, Banker, Tie, Bd, Pd, Big, Small. Dragon tiger: Tiger, Dragon, Tie, TigerOdd,
// TigerEven, TigerRed, TigerBlack, DragonOdd, DragonEven, DragonRed, DragonBlack.
const QList<Spot>& spotsOf(Game game);
QStringList spotNames(Game game);
// -1 for none; roulette and sic bo spots by their board name (board.h)
int spotIndex(Game game, const QString& name);
// How many spots take stakes: the card spots, or the board's (board.h) at roulette and sic bo.
int spotCount(Game game);
// How many pool values the state answer sends: 7 at baccarat, 3 at dragon tiger (the first spots),
// 8 at roulette, 7 at sic bo (board.h).
int poolCount(Game game);
// The spots whose confirmed amount the bet's "Xh" bounds: Player and Banker, Tiger and Dragon.
bool isMainSpot(Game game, int index);

// What a stake on a spot returns when the hand is settled, stake included: stake x (1 + odds) on a
// win, the stake on a push (Player and Banker on a tie), half the stake for Dragon and Tiger on a tie,
// else 0.
double returnOf(Game game, int spot, const Hand& hand, double stake);

}  // namespace lt::sim
