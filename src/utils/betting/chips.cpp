/*
 * Paints the chip pictures in code and wraps the stack chips as clips. The first request for a
 * value paints its picture at double resolution and stores it in a cache kept for the life of the
 * program; later requests share that picture. Stack chips reach the overlays through symbol
 * factories placed in a module's library, or directly through newStackChip. Both ways name the
 * clip by its symbol, and ChipOverlay::chipsOf reads the value back from that name.
 */
#include "utils/betting/chips.h"

#include "platform/stage/clip.h"
#include "platform/stage/symbollibrary.h"

#include <QDebug>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace lt {

namespace {

struct ChipColours {
    QColor body;
    QColor text;
};

ChipColours coloursOf(int value) {
    switch (value) {
    case 1: return {QColor("#f2f2f2"), QColor("#333333")};
    case 10: return {QColor("#2369d1"), QColor("#ffffff")};
    case 100: return {QColor("#2b2b2b"), QColor("#ffffff")};
    case 500: return {QColor("#7d3cb5"), QColor("#ffffff")};
    case 1000: return {QColor("#f0c419"), QColor("#333333")};
    case 10000: return {QColor("#f07f1a"), QColor("#ffffff")};
    case 50000: return {QColor("#8b5a2b"), QColor("#ffffff")};
    case 100000: return {QColor("#2e9e48"), QColor("#ffffff")};
    case 500000: return {QColor("#e8559a"), QColor("#ffffff")};
    case 1000000: return {QColor("#17a5a0"), QColor("#ffffff")};
    default: return {QColor("#c8102e"), QColor("#ffe680")};  // the max chip
    }
}

constexpr int kPixelRatio = 2;  // pictures are painted at twice their natural size

QFont chipFont(int pixels) {
    QFont f(kDefaultFontFamily);
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

// Works from back to front: edge, notches, then the face, which covers the upper part of both. The
// face spans y 1 to 29 and the lower ellipse y 11 to 39, which leaves a margin of 1 for the
// outline within the height of 40.
QPixmap paintStackChip(int value) {
    const ChipColours c = coloursOf(value);
    const qreal w = kStackChipWidth, h = kStackChipHeight;
    QPixmap pm(int(w * kPixelRatio), int(h * kPixelRatio));
    pm.setDevicePixelRatio(kPixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF top(1, 1, w - 2, 28);  // the face, seen at an angle
    const qreal edge = 10;              // thickness of the chip
    const QRectF bottom = top.translated(0, edge);
    const QColor side = c.body.darker(150);

    // Edge: the lower half of the bottom ellipse and the band up to the face's middle.
    QPainterPath body;
    body.addEllipse(bottom);
    body.addRect(QRectF(top.left(), top.center().y(), top.width(), edge));
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.setBrush(side);
    // Merging ellipse and band into one outline keeps the pen from drawing lines where the two
    // shapes cross.
    p.drawPath(body.simplified());
    // White notches on the edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 210));
    for (qreal x : {6.0, 20.0, 34.0, 48.0}) p.drawRect(QRectF(x, top.center().y() + 2, 5, edge - 2));

    // Face with its ring of notches and the value.
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.setBrush(c.body);
    p.drawEllipse(top);
    QPen dash(QColor(255, 255, 255, 220), 3);
    // Dash lengths count in pen widths, so 2.0 with a pen of 3 means 6 units.
    dash.setDashPattern({2.0, 2.0});
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(top.adjusted(4, 2.5, -4, -2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(c.body.lighter(115));
    p.drawEllipse(top.adjusted(10, 5, -10, -5));

    const QString text = chipText(value);
    // Texts of four characters, such as "100K", need the smaller font to fit; 1000 is short
    // because it reads "1K".
    p.setFont(chipFont(text.size() >= 4 ? 16 : 20));
    p.setPen(c.text);
    p.drawText(top, Qt::AlignCenter, text);
    return pm;
}

QPixmap paintFaceChip(int value) {
    const ChipColours c = coloursOf(value);
    const qreal s = kFaceChipSize;
    QPixmap pm(int(s * kPixelRatio), int(s * kPixelRatio));
    pm.setDevicePixelRatio(kPixelRatio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF r(1, 1, s - 2, s - 2);
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.setBrush(c.body);
    p.drawEllipse(r);
    // Edge notches: six white blocks round the rim.
    p.save();
    p.translate(r.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    for (int i = 0; i < 6; ++i) {
        // With s = 52 a notch reaches from 24 to 17 units off the centre, between the rim at 25
        // and the inner disc at 16.
        p.drawRect(QRectF(-4, -s / 2 + 2, 8, 7));
        p.rotate(60);
    }
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
    p.setBrush(c.body.lighter(112));
    p.drawEllipse(r.adjusted(9, 9, -9, -9));

    // The max chip has no amount of its own, and chipText(0) would print "0".
    const QString text = value > 0 ? chipText(value) : QStringLiteral("MAX");
    p.setFont(chipFont(text.size() >= 4 ? 12 : 15));
    p.setPen(c.text);
    p.drawText(r, Qt::AlignCenter, text);
    return pm;
}

// A stack chip: the cached picture at size, registration point at the middle of its bottom edge.
Clip* makeStackChip(int value, QSizeF size = QSizeF(kStackChipWidth, kStackChipHeight)) {
    auto* chip = new Clip(chipSymbolName(value));
    // At natural size the picture starts at (-30, -40), which puts the clip's origin on the bottom
    // middle. Another size only scales the cached picture.
    chip->drawPixmap(QPointF(-size.width() / 2, -size.height()), stackChipPixmap(value), size);
    return chip;
}

}  // namespace

// The cache is keyed by value alone, so one picture serves every size. Values outside the ten are
// painted too, in the default colours.
QPixmap stackChipPixmap(int value) {
    static QHash<int, QPixmap> cache;
    auto it = cache.find(value);
    if (it == cache.end()) it = cache.insert(value, paintStackChip(value));
    return it.value();
}

QPixmap faceChipPixmap(int value) {
    static QHash<int, QPixmap> cache;
    auto it = cache.find(value);
    if (it == cache.end()) it = cache.insert(value, paintFaceChip(value));
    return it.value();
}

QString chipSymbolName(int value) { return QStringLiteral("b%1_fixed").arg(value); }

void addChipSymbols(SymbolLibrary& library, QSizeF size) {
    for (int v : chipNumArr) {
        const QString name = chipSymbolName(v);
        // The factory runs after this function has returned, so it must capture v and size by
        // value.
        if (!library.contains(name)) library.add(name, [v, size] { return makeStackChip(v, size); });
    }
}

// Bypasses the module's library, so a module's own chip art is not used here. Values outside
// chipNumArr, 0 included, give nullptr.
Clip* newStackChip(int value) {
    if (!isChipValue(value)) {
        qWarning() << "newStackChip: no chip of" << value;
        return nullptr;
    }
    return makeStackChip(value);
}

}  // namespace lt
