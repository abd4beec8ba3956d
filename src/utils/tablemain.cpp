/*
 * Holds the behaviour that table screens share: opening and closing pop-ups, remembering the chip
 * and going back to the lobby. Pop-ups are addressed by field name through windowField, and both
 * togglePopup and removeWindow work on the guarded pointer it returns.
 */
#include "utils/tablemain.h"

#include "games/catalogue.h"
#include "platform/clock/frameclock.h"
#include "platform/stage/clip.h"
#include "platform/text/numbers.h"
#include "shell/menu.h"
#include "shell/state/session.h"

#include <QDebug>

namespace lt {

TableMain::TableMain(Game kind) : kind_(kind) {
    if (kind == Game::SicBo) tbid = lobbyTableOf(Game::SicBo);
}

TableMain::~TableMain() = default;

QPointer<Clip>* TableMain::windowField(const QString& fieldName) {
    if (fieldName == QLatin1String("videoSelect")) return &videoSelect;
    if (fieldName == QLatin1String("changeTable")) return &changeTable;
    if (fieldName == QLatin1String("bjlBetInfo")) return &bjlBetInfo;
    if (fieldName == QLatin1String("lpBetInfo")) return &lpBetInfo;
    if (fieldName == QLatin1String("sbBetInfo")) return &sbBetInfo;
    return nullptr;
}

void TableMain::removeWindow(const QString& fieldName) {
    if (fieldName.isEmpty()) return;
    QPointer<Clip>* field = windowField(fieldName);
    if (!field) {
        qDebug() << "removeWindow: no window field" << fieldName << "in" << moduleName();
        return;
    }
    // The field is emptied before the window is destroyed, so it already reads as closed while the
    // removal runs.
    Clip* window = field->data();
    *field = nullptr;
    // Null when nothing was open, or when the window was deleted elsewhere and the QPointer
    // cleared itself.
    if (!window) return;
    if (Clip* parent = window->parentClip())
        parent->destroyChild(window);
    else
        destroyLater(window);
}

void TableMain::togglePopup(Clip& host, const QString& field, const std::function<Clip*()>& make, QPointF at,
                            const QString& closeFirst) {
    // Runs before the held window is tested, so naming the same field twice would replace an open
    // pop-up instead of closing it.
    removeWindow(closeFirst);
    QPointer<Clip>* held = windowField(field);
    if (!held) {
        qDebug() << "togglePopup: no window field" << field << "in" << moduleName();
        return;
    }
    if (*held) {
        removeWindow(field);
        return;
    }
    // make has to return a window, as the result is used at once.
    Clip* w = make();
    w->setPos(at);
    host.addChild(w);
    *held = w;
}

void TableMain::setZXHnum(int, int, int, int, int, int, int) {}

void TableMain::storeChipMemory(SessionState& s) const {
    const int chip = toWhole(whileMoney);
    switch (kind_) {
    case Game::Baccarat:
    // Baccarat and dragon tiger share one memory, so a chip chosen at one carries over to the
    // other.
    case Game::DragonTiger:
        s.bjlWhileMoney = chip;
        s.bjlBMax = bMaxFlag;
        break;
    case Game::Roulette:
        s.lpWhileMoney = chip;
        s.lpBMax = bMaxFlag;
        break;
    case Game::SicBo:
        s.sbWhileMoney = chip;
        s.sbBMax = bMaxFlag;
        break;
    }
}

void TableMain::leaveForLobby(Menu& menu) {
    // The name is set first so that it is in place when removeModuleHandler runs.
    menu._moduleName = QStringLiteral("select_tb");
    menu.removeModuleHandler();
}

}  // namespace lt
