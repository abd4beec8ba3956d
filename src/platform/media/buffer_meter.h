#pragma once
// Buffer accounting of a live stream, as a player keeps it: media arrives with timestamps, a playback
// clock drains it. While buffering, the clock stands; once the buffered media reaches the buffer time
// the meter reports Full and the clock runs; when the clock reaches the end of what arrived it
// reports Empty and buffers again. Above the maximum buffer time the owner should catch up to the
// newest keyframe. Times in milliseconds come from the caller's clock, so tests drive it by hand.
#include <QtGlobal>
#include <vector>

namespace lt::media {

class BufferMeter {
public:
    enum class Event { Full, Empty };
    using Events = std::vector<Event>;

    // Seconds of media to gather before playing (0 plays as soon as any media lasts).
    void setBufferTime(double seconds);
    double bufferTime() const { return bufferMs_ / 1000.0; }
    // Seconds of buffered media above which a catch-up is due; 0 sets no maximum.
    void setMaxBufferTime(double seconds);
    double maxBufferTime() const { return maxMs_ / 1000.0; }

    // A new stream: nothing buffered, not playing.
    void reset();

    // A video message with its (32-bit, wrapping) timestamp arrived at nowMs. Also advances the clock.
    Events onMedia(quint32 timestamp, bool keyframe, qint64 nowMs);
    // Moves the playback clock to nowMs.
    Events advance(qint64 nowMs);

    bool isPlaying() const { return playing_; }
    // Seconds of media buffered ahead of the playback clock at nowMs.
    double bufferLength(qint64 nowMs) const;
    // The stream timestamp (unwrapped) that plays at nowMs; pictures up to it are due.
    qint64 position(qint64 nowMs) const;

    // Above the maximum, with a keyframe ahead of the playback clock to jump to.
    bool needsCatchUp(qint64 nowMs) const;
    // Moves the playback clock to the newest keyframe; returns its (unwrapped) timestamp, or -1 when
    // there is none ahead.
    qint64 catchUp(qint64 nowMs);

private:
    qint64 end() const { return newest_ + lastGap_; }

    qint64 bufferMs_ = 0;
    qint64 maxMs_ = 0;
    bool started_ = false;
    bool playing_ = false;
    quint32 lastRaw_ = 0;
    qint64 lastUnwrapped_ = 0;
    qint64 newest_ = 0;   // newest media timestamp
    qint64 lastGap_ = 0;  // how long the newest picture lasts: the last step between timestamps
    qint64 newestKey_ = -1;
    qint64 anchorPos_ = 0;  // clock position at anchorNow_
    qint64 anchorNow_ = 0;
};

}  // namespace lt::media
