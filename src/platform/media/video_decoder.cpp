/*
 * Passes decoding on to a backend created by a codec module that is opened at run time. The module
 * is looked up once per process and shared by all decoders, while each decoder owns its backend.
 * Without a module the object stays usable: decode() returns no pictures and counts every body as
 * an error.
 */
#include "platform/media/video_decoder.h"

#include "platform/media/decoder_backend.h"
#include "platform/module_loader.h"

#include <QDebug>
#include <mutex>

namespace lt::media {

namespace {

// The codec module, opened by the first decoder; nullptr (traced once) when it cannot be opened.
const DecoderModule* decoderModule() {
    static const DecoderModule* module = nullptr;
    static std::once_flag once;
    // Runs once even if decoders are made on several threads. A failure is remembered as well, so
    // a missing module is not searched for again.
    std::call_once(once, [] {
        auto entry =
            reinterpret_cast<DecoderModuleEntry>(openModule(kDecoderModuleFile, kDecoderModuleEntry));
        const DecoderModule* m = entry ? entry() : nullptr;
        // The version is compared before any function of the module is called, since another
        // version may lay out the table differently.
        if (m && m->version != kDecoderModuleVersion) {
            qWarning("video decoder: module %s is version %d, not %d", kDecoderModuleFile, m->version,
                     kDecoderModuleVersion);
            m = nullptr;
        }
        module = m;
    });
    return module;
}

}  // namespace

struct VideoDecoder::Impl {
    std::unique_ptr<DecoderBackend> backend;
    QSize outSize;
    int errors = 0;  // counted here only when there is no backend
};

VideoDecoder::VideoDecoder() : d(std::make_unique<Impl>()) {
    if (const DecoderModule* m = decoderModule()) d->backend.reset(m->make());
}

// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

void VideoDecoder::setOutputSize(QSize size) {
    // A size with a negative side becomes the default QSize, so outputSize() reports the same with
    // or without a backend.
    d->outSize = size.isValid() ? size : QSize();
    if (d->backend) d->backend->setOutputSize(d->outSize);
}

QSize VideoDecoder::outputSize() const { return d->outSize; }

std::vector<DecodedFrame> VideoDecoder::decode(const QByteArray& tagBody, quint32 timestamp) {
    if (!d->backend) {
        ++d->errors;
        return {};
    }
    return d->backend->decode(tagBody, timestamp);
}

void VideoDecoder::reset() {
    if (d->backend) d->backend->reset();
}

int VideoDecoder::errorCount() const { return d->backend ? d->backend->errorCount() : d->errors; }

bool VideoDecoder::supportsCodec(int codecId) {
    const DecoderModule* m = decoderModule();
    return m && m->supportsCodec(codecId);
}

}  // namespace lt::media
