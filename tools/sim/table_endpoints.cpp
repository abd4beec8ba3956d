// choice_single_tb.jsp: the area and serial ids of a baccarat table. Asked with Usid (the baccarat
// screen) it answers "ok#<area>#<serial>"; with Tbid alone (dragon tiger, change-table windows)
// "ok^<area>#<serial>^".
#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {
namespace {

SimAnswer choiceSingleTable(Simulator& sim, const SimRequest& r) {
    const bool firstForm = r.has("Usid");
    if (firstForm) {
        const QString usid = r.value("Usid");
        if (!sim.account(usid) || !sim.hasSession(usid)) return "no";
    }
    bool isNumber = false;
    const int tbid = r.value("Tbid").toInt(&isNumber);
    const Table* t = isNumber ? sim.world().table(tbid) : nullptr;
    if (!t || t->game != Game::Baccarat) return firstForm ? "no#" : "no^";
    // The table's area is its id; the serial id names the round in play.
    const QString area = QString::number(t->id);
    const QString serial = QString::number(t->shoe * 1000 + t->round);
    return firstForm ? "ok#" + area + '#' + serial : "ok^" + area + '#' + serial + '^';
}

}  // namespace

void installTableEndpoints(Simulator& sim) {
    sim.addEndpoint("choice_single_tb.jsp",
                    [&sim](const SimRequest& r) { return choiceSingleTable(sim, r); });
}

}  // namespace lt::sim
