/*
 * Builds the fixed lists of bet spots for roulette and sic bo, indexes them, and settles a stake
 * on a spot against a result. A spot is known by its position in Board::spots: the lookups return
 * that position, boardWins and boardReturn take it, and the bet endpoints keep their stakes in the
 * same order. Reordering the builders therefore changes answers as well as indexes. Both boards
 * are built on first use through indexed() and stay constant afterwards.
 */
#include "sim/board.h"
#include "sim/world.h"

#include <QHash>

namespace lt::sim {
namespace {

// --- roulette, single zero ------------------------------------------------------------------------
// Payouts, to 1: straight-up 35, split 17, street 11, trio (0-1-2, 0-2-3) 11, corner 8,
// first four (0-1-2-3) 8, line (six numbers) 5, column 2, dozen 2, red, black, odd, even, small (1-18)
// and big (19-36) 1. Zero belongs to no outside bet.

bool isRed(int n) {
    // 1-10 and 19-28: the odd numbers are red; 11-18 and 29-36: the even ones.
    if (n < 1 || n > 36) return false;
    const bool oddRed = n <= 10 || (n >= 19 && n <= 28);
    // Red means that the parity agrees with the group: 12 is even and outside the odd-red groups,
    // so false == false makes it red, while 11 gives true == false and is black.
    return (n % 2 == 1) == oddRed;
}

// Two digits per number keep keys unambiguous: {1, 12} gives "0112", where unpadded digits would
// give "112", the same as {11, 2}. The order of the numbers counts, so the builders pass them
// ascending.
QString keyOf(const QList<int>& numbers) {
    QString key;
    for (int n : numbers) key += QString::number(n).rightJustified(2, '0');
    return key;
}

Board makeRoulette() {
    Board b;
    b.variables =
        QStringList{"DirectBet", "SeparateBet", "StreetBet", "AngleBet", "LineBet", "ThreeBet", "FourBet",
                    "FristRow",  "SndRow",      "ThrRow",    "FristCol", "SndCol",  "ThrCol",   "RedBet",
                    "BlackBet",  "OddBet",      "EvenBet",   "LowBet",   "HightBet"};
    b.pools = QStringList{"straight-ups",
                          "splits",
                          "streets and trios",
                          "corners and the first four",
                          "lines",
                          "columns",
                          "dozens",
                          "red, black, odd, even, small, big"};
    auto inside = [&b](const char* variable, const QList<int>& numbers, int odds, int pool) {
        const QString key = keyOf(numbers);
        b.spots << BoardSpot{key, QString::fromLatin1(variable), key, BetKind::Numbers, numbers, odds, pool};
    };
    auto outside = [&b](const char* name, const char* variable, int odds, int pool, auto covered) {
        QList<int> numbers;
        // Starting at 1 keeps zero out of each outside bet. The predicates below rely on this: n %
        // 3 == 0, n % 2 == 0 and !isRed(n) would all accept 0.
        for (int n = 1; n <= 36; ++n)
            if (covered(n)) numbers << n;
        b.spots << BoardSpot{QString::fromLatin1(name),
                             QString::fromLatin1(variable),
                             {},
                             BetKind::Numbers,
                             numbers,
                             odds,
                             pool};
    };
    for (int n = 0; n <= 36; ++n) inside("DirectBet", {n}, 35, 0);
    for (int n = 1; n <= 3; ++n) inside("SeparateBet", {0, n}, 17, 1);
    for (int n = 1; n <= 36; ++n) {
        // Three numbers lie side by side, so a multiple of 3 has no neighbour n + 1 (3 and 4 do
        // not touch), and 34 to 36 have no n + 3. With zero's three this makes 3 + 24 + 33 = 60
        // splits.
        if (n % 3 != 0) inside("SeparateBet", {n, n + 1}, 17, 1);
        if (n <= 33) inside("SeparateBet", {n, n + 3}, 17, 1);
    }
    for (int k = 0; k < 12; ++k) inside("StreetBet", {3 * k + 1, 3 * k + 2, 3 * k + 3}, 11, 2);
    for (int n = 1; n <= 32; ++n)
        if (n % 3 != 0) inside("AngleBet", {n, n + 1, n + 3, n + 4}, 8, 3);
    for (int k = 0; k < 11; ++k) {
        QList<int> six;
        for (int i = 1; i <= 6; ++i) six << 3 * k + i;
        inside("LineBet", six, 5, 4);
    }
    inside("ThreeBet", {0, 1, 2}, 11, 2);
    inside("ThreeBet", {0, 2, 3}, 11, 2);
    // Written out instead of through inside() because the key must stay empty: FourBet has a
    // single spot and carries an amount alone, not a list.
    b.spots << BoardSpot{"00010203", "FourBet", {}, BetKind::Numbers, {0, 1, 2, 3}, 8, 3};
    // The row names cover every third number and count in the columns pool (5); the col names
    // cover twelve consecutive numbers and count in the dozens pool (6).
    outside("row1st", "FristRow", 2, 5, [](int n) { return n % 3 == 1; });
    outside("row2st", "SndRow", 2, 5, [](int n) { return n % 3 == 2; });
    outside("row3st", "ThrRow", 2, 5, [](int n) { return n % 3 == 0; });
    outside("col1st", "FristCol", 2, 6, [](int n) { return n <= 12; });
    outside("col2st", "SndCol", 2, 6, [](int n) { return n >= 13 && n <= 24; });
    outside("col3st", "ThrCol", 2, 6, [](int n) { return n >= 25; });
    outside("red_bet", "RedBet", 1, 7, [](int n) { return isRed(n); });
    outside("blank_bet", "BlackBet", 1, 7, [](int n) { return !isRed(n); });
    outside("odd_bet", "OddBet", 1, 7, [](int n) { return n % 2 == 1; });
    outside("even_bet", "EvenBet", 1, 7, [](int n) { return n % 2 == 0; });
    outside("small_bet", "LowBet", 1, 7, [](int n) { return n <= 18; });
    outside("big_bet", "HightBet", 1, 7, [](int n) { return n >= 19; });
    return b;
}

// --- sic bo ---------------------------------------------------------------------------------------
// Payouts, to 1:
//   big (11-17), small (4-10), odd, even: 1; all four lose on any triple
//   three forces (one face): 1 per die showing it (1, 2 or 3)
//   nine-way cards (two different faces): 5
//   pair (a face on two dice): 8
//   specific triple: 150
//   any triple: 24
//   totals: 4 and 17: 50; 5 and 16: 18; 6 and 15: 14; 7 and 14: 12; 8 and 13: 8; 9, 10, 11, 12: 6;
//           every total loses on a triple
// The pair, the three forces and the triples count a triple as what it shows (three of one face).

int totalOdds(int total) {
    // Totals s and 21 - s pay the same. A total outside 4 to 17 would also get 6, so the range is
    // up to the caller; makeSicBo passes 4 to 17.
    switch (total) {
    case 4:
    case 17: return 50;
    case 5:
    case 16: return 18;
    case 6:
    case 15: return 14;
    case 7:
    case 14: return 12;
    case 8:
    case 13: return 8;
    default: return 6;  // 9 to 12
    }
}

Board makeSicBo() {
    Board b;
    b.variables = QStringList{"Big",         "Small",        "Odd",   "Even",          "AllDices",
                              "ThreeForces", "NineWayGards", "Pairs", "SurroundDices", "Points"};
    b.pools = QStringList{"big, small, odd, even", "three forces", "nine-way cards", "pairs",
                          "specific triples",      "any triple",   "totals"};
    auto digits = [](const QList<int>& faces, const QString& sep) {
        QStringList out;
        for (int f : faces) out << QString::number(f);
        return out.join(sep);
    };
    b.spots << BoardSpot{"big", "Big", {}, BetKind::Big, {}, 1, 0}
            << BoardSpot{"small", "Small", {}, BetKind::Small, {}, 1, 0}
            << BoardSpot{"odd", "Odd", {}, BetKind::Odd, {}, 1, 0}
            << BoardSpot{"even", "Even", {}, BetKind::Even, {}, 1, 0}
            << BoardSpot{"dices_all", "AllDices", {}, BetKind::AnyTriple, {}, 24, 5};
    for (int f = 1; f <= 6; ++f)
        b.spots << BoardSpot{
            "three_" + digits({f}, ""), "ThreeForces", digits({f}, ","), BetKind::Single, {f}, 1, 1};
    // c starts above a, which gives 15 cards with the lower face first; an item key "2,1"
    // therefore matches no spot.
    for (int a = 1; a <= 6; ++a)
        for (int c = a + 1; c <= 6; ++c)
            b.spots << BoardSpot{"short_" + digits({a, c}, ""),
                                 "NineWayGards",
                                 digits({a, c}, ","),
                                 BetKind::Combination,
                                 {a, c},
                                 5,
                                 2};
    // covers holds the face once though the key repeats it; the kind tells boardWins how many dice
    // must show it.
    for (int f = 1; f <= 6; ++f)
        b.spots << BoardSpot{
            "long_" + digits({f, f}, ""), "Pairs", digits({f, f}, ","), BetKind::Pair, {f}, 8, 3};
    for (int f = 1; f <= 6; ++f)
        b.spots << BoardSpot{"dices_" + digits({f, f, f}, ""),
                             "SurroundDices",
                             digits({f, f, f}, ","),
                             BetKind::Triple,
                             {f},
                             150,
                             4};
    // 3 and 18 get no spot: only a triple makes them, and totals lose on triples.
    for (int s = 4; s <= 17; ++s)
        b.spots << BoardSpot{"points_" + QString::number(s),
                             "Points",
                             QString::number(s),
                             BetKind::Total,
                             {s},
                             totalOdds(s),
                             6};
    return b;
}

struct Indexed {
    Board board;
    QHash<QString, int> byName;
    // The variable level is needed because item keys repeat once commas are gone: "12" is the card
    // of 1 and 2 in NineWayGards and the total 12 in Points.
    QHash<QString, QHash<QString, int>> byItem;  // variable -> key without commas -> spot
    QHash<QString, bool> listed;
};

Indexed index(Board b) {
    Indexed x{std::move(b), {}, {}, {}};
    for (qsizetype i = 0; i < x.board.spots.size(); ++i) {
        const BoardSpot& s = x.board.spots[i];
        x.byName.insert(s.name, int(i));
        if (!s.key.isEmpty()) x.byItem[s.variable].insert(QString(s.key).remove(','), int(i));
        // The last spot of a variable decides, so all spots of one variable must agree on having a
        // key or not.
        x.listed.insert(s.variable, !s.key.isEmpty());
    }
    return x;
}

const Indexed& indexed(Game game) {
    static const Indexed roulette = index(makeRoulette());
    static const Indexed sicBo = index(makeSicBo());
    // Other games get this empty board, so lookups yield -1 or false and no spot wins.
    static const Indexed none;
    return game == Game::Roulette ? roulette : game == Game::SicBo ? sicBo : none;
}

int facesShowing(int face, int result) {
    return int(result / 100 == face) + int(result / 10 % 10 == face) + int(result % 10 == face);
}

}  // namespace

const Board& boardOf(Game game) { return indexed(game).board; }

int boardSpotIndex(Game game, const QString& name) { return indexed(game).byName.value(name, -1); }

bool isListVariable(Game game, const QString& variable) {
    return indexed(game).listed.value(variable, false);
}

int boardSpotOfItem(Game game, const QString& variable, const QString& key) {
    return indexed(game).byItem.value(variable).value(QString(key).remove(','), -1);
}

bool boardWins(Game game, int spot, int result) {
    const Board& b = boardOf(game);
    // Catches the -1 of a failed lookup and any index into the empty board of the card games.
    if (spot < 0 || spot >= b.spots.size()) return false;
    const BoardSpot& s = b.spots[spot];
    if (s.kind == BetKind::Numbers) return s.covers.contains(result);
    const int d1 = result / 100, d2 = result / 10 % 10, d3 = result % 10;
    const int total = d1 + d2 + d3;
    // 333 totals 9, yet loses small, odd and points_9; it wins dices_all, three_3, long_33 and
    // dices_333.
    const bool triple = d1 == d2 && d2 == d3;
    switch (s.kind) {
    case BetKind::Big: return !triple && total >= 11;
    case BetKind::Small: return !triple && total <= 10;
    case BetKind::Odd: return !triple && total % 2 == 1;
    case BetKind::Even: return !triple && total % 2 == 0;
    case BetKind::AnyTriple: return triple;
    case BetKind::Single: return facesShowing(s.covers[0], result) >= 1;
    case BetKind::Combination:
        return facesShowing(s.covers[0], result) >= 1 && facesShowing(s.covers[1], result) >= 1;
    case BetKind::Pair: return facesShowing(s.covers[0], result) >= 2;
    case BetKind::Triple: return facesShowing(s.covers[0], result) == 3;
    case BetKind::Total: return !triple && total == s.covers[0];
    case BetKind::Numbers: break;
    }
    return false;
}

double boardReturn(Game game, int spot, int result, double stake) {
    // boardWins also checks the range of spot, so the indexing below relies on this line coming
    // first.
    if (stake <= 0 || !boardWins(game, spot, result)) return 0;
    const BoardSpot& s = boardOf(game).spots[spot];
    const int times = s.kind == BetKind::Single ? facesShowing(s.covers[0], result) : 1;
    // A stake of 10 on three_3 with 335 thrown returns 10 x (1 + 1 x 2) = 30; on long_33 it
    // returns 10 x (1 + 8) = 90.
    return stake * (1 + double(s.odds) * times);
}

}  // namespace lt::sim
