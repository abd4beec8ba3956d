#pragma once
// The roulette screen's two small panels: LPluzi, the history strip (the numbers of "lp_luzi.jsp" in
// the 22 slots of the background's luzi_mc, newest first), and LPLimit, the chosen limit set beside the
// round's pools.
#include "platform/stage/clip.h"

#include <QPointer>

namespace lt {

class Menu;
class TableMain;

class LPluzi : public Clip {
    Q_OBJECT
public:
    LPluzi(TableMain& screen, Menu& menu);
    // The history request; its answer fills the slots. A request that fails leaves them as they are.
    void connLu();
    // Applies an answer: every slot "hide", then slot j the j-th number ("r_" + n); a number that is not
    // 0 to 36 leaves its slot at "hide" with a trace; numbers after the 22nd are ignored.
    void apply(const QString& results);
    Clip* mark() const { return mark_; }  // LuziPoistion

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    TableMain& screen_;
    Menu& menu_;
    QPointer<Clip> mark_;
};

class LPLimit : public Clip {
    Q_OBJECT
public:
    LPLimit(TableMain& screen, Menu& menu);
    // The captions are the art's in every language.
    void setLng(const QString&) {}
    // Writes the pool totals of the last state answer (the screen calls it on each accepted answer).
    void showPools();
    Clip* loop() const { return loop_; }  // LimitLoopMC

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void writeLimits();
    TableMain& screen_;
    Menu& menu_;
    QPointer<Clip> loop_;
};

}  // namespace lt
