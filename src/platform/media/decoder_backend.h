#pragma once
// The seam between VideoDecoder and the module that holds the codecs (libavcodec, libswscale): the
// module's entry point lt_media_decoder_module() returns the table below.
#include "platform/media/video_decoder.h"

namespace lt::media {

class DecoderBackend {
public:
    virtual ~DecoderBackend() = default;
    virtual void setOutputSize(QSize size) = 0;
    virtual QSize outputSize() const = 0;
    virtual std::vector<DecodedFrame> decode(const QByteArray& tagBody, quint32 timestamp) = 0;
    virtual void reset() = 0;
    virtual int errorCount() const = 0;
};

struct DecoderModule {
    int version;  // kDecoderModuleVersion
    DecoderBackend* (*make)();
    bool (*supportsCodec)(int flvCodecId);
};

inline constexpr int kDecoderModuleVersion = 1;
inline constexpr const char* kDecoderModuleFile = "lt_media_ffmpeg.so";
inline constexpr const char* kDecoderModuleEntry = "lt_media_decoder_module";
using DecoderModuleEntry = const DecoderModule* (*)();

}  // namespace lt::media
