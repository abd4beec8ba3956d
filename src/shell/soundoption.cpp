#include "shell/soundoption.h"

#include "shell/sounds.h"

namespace lt {

SoundOption::SoundOption(sounds& snd, Menu&) : Clip("SoundOption"), snd_(snd) {
    chooseSong = new Clip("chooseSong");
    addChild(chooseSong);
}

void SoundOption::setLng(const QString&) {}

}  // namespace lt
