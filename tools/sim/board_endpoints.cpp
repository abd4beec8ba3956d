// Rounds and bets of roulette (table 21, "lp_" endpoints) and sic bo (table 31, "sb_" endpoints); spots,
// request variables and pools are the boards' (board.h).
//   state   "ok#<state>#<seconds left>#<result>#<pools: 8 roulette, 7 sic bo>#<video time>#"; the result
//           "100" (roulette) or "0" (sic bo) until Result, then the winning number without a leading
//           zero or the three dice in the order thrown; a void round shows state 3 from a second into
//           its Result, result kept; a closed table "ok#0#0#<100 or 0>#0#...#<video time>#"
//   gamenum "ok#<round, 0 while closed>#"
//   bet_money / accepted bet "ok^<balance>^<round total>^<one field per board variable, in order>^": a
//           list variable as "<key>#<confirmed amount>|" for each of its spots with a stake ("0" for
//           none), any other as its spot's confirmed amount. The round is the one named by Blid
//           (roulette) or Bl (sic bo).
//   won_money "ok#<balance>#<net winnings>#" of round Blid; "no#" while that round is in play unsettled
//   bet refused, the first failing rule answering: "no1" no betting right; "no#" a table of another
//           game, betting closed, a stale round id (Blid at roulette, Bl at sic bo), a missing variable, a
//           list neither "0" nor items each ended by "|", a key naming no spot of its variable, a stake
//           that is not whole digits up to 2^31 - 1, an Xh that is no number; "no2" balance short; "max"
//           the round's confirmed stakes and the new ones together above Xh (a board total), or the
//           table's total limit passed (all players' stakes of the round and the new ones, over the
//           exchange rate).
// An account not logged in gets "no"; so does a table of another game, but at the bet endpoint.
#include "sim/board.h"
#include "sim/endpoints.h"
#include "sim/simulator.h"
#include "sim/stakes.h"

#include <cmath>

namespace lt::sim {
namespace {

struct Kind {
    Game game;
    QString roundVariable;  // of the bet and bet-money requests
};

SimAnswer state(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    const int id = c.table->id;
    QStringList f{"ok", QString::number(int(w.phase(id))), QString::number(w.secondsLeft(id)),
                  w.resultCode(id)};
    for (qint64 v : w.pools(id, exchangeRateOf(sim))) f << QString::number(v);
    f << videoTimeText(sim);
    return f.join('#') + '#';
}

SimAnswer gameNum(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    return "ok#" + QString::number(sim.world().roundId(c.table->id)) + '#';
}

QString confirmed(const Account& a, World& w, const Table& t, int round) {
    const Board& b = boardOf(t.game);
    const QList<qint64> stakes = w.stakes(a.id, t.id, t.shoe, round);
    qint64 total = 0;
    for (qint64 v : stakes) total += v;
    QStringList f{"ok", moneyText(a.balance), QString::number(total)};
    for (const QString& variable : b.variables) {
        const bool list = isListVariable(t.game, variable);
        QString field;
        for (qsizetype i = 0; i < b.spots.size(); ++i) {
            if (b.spots[i].variable != variable) continue;
            if (!list) {
                field = QString::number(stakes.value(i));
                break;
            }
            if (stakes.value(i) > 0) field += b.spots[i].key + '#' + QString::number(stakes[i]) + '|';
        }
        f << (field.isEmpty() ? QStringLiteral("0") : field);
    }
    return f.join('^') + '^';
}

SimAnswer betMoney(Simulator& sim, const SimRequest& r, const Kind& k) {
    const EndpointContext c = endpointContext(sim, r, k.game);
    if (!c.account || !c.table) return "no";
    return confirmed(*c.account, sim.world(), *c.table, r.value(k.roundVariable).toInt());
}

SimAnswer wonMoney(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    const Table& t = *c.table;
    const int round = r.value("Blid").toInt();
    const std::optional<double> net = w.netWinnings(c.account->id, t.id, t.shoe, round);
    const Phase ph = w.phase(t.id);
    if (!net && round == t.round && (ph == Phase::Betting || ph == Phase::NoMoreBets)) return "no#";
    return "ok#" + moneyText(c.account->balance) + '#' + moneyText(net.value_or(0)) + '#';
}

// Adds the stakes of one list variable: "0", or items "<key>#<whole amount>|" run together. False when
// the text has another form or a key names no spot of the variable.
bool readList(const QString& text, Game game, const QString& variable, QList<qint64>& stakes) {
    if (text == QLatin1String("0")) return true;
    if (!text.endsWith('|')) return false;
    QStringList items = text.split('|');
    items.removeLast();
    for (const QString& item : std::as_const(items)) {
        const QStringList parts = item.split('#');
        if (parts.size() != 2) return false;
        const int spot = boardSpotOfItem(game, variable, parts[0]);
        const std::optional<qint64> amount = wholeStake(parts[1]);
        if (spot < 0 || !amount) return false;
        stakes[spot] += *amount;
    }
    return true;
}

SimAnswer bet(Simulator& sim, const SimRequest& r, const Kind& k) {
    const QString usid = r.value("Usid");
    if (!sim.hasSession(usid) || !sim.account(usid)) return "no";
    Account& a = *sim.account(usid);
    if (a.bettingRight != 1) return "no1";
    const EndpointContext c = endpointContext(sim, r, k.game);
    if (!c.table) return "no#";
    World& w = sim.world();
    const Table& t = *c.table;
    if (w.phase(t.id) != Phase::Betting || r.value(k.roundVariable) != QString::number(t.round)) return "no#";

    const Board& b = boardOf(k.game);
    QList<qint64> stakes(b.spots.size(), 0);
    for (const QString& variable : b.variables) {
        if (!r.has(variable)) return "no#";
        const QString text = r.value(variable);
        if (isListVariable(k.game, variable)) {
            if (!readList(text, k.game, variable, stakes)) return "no#";
            continue;
        }
        const std::optional<qint64> v = wholeStake(text);
        if (!v) return "no#";
        for (qsizetype i = 0; i < b.spots.size(); ++i)
            if (b.spots[i].variable == variable) stakes[i] += *v;
    }
    bool xhIsNumber = false;
    const double xh = r.value("Xh").toDouble(&xhIsNumber);
    if (!xhIsNumber || std::isnan(xh)) return "no#";

    qint64 total = 0;
    for (qint64 v : std::as_const(stakes)) total += v;
    if (double(total) > a.balance) return "no2";
    qint64 before = 0;
    for (qint64 v : w.stakes(a.id, t.id, t.shoe, t.round)) before += v;
    if (total > 0 && double(before + total) > xh) return "max";
    if (overTableLimit(sim, t, total)) return "max";

    bookStakes(w, a, t, stakes);
    return confirmed(a, w, t, t.round);
}

void install(Simulator& sim, const QString& prefix, const Kind& k) {
    const Game game = k.game;
    sim.addEndpoint(prefix + "state.jsp", [&sim, game](const SimRequest& r) { return state(sim, r, game); });
    sim.addEndpoint(prefix + "gamenum.jsp",
                    [&sim, game](const SimRequest& r) { return gameNum(sim, r, game); });
    sim.addEndpoint(prefix + "bet_money.jsp", [&sim, k](const SimRequest& r) { return betMoney(sim, r, k); });
    sim.addEndpoint(prefix + "won_money.jsp",
                    [&sim, game](const SimRequest& r) { return wonMoney(sim, r, game); });
    sim.addEndpoint(prefix + "bet.jsp", [&sim, k](const SimRequest& r) { return bet(sim, r, k); });
}

}  // namespace

void installBoardEndpoints(Simulator& sim) {
    install(sim, "lp_", {Game::Roulette, "Blid"});
    install(sim, "sb_", {Game::SicBo, "Bl"});
}

}  // namespace lt::sim
