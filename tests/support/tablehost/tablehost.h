#pragma once
// TableHost: a stand-in table screen for widget tests. It is a Clip (add the widgets as its children)
// and a TableMain of the given kind, and it owns a Menu (on a recording sound backend) as the session
// state. Nothing is sent anywhere: the contract's operations are recorded in calls, in order:
//   "backMeun", "connVideo", "setWhileMoney", "removeWindow <name>", "setZXHnum b,p,t,big,small,bp,pp",
//   "exitGame" (the Menu's quit), "lobbyExit" (lobbyExit(), for the lobby's notice).
// watch(clip) records in labels every labelled frame that the clip enters:
//   "<clip name> play <label>" or "<clip name> stop <label>".
#include "platform/stage/clip.h"
#include "utils/tablemain.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace lt {
class Menu;
class Mixer;
}  // namespace lt

namespace lt::test {

// Owns the sound device and the session state (unless given a root screen, as by the client rig);
// constructed before the host's display tree and destroyed after it.
class HostSession {
protected:
    explicit HostSession(Menu* session);
    ~HostSession();
    QStringList calls;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<Menu> ownMenu_;
    Menu* menu_;
};

// (No Q_OBJECT: the session base has to come first so that it outlives the display tree.)
class TableHost : private HostSession, public Clip, public TableMain {
public:
    // session: a root screen to use (the host does not own it; its quit is then not recorded).
    explicit TableHost(Game kind, Menu* session = nullptr);
    ~TableHost() override;

    Menu& menu() const { return *menu_; }
    using HostSession::calls;
    QStringList labels;

    void watch(Clip* clip);
    // Card tables: the background clip (bjlBg or lhBg, by kind) with the road area Masked_mc and the
    // six ask-road icons banker01..banker06 (frames "hong" and "lan"), placed for a road panel at
    // panelPos; icon(k) makes icon k (default: a plain disc). Returns the background.
    Clip* addCardBackground(QPointF panelPos, const std::function<Clip*(int k)>& icon = {});
    // Sic bo: the background sbbg holding the given dice road strip luzi_mc and the two dice views
    // sbresult1 and sbresult2 (hidden), each with cardViewMc. Returns the background.
    Clip* addSicBoBackground(Clip* strip, Clip* result1, Clip* result2);
    // A callback for the lobby's notice, recording "lobbyExit".
    std::function<void()> lobbyExit();
    // How many times call was recorded.
    int count(const QString& call) const { return int(calls.count(call)); }

    void removeWindow(const QString& fieldName) override;
    void connVideo() override;
    void backMeun() override;
    void setWhileMoney() override;
    void setZXHnum(int banker = 0, int player = 0, int tie = 0, int big = 0, int small = 0,
                   int bankerPair = 0, int playerPair = 0) override;
};

}  // namespace lt::test
