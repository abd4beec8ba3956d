#pragma once
// The client's window as a benchmark runs it, and logging in as the simulator's demo1 player through
// the client's login form.
#include "platform/stage/stage.h"

#include <QPointer>
#include <QString>

namespace lt {
class Menu;
class Mixer;
}  // namespace lt

namespace lt::bench {

// A shown 1000 x 700 view of a stage holding the client's Menu, which talks to the game server at base.
// The menu goes before the view and the stage.
struct ClientWindow {
    ClientWindow(Mixer& mixer, const QString& base);
    ~ClientWindow();
    ClientWindow(const ClientWindow&) = delete;
    ClientWindow& operator=(const ClientWindow&) = delete;

    Stage stage;
    StageView view{&stage};
    QPointer<Menu> menu;
};

// Fills in and sends the login form, then waits up to ms for the lobby; false when it does not come.
bool logInToLobby(Menu& menu, int ms = 10000);

}  // namespace lt::bench
