#pragma once
// Chip-stack overlays: a transparent layer that a table screen adds once at its origin, so that the
// overlay's coordinates are the screen's. The screen owns the stakes and calls re_ban_re with a spot's
// whole current amount whenever it changes; the overlay rebuilds that spot's stack from nothing
// (chipStack) and writes the amount beside it. Per spot the overlay keeps the stack "<area>Chips"
// (a child of the overlay) and the count of chips drawn into it; the card tables also keep the label
// "<area>Num" (text field "num") for the overlay's whole life, roulette and sic bo make the label
// anew as the first element of each stack.
//
// Chips are the module's symbols "b<value>_fixed" (chips.h supplies them when the module's library
// has none); each is named by its symbol.
#include "platform/stage/clip.h"

#include <QHash>
#include <QPointF>
#include <QStringList>

namespace lt {

class SymbolLibrary;
class TableMain;

class ChipOverlay : public Clip {
    Q_OBJECT
public:
    // Redraws one spot with its whole current stake. A name outside spots() is traced and ignored.
    void re_ban_re(const QString& area, qint32 amount);

    const QStringList& spots() const { return spots_; }
    bool hasSpot(const QString& area) const { return spots_.contains(area); }
    Clip* stackOf(const QString& area) const;       // "<area>Chips", or nullptr
    int banOf(const QString& area) const;           // chips drawn since the spot was last emptied
    QList<int> chipsOf(const QString& area) const;  // values of the stack's chips, bottom to top

protected:
    ChipOverlay(const QString& name, TableMain& screen, QStringList spots);
    virtual void redraw(const QString& area, qint32 amount) = 0;
    Clip* newChip(int value) const;  // a new instance of "b<value>_fixed"

    TableMain& screen_;
    QHash<QString, int> ban_;

private:
    QStringList spots_;
    SymbolLibrary& library_;
};

// Baccarat (tb_bjl, 7 spots) and dragon tiger (tb_lh, 11 spots), chosen by the screen's kind.
class BJLChipMC : public ChipOverlay {
    Q_OBJECT
public:
    explicit BJLChipMC(TableMain& screen);

    struct SpotPlace {
        QString area;
        QPointF anchor;  // <area>Point
        QPointF label;   // where <area>Num stands
    };
    static const QList<SpotPlace>& baccaratPlaces();
    static const QList<SpotPlace>& dragonTigerPlaces();

    QPointF pointOf(const QString& area) const;  // the spot's anchor
    Clip* labelOf(const QString& area) const;    // "<area>Num"
    qreal chipScale() const { return scale_; }

private:
    void redraw(const QString& area, qint32 amount) override;
    void clear_ban_sub(const QString& area);

    QHash<QString, QPointF> points_;
    qreal scale_;
};

// Roulette (tb_lp, 157 spots) and sic bo (tb_sb, 52 spots): the anchor of a spot is the child
// "dot_<name>" of the screen's board (lpBetArea, betArea; at roulette without the name's "zm_"),
// read at every redraw.
class BoardChipOverlay : public ChipOverlay {
    Q_OBJECT
public:
    struct Geometry {
        QPointF labelOffset;  // from the anchor
        QPointF chipOffset;   // chip k stands at anchor + chipOffset + (0, -chipStep * k)
        qreal chipStep;
        qreal chipScale;
        // The offset places the chip's top-left corner (our chip pictures stand on their bottom middle).
        bool offsetIsTopLeft = false;
    };
    const Geometry& geometry() const { return geometry_; }
    // The anchor of a spot in screen coordinates; false when the board or its anchor is missing.
    bool anchorOf(const QString& area, QPointF* at) const;
    QString anchorName(const QString& area) const;

protected:
    BoardChipOverlay(const QString& name, TableMain& screen, QStringList spots, Geometry geometry);
    virtual Clip* board() const = 0;

private:
    void redraw(const QString& area, qint32 amount) override;
    Geometry geometry_;
};

class LPChipMC : public BoardChipOverlay {
    Q_OBJECT
public:
    explicit LPChipMC(TableMain& screen);

protected:
    Clip* board() const override;
};

class SBChipMC : public BoardChipOverlay {
    Q_OBJECT
public:
    explicit SBChipMC(TableMain& screen);

protected:
    Clip* board() const override;
};

}  // namespace lt
