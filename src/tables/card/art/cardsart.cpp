// The card display's art: the card clip with its 52 faces and its flip, the tray with six slots, the
// result marks and banners, and the totals box.
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"
#include "tables/card/art/screenart.h"

#include "platform/stage/artkit.h"
#include "platform/stage/symbollibrary.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace lt::cardart {

using namespace artkit;

namespace {

constexpr qreal kCardW = 46;
constexpr qreal kCardH = 64;
constexpr int kTurnFrames = 12;

bool isDragonTiger(Game kind) { return kind == Game::DragonTiger; }

// A suit sign of height about 2r centred on c.
QPainterPath suitPath(int suit, const QPointF& c, qreal r) {
    QPainterPath p;
    p.setFillRule(Qt::WindingFill);
    const qreal x = c.x(), y = c.y();
    auto stem = [&] {
        p.moveTo(x, y + 0.15 * r);
        p.lineTo(x + 0.38 * r, y + r);
        p.lineTo(x - 0.38 * r, y + r);
        p.closeSubpath();
    };
    switch (suit) {
    case 1:  // hearts
        p.moveTo(x, y + 0.9 * r);
        p.cubicTo(x - 1.25 * r, y - 0.05 * r, x - 0.75 * r, y - 1.05 * r, x, y - 0.4 * r);
        p.cubicTo(x + 0.75 * r, y - 1.05 * r, x + 1.25 * r, y - 0.05 * r, x, y + 0.9 * r);
        p.closeSubpath();
        break;
    case 3:  // diamonds
        p.moveTo(x, y - r);
        p.lineTo(x + 0.72 * r, y);
        p.lineTo(x, y + r);
        p.lineTo(x - 0.72 * r, y);
        p.closeSubpath();
        break;
    case 0:  // spades
        p.moveTo(x, y - r);
        p.cubicTo(x + 1.25 * r, y - 0.1 * r, x + 0.75 * r, y + 0.85 * r, x, y + 0.3 * r);
        p.cubicTo(x - 0.75 * r, y + 0.85 * r, x - 1.25 * r, y - 0.1 * r, x, y - r);
        p.closeSubpath();
        stem();
        break;
    default:  // clubs
        p.addEllipse(QPointF(x, y - 0.45 * r), 0.4 * r, 0.4 * r);
        p.addEllipse(QPointF(x - 0.46 * r, y + 0.15 * r), 0.4 * r, 0.4 * r);
        p.addEllipse(QPointF(x + 0.46 * r, y + 0.15 * r), 0.4 * r, 0.4 * r);
        p.addRect(QRectF(x - 0.2 * r, y - 0.2 * r, 0.4 * r, 0.4 * r));
        stem();
        break;
    }
    return p;
}

// Face of card n, centred on the clip's origin.
void drawFace(Clip* face, int n) {
    face->clearDrawing();
    const QRectF r(-kCardW / 2, -kCardH / 2, kCardW, kCardH);
    face->drawRoundRect(r, 5, QColor("#fdfdf8"), QColor("#8a8a80"), 1);
    const QColor ink = isRed(n) ? QColor("#d01c24") : QColor("#111111");
    const int suit = suitOf(n);
    const QString rank = rankText(n);
    const int px = rank.size() > 1 ? 15 : 18;
    face->drawText(QRectF(r.left() + 1, r.top() + 1, 22, 20), rank, ink, px, true);
    face->drawPath(suitPath(suit, QPointF(r.left() + 10, r.top() + 26), 5), ink);
    face->drawPath(suitPath(suit, QPointF(4, 5), 9.5), ink);
    face->drawText(QRectF(r.right() - 24, r.bottom() - 20, 23, 19), rank, ink, px - 4, true,
                   Qt::AlignRight | Qt::AlignVCenter);
}

void drawBack(Clip* back) {
    const QRectF r(-kCardW / 2, -kCardH / 2, kCardW, kCardH);
    back->drawRoundRect(r, 5, QColor("#f2f2f2"), QColor("#8a8a80"), 1);
    back->drawRoundRect(r.adjusted(3, 3, -3, -3), 3, QColor("#1f4f9a"));
    for (int i = 0; i < 7; ++i) {
        const qreal d = -30 + 10 * i;
        back->drawLine(QPointF(r.left() + 4 + qMax<qreal>(0, d), r.top() + 4 + qMax<qreal>(0, -d)),
                       QPointF(r.left() + 4 + qMin<qreal>(38, 38 + d), r.top() + 4 + qMin<qreal>(56, 38 - d)),
                       QColor("#3d6fc0"), 1.5);
    }
    back->drawEllipse(QRectF(-9, -9, 18, 18), kGold, QColor("#f2f2f2"), 1.5);
}

// The pictures of the card sides, made once per card and device scale and kept while any card clip
// lives: the last one to go (the table is left, however) frees them.
class SidePictures {
public:
    static SidePictures& instance() {
        static auto* pictures = new SidePictures;  // never destroyed: a clip may outlive static objects
        return *pictures;
    }
    void hold() { ++users_; }
    void release() {
        if (--users_ == 0) made_ = {};
    }
    qint64 bytes() const {
        qint64 n = 0;
        for (const QImage& img : made_) n += img.sizeInBytes();
        return n;
    }

    const QImage& picture(int card, qreal scale) {
        const int step = qMax(1, int(std::lround(scale * 64)));  // scales apart by less than 1/64 share one
        const quint32 key = quint32(step) << 8 | quint32(card);
        auto it = made_.constFind(key);
        if (it != made_.constEnd()) return *it;
        if (made_.size() >= 53 * 4) made_.clear();  // a few scales at a time (the window was resized)
        const qreal s = step / 64.0;
        const QRectF r = rect();
        QImage img(qCeil(r.width() * s), qCeil(r.height() * s), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        Clip sides;
        if (card == 0)
            drawBack(&sides);
        else
            drawFace(&sides, card);
        QPainter p(&img);
        p.scale(img.width() / r.width(), img.height() / r.height());
        p.translate(-r.topLeft());
        sides.paint(&p, nullptr, nullptr);
        p.end();
        return *made_.insert(key, std::move(img));
    }

    static QRectF rect() { return QRectF(-kCardW / 2 - 1, -kCardH / 2 - 1, kCardW + 2, kCardH + 2); }

private:
    QHash<quint32, QImage> made_;
    int users_ = 0;
};

// A card side (face n, or the back for 0) painted from its picture, so that showing another card
// draws no shape and lays out no text.
class CardPicture : public Clip {
public:
    CardPicture(const QString& name, int card) : Clip(name), card_(card) {
        setFlag(ItemHasNoContents, false);
        SidePictures::instance().hold();
    }
    ~CardPicture() override { SidePictures::instance().release(); }

    void setCard(int n) {
        if (n == card_) return;
        card_ = n;
        update();
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        // The length of the y axis on the device: the flip squeezes x only, slots 5 and 6 turn.
        const QTransform t = painter->deviceTransform();
        const qreal scale = std::hypot(t.m21(), t.m22());
        if (!(scale > 0.01 && scale < 16)) return;
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QImage& pm = SidePictures::instance().picture(card_, scale);
        painter->drawImage(ownRect(), pm, QRectF(pm.rect()));
    }

protected:
    QRectF ownRect() const override { return SidePictures::rect(); }

private:
    int card_;
};

// The card clip: frame 1 blank; "waitbegin" (frame 2) starts the flip, which shows the back and turns
// it over the last frames before the flip's end frame F; frame F holds the back; "pk_<n>" (frame
// F + n) shows face n. Every face frame and F stop the clip.
Clip* makeCard(Game kind, const QString& name) {
    const int end = flipEndFrame(kind);
    auto* card = new Clip(name);
    auto* back = new CardPicture("back", 0);
    card->addChild(back);
    auto* face = new CardPicture("face", 1);
    card->addChild(face);
    card->addLabel("waitbegin", 2);
    for (int n = 1; n <= 52; ++n) {
        card->addLabel("pk_" + QString::number(n), end + n);
        card->addStop(end + n);
    }
    card->showOn("back", 2, end);
    card->showOn("face", end + 1, end + 52);
    card->moveOn("back", 2, 6, QPointF(0, -12), QPointF(0, 0));
    card->fadeOn("back", 2, 6, 0.3, 1);
    const int turn = end - kTurnFrames;
    card->lookOn(2, end, [back, turn, end](int frame) {
        const qreal k = frame >= turn && frame < end ? qreal(frame - turn + 1) / kTurnFrames : 0;
        back->setScaleX(1 - 0.92 * k);
    });
    card->lookOn(end + 1, end + 52, [face, end](int frame) { face->setCard(frame - end); });
    card->addStop(end);
    card->addStop(1);
    card->gotoAndStop(1);
    return card;
}

// Slot centres and result-mark boxes in screen coordinates. Baccarat: player left (slots 1, 3, third
// card 5 outside), banker right (2, 4, 6). Dragon tiger: the player side (dragon, slot 1) on the right
// and the banker side (tiger, slot 2) on the left, as on the board.
QPointF slotCentre(Game kind, int slot) {
    if (isDragonTiger(kind)) {
        if (slot == 1) return QPointF(485, 258);
        if (slot == 2) return QPointF(315, 258);
    }
    switch (slot) {
    case 1: return QPointF(290, 258);
    case 3: return QPointF(340, 258);
    case 5: return QPointF(230, 266);
    case 2: return QPointF(460, 258);
    case 4: return QPointF(510, 258);
    default: return QPointF(570, 266);
    }
}

// The side on the left of the tray is the player's at baccarat and the banker's (tiger) at dragon tiger.
bool playerOnLeft(Game kind) { return !isDragonTiger(kind); }

QRectF sideBox(Game kind, bool player, bool threeCards) {
    const bool left = player == playerOnLeft(kind);
    if (isDragonTiger(kind)) return left ? QRectF(289, 224, 52, 70) : QRectF(459, 224, 52, 70);
    if (left) return threeCards ? QRectF(194, 224, 173, 70) : QRectF(264, 224, 103, 70);
    return threeCards ? QRectF(434, 224, 172, 70) : QRectF(434, 224, 103, 70);
}

// A result mark: frame 1 (three cards; dragon tiger one card), frame 2 (two cards), frame 3 cleared.
Clip* makeMark(Game kind, const QString& name, bool player, const QPointF& at) {
    auto* m = new Clip(name);
    m->setTotalFrames(3);
    m->lookOn(1, 3, [m, kind, player, at](int frame) {
        m->clearDrawing();
        if (frame == 3) return;
        const QRectF r = sideBox(kind, player, frame == 1).translated(-at);
        m->drawRoundRect(r, 7, QColor(255, 220, 90, 50), QColor("#ffd84a"), 3);
    });
    m->gotoAndStop(3);
    return m;
}

QRectF bannerRect(Game kind, bool player) {
    const bool left = player == playerOnLeft(kind);
    return left ? QRectF(196, 162, 200, 28) : QRectF(404, 162, 200, 28);
}

// A win banner with Chinese and English segments and a cleared segment ("hide" or frame 3).
Clip* makeBanner(const QString& name, const QRectF& r, const QColor& fill, const QString& label,
                 bool hideFirst) {
    auto* b = new Clip(name);
    b->setPos(r.topLeft());
    auto* box = new Clip("box");
    box->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 7, fill, QColor("#ffd84a"), 2);
    addText(box, "txt", QRectF(0, 0, r.width(), r.height()), 16, QColor("#ffffff"), true);
    b->addChild(box);
    const int cn = hideFirst ? 2 : 1, en = cn + 1, cleared = hideFirst ? 1 : 3;
    if (hideFirst) b->addLabel("hide", 1);
    b->addLabel("cn", cn);
    b->addLabel("en", en);
    b->setTotalFrames(3);
    b->showOn("box", cn, en);
    b->textOn("box.txt", cn, cn, text(label, "cn"));
    b->textOn("box.txt", en, en, text(label, "en"));
    b->gotoAndStop(cleared);
    return b;
}

Clip* makeTray(Game kind) {
    const bool dt = isDragonTiger(kind);
    auto* tray = new Clip("PKMC_Small");
    const QPointF at = trayPlace();
    for (int slot = 1; slot <= 6; ++slot) {
        Clip* card = makeCard(kind, "pk_poker" + QString::number(slot));
        card->setPos(slotCentre(kind, slot) - at);
        if (slot >= 5) card->setRotation(90);
        card->setVisible(false);
        tray->addChild(card);
    }
    tray->addChild(makeMark(kind, "pk_jgshow_p", true, at));
    tray->addChild(makeMark(kind, "pk_jgshow_b", false, at));
    const QColor bankerFill = dt ? QColor("#1d5fbe") : QColor("#b8242a");  // tiger blue, banker red
    const QColor playerFill = dt ? QColor("#b8242a") : QColor("#1d5fbe");  // dragon red, player blue
    tray->addChild(makeBanner("pk_playwin", bannerRect(kind, true).translated(-at), playerFill,
                              dt ? "dragonwin" : "playwin", false));
    tray->addChild(makeBanner("pk_bankerwin", bannerRect(kind, false).translated(-at), bankerFill,
                              dt ? "tigerwin" : "bankerwin", false));
    tray->addChild(makeBanner("pk_tiewin", QRectF(330, 162, 140, 28).translated(-at), QColor("#1f8a45"),
                              "tiewin", true));
    return tray;
}

// The totals box: "hide" (frame 1) and "show" (frame 2); the side totals in bnum and pnum (dragon
// tiger bnum1 and pnum1) beside the side names.
Clip* makeTotals(Game kind) {
    const bool dt = isDragonTiger(kind);
    auto* t = new Clip("Showpkbg1");
    const QPointF at = totalsPlace();
    auto L = [at](const QRectF& r) { return r.translated(-at); };
    auto* box = new Clip("box");
    box->drawRoundRect(L({190, 192, 420, 108}), 10, QColor(8, 20, 30, 205), kGold, 1.5);
    box->drawLine(L({400, 198, 0, 96}).topLeft(), L({400, 198, 0, 96}).bottomLeft(), QColor("#34506a"), 1);
    const bool playerLeft = playerOnLeft(kind);
    const QString playerName = dt ? QStringLiteral("龙 DRAGON") : QStringLiteral("闲 PLAYER");
    const QString bankerName = dt ? QStringLiteral("虎 TIGER") : QStringLiteral("庄 BANKER");
    const QColor playerInk = dt ? QColor("#ff6a6a") : QColor("#6aa8ff");
    const QColor bankerInk = dt ? QColor("#6aa8ff") : QColor("#ff6a6a");
    const QRectF leftName(198, 196, 128, 24), rightName(474, 196, 128, 24);
    addText(box, "leftName", L(leftName), 14, playerLeft ? playerInk : bankerInk, true,
            Qt::AlignLeft | Qt::AlignVCenter, playerLeft ? playerName : bankerName);
    addText(box, "rightName", L(rightName), 14, playerLeft ? bankerInk : playerInk, true,
            Qt::AlignRight | Qt::AlignVCenter, playerLeft ? bankerName : playerName);
    t->addChild(box);
    const QRectF leftNum(334, 193, 60, 30), rightNum(406, 193, 60, 30);
    const QString p = dt ? "pnum1" : "pnum", b = dt ? "bnum1" : "bnum";
    addText(t, p, L(playerLeft ? leftNum : rightNum), 22, QColor("#ffffff"), true);
    addText(t, b, L(playerLeft ? rightNum : leftNum), 22, QColor("#ffffff"), true);
    t->addLabel("hide", 1);
    t->addLabel("show", 2);
    t->showOn("box", 2, 2);
    t->showOn(p, 2, 2);
    t->showOn(b, 2, 2);
    t->gotoAndStop("hide");
    return t;
}

}  // namespace

qint64 cardPictureBytes() { return SidePictures::instance().bytes(); }

void addCardSymbols(SymbolLibrary& lib, Game kind) {
    lib.add("PKMC_Small", [kind] { return makeTray(kind); });
    lib.add("Showpkbg1", [kind] { return makeTotals(kind); });
    lib.add("PK_Card", [kind] { return makeCard(kind, "PK_Card"); });
}

}  // namespace lt::cardart
