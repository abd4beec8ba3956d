/*
 * Turns a spot's stake into a pile of chips with the amount beside it. re_ban_re checks the name
 * and hands over to the concrete overlay's redraw, which empties the pile, splits the amount with
 * chipStack and sets each chip one step above the last. The card tables take their points from
 * fixed lists and keep one pile and one label per spot, while roulette and sic bo look up an
 * anchor on the board at each redraw and discard pile and label together. The card overlay reads
 * the screen's kind in its constructor, so the kind must be settled by then.
 */
#include "utils/betting/chipoverlay.h"

#include "games/spots.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/state/session.h"
#include "utils/betting/chips.h"
#include "utils/tablemain.h"

#include <QDebug>

namespace lt {

namespace {

// The amount beside a stack (symbols MoneyNumTxt and ShowMoneyTxt_lp): the text field "num" on a
// dark ground of its own, so that it reads over any spot colour. align places the ground against the
// label's point: horizontally centred on it or ending just right of it (AlignRight); its top at the
// point (AlignTop) or centred on it (AlignVCenter).
class MoneyText : public Clip {
public:
    MoneyText(const QString& name, int pixels, Qt::Alignment align = Qt::AlignHCenter | Qt::AlignTop)
        : Clip(name), align_(align) {
        num_ = new TextField(QStringLiteral("num"));
        num_->setStyle(QStringLiteral("#ffe680"), pixels, true);
        addChild(num_);
    }
    // The ground is measured from the text just set, so the text goes in first. The old ground is
    // cleared even for an empty text, which therefore leaves nothing drawn.
    void setText(const QString& text) {
        num_->setText(text);
        clearDrawing();
        if (text.isEmpty()) return;
        const QSizeF s = num_->textSize();
        const qreal w = s.width() + 6;
        // A text 30 wide gives w = 36: with AlignRight the ground runs from -32 to 4, otherwise
        // from -18 to 18.
        const qreal left = align_ & Qt::AlignRight ? 4 - w : -w / 2;
        const qreal top = align_ & Qt::AlignVCenter ? -s.height() / 2 : 0;
        num_->setPos(left + 3, top);
        drawRoundRect(QRectF(left, top, w, s.height()), 3, QColor(12, 18, 26, 235), QColor(255, 214, 90, 200),
                      1);
    }

private:
    TextField* num_;
    Qt::Alignment align_;
};

// Where each card-table label stands against its point: centred, except where a neighbour's chips
// stand right of the point (the tiger side's odd and even).
Qt::Alignment cardLabelAlign(const QString& area) {
    if (area == QLatin1String("TigerOdd") || area == QLatin1String("TigerEven"))
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

// The cast is unchecked and holds only for clips built as MoneyText, as the BJLChipMC constructor
// does for its labels.
MoneyText* moneyText(Clip* label) { return static_cast<MoneyText*>(label); }

}  // namespace

// ---------------------------------------------------------------- ChipOverlay

ChipOverlay::ChipOverlay(const QString& name, TableMain& screen, QStringList spots)
    : Clip(name),
      screen_(screen),
      spots_(std::move(spots)),
      library_(SymbolLibrary::named(screen.moduleName())) {
    addChipSymbols(library_);
    for (const QString& s : spots_) ban_.insert(s, 0);
}

// Unknown names must stop here, because clear_ban_sub uses the label and stack of a card-table
// spot without a null test.
void ChipOverlay::re_ban_re(const QString& area, qint32 amount) {
    if (!hasSpot(area)) {
        qWarning() << name() << "re_ban_re: no spot" << area;
        return;
    }
    redraw(area, amount);
}

Clip* ChipOverlay::stackOf(const QString& area) const { return child(area + QStringLiteral("Chips")); }

int ChipOverlay::banOf(const QString& area) const { return ban_.value(area); }

QList<int> ChipOverlay::chipsOf(const QString& area) const {
    QList<int> out;
    const Clip* stack = stackOf(area);
    if (!stack) return out;
    for (const Clip* c : stack->children()) {
        const QString n = c->name();
        // The "b" and "_fixed" take 7 characters, so "b500_fixed" (10 long) gives mid(1, 3) =
        // "500". The name test also passes over the amount label that shares the stack at roulette
        // and sic bo.
        if (n.startsWith('b') && n.endsWith(QLatin1String("_fixed"))) out << n.mid(1, n.size() - 7).toInt();
    }
    return out;
}

Clip* ChipOverlay::newChip(int value) const { return library_.create(chipSymbolName(value)); }

// ---------------------------------------------------------------- BJLChipMC

const QList<BJLChipMC::SpotPlace>& BJLChipMC::baccaratPlaces() {
    static const QList<SpotPlace> p{
        {"Player", {250, 390}, {250, 402}}, {"Banker", {530, 390}, {522, 407}},
        {"Tie", {390, 390}, {392, 407}},    {"Big", {802, 433}, {807, 448}},
        {"Small", {134, 399}, {144, 424}},  {"Pd", {110, 390}, {112, 407}},
        {"Bd", {670, 390}, {672, 407}},
    };
    return p;
}

const QList<BJLChipMC::SpotPlace>& BJLChipMC::dragonTigerPlaces() {
    static const QList<SpotPlace> p{
        {"Tiger", {250, 380}, {260, 405}},       {"Dragon", {530, 380}, {530, 405}},
        {"Tie", {390, 380}, {400, 405}},         {"TigerOdd", {865, 415}, {875, 440}},
        {"TigerEven", {760, 415}, {770, 440}},   {"TigerRed", {910, 450}, {920, 475}},
        {"TigerBlack", {800, 450}, {810, 475}},  {"DragonOdd", {110, 415}, {120, 440}},
        {"DragonEven", {210, 415}, {220, 440}},  {"DragonRed", {70, 450}, {80, 475}},
        {"DragonBlack", {170, 450}, {180, 475}},
    };
    return p;
}

namespace {
const QList<BJLChipMC::SpotPlace>& placesFor(const TableMain& screen) {
    return screen.tableKind() == Game::DragonTiger ? BJLChipMC::dragonTigerPlaces()
                                                   : BJLChipMC::baccaratPlaces();
}
QStringList areasOf(const QList<BJLChipMC::SpotPlace>& places) {
    QStringList out;
    for (const auto& p : places) out << p.area;
    return out;
}
}  // namespace

BJLChipMC::BJLChipMC(TableMain& screen)
    : ChipOverlay(QStringLiteral("BJLChipMC"), screen, areasOf(placesFor(screen))),
      scale_(screen.tableKind() == Game::DragonTiger ? 1 / 1.5 : 0.66) {
    const auto& places = placesFor(screen);
    // Every spot gets its stack and its label here, because the later redraws find both by name
    // and take their presence for granted.
    for (const auto& p : places) {
        points_.insert(p.area, p.anchor);
        addChild(new Clip(p.area + QStringLiteral("Chips")));
    }
    for (const auto& p : places) {
        auto* label = new MoneyText(p.area + QStringLiteral("Num"), 11, cardLabelAlign(p.area));
        label->setPos(p.label);
        label->setText(QString());
        label->setVisible(false);
        addChild(label);
    }
}

QPointF BJLChipMC::pointOf(const QString& area) const { return points_.value(area); }

Clip* BJLChipMC::labelOf(const QString& area) const { return child(area + QStringLiteral("Num")); }

// Leaves the emptied stack detached, so stackOf cannot find it until it is added again. The caller
// must take the pointer before this call and put the stack back afterwards.
void BJLChipMC::clear_ban_sub(const QString& area) {
    ban_[area] = 0;
    Clip* label = labelOf(area);
    label->setVisible(false);
    moneyText(label)->setText(QString());
    Clip* stack = stackOf(area);
    stack->destroyChildren();
    removeChild(stack);
}

void BJLChipMC::redraw(const QString& area, qint32 amount) {
    Clip* stack = stackOf(area);
    clear_ban_sub(area);
    // A stake of 0 or less keeps the label hidden, but the empty stack still goes back under the
    // overlay for the next redraw to find.
    if (amount > 0) {
        Clip* label = labelOf(area);
        moneyText(label)->setText(QString::number(amount));
        label->setVisible(true);
    }
    addChild(stack);  // above every other child
    const QPointF anchor = pointOf(area);
    for (int v : chipStack(amount)) {
        Clip* chip = newChip(v);
        if (!chip) continue;
        // Counts only chips that were made, so a missing symbol leaves no gap in the pile. A stake
        // of 1600 on "Player" (anchor y 390) puts the 1000, 500 and 100 chips at y 385, 380 and
        // 375.
        const int k = ++ban_[area];
        chip->setPos(anchor.x(), anchor.y() - 5 * k);
        chip->setScaleXY(scale_, scale_);
        stack->addChild(chip);
    }
}

// ---------------------------------------------------------------- roulette and sic bo

BoardChipOverlay::BoardChipOverlay(const QString& name, TableMain& screen, QStringList spots,
                                   Geometry geometry)
    : ChipOverlay(name, screen, std::move(spots)), geometry_(geometry) {}

// At roulette the first "zm_" is cut wherever it stands in the name, so a spot "zm_x" shares the
// anchor "dot_x" with a spot "x".
QString BoardChipOverlay::anchorName(const QString& area) const {
    QString key = area;
    if (screen_.tableKind() == Game::Roulette) {
        const qsizetype i = key.indexOf(QLatin1String("zm_"));
        if (i >= 0) key.remove(i, 3);
    }
    return QStringLiteral("dot_") + key;
}

// The dot's position is relative to the board, so the board's own position is added to reach
// overlay coordinates. The target is written only on success.
bool BoardChipOverlay::anchorOf(const QString& area, QPointF* at) const {
    const Clip* b = board();
    if (!b) return false;
    const Clip* dot = b->child(anchorName(area));
    if (!dot) return false;
    *at = QPointF(b->x() + dot->x(), b->y() + dot->y());
    return true;
}

// Destroys the old stack together with its label. After a stake of 0 or less stackOf gives
// nullptr, unlike at the card tables; when the anchor is missing, an empty stack stays and the
// count remains 0.
void BoardChipOverlay::redraw(const QString& area, qint32 amount) {
    ban_[area] = 0;
    if (Clip* old = stackOf(area)) destroyChild(old);
    if (amount <= 0) return;

    auto* stack = new Clip(area + QStringLiteral("Chips"));
    addChild(stack);
    QPointF anchor;
    if (!anchorOf(area, &anchor)) {
        qWarning() << name() << "re_ban_re: the board has no" << anchorName(area);
        return;
    }
    auto* label = new MoneyText(QStringLiteral("ShowMoneyTxt_lp"), 12);
    label->setText(QString::number(amount));
    label->setPos(anchor + geometry_.labelOffset);
    // The label goes in before the chips, so that chips overlapping it are drawn on top.
    stack->addChild(label);
    for (int v : chipStack(amount)) {
        Clip* chip = newChip(v);
        if (!chip) continue;
        const int k = ++ban_[area];
        QPointF at = anchor + geometry_.chipOffset + QPointF(0, -geometry_.chipStep * k);
        // Chips are positioned by their registration point, so a top-left offset is shifted by the
        // scaled corner. For a picture whose corner is (-30, -40), roulette's scale 0.65 moves the
        // chip by (19.5, 26): with the anchor at (100, 100) the first chip goes from (87, 85) to
        // (106.5, 111).
        if (geometry_.offsetIsTopLeft) at -= chip->boundingRect().topLeft() * geometry_.chipScale;
        chip->setPos(at);
        chip->setScaleXY(geometry_.chipScale, geometry_.chipScale);
        stack->addChild(chip);
    }
}

LPChipMC::LPChipMC(TableMain& screen)
    : BoardChipOverlay(QStringLiteral("LPChipMC"), screen, spots::repeatNames(Game::Roulette),
                       Geometry{{-20, 8}, {-13, -11}, 4, 0.65, true}) {}

Clip* LPChipMC::board() const { return screen_.lpBetArea.data(); }

SBChipMC::SBChipMC(TableMain& screen)
    : BoardChipOverlay(QStringLiteral("SBChipMC"), screen, spots::repeatNames(Game::SicBo),
                       Geometry{{-10, 20}, {0, 0}, 4, 0.4}) {}

Clip* SBChipMC::board() const { return screen_.betArea.data(); }

}  // namespace lt
