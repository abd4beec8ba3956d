/*
 * Tests how a Clip moves through its frames, using a clock that advances only when a test calls
 * frames(n), so the frame reached can be worked out by hand. A goto enters its target frame at
 * once and runs that frame's actions; each later tick moves a playing clip on by one frame. The
 * tests build clips with labels, stops, actions and looks, drive them by gotos and ticks, then
 * compare frames, logs and child state. Expected warnings are announced before the call that
 * causes them, because QtTest matches messages as they arrive.
 */
#include "support/stage/stagefixture.h"

#include "platform/stage/clip.h"
#include "platform/stage/textfield.h"

#include <QRegularExpression>
#include <QTest>

using namespace lt;

namespace {

// A notice-like clip: frame 1 holds; segments start at labels and end at frames that hold.
struct Notice {
    // The clip's actions capture the address of this object and write to its log, so a Notice has
    // to stay where it was built and outlive any tick that reaches the clip.
    Clip clip{"notice"};
    QStringList log;
    Notice() {
        clip.setTotalFrames(40);
        clip.addLabel("hide", 2);
        clip.addLabel("kill2_en", 10);
        clip.addLabel("exit_en", 20);
        clip.addLabel("sn", 30);
        auto logAt = [this](int f) { clip.addFrameAction(f, [this, f] { log << QString::number(f); }); };
        // Logging is registered before the stops and the jump below. A jump cuts off the actions
        // that follow it on the same frame, so with the jump first, frame 25 would never appear in
        // the log.
        for (int f : {1, 2, 10, 15, 20, 25, 30, 40}) logAt(f);
        clip.addStop(1);
        clip.addStop(2);
        clip.addStop(15);                                          // kill2_en: hold
        clip.addFrameAction(25, [this] { clip.gotoAndStop(1); });  // exit_en: blank
        // sn plays to the end and wraps
    }
};

}  // namespace

class TestTimeline : public QObject {
    Q_OBJECT
private slots:
    // Clips are never handed the clock, so one has to exist before a test builds its clips. A
    // fresh clock per data row also keeps ticks and pending clips from leaking between rows. Clips
    // are locals of the test functions, and so are gone before cleanup() drops the clock.
    void init() { m_clock = std::make_unique<test::ManualClock>(); }
    void cleanup() { m_clock.reset(); }

    void labels_data();
    void labels();
    void segments_data();
    void segments();
    void wrapsWhilePlaying();
    void oneFrameClipStands();
    void stopAtLabelRunsItsAction();
    void actionAtItsOwnFrameDoesNotRecurse();
    void actionThatJumpsCutsTheRest();
    void badGotos_data();
    void badGotos();
    void onlyPlayingClipsTick();
    void actionRemovesItsScreen_data();
    void actionRemovesItsScreen();
    void throwingActionIsContained();
    void frameLooks_data();
    void frameLooks();
    void lateLookWins();
    void nestedClipsPlayOnTheirOwn();

private:
    std::unique_ptr<test::ManualClock> m_clock;
};

// The current label is the nearest one at or before the frame, while the exact label is given only
// on the labelled frame itself. Frame 14 lies between 10 and 20, so it is inside "kill2_en" but
// has no label of its own.
void TestTimeline::labels_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("exact");
    QTest::newRow("before any label") << 1 << ""
                                      << "";
    QTest::newRow("on a label") << 2 << "hide"
                                << "hide";
    QTest::newRow("after a label") << 9 << "hide"
                                   << "";
    QTest::newRow("next label") << 10 << "kill2_en"
                                << "kill2_en";
    QTest::newRow("inside a segment") << 14 << "kill2_en"
                                      << "";
    QTest::newRow("last frame") << 40 << "sn"
                                << "";
}

void TestTimeline::labels() {
    QFETCH(int, frame);
    QFETCH(QString, current);
    QFETCH(QString, exact);
    Notice n;
    n.clip.gotoAndStop(frame);
    QCOMPARE(n.clip.currentFrame(), frame);
    QCOMPARE(n.clip.currentLabel(), current);
    QCOMPARE(n.clip.currentFrameLabel(), exact);
    QCOMPARE(n.clip.labels(), (QStringList{"hide", "kill2_en", "exit_en", "sn"}));
    QCOMPARE(n.clip.frameOf("exit_en"), 20);
    // Frames count from 1, so 0 can stand for an unknown label without being mistaken for a real
    // frame.
    QCOMPARE(n.clip.frameOf("nope"), 0);
}

// The goto takes no tick. Playing "kill2_en" enters 10 at once, reaches 15 after five ticks and
// holds there, so the other seven of the 12 do nothing. "sn" enters 30, reaches 40 after ten
// ticks, and the eleventh wraps to 1, whose stop holds it.
void TestTimeline::segments_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("play");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("endFrame");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("segment plays to its hold")
        << "kill2_en" << true << 12 << 15 << false << QStringList{"10", "15"};
    QTest::newRow("segment not yet at its end") << "kill2_en" << true << 3 << 13 << true << QStringList{"10"};
    QTest::newRow("blank goes back to frame 1")
        << "exit_en" << true << 8 << 1 << false << QStringList{"20", "25", "1"};
    QTest::newRow("stop at a label stays") << "kill2_en" << false << 10 << 10 << false << QStringList{"10"};
    QTest::newRow("hide holds") << "hide" << true << 5 << 2 << false << QStringList{"2"};
    QTest::newRow("segment without an end wraps to the hold at 1")
        << "sn" << true << 13 << 1 << false << QStringList{"30", "40", "1"};
}

void TestTimeline::segments() {
    QFETCH(QString, label);
    QFETCH(bool, play);
    QFETCH(int, frames);
    QFETCH(int, endFrame);
    QFETCH(bool, playing);
    QFETCH(QStringList, log);
    Notice n;
    if (play)
        n.clip.gotoAndPlay(label);
    else
        n.clip.gotoAndStop(label);
    m_clock->frames(frames);
    QCOMPARE(n.log, log);
    QCOMPARE(n.clip.currentFrame(), endFrame);
    QCOMPARE(n.clip.isPlaying(), playing);
}

void TestTimeline::wrapsWhilePlaying() {
    Clip c;
    c.setTotalFrames(5);
    QList<int> seen;
    // Connected before the goto so that the entry into frame 4 is seen too: one entry from the
    // goto and four from the ticks give the five expected values.
    connect(&c, &Clip::frameEntered, &c, [&](int f) { seen << f; });
    c.gotoAndPlay(4);
    m_clock->frames(4);
    QCOMPARE(seen, (QList<int>{4, 5, 1, 2, 3}));
    c.stop();
    m_clock->frames(3);
    QCOMPARE(c.currentFrame(), 3);
    // play() goes on from the frame where the clip stood and does not enter that frame again: one
    // tick takes it from 3 to 4.
    c.play();
    m_clock->frames(1);
    QCOMPARE(c.currentFrame(), 4);
}

void TestTimeline::oneFrameClipStands() {
    // No length is set, so this clip has a single frame. Playing it must not wrap from 1 to 1 and
    // run the action on each tick, hence zero runs after five frames.
    Clip c;
    int runs = 0;
    c.addFrameAction(1, [&] { ++runs; });
    c.play();
    m_clock->frames(5);
    QCOMPARE(c.currentFrame(), 1);
    QCOMPARE(runs, 0);
}

void TestTimeline::stopAtLabelRunsItsAction() {
    Notice n;
    n.clip.gotoAndStop("hide");
    n.clip.gotoAndStop("hide");  // every stop at a label enters its frame again
    QCOMPARE(n.log, (QStringList{"2", "2"}));
    n.clip.gotoAndPlay("kill2_en");
    // Two ticks bring the clip to 12, short of the hold. The second goto enters 10 again, which
    // explains the doubled "10", and 15 is logged once because the first run never got there.
    m_clock->frames(2);
    n.clip.gotoAndPlay("kill2_en");  // played again: cut off and restarted
    m_clock->frames(10);
    QCOMPARE(n.log, (QStringList{"2", "2", "10", "10", "15"}));
}

void TestTimeline::actionAtItsOwnFrameDoesNotRecurse() {
    Clip c;
    // Nothing sets the length here, yet the clip must be able to stand on frame 3. Adding the
    // label therefore has to lengthen the clip, or the goto would be clamped to the end.
    c.addLabel("hide", 3);
    int runs = 0;
    c.addFrameAction("hide", [&] {
        ++runs;
        // The action asks for the frame it is already running on. That goto must still stop the
        // clip but not run the action again, or it would call itself without end.
        c.gotoAndStop("hide");
    });
    c.gotoAndPlay("hide");
    QCOMPARE(runs, 1);
    QVERIFY(!c.isPlaying());
    QCOMPARE(c.currentFrame(), 3);
}

void TestTimeline::actionThatJumpsCutsTheRest() {
    Clip c;
    c.setTotalFrames(10);
    QStringList log;
    // The jump to 8 happens while frame 5 still has an action waiting. Frame 8's action runs and
    // "b" is dropped, since the clip has left the frame it belonged to.
    c.addFrameAction(5, [&] {
        log << "a";
        c.gotoAndStop(8);
    });
    c.addFrameAction(5, [&] { log << "b"; });
    c.addFrameAction(8, [&] { log << "eight"; });
    c.gotoAndPlay(5);
    QCOMPARE(log, (QStringList{"a", "eight"}));
    QCOMPARE(c.currentFrame(), 8);
    QVERIFY(!c.isPlaying());
}

void TestTimeline::badGotos_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("expectFrame");
    QTest::addColumn<QString>("trace");
    QTest::newRow("unknown label changes nothing") << "kill_xx" << 0 << 7 << "no label \"kill_xx\"";
    QTest::newRow("frame above the end is clamped") << "" << 99 << 40 << "frame 99 outside 1..40";
    QTest::newRow("frame 0 is clamped") << "" << 0 << 1 << "frame 0 outside 1..40";
}

void TestTimeline::badGotos() {
    QFETCH(QString, label);
    QFETCH(int, frame);
    QFETCH(int, expectFrame);
    QFETCH(QString, trace);
    Notice n;
    n.clip.gotoAndStop(7);
    // The trace contains characters with a special meaning in a pattern, such as the dots in
    // "1..40", so it is escaped to match literally. A pattern also lets the warning carry other
    // text around the trace.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(trace)));
    if (!label.isEmpty())
        n.clip.gotoAndPlay(label);
    else
        n.clip.gotoAndPlay(frame);
    QCOMPARE(n.clip.currentFrame(), expectFrame);
}

void TestTimeline::onlyPlayingClipsTick() {
    FrameClock& clock = m_clock->clock();
    // Counts are compared with this starting value, so callbacks already waiting on the clock do
    // not upset the test.
    const int base = clock.pendingCount();
    std::vector<std::unique_ptr<Clip>> clips;
    for (int i = 0; i < 50; ++i) {
        clips.push_back(std::make_unique<Clip>());
        clips.back()->setTotalFrames(10);
    }
    QCOMPARE(clock.pendingCount(), base);
    clips[3]->play();
    // A second play() on a playing clip must not register it twice, or it would move two frames
    // per tick; the count therefore rises by one only.
    clips[3]->play();
    QCOMPARE(clock.pendingCount(), base + 1);
    clips[3]->gotoAndStop(2);
    QCOMPARE(clock.pendingCount(), base);
    clips[4]->gotoAndPlay(1);
    clips.erase(clips.begin() + 4);
    QCOMPARE(clock.pendingCount(), base);  // a destroyed clip leaves nothing behind
}

void TestTimeline::actionRemovesItsScreen_data() {
    QTest::addColumn<bool>("deferred");
    QTest::newRow("destroyChild") << true;
    QTest::newRow("plain delete") << false;
}

// The action at frame 5 removes the parent of the very clip that is running it. With destroyChild
// both clips live until the action list is done, so the second action runs. With a plain delete
// they die on the spot, and the clip must stop without touching its own members or the remaining
// actions. The QPointers turn null when their objects die, which lets the test look without
// reading freed memory.
void TestTimeline::actionRemovesItsScreen() {
    QFETCH(bool, deferred);
    Clip root("root");
    QPointer<Clip> screen = root.addChild(new Clip("screen"));
    QPointer<Clip> notice = screen->addChild(new Clip("killyou"));
    notice->setTotalFrames(20);
    bool aliveInside = false;
    int after = 0;
    notice->addFrameAction(5, [&] {
        if (deferred) {
            root.destroyChild(screen);  // back to the lobby: the screen goes
            aliveInside = !screen.isNull() && !notice.isNull();
        } else {
            delete screen.data();
        }
    });
    notice->addFrameAction(5, [&] { ++after; });
    notice->gotoAndPlay(3);
    m_clock->frames(5);
    QVERIFY(screen.isNull());
    QVERIFY(notice.isNull());
    QCOMPARE(root.numChildren(), 0);
    if (deferred) {
        QVERIFY(aliveInside);
        QCOMPARE(after, 1);  // the frame's remaining actions still ran on the living clip
    } else {
        QCOMPARE(after, 0);
    }
}

// An exception from one action ends that action alone: the next one on frame 2 still runs, and the
// second tick still takes the clip from 2 to 3. The warning names the clip and the frame.
void TestTimeline::throwingActionIsContained() {
    Clip c("noticeX");
    c.setTotalFrames(4);
    int later = 0;
    c.addFrameAction(2, [] { throw std::runtime_error("bad answer field"); });
    c.addFrameAction(2, [&] { ++later; });
    QTest::ignoreMessage(QtWarningMsg, "guarded: frame action of noticeX at 2: exception: bad answer field");
    c.gotoAndPlay(1);
    m_clock->frames(2);
    QCOMPARE(later, 1);
    QCOMPARE(c.currentFrame(), 3);
}

void TestTimeline::frameLooks_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("titleShown");
    QTest::addColumn<bool>("badgeShown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<qreal>("alpha");
    // title at 1-10 and 20-30; badge at 5; text "Bet" on 1-10, "Win" on 20-30; slides 0->100 on 20-30;
    // fades 1->0 over 11-15.
    QTest::newRow("1") << 1 << true << false << "Bet" << QPointF(0, 0) << 1.0;
    QTest::newRow("5") << 5 << true << true << "Bet" << QPointF(0, 0) << 1.0;
    // The fade is halfway here: (13 - 11) / (15 - 11) = 0.5. The title is hidden between its
    // ranges, but its text stays "Bet" because nothing has replaced it. Later rows keep alpha 0,
    // the value the fade ended on.
    QTest::newRow("13") << 13 << false << false << "Bet" << QPointF(0, 0) << 0.5;
    QTest::newRow("20") << 20 << true << false << "Win" << QPointF(0, 0) << 0.0;
    // Halfway through the slide, (25 - 20) / (30 - 20) = 0.5, so the position is half of (100,
    // 20).
    QTest::newRow("25") << 25 << true << false << "Win" << QPointF(50, 10) << 0.0;
    QTest::newRow("30") << 30 << true << false << "Win" << QPointF(100, 20) << 0.0;
}

void TestTimeline::frameLooks() {
    QFETCH(int, frame);
    QFETCH(bool, titleShown);
    QFETCH(bool, badgeShown);
    QFETCH(QString, text);
    QFETCH(QPointF, pos);
    QFETCH(qreal, alpha);
    Clip c("banner");
    auto* info = c.addChild(new Clip("info"));
    auto* title = new TextField("title", info);
    new Clip("badge", &c);
    c.showOn("info.title", 1, 10);
    c.showOn("info.title", 20, 30);
    c.showOn("badge", 5, 5);
    c.textOn("info.title", 1, 10, "Bet");
    c.textOn("info.title", 20, 30, "Win");
    c.moveOn("info", 20, 30, QPointF(0, 0), QPointF(100, 20));
    c.fadeOn("info", 11, 15, 1.0, 0.0);
    // The length comes from the looks alone: 30 is the highest end frame among the ranges.
    QCOMPARE(c.totalFrames(), 30);
    // Walk up to the frame by playing, so that every earlier frame's look was applied on the way.
    c.gotoAndPlay(1);
    m_clock->frames(frame - 1);
    QCOMPARE(c.currentFrame(), frame);
    QCOMPARE(test::shownAt(&c, "info.title"), titleShown);
    QCOMPARE(test::shownAt(&c, "badge"), badgeShown);
    QCOMPARE(title->text(), text);
    QCOMPARE(info->pos(), pos);
    QCOMPARE(info->alpha(), alpha);
    // Jumping straight there shows the same visibility and text.
    Clip& same = c;
    // Going back to frame 1 first makes the next goto a real jump, with none of the frames between
    // entered.
    same.gotoAndStop(1);
    same.gotoAndStop(frame);
    QCOMPARE(test::shownAt(&c, "info.title"), titleShown);
    QCOMPARE(title->text(), text);
}

// Where ranges overlap, the one added last wins: frame 5 shows "late". Frame 8 is outside 4-6 but
// still inside 1-10, so "early" has to come back. The lookOn callback gets the frame number and is
// not called at 8.
void TestTimeline::lateLookWins() {
    Clip c;
    auto* t = new TextField("t", &c);
    QList<int> looked;
    c.textOn("t", 1, 10, "early");
    c.textOn("t", 4, 6, "late");
    c.lookOn(5, 6, [&](int f) { looked << f; });
    c.gotoAndStop(5);
    QCOMPARE(t->text(), QString("late"));
    c.gotoAndStop(8);
    QCOMPARE(t->text(), QString("early"));
    QCOMPARE(looked, (QList<int>{5}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names a missing child \"gone\""));
    c.showOn("gone", 1, 3);
    c.gotoAndStop(2);
    c.gotoAndStop(3);  // traced once
}

void TestTimeline::nestedClipsPlayOnTheirOwn() {
    Clip outer;
    outer.setTotalFrames(4);
    auto* inner = outer.addChild(new Clip("inner"));
    inner->setTotalFrames(3);
    outer.play();
    inner->gotoAndPlay(2);
    // Both clips get the same two ticks but keep their own place: outer goes 1, 2, 3, while inner
    // goes 2, 3 and wraps to 1. Stopping outer then leaves inner playing.
    m_clock->frames(2);
    QCOMPARE(outer.currentFrame(), 3);
    QCOMPARE(inner->currentFrame(), 1);
    outer.stop();
    m_clock->frames(1);
    QCOMPARE(outer.currentFrame(), 3);
    QCOMPARE(inner->currentFrame(), 2);
}

QTEST_MAIN(TestTimeline)
#include "test_timeline.moc"
