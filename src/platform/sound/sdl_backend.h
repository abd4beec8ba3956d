#pragma once
// Sound output through SDL2_mixer: files are decoded on a worker thread (one at a time) and handed
// over on the thread that made the backend; each play takes a free channel of its own. One per process.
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

    explicit SdlBackend(int bufferFrames = BufferFrames);
    ~SdlBackend() override;

    bool isOpen() const { return open_; }

    void load(const QString& path, Loaded done) override;
    int play(SampleId sample, int loops, double volume) override;
    bool isPlaying(int channel) const override;
    void stop(int channel) override;
    void stopAll() override;

private:
    bool open_ = false;
    QThreadPool decoder_;
    std::unique_ptr<QObject> handover_;  // decoded samples are posted to it
    std::vector<Mix_Chunk*> samples_;
};

}  // namespace lt
