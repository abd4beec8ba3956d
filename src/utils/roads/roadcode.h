#pragma once
// Road codes: one hand as 1 + 4 * outcome + pairs (1..12), 0 for no hand; the label of a road cell.
#include <QString>

namespace lt {

enum class Outcome { None, Banker, Player, Tie };

// Pair bits of a code: 1 banker pair, 2 player pair, 3 both.
enum PairBits { NoPair = 0, BankerPair = 1, PlayerPair = 2, BothPairs = 3 };

inline constexpr int kMaxRoadCode = 12;

// A code sent as text, compared as text: exactly "1" .. "12"; "0", "", "01", " 1", "13", "x" are no hand.
int roadCode(const QString& text);
// A code held as a number: a whole 1 .. 12; anything else (0, NaN, 13, 2.5) is no hand.
int roadCode(double value);

bool isHand(int code);      // 1 .. 12
Outcome outcome(int code);  // None for anything that is not a hand
int pairs(int code);        // PairBits; 0 for anything that is not a hand
bool hasBankerPair(int code);
bool hasPlayerPair(int code);
int makeRoadCode(Outcome o, int pairBits);  // 0 for Outcome::None or pair bits outside 0..3

// +1 banker, -1 player, 0 tie and everything that is not a hand.
int roadSide(int code);

// "ling", "yi", "er", ... "shier" for 0..12; "ling" for any other value.
QString codeLabel(int code);

}  // namespace lt
