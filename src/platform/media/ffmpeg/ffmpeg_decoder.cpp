// The codec module: VideoDecoder's backend over libavcodec and libswscale, opened at the first decoder.
#include "platform/media/decoder_backend.h"

#include "platform/media/flv_video.h"

#include <QDebug>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace lt::media {

namespace {

// Values outside the listed cases reach the last line, so raw ids from a stream can be passed in
// and the result compared with AV_CODEC_ID_NONE.
AVCodecID avCodecFor(int flvCodecId) {
    switch (VideoCodec(flvCodecId)) {
    case VideoCodec::SorensonH263: return AV_CODEC_ID_FLV1;
    case VideoCodec::ScreenVideo: return AV_CODEC_ID_FLASHSV;
    case VideoCodec::Vp6: return AV_CODEC_ID_VP6F;
    case VideoCodec::Vp6Alpha: return AV_CODEC_ID_VP6A;
    case VideoCodec::ScreenVideo2: return AV_CODEC_ID_FLASHSV2;
    case VideoCodec::Avc: return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

bool isVp6(int flvCodecId) {
    return flvCodecId == int(VideoCodec::Vp6) || flvCodecId == int(VideoCodec::Vp6Alpha);
}

// Corrupt streams make many messages; the first ones and then every thousandth are kept.
bool traceAllowed(std::atomic<int>& count) {
    // The count before the increment decides: 0 to 99 pass, then 1000, 2000 and so on. Relaxed
    // order is enough, as no other data depends on the counter.
    const int n = count.fetch_add(1, std::memory_order_relaxed);
    return n < 100 || n % 1000 == 0;
}

// One count for the whole module, because libav has a single log callback; each decoder limits its
// own messages with traces.
std::atomic<int> libavLines{0};

void libavToQt(void* avcl, int level, const char* fmt, va_list vl) {
    // libav's levels rise as messages get less serious. Warnings and lesser messages are dropped
    // first, so they do not use up the allowance for errors.
    if (level > AV_LOG_ERROR || !traceAllowed(libavLines)) return;
    char line[1024];
    int printPrefix = 1;
    va_list copy;
    // Formatting consumes a va_list, so it works on a copy and leaves the caller's as it was.
    va_copy(copy, vl);
    av_log_format_line2(avcl, level, fmt, copy, line, sizeof line, &printPrefix);
    va_end(copy);
    qDebug().noquote() << "libav:" << QByteArray(line).trimmed();
}

QString avError(int err) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

// Pictures handed out are shared with the display; one is written again only once nobody else holds
// it, so a steady stream reuses a few buffers instead of allocating one per picture.
class PicturePool {
public:
    static constexpr size_t kMax = 4;

    // Returns an image that shares its pixels with the one in the pool. isDetached() is true only
    // when no other QImage refers to those pixels, so a picture stays taken until its last
    // receiver lets go. If allocation fails the result is null and the pool is unchanged.
    QImage take(QSize size, QImage::Format format) {
        for (QImage& img : pool_) {
            if (img.size() == size && img.format() == format && img.isDetached()) return img;
        }
        QImage img(size, format);
        if (img.isNull()) return img;
        // Pictures of another size or format are dropped; otherwise the oldest held one makes room.
        std::erase_if(pool_, [&](const QImage& p) { return p.size() != size || p.format() != format; });
        // This gives up only the pool's own reference; a receiver keeps its pixels. With four
        // pictures all in use, the fifth replaces the first and goes to the end.
        if (pool_.size() >= kMax) pool_.erase(pool_.begin());
        pool_.push_back(img);
        return img;
    }

private:
    std::vector<QImage> pool_;
};

// One video stream's decoder. decode() reads the tag header, opens a codec context when the codec
// or its configuration changes, sends the picture and collects whatever frames come out, scaled
// and converted to RGB. The packet, frame, scaler and picture pool are kept from one picture to
// the next.
struct FfmpegDecoder final : DecoderBackend {
    AVCodecContext* ctx = nullptr;
    int ctxCodecId = 0;  // FLV codec id that ctx decodes
    QByteArray avcConfig;
    // Set again whenever a context is closed or opened, since a new one has no earlier pictures to
    // build on.
    bool needKeyframe = true;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    QSize outSize;
    int errors = 0;
    std::atomic<int> traces{0};
    PicturePool pictures;

    ~FfmpegDecoder() override {
        close();
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    template <typename... Args>
    void fail(const char* what, Args&&... args) {
        // Each failure is counted, even when the trace limit keeps its message out of the log.
        ++errors;
        if (traceAllowed(traces)) {
            auto dbg = qDebug().nospace() << "video decoder: " << what;
            ((dbg << " " << args), ...);
        }
    }

    // Returns to the state before any codec was opened. With ctxCodecId at 0 the next picture
    // opens its codec anew, while an AVC stream must first send its configuration again.
    void close() {
        avcodec_free_context(&ctx);
        ctxCodecId = 0;
        avcConfig.clear();
        needKeyframe = true;
    }

    bool open(int flvCodecId, const QByteArray& extradata) {
        // Closing first means that a failed open leaves ctxCodecId at 0, so pictures are not sent
        // to the previous codec.
        close();
        const AVCodec* codec = avcodec_find_decoder(avCodecFor(flvCodecId));
        if (!codec) {
            fail("no decoder for codec id", flvCodecId);
            return false;
        }
        ctx = avcodec_alloc_context3(codec);
        if (!ctx) {
            fail("out of memory opening codec id", flvCodecId);
            return false;
        }
        if (!extradata.isEmpty()) {
            // libavcodec may read beyond the end of this data, so zeroed padding follows it. The
            // buffer must come from libav's allocator because avcodec_free_context() frees it.
            ctx->extradata =
                static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!ctx->extradata) {
                fail("out of memory opening codec id", flvCodecId);
                avcodec_free_context(&ctx);
                return false;
            }
            std::memcpy(ctx->extradata, extradata.constData(), extradata.size());
            ctx->extradata_size = int(extradata.size());
        }
        // Threaded decoding can hold pictures back; one thread and the low-delay flag let them out
        // as early as the codec allows, which matters for live video.
        ctx->thread_count = 1;
        ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
        const int err = avcodec_open2(ctx, codec, nullptr);
        if (err < 0) {
            fail("cannot open codec id", flvCodecId, avError(err));
            avcodec_free_context(&ctx);
            return false;
        }
        ctxCodecId = flvCodecId;
        needKeyframe = true;
        return true;
    }

    QImage scale(const AVFrame* f) {
        if (f->width <= 0 || f->height <= 0) return {};
        const auto* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
        if (!desc) {
            fail("picture in unknown pixel format", f->format);
            return {};
        }
        const QSize dst = outSize.isEmpty() ? QSize(f->width, f->height) : outSize;
        // Pictures are shrunk to the pane; fast bilinear looks the same there at a fraction of the cost.
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), dst.width(),
                                   dst.height(), AV_PIX_FMT_RGB32, SWS_FAST_BILINEAR, nullptr, nullptr,
                                   nullptr);
        if (!sws) {
            fail("cannot scale", f->width, "x", f->height, "to", dst);
            return {};
        }
        // Qt's RGB32 and ARGB32 have the same memory layout, so the scaler writes one format for
        // both and only the QImage format says whether alpha counts.
        const bool alpha = desc->flags & AV_PIX_FMT_FLAG_ALPHA;
        QImage image = pictures.take(dst, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull()) {
            fail("out of memory for a picture of", dst);
            return {};
        }
        // Written through the pool's shared buffer: nobody else holds it (bits() would copy it).
        uint8_t* planes[4] = {const_cast<uint8_t*>(image.constBits()), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
        return image;
    }

    // Gives back no picture, one or several, as the codec decides when a frame is ready. The body
    // is needed only during the call, because the configuration and the picture data are copied.
    std::vector<DecodedFrame> decode(const QByteArray& body, quint32 timestamp) override {
        std::vector<DecodedFrame> out;
        const auto header = parseVideoTagHeader(body);
        if (!header) {
            fail("tag body too short:", body.size(), "bytes");
            return out;
        }
        if (header->isCommand()) return out;
        const int id = header->codecId;
        if (avCodecFor(id) == AV_CODEC_ID_NONE) {
            fail("unknown codec id", id);
            return out;
        }

        // The picture's bytes are body[skip..]; they are copied once, into the padded packet.
        int skip = header->headerSize;
        if (id == int(VideoCodec::Avc)) {
            // This is a view into body, not a copy. The bounds turn a body shorter than its header
            // into an empty payload.
            const QByteArray payload =
                QByteArray::fromRawData(body.constData() + qMin<qsizetype>(skip, body.size()),
                                        qMax<qsizetype>(0, body.size() - skip));
            switch (header->avcPacketType) {
            case int(AvcPacketType::SequenceHeader):
                // A repeated, identical configuration is ignored, so the running decoder keeps its
                // reference pictures; a changed one opens a new context, which waits for a
                // keyframe.
                if (payload.isEmpty()) {
                    fail("empty AVC decoder configuration");
                } else if (ctxCodecId != id || payload != avcConfig) {
                    const QByteArray config(payload.constData(), payload.size());  // kept beyond body
                    // open() clears avcConfig on its way, so it is stored only after success.
                    // After a failure, AVC pictures are refused until a configuration opens.
                    if (open(id, config)) avcConfig = config;
                }
                return out;
            case int(AvcPacketType::EndOfSequence): return out;
            case int(AvcPacketType::Nalu):
                if (ctxCodecId != id) {
                    fail("AVC picture before its decoder configuration");
                    return out;
                }
                break;
            default: fail("unknown AVC packet type", header->avcPacketType); return out;
            }
        } else {
            if (ctxCodecId != id) {
                // VP6 is opened with one byte of extradata, so that there is a place to write the
                // adjustment byte that comes with each picture.
                if (!open(id, isVp6(id) ? QByteArray(1, '\0') : QByteArray())) return out;
            }
            if (isVp6(id)) {
                if (body.size() < 2) {
                    fail("VP6 tag without its size adjustment byte");
                    return out;
                }
                ctx->extradata[0] = uint8_t(body[1]);  // crop: width in the high nibble, height in the low
                skip = 2;
            }
        }
        const char* data = body.constData() + skip;
        const qsizetype size = body.size() - skip;

        if (needKeyframe) {
            if (!header->isKeyframe()) return out;  // cannot decode until a keyframe comes
            needKeyframe = false;
        }
        if (size <= 0) {
            fail("empty picture, codec id", id);
            return out;
        }

        // The packet is allocated with the padding that libavcodec expects after the data, which
        // body does not promise.
        int err = av_new_packet(packet, int(size));
        if (err < 0) {
            fail("out of memory for a packet of", size, "bytes");
            return out;
        }
        std::memcpy(packet->data, data, size_t(size));
        packet->dts = timestamp;
        // Display time is decode time plus the composition offset: a tag at 2000 with an offset of
        // 80 is shown at 2080.
        packet->pts = qint64(timestamp) + header->compositionTime;
        if (header->isKeyframe()) packet->flags |= AV_PKT_FLAG_KEY;
        err = avcodec_send_packet(ctx, packet);
        // The codec has taken its own reference by now, so the packet can be emptied for the next
        // picture.
        av_packet_unref(packet);
        if (err < 0 && err != AVERROR(EAGAIN)) {
            fail("cannot decode codec id", id, "at", timestamp, "ms:", avError(err));
            // The frames it may still hold are taken below.
        }
        // A packet may release no frame, or several that were held for reordering, so frames are
        // taken until the codec asks for more input.
        for (;;) {
            err = avcodec_receive_frame(ctx, frame);
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) break;
            if (err < 0) {
                fail("cannot decode codec id", id, "at", timestamp, "ms:", avError(err));
                break;
            }
            const qint64 pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : qint64(timestamp);
            QImage image = scale(frame);
            // A picture that could not be scaled is left out and the loop goes on. The time is cut
            // to 32 bits, the width of the tag timestamps.
            if (!image.isNull()) out.push_back({std::move(image), quint32(pts)});
            av_frame_unref(frame);
        }
        return out;
    }

    void setOutputSize(QSize size) override { outSize = size.isValid() ? size : QSize(); }
    QSize outputSize() const override { return outSize; }
    // The output size, the error count and the picture pool outlive a reset.
    void reset() override { close(); }
    int errorCount() const override { return errors; }
};

bool supportsCodec(int codecId) {
    const AVCodecID id = avCodecFor(codecId);
    // A libavcodec build can lack some decoders, so knowing the id is not enough.
    return id != AV_CODEC_ID_NONE && avcodec_find_decoder(id) != nullptr;
}

DecoderBackend* makeDecoder() {
    static std::once_flag logOnce;
    // The log callback is process-wide, so it is installed once, even when several threads make
    // their first decoder together.
    std::call_once(logOnce, [] { av_log_set_callback(libavToQt); });
    return new FfmpegDecoder;
}

}  // namespace

}  // namespace lt::media

// C linkage keeps the symbol's plain name, so it can be looked up with the string in
// kDecoderModuleEntry. The table is static: the pointer stays valid while the module is loaded and
// must not be freed.
extern "C" Q_DECL_EXPORT const lt::media::DecoderModule* lt_media_decoder_module() {
    static const lt::media::DecoderModule module{lt::media::kDecoderModuleVersion, lt::media::makeDecoder,
                                                 lt::media::supportsCodec};
    return &module;
}
