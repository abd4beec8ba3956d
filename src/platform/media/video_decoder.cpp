#include "platform/media/video_decoder.h"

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

AVCodecID avCodecFor(int flvCodecId)
{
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

bool isVp6(int flvCodecId)
{
    return flvCodecId == int(VideoCodec::Vp6) || flvCodecId == int(VideoCodec::Vp6Alpha);
}

// Corrupt streams make many messages; the first ones and then every thousandth are kept.
bool traceAllowed(std::atomic<int>& count)
{
    const int n = count.fetch_add(1, std::memory_order_relaxed);
    return n < 100 || n % 1000 == 0;
}

std::atomic<int> libavLines{0};

void libavToQt(void* avcl, int level, const char* fmt, va_list vl)
{
    if (level > AV_LOG_ERROR || !traceAllowed(libavLines))
        return;
    char line[1024];
    int printPrefix = 1;
    va_list copy;
    va_copy(copy, vl);
    av_log_format_line2(avcl, level, fmt, copy, line, sizeof line, &printPrefix);
    va_end(copy);
    qDebug().noquote() << "libav:" << QByteArray(line).trimmed();
}

QString avError(int err)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

}  // namespace

struct VideoDecoder::Impl {
    AVCodecContext* ctx = nullptr;
    int ctxCodecId = 0;  // FLV codec id that ctx decodes
    QByteArray avcConfig;
    bool needKeyframe = true;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    QSize outSize;
    int errors = 0;
    std::atomic<int> traces{0};

    ~Impl()
    {
        close();
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
    }

    template <typename... Args>
    void fail(const char* what, Args&&... args)
    {
        ++errors;
        if (traceAllowed(traces)) {
            auto dbg = qDebug().nospace() << "video decoder: " << what;
            ((dbg << " " << args), ...);
        }
    }

    void close()
    {
        avcodec_free_context(&ctx);
        ctxCodecId = 0;
        avcConfig.clear();
        needKeyframe = true;
    }

    bool open(int flvCodecId, const QByteArray& extradata)
    {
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
            ctx->extradata = static_cast<uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!ctx->extradata) {
                fail("out of memory opening codec id", flvCodecId);
                avcodec_free_context(&ctx);
                return false;
            }
            std::memcpy(ctx->extradata, extradata.constData(), extradata.size());
            ctx->extradata_size = int(extradata.size());
        }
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

    QImage scale(const AVFrame* f)
    {
        if (f->width <= 0 || f->height <= 0)
            return {};
        const auto* desc = av_pix_fmt_desc_get(AVPixelFormat(f->format));
        if (!desc) {
            fail("picture in unknown pixel format", f->format);
            return {};
        }
        const QSize dst = outSize.isEmpty() ? QSize(f->width, f->height) : outSize;
        sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), dst.width(),
                                   dst.height(), AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            fail("cannot scale", f->width, "x", f->height, "to", dst);
            return {};
        }
        const bool alpha = desc->flags & AV_PIX_FMT_FLAG_ALPHA;
        QImage image(dst, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (image.isNull()) {
            fail("out of memory for a picture of", dst);
            return {};
        }
        uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(sws, f->data, f->linesize, 0, f->height, planes, strides);
        return image;
    }

    std::vector<DecodedFrame> decode(const QByteArray& body, quint32 timestamp)
    {
        std::vector<DecodedFrame> out;
        const auto header = parseVideoTagHeader(body);
        if (!header) {
            fail("tag body too short:", body.size(), "bytes");
            return out;
        }
        if (header->isCommand())
            return out;
        const int id = header->codecId;
        if (avCodecFor(id) == AV_CODEC_ID_NONE) {
            fail("unknown codec id", id);
            return out;
        }

        QByteArray data;
        if (id == int(VideoCodec::Avc)) {
            const QByteArray payload = body.mid(header->headerSize);
            switch (header->avcPacketType) {
            case int(AvcPacketType::SequenceHeader):
                if (payload.isEmpty()) {
                    fail("empty AVC decoder configuration");
                } else if (ctxCodecId != id || payload != avcConfig) {
                    if (open(id, payload))
                        avcConfig = payload;
                }
                return out;
            case int(AvcPacketType::EndOfSequence):
                return out;
            case int(AvcPacketType::Nalu):
                if (ctxCodecId != id) {
                    fail("AVC picture before its decoder configuration");
                    return out;
                }
                data = payload;
                break;
            default:
                fail("unknown AVC packet type", header->avcPacketType);
                return out;
            }
        } else {
            if (ctxCodecId != id) {
                if (!open(id, isVp6(id) ? QByteArray(1, '\0') : QByteArray()))
                    return out;
            }
            int skip = header->headerSize;
            if (isVp6(id)) {
                if (body.size() < 2) {
                    fail("VP6 tag without its size adjustment byte");
                    return out;
                }
                ctx->extradata[0] = uint8_t(body[1]);  // crop: width in the high nibble, height in the low
                skip = 2;
            }
            data = body.mid(skip);
        }

        if (needKeyframe) {
            if (!header->isKeyframe())
                return out;  // cannot decode until a keyframe comes
            needKeyframe = false;
        }
        if (data.isEmpty()) {
            fail("empty picture, codec id", id);
            return out;
        }

        int err = av_new_packet(packet, int(data.size()));
        if (err < 0) {
            fail("out of memory for a packet of", data.size(), "bytes");
            return out;
        }
        std::memcpy(packet->data, data.constData(), data.size());
        packet->dts = timestamp;
        packet->pts = qint64(timestamp) + header->compositionTime;
        if (header->isKeyframe())
            packet->flags |= AV_PKT_FLAG_KEY;
        err = avcodec_send_packet(ctx, packet);
        av_packet_unref(packet);
        if (err < 0 && err != AVERROR(EAGAIN)) {
            fail("cannot decode codec id", id, "at", timestamp, "ms:", avError(err));
            // The frames it may still hold are taken below.
        }
        for (;;) {
            err = avcodec_receive_frame(ctx, frame);
            if (err == AVERROR(EAGAIN) || err == AVERROR_EOF)
                break;
            if (err < 0) {
                fail("cannot decode codec id", id, "at", timestamp, "ms:", avError(err));
                break;
            }
            const qint64 pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : qint64(timestamp);
            QImage image = scale(frame);
            if (!image.isNull())
                out.push_back({std::move(image), quint32(pts)});
            av_frame_unref(frame);
        }
        return out;
    }
};

VideoDecoder::VideoDecoder()
{
    static std::once_flag logOnce;
    std::call_once(logOnce, [] { av_log_set_callback(libavToQt); });
    d = std::make_unique<Impl>();
}

VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::setOutputSize(QSize size)
{
    d->outSize = size.isValid() ? size : QSize();
}

QSize VideoDecoder::outputSize() const
{
    return d->outSize;
}

std::vector<DecodedFrame> VideoDecoder::decode(const QByteArray& tagBody, quint32 timestamp)
{
    return d->decode(tagBody, timestamp);
}

void VideoDecoder::reset()
{
    d->close();
}

int VideoDecoder::errorCount() const
{
    return d->errors;
}

bool VideoDecoder::supportsCodec(int codecId)
{
    const AVCodecID id = avCodecFor(codecId);
    return id != AV_CODEC_ID_NONE && avcodec_find_decoder(id) != nullptr;
}

}  // namespace lt::media
