#include "shell/sounds.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <cmath>
#include <exception>

namespace lt {

namespace {

const char* const kVoices[] = {"cn", "en", "vn"};

template <typename F>
void guarded(const char* op, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        qWarning() << "sound:" << op << "failed:" << e.what();
    } catch (...) {
        qWarning() << "sound:" << op << "failed";
    }
}

void checkVolume(const char* op, double v) {
    if (!(v >= 0.0 && v <= 1.0)) qDebug() << "sound:" << op << "given" << v << "outside 0..1";
}

}  // namespace

sounds::sounds(Mixer& mixer, const QString& baseDir, QObject* parent)
    : QObject(parent),
      mixer_(mixer),
      waveDir_(QDir(baseDir.isEmpty() ? QCoreApplication::applicationDirPath() : baseDir).filePath("wave")) {
    auto add = [this](const QString& key, const QString& file, bool atCreation) {
        sounds_.insert(key, Sound{file + ".mp3", atCreation});
    };
    QStringList preload{"dong"};
    add("dong", "countdown", true);
    for (const char* cue : {"m10", "bwin", "pwin", "hj"}) {
        for (const char* v : kVoices) {
            const QString key = QString("%1_%2").arg(cue, v);
            add(key, cue == QLatin1String("m10") ? QString("10m_%1").arg(v) : key, true);
            preload << key;
        }
    }
    for (const char* cue : {"begin", "end"}) {
        for (const char* v : kVoices) add(QString("%1_%2").arg(cue, v), QString("%1_%2").arg(cue, v), false);
    }
    for (int n = 1; n <= 9; ++n) add(QString("bgm%1").arg(n), QString("bgm%1").arg(n), false);

    guarded("preload", [&] {
        for (const QString& key : preload) load(key);
    });
}

void sounds::load(const QString& key) {
    Sound& s = sounds_[key];
    s.state = State::Loading;
    mixer_.load(QDir(waveDir_).filePath(s.file), this, [this, key](SampleId id) {
        Sound& loaded = sounds_[key];
        loaded.sample = id;
        loaded.state = id >= 0 ? State::Ready : State::Failed;
    });
}

SoundChannel sounds::start(const QString& key, int loops, double volume) {
    auto it = sounds_.find(key);
    if (it == sounds_.end()) {
        qDebug() << "sound: no sound" << key;
        return {};
    }
    switch (it->state) {
    case State::Ready: return mixer_.play(it->sample, loops, soundMute ? 0.0 : volume);
    case State::Unloaded:
        // Silent this time; later requests play it once it has loaded.
        if (!it->atCreation) load(key);
        return {};
    case State::Loading:
    case State::Failed: return {};
    }
    return {};
}

void sounds::cue(const QString& key) {
    SoundChannel ch = start(key, 0, effectsTransform_);
    if (!ch.isNull()) channelSound = ch;
}

void sounds::getDong() {
    guarded("getDong", [&] { cue("dong"); });
}

void sounds::getM10(const QString& lng) {
    guarded("getM10", [&] { cue("m10_" + lng); });
}

void sounds::getBwin(const QString& lng) {
    guarded("getBwin", [&] { cue("bwin_" + lng); });
}

void sounds::getPwin(const QString& lng) {
    guarded("getPwin", [&] { cue("pwin_" + lng); });
}

void sounds::getHj(const QString& lng) {
    guarded("getHj", [&] { cue("hj_" + lng); });
}

void sounds::getBegin(const QString& lng) {
    guarded("getBegin", [&] { cue("begin_" + lng); });
}

void sounds::getBJLEnd(const QString& lng) {
    guarded("getBJLEnd", [&] { cue("end_" + lng); });
}

void sounds::getBGM(const QString& key) {
    guarded("getBGM", [&] {
        if (!key.startsWith("bgm")) {
            qDebug() << "sound: no tune" << key;
            return;
        }
        // Endless in practice; a tune already playing goes on.
        SoundChannel ch = start(key, Mixer::Forever, musicTransform_);
        if (!ch.isNull()) channelBGM = ch;
    });
}

void sounds::setSoundMute(bool mute) { soundMute = mute; }

void sounds::setSoundVolome(double volume) {
    checkVolume("setSoundVolome", volume);
    sVolome = volume;
}

void sounds::setST() { effectsTransform_ = sVolome; }

void sounds::setSoundVolomeBGM(double volume) {
    checkVolume("setSoundVolomeBGM", volume);
    sbgVolome = volume;
}

void sounds::setSTBGM() { musicTransform_ = sbgVolome; }

void sounds::stopAll() {
    guarded("stopAll", [&] { mixer_.stopAll(); });
}

}  // namespace lt
