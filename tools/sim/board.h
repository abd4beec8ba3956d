#pragma once
// Bet spots of the tables without cards: roulette (table 21, 157 spots) and sic bo (table 31, 52 spots).
// Every spot names the request variable that carries it and, when that variable carries a list
// ("<key>#<amount>|" items, "0" for none), its item key. The spots are in the order of the accepted
// bet answer; the pools are the state answer's pool values, in order.
//
// Roulette pools: 1 straight-ups, 2 splits, 3 streets and trios, 4 corners and the first four,
// 5 lines, 6 columns, 7 dozens, 8 red, black, odd, even, small and big.
// Sic bo pools: 1 big, small, odd and even, 2 three forces (one face), 3 nine-way cards (two faces),
// 4 pairs, 5 specific triples, 6 any triple, 7 totals.
#include <QList>
#include <QString>
#include <QStringList>

namespace lt::sim {

enum class Game;

enum class BetKind {
    Numbers,  // roulette: wins when the number is one it covers
    // sic bo
    Big,          // total 11 to 17, no triple
    Small,        // total 4 to 10, no triple
    Odd,          // odd total, no triple
    Even,         // even total, no triple
    AnyTriple,    // three equal faces
    Single,       // the face on one die or more; paid per die showing it
    Combination,  // both faces named
    Pair,         // the face on two dice or more
    Triple,       // the face on all three dice
    Total,        // the total named, no triple
};

struct BoardSpot {
    QString name;  // roulette: the numbers' key ("0102") or the outside name ("red_bet"); sic bo "short_12"
    QString variable;  // the request and answer variable that carries it
    QString key;       // its item key in that variable's list ("0102", "1,2", "10"); empty: an amount alone
    BetKind kind = BetKind::Numbers;
    QList<int> covers;  // roulette: the numbers; sic bo: the faces named, or the total
    int odds = 0;       // paid to 1 on a win (sic bo Single: per die showing the face)
    int pool = 0;       // index of the pool value that counts its stakes
};

struct Board {
    QList<BoardSpot> spots;  // answer order
    QStringList variables;   // the answer's variables after balance and total, in order
    QStringList pools;       // what each pool value counts
};

// Roulette and sic bo; an empty board for the card games.
const Board& boardOf(Game game);
int boardSpotIndex(Game game, const QString& name);  // -1 for none
bool isListVariable(Game game, const QString& variable);
// The spot of a list variable named by an item key; commas in the key are dropped before comparing
// ("1,2" and "12" both name short_12). -1 for none.
int boardSpotOfItem(Game game, const QString& variable, const QString& key);

// A result: at roulette the winning number 0 to 36, at sic bo the throw as three digits, die 1 first
// (136 for 1, 3, 6).
bool boardWins(Game game, int spot, int result);
// What a stake returns at settlement, stake included: stake x (1 + odds) on a win, else 0; a sic bo
// Single returns stake x (1 + dice showing the face).
double boardReturn(Game game, int spot, int result, double stake);

}  // namespace lt::sim
