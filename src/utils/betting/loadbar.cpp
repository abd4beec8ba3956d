/*
 * Shows a total against a limit as a bar whose fill depends on the current frame. LoadBar turns
 * the ratio into a frame number and LoadBars scales its fill when that frame is entered. The inner
 * bars exist only while a dragon tiger bar has a parent.
 */
#include "utils/betting/loadbar.h"

#include <QDebug>
#include <cmath>

namespace lt {

LoadBars::LoadBars() : Clip("LoadBars") {
    drawRoundRect(QRectF(0, 0, kWidth, kHeight), 4, QColor("#202020"), QColor("#c0c0c0"), 1);
    fill_ = new Clip("fill");
    fill_->drawRect(QRectF(0, 0, kWidth - 4, kHeight - 4), QColor("#f0c040"));
    fill_->setPos(2, 2);
    addChild(fill_);
    setTotalFrames(kFrames);
    for (int f = 1; f <= kFrames; ++f) addStop(f);
    lookOn(1, kFrames, [this](int f) {
        // Frame 2 is the empty bar and frame 52 is half full. At zero the fill is hidden rather
        // than scaled to nothing.
        const qreal part = qBound(0, f - 2, 100) / 100.0;
        fill_->setVisible(part > 0);
        fill_->setScaleX(part > 0 ? part : 1);
    });
    gotoAndStop(1);
}

LoadBar::LoadBar(Game kind) : Clip("loadBar"), drawn_(kind == Game::DragonTiger) {}

int LoadBar::frameFor(double total, double limit) {
    if (std::isnan(total) || std::isnan(limit) || !(limit > 0)) {
        qDebug() << "LoadBar: no fill for total" << total << "and limit" << limit;
        return 2;
    }
    // A total of 50 against a limit of 200 gives 25 + 2 = frame 27, a quarter full.
    const double f = total / limit * 100 + 2;
    if (f >= 100) return 100;
    if (f < 2) {
        qDebug() << "LoadBar: no fill for total" << total << "and limit" << limit;
        return 2;
    }
    return int(std::trunc(f));
}

void LoadBar::showBar(double total, double limit) {
    if (!drawn_ || !bars_) return;
    bars_->gotoAndStop(frameFor(total, limit));
}

QVariant LoadBar::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemParentHasChanged && drawn_) {
        if (value.value<QGraphicsItem*>()) {
            // setUp_ is never reset here, so the bars are made for the first parent only; after
            // removal showBar does nothing.
            if (!setUp_) {
                setUp_ = true;
                bars_ = new LoadBars();
                addChild(bars_);
                showBar();
            }
        } else if (bars_) {
            destroyChild(bars_);
            bars_ = nullptr;
        }
    }
    return Clip::itemChange(change, value);
}

}  // namespace lt
