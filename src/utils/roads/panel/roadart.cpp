/*
 * Registers factories for the road panel's holders and cells, and paints the cells. library()
 * fills a game module's symbol library on the first call; each cell factory then builds a RoadCell
 * whose Look fixes its frames, child clips and drawing. From there the frame label drives the
 * picture: a frame change asks for a repaint, and paint() turns the current label back into a code
 * or a colour. The plate ground and the ask-road icons bypass the library and are built directly
 * as clips.
 */
#include "utils/roads/panel/roadart.h"

#include "games/game.h"
#include "platform/stage/artkit.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "utils/roads/roadcode.h"
#include "utils/tablemain.h"

#include <QPainter>

namespace lt::roadart {

namespace {

using artkit::kBanker;
using artkit::kPlayer;
using artkit::kTie;
const QColor kBig("#E65100");
const QColor kSmall("#455A64");
const QColor kBoard("#FFFFFF");
const QColor kGrid("#C9CED6");

// The index of a label is the hand code it stands for, so "san" is code 3 and "ling", at 0, is the
// empty cell. kBeadFrames runs in the same order, and changing one list alone would put labels on
// the wrong frames.
const QStringList kCodeLabels{"ling", "yi", "er",  "san", "si",    "wu",   "liu",
                              "qi",   "ba", "jiu", "shi", "shiyi", "shier"};
// Frames of the 13 looks of a bead (the numbered bead's own frame numbers).
const int kBeadFrames[13] = {1, 8, 15, 23, 30, 36, 42, 48, 54, 59, 64, 70, 75};

enum class Look { Numbered, Lettered, BigSmall, Big, BigAlt, BigEye, Small, Cockroach };

// An unknown label falls back to 0, which paint() treats as empty, so such a cell shows just its
// board square.
int codeOfLabel(const QString& label) {
    const int i = int(kCodeLabels.indexOf(label));
    return i < 0 ? 0 : i;
}

QColor sideColour(int code) {
    switch (outcome(code)) {
    case Outcome::Banker: return kBanker;
    case Outcome::Player: return kPlayer;
    case Outcome::Tie: return kTie;
    default: return QColor();
    }
}

// One drawn road cell. Its look is painted from its current label (and its tip's, for the lettered
// looks); the square of the board is part of the cell.
class RoadCell : public Clip {
public:
    // shift: where the square lies from the cell's point; the big roads' builders lay their cells a few
    // pixels right of and below their holder's grid, and the cells draw back onto it, so the big road
    // ends where the big-eye road's holder begins.
    RoadCell(const QString& name, Look look, Game kind, QSizeF pitch, QPointF shift = QPointF())
        : Clip(name), look_(look), kind_(kind), pitch_(pitch), shift_(shift) {
        // The derived roads need a colour and no hand code, hence three frames instead of
        // thirteen.
        if (look == Look::BigEye || look == Look::Small || look == Look::Cockroach) {
            addLabel("ling", 1), addLabel("hong", 2), addLabel("lan", 3);
            addStop(1), addStop(2), addStop(3);
        } else if (look == Look::Numbered) {
            // Labels sit on spread-out frames here: code 3 is "san" on frame 23, and the last
            // label, "shier", lands on frame 75. In the other coded looks code i is simply on
            // frame i + 1.
            setTotalFrames(75);
            for (int i = 0; i < 13; ++i) addLabel(kCodeLabels[i], kBeadFrames[i]), addStop(kBeadFrames[i]);
        } else {
            for (int i = 0; i < 13; ++i) addLabel(kCodeLabels[i], i + 1), addStop(i + 1);
        }
        // paint() reads the label afresh each time, so a frame change has to request a repaint.
        // This follows the label setup because totalFrames() is read at once.
        lookOn(1, totalFrames(), [this](int) { update(); });
        if (look == Look::Numbered) {
            auto* num = new TextField("num", this);
            num->setStyle("#FFFFFF", 9, true, Qt::AlignHCenter, pitch.width() - 2);
            num->setPos(1, (pitch.height() - 13) / 2);
            addFrameAction(1, [num] { num->setText(QString()); });  // an empty bead shows no number
        }
        // The tip draws nothing itself; its label is the language that lang() reads. Changing it
        // must repaint the cell, since the letter is painted by the cell and not by the tip.
        if (look == Look::Lettered || look == Look::BigSmall) {
            auto* tip = new Clip("tip", this);
            tip->addLabel("cn", 1), tip->addLabel("tw", 2), tip->addLabel("en", 3);
            tip->addStop(1), tip->addStop(2), tip->addStop(3);
            tip->gotoAndStop("en");
            tip->lookOn(1, 3, [this](int) { update(); });
            tip_ = tip;
        }
        // paint() translates its own drawing by the shift, but child clips are not affected by
        // that, so gang is moved by the same amount to stay over the ring. On "hide" neither the
        // badge nor the number shows. showOn names children that are created further down, so the
        // names must match.
        if (look == Look::Big) {
            auto* gang = new Clip("gang", this);
            gang->setPos(shift);
            gang->addLabel("hide", 1), gang->addLabel("show", 2);
            gang->addStop(1), gang->addStop(2);
            gang->showOn("num", 2, 2);
            gang->showOn("badge", 2, 2);
            // A tie: a green stroke across the ring, which keeps the hand's colour, and the tie count
            // on a green disc in the free top right corner (pairs take the other two).
            auto* badge = new Clip("badge", gang);
            const qreal w = pitch.width(), h = pitch.height();
            badge->drawLine(QPointF(w - 2.6, 2.6), QPointF(2.6, h - 2.6), kTie, 1.6);
            const qreal d = 6.8;
            badge->drawEllipse(QRectF(w - d, 0, d, d), kTie, kBoard, 0.6);
            auto* num = new TextField("num", gang);
            num->setStyle("#FFFFFF", 6, true, Qt::AlignHCenter, d);
            num->setPos(w - d, -1);
            gang->gotoAndStop("hide");
        }
        // Qt skips paint() for items flagged as having no contents. The geometry is announced here
        // because a virtual call made during the base constructor cannot reach this class's
        // ownRect().
        setFlag(ItemHasNoContents, false);
        ownGeometryChanged();
    }

    // Starts at the shift, as the painting does: a big road cell covers x from -3 to 8.5 and y
    // from -3 to 8 around its point.
    QRectF ownRect() const override { return QRectF(shift_, pitch_); }

    // The board square and its grid line go down first, so every early return below still leaves a
    // proper empty cell.
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        p->setRenderHint(QPainter::Antialiasing, true);
        p->translate(shift_);
        const QRectF sq(QPointF(0, 0), pitch_);
        p->fillRect(sq, kBoard);
        p->setPen(QPen(kGrid, 0.6));
        p->setBrush(Qt::NoBrush);
        p->drawRect(sq);
        const QString label = currentLabel();
        const qreal w = pitch_.width(), h = pitch_.height();
        const qreal d = qMin(w, h);
        // The largest centred square of the cell keeps marks round when the pitch is not square: a
        // cell of 11.5 x 11 gives a side of 11, starting 0.25 from the left.
        const QRectF in((w - d) / 2, (h - d) / 2, d, d);
        switch (look_) {
        case Look::BigEye:
        case Look::Small:
        case Look::Cockroach: {
            // "ling" matches neither colour and leaves c invalid, which ends the painting with an
            // empty square.
            const QColor c = label == "hong" ? kBanker : label == "lan" ? kPlayer : QColor();
            if (!c.isValid()) return;
            const QRectF r = in.adjusted(0.7, 0.7, -0.7, -0.7);
            if (look_ == Look::BigEye) {
                // The brush is still NoBrush from the board's outline, so this ellipse is a hollow
                // ring.
                p->setPen(QPen(c, 1.3));
                p->drawEllipse(r.adjusted(0.4, 0.4, -0.4, -0.4));
            } else if (look_ == Look::Small) {
                p->setPen(Qt::NoPen);
                p->setBrush(c);
                p->drawEllipse(r);
            } else {
                p->setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap));
                p->drawLine(QPointF(r.right(), r.top()), QPointF(r.left(), r.bottom()));
            }
            return;
        }
        default: break;
        }
        const int code = codeOfLabel(label);
        if (code == 0) return;
        if (look_ == Look::BigSmall) {
            // In this look code 1 is big and any other non-zero code is small.
            const bool big = code == 1;
            drawDisc(p, in, big ? kBig : kSmall);
            drawLetter(p, in, big ? bigSmallText(true) : bigSmallText(false));
            return;
        }
        const QColor c = sideColour(code);
        if (look_ == Look::Big || look_ == Look::BigAlt) {
            p->setPen(QPen(c, 1.8));
            p->setBrush(Qt::NoBrush);
            p->drawEllipse(in.adjusted(1.4, 1.4, -1.4, -1.4));
        } else {
            // The numbered look gets a bare disc, since its child text field "num" is drawn over
            // it.
            drawDisc(p, in, c);
            if (look_ == Look::Lettered) drawLetter(p, in, letter(code));
        }
        // Pair marks: banker pair top left, player pair bottom right.
        const qreal dot = qMax(3.0, d * 0.28);
        // Sets the pen again because the disc and letter helpers leave their own behind; the light
        // rim separates a mark from the ring or disc under it. The two tests are independent, so
        // one code can carry both marks. A bead with d = 21 gets marks of 5.88, a big road cell
        // with d = 11 gets 3.08.
        p->setPen(QPen(kBoard, 0.8));
        if (hasBankerPair(code)) {
            p->setBrush(kBanker);
            p->drawEllipse(QRectF(in.left() + 0.3, in.top() + 0.3, dot, dot));
        }
        if (hasPlayerPair(code)) {
            p->setBrush(kPlayer);
            p->drawEllipse(QRectF(in.right() - dot - 0.3, in.bottom() - dot - 0.3, dot, dot));
        }
    }

private:
    // Looks without a tip clip read as English.
    QString lang() const { return tip_ ? tip_->currentLabel() : QStringLiteral("en"); }

    // Banker stands for the dragon and Player for the tiger at dragon tiger. There the English "T"
    // is taken by the tiger, so the tie becomes "="; at baccarat "T" is the tie. The Chinese tie
    // character is the same in both games and both scripts.
    QString letter(int code) const {
        const QString l = lang();
        const bool cn = l == "cn", tw = l == "tw";
        const bool dt = kind_ == Game::DragonTiger;
        switch (outcome(code)) {
        case Outcome::Banker: return dt ? (cn ? "龙" : tw ? "龍" : "D") : (cn ? "庄" : tw ? "莊" : "B");
        case Outcome::Player: return dt ? (cn || tw ? "虎" : "T") : (cn ? "闲" : tw ? "閒" : "P");
        case Outcome::Tie: return cn || tw ? "和" : dt ? "=" : "T";
        default: return {};
        }
    }
    QString bigSmallText(bool big) const {
        const QString l = lang();
        if (l == "cn" || l == "tw") return big ? "大" : "小";
        return big ? "B" : "S";
    }
    static void drawDisc(QPainter* p, const QRectF& in, const QColor& c) {
        p->setPen(Qt::NoPen);
        p->setBrush(c);
        p->drawEllipse(in.adjusted(1, 1, -1, -1));
    }
    static void drawLetter(QPainter* p, const QRectF& in, const QString& s) {
        QFont f(kDefaultFontFamily);
        // Pixel sizes are whole numbers, so a bead of height 21 gives 11.55, cut to 11.
        f.setPixelSize(int(in.height() * 0.55));
        f.setBold(true);
        p->setFont(f);
        p->setPen(QColor("#FFFFFF"));
        p->drawText(in, Qt::AlignCenter, s);
    }

    Look look_;
    Game kind_;
    QSizeF pitch_;
    QPointF shift_;
    // Set for the Lettered and BigSmall looks and null otherwise, so lang() must test it.
    Clip* tip_ = nullptr;
};

// Builds an empty holder in which pos1 stays at the origin and pos2 marks the far corner cell.
// Both are hidden because they serve as measuring points. A dividerHeight of 0 leaves out the
// rule.
Clip* holder(const QString& name, QPointF pos2, qreal dividerHeight = 0) {
    auto* c = new Clip(name);
    new Clip("mc", c);
    if (dividerHeight > 0) {
        // A dark rule on the left edge, above the cells: the cockroach road starts where the small
        // road's last column ends, and the rule tells them apart.
        auto* rule = new Clip("rule", c);
        rule->drawRect(QRectF(-1, -1, 2, dividerHeight + 2), QColor("#0b1724"));
    }
    (new Clip("pos1", c))->setVisible(false);
    auto* p2 = new Clip("pos2", c);
    p2->setPos(pos2);
    p2->setVisible(false);
    return c;
}

}  // namespace

// Finding "zban" means an earlier call has already registered the whole set, so nothing is added
// twice. The factories keep the kind given by the call that registered them.
SymbolLibrary& library(Game kind) {
    SymbolLibrary& lib = SymbolLibrary::named(gameModule(kind));
    if (lib.contains("zban")) return lib;
    // pos2 - pos1 gives the builders' pitch: big road 11.5 x 11 (factors 0.77, 0.88 over 39 and 5
    // steps), derived roads 5.6 x 5.6 (0.78, 0.9).
    lib.add("Container", [] { return holder("Container", {kBigDx / 0.77 * 39, kBigDy / 0.88 * 5}); });
    // Fourteen columns and six rows make 13 and 5 steps, which puts pos2 at (275.6, 105).
    lib.add("Container0", [] { return holder("Container0", {kBeadDx * 13, kBeadDy * 5}); });
    lib.add("Container00", [] {
        return holder("Container00", {kDerivedDx / 0.78 * 39, kDerivedDy / 0.9 * 5}, kDerivedDy * 6);
    });
    const QSizeF bead(kBeadDx, kBeadDy), big(kBigDx, kBigDy), derived(kDerivedDx, kDerivedDy);
    // This look is laid with factors 0.78 and 0.9 over the same holder, so its cells are slightly
    // larger than the big road's, about 11.65 x 11.25.
    const QSizeF bigAlt(kBigDx / 0.77 * 0.78, kBigDy / 0.88 * 0.9);
    const struct {
        const char* name;
        Look look;
        QSizeF pitch;
    } cells[] = {
        {"zban", Look::Numbered, bead},     {"z_d_ban", Look::Lettered, bead},
        {"z_dx_ban", Look::BigSmall, bead}, {"dban", Look::Big, big},
        {"d_o_ban", Look::BigAlt, bigAlt},  {"dyban", Look::BigEye, derived},
        {"xban", Look::Small, derived},     {"Gaban", Look::Cockroach, derived},
    };
    for (const auto& c : cells) {
        // The factories run after this function has returned and its table is gone, so they
        // capture these copies by value and never the loop reference.
        const QString name = QString::fromLatin1(c.name);
        const Look look = c.look;
        const QSizeF pitch = c.pitch;
        // The big roads' builders lay cells 3 (dban) and 5 (d_o_ban) pixels off their grid.
        const QPointF shift = look == Look::Big      ? QPointF(-3, -3)
                              : look == Look::BigAlt ? QPointF(-5, -5)
                                                     : QPointF();
        lib.add(name,
                [name, look, kind, pitch, shift] { return new RoadCell(name, look, kind, pitch, shift); });
    }
    return lib;
}

void addPlateGround(Clip* holder, int columns, int rows) {
    auto* ground = new Clip("ground");
    // The builders lay bead cells at (c * kBeadDx, r * kBeadDy - 2).
    const QRectF plate(0, -2, columns * kBeadDx, rows * kBeadDy);
    // The plate extends 4 pixels past the cells on each side: 14 x 6 beads cover 296.8 x 126 and
    // get a plate of 304.8 x 134.
    ground->drawRoundRect(plate.adjusted(-4, -4, 4, 4), 5, QColor("#0b1724"), artkit::kGold, 1.5);
    holder->addChildAt(ground, 0);
}

// Holds a red and a blue drawing of one shape and shows the one whose frame is current. Any k
// above 4 gets the slash.
Clip* askIcon(int k) {
    auto* c = new Clip(QStringLiteral("banker0%1").arg(k));
    c->addLabel("hong", 1), c->addLabel("lan", 2);
    c->addStop(1), c->addStop(2);
    const QRectF r(1, 1, 12, 12);
    for (int f = 1; f <= 2; ++f) {
        auto* look = new Clip(f == 1 ? "red" : "blue", c);
        const QColor col = f == 1 ? kBanker : kPlayer;
        if (k <= 2)
            look->drawEllipse(r.adjusted(1, 1, -1, -1), QColor(), col, 2.2);
        else if (k <= 4)
            look->drawEllipse(r.adjusted(1, 1, -1, -1), col);
        else
            look->drawLine(QPointF(r.right() - 1, r.top() + 1), QPointF(r.left() + 1, r.bottom() - 1), col,
                           2.6);
        c->showOn(look->name(), f, f);
    }
    // The icon starts out red until a caller moves it to "lan".
    c->gotoAndStop("hong");
    return c;
}

}  // namespace lt::roadart
