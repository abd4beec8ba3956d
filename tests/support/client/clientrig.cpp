/*
 * Builds a Menu whose display callbacks write to a string list, points it at the simulator's
 * address and drives it through its own form and fields. logIn() goes through the login form and a
 * real request, while signIn() sets the session on the client and the simulator directly. Waits
 * for answers run the event loop until a condition holds, for ten seconds at the most.
 */
#include "support/client/clientrig.h"

#include "platform/net/formrequest.h"
#include "platform/stage/uikit.h"
#include "shell/logintest.h"
#include "shell/screenmodule.h"

#include <QtTest>

namespace lt::test {

namespace {
Menu::Display recordingDisplay(QStringList& log) {
    Menu::Display d;
    d.quit = [&log] { log << "quit"; };
    d.setFullScreen = [&log](bool on) { log << (on ? "full" : "normal"); };
    return d;
}
}  // namespace

// The callbacks given to Menu hold a reference to display, so display has to be declared before
// menu and outlive it.
ClientRig::ClientRig(sim::SimSettings settings)
    : sim(std::move(settings)),
      sound(new RecordingBackend()),
      mixer(std::unique_ptr<SoundBackend>(sound)),
      menu(new Menu(mixer, recordingDisplay(display), LT_SOURCE_DIR)) {
    menu->androidUrl = sim.baseUrl().toString();
    stage.root()->addChild(menu);
}

// Deleted in the body, while the stage, mixer and display log still exist; members are destroyed
// only afterwards.
ClientRig::~ClientRig() { delete menu; }

void ClientRig::type(const QString& user, const QString& password, int lngIndex) {
    Logintest* f = menu->loginForm();
    if (!f) {
        qWarning("rig: no login form");
        return;
    }
    f->txtUsername->setText(user);
    f->txtPwd->setText(password);
    f->eng->choose(lngIndex);
}

bool ClientRig::clickLogin() {
    Logintest* f = menu->loginForm();
    return f && f->btnLogin->click();
}

bool ClientRig::logIn(const QString& user, const QString& password, int lngIndex) {
    type(user, password, lngIndex);
    if (!clickLogin()) return false;
    // Success is read from selectInfo being filled, so if it already holds something this returns
    // at once.
    return QTest::qWaitFor([this] { return !menu->selectInfo.isEmpty(); }, 10000);
}

void ClientRig::signIn(const QString& usid, const QString& lng) {
    menu->usid = usid;
    menu->root_lng = lng;
    sim.sim().openSession(usid);
}

void ClientRig::openAllTables() {
    for (int id : sim.sim().world().tableIds()) sim.sim().world().table(id)->forcedOpen = true;
    for (int t : menu->tbFlag.keys()) menu->tbFlag.at(t) = true;
}

void ClientRig::fillLimitSets(const std::function<QStringList(int)>& values) {
    for (int n = 1; n <= 33; ++n) menu->root_taihong_array.at(n) = values(n);
}

QString ClientRig::enterTable(int tbId, int set, bool multi) {
    menu->tb_id = tbId;
    menu->multiFlag = multi;
    menu->selectLimit(set);
    settle();
    return current();
}

QString ClientRig::current() const {
    return menu->currentModule() ? menu->currentModule()->name() : QStringLiteral("<none>");
}

int ClientRig::requests(const QString& endpoint) { return int(sim.sim().received(endpoint).size()); }

bool ClientRig::answered(const QString& endpoint, int count, const QObject* owner) {
    const QObject* o = owner ? owner : menu;
    // A recorded request may still be unanswered, hence the second condition: no FormRequest is
    // left anywhere below the owner.
    return QTest::qWaitFor(
        [&] { return requests(endpoint) >= count && o->findChildren<FormRequest*>().isEmpty(); }, 10000);
}

}  // namespace lt::test
