/*
 * Gives the card screens their symbol library, their background with a live banner, the place of
 * each holder, and the arithmetic from card numbers to suit and rank. newBg goes through
 * library(), which fills the module's symbols before the first create. Wherever a game kind picks
 * a symbol, place or frame, anything but dragon tiger gets the baccarat value, which agrees with
 * the fallback in library().
 */
#include "tables/card/art/cardart.h"

#include "platform/stage/symbollibrary.h"
#include "tables/card/art/screenart.h"
#include "utils/notices/notices.h"

#include <QDebug>

namespace lt::cardart {

namespace {
bool isDragonTiger(Game kind) { return kind == Game::DragonTiger; }
}  // namespace

SymbolLibrary& library(Game kind) {
    if (kind != Game::Baccarat && kind != Game::DragonTiger)
        qWarning() << "card art: not a card table" << gameModule(kind) << "- using baccarat";
    const Game k = isDragonTiger(kind) ? Game::DragonTiger : Game::Baccarat;
    SymbolLibrary& lib = SymbolLibrary::named(gameModule(k));
    // The background symbol marks a library as filled. It has to be among the symbols added here,
    // or each later call would add them all again.
    if (!lib.contains(bgSymbol(k))) {
        addScreenSymbols(lib, k);
        addCardSymbols(lib, k);
    }
    return lib;
}

QString bgSymbol(Game kind) { return isDragonTiger(kind) ? QStringLiteral("LhBg") : QStringLiteral("BjlBg"); }

Clip* newBg(TableMain& table) {
    Clip* bg = library(table.tableKind()).create(bgSymbol(table.tableKind()));
    if (!bg) return nullptr;
    Clip* info2 = bg->findClip(QStringLiteral("info1.info2"));
    Clip* slot = info2 ? info2->child(QStringLiteral("play_or_stop")) : nullptr;
    // Without the slot the background is still returned, just with no banner; only a failed create
    // gives null.
    if (!slot) {
        qWarning() << "card art: the background has no banner slot";
        return bg;
    }
    auto* banner = new Play_or_stop(table);
    banner->setPos(slot->pos());
    banner->setScaleXY(slot->scaleX(), slot->scaleY());
    // The index is read while the slot is still a child, so the banner takes over its place in the
    // stacking order as well as its position and scale.
    const int at = info2->indexOf(slot);
    info2->removeChild(slot);
    delete slot;
    info2->addChildAt(banner, at);
    return bg;
}

QPointF bgPlace(Game kind) { return isDragonTiger(kind) ? QPointF(0, -2) : QPointF(0, 0); }
QPointF toolbarPlace() { return QPointF(7.9, 6.93); }
QPointF betAreaPlace(Game kind) {
    return isDragonTiger(kind) ? QPointF(26.6, 171.65) : QPointF(26.6, 173.65);
}
QPointF betXGPlace(Game kind) { return isDragonTiger(kind) ? QPointF(23.2, 374.9) : QPointF(23.2, 370.9); }
QPointF userInfoPlace(Game kind) {
    return isDragonTiger(kind) ? QPointF(98.5, 68.5) : QPointF(-2118.05, 187.7);
}
QPointF poolLimitPlace(Game kind) {
    return isDragonTiger(kind) ? QPointF(1773.05, 112.7) : QPointF(2766.6, 115.15);
}
QPointF volomOptionPlace() { return QPointF(21.05 - 2000, 522.1); }
QPointF trayPlace() { return QPointF(275, 305); }
QPointF totalsPlace() { return QPointF(232, 322.45); }
QPointF videoPlace() { return QPointF(-2, 1.9); }
QPointF roadPanelPlace(Game kind) { return isDragonTiger(kind) ? QPointF(8.5, 560) : QPointF(5.5, 33); }
QPointF noticePlace() { return QPointF(368, 200.4); }
QPointF marqueePlace(Game kind) {
    return isDragonTiger(kind) ? QPointF(524.05, -2.1) : QPointF(521.05, -2.1);
}
QPointF loadBarPlace() { return QPointF(-914.15, 33.95); }
QPointF popupPlace() { return QPointF(300, 160); }
QPointF betListPlace(Game kind) { return isDragonTiger(kind) ? QPointF(560, 250) : QPointF(540, 250); }
QPointF chipSelectorPlace(Game kind) {
    return isDragonTiger(kind) ? QPointF(420, 427.5) : QPointF(410, 427.5);
}

// Subtracting 1 first keeps each king in its own suit: 13 gives 12 / 13 = 0 and rank 13, while 14
// gives suit 1 and rank 1, the ace of hearts. The range is not checked, so callers must keep n
// within 1..52.
int suitOf(int n) { return (n - 1) / 13; }
int rankOf(int n) { return (n - 1) % 13 + 1; }
bool isRed(int n) { return suitOf(n) == 1 || suitOf(n) == 3; }

QString rankText(int n) {
    switch (rankOf(n)) {
    case 1: return QStringLiteral("A");
    case 11: return QStringLiteral("J");
    case 12: return QStringLiteral("Q");
    case 13: return QStringLiteral("K");
    default: return QString::number(rankOf(n));
    }
}

// makeCard puts face n at this frame plus n, so "pk_1" is frame 78 at baccarat and 93 at dragon
// tiger. The turn of the back is counted from it too, starting 12 frames earlier.
int flipEndFrame(Game kind) { return isDragonTiger(kind) ? 92 : 77; }

}  // namespace lt::cardart
