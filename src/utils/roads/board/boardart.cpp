/*
 * Paints the cells, dice and roulette slots of the road board and lays out the overview that holds
 * them. Each painted clip keeps its state as its current frame or label: a caller moves it to a
 * frame, the hook set by repaintOnFrames() asks for an update, and paint() reads the frame back to
 * choose the look. library() registers the board cell as a symbol, while dice and slots are
 * created directly.
 */
#include "utils/roads/board/boardart.h"

#include "platform/stage/artkit.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "utils/roads/panel/roadart.h"
#include "utils/roads/roadcode.h"

#include <QPainter>
#include <algorithm>

namespace lt::boardart {

namespace {

using artkit::kBanker;
using artkit::kPlayer;
using artkit::kTie;
const QColor kBoard("#FFFFFF");
const QColor kGrid("#C9CED6");
const QColor kInk("#263238");

// The position in this list is the road code, 0 to 12. BoardCell uses it both ways, to name its
// frames and to turn its current label back into a code, so the order must not change.
const QStringList kCodeLabels{"ling", "yi", "er",  "san", "si",    "wu",   "liu",
                              "qi",   "ba", "jiu", "shi", "shiyi", "shier"};

// Painted from its current label, like the road panel's cells.
class PaintedClip : public Clip {
public:
    // Qt does not call paint() on an item that has ItemHasNoContents set, so the flag is cleared
    // here.
    PaintedClip(const QString& name, QSizeF size) : Clip(name), size_(size) {
        setFlag(ItemHasNoContents, false);
        ownGeometryChanged();
    }
    QRectF ownRect() const override { return QRectF(QPointF(0, 0), size_); }

protected:
    // Reads totalFrames() at the time of the call, so a constructor calls it after its frames are
    // set up; frames added later would not trigger a repaint.
    void repaintOnFrames() {
        lookOn(1, totalFrames(), [this](int) { update(); });
    }
    QSizeF size_;
};

// Code n sits at frame n + 1: "ling" (0) at frame 1, "shier" (12) at frame 13. The tie badge is a
// child clip with its own two frames, so it can be switched without touching the result under it.
class BoardCell : public PaintedClip {
public:
    explicit BoardCell(QSizeF pitch) : PaintedClip("dbans", pitch) {
        for (int i = 0; i < 13; ++i) addLabel(kCodeLabels[i], i + 1), addStop(i + 1);
        repaintOnFrames();
        auto* gang = new Clip("gang", this);
        gang->addLabel("hide", 1), gang->addLabel("show", 2);
        gang->addStop(1), gang->addStop(2);
        auto* badge = new Clip("badge", gang);
        const qreal d = qMin(pitch.width(), pitch.height()) - 6;
        badge->drawEllipse(QRectF((pitch.width() - d) / 2, (pitch.height() - d) / 2, d, d), kTie);
        auto* num = new TextField("num", gang);
        num->setStyle("#FFFFFF", 9, true, Qt::AlignHCenter, pitch.width());
        num->setPos(0, (pitch.height() - 12) / 2);
        // The green disc and its number exist on frame 2 ("show") only, which leaves frame 1
        // ("hide") blank.
        gang->showOn("badge", 2, 2);
        gang->showOn("num", 2, 2);
        gang->gotoAndStop("hide");
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing, true);
        const QRectF sq(QPointF(0, 0), size_);
        p->fillRect(sq, kBoard);
        p->setPen(QPen(kGrid, 0.6));
        p->drawRect(sq);
        const int code = int(kCodeLabels.indexOf(currentLabel()));
        const Outcome o = outcome(code);
        // Only banker and player results get a ring; an empty cell or a tie code ends here with
        // the bare square.
        if (o != Outcome::Banker && o != Outcome::Player) return;
        const qreal d = qMin(size_.width(), size_.height()) - 4;
        const QRectF in((size_.width() - d) / 2, (size_.height() - d) / 2, d, d);
        p->setPen(QPen(o == Outcome::Banker ? kBanker : kPlayer, 2.2));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(in);
        // The pair dots sit on the ring's edge, banker pair at the top left and player pair at the
        // bottom right, each one pixel beyond the ring's box. A code with both pairs shows both
        // dots.
        const qreal dot = d * 0.3;
        p->setPen(QPen(kBoard, 0.8));
        if (hasBankerPair(code)) {
            p->setBrush(kBanker);
            p->drawEllipse(QRectF(in.left() - 1, in.top() - 1, dot, dot));
        }
        if (hasPlayerPair(code)) {
            p->setBrush(kPlayer);
            p->drawEllipse(QRectF(in.right() - dot + 1, in.bottom() - dot + 1, dot, dot));
        }
    }
};

// The frame number is the face, so paint() needs no lookup. Frame kEmptyDieFrame (7) is the empty
// look, and a new die starts there.
class Die : public PaintedClip {
public:
    Die(const QString& name, double size) : PaintedClip(name, QSizeF(size, size)) {
        setTotalFrames(kEmptyDieFrame);
        for (int f = 1; f <= 6; ++f) addLabel(QString::number(f), f), addStop(f);
        addLabel(kEmptyDie, kEmptyDieFrame), addStop(kEmptyDieFrame);
        repaintOnFrames();
        gotoAndStop(kEmptyDieFrame);
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing, true);
        const qreal s = size_.width();
        const QRectF r(0.5, 0.5, s - 1, s - 1);
        const int face = currentFrame();
        if (face < 1 || face > 6) {
            p->setPen(QPen(QColor("#90A4AE"), 1, Qt::DashLine));
            p->setBrush(QColor(255, 255, 255, 40));
            p->drawRoundedRect(r, s * 0.18, s * 0.18);
            return;
        }
        p->setPen(QPen(QColor("#546E7A"), 1));
        p->setBrush(QColor("#FAFAFA"));
        p->drawRoundedRect(r, s * 0.18, s * 0.18);
        // Pips on a 3 x 3 grid; 1 and 4 in red, as on the dice players know.
        static const char* kPips[6] = {"....x....", "x.......x", "x...x...x",
                                       "x.x...x.x", "x.x.x.x.x", "x.xx.xx.x"};
        p->setPen(Qt::NoPen);
        p->setBrush(face == 1 || face == 4 ? QColor("#C62828") : kInk);
        const qreal pip = s * (face == 1 ? 0.26 : 0.19);
        for (int i = 0; i < 9; ++i)
            if (kPips[face - 1][i] == 'x') {
                // Cell i of the pip string is column i % 3, row i / 3, centred at a quarter, a
                // half or three quarters of the size. On a die of 22 pixels, i = 4 lies at (11,
                // 11) and i = 8 at (16.5, 16.5).
                const QPointF c(s * (0.25 + 0.25 * (i % 3)), s * (0.25 + 0.25 * (i / 3)));
                p->drawEllipse(c, pip / 2, pip / 2);
            }
    }
};

// Zero is not in the list; RouletteSlot::paint() tests for it first and paints it green.
bool isRed(int n) {
    static const int red[] = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
    return std::find(std::begin(red), std::end(red), n) != std::end(red);
}

// Has 38 frames: frame 1 is empty and number n sits at frame n + 2, so 0 is at frame 2 and 36 at
// frame 38.
class RouletteSlot : public PaintedClip {
public:
    explicit RouletteSlot(const QString& name) : PaintedClip(name, QSizeF(26, 26)) {
        setTotalFrames(38);
        addLabel(kEmptySlot, 1), addStop(1);
        for (int n = 0; n <= 36; ++n) addLabel(QStringLiteral("r_%1").arg(n), n + 2), addStop(n + 2);
        repaintOnFrames();
        gotoAndStop(1);
    }

    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing, true);
        const QRectF r(1, 1, 24, 24);
        // Undoes the offset of the constructor: the empty frame 1 gives -1, and frame 19 gives 17,
        // which is painted black.
        const int n = currentFrame() - 2;
        if (n < 0) {
            p->setPen(QPen(QColor("#90A4AE"), 1, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(r);
            return;
        }
        p->setPen(QPen(QColor("#FFFFFF"), 1));
        p->setBrush(n == 0 ? QColor("#2E7D32") : isRed(n) ? QColor("#C62828") : QColor("#212121"));
        p->drawEllipse(r);
        QFont f(kDefaultFontFamily);
        f.setPixelSize(12);
        f.setBold(true);
        p->setFont(f);
        p->setPen(QColor("#FFFFFF"));
        p->drawText(r, Qt::AlignCenter, QString::number(n));
    }
};

}  // namespace

SymbolLibrary& library(Game kind) {
    SymbolLibrary& lib = roadart::library(kind);
    // The library is shared with the road panel and this function runs again for each holder and
    // board, so the symbol is added just the first time.
    if (!lib.contains("dbans")) {
        // The panel's Container gives dy = 12.5: rows 21.75 pixels apart at the board's factor 1.74.
        const QSizeF pitch(kCellDx, roadart::kBigDy / 0.88 * 1.74);
        lib.add("dbans", [pitch] { return new BoardCell(pitch); });
    }
    return lib;
}

Clip* dieClip(const QString& name, double size) { return new Die(name, size); }

Clip* overviewClip() {
    auto* o = new Clip("overview");
    o->drawRect(QRectF(0, 0, 1000, 700), QColor("#0E3B2E"));
    o->drawText(QRectF(10, 8, 500, 30), "Baccarat 1 / 2 / 3 - Dragon Tiger", QColor("#FFFFFF"), 18, true);
    // The roulette and sic bo columns start to the right of the board's 40 columns, so this
    // follows kCellDx and kBoardPos when they change.
    const qreal right = kBoardPos.x() + 40 * kCellDx + 12;  // 872
    o->drawText(QRectF(right, 8, 120, 30), "Roulette", QColor("#FFFFFF"), 16, true);
    auto* holder = new Clip("bans_mc", o);
    holder->setPos(kBoardPos);
    for (int k = 1; k <= 18; ++k) {
        auto* s = new RouletteSlot(QStringLiteral("luzi%1_mc").arg(k));
        o->addChild(s);
        // Three slots to a row, filled left to right: luzi5_mc is column 1, row 1, at x = 872 + 6
        // + 38 = 916 and y = 46 + 32 = 78.
        s->setPos(right + 6 + ((k - 1) % 3) * 38, kBoardPos.y() + ((k - 1) / 3) * 32);
    }
    // Below the six roulette rows of 32 pixels, with 40 more for the heading: 46 + 192 + 40 = 278.
    const qreal sbTop = kBoardPos.y() + 6 * 32 + 40;
    o->drawText(QRectF(right, sbTop - 32, 120, 30), "Sic Bo", QColor("#FFFFFF"), 16, true);
    for (int k = 1; k <= 6; ++k) {
        auto* slot = new Clip(QStringLiteral("sbluzi%1_mc").arg(k), o);
        slot->setPos(right + 6, sbTop + (k - 1) * 30);
        slot->drawRoundRect(QRectF(-3, -3, 3 * 26 + 4, 28), 4, QColor("#164D3C"));
        for (int i = 0; i < 3; ++i)
            slot->addChild(dieClip(QStringLiteral("sb_%1").arg(i), 22))->setPos(i * 26, 0);
    }
    return o;
}

}  // namespace lt::boardart
