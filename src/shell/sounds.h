#pragma once
// The sound player: the dealer's voice cues in Chinese, English and Vietnamese, the countdown tick and
// the looping background tunes. Starts muted at full volumes. Volume and mute apply to sounds started
// afterwards; a playing sound keeps what it started with.
#include "platform/sound/mixer.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace lt {

class sounds : public QObject {
public:
    // Files are read from baseDir + "/wave/" (baseDir empty: the executable's folder). The tick, the
    // ten-second cue and the result cues start loading now; the others at their first request.
    explicit sounds(Mixer& mixer, const QString& baseDir = QString(), QObject* parent = nullptr);

    void getDong();
    void getM10(const QString& lng = "en");
    void getBwin(const QString& lng = "en");
    void getPwin(const QString& lng = "en");
    void getHj(const QString& lng = "en");
    void getBegin(const QString& lng = "en");
    void getBJLEnd(const QString& lng = "en");
    void getBGM(const QString& key);

    bool getSoundMute() const { return soundMute; }
    void setSoundMute(bool mute);
    void setSoundVolome(double volume);
    void setST();
    void setSoundVolomeBGM(double volume);
    void setSTBGM();

    // Stops every sound that is playing, cues and tunes alike.
    void stopAll();

    SoundChannel channelBGM;  // the tune started last

private:
    enum class State { Unloaded, Loading, Ready, Failed };
    struct Sound {
        QString file;
        bool atCreation = false;
        State state = State::Unloaded;
        SampleId sample = -1;
    };

    void cue(const QString& key);
    SoundChannel start(const QString& key, int loops, double volume);
    void load(const QString& key);

    Mixer& mixer_;
    QString waveDir_;
    QHash<QString, Sound> sounds_;

    bool soundMute = true;
    double sVolome = 1;
    double sbgVolome = 1;
    double effectsTransform_ = 1;  // volume of cues started from now on (pan: centre)
    double musicTransform_ = 1;    // volume of tunes started from now on (pan: centre)
    SoundChannel channelSound;     // the cue started last
};

}  // namespace lt
