#pragma once
// What the mixer needs of a sound output: decoding files into samples, playing a sample on a free
// channel at a volume, and stopping channels. SdlBackend is the real one; the tests
// have a recording one (tests/support/sound).
#include <QString>
#include <functional>

namespace lt {

using SampleId = int;  // a decoded sound held by the backend; -1 for none

class SoundBackend {
public:
    // Called on the display thread, after load() has returned; -1 when the file could not be decoded.
    using Loaded = std::function<void(SampleId)>;

    virtual ~SoundBackend() = default;

    // Starts decoding the file. `done` is called exactly once, later, unless the backend is destroyed first.
    virtual void load(const QString& path, Loaded done) = 0;
    // Starts the sample from its beginning on a channel that is not playing; `loops` more times after
    // the first (-1: without end); volume 0..1. Returns the channel, or -1 when nothing started.
    virtual int play(SampleId sample, int loops, double volume) = 0;
    virtual bool isPlaying(int channel) const = 0;
    virtual void stop(int channel) = 0;
    virtual void stopAll() = 0;
};

}  // namespace lt
