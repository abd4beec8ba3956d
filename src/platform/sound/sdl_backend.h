#pragma once
// Sound output through SDL2_mixer: files are decoded on a worker thread (one at a time) and handed
// over on the thread that made the backend; each play takes a free channel of its own. While no channel
// plays the device is paused, so that silence is not mixed; a play resumes it. One per process.
#include "platform/sound/sound_backend.h"

#include <QObject>
#include <QThreadPool>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace lt {

class SdlBackend : public SoundBackend {
public:
    static constexpr int Channels = 32;
    // Frames per mix: 512 at 44.1 kHz is 11.6 ms from a play to its first mix, at worst.
    static constexpr int BufferFrames = 512;

    // AlwaysMixing keeps the device mixing silence too (the way to compare).
    enum class Silence { Paused, AlwaysMixing };

    explicit SdlBackend(int bufferFrames = BufferFrames, Silence silence = Silence::Paused);
    ~SdlBackend() override;

    bool isOpen() const { return open_; }
    // The device mixes: some channel plays, or its end has not been seen on this thread yet.
    bool isMixing() const;

    void load(const QString& path, Loaded done) override;
    int play(SampleId sample, int loops, double volume) override;
    bool isPlaying(int channel) const override;
    void stop(int channel) override;
    void stopAll() override;

private:
    bool open_ = false;
    quint32 device_ = 0;  // SDL's id of the device the mixer opened; 0 when not known
    QThreadPool decoder_;
    std::unique_ptr<QObject> handover_;  // decoded samples are posted to it
    std::vector<Mix_Chunk*> samples_;
};

}  // namespace lt
