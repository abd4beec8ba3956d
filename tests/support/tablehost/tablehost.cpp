#include "support/tablehost/tablehost.h"

#include "platform/sound/mixer.h"
#include "support/sound/recording_backend.h"
#include "shell/menu.h"

namespace lt::test {

HostSession::HostSession(Menu* session) : menu_(session) {
    if (menu_) return;
    mixer_ = std::make_unique<Mixer>(std::make_unique<RecordingBackend>());
    Menu::Display d;
    d.quit = [this] { calls << QStringLiteral("exitGame"); };
    d.setFullScreen = [](bool) {};
    ownMenu_ = std::make_unique<Menu>(*mixer_, d);
    menu_ = ownMenu_.get();
}

HostSession::~HostSession() = default;

TableHost::TableHost(Game kind, Menu* session) : HostSession(session), Clip(gameModule(kind)), TableMain(kind) {
    menu_->tb_id = tbid;
}

TableHost::~TableHost() {
    // The widgets go first, while the screen and the session they refer to still exist.
    qDeleteAll(childItems());
}

void TableHost::watch(Clip* clip) {
    if (!clip) return;
    QObject::connect(clip, &Clip::frameEntered, this, [this, clip](int) {
        const QString label = clip->currentFrameLabel();
        if (!label.isEmpty())
            labels << clip->name() + (clip->isPlaying() ? QLatin1String(" play ") : QLatin1String(" stop ")) + label;
    });
}

std::function<void()> TableHost::lobbyExit() {
    return [this] { calls << QStringLiteral("lobbyExit"); };
}

void TableHost::removeWindow(const QString& fieldName) {
    calls << QStringLiteral("removeWindow ") + fieldName;
    TableMain::removeWindow(fieldName);
}

void TableHost::connVideo() { calls << QStringLiteral("connVideo"); }

void TableHost::backMeun() { calls << QStringLiteral("backMeun"); }

void TableHost::setWhileMoney() {
    calls << QStringLiteral("setWhileMoney");
    storeChipMemory(*menu_);
}

void TableHost::setZXHnum(int banker, int player, int tie, int big, int small, int bankerPair, int playerPair) {
    calls << QStringLiteral("setZXHnum %1,%2,%3,%4,%5,%6,%7")
                 .arg(banker).arg(player).arg(tie).arg(big).arg(small).arg(bankerPair).arg(playerPair);
}

}  // namespace lt::test
