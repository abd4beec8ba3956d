#pragma once
// Logging in as the simulator's demo1 player through the client's login form.

namespace lt {
class Menu;
}

namespace lt::bench {

// Fills in and sends the login form, then waits up to ms for the lobby; false when it does not come.
bool logInToLobby(Menu& menu, int ms = 10000);

}  // namespace lt::bench
