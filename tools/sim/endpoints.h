#pragma once
// One installer per group of endpoints; installEndpoints (endpoints.cpp) calls them all.
namespace lt::sim {

class Simulator;

void installLobbyEndpoints(Simulator& sim);  // login.jsp, select_tb_info.jsp

}  // namespace lt::sim
