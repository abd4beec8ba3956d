#include "utils/tablemain.h"

#include "platform/clock/frameclock.h"
#include "platform/net/numbers.h"
#include "platform/stage/clip.h"
#include "shell/menu.h"
#include "shell/session.h"

#include <QDebug>

namespace lt {

QString tableModuleName(TableKind kind) {
    switch (kind) {
    case TableKind::Baccarat: return QStringLiteral("tb_bjl");
    case TableKind::DragonTiger: return QStringLiteral("tb_lh");
    case TableKind::Roulette: return QStringLiteral("tb_lp");
    case TableKind::SicBo: return QStringLiteral("tb_sb");
    }
    return QString();
}

QString selectLng(const QString& lng, const QStringList& texts) {
    static const QStringList codes{"cn", "tw", "en", "kn", "vn", "vnn"};
    qsizetype i = codes.indexOf(lng);
    if (i < 0 || i >= texts.size()) i = 2;
    if (i >= texts.size()) {
        qDebug() << "selectLng: no entry for" << lng << "in a list of" << texts.size();
        return QString();
    }
    return texts.at(i);
}

TableMain::TableMain(TableKind kind) : kind_(kind) {
    if (kind == TableKind::SicBo) tbid = 31;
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
    Clip* window = field->data();
    *field = nullptr;
    if (!window) return;
    if (Clip* parent = window->parentClip())
        parent->destroyChild(window);
    else
        destroyLater(window);
}

void TableMain::setZXHnum(int, int, int, int, int, int, int) {}

void TableMain::storeChipMemory(SessionState& s) const {
    const int chip = toWhole(whileMoney);
    switch (kind_) {
    case TableKind::Baccarat:
    case TableKind::DragonTiger:
        s.bjlWhileMoney = chip;
        s.bjlBMax = bMaxFlag;
        break;
    case TableKind::Roulette:
        s.lpWhileMoney = chip;
        s.lpBMax = bMaxFlag;
        break;
    case TableKind::SicBo:
        s.sbWhileMoney = chip;
        s.sbBMax = bMaxFlag;
        break;
    }
}

void TableMain::leaveForLobby(Menu& menu) {
    menu._moduleName = QStringLiteral("select_tb");
    menu.removeModuleHandler();
}

}  // namespace lt
