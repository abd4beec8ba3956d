#include "platform/sound/module_backend.h"

#include "platform/module_loader.h"

#include <QMetaObject>

namespace lt {

ModuleSoundBackend::ModuleSoundBackend() : handover_(std::make_unique<QObject>()) {}

ModuleSoundBackend::~ModuleSoundBackend() = default;

SoundBackend* ModuleSoundBackend::real() {
    if (!tried_) {
        tried_ = true;
        if (auto entry = reinterpret_cast<SoundModuleEntry>(openModule(kSoundModuleFile, kSoundModuleEntry)))
            real_.reset(entry());
    }
    return real_.get();
}

void ModuleSoundBackend::load(const QString& path, Loaded done) {
    if (SoundBackend* r = real()) {
        r->load(path, std::move(done));
        return;
    }
    QMetaObject::invokeMethod(
        handover_.get(), [done = std::move(done)] { done(-1); }, Qt::QueuedConnection);
}

int ModuleSoundBackend::play(SampleId sample, int loops, double volume) {
    return real_ ? real_->play(sample, loops, volume) : -1;
}

bool ModuleSoundBackend::isPlaying(int channel) const { return real_ && real_->isPlaying(channel); }

void ModuleSoundBackend::stop(int channel) {
    if (real_) real_->stop(channel);
}

void ModuleSoundBackend::stopAll() {
    if (real_) real_->stopAll();
}

}  // namespace lt
