#pragma once
// The sound settings panel: the background tune, the effects volume and the music volume, set
// through the sound player. Nothing is saved: every run starts at bgm1 and full volumes.
#include "platform/stage/clip.h"

namespace lt {

class sounds;
class Menu;
class ComboBox;
class NumericStepper;
class PushButton;
class TextField;

// The panel's art (about 300 x 240): the tune list, the effects and music steppers in percent with
// their gauges (100 frames, frame n = n percent), the captions and the OK button.
class Choose_song : public Clip {
    Q_OBJECT
public:
    Choose_song();

    ComboBox* comboBox = nullptr;         // item values "bgm1" .. "bgm9"; the value is the current tune
    NumericStepper* my_nstep1 = nullptr;  // effects volume, 0 .. 100
    NumericStepper* my_nstep2 = nullptr;  // music volume, 0 .. 100
    Clip* s_v1 = nullptr;                 // effects gauge
    Clip* s_v2 = nullptr;                 // music gauge
    TextField* music_txt1 = nullptr;      // caption of the tune list
    TextField* music_txt3 = nullptr;      // caption of the music volume
    TextField* music_txt2 = nullptr;      // caption of the effects volume
    PushButton* ok_btn = nullptr;
};

class SoundOption : public Clip {
    Q_OBJECT
public:
    SoundOption(sounds& snd, Menu& menu);

    // Captions in that language: "cn", "tw", "kn"; English for every other code.
    void setLng(const QString& lng = "cn");

    Choose_song* chooseSong = nullptr;

private:
    void comboBoxChange();
    void nstepChange(NumericStepper* stepper);
    void okClick();

    sounds& snd_;
    Menu& menu_;
};

}  // namespace lt
