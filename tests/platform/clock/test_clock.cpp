/*
 * Drives the shared FrameClock through timers, frame callbacks, frame countdowns and deferred
 * calls, and checks their order, cancelling, owner lifetime and handling of exceptions. init puts
 * the clock in manual mode and empties it, so tests move time themselves with advanceMs and
 * stepFrames and can expect exact milliseconds; realModeRuns switches to real time for its own
 * run. The timeOrder rows are short strings that schedule and runSteps turn into clock calls.
 * Since the clock outlives each test, times and frame counts are taken relative to values read at
 * the start.
 */
#include "platform/clock/frameclock.h"
#include "platform/clock/guard.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <stdexcept>

using namespace lt;

namespace {

FrameClock& clk() { return FrameClock::instance(); }

// Schedules the callbacks described by `plan` ("after:100:A", "every:250:B", "frames:3:F", "onframe:-:N"),
// each appending "<tag>@<ms since t0>" to log.
void schedule(QObject* owner, const QStringList& plan, qint64 t0, QStringList& log) {
    for (const QString& item : plan) {
        const QStringList p = item.split(':');
        const QString kind = p[0], tag = p[2];
        // Each item needs all three parts, because p[2] is read without a check. That is why
        // onframe, which takes no number, still carries a "-".
        const int n = p[1] == "-" ? 0 : p[1].toInt();
        // Runs long after schedule has returned, so tag and t0 are copied. The log is held by
        // reference and must outlive the callbacks.
        auto rec = [&log, tag, t0] { log << QString("%1@%2").arg(tag).arg(clk().nowMs() - t0); };
        if (kind == "after")
            clk().after(owner, n, rec);
        else if (kind == "every")
            clk().every(owner, n, rec);
        else if (kind == "frames")
            clk().afterFrames(owner, n, rec);
        else if (kind == "onframe")
            clk().onFrame(owner, rec);
        else
            qFatal("bad plan %s", qPrintable(item));
    }
}

void runSteps(const QStringList& steps) {
    for (const QString& s : steps) {
        const QStringList p = s.split(':');
        // "ms:420" moves time by 420 ms; any other word, such as "frames:3", steps whole frames.
        if (p[0] == "ms")
            clk().advanceMs(p[1].toLongLong());
        else
            clk().stepFrames(p[1].toInt());
    }
}

}  // namespace

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Set again before each test, since realModeRuns may fail half way and leave the clock in
        // real time.
        clk().setManual(true);
        clk().clear();
    }
    void cleanup() { clk().clear(); }

    void timeOrder_data();
    void timeOrder();
    void hourOfFrames();
    void ownerGoneDropsCallback_data();
    void ownerGoneDropsCallback();
    void ownerDestroyedByItsOwnCallback();
    void cancel_data();
    void cancel();
    void callLaterRunsAfterTheEvent();
    void callLaterOutsideCallbacks();
    void destroyLaterDefers();
    void guardCatches_data();
    void guardCatches();
    void throwingCallbackDoesNotStopOthers();
    void noStepFromInsideCallback();
    void realModeRuns();
};

void TestClock::timeOrder_data() {
    QTest::addColumn<QStringList>("plan");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // Frame n is due at ceil(n * 1000 / 12) ms: 84, 167, 250, 334, 417, 500, ..., 1000 (frame 12).
    QTest::newRow("frames at 12 per second") << QStringList{"onframe:-:F"} << QStringList{"ms:420"}
                                             << QStringList{"F@84", "F@167", "F@250", "F@334", "F@417"};
    // Both are due at 250 ms and the frame is listed first, yet the timer must run first: on a
    // tie, kind counts before scheduling order.
    QTest::newRow("timer before frame on the same ms")
        << QStringList{"frames:3:F", "after:250:T"} << QStringList{"frames:3"}
        << QStringList{"T@250", "F@250"};
    // The repeating timer's second run is scheduled when its first one fires, after B was.
    QTest::newRow("one-shot and repeating interleave")
        << QStringList{"every:400:R", "after:100:A", "after:800:B"} << QStringList{"ms:1000"}
        << QStringList{"A@100", "R@400", "B@800", "R@800"};
    // The log shows each run at its own due time, so nowMs inside a callback follows the jump step
    // by step and does not read 5000 throughout.
    QTest::newRow("repeating timer fires every period of a long jump")
        << QStringList{"every:1000:R"} << QStringList{"ms:5000"}
        << QStringList{"R@1000", "R@2000", "R@3000", "R@4000", "R@5000"};
    QTest::newRow("equal due times keep scheduling order")
        << QStringList{"after:50:B", "after:50:A"} << QStringList{"ms:50"} << QStringList{"B@50", "A@50"};
    // Advancing by 0 ms moves no time but still runs what is due.
    QTest::newRow("zero delay fires at the next processing")
        << QStringList{"after:0:Z"} << QStringList{"ms:0"} << QStringList{"Z@0"};
    // Frame 12 is due at 1000 ms, so 999 ms must not fire it and one more must.
    QTest::newRow("a frame count is 1000 ms of frames")
        << QStringList{"frames:12:F"} << QStringList{"ms:999", "ms:1"} << QStringList{"F@1000"};
    // Two frames reach 167 ms, which takes in the timer at 160 and leaves the one at 170 waiting.
    QTest::newRow("stepFrames fires the timers up to that frame")
        << QStringList{"after:160:A", "after:170:B", "frames:2:F"} << QStringList{"frames:2"}
        << QStringList{"A@160", "F@167"};
    // Frame 1 is at 84 ms, ten more make 94, and the next frame is at 167. The timer passes 90
    // once and does not reach 180.
    QTest::newRow("steps add up") << QStringList{"every:90:R"} << QStringList{"frames:1", "ms:10", "frames:1"}
                                  << QStringList{"R@90"};
}

void TestClock::timeOrder() {
    QFETCH(QStringList, plan);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QObject owner;
    QStringList log;
    schedule(&owner, plan, clk().nowMs(), log);
    runSteps(steps);
    QCOMPARE(log, expected);
}

void TestClock::hourOfFrames() {
    QObject owner;
    qint64 ticks = 0, kickAt = -1;
    const qint64 f0 = clk().frameCount(), t0 = clk().nowMs();
    clk().onFrame(&owner, [&] { ++ticks; });
    // An hour is 3600 * 12 = 43200 frames. Rounding must not add up: at a fixed 84 ms each, the
    // frames would take 3628800 ms instead of 3600000.
    clk().afterFrames(&owner, 43200, [&] { kickAt = clk().frameCount() - f0; });
    clk().stepFrames(43199);
    QCOMPARE(kickAt, -1);
    clk().stepFrames(1);
    QCOMPARE(ticks, 43200);
    QCOMPARE(kickAt, 43200);
    QCOMPARE(clk().nowMs() - t0, 3600000);
    clk().stepFrames(100);
    QCOMPARE(kickAt, 43200);  // one-shot
}

void TestClock::ownerGoneDropsCallback_data() {
    QTest::addColumn<QString>("kind");
    // These names also pick the branch in cancel, which shares the rows.
    for (const char* k : {"onframe", "frames", "after", "every", "later"}) QTest::newRow(k) << QString(k);
}

void TestClock::ownerGoneDropsCallback() {
    QFETCH(QString, kind);
    auto owner = std::make_unique<QObject>();
    int fired = 0;
    auto fn = [&fired] { ++fired; };
    TimerId id = 0;
    if (kind == "onframe") id = clk().onFrame(owner.get(), fn);
    if (kind == "frames") id = clk().afterFrames(owner.get(), 1, fn);
    if (kind == "after") id = clk().after(owner.get(), 10, fn);
    if (kind == "every") id = clk().every(owner.get(), 10, fn);
    if (kind == "later") id = clk().callLater(owner.get(), fn);
    QVERIFY(clk().isActive(id));
    // Deleting the owner must be enough. Its entry has to be gone at once, before time moves and
    // without a call to cancel.
    owner.reset();
    QVERIFY(!clk().isActive(id));
    // Counts everything on the clock, so it relies on init having emptied it.
    QCOMPARE(clk().pendingCount(), 0);
    // Three frames last 250 ms, well past the 10 ms timers; the event loop then gives a deferred
    // call its chance.
    clk().stepFrames(3);
    QCoreApplication::processEvents();
    QCOMPARE(fired, 0);
}

void TestClock::ownerDestroyedByItsOwnCallback() {
    auto* owner = new QObject;
    QObject other;
    int ownerRuns = 0, otherRuns = 0;
    clk().every(owner, 100, [&] {
        ++ownerRuns;
        // Removes both of the owner's entries while one of them is still running, so the clock
        // must not use that entry after the callback returns.
        delete owner;
    });
    clk().onFrame(owner, [&] { ++ownerRuns; });
    clk().every(&other, 100, [&] { ++otherRuns; });
    clk().advanceMs(150);  // frame at 84 (owner alive), timer at 100 deletes it
    QCOMPARE(ownerRuns, 2);
    // Time is now 1150 ms. The other owner's timer has run at 100, 200 and so on up to 1100, which
    // makes 11, untouched by the deletion beside it.
    clk().advanceMs(1000);
    QCOMPARE(ownerRuns, 2);
    QCOMPARE(otherRuns, 11);
}

void TestClock::cancel_data() { ownerGoneDropsCallback_data(); }

void TestClock::cancel() {
    QFETCH(QString, kind);
    QObject owner;
    int fired = 0;
    auto fn = [&fired] { ++fired; };
    TimerId id = 0;
    if (kind == "onframe") id = clk().onFrame(&owner, fn);
    if (kind == "frames") id = clk().afterFrames(&owner, 2, fn);
    if (kind == "after") id = clk().after(&owner, 100, fn);
    if (kind == "every") id = clk().every(&owner, 100, fn);
    if (kind == "later") id = clk().callLater(&owner, fn);
    clk().cancel(id);
    clk().cancel(id);  // twice is harmless
    QVERIFY(!clk().isActive(id));
    // Long enough for twelve frames and ten timer periods. runLater then covers the deferred kind
    // without waiting for the event loop.
    clk().advanceMs(1000);
    clk().runLater();
    QCOMPARE(fired, 0);
}

void TestClock::callLaterRunsAfterTheEvent() {
    QObject owner;
    QStringList log;
    int frame = 0;
    clk().onFrame(&owner, [&] {
        ++frame;
        log << QString("f%1 begin").arg(frame);
        if (frame == 1)
            clk().callLater(&owner, [&] {
                log << "later";
                // Deferred from inside a deferred call, this still runs in the same round, ahead
                // of the timer at 125 ms.
                clk().callLater(&owner, [&] { log << "later of later"; });
            });
        log << QString("f%1 end").arg(frame);
    });
    // Due between frame 1 at 84 ms and frame 2 at 167 ms, so the log shows whether deferred calls
    // wait for the next event or run before it.
    clk().every(&owner, 125, [&] { log << "timer"; });
    clk().stepFrames(2);
    QCOMPARE(log,
             (QStringList{"f1 begin", "f1 end", "later", "later of later", "timer", "f2 begin", "f2 end"}));
}

void TestClock::callLaterOutsideCallbacks() {
    QObject owner;
    int runs = 0;
    clk().callLater(&owner, [&] { ++runs; });
    QCOMPARE(runs, 0);  // never inside the caller
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);  // the event loop runs it
    clk().callLater(&owner, [&] { ++runs; });
    // Runs the waiting call at once. The event loop afterwards must find nothing left to run.
    clk().runLater();
    QCOMPARE(runs, 2);
    QCoreApplication::processEvents();
    QCOMPARE(runs, 2);  // and only once
}

void TestClock::destroyLaterDefers() {
    QObject owner;
    // QPointer turns null when the object dies, which lets the test ask about it without touching
    // freed memory.
    QPointer<QObject> victim = new QObject;
    bool aliveInside = false;
    clk().afterFrames(&owner, 1, [&] {
        destroyLater(victim);
        aliveInside = !victim.isNull();
    });
    // The victim must be gone when this returns, although no event loop has run in between.
    clk().stepFrames(1);
    QVERIFY(aliveInside);
    QVERIFY(victim.isNull());
}

void TestClock::guardCatches_data() {
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("trace");
    QTest::newRow("returns") << 0 << true << QString();
    QTest::newRow("std::exception") << 1 << false << QString("guarded: answer handler: exception: bad field");
    // A class derived from std::exception has to be caught with its own message, not as an unknown
    // exception.
    QTest::newRow("out_of_range") << 2 << false << QString("guarded: answer handler: exception: no key 7");
    QTest::newRow("non-standard throw")
        << 3 << false << QString("guarded: answer handler: unknown exception");
}

void TestClock::guardCatches() {
    QFETCH(int, what);
    QFETCH(bool, ok);
    QFETCH(QString, trace);
    int after = 0;
    // The row that returns normally has no trace, so no warning is expected for it.
    if (!trace.isEmpty()) QTest::ignoreMessage(QtWarningMsg, qPrintable(trace));
    const bool r = guarded("answer handler", [&] {
        if (what == 1) throw std::runtime_error("bad field");
        if (what == 2) throw std::out_of_range("no key 7");
        if (what == 3) throw 42;
        ++after;
    });
    QCOMPARE(r, ok);
    QCOMPARE(after, ok ? 1 : 0);
}

void TestClock::throwingCallbackDoesNotStopOthers() {
    QObject owner;
    int throws = 0, others = 0;
    // Each ignoreMessage takes up one message, and the callback throws on both frames. The second
    // warning therefore proves that a callback stays registered after it throws.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("guarded: frame of QObject: exception: boom"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("guarded: frame of QObject: exception: boom"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("guarded: timer of QObject: exception: tick"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("guarded: callLater of QObject: unknown exception"));
    clk().onFrame(&owner, [&] {
        ++throws;
        throw std::runtime_error("boom");
    });
    clk().onFrame(&owner, [&] { ++others; });
    // Falls between the two frames at 84 and 167 ms, so stepping two frames runs it.
    clk().after(&owner, 100, [] { throw std::logic_error("tick"); });
    clk().callLater(&owner, [] { throw 1; });
    clk().stepFrames(2);
    QCOMPARE(throws, 2);
    QCOMPARE(others, 2);
}

void TestClock::noStepFromInsideCallback() {
    QObject owner;
    int inner = 0;
    clk().onFrame(&owner, [&] { ++inner; });
    QTest::ignoreMessage(QtWarningMsg, "FrameClock::stepFrames: only in manual mode and outside callbacks");
    // Refused with a warning, so the frame callback runs once. If the nested step worked, it would
    // run 101 times.
    clk().afterFrames(&owner, 1, [&] { clk().stepFrames(100); });
    clk().stepFrames(1);
    QCOMPARE(inner, 1);
}

void TestClock::realModeRuns() {
    clk().setManual(false);
    QObject owner;
    int frames = 0, timers = 0, laters = 0;
    clk().onFrame(&owner, [&] { ++frames; });
    clk().after(&owner, 1, [&] { ++timers; });
    clk().callLater(&owner, [&] { ++laters; });
    // Spins the event loop until all three kinds have run. The one-shot timer and the deferred
    // call must have run exactly once by then.
    QTRY_VERIFY(frames >= 2 && timers == 1 && laters == 1);
    clk().setManual(true);
    // Read after the switch back to manual, so a frame still driven by real time during
    // processEvents would make the final count too high.
    const int seen = frames;
    QCoreApplication::processEvents();
    clk().stepFrames(1);
    QCOMPARE(frames, seen + 1);
}

QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
