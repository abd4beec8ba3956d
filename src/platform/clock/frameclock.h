#pragma once
// The application's frame clock (12 frames a second) and its millisecond timers, on the one display
// thread. Every callback is bound to an owner QObject and dropped when the owner is destroyed, or when
// it is cancelled by its id. Every callback runs under lt::guarded().
//
// Manual mode (tests): time stands still until stepFrames()/advanceMs() move it; frames and timers then
// fire in the order of their due times, a frame every 1000/12 ms of virtual time (frame n of an epoch
// is due at ceil(n * 1000 / 12) ms after it). At equal due times timers fire before the frame, and
// timers among themselves in the order they were scheduled (a repeating timer's next run is scheduled
// when its previous one fires). callLater() callbacks run after the event that queued them, before the
// next one.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace lt {

using TimerId = quint64;  // 0 is never a valid id

class FrameClock : public QObject {
    Q_OBJECT
public:
    static constexpr int kFps = 12;

    static FrameClock& instance();

    // Per-frame callback: runs on every tick until cancelled or the owner is gone.
    TimerId onFrame(QObject* owner, std::function<void()> fn);
    // One-shot after `frames` ticks (1 = the next tick).
    TimerId afterFrames(QObject* owner, int frames, std::function<void()> fn);
    // One-shot after `ms` milliseconds (0 or less: at the next processing of the clock).
    TimerId after(QObject* owner, int ms, std::function<void()> fn);
    // Repeating every `ms` milliseconds, the first time `ms` from now (ms < 1 is taken as 1).
    TimerId every(QObject* owner, int ms, std::function<void()> fn);
    // Runs fn after the current event, never inside it.
    TimerId callLater(QObject* owner, std::function<void()> fn);

    void cancel(TimerId id);          // unknown or finished ids are ignored
    bool isActive(TimerId id) const;  // scheduled and not yet finished/cancelled

    // Test support.
    void setManual(bool manual);
    bool isManual() const { return m_manual; }
    void stepFrames(int n);     // manual mode: move time to the n-th next frame, firing all due
    void advanceMs(qint64 ms);  // manual mode: move time by ms, firing all due
    void runLater();            // runs the queued callLater callbacks now (not from a callback)
    void clear();               // drops every callback; the next frame is due a frame from now

    qint64 nowMs() const;  // ms since the clock started (virtual time in manual mode)
    qint64 frameCount() const { return m_frames; }  // ticks so far
    int pendingCount() const;                       // callbacks scheduled (frames, timers and deferred calls)

private:
    FrameClock();
    enum class Kind { Frame, AfterFrames, Timer, Later };
    struct Entry {
        Kind kind;
        QPointer<QObject> owner;
        bool hasOwner = false;
        std::shared_ptr<const std::function<void()>> fn;
        qint64 due = 0;    // ms, timers
        int interval = 0;  // ms, repeating timers (0: one-shot)
        qint64 frame = 0;  // frame number, AfterFrames
        quint64 seq = 0;
        const char* className = "";
    };
    TimerId add(Kind kind, QObject* owner, std::function<void()> fn);
    bool alive(const Entry& e) const { return !e.hasOwner || !e.owner.isNull(); }
    void run(const Entry& e, const char* where);
    void processUntil(qint64 target);
    void tick();
    void drainLater();
    void postDrain();
    void armReal();
    qint64 nextFrameDue() const;

    bool m_manual = false;
    bool m_processing = false;
    qint64 m_virtualNow = 0;
    qint64 m_realOffset = 0;
    QElapsedTimer m_elapsed;
    QTimer m_realTimer;
    qint64 m_frames = 0;
    qint64 m_epochMs = 0;
    qint64 m_framesInEpoch = 0;
    quint64 m_nextId = 1;
    quint64 m_seq = 0;
    bool m_drainPosted = false;
    QHash<TimerId, Entry> m_entries;
    std::map<std::pair<qint64, quint64>, TimerId> m_timerQueue;  // (due, seq) -> id
    std::vector<TimerId> m_frameList;                            // onFrame and afterFrames, in order
    std::vector<TimerId> m_laterQueue;
};

// Deletes obj after the current event (safe from inside obj's own callbacks and frame actions).
void destroyLater(QObject* obj);

}  // namespace lt
