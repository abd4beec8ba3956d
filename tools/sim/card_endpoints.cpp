// Rounds and bets of the card tables; "bjl_" endpoints serve the baccarat tables 1-3, "lh_" ones the
// dragon-tiger table 5. Every answer ends its fields with "#"; spots and pools go in the game's spot
// order (stakes.h).
//   state   "ok#<state>#<seconds left>#<result code>#<pools: 7 baccarat, 3 dragon tiger>#<video time>#";
//           a closed table "ok#0#0#0000#0#...#<video time>#"
//   gamenum "ok#<shoe>#<round, 0 while closed>#"
//   bet_money / accepted bet "ok#<balance>#<round total>#<confirmed amount per spot>#"
//   won_money "ok#<balance>#<net winnings>#"; "no#" while the asked round is not settled
//   bet refused, the first failing rule in this order answering: "no1" no betting right; "no#" a table
//           of another game, betting closed, stale Xhid/Blid, a stake that is not a whole number from 0
//           to 2^31 - 1 or an Xh that is no number; "no2" balance short; "max#" a Player/Banker
//           (Tiger/Dragon) amount, confirmed plus new, above Xh; "max" the table's total limit passed
//           (all players' stakes of the round and the new ones, over the exchange rate).
// An account not logged in gets "no"; so does a table of another game, but at the bet endpoints.
#include "sim/endpoints.h"
#include "sim/simulator.h"
#include "sim/stakes.h"

#include <cmath>

namespace lt::sim {
namespace {

QString money(double v) { return moneyText(v); }
double exchangeRate(Simulator& sim) { return exchangeRateOf(sim); }

QString fields(const QStringList& values) { return values.join('#') + '#'; }

QString amounts(const QList<qint64>& values) {
    QStringList out;
    for (qint64 v : values) out << QString::number(v);
    return out.join('#');
}

SimAnswer state(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    const int id = c.table->id;
    const QList<qint64> pools = w.pools(id, exchangeRate(sim)).mid(0, poolCount(game));
    const QString videoTime = videoTimeText(sim);
    return fields({"ok", QString::number(int(w.phase(id))), QString::number(w.secondsLeft(id)),
                   w.resultCode(id), amounts(pools), videoTime});
}

SimAnswer gameNum(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    return fields({"ok", QString::number(c.table->shoe), QString::number(w.roundId(c.table->id))});
}

QString confirmed(const Account& a, World& w, int table, int shoe, int round) {
    const QList<qint64> stakes = w.stakes(a.id, table, shoe, round);
    qint64 total = 0;
    for (qint64 v : stakes) total += v;
    return fields({"ok", money(a.balance), QString::number(total), amounts(stakes)});
}

SimAnswer betMoney(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    return confirmed(*c.account, w, c.table->id, r.value("Xhid").toInt(), r.value("Blid").toInt());
}

SimAnswer wonMoney(Simulator& sim, const SimRequest& r, Game game) {
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.account || !c.table) return "no";
    World& w = sim.world();
    const int id = c.table->id, shoe = r.value("Xhid").toInt(), round = r.value("Blid").toInt();
    const std::optional<double> net = w.netWinnings(c.account->id, id, shoe, round);
    if (!net) {
        const bool inPlay = shoe == c.table->shoe && round == c.table->round &&
                            w.phase(id) != Phase::Result && w.phase(id) != Phase::Closed;
        if (inPlay) return "no#";
    }
    return fields({"ok", money(c.account->balance), money(net.value_or(0))});
}

std::optional<qint64> stakeOf(const SimRequest& r, const QString& name) {
    if (!r.has(name)) return std::nullopt;
    return wholeStake(r.value(name));
}

SimAnswer bet(Simulator& sim, const SimRequest& r, Game game) {
    const QString usid = r.value("Usid");
    if (!sim.hasSession(usid) || !sim.account(usid)) return "no";
    Account& a = *sim.account(usid);
    if (a.bettingRight != 1) return "no1";
    const EndpointContext c = endpointContext(sim, r, game);
    if (!c.table) return "no#";
    World& w = sim.world();
    const Table& t = *c.table;
    if (w.phase(t.id) != Phase::Betting || r.value("Xhid") != QString::number(t.shoe) ||
        r.value("Blid") != QString::number(t.round))
        return "no#";
    const QStringList names = spotNames(game);
    QList<qint64> stakes;
    qint64 total = 0;
    for (const QString& name : names) {
        const std::optional<qint64> v = stakeOf(r, name);
        if (!v) return "no#";
        stakes << *v;
        total += *v;
    }
    bool xhIsNumber = false;
    const double xh = r.value("Xh").toDouble(&xhIsNumber);
    if (!xhIsNumber || std::isnan(xh)) return "no#";
    if (double(total) > a.balance) return "no2";
    const QList<qint64> before = w.stakes(a.id, t.id, t.shoe, t.round);
    for (qsizetype i = 0; i < stakes.size(); ++i)
        if (isMainSpot(game, int(i)) && stakes[i] > 0 && double(before.value(i) + stakes[i]) > xh)
            return "max#";
    if (overTableLimit(sim, t, total)) return "max";
    bookStakes(w, a, t, stakes);
    return confirmed(a, w, t.id, t.shoe, t.round);
}

void install(Simulator& sim, const QString& prefix, const QString& stateName, Game game) {
    sim.addEndpoint(stateName, [&sim, game](const SimRequest& r) { return state(sim, r, game); });
    sim.addEndpoint(prefix + "gamenum.jsp",
                    [&sim, game](const SimRequest& r) { return gameNum(sim, r, game); });
    sim.addEndpoint(prefix + "bet_money.jsp",
                    [&sim, game](const SimRequest& r) { return betMoney(sim, r, game); });
    sim.addEndpoint(prefix + "won_money.jsp",
                    [&sim, game](const SimRequest& r) { return wonMoney(sim, r, game); });
    sim.addEndpoint(prefix + "bet.jsp", [&sim, game](const SimRequest& r) { return bet(sim, r, game); });
}

}  // namespace

void installCardEndpoints(Simulator& sim) {
    install(sim, "bjl_", "bjl_state_Mobile.jsp", Game::Baccarat);
    install(sim, "lh_", "lh_state.jsp", Game::DragonTiger);
}

}  // namespace lt::sim
