/*
 * Holds undecoded video tags in arrival order under two bounds, a packet count and a byte total.
 * push() classifies each tag by its header and, once a bound is passed, runs catchUpToKeyframe(),
 * which cuts the queue back to a point where decoding can resume. If there is no such point,
 * waitKey_ makes push() refuse pictures until the next keyframe. While waitKey_ is set the queue
 * holds configurations only, and bytes_ must match the queued bodies after every change.
 */
#include "platform/media/packet_queue.h"

#include "platform/media/flv_video.h"

#include <QDebug>
#include <algorithm>

namespace lt::media {

PacketQueue::PacketQueue(int capacity, qint64 maxBytes)
    : capacity_(std::max(2, capacity)), maxBytes_(std::max<qint64>(1, maxBytes)) {}

void PacketQueue::setCapacity(int packets) {
    capacity_ = std::max(2, packets);
    if (overBound()) catchUpToKeyframe();
}

void PacketQueue::setMaxBytes(qint64 bytes) {
    maxBytes_ = std::max<qint64>(1, bytes);
    if (overBound()) catchUpToKeyframe();
}

void PacketQueue::recount() {
    bytes_ = 0;
    for (const QueuedPacket& p : packets_) bytes_ += p.body.size();
}

bool PacketQueue::push(const QByteArray& body, quint32 timestamp) {
    const auto header = parseVideoTagHeader(body);
    // A body whose header cannot be parsed is neither keyframe nor configuration: it is queued
    // like an ordinary packet, but refused during a wait.
    QueuedPacket p{body, timestamp, header && header->isKeyframe(), header && header->isConfig()};
    // Configurations pass during a wait without ending it, because the coming keyframe may need
    // them.
    if (waitKey_ && !p.keyframe && !p.config) return false;
    if (p.keyframe) waitKey_ = false;
    bytes_ += p.body.size();
    packets_.push_back(std::move(p));
    if (overBound()) {
        const int packets = size();
        const qint64 bytes = bytes_;
        const int dropped = catchUpToKeyframe();
        // Traces overflows 1 to 10, then 100, 200 and so on, so a decoder that stays behind does
        // not flood the log.
        if (overflows_++ < 10 || overflows_ % 100 == 0)
            qDebug() << "video queue: at" << packets << "packets," << bytes << "bytes (bounds" << capacity_
                     << "," << maxBytes_ << "), dropped" << dropped << "to catch up, time" << overflows_;
    }
    return true;
}

std::optional<QueuedPacket> PacketQueue::pop() {
    if (packets_.empty()) return std::nullopt;
    QueuedPacket p = std::move(packets_.front());
    packets_.pop_front();
    bytes_ -= p.body.size();
    return p;
}

int PacketQueue::catchUpToKeyframe() {
    const auto isConfig = [](const QueuedPacket& p) { return p.config; };
    const int before = size();
    std::deque<QueuedPacket> kept;

    const auto newestKey =
        std::find_if(packets_.rbegin(), packets_.rend(), [](const QueuedPacket& p) { return p.keyframe; });
    if (newestKey != packets_.rend()) {
        const auto cut = newestKey.base() - 1;  // the keyframe itself
        // Searches backwards from just before the keyframe. Configurations after it are already
        // part of the kept tail.
        const auto config = std::find_if(std::make_reverse_iterator(cut), packets_.rend(), isConfig);
        // For config, P, P, key, P at capacity 4, the tail counts 2 and the configuration 1, so 3
        // stay and 2 are dropped.
        const int keep = int(packets_.end() - cut) + (config != packets_.rend() ? 1 : 0);
        qint64 keepBytes = config != packets_.rend() ? config->body.size() : 0;
        for (auto it = cut; it != packets_.end(); ++it) keepBytes += it->body.size();
        // Checked before anything is moved, since the fallback below still needs packets_ intact.
        if (keep <= capacity_ && keepBytes <= maxBytes_) {
            if (config != packets_.rend()) kept.push_back(std::move(*config));
            std::move(cut, packets_.end(), std::back_inserter(kept));
            packets_ = std::move(kept);
            bytes_ = keepBytes;
            return before - size();
        }
    }
    // No keyframe to resume at within the capacity: only the newest configuration stays, and after
    // dropped pictures none is taken until a keyframe.
    const bool pictures =
        std::any_of(packets_.begin(), packets_.end(), [](const QueuedPacket& p) { return !p.config; });
    const auto config = std::find_if(packets_.rbegin(), packets_.rend(), isConfig);
    if (config != packets_.rend()) kept.push_back(std::move(*config));
    // If only configurations were queued, no picture was lost and the pictures that follow can
    // still be decoded, so no wait begins.
    if (pictures) waitKey_ = true;
    packets_ = std::move(kept);
    recount();
    return before - size();
}

void PacketQueue::clear() {
    packets_.clear();
    bytes_ = 0;
    waitKey_ = false;
}

}  // namespace lt::media
