/*
 * Builds the clips of the sic bo road strip and of the background's dice views in code. library()
 * registers its factories on the first call, while stripClip() and diceView() return a new clip
 * tree each time, whose parts are reached later by child name. A DiceCell does nothing with the
 * pointer itself and passes hover on to two callbacks that its user sets.
 */
#include "tables/sicbo/sbroadart.h"

#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "utils/roads/board/boardart.h"

namespace lt::sbroadart {

DiceCell::DiceCell(const QString& name) : Clip(name) {
    addLabel("ling", 1);
    addStop(1);
    auto* gang = new Clip("gang", this);
    auto* num2 = new TextField("num2", gang);
    num2->setVisible(false);  // the dice show in the views, not on the cell
    setAcceptHoverEvents(true);
    ownGeometryChanged();
}

QRectF DiceCell::ownRect() const { return QRectF(0, 0, kGridDx * 0.775, kGridDy * 1.45); }

void DiceCell::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    if (over) over(this);
}

void DiceCell::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    if (out) out(this);
}

SymbolLibrary& library() {
    SymbolLibrary& lib = SymbolLibrary::named("tb_sb");
    // "dban" stands for the whole set, so the factories are added once; a symbol added to the set
    // later belongs below this test.
    if (lib.contains("dban")) return lib;
    lib.add("Container", [] {
        auto* c = new Clip("Container");
        new Clip("mc", c);
        (new Clip("pos1", c))->setVisible(false);
        auto* p2 = new Clip("pos2", c);
        // pos1 stays at the origin, so pos2 is 39 columns and 5 rows away, at (477.36, 55.15).
        // Dividing that distance by 39 and 5 gives the pitch back.
        p2->setPos(kGridDx * 39, kGridDy * 5);
        p2->setVisible(false);
        return c;
    });
    lib.add("dban", [] { return new DiceCell("dban"); });
    lib.add("dban2", [] { return new DiceCell("dban2"); });
    return lib;
}

Clip* stripClip() {
    auto* strip = new Clip("luzi_mc");
    for (int n = 0; n < kSlots; ++n) {
        auto* slot = new Clip(QStringLiteral("luzi%1_mc").arg(n), strip);
        // Slot 21 starts at 924, so the strip is 22 x 44 = 968 wide.
        slot->setPos(n * kSlotWidth, 0);
        // The newest throw (slot 0) has a gold frame.
        slot->drawRoundRect(QRectF(1, 0, kSlotWidth - 2, 92), 5, QColor("#164D3C"),
                            n == 0 ? QColor("#FFC107") : QColor("#2E6B57"), n == 0 ? 2 : 1);
        // The dice sit at y 5, 34 and 63, inside the frame's height of 92.
        for (int i = 0; i < 3; ++i)
            slot->addChild(boardart::dieClip(QStringLiteral("dice%1").arg(i + 1), 26))->setPos(9, 5 + i * 29);
    }
    return strip;
}

Clip* diceView(const QString& name) {
    auto* v = new Clip(name);
    v->drawRoundRect(QRectF(0, 0, 190, 76), 8, QColor("#F4F6F8"), QColor("#455A64"), 2);
    auto* view = new Clip("cardViewMc", v);
    view->setPos(13, 13);
    for (int i = 0; i < 3; ++i)
        view->addChild(boardart::dieClip(QStringLiteral("dice%1").arg(i + 1), 50))->setPos(i * 57, 0);
    return v;
}

}  // namespace lt::sbroadart
