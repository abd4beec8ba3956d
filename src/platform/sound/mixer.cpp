#include "platform/sound/mixer.h"

#include "platform/sound/module_backend.h"

#include <QDebug>

namespace lt {

void SoundChannel::stop() const {
    if (mixer_) mixer_->stop(*this);
}

bool SoundChannel::isPlaying() const { return mixer_ && mixer_->isPlaying(*this); }

Mixer::Mixer(std::unique_ptr<SoundBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend)) {}

Mixer::~Mixer() = default;

std::unique_ptr<Mixer> Mixer::openDefault(QObject* parent) {
    return std::make_unique<Mixer>(std::make_unique<ModuleSoundBackend>(), parent);
}

void Mixer::load(const QString& path, QObject* context, std::function<void(SampleId)> done) {
    QPointer<Mixer> self(this);
    QPointer<QObject> ctx(context);
    backend_->load(path, [self, ctx, done = std::move(done)](SampleId id) {
        if (self && ctx) done(id);
    });
}

SoundChannel Mixer::play(SampleId sample, int loops, double volume) {
    if (sample < 0) return {};
    const int index = backend_->play(sample, loops, volume);
    if (index < 0) return {};
    if (serials_.size() <= size_t(index)) serials_.resize(index + 1, 0);
    serials_[index] = nextSerial_++;
    return SoundChannel(this, index, serials_[index]);
}

bool Mixer::current(const SoundChannel& channel) const {
    return channel.mixer_ == this && channel.index_ >= 0 && size_t(channel.index_) < serials_.size() &&
           serials_[channel.index_] == channel.serial_;
}

void Mixer::stop(const SoundChannel& channel) {
    if (current(channel)) backend_->stop(channel.index_);
}

bool Mixer::isPlaying(const SoundChannel& channel) const {
    return current(channel) && backend_->isPlaying(channel.index_);
}

void Mixer::stopAll() { backend_->stopAll(); }

}  // namespace lt
