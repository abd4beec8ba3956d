/*
 * Draws the sic bo table in code and registers most of the clips by name in the symbol library it
 * shares with the road art. One list of cells gives the board picture, words, highlights, hit
 * areas and chip anchors the same geometry, and one list of tools does so for the toolbar faces
 * and their buttons. Visible faces belong to the background, while the buttons over them are
 * invisible until hovered or pressed. Captions are gathered while a clip is built and handed over
 * at the end, when its language frames are added.
 */
#include "tables/sicbo/art/sbart.h"

#include "games/spots.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "tables/sicbo/art/sbtexts.h"
#include "tables/sicbo/sbroadart.h"
#include "utils/notices/notices.h"
#include "utils/roads/board/boardart.h"

#include <QHash>

namespace lt::sbart {

namespace {

const QColor kPanel("#10222f");
const QColor kPanelLine("#34506a");
const QColor kGold("#d9b44a");
const QColor kCream("#f4ead0");
const QColor kMuted("#a9bccd");
const QColor kFelt("#0b5a3a");
const QColor kFeltDark("#08452c");
const QColor kButton("#1c3a55");
const QColor kButtonLine("#4d7396");
const QColor kConfirm("#1f7a3f");
const QColor kRed("#b3261e");

constexpr qreal kBoardW = 714;
// A chip stack stands on its anchor (bottom middle), its amount 20 below and 10 to the left: the
// bottom chip and the amount inside the cell.
constexpr qreal kDotDown = 22, kDotRight = 10;

// The rectangle is in the parent's coordinates. The field is returned so that a caller can go on
// to set word wrap on it.
TextField* addText(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color,
                   bool bold = false, Qt::Alignment align = Qt::AlignCenter,
                   const QString& text = QString()) {
    auto* t = new TextField(name);
    t->setStyle(color.name(), px, bold, align, r.width());
    t->setFieldHeight(r.height());
    t->setPos(r.topLeft());
    t->setText(text);
    parent->addChild(t);
    return t;
}

// A text set by the language look of its holder: path -> label.
struct Caption {
    QString path;
    QString label;
};

// Gives the clip one stopped frame per language, labelled with the language code, so going to "en"
// or another code rewrites the captions. The clip's frames are then taken up by languages, which
// is why sliding panels put their content in a clip of its own.
void addLanguageFrames(Clip* c, const QList<Caption>& captions, int firstFrame = 1) {
    const QStringList& langs = languages();
    for (int i = 0; i < langs.size(); ++i) {
        c->addLabel(langs.at(i), firstFrame + i);
        c->addStop(firstFrame + i);
    }
    // The callback gets the clip's own frame number, so with firstFrame 1 the third language is
    // frame 3 and index 2. The captions are captured by value: one appended to the caller's list
    // afterwards is not translated.
    c->lookOn(firstFrame, firstFrame + int(langs.size()) - 1, [c, captions, firstFrame](int frame) {
        const QString lng = languages().at(frame - firstFrame);
        for (const Caption& cap : captions) c->setTextOf(cap.path, text(cap.label, lng));
    });
}

// ---- the board ----

struct Cell {
    QString spot;
    QRectF r;
};

// Spreads the spots over the full board width with gaps of 2. The 14 totals get (714 - 26) / 14,
// about 49.1 each; the 15 pairs get about 45.7. An empty list gives no cells.
QList<Cell> cellsInRow(const QStringList& spots, qreal y, qreal h) {
    QList<Cell> out;
    const qreal gap = 2;
    const qreal w = (kBoardW - gap * (spots.size() - 1)) / spots.size();
    for (int i = 0; i < spots.size(); ++i) out.append({spots.at(i), QRectF(i * (w + gap), y, w, h)});
    return out;
}

// The single source of cell geometry, built on the first call and in board coordinates. Rows start
// at 40, 101.5, 163 and 224.5, and the last ends at 284, which leaves a margin of 6 inside the
// felt. The spot names are parsed by prefix elsewhere, so a renamed spot also loses its payout and
// dice.
const QList<Cell>& boardCells() {
    static const QList<Cell> cells = [] {
        QList<Cell> c;
        // Four rows: small, odd, the triples and any triple, even, big; the totals; the two-face
        // combinations; the pairs and the single faces.
        const qreal y1 = 40, h = 59.5, step = h + 2;
        c.append({"small", QRectF(0, y1, 94, h)});
        c.append({"odd", QRectF(96, y1, 68, h)});
        // Repeats one digit three times: i = 1 gives "dices_222" at x 216.
        for (int i = 0; i < 3; ++i)
            c.append({QStringLiteral("dices_%1").arg(QString(3, QChar('1' + i))),
                      QRectF(166 + i * 50, y1, 48, h)});
        c.append({"dices_all", QRectF(316, y1, 82, h)});
        for (int i = 0; i < 3; ++i)
            c.append({QStringLiteral("dices_%1").arg(QString(3, QChar('4' + i))),
                      QRectF(400 + i * 50, y1, 48, h)});
        c.append({"even", QRectF(550, y1, 68, h)});
        c.append({"big", QRectF(620, y1, 94, h)});
        QStringList points, shorts, faces;
        // Totals 3 and 18 have no cell, since only a triple can make them.
        for (int s = 4; s <= 17; ++s) points << QStringLiteral("points_%1").arg(s);
        // b starts above a, so a pair has one name with the smaller face first: "short_25", not
        // "short_52". That makes 15 pairs.
        for (int a = 1; a <= 6; ++a)
            for (int b = a + 1; b <= 6; ++b) shorts << QStringLiteral("short_%1%2").arg(a).arg(b);
        // One arg call fills both places, so face 4 becomes "long_44".
        for (int f = 1; f <= 6; ++f) faces << QStringLiteral("long_%1%1").arg(f);
        for (int f = 1; f <= 6; ++f) faces << QStringLiteral("three_%1").arg(f);
        c << cellsInRow(points, y1 + step, h) << cellsInRow(shorts, y1 + 2 * step, h)
          << cellsInRow(faces, y1 + 3 * step, h);
        return c;
    }();
    return cells;
}

// The payout text printed in a cell. "points_9" is looked up as 9 and gives "6:1"; an unknown spot
// gives an empty text. "dices_all" has to be tested before the "dices_" prefix, or it would show
// the payout of a single triple.
QString payoutOf(const QString& spot) {
    static const QHash<int, int> totals{{4, 50},  {17, 50}, {5, 18}, {16, 18}, {6, 14}, {15, 14}, {7, 12},
                                        {14, 12}, {8, 8},   {13, 8}, {9, 6},   {10, 6}, {11, 6},  {12, 6}};
    if (spot == "small" || spot == "big" || spot == "odd" || spot == "even") return "1:1";
    if (spot == "dices_all") return "24:1";
    if (spot.startsWith("dices_")) return "150:1";
    if (spot.startsWith("long_")) return "8:1";
    if (spot.startsWith("short_")) return "5:1";
    if (spot.startsWith("three_")) return "1:1 2:1 3:1";
    if (spot.startsWith("points_")) return QStringLiteral("%1:1").arg(totals.value(spot.mid(7).toInt()));
    return QString();
}

// The face number is used directly as the die's frame. Dice made here share the name "d", so they
// cannot be told apart by name within a cell.
Clip* die(Clip* parent, int face, qreal size, QPointF at) {
    Clip* d = parent->addChild(boardart::dieClip(QStringLiteral("d"), size));
    d->gotoAndStop(face);
    d->setPos(at);
    return d;
}

// The faces a spot names, drawn as dice in its cell.
QList<int> facesOf(const QString& spot) {
    QList<int> f;
    const qsizetype u = spot.indexOf('_');
    // Totals are left out because their digits are not faces: "points_12" would be drawn as a 1
    // and a 2. "dices_all" has letters after the underscore, and the outer bets have no
    // underscore.
    if (u < 0 || spot.startsWith("points_") || spot == "dices_all") return f;
    // One face per digit: "dices_444" gives 4, 4, 4 and "three_6" gives 6.
    for (QChar ch : spot.mid(u + 1)) f << ch.digitValue();
    return f;
}

// The board picture: the felt, every cell with its dice or total and its payout.
Clip* makeBoardPicture() {
    auto* s = new Clip("sbbetarea");
    auto* pic = new Clip("pic", s);
    pic->drawRoundRect(QRectF(-6, 34, kBoardW + 12, 256), 8, kFeltDark, kGold, 2);
    for (const Cell& c : boardCells()) {
        const bool outer = c.spot == "small" || c.spot == "big" || c.spot == "odd" || c.spot == "even";
        // Also true for "dices_all", which shares the red fill; its layout branch must therefore
        // come before the one for single triples, which reads three faces.
        const bool triple = c.spot.startsWith("dices_");
        const QColor fill = outer ? QColor("#0f6e47") : triple ? QColor("#5a1f2a") : kFelt;
        pic->drawRoundRect(c.r, 4, fill, QColor("#e3c46a"), 1.2);
        const QString pay = payoutOf(c.spot);
        const QList<int> faces = facesOf(c.spot);
        auto* cell = new Clip("cell_" + c.spot, pic);
        cell->setPos(c.r.topLeft());
        const qreal w = c.r.width(), h = c.r.height();
        if (c.spot.startsWith("points_")) {
            cell->drawText(QRectF(0, 3, w, 24), c.spot.mid(7), QColor("#ffffff"), 20, true);
            cell->drawText(QRectF(0, h - 17, w, 15), pay, QColor("#ffe08a"), 11, true);
        } else if (outer) {
            const QString range = c.spot == "small" ? "4-10" : c.spot == "big" ? "11-17" : QString();
            if (!range.isEmpty()) cell->drawText(QRectF(0, 27, w, 14), range, kCream, 12, true);
            cell->drawText(QRectF(0, h - 15, w, 13), pay, QColor("#ffe08a"), 11, true);
        } else if (c.spot == "dices_all") {
            // Six dice of 11 at steps of 12.5 end at 77.5, inside the cell's width of 82.
            for (int f = 1; f <= 6; ++f) die(cell, f, 11, QPointF(4 + (f - 1) * 12.5, 27));
            cell->drawText(QRectF(0, h - 15, w, 13), pay, QColor("#ffe08a"), 11, true);
        } else if (triple) {
            // The stacked dice end at 44 and the payout starts at 46.5, so a larger die or step
            // would run into it.
            for (int i = 0; i < 3; ++i) die(cell, faces.at(i), 14, QPointF((w - 14) / 2, 3 + i * 13.5));
            cell->drawText(QRectF(0, h - 13, w, 12), pay, QColor("#ffe08a"), 10, true);
        } else {
            const qreal size = faces.size() == 1 ? 24 : 18;
            const qreal gap = 3;
            // Centres one or two dice. A pair takes 18 + 3 + 18 = 39, so in a cell 45.7 wide it
            // starts about 3.4 from the left.
            const qreal total = faces.size() * size + (faces.size() - 1) * gap;
            for (int i = 0; i < faces.size(); ++i)
                die(cell, faces.at(i), size, QPointF((w - total) / 2 + i * (size + gap), 4));
            cell->drawText(QRectF(0, h - 16, w, 14), pay, QColor("#ffe08a"), 11, true);
        }
    }
    // Added after the picture and with the felt's outline, so that it darkens the whole board.
    auto* dim = new Clip("dim", s);
    dim->drawRoundRect(QRectF(-6, 34, kBoardW + 12, 256), 8, QColor(0, 0, 0, 110));
    // Frame 1 hides the board, frame 2 shows it bright, and "move2" runs from 3 to the stop at 8
    // while the dimming grows.
    s->setTotalFrames(8);
    s->addLabel("hide", 1);
    s->addStop(1);
    s->addLabel("move3", 2);
    s->addStop(2);
    s->addLabel("move2", 3);
    s->addStop(8);
    s->lookOn(1, 8, [s](int f) {
        s->child("pic")->setVisible(f >= 2);
        Clip* d = s->child("dim");
        d->setVisible(f >= 3);
        // Frame 3 gives 1/6 and frame 8 gives 1. The plate's colour is itself translucent, so the
        // board stays visible at full dimming.
        d->setAlpha(f >= 3 ? (f - 2) / 6.0 : 0);
    });
    s->gotoAndStop("hide");
    return s;
}

// The board's words, set by the background's language look.
Clip* makeBoardWords(QList<Caption>& captions) {
    auto* l = new Clip("betAreaLang");
    auto word = [&](const QString& spot, const QString& label, int px) {
        // Places the word by the same cell as the picture; both clips must sit at the same
        // position for them to line up. The word ends at 26, just above the range text at 27.
        const QRectF r = spotRect(spot);
        addText(l, "w_" + spot, QRectF(r.x(), r.y() + 4, r.width(), 22), px, QColor("#ffffff"), true);
        // The path starts at the background, not at this clip, because the background's language
        // frames set these words. The clip must stay a direct child there under this name.
        captions.append(Caption{"betAreaLang.w_" + spot, label});
    };
    word("small", "small", 18);
    word("big", "big", 18);
    word("odd", "odd", 16);
    word("even", "even", 16);
    const QRectF any = spotRect("dices_all");
    addText(l, "w_dices_all", QRectF(any.x(), any.y() + 2, any.width(), 24), 11, QColor("#ffffff"), true)
        ->setWordWrap(true);
    captions.append(Caption{"betAreaLang.w_dices_all", "anytriple"});
    return l;
}

// ---- the toolbar ----

struct Tool {
    const char* button;  // in AllButtons ("" for the background's btnPool)
    QRectF r;
    const char* face;  // the background's look or face
    const char* caption;
    QColor fill;
    bool look;  // a betting button's look with "enable" and "disable"
};

// Each row yields a face in the background and, if it names a button, a hit area at the same
// place. The background also picks the pool button's row by its index, 10, so a row inserted
// before it means changing that index too.
const QList<Tool>& tools() {
    static const QList<Tool> t{
        {"sound_setting", {804, 108, 94, 26}, "face_sound_setting", "sound", kButton, false},
        {"stop_sound", {902, 108, 94, 26}, "face_stop_sound", "mute", kButton, false},
        {"bt_lng", {804, 138, 94, 26}, "bt_lng", "lng", kButton, true},
        {"bt_hd", {902, 138, 94, 26}, "hd", "", kButton, false},
        {"bt_video", {804, 168, 94, 26}, "face_bt_video", "video", kButton, false},
        {"bt_game", {902, 168, 94, 26}, "face_bt_game", "game", kButton, false},
        {"bt_bet", {804, 198, 94, 26}, "face_bt_bet", "bet", kButton, false},
        {"bt_rute", {902, 198, 94, 26}, "face_bt_rute", "rute", kButton, false},
        {"bt_record", {804, 228, 94, 26}, "face_bt_record", "record", kButton, false},
        {"bt_exit", {902, 228, 94, 26}, "face_bt_exit", "exit", kButton, false},
        {"", {804, 258, 94, 26}, "face_btnPool", "panels", kButton, false},
        {"bt_back", {902, 258, 94, 26}, "face_bt_back", "back", kButton, false},
        {"bt_enter_pre", {804, 296, 192, 34}, "bt_enter", "confirm", kConfirm, true},
        {"bt_repeat", {804, 336, 94, 28}, "bt_repeat", "repeat", kButton, true},
        {"bt_cancel", {902, 336, 94, 28}, "bt_cancel_all", "cancel", kRed, true},
        {"bt_cancel_one", {804, 370, 192, 26}, "bt_cancel_one", "cancelOne", kButton, true},
        {"bt_enter_pre1", {4, 356, 74, 56}, "bt_enter1", "confirm", kConfirm, true},
        {"bt_repeat1", {4, 420, 74, 40}, "bt_repeat1", "repeat", kButton, true},
    };
    return t;
}

// A face: a rounded plate with the caption "txt"; a look adds "disable" (greyed) after "enable".
Clip* makeFace(const Tool& t, QList<Caption>& captions) {
    auto* f = new Clip(t.face);
    f->setPos(t.r.topLeft());
    const QRectF local(0, 0, t.r.width(), t.r.height());
    auto* on = new Clip("on", f);
    on->drawRoundRect(local, 5, t.fill, kButtonLine, 1.2);
    auto* off = new Clip("off", f);
    off->drawRoundRect(local, 5, QColor("#2a2f35"), QColor("#4a525a"), 1);
    // Faces higher than 30 get the larger text: the confirm plate of 34 uses 15 px, the repeat
    // plate of 28 uses 12.
    addText(f, "txt", local, t.r.height() > 30 ? 15 : 12, kCream, true)->setWordWrap(true);
    // The path is relative to the background, which holds the faces directly. A tool with an empty
    // caption adds none.
    if (*t.caption) captions.append(Caption{QString(t.face) + ".txt", t.caption});
    if (t.look) {
        f->addLabel("enable", 1);
        f->addStop(1);
        f->addLabel("disable", 2);
        f->addStop(2);
        f->lookOn(1, 2, [f](int frame) {
            f->child("on")->setVisible(frame == 1);
            f->child("off")->setVisible(frame == 2);
            f->textField("txt")->setColor(frame == 1 ? kCream : QColor("#7c858e"));
        });
        // Betting faces start greyed out and stay so until the clip is sent to "enable".
        f->gotoAndStop("disable");
    } else {
        off->setVisible(false);
    }
    return f;
}

// The HD button's look: 1 SD, 2 HD (Latin), 3 and 4 the same in Chinese.
Clip* makeHdLook(const Tool& t) {
    auto* h = new Clip("hd");
    h->setPos(t.r.topLeft());
    h->drawRoundRect(QRectF(0, 0, t.r.width(), t.r.height()), 5, kButton, kButtonLine, 1.2);
    addText(h, "txt", QRectF(0, 0, t.r.width(), t.r.height()), 13, kCream, true);
    h->setTotalFrames(4);
    for (int f = 1; f <= 4; ++f) h->addStop(f);
    h->lookOn(1, 4, [h](int f) {
        // This look takes its language from its own frame rather than from the background's
        // captions, so a change of language has to move it between 1 and 3 or between 2 and 4.
        // Frame 4 shows the HD text in Chinese, in green.
        const QString lng = f >= 3 ? QStringLiteral("cn") : QStringLiteral("en");
        h->setTextOf("txt", text(f % 2 ? "sd" : "hd", lng));
        h->textField("txt")->setColor(f % 2 ? kCream : QColor("#7dffb0"));
    });
    h->gotoAndStop(1);
    return h;
}

// ---- the panels ----

Clip* makeSlide(const QString& name, const QPointF& closed, const QPointF& open, Clip* content) {
    // Wraps the content in a clip whose frames only move it: "move1" opens it over frames 1 to 6,
    // "move2" closes it over 7 to 12. The movement finds the content by name. It starts on frame
    // 1, in the closed place.
    auto* p = new Clip(name);
    p->addChild(content);
    p->setTotalFrames(12);
    p->addLabel("move1", 1);
    p->addStop(6);
    p->addLabel("move2", 7);
    p->addStop(12);
    p->moveOn(content->name(), 1, 6, closed, open);
    p->moveOn(content->name(), 7, 12, open, closed);
    p->gotoAndStop("move1");
    return p;
}

Clip* makeInfoPanel(TableMain& screen) {
    // The content keeps its own language frames apart from the slide's movement frames, so
    // switching the background's language does not by itself translate this panel.
    auto* m = new Clip("move01");
    m->drawRoundRect(QRectF(0, 0, 200, 270), 8, QColor(16, 34, 47, 230), kGold, 1.5);
    m->drawRoundRect(QRectF(200, 110, 14, 50), 4, kPanel, kGold, 1);  // the tab
    QList<Caption> caps;
    addText(m, "title", QRectF(8, 6, 184, 20), 15, kGold, true);
    caps.append(Caption{"title", "table"});
    // Paired by index with the labels below, so both arrays must keep the same length and order.
    // They differ at "bet", which is captioned "betamount".
    const char* rows[] = {"usid", "gameid", "bet", "win", "balance"};
    const char* labelsOf[] = {"usid", "gameid", "betamount", "win", "balance"};
    for (int i = 0; i < 5; ++i) {
        const qreal y = 32 + i * 26;
        addText(m, QStringLiteral("c_%1").arg(rows[i]), QRectF(8, y, 76, 20), 12, kMuted, false,
                Qt::AlignLeft);
        caps.append(Caption{QStringLiteral("c_%1").arg(rows[i]), labelsOf[i]});
        addText(m, rows[i], QRectF(84, y, 110, 20), 14, QColor("#ffffff"), true, Qt::AlignRight);
    }
    addText(m, "c_gametime", QRectF(8, 168, 100, 20), 12, kMuted, false, Qt::AlignLeft);
    caps.append(Caption{"c_gametime", "gametime"});
    auto* gt = new Clip("gametime", m);
    gt->setPos(110, 160);
    addText(gt, "num", QRectF(0, 0, 84, 32), 28, QColor("#ffffff"), true, Qt::AlignRight);
    auto* banner = new Play_or_stop(screen);
    banner->setName("play_or_stop");
    banner->setPos(100, 236);
    banner->setScaleXY(0.6, 0.6);
    m->addChild(banner);
    addLanguageFrames(m, caps);
    m->gotoAndStop("en");
    // Closed at x -200, the body of 200 lies off the left edge and the tab of 14 remains in view.
    return makeSlide("info1", QPointF(-200, 30), QPointF(4, 30), m);
}

Clip* makePoolPanel() {
    auto* p = new Clip("pool");
    p->drawRoundRect(QRectF(0, 0, 210, 150), 8, QColor(16, 34, 47, 230), kGold, 1.5);
    p->drawRoundRect(QRectF(-14, 55, 14, 50), 4, kPanel, kGold, 1);  // the tab
    QList<Caption> caps;
    addText(p, "title", QRectF(8, 4, 194, 18), 13, kGold, true);
    caps.append(Caption{"title", "pools"});
    // Fields count from 1 and labels from 0: the first row is "c1" and "caichi1" with the label
    // "pool0". It is the one set apart by colour and a bold caption. The last row ends at 146.5 of
    // the panel's 150.
    for (int i = 0; i < 8; ++i) {
        const qreal y = 22 + i * 15.5;
        addText(p, QStringLiteral("c%1").arg(i + 1), QRectF(8, y, 120, 16), 11, i ? kMuted : kCream, i == 0,
                Qt::AlignLeft);
        caps.append(Caption{QStringLiteral("c%1").arg(i + 1), QStringLiteral("pool%1").arg(i)});
        addText(p, QStringLiteral("caichi%1").arg(i + 1), QRectF(128, y, 74, 16), 12,
                i ? QColor("#ffffff") : QColor("#ffe08a"), true, Qt::AlignRight);
    }
    addLanguageFrames(p, caps);
    p->gotoAndStop("en");
    // Closed at x 800, the body lies under the right column and the tab shows from 786 to 800.
    // Open at 586, the body ends at 796, just short of the column.
    return makeSlide("pool1", QPointF(800, 40), QPointF(586, 40), p);
}

Clip* makeSmallVideoFrame() {
    auto* s = new Clip("smallvideo");
    // The frame runs 3 outside the close-up on every side; its text stands to the left with a gap
    // of 6.
    const QRectF r = kCloseUp.adjusted(-3, -3, 3, 3);
    s->drawRoundRect(r, 14, QColor(), kGold, 3);
    addText(s, "txt", QRectF(r.x() - 118, r.y() + 4, 112, 34), 12, kGold, true, Qt::AlignRight)
        ->setWordWrap(true);
    return s;
}

Clip* makeBg(TableMain& screen) {
    auto* b = new Clip("SBBg");
    // What the video does not cover: the right column, the bottom, the column left of the board.
    b->drawRect(QRectF(800, 0, 200, 700), kPanel);
    b->drawLine(QPointF(800.5, 0), QPointF(800.5, 592), kPanelLine, 1);
    b->drawRect(QRectF(0, 480, 800, 220), kPanel);
    b->drawRect(QRectF(0, 348, 82, 132), kPanel);
    // Painted after the panels above, so it covers their lower part from 588 down.
    b->drawRect(QRectF(0, 588, 1000, 112), QColor("#0c1a24"));
    QList<Caption> caps;

    Clip* pic = makeBoardPicture();
    // The picture and the words get the same place so that each word falls in its cell.
    pic->setPos(kBetAreaPlace);
    b->addChild(pic);
    Clip* words = makeBoardWords(caps);
    words->setPos(kBetAreaPlace);
    b->addChild(words);

    b->addChild(makeInfoPanel(screen));
    // Must be added before the column, which hides the panel's body while it is closed.
    b->addChild(makePoolPanel());

    // The right column over the pool panel's closed place.
    auto* col = new Clip("column", b);
    col->drawRect(QRectF(801, 0, 199, 592), kPanel);
    col->drawRoundRect(QRectF(806, 6, 188, 94), 6, QColor("#0c1a24"), kPanelLine, 1);
    // Each entry serves as both the field's name and its caption label; the third, "win", is drawn
    // in green.
    const char* money[] = {"balance", "betamount", "win"};
    for (int i = 0; i < 3; ++i) {
        const qreal y = 12 + i * 29;
        addText(b, QStringLiteral("c_%1").arg(money[i]), QRectF(812, y, 70, 24), 13, kMuted, false,
                Qt::AlignLeft);
        caps.append(Caption{QStringLiteral("c_%1").arg(money[i]), money[i]});
        addText(b, money[i], QRectF(872, y - 1, 116, 26), 18, i == 2 ? QColor("#7dffb0") : QColor("#ffffff"),
                true, Qt::AlignRight);
    }
    for (const Tool& t : tools()) {
        if (QLatin1String(t.face) == QLatin1String("hd")) {
            b->addChild(makeHdLook(t));
            continue;
        }
        b->addChild(makeFace(t, caps));
    }
    // The pool button lives in the background because its row has no button name and AllButtons
    // skips it. It has only a hit area, without hover or pressed looks.
    auto* pool = new Button("btnPool");
    pool->setPos(tools().at(10).r.topLeft());
    pool->setHitRect(QRectF(QPointF(0, 0), tools().at(10).r.size()));
    b->addChild(pool);

    Clip* strip = sbroadart::stripClip();
    strip->setPos(kLoadBanPlace);
    b->addChild(strip);
    Clip* v1 = sbroadart::diceView("sbresult1");
    v1->setPos(250, 500);
    b->addChild(v1);
    Clip* v2 = sbroadart::diceView("sbresult2");
    v2->setPos(560, 500);
    b->addChild(v2);
    b->addChild(makeSmallVideoFrame());
    caps.append(Caption{"smallvideo.txt", "closeup"});
    // Comes after the last caption is appended, since the list is copied here. It must also follow
    // the children, whose paths the captions use.
    addLanguageFrames(b, caps);
    b->gotoAndStop("en");
    return b;
}

// ---- the others ----

Button* hitButton(Clip* parent, const QString& name, const QRectF& r) {
    // The "up" state is empty because the visible face is drawn elsewhere; "over" and "down" are
    // translucent veils that let it show through. Both start hidden.
    auto* btn = new Button(name);
    btn->setPos(r.topLeft());
    const QRectF local(0, 0, r.width(), r.height());
    btn->setHitRect(local);
    btn->addChild(new Clip("up"));
    auto* over = new Clip("over");
    over->drawRoundRect(local, 5, QColor(255, 255, 255, 45), QColor(255, 255, 255, 150), 1);
    btn->addChild(over);
    auto* down = new Clip("down");
    down->drawRoundRect(local, 5, QColor(0, 0, 0, 70), QColor(255, 255, 255, 150), 1);
    btn->addChild(down);
    over->setVisible(false);
    down->setVisible(false);
    parent->addChild(btn);
    return btn;
}

Clip* makeAllButtons() {
    auto* a = new Clip("AllButtons");
    for (const Tool& t : tools()) {
        // Skips the row whose button the background creates itself.
        if (!*t.button) continue;
        Button* btn = hitButton(a, t.button, t.r);
        if (QLatin1String(t.button) == QLatin1String("stop_sound")) {
            // The speaker: "on" while sound plays, "off" (struck through) while muted.
            auto* look = new Clip("look", btn);
            look->setPos(t.r.width() - 20, 5);
            QPainterPath sp;
            sp.moveTo(2, 6);
            sp.lineTo(6, 6);
            sp.lineTo(11, 1);
            sp.lineTo(11, 15);
            sp.lineTo(6, 10);
            sp.lineTo(2, 10);
            sp.closeSubpath();
            look->drawPath(sp, kCream);
            auto* cross = new Clip("cross", look);
            cross->drawLine(QPointF(0, 16), QPointF(16, 0), QColor("#ff5050"), 2.5);
            look->addLabel("on", 1);
            look->addStop(1);
            look->addLabel("off", 2);
            look->addStop(2);
            // The speaker is drawn in both states; only the stroke through it depends on the
            // frame.
            look->showOn("cross", 2, 2);
            look->gotoAndStop("on");
        }
    }
    return a;
}

Clip* makeBetArea() {
    auto* a = new Clip("BetArea");
    // Three passes over the cells keep the layers apart for the whole board: highlights at the
    // bottom, then hit areas, then chip anchors. With a single pass, a later cell's highlight
    // would lie over an earlier cell's chips. The clip uses board coordinates, so it has to be
    // placed where the board picture is.
    for (const Cell& c : boardCells()) {
        auto* x = new Clip("xiaoguo_" + c.spot, a);
        x->setPos(c.r.topLeft());
        auto* lit = new Clip("lit", x);
        const QRectF local(0, 0, c.r.width(), c.r.height());
        lit->drawRoundRect(local, 4, QColor(255, 214, 64, 120), QColor("#ffd740"), 3);
        x->addLabel("hide", 1);
        x->addStop(1);
        x->addLabel("show", 2);
        x->addStop(2);
        x->showOn("lit", 2, 2);
        x->gotoAndStop("hide");
    }
    for (const Cell& c : boardCells()) hitButton(a, "btn_" + c.spot, c.r);
    for (const Cell& c : boardCells()) {
        auto* d = new Clip("dot_" + c.spot, a);
        // For "small", centred at 47 with its top at 40, the anchor is at (57, 62).
        d->setPos(c.r.center().x() + kDotRight, c.r.top() + kDotDown);
    }
    return a;
}

// One clip per die k and final face v, so the result is chosen by which clip is played, not by a
// parameter. Dice stand 66 apart, which leaves 2 between their dark plates.
Clip* makeDiceClip(int k, int v) {
    auto* c = new Clip(QStringLiteral("dice%1_%2").arg(k).arg(v));
    c->setPos((k - 1) * 66, 0);
    auto* plate = new Clip("plate", c);
    plate->drawRoundRect(QRectF(-4, -4, 64, 64), 10, QColor(0, 0, 0, 120));
    Clip* d = boardart::dieClip("die", 56);
    c->addChild(d);
    c->setTotalFrames(14);
    c->addLabel("hide", 1);
    c->addStop(1);
    c->addLabel("play", 2);
    c->addStop(14);
    // The remainder plus 1 keeps the rolling face within 1 to 6. For k = 1 and v = 3, frame 2
    // shows 1, frame 13 shows 6 and frame 14 settles on 3.
    c->lookOn(1, 14, [c, d, v, k](int f) {
        const bool on = f >= 2;
        c->child("plate")->setVisible(on);
        d->setVisible(on);
        if (!on) return;
        // Rolling faces that settle on v, each die a little out of step.
        d->gotoAndStop(f >= 14 ? v : (v + f + k) % 6 + 1);
        // The die hops 6 to the left whenever f + k is odd, so neighbouring dice hop on alternate
        // frames. The last frame puts it back at 0.
        d->setPos(0, f >= 14 ? 0 : ((f + k) % 2 ? -6 : 0));
    });
    c->gotoAndStop("hide");
    return c;
}

Clip* makeSbresult() {
    auto* s = new Clip("Sbresult");
    // The six clips of one die lie on the same spot, so the previous result must be hidden before
    // another face is played.
    for (int k = 1; k <= 3; ++k)
        for (int v = 1; v <= 6; ++v) s->addChild(makeDiceClip(k, v));
    return s;
}

Clip* makeTableInfo() {
    auto* t = new Clip("TableInfo");
    const char* names[] = {"_user_name",  "_tb_num",    "_game_num",           "_money_output",
                           "_money_left", "_money_won", "_money_left_currency"};
    int i = 0;
    // Each name becomes a holder with a field "num" inside, so a value is written to the holder's
    // "num" and not to the holder.
    for (const char* n : names) {
        auto* h = new Clip(n, t);
        h->setPos(0, 20 * i++);
        addText(h, "num", QRectF(0, 0, 160, 18), 12, QColor("#ffffff"));
    }
    return t;
}

Clip* makePoolLimit() {
    auto* p = new Clip("PoolLimit");
    int i = 0;
    // The row counter is shared by the calls: "caichi1" follows the seven "taihong" rows at 126,
    // and "tatolLimit" comes last at 270.
    auto add = [&](const QString& n) { addText(p, n, QRectF(0, 18 * i++, 160, 16), 11, QColor("#ffffff")); };
    for (int k = 1; k <= 7; ++k) add(QStringLiteral("taihong%1").arg(k));
    for (int k = 1; k <= 8; ++k) add(QStringLiteral("caichi%1").arg(k));
    add("tatolLimit");
    return p;
}

Clip* makeVolomOption() {
    auto* v = new Clip("VolomOption");
    // Draws nothing; its current frame merely records a state, starting at "notPlay".
    auto* s = new Clip("stop_sound", v);
    s->addLabel("play", 1);
    s->addStop(1);
    s->addLabel("notPlay", 2);
    s->addStop(2);
    s->gotoAndStop("notPlay");
    return v;
}

Clip* makeGameTime() {
    auto* g = new Clip("GameTime");
    addText(g, "num", QRectF(0, 0, 74, 20), 14, QColor("#ffffff"));
    return g;
}

Clip* makeLuziLayout() {
    auto* l = new Clip("LuZiPoistion");
    // These clips are empty and serve as position marks: "luxy_2_3" stands at (110, 20).
    for (int r = 1; r <= kLuziRows; ++r)
        for (int c = 1; c <= 3; ++c) {
            auto* m = new Clip(QStringLiteral("luxy_%1_%2").arg(r).arg(c), l);
            m->setPos(10 + (c - 1) * 50, (r - 1) * 20);
        }
    return l;
}

Clip* makeShowLu() {
    auto* s = new Clip("ShowLu");
    addText(s, "infoLu", QRectF(0, 0, 48, 18), 13, QColor("#ffffff"), true);
    return s;
}

}  // namespace

// Searches by exact name and returns board coordinates. An unknown spot gives a null rectangle,
// which would put a text at the board's corner with no width.
QRectF spotRect(const QString& spot) {
    for (const Cell& c : boardCells())
        if (c.spot == spot) return c.r;
    return QRectF();
}

SymbolLibrary& library() {
    SymbolLibrary& lib = sbroadart::library();
    // "BetArea" stands for the whole batch: once it is present, nothing is added again. Another
    // symbol registered earlier under that name would keep the rest out.
    if (lib.contains("BetArea")) return lib;
    lib.add("AllButtons", makeAllButtons);
    lib.add("BetArea", makeBetArea);
    lib.add("Sbresult", makeSbresult);
    lib.add("TableInfo", makeTableInfo);
    lib.add("PoolLimit", makePoolLimit);
    lib.add("VolomOption", makeVolomOption);
    lib.add("GameTime", makeGameTime);
    lib.add("LuZiPoistion", makeLuziLayout);
    lib.add("ShowLu", makeShowLu);
    return lib;
}

// Not in the library, because building it needs the screen for the banner in the info panel. Each
// call builds a new clip, returned without a parent.
Clip* newBg(TableMain& screen) { return makeBg(screen); }

}  // namespace lt::sbart
