#include "shell/session.h"

#include <algorithm>

namespace lt {

namespace {

const std::vector<int> kTables{1, 2, 3, 5, 21, 31};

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

std::vector<QString> allLimitFields() {
    std::vector<QString> v;
    for (const auto* list : {&SessionState::baccaratLimitFields(), &SessionState::dragonTigerLimitFields(),
                             &SessionState::rouletteLimitFields(), &SessionState::sicboLimitFields()})
        for (const QString& f : *list) v.push_back(f);
    return v;
}

std::vector<QString> allRepeatFields() {
    std::vector<QString> v;
    for (int t : {1, 2, 3})
        for (const QString& s : SessionState::baccaratSpots()) v.push_back(s + QString::number(t) + "_tmp");
    for (const QString& s : SessionState::dragonTigerSpots()) v.push_back(s + "5_tmp");
    for (const QString& s : SessionState::rouletteSpots()) v.push_back(s + "_tmp");
    for (const QString& s : SessionState::sicboSpots()) v.push_back(s + "_tmp");
    return v;
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

}  // namespace

SessionState::SessionState()
    : tbFlag("tbFlag", {1, 2, 3, 5, 8, 21, 31}, false),
      TableLimit("TableLimit", kTables, 0.0),
      BenDi_D("BenDi_D", kTables),
      DianXin_D("DianXin_D", kTables),
      WangTong_D("WangTong_D", kTables),
      BenDi_X("BenDi_X", {21, 31}),
      DianXin_X("DianXin_X", {21, 31}),
      root_taihong_array("root_taihong_array", range(1, 33)),
      limits("", allLimitFields(), 0.0),
      repeatBets("", allRepeatFields(), 0) {
    androidUrl = QStringLiteral(LT_GAME_SERVER_URL);
}

const QStringList& SessionState::baccaratLimitFields() {
    static const QStringList f{"money_up",          "money_down",        "money_zx_up", "money_zx_down",
                               "money_he_up",       "money_he_down",     "money_dui_zi_up",
                               "money_dui_zi_down", "money_d_up",        "money_d_down",
                               "money_x_up",        "money_x_down"};
    return f;
}

const QStringList& SessionState::dragonTigerLimitFields() {
    static const QStringList f = pairs("lhLimit", {"lh", "he"});
    return f;
}

const QStringList& SessionState::rouletteLimitFields() {
    static const QStringList f = pairs("lpLimit", {"35", "18", "12", "9", "6", "2", "1"});
    return f;
}

const QStringList& SessionState::sicboLimitFields() {
    static const QStringList f = pairs(
        "sbLimit", {"1", "threeForces", "short", "long", "dices", "150", "50", "18", "14", "12", "6"});
    return f;
}

const QStringList& SessionState::baccaratSpots() {
    static const QStringList s{"Player", "Banker", "Tie", "Bd", "Pd", "Big", "Small"};
    return s;
}

const QStringList& SessionState::dragonTigerSpots() {
    static const QStringList s{"Tiger",      "Dragon",     "Tie",        "TigerOdd",
                               "TigerEven",  "TigerRed",   "TigerBlack", "DragonOdd",
                               "DragonEven", "DragonRed",  "DragonBlack"};
    return s;
}

const QStringList& SessionState::rouletteSpots() {
    static const QStringList s = [] {
        QStringList keys;
        for (int n = 0; n <= 36; ++n) keys << key({n});                               // straight-ups
        keys << key({0, 1}) << key({0, 2}) << key({0, 3});                             // splits with zero
        for (int n = 1; n <= 35; ++n)
            if (n % 3 != 0) keys << key({n, n + 1});
        for (int n = 1; n <= 33; ++n) keys << key({n, n + 3});
        for (int k = 0; k <= 11; ++k) keys << key({3 * k + 1, 3 * k + 2, 3 * k + 3});  // streets
        keys << key({0, 1, 2}) << key({0, 2, 3});                                      // trios
        for (int n = 1; n <= 32; ++n)
            if (n % 3 != 0) keys << key({n, n + 1, n + 3, n + 4});                     // corners
        keys << key({0, 1, 2, 3});                                                     // first four
        for (int k = 0; k <= 10; ++k)
            keys << key({3 * k + 1, 3 * k + 2, 3 * k + 3, 3 * k + 4, 3 * k + 5, 3 * k + 6});  // lines
        QStringList out;
        for (const QString& k : keys) out << "zm_" + k;
        out << "row1st" << "row2st" << "row3st" << "col1st" << "col2st" << "col3st" << "small_bet"
            << "even_bet" << "red_bet" << "blank_bet" << "odd_bet" << "big_bet";
        return out;
    }();
    return s;
}

const QStringList& SessionState::sicboSpots() {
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

}  // namespace lt
