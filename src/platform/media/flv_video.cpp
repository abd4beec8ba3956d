/*
 * Splits the leading bytes of a video tag body into a VideoTagHeader and sorts tags into
 * keyframes, configurations and pictures, so that callers can choose what to keep without decoding
 * anything.
 */
#include "platform/media/flv_video.h"

namespace lt::media {

bool VideoTagHeader::isKeyframe() const {
    // A sequence header normally carries the key frame type too, as in bytes 17 00, so it is ruled
    // out before the frame type is looked at.
    if (isConfig()) return false;
    return frameType == int(VideoFrameType::Key) || frameType == int(VideoFrameType::GeneratedKey);
}

bool VideoTagHeader::isConfig() const {
    return codecId == int(VideoCodec::Avc) && avcPacketType == int(AvcPacketType::SequenceHeader);
}

bool VideoTagHeader::isPicture() const {
    if (isCommand()) return false;
    return codecId != int(VideoCodec::Avc) || avcPacketType == int(AvcPacketType::Nalu);
}

std::optional<VideoTagHeader> parseVideoTagHeader(const QByteArray& body) {
    if (body.isEmpty()) return std::nullopt;
    VideoTagHeader h;
    const auto b = reinterpret_cast<const uchar*>(body.constData());
    h.frameType = b[0] >> 4;
    h.codecId = b[0] & 0x0f;
    if (h.codecId == int(VideoCodec::Avc)) {
        if (body.size() < 5) return std::nullopt;
        h.avcPacketType = b[1];
        quint32 cts = (quint32(b[2]) << 16) | (quint32(b[3]) << 8) | b[4];
        // Extends the sign of the 24-bit value: FF FF D8 has bit 23 set and becomes FFFFFFD8,
        // which is -40.
        if (cts & 0x800000) cts |= 0xff000000u;
        h.compositionTime = qint32(cts);
        h.headerSize = 5;
    }
    return h;
}

}  // namespace lt::media
