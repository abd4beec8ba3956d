#pragma once
// The application's sound output: loads files asynchronously and plays them on channels of their
// own, so that sounds overlap. A SoundChannel names one play; stopping it after its channel went to
// another sound leaves that sound alone.
#include "platform/sound/sound_backend.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace lt {

class Mixer;

class SoundChannel {
public:
    SoundChannel() = default;

    // Stops this play; does nothing when it has ended, was stopped, or never started.
    void stop() const;
    bool isPlaying() const;
    bool isNull() const { return index_ < 0; }
    int index() const { return index_; }

private:
    friend class Mixer;
    SoundChannel(Mixer* mixer, int index, quint64 serial) : mixer_(mixer), index_(index), serial_(serial) {}

    QPointer<Mixer> mixer_;
    int index_ = -1;
    quint64 serial_ = 0;
};

class Mixer : public QObject {
public:
    static constexpr int Forever = -1;  // loops: repeat without end

    explicit Mixer(std::unique_ptr<SoundBackend> backend, QObject* parent = nullptr);
    ~Mixer() override;

    // The SDL2_mixer output (silent, with a warning, when the audio device cannot be opened). SDL and
    // its mixer are a module of their own (lt_sound_sdl.so), opened when the first sound is loaded.
    static std::unique_ptr<Mixer> openDefault(QObject* parent = nullptr);

    // Decodes the file off the display thread; `done` runs on the display thread with the sample
    // (-1 on failure), and not at all once `context` or the mixer is gone.
    void load(const QString& path, QObject* context, std::function<void(SampleId)> done);
    // A null channel when nothing started (no sample, no free channel).
    SoundChannel play(SampleId sample, int loops, double volume);
    void stop(const SoundChannel& channel);
    bool isPlaying(const SoundChannel& channel) const;
    void stopAll();

    SoundBackend& backend() { return *backend_; }

private:
    bool current(const SoundChannel& channel) const;

    std::unique_ptr<SoundBackend> backend_;
    std::vector<quint64> serials_;  // per channel index, the serial of its latest play
    quint64 nextSerial_ = 1;
};

}  // namespace lt
