// The bet-fill gauge: frames for (total, limit), the empty sic bo variant, and its life on its parent.
#include "support/stage/stagefixture.h"
#include "utils/betting/loadbar.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace lt;

class TestLoadBar : public QObject {
    Q_OBJECT

private slots:
    // QTest pairs frames_data with frames by name and runs the test once for each row.
    void frames_data();
    void frames();
    void firstAdded();
    void removedAndAddedAgain();
    void sicBoDrawsNothing();
};

void TestLoadBar::frames_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("frame");
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    // Frame 2 is the empty gauge, and each whole per cent adds one frame up to frame 100.
    QTest::newRow("nothing staked") << 0.0 << 100.0 << 2;
    QTest::newRow("a quarter") << 25.0 << 100.0 << 27;
    QTest::newRow("half") << 500.0 << 1000.0 << 52;
    // In doubles 29.0 / 100.0 * 100 comes out just under 29 and is cut to 28, hence frame 28 + 2 =
    // 30 and not 31. Rounding the percentage would break this row and the next.
    QTest::newRow("29 of 100 lies below 29") << 29.0 << 100.0 << 30;
    QTest::newRow("57 of 100 lies below 57") << 57.0 << 100.0 << 58;
    QTest::newRow("1 of 3") << 1.0 << 3.0 << 35;
    QTest::newRow("98 per cent") << 98.0 << 100.0 << 100;
    QTest::newRow("97.99 per cent") << 97.99 << 100.0 << 99;
    QTest::newRow("equal to the limit") << 100.0 << 100.0 << 100;
    QTest::newRow("twice the limit") << 200.0 << 100.0 << 100;
    // The percentage here is 1e17, which no int can hold, so the cap has to act before the
    // conversion to a frame number.
    QTest::newRow("far above the 32-bit range") << 1e12 << 0.001 << 100;
    QTest::newRow("limit 0") << 50.0 << 0.0 << 2;
    QTest::newRow("limit 0, nothing staked") << 0.0 << 0.0 << 2;
    QTest::newRow("negative limit") << 50.0 << -100.0 << 2;
    QTest::newRow("limit NaN") << 50.0 << nan << 2;
    QTest::newRow("total NaN") << nan << 100.0 << 2;
    QTest::newRow("negative total") << -30.0 << 100.0 << 2;
    QTest::newRow("infinite total") << inf << 100.0 << 100;
    // 50 over infinity is 0, so this ends at the empty frame by plain arithmetic, unlike the NaN
    // rows.
    QTest::newRow("infinite limit") << 50.0 << inf << 2;
}

void TestLoadBar::frames() {
    QFETCH(double, total);
    QFETCH(double, limit);
    QFETCH(int, frame);
    test::ManualClock clock;
    Clip screen("tb_lh");
    auto* bar = new LoadBar(Game::DragonTiger);
    screen.addChild(bar);
    QVERIFY(bar->bars());
    bar->showBar(total, limit);
    QCOMPARE(bar->bars()->currentFrame(), frame);
    QVERIFY(!bar->bars()->isPlaying());
    // The fill drawn matches the frame.
    Clip* fill = bar->bars()->fill();
    QCOMPARE(fill->isVisible(), frame > 2);
    // Frame 27 gives a scale of 0.25. At the last frame, 100, the fill stands at 0.98, even for a
    // total above the limit.
    if (frame > 2) QCOMPARE(fill->scaleX(), (frame - 2) / 100.0);
}

void TestLoadBar::firstAdded() {
    test::ManualClock clock;
    LoadBar bar(Game::DragonTiger);
    QVERIFY(!bar.bars());
    bar.showBar(50, 100);  // not set up yet: nothing to show
    Clip screen("tb_lh");
    screen.addChild(&bar);
    QVERIFY(bar.bars());
    // Still the empty frame and not 52: the amounts given before the bar was added are not kept
    // for later.
    QCOMPARE(bar.bars()->currentFrame(), 2);
    // The screen is declared after the bar and so destroyed first; the bar, a local object, is
    // taken out before that.
    screen.removeChild(&bar);
}

void TestLoadBar::removedAndAddedAgain() {
    test::ManualClock clock;
    Clip screen("tb_lh");
    auto* bar = new LoadBar(Game::DragonTiger);
    screen.addChild(bar);
    bar->showBar(50, 100);
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // after bars() has already let go of the clip.
    QPointer<Clip> bars = bar->bars();
    screen.removeChild(bar);
    QCOMPARE(bar->bars(), nullptr);
    // No event loop runs here, so pending deferred deletions have to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.frames(1);
    QVERIFY(bars.isNull());
    screen.addChild(bar);
    // Being added a second time does not build a new gauge; a bar once removed stays empty.
    QCOMPARE(bar->bars(), nullptr);
    bar->showBar(10, 100);  // returns normally, shows nothing
    QCOMPARE(bar->numChildren(), 0);
}

void TestLoadBar::sicBoDrawsNothing() {
    test::ManualClock clock;
    Clip screen("tb_sb");
    auto* bar = new LoadBar(Game::SicBo);
    screen.addChild(bar);
    bar->setPos(914.15, -964.05);
    bar->showBar(50, 100);
    QVERIFY(!bar->drawsGauge());
    QCOMPARE(bar->bars(), nullptr);
    QCOMPARE(bar->numChildren(), 0);
    QCOMPARE(bar->shapeCount(), 0);
}

QTEST_MAIN(TestLoadBar)
#include "test_loadbar.moc"
