// The table screens' art: background, toolbar, board, highlights and the small panels.
#include "tables/card/art/screenart.h"

#include "tables/card/art/artkit.h"
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"

#include "games/spots.h"
#include "platform/stage/symbollibrary.h"

#include <QPainterPath>

namespace lt::cardart {

using namespace kit;
using spots::CardSpot;

namespace {

bool isDragonTiger(Game kind) { return kind == Game::DragonTiger; }

// ---------------------------------------------------------------- layout (screen coordinates)

// The toolbar's buttons and the face that the background draws for each.
struct ToolButton {
    // Becomes the child name of the hit area in makeToolbar and the entry in toolbarButtons, so it
    // is an identifier and not a caption.
    QString name;
    // Screen coordinates; makeBg subtracts bgPlace and makeToolbar subtracts toolbarPlace, so face
    // and hit area coincide once both clips stand at those places.
    QRectF rect;
    QString face;   // face clip of the background ("" for a caption face made here)
    QString label;  // caption of a plain face
};

// One table feeds three callers: makeBg draws the faces, makeToolbar lays the hit areas over them,
// and toolbarButtons lists the names. Moving a rectangle here moves face and hit area together.
// The game changes some names, faces and captions, so the list is built anew for each call.
QList<ToolButton> toolButtons(Game kind) {
    const bool dt = isDragonTiger(kind);
    QList<ToolButton> b{
        {"bt_back", {4, 2, 60, 26}, "", "back"},
        {"bt_lng", {68, 2, 60, 26}, "btnLngMc", ""},
        {"bt_video1", {132, 2, 60, 26}, "", "video"},
        {"bt_hd", {196, 2, 60, 26}, "hd", ""},
        {dt ? "bt_game1" : "bt_game", {260, 2, 60, 26}, "", "game"},
        {"bt_bet", {324, 2, 60, 26}, "", "bet"},
        {"bt_record", {388, 2, 60, 26}, "", "record"},
        {"bt_rute", {452, 2, 60, 26}, "", "rute"},
        {"zt_btn_1", {804, 2, 46, 26}, dt ? "" : "bt_zt1", "table"},
        {"zt_btn_2", {852, 2, 46, 26}, dt ? "" : "bt_zt2", "table"},
        {"zt_btn_3", {900, 2, 46, 26}, dt ? "" : "bt_zt3", "table"},
        {"btn_mutil", {948, 2, 48, 26}, "", "multi"},
        {"csBtn", {770, 482, 74, 24}, "", "service"},
        {"sound_setting", {846, 482, 74, 24}, "", "sound"},
        {"stop_sound", {922, 482, 74, 24}, "", "mute"},
        {"bt_exit", {770, 510, 74, 24}, "", "exit"},
        {"bt_enter_pre", {258, 430, 120, 30}, "confirmBtn", ""},
        {"bt_repeat", {258, 463, 120, 30}, "repeatBtn", ""},
        {"bt_cancel", {258, 496, 120, 30}, "cancelBtn", ""},
        {"btn_playerlu", {4, 482, 96, 24}, "", dt ? "ask_d" : "ask_b"},
        {"btn_bankerlu", {4, 510, 96, 24}, "", dt ? "ask_t" : "ask_p"},
        {"btn_lu1", {4, 536, 64, 22}, "", "lu1"},
        {"btn_lu2", {72, 536, 64, 22}, "", "lu2"},
    };
    // Fills the cell to the right of bt_exit, x 846 to 920 in the row at y 510, which baccarat
    // leaves empty.
    if (dt) b.append({"full_mc", {846, 510, 74, 24}, "", "full"});
    return b;
}

// Ask-road icons: banker01, 03, 05 (next hand banker / dragon) beside btn_playerlu, which previews that
// hand; banker02, 04, 06 beside btn_bankerlu.
QPointF iconCentre(int k) {
    // Integer division pairs the icons into three columns 24 apart, and odd k takes the upper row.
    // For example k = 3 gives column 1 and (138, 494), while k = 6 gives column 2 and (162, 522).
    const int column = (k - 1) / 2;
    const bool bankerNext = k % 2 == 1;
    return QPointF(114 + 24 * column, bankerNext ? 494 : 522);
}

constexpr QRectF kInfoRect(800, 32, 200, 196);
constexpr QRectF kPoolRect(800, 232, 200, 160);
constexpr QPointF kMaskedPlace(0, 690);  // screen
constexpr QPointF kBtnPoolPlace(140, 536);

// ---------------------------------------------------------------- the board

// A spot's look, keyed by its areaName; which button and highlight it is, and whether it takes clicks,
// is the games' spot table.
struct SpotLook {
    // Must equal the areaName in the games' spot table, since lookOf finds the look by comparing
    // the two strings.
    QString area;
    QRectF rect;     // screen
    // An absolute screen point, not an offset from rect; makeBetArea makes it relative to the
    // board.
    QPointF anchor;  // chip anchor, screen
    QString cn, en;
    QColor fill;
};

// The lists are function statics, built at the first call and kept until the program ends. That is
// why lookOf can hand out references into them.
const QList<SpotLook>& spotLooks(Game kind) {
    static const QList<SpotLook> bjl{
        {"Player", {180, 345, 140, 80}, {250, 390}, "闲", "PLAYER", QColor(29, 100, 200, 190)},
        {"Banker", {460, 345, 140, 80}, {530, 390}, "庄", "BANKER", QColor(200, 40, 45, 190)},
        {"Tie", {320, 345, 140, 80}, {390, 390}, "和", "TIE", QColor(34, 145, 74, 190)},
        {"Small", {897, 400, 98, 50}, {946, 432}, "小", "SMALL", QColor(70, 80, 92, 230)},
        {"Big", {800, 400, 97, 50}, {848, 432}, "大", "BIG", QColor(70, 80, 92, 230)},
        {"Pd", {40, 345, 140, 80}, {110, 390}, "闲对", "PLAYER PAIR", QColor(20, 60, 130, 190)},
        {"Bd", {600, 345, 140, 80}, {670, 390}, "庄对", "BANKER PAIR", QColor(130, 25, 30, 190)},
    };
    // Declared before the list because several spots share a colour: red and black serve both
    // sides, while the odd and even spots take the darker shade of their side.
    const QColor dragon(185, 35, 40, 190), tiger(29, 95, 190, 190), tie(34, 145, 74, 190);
    const QColor dragonSide(120, 25, 30, 200), tigerSide(20, 60, 125, 200);
    const QColor red(205, 30, 35, 215), black(20, 20, 24, 215);
    static const QList<SpotLook> lh{
        {"Tiger", {150, 318, 170, 78}, {250, 380}, "虎", "TIGER", tiger},
        {"Dragon", {460, 318, 170, 78}, {530, 380}, "龙", "DRAGON", dragon},
        {"Tie", {320, 318, 140, 78}, {390, 380}, "和", "TIE", tie},
        {"DragonRed", {20, 437, 100, 40}, {70, 450}, "龙红", "DRAGON RED", red},
        {"TigerRed", {856, 437, 104, 40}, {910, 450}, "虎红", "TIGER RED", red},
        {"DragonOdd", {58, 398, 100, 39}, {110, 415}, "龙单", "DRAGON ODD", dragonSide},
        {"TigerOdd", {856, 398, 104, 39}, {865, 415}, "虎单", "TIGER ODD", tigerSide},
        {"DragonBlack", {120, 437, 100, 40}, {170, 450}, "龙黑", "DRAGON BLACK", black},
        {"TigerBlack", {752, 437, 104, 40}, {800, 450}, "虎黑", "TIGER BLACK", black},
        {"DragonEven", {158, 398, 100, 39}, {210, 415}, "龙双", "DRAGON EVEN", dragonSide},
        {"TigerEven", {752, 398, 104, 39}, {760, 415}, "虎双", "TIGER EVEN", tigerSide},
    };
    return isDragonTiger(kind) ? lh : bjl;
}

// A linear search over the look table of one game. An unknown area logs a warning and yields the
// empty look, so the caller still gets a valid reference, but one with a null rectangle and no
// captions.
const SpotLook& lookOf(Game kind, const QString& area) {
    for (const SpotLook& s : spotLooks(kind))
        if (s.area == area) return s;
    qWarning() << "card art: no look for the spot" << area;
    // Static, because the function returns a reference and a local object would be gone by the
    // time the caller read it.
    static const SpotLook none{};
    return none;
}

// The spot table decides which buttons exist and their order; the look table only supplies place,
// colours and words. Each spot adds two children to the board, its button and its chip anchor.
Clip* makeBetArea(Game kind) {
    auto* board = new Clip("BetArea");
    const QPointF at = betAreaPlace(kind);
    for (const CardSpot& spot : spots::cardBoard(kind)) {
        const SpotLook& s = lookOf(kind, spot.areaName);
        auto* b = new Button(spot.art);
        // Subtracting the board's own place turns the screen rectangle into board coordinates. The
        // button is then positioned at its corner, and everything inside it is drawn from (0, 0).
        const QRectF r = s.rect.translated(-at);
        b->setPos(r.topLeft());
        const QRectF local(0, 0, r.width(), r.height());
        b->drawRoundRect(local.adjusted(1, 1, -1, -1), 8, s.fill, QColor(255, 236, 170, 220), 1.5);
        // Splits the spots into two text sizes. The main baccarat spots are 80 high and get 24 and
        // 12 pixels; Small and Big are 50 high and get 14 and 10.
        const bool large = r.height() >= 60;
        const int cnPx = large ? 24 : 14;
        const int enPx = large ? 12 : 10;
        const qreal cnH = cnPx * 1.3, enH = enPx * 1.3;
        // Centres the two text lines as one block. At height 80 the lines take 31.2 and 15.6, so
        // top is (80 - 46.8) / 2 = 16.6.
        const qreal top = (r.height() - cnH - enH) / 2;
        addText(b, "cn", QRectF(0, top, r.width(), cnH), cnPx, QColor("#ffffff"), true, Qt::AlignCenter,
                s.cn);
        addText(b, "en", QRectF(0, top + cnH, r.width(), enH), enPx, QColor("#ffe9b0"), true, Qt::AlignCenter,
                s.en);
        // The whole rectangle takes the click, although the drawing is inset by one pixel.
        // Neighbouring spots therefore meet without a dead gap between them.
        b->setHitRect(local);
        board->addChild(b);
        // The chip anchor, as the chip overlays read it: a child of the board.
        auto* boardDot = new Clip("dot_" + s.area);
        // Named by area and not by the button's art, and placed in board coordinates because its
        // parent is the board.
        boardDot->setPos(s.anchor - at);
        board->addChild(boardDot);
    }
    return board;
}

// A highlight: "hide" (frame 1), "show" (frame 2, a gold frame), "flash" (frames 3..10, blinking, looped).
Clip* makeHighlight(const QString& name, const QRectF& r) {
    auto* k = new Clip(name);
    k->setPos(r.topLeft());
    const QRectF local(0, 0, r.width(), r.height());
    auto* ring = new Clip("ring");
    ring->drawRoundRect(local.adjusted(-1, -1, 1, 1), 9, QColor(), QColor("#ffd84a"), 3.5);
    k->addChild(ring);
    auto* glow = new Clip("glow");
    glow->drawRoundRect(local.adjusted(1, 1, -1, -1), 8, QColor(255, 230, 110, 110));
    k->addChild(glow);
    k->addLabel("hide", 1);
    k->addLabel("show", 2);
    k->addLabel("flash", 3);
    // The last label is on frame 3, so the length has to be given for frames 4 to 10 to exist.
    k->setTotalFrames(10);
    // The ring alone marks the steady "show" frame. In the flash, ring and glow are both lit on
    // frames 3 to 6 and both dark on 7 to 10, which gives an even blink of four frames each.
    k->showOn("ring", 2, 2);
    k->showOn("ring", 3, 6);
    k->showOn("glow", 3, 6);
    // Stops on frames 1 and 2 keep "hide" from running into "show" and "show" into the flash. The
    // flash range has no stop, so it keeps going.
    k->addStop(1);
    k->addStop(2);
    // Closes the loop by jumping from frame 10 back to frame 3; without it the clip would not
    // return to the "flash" label. The action belongs to the same clip whose pointer it captures.
    k->addFrameAction(10, [k] { k->gotoAndPlay(QStringLiteral("flash")); });
    k->gotoAndStop("hide");
    return k;
}

// Uses the same spot table and the same screen rectangles as makeBetArea, but relative to
// betXGPlace. The two clips line up only when each stands at its own place.
Clip* makeBetXG(Game kind) {
    auto* xg = new Clip("BetXG");
    const QPointF at = betXGPlace(kind);
    for (const CardSpot& spot : spots::cardBoard(kind))
        xg->addChild(makeHighlight(spot.highlight(), lookOf(kind, spot.areaName).rect.translated(-at)));
    return xg;
}

// ---------------------------------------------------------------- the background

// A slide panel: "move1" (frame 1, out of view) plays to frame 6 (in view), "move2" (frame 7) to
// frame 12 (out). The content clip moves in from the right.
Clip* makeSlide(const QString& name, const QRectF& r, Clip* content) {
    // The outer clip stays where it is and acts as a window; only the content moves inside it. The
    // movement finds the content by name, so the content must be named before it is passed in.
    auto* s = new Clip(name);
    s->setPos(r.topLeft());
    // Clips the content to the panel's rectangle, so that the part still outside does not show
    // while it slides.
    s->setMaskRect(QRectF(0, 0, r.width(), r.height()));
    s->addChild(content);
    // Ten pixels more than the width puts the content wholly beyond the mask: a panel 200 wide
    // waits at x = 210.
    const QPointF out(r.width() + 10, 0), in(0, 0);
    s->addLabel("move1", 1);
    s->addLabel("move2", 7);
    s->moveOn(content->name(), 1, 6, out, in);
    s->moveOn(content->name(), 7, 12, in, out);
    // Frame 6 holds the panel in view and frame 12 holds it out. Without the first stop, playing
    // "move1" would run straight on into "move2" and slide the panel out again.
    s->addStop(6);
    s->addStop(12);
    s->gotoAndStop("move1");
    return s;
}

// A holder with a text field num.
TextField* addHolder(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    // The extra clip makes the value reachable by the path name.num. The text box starts at the
    // holder's own origin, so moving the holder moves the text with it.
    auto* h = new Clip(name);
    h->setPos(r.topLeft());
    parent->addChild(h);
    return addText(h, "num", QRectF(0, 0, r.width(), r.height()), px, color, true, align);
}

// Builds the rows from one list: a caption on the left, whose key goes into captions, and a holder
// for the value on the right. The values start empty; the language frames only touch the captions.
Clip* makeInfo2() {
    auto* c = new Clip("info2");
    const qreal w = kInfoRect.width();
    c->drawRoundRect(QRectF(0, 0, w, kInfoRect.height()), 8, QColor("#0d1c28"), kGold, 1.2);
    QList<Caption> captions;
    struct Row {
        QString holder, label;
    };
    const QList<Row> rows{{"_game_num", "game_num"},  {"_tb_num", "tb_num"},     {"_user_name", "user"},
                          {"_money_left", "balance"}, {"_money_output", "bets"}, {"_money_won", "won"},
                          {"gametime", "time"}};
    const qreal pitch = 19;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows are 19 high from y = 6, so the seventh, i = 6, starts at 120.
        const qreal y = 6 + i * pitch;
        const QString cap = "cap" + QString::number(i + 1);
        addText(c, cap, QRectF(6, y, 66, pitch), 12, kMuted, false, Qt::AlignLeft | Qt::AlignVCenter);
        captions << Caption{cap, rows.at(i).label};
        // Shades every second row with a faint band, inset by two pixels so that it stays inside
        // the panel's border.
        if (i % 2 == 1) c->drawRect(QRectF(2, y, w - 4, pitch), QColor(255, 255, 255, 12));
        const Row& r = rows.at(i);
        // The balance shares its row with the currency: the amount ends at x = 158 and the
        // currency runs from 160 to 196. The other full rows give the value all 122 pixels.
        if (r.holder == "_money_left") {
            addHolder(c, r.holder, QRectF(74, y, 84, pitch), 13, kGold);
            addHolder(c, "_money_left_currency", QRectF(160, y, 36, pitch), 11, kMuted);
        } else if (r.holder == "gametime") {
            addHolder(c, r.holder, QRectF(74, y, 60, pitch), 16, QColor("#ffffff"));
        } else {
            addHolder(c, r.holder, QRectF(74, y, 122, pitch), r.holder == "_game_num" ? 11 : 13, kCream);
        }
    }
    // The round banner's place; newBg puts a Play_or_stop here.
    auto* slot = new Clip("play_or_stop");
    // Centred below the rows: with seven rows y is 6 + 133 + 24 = 163. The position follows the
    // row count, so adding a row pushes the slot down.
    slot->setPos(w / 2, 6 + rows.size() * pitch + 24);
    slot->setScaleXY(0.58, 0.58);
    c->addChild(slot);
    // Comes after the loop because captions must be complete by then, and each path in it must
    // name a field that has been added.
    addLanguageFrames(c, captions);
    c->gotoAndStop("en");
    return c;
}

Clip* makePool2(Game kind) {
    auto* c = new Clip("pool2");
    const qreal w = kPoolRect.width();
    c->drawRoundRect(QRectF(0, 0, w, kPoolRect.height()), 8, QColor("#0d1c28"), kGold, 1.2);
    QList<Caption> captions{{"capLimits", "limits"}, {"capPool", "pool"}};
    addText(c, "capLimits", QRectF(58, 4, 92, 18), 12, kGold, true);
    addText(c, "capPool", QRectF(150, 4, 46, 18), 12, kGold, true);
    c->drawLine(QPointF(6, 23), QPointF(w - 6, 23), kPanelLine, 1);
    const bool dt = isDragonTiger(kind);
    // The order sets the numbers of the fields: limit1 and caichi1 belong to tiger in dragon tiger
    // but to player in baccarat. Reordering the list would put values beside the wrong captions.
    const QStringList kinds =
        dt ? QStringList{"tiger", "dragon", "tie"} : QStringList{"player", "banker", "tie", "ppair", "bpair"};
    const qreal pitch = 20;
    for (int i = 0; i < kinds.size(); ++i) {
        const qreal y = 26 + i * pitch;
        const QString cap = "cap" + QString::number(i + 1);
        addText(c, cap, QRectF(6, y, 52, pitch), 12, kMuted, false, Qt::AlignLeft | Qt::AlignVCenter);
        captions << Caption{cap, kinds.at(i)};
        // Counts from 1 like the caption names, so row i = 0 holds cap1, limit1 and caichi1.
        const QString n = QString::number(i + 1);
        addText(c, "limit" + n, QRectF(58, y, 92, pitch), 11, kCream, true, Qt::AlignLeft | Qt::AlignVCenter);
        addText(c, "caichi" + n, QRectF(150, y, 46, pitch), 11, kCream, true,
                Qt::AlignRight | Qt::AlignVCenter);
    }
    if (!dt) {
        // Four pixels below the last row: with five kinds y is 26 + 100 + 4 = 130, and the row
        // ends at 150 inside the panel's 160. Dragon tiger has no such row, and so no limit10
        // field.
        const qreal y = 26 + kinds.size() * pitch + 4;
        addText(c, "capTel", QRectF(6, y, 52, pitch), 12, kMuted, false, Qt::AlignLeft | Qt::AlignVCenter);
        captions << Caption{"capTel", "tel"};
        addText(c, "limit10", QRectF(58, y, 138, pitch), 11, kCream, true, Qt::AlignLeft | Qt::AlignVCenter);
    }
    addLanguageFrames(c, captions);
    c->gotoAndStop("en");
    return c;
}

// btnPool: the handle move0 and the strip pr (pool, road). "move01" (frame 1, strip open) plays to
// frame 6 (strip folded away), "move02" (frame 7) back to frame 12 (open).
Clip* makeBtnPool(const QPointF& at, QList<Caption>& captions) {
    // Besides building the clip, this appends the two button captions to the caller's list. Their
    // paths start at btnPool because makeBg resolves them from the background, so the list must be
    // passed on only after this call.
    auto* p = new Clip("btnPool");
    p->setPos(at);
    auto* inner = new Clip("btnPool2");
    p->addChild(inner);
    auto* move0 = new Button("move0");
    move0->drawRoundRect(QRectF(0, 0, 22, 22), 5, kButton, kGold, 1.2);
    for (int i = 0; i < 3; ++i) move0->drawLine(QPointF(6, 7 + 4 * i), QPointF(16, 7 + 4 * i), kGold, 1.6);
    // The handle is a sibling of pr and not its child, so it stays visible while the strip is
    // hidden.
    inner->addChild(move0);
    auto* pr = new Clip("pr");
    pr->setPos(26, 0);
    inner->addChild(pr);
    auto* pool = new Button("pool");
    pool->drawRoundRect(QRectF(0, 0, 52, 22), 5, kButton, kButtonLine, 1.2);
    addText(pool, "txt", QRectF(0, 0, 52, 22), 11, kCream, true);
    pr->addChild(pool);
    auto* road = new Button("road");
    road->setPos(56, 0);
    road->drawRoundRect(QRectF(0, 0, 52, 22), 5, kButton, kButtonLine, 1.2);
    addText(road, "txt", QRectF(0, 0, 52, 22), 11, kCream, true);
    pr->addChild(road);
    captions << Caption{"btnPool.btnPool2.pr.pool.txt", "pool_btn"}
             << Caption{"btnPool.btnPool2.pr.road.txt", "road_btn"};

    p->addLabel("move01", 1);
    p->addLabel("move02", 7);
    // The two ranges leave out frames 6 and 7, where the strip is hidden entirely and not just
    // faint. It fades to 0.1 before vanishing, and comes back at 0.3 on frame 8.
    p->showOn("btnPool2.pr", 1, 5);
    p->showOn("btnPool2.pr", 8, 12);
    p->fadeOn("btnPool2.pr", 1, 5, 1, 0.1);
    p->fadeOn("btnPool2.pr", 8, 12, 0.3, 1);
    // The stop at 6 holds the strip folded and the one at 12 holds it open; each half plays from
    // its own label.
    p->addStop(6);
    p->addStop(12);
    p->gotoAndStop("move01");
    return p;
}

// Ask-road icon k: "hong" (red) and "lan" (blue); big eye road a ring, small road a dot, cockroach
// road a slash. Hidden until the road panel sets it.
Clip* makeIcon(int k) {
    auto* icon = new Clip("banker0" + QString::number(k));
    // Pairs the icons by road: k of 1 and 2 gives 0, 3 and 4 gives 1, 5 and 6 gives 2. The pairing
    // is the same as the columns in iconCentre.
    const int road = (k - 1) / 2;
    icon->addLabel("hong", 1);
    icon->addLabel("lan", 2);
    icon->lookOn(1, 2, [icon, road](int frame) {
        const QColor c = frame == 1 ? QColor("#e2262c") : QColor("#2a6ee6");
        // The look is drawn on the icon itself, so the old colour has to be removed before the new
        // one is drawn.
        icon->clearDrawing();
        if (road == 0)
            icon->drawEllipse(QRectF(-7, -7, 14, 14), QColor(), c, 3);
        else if (road == 1)
            icon->drawEllipse(QRectF(-7, -7, 14, 14), c);
        else
            icon->drawLine(QPointF(-6, 7), QPointF(6, -7), c, 3.5);
    });
    icon->gotoAndStop("hong");
    icon->setVisible(false);
    return icon;
}

// A table-button mark (baccarat): frame 1 the open look, "disable" (frame 2) greyed.
Clip* makeTableMark(int n, const QRectF& r) {
    // The name must match the face in toolButtons, because makeBg reaches the text through the
    // path face + ".txt".
    auto* m = new Clip("bt_zt" + QString::number(n));
    m->setPos(r.topLeft());
    auto* txt = addText(m, "txt", QRectF(0, 0, r.width(), r.height()), 11, kCream, true);
    m->addLabel("enable", 1);
    m->addLabel("disable", 2);
    // The callback changes only the box and the text colour. The words come from the background's
    // language frames, so open state and language can change independently.
    m->lookOn(1, 2, [m, txt, r](int frame) {
        m->clearDrawing();
        const bool open = frame == 1;
        m->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 5, open ? QColor("#17553a") : QColor("#2b3036"),
                         open ? kGold : QColor("#59616b"), 1.2);
        txt->setColor(open ? kCream : QColor("#7d8792"));
    });
    m->gotoAndStop(1);
    return m;
}

// The video-quality face: frames 1 and 2 in English, 3 and 4 in Chinese.
Clip* makeHd(const QRectF& r) {
    auto* hd = new Clip("hd");
    hd->setPos(r.topLeft());
    hd->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 5, kButton, kButtonLine, 1.2);
    addText(hd, "txt", QRectF(0, 0, r.width(), r.height()), 12, kCream, true);
    // There are no labels to fix the length here, and all four frames are needed for the two
    // qualities in two languages.
    hd->setTotalFrames(4);
    static const QStringList texts{"SD", "HD", "标清", "高清"};
    // Frames count from 1 and the list from 0, so frame 3 shows index 2, the Chinese text for SD.
    hd->lookOn(1, 4, [hd](int frame) { hd->setTextOf("txt", texts.at(frame - 1)); });
    hd->gotoAndStop(1);
    return hd;
}

// The language-button face: "cn" and "en".
Clip* makeLngMark(const QRectF& r, bool withBadge) {
    auto* m = new Clip("btnLngMc");
    m->setPos(r.topLeft());
    m->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 5, kButton, kButtonLine, 1.2);
    // Leaves 20 pixels free for the dragon tiger badge. On a button 60 wide the text ends at 40,
    // and the badge, centred at 49 with radius 9, covers 40 to 58.
    const qreal w = withBadge ? r.width() - 20 : r.width();
    addText(m, "txt", QRectF(0, 0, w, r.height()), 12, kCream, true);
    m->addLabel("cn", 1);
    m->addLabel("en", 2);
    m->textOn("txt", 1, 1, QStringLiteral("中文"));
    m->textOn("txt", 2, 2, QStringLiteral("English"));
    m->gotoAndStop("en");
    return m;
}

// Dragon tiger's language badge: frames 1 (simplified), 2 (traditional), 3 (English).
Clip* makeBbb(const QPointF& centre) {
    auto* b = new Clip("bbb");
    // The position is the centre of the badge: circle and text are drawn from -9 to 9 around the
    // origin.
    b->setPos(centre);
    b->drawEllipse(QRectF(-9, -9, 18, 18), kGold);
    addText(b, "txt", QRectF(-9, -9, 18, 18), 10, QColor("#1a1a1a"), true);
    b->setTotalFrames(3);
    b->textOn("txt", 1, 1, QStringLiteral("简"));
    b->textOn("txt", 2, 2, QStringLiteral("繁"));
    b->textOn("txt", 3, 3, QStringLiteral("EN"));
    b->gotoAndStop(1);
    return b;
}

// Works in two stages. First it builds all children and collects in captions the path and text key
// of each translatable field; then it registers a language callback that fills those paths. A new
// caption has to be added to the list before that callback copies it.
Clip* makeBg(Game kind) {
    const bool dt = isDragonTiger(kind);
    auto* bg = new Clip(bgSymbol(kind));
    const QPointF at = bgPlace(kind);
    // L and P turn screen rectangles and points into the background's own coordinates, so the
    // layout above can stay in screen units.
    auto L = [at](const QRectF& r) { return r.translated(-at); };
    auto P = [at](const QPointF& p) { return p - at; };

    // Backdrops: the video shows through the top-left 800 x 480.
    bg->drawRect(L({0, 0, 516, 30}), QColor(0, 0, 0, 150));
    bg->drawRect(L({800, 0, 200, 480}), kPanel);
    bg->drawLine(P({800, 0}), P({800, 480}), kGold, 1);
    bg->drawRect(L({0, 480, 1000, 80}), QColor("#0c1a26"));
    bg->drawLine(P({0, 480}), P({1000, 480}), kGold, 1);
    bg->drawRect(L(roadStrip()), QColor("#091520"));
    bg->drawLine(P({0, 560}), P({1000, 560}), kPanelLine, 1);
    bg->drawRoundRect(L({804, 32, 192, 360}), 8, QColor("#0f2a3c"), kPanelLine, 1);
    // The ask-road icons' places.
    for (int k = 1; k <= 6; ++k) {
        // Uses the same centres as the icons added further down, so each icon sits in the middle
        // of its circle.
        const QPointF c = P(iconCentre(k));
        bg->drawEllipse(QRectF(c.x() - 9, c.y() - 9, 18, 18), QColor("#13283a"), kPanelLine, 1);
    }

    QList<Caption> captions;
    addText(bg, "title", L({390, 544, 360, 16}), 13, kGold, true);
    captions << Caption{"title", dt ? "title_lh" : "title_bjl"};

    // Faces of the toolbar's buttons.
    for (const ToolButton& b : toolButtons(kind)) {
        // The special faces are tested by name before the general non-empty case, which would
        // otherwise treat them as confirm, repeat or cancel buttons. An empty face falls through
        // to the plain captioned one.
        if (b.face == "btnLngMc") {
            bg->addChild(makeLngMark(L(b.rect), dt));
            if (dt)
                bg->addChild(
                    makeBbb(P(b.rect.topLeft()) + QPointF(b.rect.width() - 11, b.rect.height() / 2)));
        } else if (b.face == "hd") {
            Clip* hd = makeHd(L(b.rect));
            bg->addChild(hd);
        } else if (b.face.startsWith("bt_zt")) {
            const int n = b.face.right(1).toInt();
            bg->addChild(makeTableMark(n, L(b.rect)));
            // The prefix is taken from the path once the loop is done: index 5 of "bt_zt2.txt" or
            // index 7 of "zt_btn_2Face.txt", both "2". Renaming these faces would shift the digit.
            captions << Caption{b.face + ".txt", "table", "", ""};
        } else if (!b.face.isEmpty()) {
            const QColor fill = b.name == "bt_enter_pre" ? QColor("#1f7a3c")
                                : b.name == "bt_cancel"  ? QColor("#8a2a22")
                                                         : QColor("#7a5a12");
            addFace(bg, b.face, L(b.rect), fill, kGold, 14);
            captions << Caption{b.face + ".txt", b.name == "bt_enter_pre" ? "confirm"
                                                 : b.name == "bt_repeat"  ? "repeat"
                                                                          : "cancel"};
        } else {
            // The suffix gives the drawn face a name of its own, different from the hit area of
            // the same button in makeToolbar.
            const QString face = b.name + "Face";
            const QColor fill = b.name == "bt_exit" ? QColor("#6e1f1f") : kButton;
            addFace(bg, face, L(b.rect), fill, kButtonLine, 11);
            captions << Caption{face + ".txt", b.label};
        }
    }
    // Table buttons carry their number: "1号桌", "Bac 1".
    for (Caption& c : captions)
        if (c.label == "table") c.prefix = c.path.mid(c.path.startsWith("bt_zt") ? 5 : 7, 1);

    // Panels.
    bg->addChild(makeSlide("info1", L(kInfoRect), makeInfo2()));
    bg->addChild(makeSlide("pool1", L(kPoolRect), makePool2(kind)));
    bg->addChild(makeBtnPool(P(kBtnPoolPlace), captions));
    auto* masked = new Clip("Masked_mc");
    masked->setPos(P(kMaskedPlace));
    bg->addChild(masked);
    for (int k = 1; k <= 6; ++k) {
        Clip* icon = makeIcon(k);
        icon->setPos(P(iconCentre(k)));
        bg->addChild(icon);
    }

    // Language segments; table-button captions put the number before the Chinese word and after the
    // others.
    const QStringList& langs = languages();
    // Frame numbers follow the order of languages(), one frame each, so the callback can find the
    // language again with frame - 1.
    for (int i = 0; i < langs.size(); ++i) bg->addLabel(langs.at(i), i + 1);
    // Captures captions by value, because the local list is gone when later language changes run
    // the callback. Entries added to the list after this line would not be translated.
    bg->lookOn(1, int(langs.size()), [bg, captions](int frame) {
        const QString lng = languages().at(frame - 1);
        const bool chinese = lng == "cn" || lng == "tw";
        for (const Caption& cap : captions) {
            QString t = text(cap.label, lng);
            // Only the table captions use the prefix. With prefix "2" the digit goes in front for
            // cn and tw, and behind the word for the other languages.
            if (cap.label == "table") t = chinese ? cap.prefix + t : t + cap.prefix;
            bg->setTextOf(cap.path, t);
        }
    });
    bg->gotoAndStop("en");
    return bg;
}

// Holds only hit areas; the visible faces belong to the background, so the look of a button is
// changed in makeBg.
Clip* makeToolbar(Game kind) {
    auto* t = new Clip("BtnOKVideoBen");
    const QPointF at = toolbarPlace();
    for (const ToolButton& b : toolButtons(kind)) addHit(t, b.name, b.rect.translated(-at));
    return t;
}

Clip* makeUserInfo() { return new Clip("UserInfo"); }

Clip* makePoolLimit() {
    auto* p = new Clip("PoolLimit");
    p->drawRoundRect(QRectF(0, 0, 240, 116), 8, kPanel, kGold, 1.2);
    addText(p, "capTitle", QRectF(8, 4, 224, 20), 13, kGold, true);
    QList<Caption> captions{{"capTitle", "counts"}};
    struct Row {
        QString field, label;
    };
    const QList<Row> rows{{"zhuangyinshu", "banker"}, {"xianyinshu", "player"}, {"heyinshu", "tie"},
                          {"tatolnum", "total"},      {"bignum", "big"},        {"smallnum", "small"},
                          {"bpnum", "bpair"},         {"ppnum", "ppair"}};
    for (int i = 0; i < rows.size(); ++i) {
        // Two columns of four: the first four rows stand at x = 8, the rest at 124. For example i
        // = 5 gives x = 124 and y = 28 + 21 = 49.
        const qreal x = i < 4 ? 8 : 124;
        const qreal y = 28 + (i % 4) * 21;
        const QString cap = "cap" + QString::number(i + 1);
        addText(p, cap, QRectF(x, y, 62, 20), 12, kMuted, false, Qt::AlignLeft | Qt::AlignVCenter);
        captions << Caption{cap, rows.at(i).label};
        // The counters start at "0", so the panel reads sensibly before a value has been set.
        addText(p, rows.at(i).field, QRectF(x + 62, y, 46, 20), 13, kCream, true,
                Qt::AlignRight | Qt::AlignVCenter, "0");
    }
    addLanguageFrames(p, captions);
    p->gotoAndStop("en");
    return p;
}

// Dragon tiger's spare sound buttons; stop_sound shows "play" (sound is off: click to hear it) and
// "notPlay" (sound is on: click to mute).
Clip* makeVolomOption() {
    auto* v = new Clip("VolomOption");
    v->drawRoundRect(QRectF(0, 0, 176, 34), 6, kPanel, kPanelLine, 1);
    // The two buttons carry the same names as their counterparts in the toolbar, but under a
    // different parent clip.
    auto* setting = new Button("sound_setting");
    setting->setPos(4, 4);
    setting->drawRoundRect(QRectF(0, 0, 80, 26), 5, kButton, kButtonLine, 1.2);
    addText(setting, "txt", QRectF(0, 0, 80, 26), 11, kCream, true, Qt::AlignCenter,
            QStringLiteral("音效 Sound"));
    v->addChild(setting);
    auto* stop = new Button("stop_sound");
    stop->setPos(90, 4);
    stop->drawRoundRect(QRectF(0, 0, 82, 26), 5, kButton, kButtonLine, 1.2);
    addText(stop, "txt", QRectF(0, 0, 82, 26), 11, kCream, true);
    stop->addLabel("play", 1);
    stop->addLabel("notPlay", 2);
    stop->textOn("txt", 1, 1, QStringLiteral("开声 Sound on"));
    stop->textOn("txt", 2, 2, QStringLiteral("静音 Mute"));
    // Starts in the state for sound on, where the button offers to mute.
    stop->gotoAndStop("notPlay");
    v->addChild(stop);
    return v;
}

}  // namespace

// Registers makers and not finished clips. The game is captured by value, so the makers stay valid
// after this call returns. The names are what the rest of the program asks the library for, and
// VolomOption exists only for dragon tiger.
void addScreenSymbols(SymbolLibrary& lib, Game kind) {
    lib.add(bgSymbol(kind), [kind] { return makeBg(kind); });
    lib.add("BtnOKVideoBen", [kind] { return makeToolbar(kind); });
    lib.add("BetArea", [kind] { return makeBetArea(kind); });
    lib.add("BetXG", [kind] { return makeBetXG(kind); });
    lib.add("UserInfo", makeUserInfo);
    lib.add("PoolLimit", makePoolLimit);
    if (isDragonTiger(kind)) lib.add("VolomOption", makeVolomOption);
}

// The same point at which makeBg puts Masked_mc, given in background coordinates.
QPointF maskedPlace(Game kind) { return kMaskedPlace - bgPlace(kind); }
QRectF roadStrip() { return QRectF(0, 560, 1000, 140); }

// Looks up by the button's art name, not the areaName, and returns screen coordinates, not board
// ones.
QRectF spotRect(Game kind, const QString& button) {
    for (const CardSpot& spot : spots::cardBoard(kind))
        if (spot.art == button) return lookOf(kind, spot.areaName).rect;
    // A null rectangle tells the caller that the board has no such button.
    return QRectF();
}

QStringList toolbarButtons(Game kind) {
    QStringList out;
    for (const ToolButton& b : toolButtons(kind)) out << b.name;
    return out;
}

}  // namespace lt::cardart
