#pragma once
// The program's request log: one line per received request, its endpoint and form variables, so a
// person running the client by hand sees what it sent. The state polls are left out (several a
// second at every open table) and the login password is masked.
#include "sim/simulator.h"

#include <QString>

namespace lt::sim {

// False for the per-frame state polls.
bool isLogged(const SimRequest& request);

// "endpoint name=value name=value": values as received (UTF-8), the password as "***".
QString requestLogLine(const SimRequest& request);

}  // namespace lt::sim
