/*
 * Registers the endpoint groups on a simulator and holds the helpers for round requests: finding
 * account and table, checking and booking stakes, writing money and time. Table lookups go through
 * sim.world(), which first brings the rounds up to the present. overTableLimit only reads, while
 * bookStakes changes both the round and the balance and tests neither limit nor funds, so a caller
 * has to check before booking.
 */
#include "sim/endpoints.h"
#include "sim/simulator.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace lt::sim {

void installGGEndpoints(Simulator& sim);     // gg_endpoints.cpp: gameGG.jsp
void installVideoEndpoints(Simulator& sim);  // video_endpoints.cpp: gamevideo.jsp
void installTableEndpoints(Simulator& sim);  // table_endpoints.cpp: choice_single_tb.jsp
void installCardEndpoints(Simulator& sim);   // card_endpoints.cpp: rounds and bets of the card tables
void installBoardEndpoints(Simulator& sim);  // board_endpoints.cpp: rounds and bets of roulette, sic bo
// road_endpoints.cpp: luzi.jsp, lh_luzi.jsp, sbluzi.jsp, luzis.jsp, lp_luzi.jsp, sb_luzi.jsp
void installRoadEndpoints(Simulator& sim);

void installEndpoints(Simulator& sim) {
    installLobbyEndpoints(sim);
    installVideoEndpoints(sim);
    installGGEndpoints(sim);
    installTableEndpoints(sim);
    installCardEndpoints(sim);
    installBoardEndpoints(sim);
    installRoadEndpoints(sim);
}

// Without a session both pointers stay null, even if the table exists; with one, the table alone
// may be null.
EndpointContext endpointContext(Simulator& sim, const SimRequest& r, Game game) {
    EndpointContext c;
    const QString usid = r.value("Usid");
    if (!sim.hasSession(usid)) return c;
    c.account = sim.account(usid);
    bool isNumber = false;
    const int id = r.value("Tbid").toInt(&isNumber);
    const Table* t = isNumber ? sim.world().table(id) : nullptr;
    if (t && t->game == game) c.table = t;
    return c;
}

// The new stakes are divided by the rate before they join the pools: at rate 8, pools of 900 and a
// bet of 800 make 1000, which still passes a limit of 1000.
bool overTableLimit(Simulator& sim, const Table& t, qint64 total) {
    const double rate = exchangeRateOf(sim);
    double pooled = 0;
    for (qint64 v : sim.world().pools(t.id, rate)) pooled += double(v);
    return total > 0 && pooled + double(total) / rate > t.totalLimit;
}

void bookStakes(World& w, Account& a, const Table& t, const QList<qint64>& stakes) {
    qint64 total = 0;
    for (qsizetype i = 0; i < stakes.size(); ++i) {
        // The list position is the spot index, so empty spots must be kept as zeros.
        if (stakes[i] > 0) w.addStake(a.id, t.id, int(i), stakes[i]);
        total += stakes[i];
    }
    a.balance -= double(total);
}

QString moneyText(double v) {
    // The size bound keeps the cast to qint64 in range. 2500 gives "2500", 5000.5 gives "5000.50".
    if (v == std::floor(v) && std::abs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'f', 2);
}

double exchangeRateOf(Simulator& sim) {
    bool ok = false;
    const double rate = sim.settings().exchangeRate.toDouble(&ok);
    // Callers divide by this, so text that is no positive number counts as 1.
    return ok && rate > 0 ? rate : 1;
}

std::optional<qint64> wholeStake(const QString& text) {
    static const QRegularExpression digits("^[0-9]{1,10}$");
    if (!digits.match(text).hasMatch()) return std::nullopt;
    // Ten digits cannot overflow 64 bits, so the 32-bit bound is tested afterwards: 2147483648 is
    // refused.
    const qint64 v = text.toLongLong();
    return v <= 2147483647 ? std::optional<qint64>(v) : std::nullopt;
}

QString videoTimeText(Simulator& sim) {
    return QTime::fromMSecsSinceStartOfDay(int(sim.now() % 86400000)).toString("HH:mm:ss");
}

}  // namespace lt::sim
