#pragma once
// The sound settings panel: tune, effects volume and music volume.
#include "platform/stage/clip.h"

namespace lt {
class Menu;

class sounds;

class SoundOption : public Clip {
    Q_OBJECT
public:
    SoundOption(sounds& snd, Menu& menu);
    void setLng(const QString& lng = "cn");

    Clip* chooseSong = nullptr;

private:
    sounds& snd_;
};

}  // namespace lt
