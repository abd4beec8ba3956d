// gamevideo.jsp: the streaming host of the video line the player picked.
#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {
namespace {

bool isVideoLine(const QString& line) {
    return line == QLatin1String("HongKong") || line == QLatin1String("Thailand") ||
           line == QLatin1String("telecom") || line == QLatin1String("netcom");
}

SimAnswer videoLine(Simulator& sim, const SimRequest& r) {
    const QString usid = r.value("Usid");
    if (!sim.account(usid) || !sim.hasSession(usid)) return "no";
    if (!isVideoLine(r.value("HostName")) || !sim.world().table(r.value("Tbid").toInt())) return "error|";
    // Every line leads to the one local streaming server.
    return "ok|" + sim.settings().videoServer + '|';
}

}  // namespace

void installVideoEndpoints(Simulator& sim) {
    sim.addEndpoint("gamevideo.jsp", [&sim](const SimRequest& r) { return videoLine(sim, r); });
}

}  // namespace lt::sim
