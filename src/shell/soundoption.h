#pragma once
// The sound settings panel: tune, effects volume and music volume.
#include "platform/stage/clip.h"

namespace lt {

class sounds;

class SoundOption : public Clip {
    Q_OBJECT
public:
    explicit SoundOption(sounds& snd);
    void setLng(const QString& lng = "cn");

    Clip* chooseSong = nullptr;

private:
    sounds& snd_;
};

}  // namespace lt
