#include "platform/sound/sdl_backend.h"

#include <QDebug>
#include <QFile>
#include <QMetaObject>
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace lt {

namespace {

// Pauses the device when no channel plays. Only the display thread starts channels, so none starts
// between the look and the pause.
void pauseWhenSilent(SDL_AudioDeviceID device) {
    if (device && Mix_Playing(-1) == 0) SDL_PauseAudioDevice(device, 1);
}

// Where the ends of the open backend's channels are reported (one backend per process).
std::atomic<QObject*> finishedTarget{nullptr};
std::atomic<SDL_AudioDeviceID> finishedDevice{0};

// SDL_mixer reports a channel's end on its audio thread (or on the thread that halts it): the
// pause is decided on the display thread.
void onChannelFinished(int) {
    QObject* target = finishedTarget.load();
    if (!target) return;
    QMetaObject::invokeMethod(
        target, [device = finishedDevice.load()] { pauseWhenSilent(device); }, Qt::QueuedConnection);
}

// The mixer does not name the device it opens: it is the one that plays now and did not before.
std::vector<SDL_AudioDeviceID> playingDevices() {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) ids.push_back(id);
    return ids;
}

// Frees a decoded sample that never reached the backend (posted after it began to close).
struct Decoded {
    Mix_Chunk* chunk = nullptr;
    ~Decoded() {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

}  // namespace

SdlBackend::SdlBackend(int bufferFrames, Silence silence) : handover_(std::make_unique<QObject>()) {
    decoder_.setMaxThreadCount(1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qWarning() << "sound: no audio:" << SDL_GetError();
        return;
    }
    // The MP3 decoder is set up here, on this thread, before any file is decoded on the worker.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        qWarning() << "sound: no MP3 decoder:" << Mix_GetError();
    const std::vector<SDL_AudioDeviceID> before = playingDevices();
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, qBound(128, bufferFrames, 8192)) != 0) {
        qWarning() << "sound: cannot open the audio device:" << Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(Channels);
    open_ = true;
    if (silence == Silence::AlwaysMixing) return;
    for (SDL_AudioDeviceID id : playingDevices())
        if (std::find(before.begin(), before.end(), id) == before.end()) device_ = id;
    if (device_ == 0) qWarning("sound: the mixer's device is not known; it mixes silence too");
    finishedDevice = device_;
    finishedTarget = handover_.get();
    Mix_ChannelFinished(onChannelFinished);
    pauseWhenSilent(device_);
}

SdlBackend::~SdlBackend() {
    decoder_.clear();
    decoder_.waitForDone();
    if (open_) {
        Mix_ChannelFinished(nullptr);
        finishedTarget = nullptr;
    }
    handover_.reset();  // drops (and frees) samples still on their way, and the ends reported
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : samples_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlBackend::load(const QString& path, Loaded done) {
    QObject* target = handover_.get();
    if (!open_) {
        QMetaObject::invokeMethod(
            target, [done = std::move(done)] { done(-1); }, Qt::QueuedConnection);
        return;
    }
    decoder_.start([this, target, path, done = std::move(done)]() mutable {
        auto decoded = std::make_shared<Decoded>();
        decoded->chunk = Mix_LoadWAV(QFile::encodeName(path).constData());
        const QString error = decoded->chunk ? QString() : QString::fromUtf8(Mix_GetError());
        QMetaObject::invokeMethod(
            target,
            [this, path, error, decoded, done = std::move(done)] {
                if (!decoded->chunk) {
                    qWarning() << "sound: cannot decode" << path << error;
                    done(-1);
                    return;
                }
                samples_.push_back(std::exchange(decoded->chunk, nullptr));
                done(SampleId(samples_.size() - 1));
            },
            Qt::QueuedConnection);
    });
}

int SdlBackend::play(SampleId sample, int loops, double volume) {
    if (!open_ || sample < 0 || size_t(sample) >= samples_.size()) return -1;
    if (!(volume >= 0.0 && volume <= 1.0)) {
        qDebug() << "sound: volume" << volume << "outside 0..1";
        volume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    }
    // Only this thread starts channels, so a channel found idle stays idle until it is started here;
    // its volume is set first so that the first sample mixed already has it.
    for (int ch = 0; ch < Channels; ++ch) {
        if (Mix_Playing(ch)) continue;
        Mix_Volume(ch, int(std::lround(volume * MIX_MAX_VOLUME)));
        if (Mix_PlayChannel(ch, samples_[sample], loops) < 0) {
            qWarning() << "sound: cannot play:" << Mix_GetError();
            return -1;
        }
        if (device_) SDL_PauseAudioDevice(device_, 0);
        return ch;
    }
    qDebug() << "sound: all" << Channels << "channels busy";
    return -1;
}

bool SdlBackend::isPlaying(int channel) const {
    return open_ && channel >= 0 && channel < Channels && Mix_Playing(channel);
}

void SdlBackend::stop(int channel) {
    if (isPlaying(channel)) Mix_HaltChannel(channel);
}

void SdlBackend::stopAll() {
    if (open_) Mix_HaltChannel(-1);
}

bool SdlBackend::isMixing() const {
    return open_ && (device_ == 0 || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING);
}

}  // namespace lt
