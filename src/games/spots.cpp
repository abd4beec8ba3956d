/*
 * Keeps the bet spots of the four games as constant tables and translates a spot's name into its
 * limit group, wire key, title or covered numbers. The tables are built once and returned by
 * reference, so callers may hold on to them. Some are derived from others: repeatNames joins the
 * roulette inside keys and outside names, lpFields and isLpField rest on that list, and the sic bo
 * groups pick their spots out of sicboNames. A game without a table gets an empty list, while the
 * group, title and number lookups throw std::out_of_range for an unknown spot.
 */
#include "games/spots.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace lt::spots {

namespace {

// The bounds of the whole board come first, then an up and a down field per kind: "lhLimit" with
// lh and he gives lhLimit_up, lhLimit_down, lhLimit_lh_up, lhLimit_lh_down, lhLimit_he_up,
// lhLimit_he_down.
QStringList pairs(const QString& prefix, const QStringList& kinds) {
    QStringList out{prefix + "_up", prefix + "_down"};
    for (const QString& k : kinds) out << prefix + "_" + k + "_up" << prefix + "_" + k + "_down";
    return out;
}

// Two digits per number keep the key unambiguous: {7, 10} becomes "0710", which lpNumbersOf can
// cut back into pairs of digits.
QString key(std::initializer_list<int> numbers) {
    QString s;
    for (int n : numbers) s += QString::asprintf("%02d", n);
    return s;
}

const QStringList kNone;

}  // namespace

// remove() edits in place, so it works on a copy and art stays as it is; a_42 gives a42_kuang.
QString CardSpot::highlight() const { return QString(art).remove('_') + "_kuang"; }

const QList<CardSpot>& cardBoard(Game game) {
    // Small and Big are the two spots with takesClicks false; they still carry limits and a place
    // in the bet order.
    static const QList<CardSpot> baccarat{
        {"a_1", "Player", "money_zx", true}, {"a_2", "Banker", "money_zx", true},
        {"a_3", "Tie", "money_he", true},    {"a_4", "Small", "money_x", false},
        {"a_5", "Big", "money_d", false},    {"a_6", "Pd", "money_dui_zi", true},
        {"a_7", "Bd", "money_dui_zi", true},
    };
    static const QList<CardSpot> dragonTiger{
        {"a_1", "Tiger", "lhLimit_lh"},       {"a_2", "Dragon", "lhLimit_lh"},
        {"a_3", "Tie", "lhLimit_he"},         {"a_4", "DragonRed", "lhLimit_lh"},
        {"a_5", "TigerRed", "lhLimit_lh"},    {"a_6", "DragonOdd", "lhLimit_lh"},
        {"a_7", "TigerOdd", "lhLimit_lh"},    {"a_42", "DragonBlack", "lhLimit_lh"},
        {"a_52", "TigerBlack", "lhLimit_lh"}, {"a_62", "DragonEven", "lhLimit_lh"},
        {"a_72", "TigerEven", "lhLimit_lh"},
    };
    static const QList<CardSpot> none;
    switch (game) {
    case Game::Baccarat: return baccarat;
    case Game::DragonTiger: return dragonTiger;
    default: return none;
    }
}

namespace {
// One list serves both the bet order and the answer order, so the two cannot drift apart for
// dragon tiger.
const QStringList kDragonTigerOrder{"Tiger",      "Dragon",    "Tie",        "TigerOdd",
                                    "TigerEven",  "TigerRed",  "TigerBlack", "DragonOdd",
                                    "DragonEven", "DragonRed", "DragonBlack"};
}  // namespace

const QStringList& cardBetOrder(Game game) {
    static const QStringList baccarat{"Player", "Banker", "Tie", "Big", "Small", "Pd", "Bd"};
    switch (game) {
    case Game::Baccarat: return baccarat;
    case Game::DragonTiger: return kDragonTigerOrder;
    default: return kNone;
    }
}

const QStringList& cardAnswerOrder(Game game) {
    // From the fourth place on this differs from the bet order: index 3 is Bd here but Big in
    // cardBetOrder, so amounts have to be matched by name, not by a shared index.
    static const QStringList baccarat{"Player", "Banker", "Tie", "Bd", "Pd", "Big", "Small"};
    switch (game) {
    case Game::Baccarat: return baccarat;
    case Game::DragonTiger: return kDragonTigerOrder;
    default: return kNone;
    }
}

QString cardCap(Game game) {
    switch (game) {
    case Game::Baccarat: return QStringLiteral("money_zx_up");
    case Game::DragonTiger: return QStringLiteral("lhLimit_lh_up");
    default: return QString();
    }
}

const QStringList& rouletteInsideKeys() {
    // 37 straight-ups, 60 splits, 12 streets, 2 trios, 22 corners, the first four and 11 lines
    // make the 145 keys.
    static const QStringList keys = [] {
        QStringList k;
        for (int n = 0; n <= 36; ++n) k << key({n});     // straight-ups
        k << key({0, 1}) << key({0, 2}) << key({0, 3});  // splits with zero
        // A multiple of 3 ends its row of three, so 3 gets no split with 4; 1 gives 0102 and 2
        // gives 0203.
        for (int n = 1; n <= 35; ++n)
            if (n % 3 != 0) k << key({n, n + 1});
        for (int n = 1; n <= 33; ++n) k << key({n, n + 3});
        for (int i = 0; i <= 11; ++i) k << key({3 * i + 1, 3 * i + 2, 3 * i + 3});  // streets
        k << key({0, 1, 2}) << key({0, 2, 3});                                      // trios
        // n is the lowest of the four numbers: 1 gives 01020405, 32 gives 32333536, and multiples
        // of 3 are skipped because they have no neighbour at n + 1 in their row.
        for (int n = 1; n <= 32; ++n)
            if (n % 3 != 0) k << key({n, n + 1, n + 3, n + 4});  // corners
        k << key({0, 1, 2, 3});                                  // first four
        for (int i = 0; i <= 10; ++i)
            k << key({3 * i + 1, 3 * i + 2, 3 * i + 3, 3 * i + 4, 3 * i + 5, 3 * i + 6});  // lines
        return k;
    }();
    return keys;
}

const QStringList& rouletteOutsideNames() {
    static const QStringList n{"row1st",    "row2st",   "row3st",  "col1st",    "col2st",  "col3st",
                               "small_bet", "even_bet", "red_bet", "blank_bet", "odd_bet", "big_bet"};
    return n;
}

namespace {

// split() keeps empty parts, so keys must be parted by exactly one space; literals continued on a
// new line therefore end in a space.
QStringList keysOf(const char* text) { return QString::fromLatin1(text).split(u' '); }

QStringList prefixed(const QStringList& keys) {
    QStringList out;
    for (const QString& k : keys) out << "zm_" + k;
    return out;
}

}  // namespace

const QStringList& direct_area_array() {
    static const QStringList k = [] {
        QStringList out;
        for (int n = 0; n <= 36; ++n) out << key({n});
        return out;
    }();
    return k;
}

// The same 60 splits as in rouletteInsideKeys but in another order: 0104 follows 0102 directly
// here, while on the board it comes after the splits of neighbours in a row. Do not sort this list
// or regenerate it from the board's.
const QStringList& part_area_array() {
    static const QStringList k = keysOf(
        "0001 0002 0003 0102 0104 0203 0205 0306 0405 0407 0508 0506 0609 0708 0710 0811 0809 0912 1013 1011 "
        "1114 1112 1215 1316 1314 1415 1417 1518 1619 1617 1720 1718 1821 1922 1920 2023 2021 2124 2225 2223 "
        "2326 2324 2427 2528 2526 2629 2627 2730 2831 2829 2932 2930 3033 3134 3132 3235 3233 3336 3435 "
        "3536");
    return k;
}

const QStringList& line_area_array() {
    static const QStringList k =
        keysOf("010203 040506 070809 101112 131415 161718 192021 222324 252627 282930 313233 343536");
    return k;
}

const QStringList& three_area_array() {
    static const QStringList k = keysOf("000102 000203");
    return k;
}

const QStringList& four_area_array() {
    static const QStringList k = keysOf(
        "01020405 02030506 04050708 05060809 07081011 08091112 10111314 11121415 13141617 14151718 16171920 "
        "17182021 19202223 20212324 22232526 23242627 25262829 26272930 28293132 29303233 31323435 32333536");
    return k;
}

const QStringList& street_area_array() {
    static const QStringList k = keysOf(
        "010203040506 040506070809 070809101112 101112131415 131415161718 161718192021 192021222324 "
        "222324252627 252627282930 282930313233 313233343536");
    return k;
}

// A group's answer field is its zero-based position plus 3. Together the groups hold the 157 names
// of lpFields, each once, which lets lpGroupOf name a single group. Groups may share limits:
// streets and trios both use lpLimit_12. The variable strings go into the request, so their
// spelling must stay.
const QList<LpBetGroup>& lpBetGroups() {
    static const QList<LpBetGroup> g{
        {prefixed(direct_area_array()), "lpLimit_35", "DirectBet", true, 3},
        {prefixed(part_area_array()), "lpLimit_18", "SeparateBet", true, 4},
        {prefixed(line_area_array()), "lpLimit_12", "StreetBet", true, 5},
        {prefixed(four_area_array()), "lpLimit_9", "AngleBet", true, 6},
        {prefixed(street_area_array()), "lpLimit_6", "LineBet", true, 7},
        {prefixed(three_area_array()), "lpLimit_12", "ThreeBet", true, 8},
        {{"zm_00010203"}, "lpLimit_9", "FourBet", false, 9},
        {{"row1st"}, "lpLimit_2", "FristRow", false, 10},
        {{"row2st"}, "lpLimit_2", "SndRow", false, 11},
        {{"row3st"}, "lpLimit_2", "ThrRow", false, 12},
        {{"col1st"}, "lpLimit_2", "FristCol", false, 13},
        {{"col2st"}, "lpLimit_2", "SndCol", false, 14},
        {{"col3st"}, "lpLimit_2", "ThrCol", false, 15},
        {{"red_bet"}, "lpLimit_1", "RedBet", false, 16},
        {{"blank_bet"}, "lpLimit_1", "BlackBet", false, 17},
        {{"odd_bet"}, "lpLimit_1", "OddBet", false, 18},
        {{"even_bet"}, "lpLimit_1", "EvenBet", false, 19},
        {{"small_bet"}, "lpLimit_1", "LowBet", false, 20},
        {{"big_bet"}, "lpLimit_1", "HightBet", false, 21},
    };
    return g;
}

const LpBetGroup& lpGroupOf(const QString& field) {
    static const QHash<QString, qsizetype> index = [] {
        QHash<QString, qsizetype> h;
        for (qsizetype i = 0; i < lpBetGroups().size(); ++i)
            for (const QString& f : lpBetGroups().at(i).spots) h.insert(f, i);
        return h;
    }();
    const auto it = index.constFind(field);
    if (it == index.cend()) throw std::out_of_range("no roulette spot " + field.toStdString());
    return lpBetGroups().at(it.value());
}

const QStringList& lpFields() { return repeatNames(Game::Roulette); }

bool isLpField(const QString& field) {
    static const QSet<QString> all(lpFields().cbegin(), lpFields().cend());
    return all.contains(field);
}

namespace {

struct Outside {
    const char* name;
    const char* title;
    bool (*covers)(int);
};

// The tests expect 1 to 36. Zero would pass those of row3st, col1st, small_bet and even_bet, so
// the caller has to keep it out.
const QList<Outside>& outsideSpots() {
    static const QList<Outside> o{
        {"row1st", "Column1", [](int n) { return n % 3 == 1; }},
        {"row2st", "Column2", [](int n) { return n % 3 == 2; }},
        {"row3st", "Column3", [](int n) { return n % 3 == 0; }},
        {"col1st", "Dozen1", [](int n) { return n <= 12; }},
        {"col2st", "Dozen2", [](int n) { return n >= 13 && n <= 24; }},
        {"col3st", "Dozen3", [](int n) { return n >= 25; }},
        {"small_bet", "Small", [](int n) { return n <= 18; }},
        {"even_bet", "Even", [](int n) { return n % 2 == 0; }},
        {"red_bet", "Red", [](int n) { return red_array().contains(n); }},
        {"blank_bet", "Black", [](int n) { return blank_array().contains(n); }},
        {"odd_bet", "Odd", [](int n) { return n % 2 == 1; }},
        {"big_bet", "Big", [](int n) { return n >= 19; }},
    };
    return o;
}

// Null means only that the name is no outside spot: an inside field and an unknown name look alike
// here.
const Outside* outsideSpot(const QString& field) {
    for (const Outside& o : outsideSpots())
        if (field == QLatin1String(o.name)) return &o;
    return nullptr;
}

}  // namespace

QString lpTitle(const QString& field) {
    // Outside spots are taken first, since lpNumbersOf would turn red_bet into its 18 numbers;
    // zm_0710 goes on to become 7&10.
    if (const Outside* o = outsideSpot(field)) return QString::fromLatin1(o->title);
    QStringList parts;
    for (int n : lpNumbersOf(field)) parts << QString::number(n);
    return parts.join(u'&');
}

QList<int> lpNumbersOf(const QString& field) {
    if (!isLpField(field)) throw std::out_of_range("no roulette spot " + field.toStdString());
    QList<int> out;
    if (const Outside* o = outsideSpot(field)) {
        // Starts at 1 because no outside spot covers zero.
        for (int n = 1; n <= 36; ++n)
            if (o->covers(n)) out << n;
        return out;
    }
    // Drops "zm_"; the rest is read two digits at a time, so zm_000203 gives 0, 2, 3.
    const QString k = field.mid(3);
    for (qsizetype i = 0; i + 1 < k.size(); i += 2) out << k.mid(i, 2).toInt();
    return out;
}

const QList<int>& red_array() {
    static const QList<int> r{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return r;
}

const QList<int>& blank_array() {
    static const QList<int> b{2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35};
    return b;
}

const QList<int>& allHM_arr() {
    // The index is the wheel position and the value the number there: position 1 holds 32, and 26
    // at position 36 lies next to zero again.
    static const QList<int> w{0, 32, 15, 19, 4, 21, 2,  25, 17, 34, 6,  27, 13, 36, 11, 30, 8, 23, 10,
                              5, 24, 16, 33, 1, 20, 14, 31, 9,  22, 18, 29, 7,  28, 12, 35, 3, 26};
    return w;
}

const QList<QStringList>& lpExclusionSets() {
    // A set is broken only when it is filled completely: two of the three columns may be bet
    // together, red_bet and blank_bet may not.
    static const QList<QStringList> s{{"row1st", "row2st", "row3st"},
                                      {"col1st", "col2st", "col3st"},
                                      {"red_bet", "blank_bet"},
                                      {"odd_bet", "even_bet"},
                                      {"big_bet", "small_bet"}};
    return s;
}

const QStringList& logoPostionArray() {
    // Indexed by number, 37 entries from zero on. Coordinates may have decimals, so they need
    // reading as floating point: number 7 is at 326.3:477.3.
    static const QStringList p = keysOf(
        "181:426 219:476 232:429 244:383 273:476 283:429 292:383 326.3:477.3 334.2:428.2 340.1:382.3 "
        "378.2:477.2 386.2:428.4 390.4:382.2 430:477.2 436.2:428.2 440.2:382.4 483.2:477.3 486.2:428.4 "
        "490:382.4 536.5:477.3 536.4:428.3 535:382 590:477 586.4:428 583:382 642.4:477 636:428 632.4:382.4 "
        "694.4:477 686.4:428.3 678:382.4 747:477.4 736.4:428 727.4:382.4 800:477.2 787:428 777:382.2");
    return p;
}

const QStringList& sicboNames() {
    static const QStringList s = [] {
        QStringList out{"big", "small", "even", "odd"};
        for (int d = 1; d <= 6; ++d) out << QString("long_%1%1").arg(d);
        // b starts above a, so the 15 pairs have their smaller die first: short_12 exists,
        // short_21 does not.
        for (int a = 1; a <= 6; ++a)
            for (int b = a + 1; b <= 6; ++b) out << QString("short_%1%2").arg(a).arg(b);
        for (int d = 1; d <= 6; ++d) out << QString("dices_%1%1%1").arg(d);
        out << "dices_all";
        for (int p = 4; p <= 17; ++p) out << QString("points_%1").arg(p);
        for (int d = 1; d <= 6; ++d) out << QString("three_%1").arg(d);
        return out;
    }();
    return s;
}

namespace {

// dices_all shares the word dices but is a kind of its own, sent in its own variable, so it must
// not land in the list group.
QStringList sicboWhere(const QString& word) {
    QStringList out;
    for (const QString& n : sicboNames())
        if (n.startsWith(word + u'_') && n != QLatin1String("dices_all")) out << n;
    return out;
}

}  // namespace

// Even comes before odd in the request but after it in the answer (fields 6 and 5), so answerField
// cannot be worked out from the position.
const QList<SicboGroup>& sicboGroups() {
    static const QList<SicboGroup> g{
        {"big", "Big", 3, {"big"}, false, "Big"},
        {"small", "Small", 4, {"small"}, false, "Small"},
        {"even", "Even", 6, {"even"}, false, "Even"},
        {"odd", "Odd", 5, {"odd"}, false, "Odd"},
        {"dices_all", "AllDices", 7, {"dices_all"}, false, "All Dices"},
        {"three", "ThreeForces", 8, sicboWhere("three"), true, {}},
        {"short", "NineWayGards", 9, sicboWhere("short"), true, {}},
        {"long", "Pairs", 10, sicboWhere("long"), true, {}},
        {"dices", "SurroundDices", 11, sicboWhere("dices"), true, {}},
        {"points", "Points", 12, sicboWhere("points"), true, {}},
    };
    return g;
}

const SicboGroup& sicboGroupOf(const QString& spot) {
    for (const SicboGroup& g : sicboGroups())
        if (g.spots.contains(spot)) return g;
    throw std::out_of_range("no sic bo spot " + spot.toStdString());
}

QString sicboLimitGroup(const QString& spot) {
    static const QHash<QString, QString> byGroup{
        {"big", "sbLimit_1"},       {"small", "sbLimit_1"},       {"odd", "sbLimit_1"},
        {"even", "sbLimit_1"},      {"dices_all", "sbLimit_150"}, {"three", "sbLimit_threeForces"},
        {"short", "sbLimit_short"}, {"long", "sbLimit_long"},     {"dices", "sbLimit_dices"},
    };
    // The points by total; no spot takes sbLimit_12.
    static const QHash<int, QString> byTotal{
        {4, "sbLimit_50"},  {17, "sbLimit_50"}, {5, "sbLimit_18"},  {16, "sbLimit_18"},  {6, "sbLimit_18"},
        {15, "sbLimit_18"}, {7, "sbLimit_14"},  {14, "sbLimit_14"}, {8, "sbLimit_long"}, {13, "sbLimit_long"},
        {9, "sbLimit_6"},   {10, "sbLimit_6"},  {11, "sbLimit_6"},  {12, "sbLimit_6"},
    };
    const SicboGroup& g = sicboGroupOf(spot);
    // Points spots have no common limit: totals that add up to 21 share one, so points_4 and
    // points_17 both get sbLimit_50.
    if (g.word == QLatin1String("points")) return byTotal.value(spot.section(u'_', 1).toInt());
    return byGroup.value(g.word);
}

QString sicboWireKey(const QString& spot) {
    const SicboGroup& g = sicboGroupOf(spot);
    if (!g.isList) return QString();
    const QString tail = spot.section(u'_', 1);
    // Returned whole, because a total is one number: points_10 must give 10, not 1,0.
    if (g.word == QLatin1String("points")) return tail;
    QStringList chars;
    for (QChar c : tail) chars << QString(c);
    return chars.join(u',');
}

// Digits are not reordered, so 2,1 at short finds nothing. The key all at dices finds nothing
// either, as dices_all is not in that group.
std::optional<QString> sicboSpotOfKey(const SicboGroup& group, QStringView key) {
    if (!group.isList) return std::nullopt;
    QString k = key.toString();
    k.remove(u',');
    const QString spot = group.word + u'_' + k;
    if (k.isEmpty() || !group.spots.contains(spot)) return std::nullopt;
    return spot;
}

const QList<std::pair<QString, QString>>& sicboExclusions() {
    static const QList<std::pair<QString, QString>> x{{"odd", "even"}, {"big", "small"}};
    return x;
}

QString sicboTitle(const QString& spot) {
    const SicboGroup& g = sicboGroupOf(spot);
    if (!g.isList) return g.title;
    return g.word + QStringLiteral(" | ") + spot.section(u'_', 1);
}

const QStringList& repeatNames(Game game) {
    // lpFields returns this list, so adding a name here also makes isLpField accept it;
    // lpBetGroups needs the same name or lpGroupOf throws.
    static const QStringList roulette = [] {
        QStringList out;
        for (const QString& k : rouletteInsideKeys()) out << "zm_" + k;
        return out + rouletteOutsideNames();
    }();
    switch (game) {
    case Game::Baccarat:
    case Game::DragonTiger: return cardAnswerOrder(game);
    case Game::Roulette: return roulette;
    case Game::SicBo: return sicboNames();
    }
    return kNone;
}

const QStringList& limitFields(Game game) {
    static const QStringList baccarat{"money_up",    "money_down",    "money_zx_up",     "money_zx_down",
                                      "money_he_up", "money_he_down", "money_dui_zi_up", "money_dui_zi_down",
                                      "money_d_up",  "money_d_down",  "money_x_up",      "money_x_down"};
    static const QStringList dragonTiger = pairs("lhLimit", {"lh", "he"});
    static const QStringList roulette = pairs("lpLimit", {"35", "18", "12", "9", "6", "2", "1"});
    // sbLimit_12 keeps its two fields in the set although sicboLimitGroup assigns it to no spot.
    static const QStringList sicbo =
        pairs("sbLimit", {"1", "threeForces", "short", "long", "dices", "150", "50", "18", "14", "12", "6"});
    switch (game) {
    case Game::Baccarat: return baccarat;
    case Game::DragonTiger: return dragonTiger;
    case Game::Roulette: return roulette;
    case Game::SicBo: return sicbo;
    }
    return kNone;
}

}  // namespace lt::spots
