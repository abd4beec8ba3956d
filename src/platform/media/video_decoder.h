#pragma once
// Turns FLV video tag bodies into pictures scaled to one output size (libavcodec, libswscale).
// Synchronous and single-threaded: StreamDecoder runs one of these on its worker thread.
// Bad input is traced with qDebug and skipped; nothing here throws.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <memory>
#include <vector>

namespace lt::media {

struct DecodedFrame {
    QImage image;       // Format_RGB32, or Format_ARGB32 for a source with alpha (VP6A)
    quint32 timestamp;  // milliseconds: the tag's timestamp plus its composition time
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Size of the pictures made from now on; an empty or invalid size keeps the source size.
    void setOutputSize(QSize size);
    QSize outputSize() const;

    // Decodes one tag body into the pictures it completes (usually none or one).
    std::vector<DecodedFrame> decode(const QByteArray& tagBody, quint32 timestamp);

    // Forgets the codec and its state; the next picture must come from a keyframe.
    void reset();

    // Bodies that could not be used since construction: unknown codec, bad header, decoder errors.
    int errorCount() const;

    // Whether this build of libavcodec decodes the FLV codec id (2 to 7).
    static bool supportsCodec(int codecId);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace lt::media
