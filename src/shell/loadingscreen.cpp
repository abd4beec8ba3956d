#include "shell/loadingscreen.h"

#include "platform/stage/textfield.h"

#include <algorithm>

namespace lt {

Clip* makeLoadingBackground() {
    auto* bg = new Clip("BG");
    bg->drawRect(QRectF(0, 0, 1000, 700), QColor("#0b1520"));
    bg->drawText(QRectF(0, 220, 1000, 60), "LIVE TABLES", QColor("#d4af37"), 40, true);
    bg->setBlocksMouse(true);
    return bg;
}

Clip* makeLoadMC() {
    auto* mc = new Clip("LoadMC");
    mc->setPos(301, 312);

    auto* bar = new Clip("loading_bar");
    bar->drawRect(QRectF(0, 0, 400, 14), QColor("#24384d"), QColor("#d4af37"));
    auto* fill = new Clip("fill");
    fill->drawRect(QRectF(0, 0, 400, 14), QColor("#d4af37"));
    bar->addChild(fill);
    bar->setTotalFrames(100);
    bar->lookOn(1, 100, [fill](int frame) { fill->setScaleX(frame / 100.0); });
    bar->setPos(0, 40);
    bar->gotoAndStop(1);
    mc->addChild(bar);

    auto* loading = new TextField("loading");
    loading->setStyle("#f2e6c8", 18, false, Qt::AlignLeft);
    loading->setPos(0, 0);
    mc->addChild(loading);

    auto* pct = new TextField("loading_txt");
    pct->setStyle("#f2e6c8", 18, true, Qt::AlignRight);
    pct->setFieldWidth(120);
    pct->setPos(280, 0);
    mc->addChild(pct);
    return mc;
}

int loadPercent(qint64 received, qint64 total) {
    if (total <= 0) return 0;
    received = std::clamp<qint64>(received, 0, total);
    return int((received * 200 + total) / (2 * total));
}

}  // namespace lt
