#include "support/tablehost/tablehost.h"

#include "platform/sound/mixer.h"
#include "shell/menu.h"
#include "support/sound/recording_backend.h"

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

TableHost::TableHost(Game kind, Menu* session)
    : HostSession(session), Clip(gameModule(kind)), TableMain(kind) {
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
            labels << clip->name() + (clip->isPlaying() ? QLatin1String(" play ") : QLatin1String(" stop ")) +
                          label;
    });
}

Clip* TableHost::addCardBackground(QPointF panelPos, const std::function<Clip*(int)>& icon) {
    const bool dt = tableKind() == Game::DragonTiger;
    auto* bg = new Clip(dt ? QStringLiteral("lhBg") : QStringLiteral("bjlBg"));
    bg->drawRect(QRectF(0, 0, 1000, 700), QColor("#0E3B2E"));
    addChildAt(bg, 0);
    auto* masked = new Clip(QStringLiteral("Masked_mc"), bg);
    masked->setPos(panelPos + QPointF(0, 128.45));
    // The road area's frame, under the roads.
    masked->drawRoundRect(QRectF(0, -132, 990 - panelPos.x(), 146), 4, QColor("#F4F6F8"), QColor("#8A96A3"));
    const QPointF box = masked->pos() + QPointF(890, -28.45);
    bg->drawRoundRect(QRectF(box, QSizeF(88, 34)), 3, QColor("#FFFFFF"), QColor("#8A96A3"));
    bg->drawText(QRectF(box + QPointF(2, 1), QSizeF(16, 16)), dt ? "D" : "B", QColor("#D32F2F"), 12, true);
    bg->drawText(QRectF(box + QPointF(2, 17), QSizeF(16, 16)), dt ? "T" : "P", QColor("#1565C0"), 12, true);
    for (int k = 1; k <= 6; ++k) {
        Clip* c = icon ? icon(k) : nullptr;
        if (!c) {
            c = new Clip(QStringLiteral("banker0%1").arg(k));
            c->addLabel("hong", 1);
            c->addLabel("lan", 2);
            c->addStop(1);
            c->addStop(2);
            auto* red = new Clip("red", c);
            red->drawEllipse(QRectF(1, 1, 12, 12), QColor("#D32F2F"));
            auto* blue = new Clip("blue", c);
            blue->drawEllipse(QRectF(1, 1, 12, 12), QColor("#1565C0"));
            c->showOn("red", 1, 1);
            c->showOn("blue", 2, 2);
        }
        c->setName(QStringLiteral("banker0%1").arg(k));
        bg->addChild(c);
        c->setPos(box + QPointF(20 + ((k - 1) / 2) * 22, 2 + ((k - 1) % 2) * 16));
    }
    if (dt)
        lhBg = bg;
    else
        bjlBg = bg;
    return bg;
}

Clip* TableHost::addSicBoBackground(Clip* strip, Clip* result1, Clip* result2) {
    auto* bg = new Clip(QStringLiteral("sbbg"));
    bg->drawRect(QRectF(0, 0, 1000, 700), QColor("#0E3B2E"));
    addChildAt(bg, 0);
    strip->setName(QStringLiteral("luzi_mc"));
    bg->addChild(strip)->setPos(12, 600);
    result1->setName(QStringLiteral("sbresult1"));
    result2->setName(QStringLiteral("sbresult2"));
    bg->addChild(result1)->setPos(40, 500);
    bg->addChild(result2)->setPos(640, 500);
    result1->setVisible(false);
    result2->setVisible(false);
    sbbg = bg;
    return bg;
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

void TableHost::setZXHnum(int banker, int player, int tie, int big, int small, int bankerPair,
                          int playerPair) {
    calls << QStringLiteral("setZXHnum %1,%2,%3,%4,%5,%6,%7")
                 .arg(banker)
                 .arg(player)
                 .arg(tie)
                 .arg(big)
                 .arg(small)
                 .arg(bankerPair)
                 .arg(playerPair);
}

}  // namespace lt::test
