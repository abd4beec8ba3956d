/*
 * Works out a playback position from an anchor, the stream position at a known caller time, so no
 * timer has to run. Arriving media moves the end of the stream and may start the clock; advance()
 * stops it when it reaches that end. Catching up moves only the anchor, leaving the end and the
 * playing state as they are.
 */
#include "platform/media/buffer_meter.h"

#include <algorithm>
#include <cmath>

namespace lt::media {

namespace {
qint64 toMs(double seconds) {
    // NaN, infinity and negative values become 0, which means no gathering or no maximum.
    return std::isfinite(seconds) && seconds > 0 ? qint64(std::llround(seconds * 1000.0)) : 0;
}
}  // namespace

void BufferMeter::setBufferTime(double seconds) { bufferMs_ = toMs(seconds); }

void BufferMeter::setMaxBufferTime(double seconds) { maxMs_ = toMs(seconds); }

void BufferMeter::reset() {
    const qint64 buffer = bufferMs_, max = maxMs_;
    *this = BufferMeter();
    bufferMs_ = buffer;
    maxMs_ = max;
}

BufferMeter::Events BufferMeter::onMedia(quint32 timestamp, bool keyframe, qint64 nowMs) {
    Events events = advance(nowMs);
    qint64 t;
    if (!started_) {
        started_ = true;
        t = timestamp;
        newest_ = t;
        lastGap_ = 0;
        anchorPos_ = t;
        anchorNow_ = nowMs;
    } else {
        // The signed step from the previous timestamp carries across the 32-bit wrap.
        t = lastUnwrapped_ + qint32(timestamp - lastRaw_);
        // Late or repeated timestamps leave the end and the gap as they were.
        if (t > newest_) {
            lastGap_ = t - newest_;
            newest_ = t;
        }
    }
    lastRaw_ = timestamp;
    lastUnwrapped_ = t;
    if (keyframe) newestKey_ = std::max(newestKey_, t);

    // The end includes an assumed length for the newest picture: with a 100 ms buffer, timestamps
    // 1000, 1040 and 1080 give an end of 1120, so playing starts at the third.
    if (!playing_ && end() > anchorPos_ && end() - anchorPos_ >= bufferMs_) {
        playing_ = true;
        anchorNow_ = nowMs;
        events.push_back(Event::Full);
    }
    return events;
}

BufferMeter::Events BufferMeter::advance(qint64 nowMs) {
    Events events;
    if (playing_ && anchorPos_ + std::max<qint64>(0, nowMs - anchorNow_) >= end()) {
        // The clock is held exactly at the end, so time spent waiting for media is not counted as
        // played.
        anchorPos_ = end();
        anchorNow_ = nowMs;
        playing_ = false;
        events.push_back(Event::Empty);
    }
    return events;
}

qint64 BufferMeter::position(qint64 nowMs) const {
    if (!playing_) return anchorPos_;
    return std::min(anchorPos_ + std::max<qint64>(0, nowMs - anchorNow_), end());
}

double BufferMeter::bufferLength(qint64 nowMs) const {
    if (!started_) return 0;
    return std::max<qint64>(0, end() - position(nowMs)) / 1000.0;
}

bool BufferMeter::needsCatchUp(qint64 nowMs) const {
    const qint64 pos = position(nowMs);
    return started_ && maxMs_ > 0 && end() - pos > maxMs_ && newestKey_ > pos;
}

qint64 BufferMeter::catchUp(qint64 nowMs) {
    if (!started_ || newestKey_ <= position(nowMs)) return -1;
    anchorPos_ = newestKey_;
    anchorNow_ = nowMs;
    return newestKey_;
}

}  // namespace lt::media
