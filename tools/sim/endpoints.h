#pragma once
// One installer per group of endpoints; installEndpoints (endpoints.cpp) calls them all. Below, the
// small pieces the round endpoints share.
#include <QList>
#include <QString>
#include <optional>

namespace lt::sim {

class Simulator;
struct Account;
struct SimRequest;
struct Table;
class World;
enum class Game;

void installLobbyEndpoints(Simulator& sim);  // login.jsp, select_tb_info.jsp

// What a round endpoint answers for: the logged-in account (by Usid) and the asked table (Tbid) of the
// endpoint's game; nullptr where either is missing.
struct EndpointContext {
    Account* account = nullptr;
    const Table* table = nullptr;
};
EndpointContext endpointContext(Simulator& sim, const SimRequest& r, Game game);

// A bet's new stakes (total > 0) pass the table's total limit: all players' stakes of the round and the
// new ones together, over the exchange rate.
bool overTableLimit(Simulator& sim, const Table& t, qint64 total);
// Books an accepted bet's stakes (one per spot) to the table's round and takes them from the balance.
void bookStakes(World& w, Account& a, const Table& t, const QList<qint64>& stakes);

// A money amount as the answers write it: a whole number without a fraction, else two decimals.
QString moneyText(double v);
// The exchange rate of the table list; stakes over it give the table limit's unit.
double exchangeRateOf(Simulator& sim);
// A stake as the client sends it: whole digits, nothing else, within a 32-bit stake.
std::optional<qint64> wholeStake(const QString& text);
// The state answer's video time: the simulator's clock as HH:mm:ss.
QString videoTimeText(Simulator& sim);

}  // namespace lt::sim
