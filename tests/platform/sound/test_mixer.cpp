#include "platform/sound/mixer.h"
#include "platform/sound/sdl_backend.h"
#include "support/sound/recording_backend.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <SDL_mixer.h>

#include "platform/sound/module_backend.h"

using namespace lt;

namespace {

const QString kWave = QStringLiteral(LT_SOURCE_DIR "/wave/");

// Loads a file through the mixer and waits (bounded) for the sample.
SampleId loadNow(Mixer& mixer, const QString& path, bool* synchronous = nullptr) {
    SampleId got = -2;
    QObject context;
    mixer.load(path, &context, [&](SampleId id) {
        QCOMPARE(QThread::currentThread(), qApp->thread());
        got = id;
    });
    if (synchronous) *synchronous = got != -2;
    [&] { QTRY_VERIFY_WITH_TIMEOUT(got != -2, 10000); }();
    return got;
}

}  // namespace

class TestMixer : public QObject {
    Q_OBJECT
private slots:
    // A channel handle names one play: once its channel went to another sound, stopping it leaves
    // that sound alone; a handle that never played stops nothing.
    void staleChannelStopsNothing() {
        auto* rec = new RecordingBackend;
        Mixer mixer{std::unique_ptr<SoundBackend>(rec)};
        SampleId a = -1;
        QObject ctx;
        mixer.load("a.mp3", &ctx, [&](SampleId id) { a = id; });
        rec->completeLoads();
        QVERIFY(a >= 0);

        SoundChannel none;
        none.stop();
        QCOMPARE(rec->count(SoundEvent::Stop), 0);

        SoundChannel tune = mixer.play(a, Mixer::Forever, 1.0);
        mixer.stopAll();
        QVERIFY(!tune.isPlaying());
        SoundChannel cue = mixer.play(a, 0, 1.0);
        QCOMPARE(cue.index(), tune.index());  // the freed channel is taken again
        tune.stop();
        QVERIFY(cue.isPlaying());
        cue.stop();
        QVERIFY(!cue.isPlaying());
    }

    // A load whose requester is gone by the time it completes is dropped.
    void loadForGoneContextIsDropped() {
        auto* rec = new RecordingBackend;
        Mixer mixer{std::unique_ptr<SoundBackend>(rec)};
        bool called = false;
        auto* ctx = new QObject;
        mixer.load("a.mp3", ctx, [&](SampleId) { called = true; });
        delete ctx;
        QCOMPARE(rec->completeLoads(), 1);
        QVERIFY(!called);
    }

    void sdlLoads_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("tune") << kWave + "bgm1.mp3" << true;
        QTest::newRow("voice") << kWave + "begin_vn.mp3" << true;
        QTest::newRow("missing") << kWave + "none.mp3" << false;
        QTest::newRow("not audio") << QStringLiteral(LT_SOURCE_DIR "/CMakeLists.txt") << false;
    }
    // Real SDL2_mixer under the dummy driver: decoding happens off the display thread and the
    // sample arrives on it, never within load() itself.
    void sdlLoads() {
        QFETCH(QString, file);
        QFETCH(bool, decodes);
        auto* sdl = new SdlBackend;
        QVERIFY(sdl->isOpen());
        Mixer mixer{std::unique_ptr<SoundBackend>(sdl)};
        bool synchronous = true;
        const SampleId id = loadNow(mixer, file, &synchronous);
        QVERIFY(!synchronous);
        QCOMPARE(id >= 0, decodes);
        QCOMPARE(mixer.play(id, 0, 1.0).isNull(), !decodes);
    }

    // Plays overlap on channels of their own, each at the volume it was started with; stopping one
    // play or all of them.
    void sdlPlays() {
        auto* sdl = new SdlBackend;
        Mixer mixer{std::unique_ptr<SoundBackend>(sdl)};
        const SampleId tune = loadNow(mixer, kWave + "bgm2.mp3");
        const SampleId voice = loadNow(mixer, kWave + "end_en.mp3");
        QVERIFY(tune >= 0 && voice >= 0);

        SoundChannel a = mixer.play(tune, Mixer::Forever, 0.3);
        SoundChannel b = mixer.play(tune, Mixer::Forever, 1.0);
        SoundChannel c = mixer.play(voice, 0, 0.0);
        QVERIFY(!a.isNull() && !b.isNull() && !c.isNull());
        QVERIFY(a.index() != b.index() && b.index() != c.index() && a.index() != c.index());
        QVERIFY(a.isPlaying() && b.isPlaying());
        QCOMPARE(Mix_Volume(a.index(), -1), 38);
        QCOMPARE(Mix_Volume(b.index(), -1), MIX_MAX_VOLUME);
        QCOMPARE(Mix_Volume(c.index(), -1), 0);

        a.stop();
        QVERIFY(!a.isPlaying());
        QVERIFY(b.isPlaying());
        mixer.stopAll();
        QVERIFY(!b.isPlaying());
        QCOMPARE(Mix_Playing(-1), 0);
    }

    // While no channel plays the device does not mix: a play resumes it; the play's end, or the stop
    // of the last play, pauses it again. A cue played on a paused device ends, so it was mixed.
    void sdlPausesWhileSilent() {
        auto* sdl = new SdlBackend;
        Mixer mixer{std::unique_ptr<SoundBackend>(sdl)};
        QVERIFY(!sdl->isMixing());
        const SampleId cue = loadNow(mixer, kWave + "countdown.mp3");
        const SampleId tune = loadNow(mixer, kWave + "bgm2.mp3");
        QVERIFY(cue >= 0 && tune >= 0);
        for (int round = 0; round < 2; ++round) {
            const SoundChannel c = mixer.play(cue, 0, 1.0);
            QVERIFY(sdl->isMixing());
            QTRY_VERIFY_WITH_TIMEOUT(!c.isPlaying(), 10000);
            QTRY_VERIFY(!sdl->isMixing());
        }
        const SoundChannel a = mixer.play(tune, Mixer::Forever, 1.0);
        const SoundChannel b = mixer.play(tune, Mixer::Forever, 1.0);
        a.stop();
        QCoreApplication::sendPostedEvents();
        QVERIFY(sdl->isMixing());
        b.stop();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!sdl->isMixing());
        mixer.play(tune, Mixer::Forever, 1.0);
        QVERIFY(sdl->isMixing());
        mixer.stopAll();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!sdl->isMixing());
    }

    // The client's output opens SDL's module at the first load, not before; it then plays like SdlBackend.
    void moduleOpensAtFirstLoad() {
        auto* out = new ModuleSoundBackend;
        Mixer mixer{std::unique_ptr<SoundBackend>(out)};
        QVERIFY(!out->isLoaded());
        QVERIFY(mixer.play(0, 0, 1.0).isNull());
        QVERIFY(!out->isLoaded());
        bool synchronous = true;
        const SampleId id = loadNow(mixer, kWave + "bgm1.mp3", &synchronous);
        QVERIFY(!synchronous);
        QVERIFY(out->isLoaded());
        QVERIFY(id >= 0);
        SoundChannel ch = mixer.play(id, Mixer::Forever, 0.5);
        QVERIFY(!ch.isNull() && ch.isPlaying());
        mixer.stopAll();
        QVERIFY(!ch.isPlaying());
    }

    // Without an audio device the output is silent: loads fail, plays start nothing.
    void sdlWithoutDevice() {
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        auto* sdl = new SdlBackend;
        qputenv("SDL_AUDIODRIVER", driver);
        QVERIFY(!sdl->isOpen());
        Mixer mixer{std::unique_ptr<SoundBackend>(sdl)};
        QCOMPARE(loadNow(mixer, kWave + "bgm1.mp3"), -1);
        QVERIFY(mixer.play(0, 0, 1.0).isNull());
        mixer.stopAll();
    }
};

QTEST_GUILESS_MAIN(TestMixer)
#include "test_mixer.moc"
