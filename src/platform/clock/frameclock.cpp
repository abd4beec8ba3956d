/*
 * Keeps callbacks in one table by id and runs them from a single loop, which picks the earlier of
 * the next timer and the next frame until a target time is passed. The frame, timer and deferred
 * queues hold ids into that table, not the callbacks themselves. In real mode a single-shot QTimer
 * enters the loop and is armed again after the pass; in manual mode the step calls enter it.
 * m_processing marks a pass in progress, so that a callback cannot start another one.
 */
#include "platform/clock/frameclock.h"

#include "platform/clock/guard.h"

#include <QCoreApplication>
#include <QDebug>
#include <limits>

namespace lt {

namespace {
constexpr qint64 kNever = std::numeric_limits<qint64>::max();
constexpr qint64 kFrameMs = (1000 + FrameClock::kFps - 1) / FrameClock::kFps;  // 84, rounded up
constexpr int kMaxLaterRounds = 100000;

// Worked out from the whole frame count instead of adding a rounded step, so rounding does not
// build up: n = 1, 2 and 3 give 84, 167 and 250 ms, and 12 gives exactly 1000.
qint64 frameOffset(qint64 n)  // ms from the epoch to frame n, rounded up
{
    return (n * 1000 + FrameClock::kFps - 1) / FrameClock::kFps;
}
}  // namespace

FrameClock& FrameClock::instance() {
    static FrameClock* clock = new FrameClock;  // lives for the whole run
    return *clock;
}

FrameClock::FrameClock() {
    m_elapsed.start();
    m_realTimer.setSingleShot(true);
    m_realTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_realTimer, &QTimer::timeout, this, [this] {
        if (m_manual || m_processing) return;
        processUntil(nowMs());
        armReal();
    });
}

qint64 FrameClock::nowMs() const { return m_manual ? m_virtualNow : m_elapsed.elapsed() + m_realOffset; }

qint64 FrameClock::nextFrameDue() const { return m_epochMs + frameOffset(m_framesInEpoch + 1); }

TimerId FrameClock::add(Kind kind, QObject* owner, std::function<void()> fn) {
    if (!fn) {
        qWarning("FrameClock: empty callback ignored");
        return 0;
    }
    Entry e;
    e.kind = kind;
    e.owner = owner;
    // The QPointer turns null when its object dies, so this flag tells a destroyed owner from a
    // callback that was added without one.
    e.hasOwner = owner != nullptr;
    e.className = owner ? owner->metaObject()->className() : "";
    e.fn = std::make_shared<const std::function<void()>>(std::move(fn));
    e.seq = ++m_seq;
    const TimerId id = m_nextId++;
    m_entries.insert(id, std::move(e));
    return id;
}

TimerId FrameClock::onFrame(QObject* owner, std::function<void()> fn) {
    const TimerId id = add(Kind::Frame, owner, std::move(fn));
    if (id) {
        m_frameList.push_back(id);
        armReal();
    }
    return id;
}

TimerId FrameClock::afterFrames(QObject* owner, int frames, std::function<void()> fn) {
    const TimerId id = add(Kind::AfterFrames, owner, std::move(fn));
    if (id) {
        // Counted from the ticks already done: at frame 10, a request for 3 frames runs in tick
        // 13. Zero or less is taken as 1.
        m_entries[id].frame = m_frames + qMax(frames, 1);
        m_frameList.push_back(id);
        armReal();
    }
    return id;
}

TimerId FrameClock::after(QObject* owner, int ms, std::function<void()> fn) {
    const TimerId id = add(Kind::Timer, owner, std::move(fn));
    if (id) {
        Entry& e = m_entries[id];
        e.due = nowMs() + qMax(ms, 0);
        m_timerQueue.emplace(std::make_pair(e.due, e.seq), id);
        armReal();
    }
    return id;
}

TimerId FrameClock::every(QObject* owner, int ms, std::function<void()> fn) {
    const TimerId id = add(Kind::Timer, owner, std::move(fn));
    if (id) {
        Entry& e = m_entries[id];
        e.interval = qMax(ms, 1);
        e.due = nowMs() + e.interval;
        m_timerQueue.emplace(std::make_pair(e.due, e.seq), id);
        armReal();
    }
    return id;
}

TimerId FrameClock::callLater(QObject* owner, std::function<void()> fn) {
    const TimerId id = add(Kind::Later, owner, std::move(fn));
    if (id) {
        m_laterQueue.push_back(id);
        postDrain();
    }
    return id;
}

void FrameClock::cancel(TimerId id) {
    auto it = m_entries.find(id);
    if (it == m_entries.end()) return;
    // The queue key is rebuilt from the entry, so due and seq must change together with a new
    // queue item, as processUntil() does. The seq part makes keys unique when due times are equal.
    if (it->kind == Kind::Timer) m_timerQueue.erase(std::make_pair(it->due, it->seq));
    m_entries.erase(it);  // frame and later lists drop unknown ids as they go
}

bool FrameClock::isActive(TimerId id) const {
    auto it = m_entries.constFind(id);
    return it != m_entries.cend() && alive(*it);
}

int FrameClock::pendingCount() const {
    int n = 0;
    for (const Entry& e : m_entries) n += alive(e) ? 1 : 0;
    return n;
}

void FrameClock::clear() {
    m_entries.clear();
    m_timerQueue.clear();
    m_frameList.clear();
    m_laterQueue.clear();
    m_epochMs = nowMs();
    m_framesInEpoch = 0;
}

void FrameClock::setManual(bool manual) {
    if (manual == m_manual) return;
    if (manual) {
        m_virtualNow = nowMs();
        m_manual = true;
        m_realTimer.stop();
    } else {
        // Lets nowMs() go on from the virtual time: with 5000 virtual and 1200 elapsed the offset
        // is 3800, so timers already queued keep their remaining time.
        m_realOffset = m_virtualNow - m_elapsed.elapsed();
        m_manual = false;
    }
    // Frames are counted afresh from the switch, so the next one is due 84 ms later; the total in
    // m_frames is kept.
    m_epochMs = nowMs();
    m_framesInEpoch = 0;
    armReal();
}

void FrameClock::stepFrames(int n) {
    if (!m_manual || m_processing) {
        qWarning("FrameClock::stepFrames: only in manual mode and outside callbacks");
        return;
    }
    if (n <= 0) return;
    // Virtual time lands exactly on the due time of the n-th frame: from a fresh epoch at 0, three
    // frames move it to 250.
    processUntil(m_epochMs + frameOffset(m_framesInEpoch + n));
}

void FrameClock::advanceMs(qint64 ms) {
    if (!m_manual || m_processing) {
        qWarning("FrameClock::advanceMs: only in manual mode and outside callbacks");
        return;
    }
    processUntil(m_virtualNow + qMax<qint64>(ms, 0));
}

void FrameClock::runLater() {
    if (m_processing) {
        qWarning("FrameClock::runLater: not from inside a callback");
        return;
    }
    m_processing = true;
    drainLater();
    m_processing = false;
}

void FrameClock::run(const Entry& e, const char* kind) {
    // Keep the callable alive even if the entry goes away while it runs.
    const auto fn = e.fn;
    const QByteArray where = QByteArray(kind) + (e.className[0] ? " of " : "") + e.className;
    guarded(where.constData(), *fn);
}

void FrameClock::processUntil(qint64 target) {
    m_processing = true;
    drainLater();
    // With the next frame due at 1000 and a target of 1500, the epoch moves to 1416 and one frame
    // falls due at 1500. A lag of one frame or less is still caught up, and manual mode skips
    // nothing.
    if (!m_manual && nextFrameDue() + kFrameMs < target) {
        // Far behind (a busy or sleeping loop): one frame now, not a burst of late ones.
        m_epochMs = target - frameOffset(1);
        m_framesInEpoch = 0;
    }
    for (;;) {
        const qint64 frameDue = nextFrameDue();
        const qint64 timerDue = m_timerQueue.empty() ? kNever : m_timerQueue.begin()->first.first;
        if (qMin(frameDue, timerDue) > target) break;
        if (timerDue <= frameDue) {
            const TimerId id = m_timerQueue.begin()->second;
            m_timerQueue.erase(m_timerQueue.begin());
            auto it = m_entries.find(id);
            if (it == m_entries.end()) continue;
            // Time moves to the event's own due time before its callback runs, so timers started
            // inside the callback count from there and not from the target.
            if (m_manual) m_virtualNow = qMax(m_virtualNow, timerDue);
            if (!alive(*it)) {
                m_entries.erase(it);
                continue;
            }
            // The timer is copied, then queued again or erased, before its callback runs: the
            // callback may cancel it, add others or clear the table, after which the iterator
            // could not be used.
            const Entry e = *it;
            if (e.interval > 0) {
                it->due = e.due + e.interval;
                // In real time missed repeats are dropped: a 10 ms timer due at 100 and handled
                // with target 155 runs next at 165, not five more times at once.
                if (!m_manual && it->due <= target) it->due = target + e.interval;
                it->seq = ++m_seq;
                m_timerQueue.emplace(std::make_pair(it->due, it->seq), id);
            } else {
                m_entries.erase(it);
            }
            run(e, "timer");
        } else {
            if (m_manual) m_virtualNow = qMax(m_virtualNow, frameDue);
            tick();
        }
        drainLater();
    }
    if (m_manual) m_virtualNow = qMax(m_virtualNow, target);
    m_processing = false;
}

void FrameClock::tick() {
    ++m_frames;
    ++m_framesInEpoch;
    const std::vector<TimerId> ids = m_frameList;  // callbacks added during this tick start next tick
    bool stale = false;
    for (TimerId id : ids) {
        auto it = m_entries.find(id);
        if (it == m_entries.end()) {
            stale = true;
            continue;
        }
        if (!alive(*it)) {
            m_entries.erase(it);
            stale = true;
            continue;
        }
        if (it->kind == Kind::AfterFrames) {
            if (m_frames < it->frame) continue;
            const Entry e = *it;
            m_entries.erase(it);
            stale = true;
            run(e, "frames");
        } else {
            run(*it, "frame");
        }
    }
    // Dead ids are removed after the loop, keeping the order of the rest. A changed size means
    // that callbacks were added or the clock was cleared during the tick.
    if (stale || m_frameList.size() != ids.size()) {
        std::erase_if(m_frameList, [this](TimerId id) { return !m_entries.contains(id); });
    }
}

void FrameClock::drainLater() {
    for (int round = 0; !m_laterQueue.empty(); ++round) {
        if (round == kMaxLaterRounds) {
            qWarning("FrameClock: deferred calls keep queueing themselves; the rest waits");
            postDrain();
            return;
        }
        std::vector<TimerId> ids;
        // Calls queued by these callbacks land in the emptied queue and form the next round, so
        // the loop does not walk a vector that is growing.
        ids.swap(m_laterQueue);
        for (TimerId id : ids) {
            auto it = m_entries.find(id);
            if (it == m_entries.end()) continue;
            const Entry e = *it;
            m_entries.erase(it);
            if (alive(e)) run(e, "callLater");
        }
    }
}

void FrameClock::postDrain() {
    // One posted event serves the whole queue. Without an application object nothing is posted,
    // and the calls wait for the next pass or for runLater().
    if (m_drainPosted || !QCoreApplication::instance()) return;
    m_drainPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_drainPosted = false;
            // A callback that runs a nested event loop can bring control here during a pass; the
            // drain is then posted again, so no deferred call runs inside that callback.
            if (!m_processing)
                runLater();
            else
                postDrain();
        },
        Qt::QueuedConnection);
}

void FrameClock::armReal() {
    if (m_manual || m_processing || !QCoreApplication::instance()) return;
    qint64 next = nextFrameDue();
    if (!m_timerQueue.empty()) next = qMin(next, m_timerQueue.begin()->first.first);
    // Overdue work gives a wait of 0, and no wait is longer than a frame. A running timer is
    // restarted only if it would fire too late, so adding a distant callback does not push back a
    // nearer one.
    const qint64 delay = qBound<qint64>(0, next - nowMs(), kFrameMs);
    if (!m_realTimer.isActive() || m_realTimer.remainingTime() > delay) m_realTimer.start(int(delay));
}

void destroyLater(QObject* obj) {
    if (!obj) return;
    // The object is the owner of its own deletion, so a second request is dropped once the first
    // has destroyed it.
    FrameClock::instance().callLater(obj, [p = QPointer<QObject>(obj)] { delete p.data(); });
}

}  // namespace lt
