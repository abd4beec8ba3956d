#include "shell/state/session.h"

#include "games/catalogue.h"
#include "games/spots.h"

#include <algorithm>

namespace lt {

namespace {

std::vector<int> ids(const QList<int>& list) { return std::vector<int>(list.begin(), list.end()); }

std::vector<QString> allLimitFields() {
    std::vector<QString> v;
    for (Game g : {Game::Baccarat, Game::DragonTiger, Game::Roulette, Game::SicBo})
        for (const QString& f : spots::limitFields(g)) v.push_back(f);
    return v;
}

// The card spots are remembered per lobby table ("Player2_tmp", "Tiger5_tmp"); roulette and sic bo
// have one table each and no id in the name ("zm_0710_tmp", "big_tmp").
std::vector<QString> allRepeatFields() {
    std::vector<QString> v;
    for (int t : lobbyTables()) {
        const Game g = *gameOfTable(t);
        if (!isCardGame(g)) continue;
        for (const QString& s : spots::repeatNames(g)) v.push_back(s + QString::number(t) + "_tmp");
    }
    for (Game g : {Game::Roulette, Game::SicBo})
        for (const QString& s : spots::repeatNames(g)) v.push_back(s + "_tmp");
    return v;
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

}  // namespace

SessionState::SessionState()
    : tbFlag("tbFlag", ids(tableIdsWhere([](const TableRow& r) { return r.opensFlag; })), false),
      TableLimit("TableLimit", ids(tableIdsWhere([](const TableRow& r) { return r.hasLines; })), 0.0),
      BenDi_D("BenDi_D", TableLimit.keys()),
      DianXin_D("DianXin_D", TableLimit.keys()),
      WangTong_D("WangTong_D", TableLimit.keys()),
      BenDi_X("BenDi_X", ids(tableIdsWhere([](const TableRow& r) { return r.hasSecondLine; }))),
      DianXin_X("DianXin_X", BenDi_X.keys()),
      root_taihong_array("root_taihong_array", range(1, 33)),
      limits("", allLimitFields(), 0.0),
      repeatBets("", allRepeatFields(), 0) {
    androidUrl = QStringLiteral(LT_GAME_SERVER_URL);
}

QUrl SessionState::serverUrl(QAnyStringView name) const { return QUrl(androidUrl + name.toString()); }

}  // namespace lt
