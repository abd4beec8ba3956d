// The roulette table's symbols: background, toolbar, panels, board, racetrack, marker.
#include "tables/roulette/art/lpart.h"

#include "games/spots.h"
#include "platform/stage/button.h"
#include "platform/stage/clip.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"

#include <QHash>
#include <QPainterPath>
#include <cmath>

namespace lt::lpart {

namespace {

// ---------------------------------------------------------------- palette

const QColor kFelt("#0d5c36");
const QColor kFeltDark("#083d24");
const QColor kPanel("#10222f");
const QColor kPanelLine("#34506a");
const QColor kGold("#d9b44a");
const QColor kCream("#f4ead0");
const QColor kMuted("#a9bccd");
const QColor kRed("#c62828");
const QColor kBlack("#1b1b1b");
const QColor kZero("#2e7d32");
const QColor kLine("#f4f4f4");
const QColor kFace("#1c3a55");
const QColor kFaceLine("#4d7396");
const QColor kLight(255, 245, 157);

// ---------------------------------------------------------------- board geometry (screen)

constexpr qreal kP = 50.55;  // column pitch
// Rows and columns are counted from the top left of the grid, so its three rows run from y 486 to
// 627.9 and its twelve columns from x 52 to 658.6, where the 2:1 cells begin.
constexpr qreal kQ = 47.3;   // row pitch
// A band is centred on the line between two cells and reaches this far into both, so a split is 22
// wide. kA and kB also fix what is left of a cell for its straight-up, so a larger value shrinks
// that target.
constexpr qreal kA = 11;     // half width of a band between columns
constexpr qreal kB = 10;     // half height of a band between rows
constexpr qreal kGX = 52.0;  // left edge of the number grid
constexpr qreal kGY = 486.0;
constexpr qreal kZ = 46;     // width of the zero cell
constexpr qreal kRowH = 30;  // dozens and even-chance rows
constexpr qreal kColW = 50;  // the 2:1 cells
// The marker's table of places is in the board's drawing units; this shift takes it onto the screen.
constexpr QPointF kTableShift(-154.7, 127.35);

// Holds for 1 to 36. Zero would come out as column 0, so the callers deal with it before asking.
// Example: 17 gives 16 / 3 = column 5.
int columnOf(int n) { return (n - 1) / 3; }
// Numbers rise upwards within a column: 17 gives 2 - 16 % 3 = row 1, the middle one. Zero would
// give row 3, below the grid, so it must not be passed here.
int rowOf(int n) { return 2 - (n - 1) % 3; }  // 0 top (3, 6, ...), 2 bottom (1, 4, ...)
qreal colX(int c) { return kGX + c * kP; }
qreal rowY(int r) { return kGY + r * kQ; }
constexpr qreal kGridBottom = kGY + 3 * kQ;
// The dozens start one half band below the grid because the street and line spots straddle the
// grid's bottom edge. Their lower half, y 627.9 to 637.9, fills exactly this gap.
constexpr qreal kDozenTop = kGridBottom + kB;

// The straight-up's own area inside its cell, leaving the bands to the splits and corners.
QRectF innerOf(int n) {
    // Zero spans all three rows and gives up a band on its right side alone, where its splits,
    // trios and the first four lie. It covers x 6 to 41.
    if (n == 0) return QRectF(kGX - kZ, kGY, kZ - kA, 3 * kQ);
    // Example: 17 is column 5, row 1, so its area runs from x 315.75 to 344.3 and from y 543.3 to
    // 570.6. The splits and corners around it begin exactly at those edges, so neighbouring
    // targets neither overlap nor leave gaps.
    const int c = columnOf(n), r = rowOf(n);
    const qreal left = colX(c) + kA;
    // The last column keeps its full width to the right, since no split is shared with the 2:1
    // cells.
    const qreal right = c == 11 ? colX(12) : colX(c + 1) - kA;
    // The top row has no neighbour above, so it gives up no band there. The bottom row does give
    // one up below, for its street.
    const qreal top = r == 0 ? rowY(0) : rowY(r) + kB;
    const qreal bottom = rowY(r + 1) - kB;
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QRectF vband(qreal x, qreal top, qreal bottom) {
    return QRectF(QPointF(x - kA, top), QPointF(x + kA, bottom));
}
QRectF hband(qreal left, qreal right, qreal y) {
    return QRectF(QPointF(left, y - kB), QPointF(right, y + kB));
}
// The 22 by 20 patch where a vertical and a horizontal band cross, centred on the point (x, y).
QRectF corner(qreal x, qreal y) { return QRectF(x - kA, y - kB, 2 * kA, 2 * kB); }

// Finds the shape of a bet from how many numbers it covers and from its lowest and highest. The
// list must hold at least one number and be in ascending order, because the first and last entries
// are taken as those two. A count with no shape on the board gives a null rectangle.
QRectF insideSpot(const QList<int>& ns) {
    if (ns.size() == 1) return innerOf(ns[0]);
    const int lo = ns.first(), hi = ns.last();
    // Bets with zero are placed on the grid's left edge and handled first, because columnOf and
    // rowOf do not hold for zero.
    if (lo == 0) {
        if (ns.size() == 2) return vband(kGX, innerOf(hi).top(), innerOf(hi).bottom());  // 0 and 1, 2, 3
        if (ns.size() == 4) return corner(kGX, kGridBottom);                             // first four
        // The trio 0, 1, 2 sits where 1 and 2 meet, at y 580.6. The other one, 0, 2, 3, sits where
        // 2 and 3 meet, at y 533.3.
        return corner(kGX, rowY(ns == QList<int>{0, 1, 2} ? 2 : 1));                     // trios
    }
    const QRectF a = innerOf(lo);
    switch (ns.size()) {
    case 2:
        // Numbers three apart are side by side in neighbouring columns, so their split is a
        // vertical band. 14 and 17 meet at the left edge of column 5, x 304.75.
        if (hi == lo + 3) return vband(colX(columnOf(lo) + 1), a.top(), a.bottom());
        // Otherwise the two are stacked in one column and meet at the top edge of the lower
        // number. For 16 and 17 that is the top of row 2, y 580.6.
        return hband(a.left(), a.right(), rowY(rowOf(lo)));  // lo below hi
    case 3: return hband(a.left(), a.right(), kGridBottom);  // street
    // The lowest number of a corner is its bottom left cell, so the shared point is that cell's
    // top right. For 13, 14, 16, 17 it is (304.75, 580.6).
    case 4: return corner(colX(columnOf(lo) + 1), rowY(rowOf(lo)));
    // A line's lowest number stands in the bottom row, and the bet lies where two streets meet on
    // the grid's lower edge. For 13 to 18 that is (304.75, 627.9).
    case 6: return corner(colX(columnOf(lo) + 1), kGridBottom);  // line
    default: return QRectF();
    }
}

// Each dozen spans four columns and each even-chance spot two, so both rows end flush with the
// grid. The row names count from the bottom: row1st stands beside 1, 4, 7 and row3st beside 3, 6,
// 9. An unknown name gives a null rectangle.
QRectF outsideSpot(const QString& name) {
    static const QHash<QString, QRectF> r{
        {"row3st", {colX(12), rowY(0), kColW, kQ}},
        {"row2st", {colX(12), rowY(1), kColW, kQ}},
        {"row1st", {colX(12), rowY(2), kColW, kQ}},
        {"col1st", {colX(0), kDozenTop, 4 * kP, kRowH}},
        {"col2st", {colX(4), kDozenTop, 4 * kP, kRowH}},
        {"col3st", {colX(8), kDozenTop, 4 * kP, kRowH}},
        {"small_bet", {colX(0), kDozenTop + kRowH, 2 * kP, kRowH}},
        {"even_bet", {colX(2), kDozenTop + kRowH, 2 * kP, kRowH}},
        {"red_bet", {colX(4), kDozenTop + kRowH, 2 * kP, kRowH}},
        {"blank_bet", {colX(6), kDozenTop + kRowH, 2 * kP, kRowH}},
        {"odd_bet", {colX(8), kDozenTop + kRowH, 2 * kP, kRowH}},
        {"big_bet", {colX(10), kDozenTop + kRowH, 2 * kP, kRowH}},
    };
    return r.value(name);
}

// The chip anchor of a spot: its centre, moved right where the amount's label (20 to the left) would
// leave a narrow spot.
QPointF anchorIn(const QRectF& r) {
    // A corner is 22 wide, so its centre is 11 from the left and the anchor moves to 20.5, still
    // inside the spot. A 2:1 cell is 50 wide and keeps its centre at 25.
    return QPointF(qMax(r.center().x(), r.left() + 20.5), r.center().y() - 4);
}

const QHash<QString, QString>& outsideCaption() {
    static const QHash<QString, QString> c{
        {"row1st", "2:1"},    {"row2st", "2:1"},    {"row3st", "2:1"},     {"col1st", "1st 12"},
        {"col2st", "2nd 12"}, {"col3st", "3rd 12"}, {"small_bet", "1-18"}, {"even_bet", "EVEN"},
        {"red_bet", ""},      {"blank_bet", ""},    {"odd_bet", "ODD"},    {"big_bet", "19-36"},
    };
    return c;
}

bool isRed(int n) { return spots::red_array().contains(n); }
QColor numberColour(int n) { return n == 0 ? kZero : isRed(n) ? kRed : kBlack; }

// ---------------------------------------------------------------- racetrack geometry (its own)

constexpr qreal kTrackW = 282, kTrackH = 194, kEnd = 24, kRing = 28;

// Lays 37 slots clockwise round the track: 0 to 14 along the top, 15 to 18 down the right end, 19
// to 33 along the bottom from right to left, 34 to 36 up the left end. The two ends hold four and
// three cells, which is how an odd count closes the ring.
QRectF ringCell(int slot) {
    const qreal rowW = (kTrackW - 2 * kEnd) / 15;
    if (slot < 15) return QRectF(kEnd + slot * rowW, 0, rowW, kRing);
    if (slot < 19) {
        const qreal h = (kTrackH - 2 * kRing) / 4;
        return QRectF(kTrackW - kEnd, kRing + (slot - 15) * h, kEnd, h);
    }
    // Subtracting slot - 18 puts the left edge of slot 19 one cell in from the right end, at 258 -
    // 15.6 = 242.4. Slot 33 then ends at x 24, against the left end.
    if (slot < 34) return QRectF(kTrackW - kEnd - (slot - 18) * rowW, kTrackH - kRing, rowW, kRing);
    const qreal h = (kTrackH - 2 * kRing) / 3;
    return QRectF(0, kTrackH - kRing - (slot - 33) * h, kEnd, h);
}

// Wheel position 0 (zero) stands in the second cell of the right end.
QRectF trackNumberRect(int n) {
    const int w = int(spots::allHM_arr().indexOf(n));
    // A number that is not on the wheel gives a null rectangle. Without this test, -1 would land
    // on slot 15 and look like a real cell.
    if (w < 0) return QRectF();
    // The shift of 16 turns the wheel so that zero falls on slot 16. The remainder wraps the far
    // part of the wheel to the start of the top row: position 21 gives 37 % 37 = slot 0.
    return ringCell((w + 16) % 37);
}

QRectF trackWordRect(const QString& w) {
    static const QHash<QString, QRectF> r{
        {"tiers", {kEnd + 4, kRing + 4, 70, 90}},     {"les", {kEnd + 78, kRing + 4, 72, 90}},
        {"voisins", {kEnd + 154, kRing + 4, 80, 90}}, {"red", {kEnd + 4, kRing + 98, 113, 34}},
        {"blank", {kEnd + 121, kRing + 98, 113, 34}},
    };
    return r.value(w);
}

const QHash<QString, QString>& trackCaption() {
    static const QHash<QString, QString> c{
        {"tiers", "TIERS"}, {"les", "ORPHELINS"}, {"voisins", "VOISINS"}, {"red", "RED"}, {"blank", "BLACK"}};
    return c;
}

constexpr QPointF kQuckBetPlace(714, 504);

// The racetrack's buttons after "bet_": "00" ... "36", then the call bets.
const QStringList& lpcallWords() {
    static const QStringList w = [] {
        QStringList out;
        // Single digits are padded so that every number has two characters while every word has at
        // least three. makeQuckBet tells numbers from words by that length, so a two-letter call
        // bet must not be added here.
        for (int n = 0; n <= 36; ++n) out << (n < 10 ? "0" + QString::number(n) : QString::number(n));
        out << "red"
            << "blank"
            << "les"
            << "tiers"
            << "voisins";
        return out;
    }();
    return w;
}

// ---------------------------------------------------------------- other places (screen)

constexpr QPointF kInfoPlace(804, 4);
constexpr QPointF kLimitPlace(804, 134);
constexpr QPointF kTimePlace(4, 376);
constexpr QPointF kButtonsPlace(0, 0);  // the toolbar's buttons stand on their faces in LPBG
constexpr qreal kSlotPitch = 28;
constexpr QPointF kSlotsAt(70, 378);
constexpr QRectF kStripWords(4, 450, 374, 30);
constexpr QRectF kStripRibbon(4, 434, 370, 12);

struct Tool {
    QString name;
    QRectF rect;
};

// One list feeds both the painted faces in makeBg and the clickable areas in makeButtons, so a
// button moved here moves with its face. The names also serve as the keys of the captions.
const QList<Tool>& tools() {
    static const QList<Tool> t{
        {"bt_enter_pre", {754, 376, 59, 30}}, {"bt_repeat", {815, 376, 59, 30}},
        {"bt_cancel", {876, 376, 59, 30}},    {"bt_cancel_one", {937, 376, 59, 30}},
        {"bt_lng", {754, 410, 79, 24}},       {"bt_back", {835, 410, 79, 24}},
        {"bt_video", {916, 410, 80, 24}},     {"bt_game", {754, 438, 120, 24}},
        {"bt_bet", {876, 438, 120, 24}},      {"bt_record", {804, 344, 46, 22}},
        {"bt_rute", {852, 344, 46, 22}},      {"csBtn", {900, 344, 46, 22}},
        {"bt_exit", {948, 344, 48, 22}},
    };
    return t;
}

constexpr QRectF kSoundSetting(804, 318, 62, 22);
constexpr QRectF kStopSound(870, 318, 62, 22);
constexpr QRectF kFull(936, 318, 60, 22);

// ---------------------------------------------------------------- helpers

TextField* addText(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color, bool bold,
                   Qt::Alignment align, const QString& text = QString()) {
    auto* t = new TextField(name);
    t->setStyle(color.name(), px, bold, align, r.width());
    t->setFieldHeight(r.height());
    t->setPos(r.topLeft());
    t->setText(text);
    parent->addChild(t);
    return t;
}

// A clickable area with light "over" and "down" looks and no face of its own.
Button* addHit(Clip* parent, const QString& name, const QRectF& r, qreal radius = 4) {
    auto* b = new Button(name);
    b->setPos(r.topLeft());
    const QRectF local(0, 0, r.width(), r.height());
    b->setHitRect(local);
    // The resting look is left empty, so whatever is painted beneath the button shows through
    // unchanged.
    b->addChild(new Clip("up"));
    auto* over = new Clip("over");
    over->drawRoundRect(local, radius, QColor(255, 255, 255, 50), QColor(255, 255, 255, 190), 1.2);
    b->addChild(over);
    auto* down = new Clip("down");
    down->drawRoundRect(local, radius, QColor(0, 0, 0, 70), QColor(255, 255, 255, 190), 1.2);
    b->addChild(down);
    over->setVisible(false);
    down->setVisible(false);
    parent->addChild(b);
    return b;
}

// A highlight: a light cover, hidden until shown at alpha 0.5.
Clip* addLight(Clip* parent, const QString& name, const QRectF& r, qreal radius = 3) {
    auto* h = new Clip(name);
    h->setPos(r.topLeft());
    h->drawRoundRect(QRectF(0, 0, r.width(), r.height()), radius, kLight, QColor("#ffffff"), 2);
    h->setVisible(false);
    parent->addChild(h);
    return h;
}

// A flat face with a caption field "txt".
Clip* addFace(Clip* parent, const QString& name, const QRectF& r, int px = 13) {
    auto* f = new Clip(name);
    f->setPos(r.topLeft());
    f->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 5, kFace, kFaceLine, 1.2);
    // A line of text is taken as 1.35 times the pixel size and centred by hand. For a face 30 high
    // at 13 pixels the field is 17.55 high and starts at 6.225. The caption is left empty here and
    // is filled in by whoever owns the face.
    addText(f, "txt", QRectF(0, (r.height() - px * 1.35) / 2, r.width(), px * 1.35), px, kCream, true,
            Qt::AlignHCenter);
    parent->addChild(f);
    return f;
}

// ---------------------------------------------------------------- history slot

Clip* makeSlot(const QString& name) {
    // A slot shows its result through its current frame: frame 1 is empty and frame n + 2 is the
    // number n, so zero is frame 2 and 36 is frame 38. The labels "hide" and "r_0" to "r_36" name
    // the same frames.
    auto* s = new Clip(name);
    const QRectF r(0, 0, 24, 24);
    auto* empty = new Clip("empty", s);
    empty->drawEllipse(r.adjusted(1, 1, -1, -1), QColor(255, 255, 255, 20), QColor("#90a4ae"), 1);
    for (const char* d : {"red", "black", "green"}) {
        auto* disk = new Clip(d, s);
        const QColor c = QString(d) == "red" ? kRed : QString(d) == "black" ? kBlack : kZero;
        disk->drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5), c, QColor("#ffffff"), 1.2);
    }
    // Added after the disks so that the number is painted over them.
    auto* num = addText(s, "num", QRectF(0, 4, 24, 16), 12, QColor("#ffffff"), true, Qt::AlignHCenter);
    s->setTotalFrames(38);
    s->addLabel("hide", 1);
    s->addStop(1);
    for (int n = 0; n <= 36; ++n) {
        s->addLabel(QStringLiteral("r_%1").arg(n), n + 2);
        // Each frame is a stop, so a slot that is told to play holds its result instead of running
        // on through the following numbers.
        s->addStop(n + 2);
    }
    s->lookOn(1, 38, [s, num](int frame) {
        const int n = frame - 2;
        s->child("empty")->setVisible(n < 0);
        // The test n > 0 keeps both the empty frame (n = -1) and zero away from the red and black
        // disks. Zero has the green one to itself.
        s->child("red")->setVisible(n > 0 && isRed(n));
        s->child("black")->setVisible(n > 0 && !isRed(n));
        s->child("green")->setVisible(n == 0);
        num->setText(n < 0 ? QString() : QString::number(n));
    });
    s->gotoAndStop(1);
    return s;
}

// ---------------------------------------------------------------- LPBG

void addCaption(Clip* bg, const QString& label, const QRectF& r, int px, const QColor& c,
                Qt::Alignment align = Qt::AlignLeft) {
    addText(bg, "cap_" + label, r, px, c, true, align);
}

// Only the size of r is used, so a rectangle in screen coordinates can be passed as it is. The
// picture is shifted 8 left of the middle to leave room for the waves or the cross on its right.
Clip* makeSpeaker(const QString& name, bool on, const QRectF& r) {
    auto* c = new Clip(name);
    const qreal cx = r.width() / 2 - 8, cy = r.height() / 2;
    QPainterPath sp;
    sp.moveTo(cx - 6, cy - 3);
    sp.lineTo(cx - 2, cy - 3);
    sp.lineTo(cx + 3, cy - 8);
    sp.lineTo(cx + 3, cy + 8);
    sp.lineTo(cx - 2, cy + 3);
    sp.lineTo(cx - 6, cy + 3);
    sp.closeSubpath();
    c->drawPath(sp, kCream);
    if (on) {
        QPainterPath w;
        w.arcMoveTo(QRectF(cx, cy - 6, 12, 12), 60);
        // Qt counts arc angles in degrees anticlockwise from the right, so going from 60 by -120
        // draws the wave that opens to the right of the speaker.
        w.arcTo(QRectF(cx, cy - 6, 12, 12), 60, -120);
        w.arcMoveTo(QRectF(cx - 3, cy - 10, 20, 20), 55);
        w.arcTo(QRectF(cx - 3, cy - 10, 20, 20), 55, -110);
        c->drawPath(w, QColor(), QColor("#7CFC00"), 2);
    } else {
        c->drawLine(QPointF(cx + 7, cy - 5), QPointF(cx + 16, cy + 5), QColor("#ff5252"), 2.5);
        c->drawLine(QPointF(cx + 16, cy - 5), QPointF(cx + 7, cy + 5), QColor("#ff5252"), 2.5);
    }
    return c;
}

Clip* makeBg() {
    auto* bg = new Clip("LPBG");
    // Felt below the video, panels on the right and above the board.
    // The live picture shows through the top left: nothing is drawn there.
    bg->drawRect(QRectF(0, 370, 1000, 330), kFeltDark);
    bg->drawRect(QRectF(800, 0, 200, 370), kPanel);
    bg->drawLine(QPointF(800, 0), QPointF(800, 370), kPanelLine, 1.5);
    bg->drawRoundRect(QRectF(2, 372, 376, 110), 6, QColor(0, 0, 0, 70), kPanelLine, 1);
    bg->drawRoundRect(QRectF(750, 372, 248, 92), 6, QColor(0, 0, 0, 70), kPanelLine, 1);
    bg->drawRoundRect(QRectF(802, 132, 196, 182), 4, QColor(0, 0, 0, 60), kPanelLine, 1);
    bg->drawRoundRect(QRectF(kQuckBetPlace.x() - 4, kQuckBetPlace.y() - 4, kTrackW + 8, kTrackH + 8), 10,
                      kFelt, kGold, 1.2);

    // The board as drawn on the felt; the board clip above it holds the buttons, highlights and anchors.
    bg->drawRoundRect((QRectF(4, 484, 708, 214)), 5, kFelt);
    // Numbers.
    for (int n = 0; n <= 36; ++n) {
        const QRectF cell = (numberCell(n));
        bg->drawRect(cell, numberColour(n), kLine, 1.2);
        bg->drawText(cell, QString::number(n), QColor("#ffffff"), n == 0 ? 20 : 17, true);
    }
    // Outside spots.
    for (const QString& name : spots::rouletteOutsideNames()) {
        const QRectF r = (outsideSpot(name));
        bg->drawRect(r, kFelt, kLine, 1.2);
        const QString cap = outsideCaption().value(name);
        if (!cap.isEmpty()) bg->drawText(r, cap, QColor("#ffffff"), 14, true);
    }
    // These two spots have empty captions and carry a coloured diamond instead. It is 52 by 22,
    // which fits in their cell of 101.1 by 30.
    for (const auto& [name, colour] : {std::pair{"red_bet", kRed}, std::pair{"blank_bet", kBlack}}) {
        const QRectF r = (outsideSpot(name));
        const QPointF c = r.center();
        QPainterPath d;
        d.moveTo(c.x(), c.y() - 11);
        d.lineTo(c.x() + 26, c.y());
        d.lineTo(c.x(), c.y() + 11);
        d.lineTo(c.x() - 26, c.y());
        d.closeSubpath();
        bg->drawPath(d, colour, QColor("#ffffff"), 1.2);
    }
    // The board's frame: gold while open, red once betting has closed.
    auto* area = new Clip("lpbetarea", bg);
    const QRectF board(2, 482, 712, 217);
    auto* open = new Clip("open", area);
    open->drawRoundRect(board, 6, QColor(), kGold, 2);
    auto* closed = new Clip("closed", area);
    closed->drawRoundRect(board, 6, QColor(120, 0, 0, 90), QColor("#ff5252"), 3);
    // Frame 1 shows no frame at all. Playing from "move2" fades the red one in over frames 2 to 7,
    // from 0.2 to full, and "move3" on frame 8 shows the gold one.
    area->setTotalFrames(8);
    area->addLabel("hide", 1);
    area->addLabel("move2", 2);
    area->addLabel("move3", 8);
    area->showOn("open", 8, 8);
    area->showOn("closed", 2, 7);
    area->fadeOn("closed", 2, 7, 0.2, 1);
    area->addStop(1);
    // Without this stop the fade would run on into frame 8 and the gold frame would replace the
    // red one just after it had appeared.
    area->addStop(7);
    area->addStop(8);
    area->gotoAndStop(1);

    // Info panel captions.
    const QStringList info{"user", "table", "round", "balance", "bet", "won"};
    // The rows are 21 apart, the same step as in makeTableInfo. With that clip at (804, 4) its
    // values start at (878, 8), right where the first caption ends, so the two layouts must be
    // changed together.
    for (int i = 0; i < info.size(); ++i)
        addCaption(bg, info[i], QRectF(808, 8 + i * 21, 70, 18), 12, kMuted);
    addCaption(bg, "time", QRectF(4, 378, 60, 14), 11, kMuted, Qt::AlignHCenter);

    // Toolbar faces.
    for (const Tool& t : tools())
        addFace(bg, "face_" + t.name, t.rect, t.rect.height() >= 30 ? 13 : t.rect.width() < 50 ? 11 : 12);

    // Sound, mute, full screen.
    auto* ss = new Button("sound_setting", bg);
    ss->setPos(kSoundSetting.topLeft());
    ss->drawRoundRect(QRectF(0, 0, kSoundSetting.width(), kSoundSetting.height()), 5, kFace, kFaceLine, 1.2);
    addText(ss, "txt", QRectF(0, 3, kSoundSetting.width(), 16), 12, kCream, true, Qt::AlignHCenter);
    auto* mute = new Button("stop_sound", bg);
    mute->setPos(kStopSound.topLeft());
    mute->drawRoundRect(QRectF(0, 0, kStopSound.width(), kStopSound.height()), 5, kFace, kFaceLine, 1.2);
    mute->addChild(makeSpeaker("on", true, kStopSound));
    mute->addChild(makeSpeaker("off", false, kStopSound));
    // The two frames show one speaker each, and both are stops, so the button stays in its state
    // until it is sent to "play" or "noplay".
    mute->setTotalFrames(2);
    mute->addLabel("play", 1);
    mute->addLabel("noplay", 2);
    mute->showOn("on", 1, 1);
    mute->showOn("off", 2, 2);
    mute->addStop(1);
    mute->addStop(2);
    mute->gotoAndStop(1);
    auto* full = new Button("full_mc", bg);
    full->setPos(kFull.topLeft());
    full->drawRoundRect(QRectF(0, 0, kFull.width(), kFull.height()), 5, kFace, kFaceLine, 1.2);
    addText(full, "txt", QRectF(0, 3, kFull.width(), 16), 12, kCream, true, Qt::AlignHCenter);

    // History slots, newest first.
    auto* luzi = new Clip("luzi_mc", bg);
    for (int j = 0; j < 22; ++j) {
        // luzi_mc itself stays at (0, 0), which lets slotRect's screen coordinates be used
        // directly for its children.
        Clip* s = makeSlot(QStringLiteral("luzi%1_mc").arg(j));
        s->setPos(slotRect(j).topLeft());
        luzi->addChild(s);
    }

    // Call-bet strip: the wheel as a ribbon of numbers (they place nothing) and four call bets.
    auto* betMc = new Clip("bet_mc", bg);
    auto* over = new Clip("betover_mc", betMc);
    // The ribbon is 370 wide, so each of the 37 numbers gets exactly 10.
    const qreal cell = kStripRibbon.width() / 37;
    for (int w = 0; w < 37; ++w) {
        const int n = spots::allHM_arr().at(w);
        const QRectF r(kStripRibbon.left() + w * cell, kStripRibbon.top(), cell, kStripRibbon.height());
        auto* b = new Button("btn_" + (n < 10 ? "0" + QString::number(n) : QString::number(n)), over);
        b->setPos(r.topLeft());
        // The cell is drawn half a unit narrower than its pitch so that neighbours stay apart to
        // the eye, while the hit area below keeps the full width and leaves no dead gap.
        b->drawRect(QRectF(0, 0, r.width() - 0.5, r.height()), numberColour(n), QColor(255, 255, 255, 90),
                    0.5);
        b->setHitRect(QRectF(0, 0, r.width(), r.height()));
    }
    const QStringList words{"big", "small", "orph", "zero"};
    // Four words with three gaps of 4 between them: (374 - 12) / 4 = 90.5 each, so the second one
    // starts 94.5 after the first.
    const qreal ww = (kStripWords.width() - 3 * 4) / 4;
    for (int i = 0; i < words.size(); ++i) {
        const QRectF r(kStripWords.left() + i * (ww + 4), kStripWords.top(), ww, kStripWords.height());
        addFace(bg, "face_btn_" + words[i], r, 13);
        addHit(over, "btn_" + words[i], r, 5);
    }

    // Captions by language: frames cn tw en kn vn vnn.
    const QStringList& langs = languages();
    for (int i = 0; i < langs.size(); ++i) bg->addLabel(langs.at(i), i + 1);
    // The captions and faces were added without text and get it here, from the language that
    // belongs to the frame. The name lists are captured by copy because the function runs again on
    // later language changes, long after makeBg has returned.
    bg->lookOn(1, int(langs.size()), [bg, info, words](int frame) {
        // Labels are set on frame i + 1 for language i, so the frame number less one leads back to
        // the language.
        const QString lng = languages().at(frame - 1);
        for (const QString& l : info) bg->setTextOf("cap_" + l, text(l, lng));
        bg->setTextOf("cap_time", text("time", lng));
        for (const Tool& t : tools()) bg->setTextOf("face_" + t.name + ".txt", text(t.name, lng));
        for (const QString& w : words) bg->setTextOf("face_btn_" + w + ".txt", text("btn_" + w, lng));
        bg->setTextOf("sound_setting.txt", text("sound_setting", lng));
        bg->setTextOf("full_mc.txt", text("full_mc", lng));
    });
    // Each language frame is a stop, so the chosen language stays on.
    for (int i = 1; i <= langs.size(); ++i) bg->addStop(i);
    // Must come after lookOn and the creation of all captions, so that the first frame finds its
    // function and the fields it fills.
    bg->gotoAndStop(1);
    return bg;
}

// ---------------------------------------------------------------- LPButtons, LpTableInfo, GameTime

Clip* makeButtons() {
    auto* c = new Clip("LPButtons");
    // The faces are drawn in screen coordinates, so the place of this clip is taken off again. It
    // is (0, 0) now, and the buttons would still meet their faces if it were changed.
    for (const Tool& t : tools()) addHit(c, t.name, t.rect.translated(-kButtonsPlace), 5);
    return c;
}

Clip* makeTableInfo() {
    auto* c = new Clip("LpTableInfo");
    const QStringList holders{"_user_name",  "_tb_num",       "_game_num",
                              "_money_left", "_money_output", "_money_won"};
    for (int i = 0; i < holders.size(); ++i) {
        auto* h = new Clip(holders[i], c);
        h->setPos(74, 4 + i * 21);
        // The balance field is cut to 80, ending at x 154, to make room for the currency field
        // that starts at 156 in the same row.
        addText(h, "num", QRectF(0, 0, holders[i] == "_money_left" ? 80 : 116, 18), 13, QColor("#ffffff"),
                true, Qt::AlignLeft);
    }
    auto* cur = new Clip("_money_left_currency", c);
    // Row 3 is the balance, the fourth name in the list above. Reordering that list means changing
    // this number too.
    cur->setPos(156, 4 + 3 * 21);
    addText(cur, "num", QRectF(0, 0, 36, 18), 11, kGold, true, Qt::AlignRight);
    return c;
}

Clip* makeGameTime() {
    auto* c = new Clip("GameTime");
    // The field starts 14 down because the background's "time" caption takes the space above: with
    // the clip at (4, 376) the digits begin at y 390.
    addText(c, "num", QRectF(0, 14, 60, 40), 32, QColor("#ffffff"), true, Qt::AlignHCenter);
    return c;
}

Clip* makeVideoZZ() {
    auto* c = new Clip("videoZZ");
    c->drawRect(kVideoRect, QColor("#000000"));
    return c;
}

// ---------------------------------------------------------------- LPBetArea

Clip* makeBetArea() {
    auto* area = new Clip("LPBetArea");
    // All spot rectangles are in screen coordinates, while the children here are placed relative
    // to the board clip, so each one is shifted by this offset.
    const QPointF o = -kBetAreaPlace;  // screen -> board
    auto local = [o](const QRectF& r) { return r.translated(o); };
    auto* bet = new Clip("lpBet", area);
    // Highlights beneath the buttons.
    for (int n = 0; n <= 36; ++n) addLight(bet, "xiaoguo_" + QString::number(n), local(numberCell(n)), 1);
    for (const QString& name : spots::rouletteOutsideNames())
        addLight(bet, "xiaoguo_" + name, local(outsideSpot(name)), 1);
    for (const QString& field : spots::lpFields()) {
        // Inside bets lose the prefix "zm_" in the clip names, and outside bets keep their field
        // name. The full field still goes to spotRect, which uses the prefix to tell the two kinds
        // apart.
        const QString key = field.startsWith("zm_") ? field.mid(3) : field;
        const QRectF r = spotRect(field);
        addHit(bet, "bet_" + key, local(r), 2);
        // An empty clip that only marks where the chips of this spot go. It belongs to the area
        // and not to lpBet, so look it up there.
        auto* dot = new Clip("dot_" + key, area);
        dot->setPos(anchorIn(r) + o);
    }
    return area;
}

// ---------------------------------------------------------------- LPQuckBet

Clip* makeQuckBet() {
    auto* q = new Clip("LPQuckBet");
    q->drawRoundRect(QRectF(0, 0, kTrackW, kTrackH), 12, kFelt, kLine, 1.2);
    q->drawRoundRect(QRectF(kEnd, kRing, kTrackW - 2 * kEnd, kTrackH - 2 * kRing), 6, kFeltDark, kLine, 1);
    for (int n = 0; n <= 36; ++n) {
        const QRectF r = trackNumberRect(n);
        q->drawRect(r, numberColour(n), kLine, 0.8);
        q->drawText(r, QString::number(n), QColor("#ffffff"), 11, true);
    }
    const QStringList words{"tiers", "les", "voisins", "red", "blank"};
    for (const QString& w : words) {
        const QRectF r = trackWordRect(w);
        const QColor fill = w == "red" ? kRed.darker(130) : w == "blank" ? kBlack : kFelt;
        q->drawRoundRect(r, 6, fill, kGold, 1);
        q->drawText(r, trackCaption().value(w), QColor("#ffffff"), w.size() > 4 ? 12 : 13, true);
    }
    // All highlights go in first and all buttons in a second pass, so that no highlight lies over
    // a neighbour's button.
    for (const QString& w : lpcallWords()) {
        const QRectF r = w.size() == 2 ? trackNumberRect(w.toInt()) : trackWordRect(w);
        addLight(q, "xiaoguo_" + w, r, w.size() == 2 ? 1 : 6);
    }
    for (const QString& w : lpcallWords()) {
        const QRectF r = w.size() == 2 ? trackNumberRect(w.toInt()) : trackWordRect(w);
        addHit(q, "bet_" + w, r, w.size() == 2 ? 1 : 6);
    }
    return q;
}

// ---------------------------------------------------------------- marker, limits, history mark

Clip* makeMarker() {
    auto* m = new Clip("LogoPostion");
    const QPointF c = markerCentre();
    // A ring round the number, which stays readable inside it.
    m->drawEllipse(QRectF(c.x() - 17, c.y() - 17, 34, 34), QColor(), QColor("#ffffff"), 6);
    m->drawEllipse(QRectF(c.x() - 17, c.y() - 17, 34, 34), QColor(), kGold, 3.5);
    return m;
}

Clip* makeLimitLoop() {
    auto* c = new Clip("LimitLoopMC");
    const QStringList captions{"Total", "35:1", "17:1", "11:1", "8:1", "5:1", "2:1 col", "2:1 doz", "1:1"};
    c->drawText(QRectF(4, 2, 50, 16), "", kMuted, 11, true, Qt::AlignLeft);
    c->drawText(QRectF(52, 2, 86, 16), "Min - Max", kMuted, 11, true, Qt::AlignHCenter);
    c->drawText(QRectF(138, 2, 54, 16), "Pool", kMuted, 11, true, Qt::AlignRight);
    // Nine rows, one for each caption, with the fields numbered from 1: lPool1 and cPool1 belong
    // to "Total". The last row starts at 19 + 8 * 18 = 163 and ends at 180, the bottom of the
    // panel drawn for it in makeBg.
    for (int i = 0; i < 9; ++i) {
        const qreal y = 19 + i * 18;
        c->drawText(QRectF(4, y, 50, 17), captions[i], kGold, 12, true, Qt::AlignLeft | Qt::AlignVCenter);
        addText(c, QStringLiteral("lPool%1").arg(i + 1), QRectF(52, y, 88, 17), 11, QColor("#ffffff"), false,
                Qt::AlignHCenter);
        addText(c, QStringLiteral("cPool%1").arg(i + 1), QRectF(138, y, 54, 17), 11, QColor("#9be7ff"), true,
                Qt::AlignRight);
    }
    return c;
}

Clip* makeLuziMark() {
    auto* c = new Clip("LuziPoistion");
    // A slot is 24 wide, so starting at -3 with a size of 30 puts the ring 3 outside it on all
    // sides when the clip stands at the slot's top left corner.
    c->drawEllipse(QRectF(-3, -3, 30, 30), QColor(), kGold, 2.5);
    return c;
}

}  // namespace

QPointF tableInfoPlace() { return kInfoPlace; }
QPointF limitPlace() { return kLimitPlace; }
QPointF gameTimePlace() { return kTimePlace; }
QPointF buttonsPlace() { return kButtonsPlace; }
QPointF quckBetPlace() { return kQuckBetPlace; }
QPointF noticePlace() { return QPointF(400, 150); }
QPointF bannerPlace() { return QPointF(400, 300); }
QPointF marqueePlace() { return QPointF(708, 466); }
QPointF betInfoPlace() { return QPointF(470, 60); }
QPointF windowPlace() { return QPointF(250, 60); }
QPointF luziMarkPlace() { return slotRect(0).topLeft(); }

QRectF numberCell(int n) {
    if (n == 0) return QRectF(kGX - kZ, kGY, kZ, 3 * kQ);
    // Anything off the wheel's range gives a null rectangle. Zero has been answered above, so the
    // column and row formulas see 1 to 36.
    if (n < 0 || n > 36) return QRectF();
    return QRectF(colX(columnOf(n)), rowY(rowOf(n)), kP, kQ);
}

QRectF spotRect(const QString& field) {
    // Unknown fields are turned away first, so insideSpot is not asked about a field that has no
    // bet behind it.
    if (!spots::isLpField(field)) return QRectF();
    if (!field.startsWith("zm_")) return outsideSpot(field);
    return insideSpot(spots::lpNumbersOf(field));
}

QRectF racetrackRect(const QString& word) {
    const QRectF r = word.size() == 2 ? trackNumberRect(word.toInt()) : trackWordRect(word);
    // A null rectangle is passed back unmoved, so an unknown word does not yield an empty
    // rectangle at the racetrack's corner.
    return r.isNull() ? r : r.translated(kQuckBetPlace);
}

// Comes to (-37.7, 387.35). makeMarker draws its ring round this point in the clip's own
// coordinates, so the clip's position is an offset from here and not the centre of the ring.
QPointF markerCentre() { return QPointF(117, 260) + kTableShift; }

QRectF slotRect(int j) {
    // Two rows of eleven, filled from left to right. Slot 13 is column 2 of the second row, at
    // (126, 406).
    return QRectF(kSlotsAt.x() + (j % 11) * kSlotPitch, kSlotsAt.y() + (j / 11) * kSlotPitch, 24, 24);
}

SymbolLibrary& library() {
    SymbolLibrary& lib = SymbolLibrary::named("tb_lp");
    // The one name stands for the whole set, so the builders are registered on the first call and
    // skipped afterwards. Add a new symbol inside this block, and keep "LPBG" in it, or the set
    // would be registered again on each call.
    if (!lib.contains("LPBG")) {
        lib.add("LPBG", [] { return makeBg(); });
        lib.add("LPButtons", [] { return makeButtons(); });
        lib.add("LpTableInfo", [] { return makeTableInfo(); });
        lib.add("GameTime", [] { return makeGameTime(); });
        lib.add("videoZZ", [] { return makeVideoZZ(); });
        lib.add("LPBetArea", [] { return makeBetArea(); });
        lib.add("LPQuckBet", [] { return makeQuckBet(); });
        lib.add("LogoPostion", [] { return makeMarker(); });
        lib.add("LimitLoopMC", [] { return makeLimitLoop(); });
        lib.add("LuziPoistion", [] { return makeLuziMark(); });
    }
    return lib;
}

}  // namespace lt::lpart
