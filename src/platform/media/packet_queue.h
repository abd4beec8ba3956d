#pragma once
// The bounded queue of video tag bodies waiting for the decoder. When it grows past its capacity it
// catches up: everything before the newest keyframe goes, so that decoding resumes cleanly there.
// Not thread-safe; StreamDecoder guards it.
#include <QByteArray>
#include <deque>
#include <optional>

namespace lt::media {

struct QueuedPacket {
    QByteArray body;    // FLV video tag body
    quint32 timestamp;  // milliseconds
    bool keyframe;      // a picture that decodes on its own
    bool config;        // an AVC decoder configuration, kept across catch-ups
};

class PacketQueue {
public:
    // About four seconds of video at 32 Mbit/s.
    static constexpr qint64 DefaultMaxBytes = 16 * 1024 * 1024;

    explicit PacketQueue(int capacity = 250, qint64 maxBytes = DefaultMaxBytes);

    // Packets, configurations included; at least 2, so a configuration and a keyframe always fit.
    void setCapacity(int packets);
    int capacity() const { return capacity_; }
    // Bytes of tag bodies; past it the queue catches up as past the capacity. At least 1.
    void setMaxBytes(qint64 bytes);
    qint64 maxBytes() const { return maxBytes_; }
    qint64 bytes() const { return bytes_; }

    // Appends a tag body; returns false when it was dropped because the queue waits for a keyframe.
    // Past the capacity or the byte bound the queue catches up.
    bool push(const QByteArray& body, quint32 timestamp);
    std::optional<QueuedPacket> pop();

    // Drops every packet before the newest queued keyframe, keeping the newest decoder configuration
    // that precedes it. With no keyframe queued (or with more than the capacity or the byte bound from
    // it on) it drops
    // every picture, keeps only the newest configuration and then takes no picture until a keyframe
    // arrives. Returns how many packets were dropped.
    int catchUpToKeyframe();

    void clear();  // also stops waiting for a keyframe
    int size() const { return int(packets_.size()); }
    bool isEmpty() const { return packets_.empty(); }
    bool waitingForKeyframe() const { return waitKey_; }

private:
    bool overBound() const { return size() > capacity_ || bytes_ > maxBytes_; }
    void recount();

    std::deque<QueuedPacket> packets_;
    int capacity_;
    qint64 maxBytes_;
    qint64 bytes_ = 0;
    bool waitKey_ = false;
    int overflows_ = 0;
};

}  // namespace lt::media
