// The numeric stepper: grid and range, what counts as the user's change, typed entries.
#include "platform/stage/numericstepper.h"

#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

using namespace lt;

// Drives a NumericStepper through its four ways in: setValue from code, enter as the user's entry,
// the arrow steps and keys typed into its spin box. Each test sets range, step and start value
// first and attaches the signal spy after that or before silent calls, so the count holds just the
// changes the test means to count. The rule throughout is that a user's change signals once if the
// value really moves, and code's changes stay silent.
class TestNumericStepper : public QObject {
    Q_OBJECT
private slots:
    void userEntries_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("start");
        QTest::addColumn<double>("entry");
        QTest::addColumn<int>("value");
        QTest::newRow("in range") << 0 << 100 << 1 << 100 << 30.0 << 30;
        QTest::newRow("zero") << 0 << 100 << 1 << 100 << 0.0 << 0;
        QTest::newRow("fraction rounds down") << 0 << 100 << 1 << 100 << 30.4 << 30;
        QTest::newRow("half rounds up") << 0 << 100 << 1 << 100 << 30.5 << 31;
        QTest::newRow("above the maximum") << 0 << 100 << 1 << 50 << 250.0 << 100;
        QTest::newRow("below the minimum") << 0 << 100 << 1 << 50 << -3.0 << 0;
        QTest::newRow("infinite") << 0 << 100 << 1 << 50 << double(INFINITY) << 100;
        // With step 5 from 0, 33 lies 6.6 steps up and goes to the seventh, 35. The next rows
        // count from a minimum of 3, so the grid is 3, 8, 13, 18 and 10 becomes 8.
        QTest::newRow("off the grid") << 0 << 100 << 5 << 50 << 33.0 << 35;
        QTest::newRow("grid from the minimum") << 3 << 20 << 5 << 3 << 10.0 << 8;
        QTest::newRow("last grid value under the maximum") << 3 << 20 << 5 << 3 << 20.0 << 18;
        QTest::newRow("same value: no change") << 0 << 100 << 1 << 40 << 40.2 << 40;
    }
    void userEntries() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, step);
        QFETCH(int, start);
        QFETCH(double, entry);
        QFETCH(int, value);
        NumericStepper s("s");
        s.setRange(minimum, maximum);
        s.setStepSize(step);
        s.setValue(start);
        QCOMPARE(s.value(), start);
        QSignalSpy spy(&s, &NumericStepper::changed);
        int seen = -1;
        // The callback reads the value back, so the stepper must already hold the new value when
        // it reports the change.
        s.onChange([&] { seen = s.value(); });
        s.enter(entry);
        QCOMPARE(s.value(), value);
        QCOMPARE(spy.count(), value == start ? 0 : 1);
        if (value != start) QCOMPARE(seen, value);
    }

    void programmaticAndDisabledChangesAreSilent() {
        NumericStepper s("s");
        s.setRange(0, 100);
        QSignalSpy spy(&s, &NumericStepper::changed);
        s.setValue(70.6);
        QCOMPARE(s.value(), 71);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
        s.setValue(NAN);
        QCOMPARE(s.value(), 71);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
        s.enter(NAN);
        QCOMPARE(s.value(), 71);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("swapped"));
        s.setRange(50, 10);  // the value is pulled into the new range quietly
        QCOMPARE(s.minimum(), 10);
        QCOMPARE(s.maximum(), 50);
        QCOMPARE(s.value(), 50);
        s.setEnabled(false);
        // Enabled, these two calls would move the value to 49 and then to 20.
        s.stepDown();
        s.enter(20);
        QCOMPARE(s.value(), 50);
        QCOMPARE(spy.count(), 0);
    }

    void arrowsStopAtTheEnds() {
        NumericStepper s("s");
        s.setRange(0, 10);
        s.setStepSize(4);
        s.setValue(4);
        QSignalSpy spy(&s, &NumericStepper::changed);
        s.stepUp();
        s.stepUp();  // 12 is past the end: stays at the last grid value
        // The grid is 0, 4, 8. Of the five arrow presses the second and the last move nothing,
        // which leaves three signals.
        QCOMPARE(s.value(), 8);
        s.stepDown();
        s.stepDown();
        s.stepDown();
        QCOMPARE(s.value(), 0);
        QCOMPARE(spy.count(), 3);
    }

    // Typing goes through the spin box: only a committed entry counts, and only whole numbers get in.
    void typedEntries_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("whole number") << "30" << 30;
        // The point is refused, and the 5 after it would make 305, over the maximum, so 30
        // remains. In the same way 1000 stops at 100.
        QTest::newRow("decimal point refused") << "30.5" << 30;
        QTest::newRow("too large refused") << "1000" << 100;
        QTest::newRow("zero") << "0" << 0;
    }
    void typedEntries() {
        QFETCH(QString, typed);
        QFETCH(int, value);
        NumericStepper s("s");
        s.setRange(0, 100);
        s.setValue(55);
        QSignalSpy spy(&s, &NumericStepper::changed);
        QSpinBox* box = s.spinBox();
        // The first key must replace the 55 rather than be inserted beside it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        QCOMPARE(s.value(), 55);  // nothing counts before the entry is committed
        QCOMPARE(spy.count(), 0);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(s.value(), value);
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestNumericStepper)
#include "test_numericstepper.moc"
