#pragma once
// LoadBar: the bet-fill gauge. At dragon tiger it shows, on its LoadBars clip, how far the round's pooled
// stake total has reached the table's total limit (frame f = f - 2 per cent, frames 2 to 100); at the
// other tables it draws nothing and showBar does nothing.
//
// The clip is made, at frame 2, the first time the gauge is added to a parent, and taken away when the
// gauge is removed; the gauge does not set itself up again when added anew.
#include "platform/stage/clip.h"
#include "utils/tablemain.h"

namespace lt {

// The fill-level clip: frame f shows a bar filled to f - 2 per cent (frame 1 draws the empty bar).
class LoadBars : public Clip {
    Q_OBJECT
public:
    static constexpr int kFrames = 100;
    static constexpr qreal kWidth = 200;
    static constexpr qreal kHeight = 14;
    LoadBars();
    Clip* fill() const { return fill_; }

private:
    Clip* fill_;
};

class LoadBar : public Clip {
    Q_OBJECT
public:
    explicit LoadBar(Game kind = Game::DragonTiger);

    bool drawsGauge() const { return drawn_; }
    // Shows the frame for total / limit: f = total / limit * 100 + 2 cut toward zero, at most 100.
    // A limit that is 0, negative or not a number, or a total that is not a number, shows frame 2 (no
    // fill); so does a negative total.
    void showBar(double total = 0, double limit = 1);
    static int frameFor(double total, double limit);

    LoadBars* bars() const { return bars_; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    const bool drawn_;
    bool setUp_ = false;
    LoadBars* bars_ = nullptr;
};

}  // namespace lt
