/*
 * Draws the clips of the video panes and the line chooser in code and registers their maker
 * functions with a module's symbol library. Callers go through library, which adds the makers when
 * needed, and then create a clip by its name. The clips show their states as frames: showOn ties a
 * child to a range of frames, and gotoAndStop picks the state.
 */
#include "utils/video/videoart.h"

#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"

namespace lt::videoart {
namespace {

Clip* makeVideoLevel() {
    auto* c = new Clip(QStringLiteral("VideoLevel"));
    c->drawRoundRect(QRectF(0, 0, 34, 20), 3, QColor(0, 0, 0, 140));
    // Frames count from 1 and levels from 0, so level n is frame n + 1; setLevel in the roulette
    // pane relies on these label names.
    for (int level = 0; level <= 5; ++level) c->addLabel(QStringLiteral("level%1").arg(level), level + 1);
    for (int k = 1; k <= 5; ++k) {
        auto* bar = new Clip(QStringLiteral("bar%1").arg(k), c);
        // The bars share a bottom edge at y = 17 and grow upwards: bar 1 is 5.6 high with its top
        // at 11.4, bar 5 is 16 high with its top at 1.
        const qreal h = 3 + 2.6 * k;
        bar->drawRect(QRectF(3 + (k - 1) * 6, 17 - h, 4, h), QColor("#33FF00"));
        c->showOn(bar->name(), k + 1, 6);  // lit from level k up
    }
    auto* cross = new Clip(QStringLiteral("cross"), c);
    cross->drawLine(QPointF(10, 4), QPointF(24, 16), QColor("#FF0000"), 2.5);
    cross->drawLine(QPointF(24, 4), QPointF(10, 16), QColor("#FF0000"), 2.5);
    c->showOn(cross->name(), 1, 1);
    c->gotoAndStop(1);
    return c;
}

Clip* makeMask() {
    auto* c = new Clip(QStringLiteral("maskbbc"));
    c->drawRoundRect(QRectF(0, 0, 240, 150), 12, QColor("#FFFFFF"));
    return c;
}

Clip* makeMark(int k) {
    auto* mark = new Clip(QStringLiteral("anniu_%1").arg(k));
    auto* lit = new Clip(QStringLiteral("lit"), mark);
    lit->drawEllipse(QRectF(0, 0, 14, 14), QColor("#33FF00"), QColor("#FFFFFF"), 1.5);
    auto* dark = new Clip(QStringLiteral("dark"), mark);
    dark->drawEllipse(QRectF(0, 0, 14, 14), QColor("#404040"), QColor("#A0A0A0"), 1.5);
    mark->showOn(QStringLiteral("lit"), 1, 1);
    mark->showOn(QStringLiteral("dark"), 2, 2);
    mark->gotoAndStop(1);
    return mark;
}

Clip* makeVideoSelect() {
    auto* c = new Clip(QStringLiteral("VideoSelect"));
    c->setBlocksMouse(true);
    c->drawRoundRect(QRectF(0, 0, 300, 214), 8, QColor("#1E1E28"), QColor("#C8A050"), 2);
    c->drawRect(QRectF(2, 2, 296, 32), QColor("#3A3020"));
    auto* title = new TextField(QStringLiteral("title"), c);
    title->setStyle(QStringLiteral("#FFE7A0"), 16, true, Qt::AlignCenter, 300);
    title->setPos(0, 8);
    for (int k = 1; k <= 4; ++k) {
        // Rows are 40 apart: the first button starts at y = 44 and the fourth at 164, ending at
        // 196 inside the window's 214.
        const qreal y = 44 + (k - 1) * 40;
        auto* b = new Button(QStringLiteral("b_select%1").arg(k), c);
        b->drawRoundRect(QRectF(0, 0, 220, 32), 5, QColor("#2E3A52"), QColor("#8090B0"));
        auto* label = new TextField(QStringLiteral("label"), b);
        label->setStyle(QStringLiteral("#FFFFFF"), 15, false, Qt::AlignCenter, 220);
        label->setPos(0, 7);
        b->setPos(30, y);
        Clip* mark = makeMark(k);
        c->addChild(mark);
        // Centres the 14-high mark on its 32-high button: (32 - 14) / 2 = 9.
        mark->setPos(262, y + 9);
    }
    auto* close = new Button(QStringLiteral("bt_close"), c);
    close->drawRoundRect(QRectF(0, 0, 24, 24), 4, QColor("#7A2020"));
    close->drawLine(QPointF(7, 7), QPointF(17, 17), QColor("#FFFFFF"), 2);
    close->drawLine(QPointF(17, 7), QPointF(7, 17), QColor("#FFFFFF"), 2);
    close->setPos(270, 6);
    return c;
}

}  // namespace

SymbolLibrary& library(const QString& moduleName) {
    SymbolLibrary& lib = SymbolLibrary::named(moduleName);
    // One name stands for all three. VideoSelect is added last, so finding it means that the other
    // two were added before it.
    if (!lib.contains(QStringLiteral("VideoSelect"))) {
        lib.add(QStringLiteral("VideoLevel"), makeVideoLevel);
        lib.add(QStringLiteral("maskbbc"), makeMask);
        lib.add(QStringLiteral("VideoSelect"), makeVideoSelect);
    }
    return lib;
}

}  // namespace lt::videoart
