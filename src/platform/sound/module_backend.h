#pragma once
// The SDL2_mixer output from its module: the module (and SDL with it) is opened at the first load();
// until then, and when it cannot be opened, nothing plays.
#include "platform/sound/sound_backend.h"

#include <QObject>
#include <memory>

namespace lt {

inline constexpr const char* kSoundModuleFile = "lt_sound_sdl.so";
inline constexpr const char* kSoundModuleEntry = "lt_sound_make_backend";
using SoundModuleEntry = SoundBackend* (*)();

class ModuleSoundBackend : public SoundBackend {
public:
    ModuleSoundBackend();
    ~ModuleSoundBackend() override;

    bool isLoaded() const { return real_ != nullptr; }

    void load(const QString& path, Loaded done) override;
    int play(SampleId sample, int loops, double volume) override;
    bool isPlaying(int channel) const override;
    void stop(int channel) override;
    void stopAll() override;

private:
    SoundBackend* real();
    bool tried_ = false;
    std::unique_ptr<SoundBackend> real_;
    std::unique_ptr<QObject> handover_;
};

}  // namespace lt
