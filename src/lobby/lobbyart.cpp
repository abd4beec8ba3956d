#include "lobby/lobbyart.h"

#include "games/catalogue.h"
#include "lobby/lobbytexts.h"
#include "lobby/tablelist.h"
#include "platform/stage/artkit.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "utils/roads/beadplate.h"
#include "utils/roads/roadcode.h"

#include <QPainterPath>
#include <QtMath>
#include <array>
#include <memory>

namespace lt::lobbyart {

namespace {

using namespace artkit;

const QColor kClosed("#2a3038");
const QColor kClosedHead("#20252c");
const QColor kClosedLine("#4a525c");

constexpr qreal kCellPitch = 19.6;
constexpr QPointF kPlateTopLeft{8, 50};
// The row under the plate: outcome discs with their counts, and the enter button.
constexpr qreal kCountsTop = 173;
constexpr QRectF kEnterRect{236, 172, 66, 24};
constexpr QPointF kBgOrigin{500, 350};  // SelectBg is placed at the centre of the surface

Game gameOf(int tableId) { return gameOfTable(tableId).value_or(Game::Baccarat); }

bool isCard(int tableId) {
    const TableRow* r = tableRow(tableId);
    return r && r->plate > 0;
}

int plateOf(int tableId) {
    const TableRow* r = tableRow(tableId);
    return r ? r->plate : 0;
}

// A text at (x, y), width wide, its field as high as its text.
TextField* addText(Clip* parent, const QString& name, qreal x, qreal y, qreal width, int px,
                   const QColor& color, bool bold = false, Qt::Alignment align = Qt::AlignLeft,
                   const QString& text = QString()) {
    return artkit::addText(parent, name, QRectF(x, y, width, 0), px, color, bold, align, text);
}

// Hover and pressed looks of a button over its own drawing (the Button shows "over" and "down").
void addStateLooks(Button* b, const QRectF& r, qreal radius) {
    auto* over = new Clip("over");
    over->drawRoundRect(r, radius, QColor(255, 255, 255, 40), QColor("#f2d479"), 1.5);
    auto* down = new Clip("down");
    down->drawRoundRect(r, radius, QColor(0, 0, 0, 70), QColor("#f2d479"), 1.5);
    over->setVisible(false);
    down->setVisible(false);
    b->addChildAt(over, 0);
    b->addChildAt(down, 0);
}

Button* addButton(Clip* parent, const QString& name, const QRectF& r, const QColor& fill, const QColor& line,
                  const QColor& textColor) {
    auto* b = new Button(name);
    b->setPos(r.topLeft());
    b->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 6, fill, line, 1.5);
    addText(b, "caption", 0, 0, r.width(), 13, textColor, true, Qt::AlignCenter)->setFieldHeight(r.height());
    addStateLooks(b, QRectF(0, 0, r.width(), r.height()), 6);
    b->setHitRect(QRectF(0, 0, r.width(), r.height()));
    parent->addChild(b);
    return b;
}

// One segment per lobby language; each shows the captions in it.
void addLanguageFrames(Clip* c, const QList<Caption>& captions,
                       std::function<void(const QString&)> more = {}) {
    artkit::addLanguageFrames(c, lobbyTexts(), captions, std::move(more));
}

// Cell lettering languages, the segments of a cell's tip.
const QStringList kTipLanguages{"cn", "tw", "en"};

QString tipLanguageOf(const QString& lng) { return lng == "cn" || lng == "tw" ? lng : QStringLiteral("en"); }

QString cellLetter(Outcome o, const QString& lng, bool dragonTiger) {
    switch (o) {
    case Outcome::Banker: return lobbyText(dragonTiger ? "d" : "b", lng);
    case Outcome::Player: return lobbyText(dragonTiger ? "tg" : "p", lng);
    case Outcome::Tie: return lobbyText(dragonTiger ? "dt_t" : "t", lng);
    case Outcome::None: break;
    }
    return QString();
}

QColor outcomeColor(Outcome o) {
    switch (o) {
    case Outcome::Banker: return kBanker;
    case Outcome::Player: return kPlayer;
    case Outcome::Tie: return kTie;
    case Outcome::None: break;
    }
    return QColor();
}

// A bead cell, centred on its origin: a disc in the outcome's colour with its letter (the child tip); a
// banker pair is a red dot in the top left corner, a player pair a blue dot in the bottom right, both
// beside the letter so it stays readable.
Clip* makeCell(const QString& symbol, bool dragonTiger) {
    auto* cell = new Clip(symbol);
    auto* tip = new Clip("tip");
    auto* letter = addText(tip, "txt", -9, -9, 18, 12, "#ffffff", true, Qt::AlignCenter);
    letter->setFieldHeight(18);
    cell->addChild(tip);
    auto shown = std::make_shared<Outcome>(Outcome::None);

    for (int i = 0; i < kTipLanguages.size(); ++i) tip->addLabel(kTipLanguages.at(i), i + 1);
    tip->lookOn(1, int(kTipLanguages.size()), [letter, shown, dragonTiger](int frame) {
        letter->setText(cellLetter(*shown, kTipLanguages.at(frame - 1), dragonTiger));
    });

    for (int code = 0; code <= kMaxRoadCode; ++code) cell->addLabel(codeLabel(code), code + 1);
    cell->lookOn(1, kMaxRoadCode + 1, [cell, tip, shown](int frame) {
        const int code = frame - 1;
        cell->clearDrawing();
        *shown = outcome(code);
        if (isHand(code)) {
            cell->drawEllipse(QRectF(-8.8, -8.8, 17.6, 17.6), outcomeColor(*shown), QColor("#ffffff"), 0.8);
            constexpr qreal r = 2.5, at = 7.3;
            if (hasBankerPair(code))
                cell->drawEllipse(QRectF(-at - r, -at - r, 2 * r, 2 * r), kBanker, QColor("#ffffff"), 1);
            if (hasPlayerPair(code))
                cell->drawEllipse(QRectF(at - r, at - r, 2 * r, 2 * r), kPlayer, QColor("#ffffff"), 1);
        }
        tip->setVisible(isHand(code));
        tip->applyLook();
    });
    tip->gotoAndStop("en");
    cell->gotoAndStop(1);
    return cell;
}

QString gameLabel(Game g) {
    switch (g) {
    case Game::Baccarat: return "baccarat";
    case Game::DragonTiger: return "dragontiger";
    case Game::Roulette: return "roulette";
    case Game::SicBo: return "sicbo";
    }
    return QString();
}

QColor tileColor(Game g) {
    switch (g) {
    case Game::Baccarat: return QColor("#0f5132");
    case Game::DragonTiger: return QColor("#5c1a1a");
    case Game::Roulette: return QColor("#123a63");
    case Game::SicBo: return QColor("#3f2a63");
    }
    return kPanel;
}

QColor headColor(Game g) { return tileColor(g).darker(140); }

void drawWheel(Clip* c, const QPointF& centre, qreal r) {
    c->drawEllipse(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), QColor("#5a3a1c"), kGold, 2);
    const int pockets = 18;
    const qreal inner = r * 0.55, outer = r * 0.88;
    for (int i = 0; i < pockets; ++i) {
        const qreal a0 = 2 * M_PI * i / pockets, a1 = 2 * M_PI * (i + 1) / pockets;
        QPainterPath p;
        p.moveTo(centre + QPointF(qCos(a0), qSin(a0)) * inner);
        p.lineTo(centre + QPointF(qCos(a0), qSin(a0)) * outer);
        p.lineTo(centre + QPointF(qCos(a1), qSin(a1)) * outer);
        p.lineTo(centre + QPointF(qCos(a1), qSin(a1)) * inner);
        p.closeSubpath();
        const QColor fill = i == 0 ? kTie : (i % 2 ? QColor("#c62828") : QColor("#1b1b1b"));
        c->drawPath(p, fill, QColor("#e0c25a"), 0.6);
    }
    c->drawEllipse(QRectF(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner), QColor("#7a5128"),
                   kGold, 1);
    c->drawEllipse(QRectF(centre.x() - 6, centre.y() - 6, 12, 12), kGold);
}

void drawDie(Clip* c, const QPointF& topLeft, qreal size, int face) {
    c->drawRoundRect(QRectF(topLeft, QSizeF(size, size)), 6, QColor("#fafafa"), QColor("#b0b0b0"), 1);
    static const QList<QList<QPointF>> pips{
        {{0.5, 0.5}},
        {{0.25, 0.25}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.5}, {0.75, 0.5}, {0.25, 0.75}, {0.75, 0.75}},
    };
    const qreal pr = size * 0.09;
    const QColor pip = face == 1 || face == 4 ? QColor("#c62828") : QColor("#1b1b1b");
    for (const QPointF& p : pips.at(face - 1))
        c->drawEllipse(
            QRectF(topLeft.x() + p.x() * size - pr, topLeft.y() + p.y() * size - pr, 2 * pr, 2 * pr), pip);
}

// The picture of a tile in the background: "disable" (frame 1, the look before any answer) and "enable".
Clip* makeTilePicture(int tableId, QList<Caption>& captions) {
    const Game g = gameOf(tableId);
    const QString name = "come_in_" + QString::number(tableId);
    auto* pic = new Clip(name);
    const QRectF tile(0, 0, kTileWidth, kTileHeight);

    auto* open = new Clip("open");
    open->drawRoundRect(tile, 10, tileColor(g), kGold, 2);
    open->drawRoundRect(QRectF(1, 1, kTileWidth - 2, 26), 9, headColor(g));
    open->drawRoundRect(kEnterRect, 7, kGold);
    addText(open, "enterTxt", kEnterRect.x(), kEnterRect.y(), kEnterRect.width(), 13, "#1d2b3a", true,
            Qt::AlignCenter)
        ->setFieldHeight(kEnterRect.height());
    pic->addChild(open);

    auto* closed = new Clip("closed");
    closed->drawRoundRect(tile, 10, kClosed, kClosedLine, 2);
    closed->drawRoundRect(QRectF(1, 1, kTileWidth - 2, 26), 9, kClosedHead);
    closed->drawRoundRect(kEnterRect, 7, QColor("#5b2a2a"), QColor("#8a4a4a"), 1);
    addText(closed, "closedTxt", kEnterRect.x(), kEnterRect.y(), kEnterRect.width(), 13, "#e8c9c9", true,
            Qt::AlignCenter)
        ->setFieldHeight(kEnterRect.height());
    pic->addChild(closed);

    addText(pic, "name", 10, 4, 230, 15, kCream, true);
    addText(pic, "roundCap", isCard(tableId) ? 118 : 10, 31, 44, 12, kMuted, false, Qt::AlignRight);
    const QString suffix = g == Game::Baccarat ? " " + QString::number(tableId) : QString();
    captions << Caption{name + ".name", gameLabel(g), {}, suffix} << Caption{name + ".open.enterTxt", "enter"}
             << Caption{name + ".closed.closedTxt", "closed"} << Caption{name + ".roundCap", "round"};

    // Drawn above both looks.
    auto* art = new Clip("art");
    pic->addChild(art);
    if (isCard(tableId)) {
        addText(pic, "shoeCap", 4, 31, 40, 12, kMuted, false, Qt::AlignRight);
        captions << Caption{name + ".shoeCap", "shoe"};
        const bool dt = g == Game::DragonTiger;
        const QStringList letters = dt ? QStringList{"d", "tg", "dt_t"} : QStringList{"b", "p", "t"};
        const QList<QColor> colors{kBanker, kPlayer, kTie};
        const QStringList caps{"bCap", "pCap", "tCap"};
        for (int i = 0; i < 3; ++i) {
            const qreal cx = 20 + 64 * i;
            art->drawEllipse(QRectF(cx - 11, kCountsTop, 22, 22), colors.at(i), QColor("#ffffff"), 1);
            addText(art, caps.at(i), cx - 11, kCountsTop, 22, 13, "#ffffff", true, Qt::AlignCenter)
                ->setFieldHeight(22);
            captions << Caption{name + ".art." + caps.at(i), letters.at(i)};
        }
    } else if (g == Game::Roulette) {
        drawWheel(art, QPointF(kTileWidth / 2, 108), 60);
    } else {
        for (int i = 0; i < 3; ++i) drawDie(art, QPointF(77 + 54 * i, 84), 48, std::array{4, 2, 6}[i]);
    }

    pic->addLabel("disable", 1);
    pic->addLabel("enable", 2);
    pic->showOn("closed", 1, 1);
    pic->showOn("open", 2, 2);
    pic->gotoAndStop("disable");
    return pic;
}

QPointF bgLocal(qreal x, qreal y) { return QPointF(x, y) - kBgOrigin; }

Clip* makeSelectBg() {
    auto* bg = new Clip("SelectBg");
    bg->drawRect(QRectF(bgLocal(0, 0), QSizeF(1000, 700)), kSurface);
    bg->drawRect(QRectF(bgLocal(0, 0), QSizeF(1000, 100)), kHeader);
    bg->drawLine(bgLocal(0, 100), bgLocal(1000, 100), kGold, 1);
    bg->drawText(QRectF(bgLocal(8, 12), QSizeF(100, 20)), "LIVE", kGold, 17, true);
    bg->drawText(QRectF(bgLocal(8, 31), QSizeF(100, 20)), "TABLES", kGold, 14, true);
    // The announcement strip's track (the marquee lies over it).
    bg->drawRoundRect(QRectF(bgLocal(336, 56), QSizeF(452, 38)), 8, QColor("#050d16"), kPanelLine, 1);

    QList<Caption> captions{{"title", "title"}, {"hint", "hint"}};
    auto* title = addText(bg, "title", 0, 0, 190, 22, kGold.name(), true, Qt::AlignRight);
    title->setPos(bgLocal(798, 60));

    const QPointF tableInfo(32, 105.2);
    for (int id : lobbyTables()) {
        Clip* pic = makeTilePicture(id, captions);
        pic->setPos(bgLocal(0, 0) + tableInfo + tileOrigin(id));
        bg->addChild(pic);
    }

    // The legend of the bead cells, under the tiles: baccarat's looks in one row, dragon tiger's below.
    auto* legend = new Clip("legend");
    legend->setPos(bgLocal(12, 526));
    legend->drawRoundRect(QRectF(0, 0, 976, 102), 10, kPanel, kPanelLine, 1);
    addText(legend, "title", 10, 0, 130, 15, kCream, true, Qt::AlignCenter)->setFieldHeight(102);
    captions << Caption{"legend.title", "legend"};
    struct Row {
        QString symbol;
        int code;
        QString label;
    };
    const QList<Row> rows{{"a_ban", 1, "banker"},     {"a_ban", 5, "player"},     {"a_ban", 9, "tie"},
                          {"a_ban", 2, "bankerPair"}, {"a_ban", 7, "playerPair"}, {"d_ban", 1, "dragon"},
                          {"d_ban", 5, "tiger"},      {"d_ban", 9, "tie"}};
    QList<Clip*> legendCells;
    for (int i = 0; i < rows.size(); ++i) {
        const bool dt = i >= 5;
        const qreal x = 160 + (dt ? i - 5 : i) * 163, y = dt ? 74 : 28;
        Clip* cell = makeCell(rows.at(i).symbol, rows.at(i).symbol == "d_ban");
        cell->setName("cell" + QString::number(i + 1));
        cell->setScaleXY(1.3, 1.3);
        cell->setPos(x, y);
        cell->gotoAndStop(codeLabel(rows.at(i).code));
        legend->addChild(cell);
        legendCells << cell;
        const QString label = "row" + QString::number(i + 1);
        addText(legend, label, x + 18, y - 10, 140, 14, kCream, false, Qt::AlignLeft | Qt::AlignVCenter)
            ->setFieldHeight(20);
        captions << Caption{"legend." + label, rows.at(i).label};
    }
    legend->drawLine(QPointF(146, 51), QPointF(962, 51), kPanelLine, 1);
    legend->drawLine(QPointF(146, 12), QPointF(146, 90), kPanelLine, 1);
    bg->addChild(legend);

    bg->drawRect(QRectF(bgLocal(0, 638), QSizeF(1000, 62)), kHeader);
    bg->drawLine(bgLocal(0, 638), bgLocal(1000, 638), kGold, 1);
    auto* hint = addText(bg, "hint", 0, 0, 1000, 15, kMuted, false, Qt::AlignHCenter);
    hint->setPos(bgLocal(0, 660));

    addLanguageFrames(bg, captions, [legendCells](const QString& lng) {
        for (Clip* cell : legendCells)
            if (Clip* tip = cell->child("tip")) tip->gotoAndStop(tipLanguageOf(lng));
    });
    bg->gotoAndStop("en");
    return bg;
}

Clip* makeMaskMC() {
    auto* m = new Clip("MaskMC");
    const QPointF at(117.1, 322.1);
    m->drawRoundRect(QRectF(QPointF(22, 99) - at, QSizeF(974, 421)), 12, QColor(), kPanelLine, 1.5);
    return m;
}

Clip* makeMemberInfo() {
    auto* m = new Clip("MemberInfo");
    m->drawRoundRect(QRectF(0, 0, 876, 40), 8, kPanel, kPanelLine, 1);
    addText(m, "accountCap", 4, 11, 70, 13, kMuted, false, Qt::AlignRight);
    addText(m, "_tb_select_user_name", 82, 9, 150, 16, kCream, true);
    addText(m, "balanceCap", 232, 11, 70, 13, kMuted, false, Qt::AlignRight);
    addText(m, "_tb_select_left_money", 310, 9, 130, 16, kGold.name(), true);
    QList<Caption> captions{{"accountCap", "account"}, {"balanceCap", "balance"}};
    const QList<std::pair<QString, QString>> buttons{
        {"reportBtn", "report"}, {"pwdBtn", "password"}, {"oldBtn", "history"}, {"csBtn", "service"}};
    for (int i = 0; i < buttons.size(); ++i) {
        addButton(m, buttons.at(i).first, QRectF(446 + 86 * i, 6, 80, 28), QColor("#1d3a56"), kPanelLine,
                  kCream);
        captions << Caption{buttons.at(i).first + ".caption", buttons.at(i).second};
    }
    addButton(m, "exitBtn", QRectF(446 + 86 * 4, 6, 80, 28), QColor("#7a1f1f"), QColor("#a84444"), "#ffffff");
    captions << Caption{"exitBtn.caption", "exit"};
    addLanguageFrames(m, captions);
    m->gotoAndStop("en");
    return m;
}

// A plate holder: the grid, the cells' layer mc and the two markers that fix the pitch (cell 0 lies at
// pos1 + (10.2, 10), cell 89 at pos2 + (10.2, 10)).
Clip* makeHolder(const QString& name) {
    auto* h = new Clip(name);
    const QRectF grid(kPlateTopLeft,
                      QSizeF(TableList::kPlateColumns * kCellPitch, TableList::kPlateRows * kCellPitch));
    h->drawRect(grid, QColor("#f7f3e8"), QColor("#cfc6ae"), 1);
    // The cells lie inside the grid: a paint elsewhere skips the whole plate.
    h->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    for (int c = 1; c < TableList::kPlateColumns; ++c)
        h->drawLine(QPointF(grid.left() + c * kCellPitch, grid.top()),
                    QPointF(grid.left() + c * kCellPitch, grid.bottom()), QColor("#ddd5c0"), 0.6);
    for (int r = 1; r < TableList::kPlateRows; ++r)
        h->drawLine(QPointF(grid.left(), grid.top() + r * kCellPitch),
                    QPointF(grid.right(), grid.top() + r * kCellPitch), QColor("#ddd5c0"), 0.6);
    const QPointF first = kPlateTopLeft + QPointF(kCellPitch / 2, kCellPitch / 2) - QPointF(10.2, 10);
    auto* pos1 = new Clip("pos1");
    pos1->setPos(first);
    auto* pos2 = new Clip("pos2");
    pos2->setPos(first + QPointF((TableList::kPlateColumns - 1) * kCellPitch,
                                 (TableList::kPlateRows - 1) * kCellPitch));
    h->addChild(new Clip("mc"));
    h->addChild(pos1);
    h->addChild(pos2);
    return h;
}

Clip* makeTableInfo() {
    auto* t = new Clip("TableInfo");
    for (int id : lobbyTables()) {
        const QString n = QString::number(id);
        const QPointF o = tileOrigin(id);
        auto* b = new Button("come_in_" + n);
        b->setPos(o);
        b->setHitRect(QRectF(0, 0, kTileWidth, kTileHeight));
        addStateLooks(b, QRectF(1, 1, kTileWidth - 2, kTileHeight - 2), 8);
        addText(t, "Ju" + n, 0, 0, 80, 13, kCream, true)->setPos(o + QPointF(isCard(id) ? 166 : 58, 30));
        if (isCard(id)) {
            addText(t, "Xue" + n, 0, 0, 66, 13, kCream, true)->setPos(o + QPointF(48, 30));
            Clip* holder = makeHolder("container" + n);
            holder->setPos(o);
            t->addChild(holder);
            const QString k = QString::number(plateOf(id));
            const QStringList counts{"Zhuang" + k, "Xian" + k, "He" + k};
            for (int i = 0; i < 3; ++i) {
                auto* count = addText(t, counts.at(i), 0, 0, 44, 14, kCream, true,
                                      Qt::AlignLeft | Qt::AlignVCenter, "0");
                count->setFieldHeight(22);
                count->setPos(o + QPointF(35 + 64 * i, kCountsTop));
            }
        }
        // The tile button lies above its plate; while the table is closed (the button off) a veil
        // dims the tile's plate and pictures, so the closed look reads over the plate too.
        auto* off = new Clip("off");
        off->drawRoundRect(QRectF(1, 28, kTileWidth - 2, kEnterRect.top() - 32), 6, QColor(24, 28, 34, 200));
        off->drawLine(QPointF(14, 40), QPointF(kTileWidth - 14, kEnterRect.top() - 14),
                      QColor(200, 90, 90, 200), 3);
        b->addChild(off);
        b->setEnabled(false);
        t->addChild(b);
    }
    return t;
}

Clip* makeXianHongBg() {
    auto* x = new Clip("XianHongBg");
    x->setBlocksMouse(true);
    x->drawRoundRect(QRectF(0, 0, 250, 180), 10, kPanel, kGold, 2);
    auto* tip = new Clip("bg_tip");
    addText(tip, "txt", 12, 9, 200, 14, kCream, true);
    addLanguageFrames(tip, {{"txt", "limits"}});
    tip->gotoAndStop("en");
    x->addChild(tip);
    for (int k = 1; k <= 4; ++k) {
        const qreal y = 36 + (k - 1) * 34;
        auto* row = new Button("selectLimitBtn" + QString::number(k));
        row->setPos(12, y);
        row->drawRoundRect(QRectF(0, 0, 226, 28), 6, QColor("#1d3a56"), kPanelLine, 1);
        row->drawText(QRectF(100, 0, 26, 28), "-", QColor(kMuted), 13, true);
        addStateLooks(row, QRectF(0, 0, 226, 28), 6);
        row->setHitRect(QRectF(0, 0, 226, 28));
        x->addChild(row);
        addText(x, "num" + QString::number(k) + "_1", 16, y + 5, 92, 13, kCream, true, Qt::AlignRight, "0");
        addText(x, "num" + QString::number(k) + "_2", 142, y + 5, 92, 13, kCream, true, Qt::AlignLeft, "0");
    }
    auto* close = new Button("bt_exit");
    close->setPos(220, 6);
    close->drawRoundRect(QRectF(0, 0, 22, 22), 5, QColor("#7a1f1f"));
    close->drawText(QRectF(0, 0, 22, 22), "x", QColor("#ffffff"), 14, true);
    addStateLooks(close, QRectF(0, 0, 22, 22), 5);
    close->setHitRect(QRectF(0, 0, 22, 22));
    x->addChild(close);
    return x;
}

}  // namespace

QPointF tileOrigin(int tableId) {
    const int i = int(lobbyTables().indexOf(tableId));
    if (i < 0) return QPointF();
    return QPointF((i % 3) * (kTileWidth + 12), (i / 3) * (kTileHeight + 8));
}

QString tableTitle(int tableId, const QString& lng) {
    if (!lobbyTables().contains(tableId)) return QString();
    const Game g = gameOf(tableId);
    return lobbyText(gameLabel(g), lng) + (g == Game::Baccarat ? " " + QString::number(tableId) : QString());
}

QString cellSymbol(int plate) { return QString(QChar('a' + plate - 1)) + "_ban"; }

SymbolLibrary& library() {
    SymbolLibrary& lib = SymbolLibrary::named("select_tb");
    if (!lib.contains("SelectBg")) {
        lib.add("SelectBg", makeSelectBg);
        lib.add("MaskMC", makeMaskMC);
        lib.add("MemberInfo", makeMemberInfo);
        lib.add("TableInfo", makeTableInfo);
        lib.add("XianHongBg", makeXianHongBg);
        for (int k = 1; k <= 4; ++k) {
            const QString symbol = cellSymbol(k);
            lib.add(symbol, [symbol, k] { return makeCell(symbol, k == 4); });
        }
    }
    return lib;
}

}  // namespace lt::lobbyart
