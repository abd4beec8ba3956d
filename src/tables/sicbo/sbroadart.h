#pragma once
// Art of the sic bo road strip, registered in the "tb_sb" library:
//  - "Container": holder with mc, pos1, pos2 (the markers give the strip grids' pitch);
//  - "dban", "dban2": grid cells with the empty look "ling", the badge gang with the dice text num2,
//    and the pointer over and out callbacks; empty cells draw nothing, so the strip under them shows.
// And the parts of the sic bo background that the strip fills (the screen reuses them):
//  - stripClip(): luzi_mc with the 22 slots luzi0_mc .. luzi21_mc, each with dice1, dice2, dice3;
//  - diceView(name): a dice view (sbresult1, sbresult2) with cardViewMc holding dice1..dice3.
// Every die shows face n at frame n and starts on its empty look.
#include "platform/stage/clip.h"

#include <functional>

namespace lt {

class SymbolLibrary;

namespace sbroadart {

inline constexpr double kGridDx = 12.24, kGridDy = 11.03;  // cell pitch 9.49 x 16 at 0.775 and 1.45
inline constexpr int kSlots = 22;
inline constexpr double kSlotWidth = 44;

class DiceCell : public Clip {
public:
    explicit DiceCell(const QString& name);
    std::function<void(DiceCell*)> over, out;
    QRectF ownRect() const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override;
};

SymbolLibrary& library();

Clip* stripClip();
Clip* diceView(const QString& name);

}  // namespace sbroadart
}  // namespace lt
