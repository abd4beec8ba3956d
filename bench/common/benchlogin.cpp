/*
 * Opens the client in a window and drives its login form through the same button a player clicks,
 * then waits for the lobby module.
 */
#include "common/benchlogin.h"

#include "common/benchcommon.h"
#include "platform/stage/button.h"
#include "platform/stage/uikit.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/screenmodule.h"

namespace lt::bench {

ClientWindow::ClientWindow(Mixer& mixer, const QString& base) {
    view.resize(1000, 700);
    view.show();
    menu = new Menu(mixer, {}, QStringLiteral(LT_SOURCE_DIR));
    menu->androidUrl = base;
    stage.root()->addChild(menu);
}

// Runs before the view and stage members are destroyed. If the caller has already deleted the
// menu, the QPointer is null and this does nothing.
ClientWindow::~ClientWindow() { delete menu; }

bool logInToLobby(Menu& menu, int ms) {
    Logintest* form = menu.loginForm();
    form->txtUsername->setText("demo1");
    form->txtPwd->setText("demo1");
    form->btnLogin->click();
    return waitUntil([&] { return menu.currentModule() && menu.currentModule()->name() == "select_tb"; }, ms);
}

}  // namespace lt::bench
