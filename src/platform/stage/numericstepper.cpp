/*
 * Holds an integer in a QSpinBox and keeps it on a grid of steps counted from the minimum. Values
 * set by the program go through setSilently, while user input and stepping go through commit,
 * which emits changed when the value differs from m_last. m_quiet mutes the spin box's own signal
 * during the class's writes.
 */
#include "platform/stage/numericstepper.h"

#include "platform/clock/guard.h"

#include <QDebug>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace lt {

NumericStepper::NumericStepper(const QString& name, Clip* parent) : UiComponent(name, new QSpinBox, parent) {
    setSize(70, 28);
    spinBox()->setKeyboardTracking(false);  // a typed entry counts once committed
    spinBox()->setRange(0, 10);
    spinBox()->setValue(0);
    m_last = 0;
    connect(spinBox(), &QSpinBox::valueChanged, this, [this](int v) {
        if (!m_quiet) commit(snap(v));
    });
}

QSpinBox* NumericStepper::spinBox() const { return static_cast<QSpinBox*>(widget()); }
int NumericStepper::minimum() const { return spinBox()->minimum(); }
int NumericStepper::maximum() const { return spinBox()->maximum(); }
int NumericStepper::value() const { return spinBox()->value(); }

// Clamping first keeps the result within int. With range 0..10 and step 4, 10 gives k = 3 and s =
// 12, above the maximum, so one step back yields 8.
int NumericStepper::snap(double v) const {
    const int lo = minimum(), hi = maximum();
    v = std::clamp(v, double(lo), double(hi));
    const double k = std::round((v - lo) / m_step);
    double s = lo + k * m_step;
    if (s > hi) s -= m_step;
    return int(s);
}

void NumericStepper::setSilently(int v) {
    m_quiet = true;
    spinBox()->setValue(v);
    m_quiet = false;
    // Keeps the baseline current, so a later commit compares against this value.
    m_last = value();
}

void NumericStepper::commit(int v) {
    m_quiet = true;
    spinBox()->setValue(v);
    m_quiet = false;
    // Compares with m_last because, after a typed entry, the spin box already holds the new
    // number.
    if (value() == m_last) return;
    m_last = value();
    emit changed();
}

void NumericStepper::setRange(int minimum, int maximum) {
    if (minimum > maximum) {
        qWarning() << "NumericStepper::setRange: minimum" << minimum << "above maximum" << maximum << "in"
                   << name() << "- swapped";
        std::swap(minimum, maximum);
    }
    // Narrowing the range can make the spin box clamp its value and signal, which must not reach
    // commit.
    m_quiet = true;
    spinBox()->setRange(minimum, maximum);
    m_quiet = false;
    // A new minimum shifts the grid: with step 2, value 4 becomes 5 when the minimum goes from 0
    // to 1.
    setSilently(snap(value()));
}

void NumericStepper::setStepSize(int step) {
    if (step < 1) {
        qWarning() << "NumericStepper::setStepSize: step" << step << "below 1 in" << name();
        // Keeps the old step, since snap divides by it.
        return;
    }
    m_step = step;
    spinBox()->setSingleStep(step);
    setSilently(snap(value()));
}

void NumericStepper::setValue(double v) {
    // NaN would pass through the clamp in snap, whereas infinities end at a range limit.
    if (std::isnan(v)) {
        qWarning() << "NumericStepper::setValue: not a number in" << name();
        return;
    }
    setSilently(snap(v));
}

void NumericStepper::stepUp() {
    // The sum is a double, so it cannot overflow int before snap clamps it.
    if (isEnabled()) commit(snap(double(value()) + m_step));
}

void NumericStepper::stepDown() {
    if (isEnabled()) commit(snap(double(value()) - m_step));
}

void NumericStepper::enter(double v) {
    if (std::isnan(v)) {
        qWarning() << "NumericStepper::enter: not a number in" << name();
        return;
    }
    if (isEnabled()) commit(snap(v));
}

void NumericStepper::onChange(std::function<void()> fn) {
    if (!fn) return;
    // Each call adds another handler, and the name is read when the signal fires.
    connect(this, &NumericStepper::changed, this, [this, fn = std::move(fn)] {
        const QByteArray where = "change of " + name().toUtf8();
        guarded(where.constData(), fn);
    });
}

}  // namespace lt
