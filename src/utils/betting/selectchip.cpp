#include "utils/betting/selectchip.h"

#include "platform/stage/button.h"
#include "shell/state/session.h"
#include "utils/betting/chips.h"
#include "utils/tablemain.h"

#include <QDebug>

namespace lt {

namespace {

constexpr qreal kColumnStep = 56;             // chip buttons across
constexpr qreal kMaxX = 5 * kColumnStep + 8;  // the max chip, right of the rows
constexpr qreal kMaxY = 28.7;                 // between the rows

QString markName(int value) {
    return value > 0 ? QStringLiteral("on%1").arg(value) : QStringLiteral("onMax");
}
QString buttonName(int value) {
    return value > 0 ? QStringLiteral("b%1").arg(value) : QStringLiteral("bMax");
}

// A mark: a gold ring round its chip at "on", nothing at "off". Its origin stands about 21 below the
// top of its button, so the ring is drawn round a centre 5 below the origin.
Clip* makeMark(int value) {
    auto* mark = new Clip(markName(value));
    auto* ring = new Clip(QStringLiteral("ring"));
    const QRectF r(-3, 5 - kFaceChipSize / 2 - 4, kFaceChipSize + 6, kFaceChipSize + 6);
    ring->drawEllipse(r, QColor(), QColor("#ffd700"), 3);
    ring->drawEllipse(r.adjusted(-2.5, -2.5, 2.5, 2.5), QColor(), QColor(255, 240, 150, 140), 2);
    mark->addChild(ring);
    mark->addLabel(QStringLiteral("on"), 1);
    mark->addLabel(QStringLiteral("off"), 2);
    mark->showOn(QStringLiteral("ring"), 1, 1);
    mark->gotoAndStop(QStringLiteral("off"));
    return mark;
}

Button* makeChipButton(int value) {
    auto* b = new Button(buttonName(value));
    b->drawPixmap(QPointF(0, 0), faceChipPixmap(value), QSizeF(kFaceChipSize, kFaceChipSize));
    return b;
}

Button* makeArrow() {
    auto* b = new Button(QStringLiteral("arror"));
    b->drawRoundRect(QRectF(0, 0, 22, 40), 5, QColor("#3a2a10"), QColor("#ffd700"), 1.5);
    auto* left = new Clip(QStringLiteral("leftArrow"));
    QPainterPath l;
    l.moveTo(15, 10);
    l.lineTo(6, 20);
    l.lineTo(15, 30);
    l.closeSubpath();
    left->drawPath(l, QColor("#ffd700"));
    auto* right = new Clip(QStringLiteral("rightArrow"));
    QPainterPath r;
    r.moveTo(7, 10);
    r.lineTo(16, 20);
    r.lineTo(7, 30);
    r.closeSubpath();
    right->drawPath(r, QColor("#ffd700"));
    b->addChild(left);
    b->addChild(right);
    b->addLabel(QStringLiteral("left"), 1);
    b->addLabel(QStringLiteral("right"), 2);
    b->showOn(QStringLiteral("leftArrow"), 1, 1);
    b->showOn(QStringLiteral("rightArrow"), 2, 2);
    b->gotoAndStop(QStringLiteral("right"));
    return b;
}

}  // namespace

SelectChip::SelectChip(TableMain& screen, SessionState& session)
    : Clip(QStringLiteral("selectChip")), screen_(screen), session_(session) {
    switch (screen.tableKind()) {
    case Game::Baccarat:
        upperMarkY_ = 21.1;
        lowerMarkY_ = 78;
        break;
    case Game::DragonTiger:
        upperMarkY_ = 21.1;
        lowerMarkY_ = 80;
        break;
    case Game::Roulette:
        upperMarkY_ = 17.1;
        lowerMarkY_ = 74;
        break;
    case Game::SicBo:
        upperMarkY_ = 18;
        lowerMarkY_ = 78;
        break;
    }

    chipMC = new Clip(QStringLiteral("chipMC"));
    for (int v : chipNumArr) {
        chipMC->addChild(makeChipButton(v));
        chipMC->addChild(makeMark(v));
    }
    Button* max = makeChipButton(0);
    max->setPos(kMaxX, kMaxY);
    chipMC->addChild(max);
    Clip* maxMark = makeMark(0);
    maxMark->setPos(kMaxX, kMaxY + (upperMarkY_ - kUpperRowY));
    chipMC->addChild(maxMark);
    Button* arrow = makeArrow();
    arrow->setPos(-28, 33);
    chipMC->addChild(arrow);
    placeRows(false);
    addChild(chipMC);

    for (int v : chipNumArr) chipButton(v)->onClick([this, v] { chipClick(v); });
    max->onClick([this] { maxClick(); });
    arrow->onClick([this] { arrowClick(); });

    lightChoice();
}

Clip* SelectChip::mark(int value) const { return chipMC->child(markName(value)); }

Button* SelectChip::chipButton(int value) const { return chipMC->find<Button>(buttonName(value)); }

QString SelectChip::markOf(int value) const {
    const Clip* m = mark(value);
    return m ? m->currentLabel() : QString();
}

void SelectChip::allMarksOff() {
    for (int v : chipNumArr) mark(v)->gotoAndStop(QStringLiteral("off"));
    mark(0)->gotoAndStop(QStringLiteral("off"));
}

void SelectChip::lightChoice() {
    allMarksOff();
    if (screen_.whileMoney == 0) return;
    if (screen_.bMaxFlag) {
        mark(0)->gotoAndStop(QStringLiteral("on"));
    } else if (Clip* m = mark(int(screen_.whileMoney))) {
        m->gotoAndStop(QStringLiteral("on"));
    }
}

void SelectChip::placeRows(bool largeOnTop) {
    largeOnTop_ = largeOnTop;
    for (int i = 0; i < int(chipNumArr.size()); ++i) {
        const bool small = i < 5;
        const bool upper = small != largeOnTop;
        const qreal x = (i % 5) * kColumnStep;
        chipButton(chipNumArr[i])->setPos(x, upper ? kUpperRowY : kLowerRowY);
        mark(chipNumArr[i])->setPos(x, upper ? upperMarkY_ : lowerMarkY_);
    }
}

void SelectChip::chipClick(int value) {
    if (!isChipValue(value)) {
        qWarning() << "SelectChip: no chip of" << value;
        return;
    }
    screen_.bMaxFlag = false;
    screen_.whileMoney = value;
    allMarksOff();
    mark(value)->gotoAndStop(QStringLiteral("on"));
    screen_.setWhileMoney();
    screen_.cancel_one_flag = false;
}

void SelectChip::maxClick() {
    allMarksOff();
    mark(0)->gotoAndStop(QStringLiteral("on"));
    screen_.bMaxFlag = true;
    screen_.whileMoney = 0;
    screen_.setWhileMoney();
    screen_.cancel_one_flag = false;
}

void SelectChip::arrowClick() {
    auto* arrow = chipMC->child(QStringLiteral("arror"));
    const bool showsLeft = arrow->currentLabel() == QLatin1String("left");
    placeRows(!showsLeft);
    arrow->gotoAndStop(showsLeft ? QStringLiteral("right") : QStringLiteral("left"));
}

void SelectChip::selectDefaultChip(const QString& prefix) {
    int chip = 0;
    bool max = false;
    if (prefix == QLatin1String("bjl")) {
        chip = session_.bjlWhileMoney;
        max = session_.bjlBMax;
    } else if (prefix == QLatin1String("lp")) {
        chip = session_.lpWhileMoney;
        max = session_.lpBMax;
    } else if (prefix == QLatin1String("sb")) {
        chip = session_.sbWhileMoney;
        max = session_.sbBMax;
    } else {
        qWarning() << "selectDefaultChip: no chip memory" << prefix;
        return;
    }
    allMarksOff();
    if (max) {
        mark(0)->gotoAndStop(QStringLiteral("on"));
        screen_.bMaxFlag = true;
        screen_.whileMoney = 0;
    } else if (chip > 0) {
        if (Clip* m = mark(chip))
            m->gotoAndStop(QStringLiteral("on"));
        else
            qWarning() << "selectDefaultChip: no chip of" << chip << "to light";
        screen_.bMaxFlag = false;
        screen_.whileMoney = chip;
    }
}

}  // namespace lt
