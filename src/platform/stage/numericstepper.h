#pragma once
// NumericStepper: a whole number between a minimum and a maximum, moved by step arrows or typed in
// (a typed entry counts when Return is pressed or the field loses focus). Values off the step grid
// (minimum + k * stepSize) go to the nearest grid value; values outside the range are clamped.
// A new stepper runs from 0 to 10 in steps of 1 and stands at 0.
#include "platform/stage/uikit.h"

class QSpinBox;

namespace lt {

class NumericStepper : public UiComponent {
    Q_OBJECT
public:
    explicit NumericStepper(const QString& name = QString(), Clip* parent = nullptr);

    int minimum() const;
    int maximum() const;
    int stepSize() const { return m_step; }
    // A minimum above the maximum is traced and the two are swapped. The value is kept in range
    // without changed().
    void setRange(int minimum, int maximum);
    void setStepSize(int step);  // at least 1 (smaller is traced and ignored)

    int value() const;
    // Programmatic: no changed(). Rounded to the grid and clamped; NaN is traced and ignored.
    void setValue(double v);
    // As the user: changed() when the value moves.
    void stepUp();
    void stepDown();
    void enter(double v);  // a typed entry, committed

    void onChange(std::function<void()> fn);  // handler for changed(); runs under lt::guarded
    QSpinBox* spinBox() const;

signals:
    void changed();  // the user moved the value

private:
    int snap(double v) const;
    void setSilently(int v);
    void commit(int v);  // as the user: changed() when the value moves

    int m_step = 1;
    int m_last = 0;        // the value last reported (or set programmatically)
    bool m_quiet = false;  // a programmatic change is under way
};

}  // namespace lt
