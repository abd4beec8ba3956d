#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {

void installGGEndpoints(Simulator& sim);     // gg_endpoints.cpp: gameGG.jsp
void installVideoEndpoints(Simulator& sim);  // video_endpoints.cpp: gamevideo.jsp
void installTableEndpoints(Simulator& sim);  // table_endpoints.cpp: choice_single_tb.jsp
void installCardEndpoints(Simulator& sim);   // card_endpoints.cpp: rounds and bets of the card tables
void installRoadEndpoints(
    Simulator& sim);  // road_endpoints.cpp: luzi.jsp, lh_luzi.jsp, sbluzi.jsp, luzis.jsp

void installEndpoints(Simulator& sim) {
    installLobbyEndpoints(sim);
    installVideoEndpoints(sim);
    installGGEndpoints(sim);
    installTableEndpoints(sim);
    installCardEndpoints(sim);
    installRoadEndpoints(sim);
}

}  // namespace lt::sim
