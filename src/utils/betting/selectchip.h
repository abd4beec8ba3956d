#pragma once
// SelectChip: the strip of ten chips and the max chip from which the player picks what one click on a
// bet spot adds. The choice lives in the table screen (whileMoney, bMaxFlag) and, through the
// screen's setWhileMoney(), in the session state's chip memory of the screen's family.
//
// Art (chipMC): buttons "b1" ... "b1000000" and "bMax", marks "on1" ... "on1000000" and "onMax" at
// the segment "on" or "off", and the arrow "arror" at "left" or "right", which swaps the two rows of
// five. As drawn, chips 1 to 1000 form the upper row and the arrow shows "right".
#include "platform/stage/clip.h"

namespace lt {

class Button;
class SessionState;
class TableMain;

class SelectChip : public Clip {
    Q_OBJECT
public:
    static constexpr qreal kUpperRowY = 0.2;
    static constexpr qreal kLowerRowY = 57.2;

    // Builds the art and lights the screen's current choice. The screen adds and places the selector,
    // then calls selectDefaultChip with its family prefix.
    SelectChip(TableMain& screen, SessionState& session);

    // Restores the family's chip memory ("bjl", "lp" or "sb") into the screen's choice and the marks.
    // Calls neither setWhileMoney() nor touches cancel_one_flag.
    void selectDefaultChip(const QString& prefix);

    // What the art's buttons do.
    void chipClick(int value);  // one of chipNumArr
    void maxClick();
    void arrowClick();

    Clip* chipMC = nullptr;  // the art

    // For the screens and tests: "on" or "off" of the mark of a value (0: the max chip).
    QString markOf(int value) const;
    Button* chipButton(int value) const;  // 0: bMax
    bool largeChipsOnTop() const { return largeOnTop_; }

private:
    Clip* mark(int value) const;
    void allMarksOff();
    void lightChoice();
    void placeRows(bool largeOnTop);

    TableMain& screen_;
    SessionState& session_;
    qreal upperMarkY_;
    qreal lowerMarkY_;
    bool largeOnTop_ = false;
};

}  // namespace lt
