// Roads. "luzi.jsp" (baccarat tables 1-3) and "lh_luzi.jsp" (dragon tiger, table 5) answer
// "ok|" + one record "<code>-<point>-<num>#" per hand of the current shoe, oldest first: the hands the
// table list shows, point "5" for a big hand (five or six cards) and "4" for a small one, num the hand's
// number in the shoe. "sbluzi.jsp" (table 31) answers "ok|" + "<sum>-<d1d2d3>-<round>#" per kept throw,
// oldest first, the dice in the order thrown. "luzis.jsp" answers
// "ok|<road 1>|<road 2>|<road 3>|<road 5>|0#<17 roulette numbers, newest first, each + "#">|
// <6 throws "d1-d2-d3", newest first, each + "#">". "lp_luzi.jsp" (table 21) answers "ok^" + the last
// 30 winning numbers, newest first, each + "#" (no leading zero); "sb_luzi.jsp" (table 31) "ok|" + the
// throws of "sbluzi.jsp", newest first, each "d1d2d3#". A void round joins no road. An account not
// logged in, or an unknown table or one of another game, gets "no".
#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {
namespace {

bool loggedIn(Simulator& sim, const SimRequest& r) {
    const QString usid = r.value("Usid");
    return sim.account(usid) && sim.hasSession(usid);
}

const Table* requestedTable(Simulator& sim, const SimRequest& r, Game game) {
    bool isNumber = false;
    const int id = r.value("Tbid").toInt(&isNumber);
    const Table* t = isNumber ? sim.world().table(id) : nullptr;
    return t && t->game == game ? t : nullptr;
}

QString cardRoad(const Table& t) {
    QString out;
    for (qsizetype i = 0; i < t.history.size(); ++i) {
        const bool big = t.hands.value(i).big();
        out += QString::number(t.history[i]) + (big ? "-5-" : "-4-") + QString::number(i + 1) + '#';
    }
    return out;
}

QList<int> dice(int throwNumber) { return {throwNumber / 100, throwNumber / 10 % 10, throwNumber % 10}; }

QString sicBoRoad(const Table& t) {
    QString out;
    for (qsizetype i = 0; i < t.history.size(); ++i) {
        const QList<int> d = dice(t.history[i]);
        out += QString::number(d[0] + d[1] + d[2]) + '-' + QString::number(t.history[i]) + '-' +
               QString::number(t.historyRounds.value(i)) + '#';
    }
    return out;
}

SimAnswer road(Simulator& sim, const SimRequest& r, Game game) {
    if (!loggedIn(sim, r)) return "no";
    const Table* t = requestedTable(sim, r, game);
    if (!t) return "no";
    return "ok|" + (game == Game::SicBo ? sicBoRoad(*t) : cardRoad(*t));
}

// Newest first, at most `count` of them, each followed by "#".
QString newestFirst(const QList<int>& results, qsizetype count) {
    QString out;
    for (qsizetype i = results.size() - 1, n = 0; i >= 0 && n < count; --i, ++n)
        out += QString::number(results[i]) + '#';
    return out;
}

SimAnswer rouletteNumbers(Simulator& sim, const SimRequest& r) {
    if (!loggedIn(sim, r)) return "no";
    const Table* t = requestedTable(sim, r, Game::Roulette);
    if (!t) return "no";
    return "ok^" + newestFirst(t->history, 30);
}

SimAnswer sicBoThrows(Simulator& sim, const SimRequest& r) {
    if (!loggedIn(sim, r)) return "no";
    const Table* t = requestedTable(sim, r, Game::SicBo);
    if (!t) return "no";
    return "ok|" + newestFirst(t->history, t->history.size());
}

SimAnswer allRoads(Simulator& sim, const SimRequest& r) {
    if (!loggedIn(sim, r)) return "no";
    World& w = sim.world();
    QStringList parts{"ok"};
    for (int id : {1, 2, 3, 5}) parts << cardRoad(*w.table(id));
    const QList<int>& numbers = w.table(21)->history;
    parts << "0#" + newestFirst(numbers, 17);
    const QList<int>& throws = w.table(31)->history;
    QString sicBo;
    for (qsizetype i = throws.size() - 1, n = 0; i >= 0 && n < 6; --i, ++n) {
        const QList<int> d = dice(throws[i]);
        sicBo += QString::number(d[0]) + '-' + QString::number(d[1]) + '-' + QString::number(d[2]) + '#';
    }
    parts << sicBo;
    return parts.join('|');
}

}  // namespace

void installRoadEndpoints(Simulator& sim) {
    sim.addEndpoint("luzi.jsp", [&sim](const SimRequest& r) { return road(sim, r, Game::Baccarat); });
    sim.addEndpoint("lh_luzi.jsp", [&sim](const SimRequest& r) { return road(sim, r, Game::DragonTiger); });
    sim.addEndpoint("sbluzi.jsp", [&sim](const SimRequest& r) { return road(sim, r, Game::SicBo); });
    sim.addEndpoint("luzis.jsp", [&sim](const SimRequest& r) { return allRoads(sim, r); });
    sim.addEndpoint("lp_luzi.jsp", [&sim](const SimRequest& r) { return rouletteNumbers(sim, r); });
    sim.addEndpoint("sb_luzi.jsp", [&sim](const SimRequest& r) { return sicBoThrows(sim, r); });
}

}  // namespace lt::sim
