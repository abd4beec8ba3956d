#pragma once
// One client for tests: the root screen (Menu) on a stage, against the simulator started in-process,
// on the manual clock, with the recording mixer and the recording browser. It logs in (or signs in
// without the login request), enters a table with a limit set, scripts the simulator's next answers,
// waits until a request has been recorded and answered, and finds children by path.
#include "platform/sound/mixer.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/browser/recordingbrowser.h"
#include "support/sim/simfixture.h"
#include "support/sound/recording_backend.h"
#include "support/stage/stagefixture.h"

#include <QStringList>
#include <functional>

namespace lt::test {

class ClientRig {
public:
    explicit ClientRig(sim::SimSettings settings = {});
    ~ClientRig();
    ClientRig(const ClientRig&) = delete;
    ClientRig& operator=(const ClientRig&) = delete;

    ManualClock clock;
    SimFixture sim;
    RecordingBackend* sound;  // owned by the mixer
    Mixer mixer;
    Stage stage;
    RecordingBrowser browser;
    QStringList display;  // what the root screen asked of the display: "quit", "full", "normal"
    Menu* menu;           // on the stage; the rig deletes it

    // ---- session ----
    // Types into the login form and clicks; true once the table-list answer has arrived (the lobby
    // then loads: settle()).
    bool logIn(const QString& user = "demo1", const QString& password = "demo1", int lngIndex = 0);
    // Types into the login form without clicking.
    void type(const QString& user, const QString& password, int lngIndex = 0);
    bool clickLogin();
    // The session a good login leaves, without the login request: usid, language, the simulator's
    // session.
    void signIn(const QString& usid = "DEMO1", const QString& lng = "en");
    // Every table of the simulator open and every tbFlag set.
    void openAllTables();
    // root_taihong_array1..33 from values(n).
    void fillLimitSets(const std::function<QStringList(int)>& values);

    // ---- modules ----
    // Lets a module switch finish (the loading screen's frames).
    void settle(int frames = 2) { clock.frames(frames); }
    // Enters a table as the lobby and the change-table windows do: tb_id, multiFlag, selectLimit(set),
    // then the switch. The name of the module that runs then.
    QString enterTable(int tbId, int set = 0, bool multi = false);
    QString current() const;  // "<none>" while none runs

    // ---- the simulator ----
    void answerNext(const QString& endpoint, const QString& results) {
        sim.sim().overrideNext(endpoint, results);
    }
    int requests(const QString& endpoint);
    // Waits (for the loopback answer, never for time) until the simulator has recorded count requests
    // of endpoint and the client holds no request in flight under owner (the root screen by default),
    // so that every answer has been handled.
    bool answered(const QString& endpoint, int count = 1, const QObject* owner = nullptr);

    // ---- the display ----
    Clip* find(const QString& path) const { return clipAt(menu, path); }
    QString textOf(const QString& path) const { return textAt(menu, path); }
    bool click(const QString& path) const { return clickAt(menu, path); }
};

}  // namespace lt::test
