/*
 * Packs a hand's outcome and pair bits into one number and unpacks them again. The two roadCode
 * overloads accept text or a number, outcome and pairs take a code apart by dividing code - 1 by
 * four, and makeRoadCode does the reverse. Input that is no hand falls through to a neutral
 * result.
 */
#include "utils/roads/roadcode.h"

#include <array>
#include <cmath>

namespace lt {

namespace {
const std::array<const char*, kMaxRoadCode + 1> kLabels{"ling", "yi", "er",  "san", "si",    "wu",   "liu",
                                                        "qi",   "ba", "jiu", "shi", "shiyi", "shier"};
}

int roadCode(const QString& text) {
    for (int c = 1; c <= kMaxRoadCode; ++c)
        if (text == QString::number(c)) return c;
    return 0;
}

int roadCode(double value) {
    // The negated range test also turns NaN away, because comparisons with NaN are false.
    if (!(value >= 1 && value <= kMaxRoadCode) || std::trunc(value) != value) return 0;
    return static_cast<int>(value);
}

bool isHand(int code) { return code >= 1 && code <= kMaxRoadCode; }

Outcome outcome(int code) {
    if (!isHand(code)) return Outcome::None;
    // Code 7 gives 6 / 4 = 1, Player, and in pairs 6 % 4 = 2, a player pair.
    switch ((code - 1) / 4) {
    case 0: return Outcome::Banker;
    case 1: return Outcome::Player;
    default: return Outcome::Tie;
    }
}

int pairs(int code) { return isHand(code) ? (code - 1) % 4 : NoPair; }
bool hasBankerPair(int code) { return pairs(code) & BankerPair; }
bool hasPlayerPair(int code) { return pairs(code) & PlayerPair; }

int makeRoadCode(Outcome o, int pairBits) {
    if (o == Outcome::None || pairBits < 0 || pairBits > BothPairs) return 0;
    const int index = o == Outcome::Banker ? 0 : o == Outcome::Player ? 1 : 2;
    return 1 + 4 * index + pairBits;
}

int roadSide(int code) {
    switch (outcome(code)) {
    case Outcome::Banker: return 1;
    case Outcome::Player: return -1;
    default: return 0;
    }
}

QString codeLabel(int code) {
    return QString::fromLatin1(kLabels[code >= 0 && code <= kMaxRoadCode ? code : 0]);
}

}  // namespace lt
