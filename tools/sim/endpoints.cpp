#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {

void installEndpoints(Simulator &sim)
{
    installLobbyEndpoints(sim);
}

} // namespace lt::sim
