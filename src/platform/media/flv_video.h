#pragma once
// The header of an FLV video tag body, which is also the payload of an RTMP video message:
// byte 0 is frame type << 4 | codec id; AVC adds a packet type and a 24-bit composition time.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace lt::media {

enum class VideoCodec : quint8 {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
    Avc = 7,
};

enum class VideoFrameType : quint8 {
    Key = 1,
    Inter = 2,
    DisposableInter = 3,
    GeneratedKey = 4,
    InfoCommand = 5,
};

enum class AvcPacketType : quint8 {
    SequenceHeader = 0,  // AVCDecoderConfigurationRecord
    Nalu = 1,            // length-prefixed NAL units
    EndOfSequence = 2,
};

struct VideoTagHeader {
    int frameType = 0;           // VideoFrameType value, 0 to 15 as sent
    int codecId = 0;             // VideoCodec value, 0 to 15 as sent
    int avcPacketType = -1;      // AVC only
    qint32 compositionTime = 0;  // AVC only, milliseconds, signed
    int headerSize = 1;          // bytes before the codec payload

    bool isKeyframe() const;
    // An AVC sequence header: decoder configuration, not a picture.
    bool isConfig() const;
    // A video info / command frame, which carries no picture.
    bool isCommand() const { return frameType == int(VideoFrameType::InfoCommand); }
    // A picture to decode: not a command, nor an AVC configuration or end of sequence.
    bool isPicture() const;
};

// Reads the header; nullopt when the body is too short to hold it.
std::optional<VideoTagHeader> parseVideoTagHeader(const QByteArray& body);

}  // namespace lt::media
