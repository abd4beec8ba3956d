#include "games/spots.h"

#include <QHash>
#include <stdexcept>

namespace lt::spots {

namespace {

QStringList pairs(const QString& prefix, const QStringList& kinds) {
    QStringList out{prefix + "_up", prefix + "_down"};
    for (const QString& k : kinds) out << prefix + "_" + k + "_up" << prefix + "_" + k + "_down";
    return out;
}

QString key(std::initializer_list<int> numbers) {
    QString s;
    for (int n : numbers) s += QString::asprintf("%02d", n);
    return s;
}

const QStringList kNone;

}  // namespace

QString CardSpot::highlight() const { return QString(art).remove('_') + "_kuang"; }

const QList<CardSpot>& cardBoard(Game game) {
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
    static const QStringList keys = [] {
        QStringList k;
        for (int n = 0; n <= 36; ++n) k << key({n});     // straight-ups
        k << key({0, 1}) << key({0, 2}) << key({0, 3});  // splits with zero
        for (int n = 1; n <= 35; ++n)
            if (n % 3 != 0) k << key({n, n + 1});
        for (int n = 1; n <= 33; ++n) k << key({n, n + 3});
        for (int i = 0; i <= 11; ++i) k << key({3 * i + 1, 3 * i + 2, 3 * i + 3});  // streets
        k << key({0, 1, 2}) << key({0, 2, 3});                                      // trios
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

const QStringList& sicboNames() {
    static const QStringList s = [] {
        QStringList out{"big", "small", "even", "odd"};
        for (int d = 1; d <= 6; ++d) out << QString("long_%1%1").arg(d);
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

QStringList sicboWhere(const QString& word) {
    QStringList out;
    for (const QString& n : sicboNames())
        if (n.startsWith(word + u'_') && n != QLatin1String("dices_all")) out << n;
    return out;
}

}  // namespace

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
    if (g.word == QLatin1String("points")) return byTotal.value(spot.section(u'_', 1).toInt());
    return byGroup.value(g.word);
}

QString sicboWireKey(const QString& spot) {
    const SicboGroup& g = sicboGroupOf(spot);
    if (!g.isList) return QString();
    const QString tail = spot.section(u'_', 1);
    if (g.word == QLatin1String("points")) return tail;
    QStringList chars;
    for (QChar c : tail) chars << QString(c);
    return chars.join(u',');
}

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
