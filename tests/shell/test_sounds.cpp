/*
 * Checks which sound file is requested, loaded, played or stopped for a given cue, mostly without
 * an audio device. A Rig puts the player on a mixer over a backend that records events, and the
 * tests read that record instead of listening. Loads stay pending until completeLoads() is called,
 * so a test decides whether a request arrives before, during or after loading. Cue tests take
 * their rows from one shared table and turn an operation name into a call through Rig::request.
 * The last test swaps in the real SDL backend and waits for it to decode the files on disk.
 */
#include "shell/sounds.h"

#include "platform/sound/sdl_backend.h"
#include "support/sound/recording_backend.h"

#include <QtTest>
#include <algorithm>

using namespace lt;

namespace {

// A player over a recording backend, files under /base/wave/.
struct Rig {
    // Non-owning: the mixer holds the unique_ptr to this backend. It has to be declared before
    // mixer, because members are initialised in declaration order and mixer is built from it; snd,
    // which is built on mixer, comes last and is destroyed first.
    RecordingBackend* rec;
    Mixer mixer;
    sounds snd;

    // With no inner backend the recorder works alone; realFiles passes an SDL backend to get real
    // decoding and playback behind the same record.
    explicit Rig(std::unique_ptr<SoundBackend> inner = nullptr, const QString& base = "/base")
        : rec(new RecordingBackend(std::move(inner))),
          mixer(std::unique_ptr<SoundBackend>(rec)),
          snd(mixer, base) {}

    // Runs an operation by its name; `arg` is the voice language, or the tune for getBGM.
    void request(const QString& op, const QString& arg) {
        // Operations are chosen by string so that data rows can name them. The argument is ignored
        // for getDong, which has no language variants. QFAIL in the last branch returns from this
        // helper only, so the calling test runs on after the failure is recorded.
        if (op == "getDong")
            snd.getDong();
        else if (op == "getM10")
            snd.getM10(arg);
        else if (op == "getBwin")
            snd.getBwin(arg);
        else if (op == "getPwin")
            snd.getPwin(arg);
        else if (op == "getHj")
            snd.getHj(arg);
        else if (op == "getBegin")
            snd.getBegin(arg);
        else if (op == "getBJLEnd")
            snd.getBJLEnd(arg);
        else if (op == "getBGM")
            snd.getBGM(arg);
        else
            QFAIL(qPrintable("unknown operation " + op));
    }
    // Counts sounds ever started, including those stopped since; playingFiles() gives the ones
    // still running.
    int plays() const { return int(rec->plays().size()); }
    // Needs at least one recorded play, since back() on an empty container is undefined; the tests
    // compare plays() or start a loaded sound first.
    SoundEvent lastPlay() const { return rec->plays().back(); }
    // Sorted by file name so that expected lists do not depend on channel order. Duplicates are
    // kept: a tune started three times appears three times.
    QStringList playingFiles() const {
        QStringList out;
        for (const SoundEvent& e : rec->playing()) out << e.path.section('/', -1);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// The tick plus four voice cues in three languages, 1 + 4 * 3 = 13 files. The order matters,
// because creation() and noSuchCue() compare the whole list with the recorded loads. The begin,
// end and bgm files are absent since they load at their first request.
const QStringList kAtCreation{"/base/wave/countdown.mp3", "/base/wave/10m_cn.mp3",  "/base/wave/10m_en.mp3",
                              "/base/wave/10m_vn.mp3",    "/base/wave/bwin_cn.mp3", "/base/wave/bwin_en.mp3",
                              "/base/wave/bwin_vn.mp3",   "/base/wave/pwin_cn.mp3", "/base/wave/pwin_en.mp3",
                              "/base/wave/pwin_vn.mp3",   "/base/wave/hj_cn.mp3",   "/base/wave/hj_en.mp3",
                              "/base/wave/hj_vn.mp3"};

// Rows shared by four tests. Only cueFiles fetches atCreation; the others have to hold for both
// kinds of file. A new row must name a file that exists under wave/, or realFiles fails on it.
void cueRows() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("atCreation");
    QTest::newRow("tick") << "getDong"
                          << ""
                          << "countdown.mp3" << true;
    QTest::newRow("ten seconds cn") << "getM10"
                                    << "cn"
                                    << "10m_cn.mp3" << true;
    QTest::newRow("ten seconds vn") << "getM10"
                                    << "vn"
                                    << "10m_vn.mp3" << true;
    QTest::newRow("banker en") << "getBwin"
                               << "en"
                               << "bwin_en.mp3" << true;
    QTest::newRow("player cn") << "getPwin"
                               << "cn"
                               << "pwin_cn.mp3" << true;
    QTest::newRow("tie vn") << "getHj"
                            << "vn"
                            << "hj_vn.mp3" << true;
    QTest::newRow("betting opens cn") << "getBegin"
                                      << "cn"
                                      << "begin_cn.mp3" << false;
    QTest::newRow("betting opens vn") << "getBegin"
                                      << "vn"
                                      << "begin_vn.mp3" << false;
    QTest::newRow("betting closed en") << "getBJLEnd"
                                       << "en"
                                       << "end_en.mp3" << false;
    QTest::newRow("betting closed cn") << "getBJLEnd"
                                       << "cn"
                                       << "end_cn.mp3" << false;
    QTest::newRow("tune 1") << "getBGM"
                            << "bgm1"
                            << "bgm1.mp3" << false;
    QTest::newRow("tune 9") << "getBGM"
                            << "bgm9"
                            << "bgm9.mp3" << false;
}

}  // namespace

// Tests share no state: each one builds its own Rig. Qt Test pairs a test with its rows by name,
// so a slot and its _data slot must be renamed together.
class TestSounds : public QObject {
    Q_OBJECT
private slots:
    // A new player is muted, which is why tests that check an audible volume call
    // setSoundMute(false) first.
    void creation() {
        Rig r;
        QVERIFY(r.snd.getSoundMute());
        QCOMPARE(r.rec->loads(), kAtCreation);
        QCOMPARE(r.plays(), 0);
        QVERIFY(r.snd.channelBGM.isNull());
    }

    void cueFiles_data() { cueRows(); }
    // Each operation plays its own file once (a tune without end) on a new channel; a file loaded at
    // first request is silent on that request and plays on the next.
    void cueFiles() {
        QFETCH(QString, op);
        QFETCH(QString, arg);
        QFETCH(QString, file);
        QFETCH(bool, atCreation);
        Rig r;
        r.snd.setSoundMute(false);
        // Finishes the loads begun by the constructor; without it the rows loaded at creation
        // would be silent on the request below.
        r.rec->completeLoads();
        const QString path = "/base/wave/" + file;
        // Ties the table's flag to the list above, so a wrong row fails here rather than in a
        // later count.
        QCOMPARE(kAtCreation.contains(path), atCreation);
        if (!atCreation) {
            r.request(op, arg);
            QCOMPARE(r.plays(), 0);
            // The 13 files from creation plus the one just asked for, which must be the last in
            // the list.
            QCOMPARE(r.rec->loads().size(), 14);
            QCOMPARE(r.rec->loads().last(), path);
            r.rec->completeLoads();
        }
        r.request(op, arg);
        QCOMPARE(r.plays(), 1);
        QCOMPARE(r.lastPlay().path, path);
        QCOMPARE(r.lastPlay().volume, 1.0);
        // A loop count of 0 means played once; only tunes repeat.
        QCOMPARE(r.lastPlay().loops, op == "getBGM" ? Mixer::Forever : 0);
        r.request(op, arg);
        QCOMPARE(r.plays(), 2);
        // A second request must not cut off the first by reusing its channel.
        QVERIFY(r.rec->plays()[0].channel != r.rec->plays()[1].channel);
        QCOMPARE(r.rec->loads().size(), atCreation ? 13 : 14);
        // Voice cues and the tick must leave channelBGM unset; only getBGM assigns it.
        QCOMPARE(op == "getBGM", r.snd.channelBGM.isPlaying());
    }

    void noSuchCue_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("arg");
        QTest::newRow("kn unmapped") << "getBegin"
                                     << "kn";
        QTest::newRow("tw unmapped") << "getBJLEnd"
                                     << "tw";
        QTest::newRow("vnn unmapped") << "getM10"
                                      << "vnn";
        QTest::newRow("upper case") << "getHj"
                                    << "EN";
        QTest::newRow("empty language") << "getBwin"
                                        << "";
        // Tunes 0 and 10 lie just outside the range whose ends, bgm1 and bgm9, are in the cue
        // table.
        QTest::newRow("tune 0") << "getBGM"
                                << "bgm0";
        QTest::newRow("tune 10") << "getBGM"
                                 << "bgm10";
        // These two keys belong to other operations; getBGM must not reach their files through its
        // free-form argument.
        QTest::newRow("voice key as tune") << "getBGM"
                                           << "begin_cn";
        QTest::newRow("tick key as tune") << "getBGM"
                                          << "dong";
    }
    // A key the player does not have plays nothing and loads nothing, however often asked for.
    void noSuchCue() {
        QFETCH(QString, op);
        QFETCH(QString, arg);
        Rig r;
        r.snd.setSoundMute(false);
        r.rec->completeLoads();
        r.request(op, arg);
        // Had the first request wrongly begun a load, it would finish here and the second request
        // would play, so the count below would show it.
        r.rec->completeLoads();
        r.request(op, arg);
        QCOMPARE(r.plays(), 0);
        QCOMPARE(r.rec->loads(), kAtCreation);
    }

    void requestWhileLoading_data() { cueRows(); }
    // Requests while the file is still loading are silent and do not ask for it again.
    void requestWhileLoading() {
        QFETCH(QString, op);
        QFETCH(QString, arg);
        QFETCH(QString, file);
        Rig r;
        r.snd.setSoundMute(false);
        r.request(op, arg);
        r.request(op, arg);
        QCOMPARE(r.plays(), 0);
        // Holds for both kinds of row: the single load comes from the constructor for files loaded
        // at creation, and from the first request for the rest.
        QCOMPARE(r.rec->loads().count("/base/wave/" + file), 1);
        r.rec->completeLoads();
        r.request(op, arg);
        QCOMPARE(r.plays(), 1);
    }

    void failedFile_data() { cueRows(); }
    // A file that does not decode leaves its cue silent for the run; it is not asked for again.
    void failedFile() {
        QFETCH(QString, op);
        QFETCH(QString, arg);
        QFETCH(QString, file);
        Rig r;
        // For files loaded at creation the load is already pending at this point, so the failure
        // has to be set before completeLoads().
        r.rec->failOn("/base/wave/" + file);
        r.snd.setSoundMute(false);
        r.request(op, arg);
        r.rec->completeLoads();
        r.request(op, arg);
        // Gives a retry the chance to finish; the load count of 1 below shows that there was none.
        r.rec->completeLoads();
        r.request(op, arg);
        QCOMPARE(r.plays(), 0);
        QCOMPARE(r.rec->loads().count("/base/wave/" + file), 1);
        // Picks a file other than the failed one, and one that was loaded at creation, so it can
        // play at once.
        r.snd.getHj(file == "hj_en.mp3" ? "cn" : "en");  // the others still play
        QCOMPARE(r.plays(), 1);
    }

    // A tick asked for while a voice cue plays is heard together with it.
    void cuesOverlap() {
        Rig r;
        r.snd.setSoundMute(false);
        // This request only starts the load; the one after completeLoads() is heard. The tick
        // needs no such step.
        r.snd.getBegin("en");
        r.rec->completeLoads();
        r.snd.getBegin("en");
        r.snd.getDong();
        QCOMPARE(r.playingFiles(), QStringList({"begin_en.mp3", "countdown.mp3"}));
        QCOMPARE(r.rec->count(SoundEvent::Stop) + r.rec->count(SoundEvent::StopAll), 0);
    }

    // The mute flag is read when a sound starts: sounds started muted run silent after unmuting,
    // and muting stops nothing.
    void muteReadAtStart() {
        Rig r;
        // Loads the tune without playing it, so the tick becomes play 0 and the tune play 1.
        r.snd.getBGM("bgm3");
        r.rec->completeLoads();
        r.snd.getDong();
        r.snd.getBGM("bgm3");
        QCOMPARE(r.rec->plays()[0].volume, 0.0);
        QCOMPARE(r.rec->plays()[1].volume, 0.0);
        QCOMPARE(r.rec->plays()[1].loops, Mixer::Forever);

        r.snd.setSoundMute(false);
        QVERIFY(!r.snd.getSoundMute());
        r.snd.getM10("en");
        QCOMPARE(r.lastPlay().volume, 1.0);
        r.snd.setSoundMute(true);
        r.snd.getM10("cn");
        QCOMPARE(r.lastPlay().volume, 0.0);
        // Muted sounds count as playing: they run at volume 0, so all four files are listed.
        QCOMPARE(r.playingFiles(), QStringList({"10m_cn.mp3", "10m_en.mp3", "bgm3.mp3", "countdown.mp3"}));
        QCOMPARE(r.rec->count(SoundEvent::Stop) + r.rec->count(SoundEvent::StopAll), 0);
    }

    void volumes_data() {
        QTest::addColumn<bool>("music");
        QTest::newRow("effects volume") << false;
        QTest::newRow("music volume") << true;
    }
    // A new volume counts only once its transform is rebuilt, and only for sounds of its kind
    // started afterwards; the sound already playing goes on as it was.
    void volumes() {
        QFETCH(bool, music);
        Rig r;
        r.snd.setSoundMute(false);
        r.snd.getBGM("bgm2");
        r.rec->completeLoads();
        // Starts one sound of each kind and returns the tune's volume first, then the effect's.
        // The volume has to be read between the two calls, because lastPlay() moves on to the
        // effect.
        auto startBoth = [&] {
            r.snd.getBGM("bgm2");
            const double tune = r.lastPlay().volume;
            r.snd.getPwin("vn");
            return std::pair{tune, r.lastPlay().volume};
        };
        QCOMPARE(startBoth(), std::pair(1.0, 1.0));
        if (music)
            r.snd.setSoundVolomeBGM(0.3);
        else
            r.snd.setSoundVolome(0.3);
        // Still 1.0 for both: the setter alone changes nothing until setST() or setSTBGM() is
        // called.
        QCOMPARE(startBoth(), std::pair(1.0, 1.0));
        if (music)
            r.snd.setSTBGM();
        else
            r.snd.setST();
        QCOMPARE(startBoth(), music ? std::pair(0.3, 1.0) : std::pair(1.0, 0.3));
        QCOMPARE(r.rec->count(SoundEvent::Stop) + r.rec->count(SoundEvent::StopAll), 0);
        // startBoth ran three times and no tune was stopped, so three copies run; the very first
        // getBGM only loaded the file.
        QCOMPARE(r.playingFiles().count("bgm2.mp3"), 3);
    }

    // getBGM leaves the tune that plays; channelBGM is the tune started last and stops only it, and
    // nothing once its channel went to another sound.
    void tuneChannel() {
        Rig r;
        r.snd.setSoundMute(false);
        r.snd.channelBGM.stop();  // no tune yet: nothing happens
        QCOMPARE(r.rec->count(SoundEvent::Stop), 0);
        r.snd.getBGM("bgm4");
        r.snd.getBGM("bgm5");
        r.rec->completeLoads();
        r.snd.getBGM("bgm4");
        r.snd.getBGM("bgm5");
        QCOMPARE(r.playingFiles(), QStringList({"bgm4.mp3", "bgm5.mp3"}));
        // bgm5 was started last, so it stops and bgm4 can no longer be reached through channelBGM.
        r.snd.channelBGM.stop();
        QCOMPARE(r.playingFiles(), QStringList({"bgm4.mp3"}));

        r.snd.stopAll();
        QCOMPARE(r.playingFiles(), QStringList());
        // With the channels free again, two effects are started so that one can land on the
        // channel the tune had; the stale channelBGM must then stop neither.
        r.snd.getDong();
        r.snd.getHj("en");
        r.snd.channelBGM.stop();
        QCOMPARE(r.playingFiles(), QStringList({"countdown.mp3", "hj_en.mp3"}));
    }

    // The panel's tune change: stop the last tune, start another that has not played yet: silence
    // until it has loaded and is started again.
    void tuneChangeToUnplayed() {
        Rig r;
        r.snd.setSoundMute(false);
        r.snd.getBGM("bgm1");
        r.rec->completeLoads();
        r.snd.getBGM("bgm1");
        r.snd.channelBGM.stop();
        r.snd.getBGM("bgm6");
        QCOMPARE(r.playingFiles(), QStringList());
        r.rec->completeLoads();
        // Finishing the load does not start the tune, even though it was asked for earlier.
        QCOMPARE(r.playingFiles(), QStringList());
        r.snd.getBGM("bgm6");
        QCOMPARE(r.playingFiles(), QStringList({"bgm6.mp3"}));
    }

    // Runs muted throughout, as stopping does not depend on volume. The first two requests only
    // load their files; the three after completeLoads() start sounds. channelBGM must report the
    // stop too.
    void stopAll() {
        Rig r;
        r.snd.getBGM("bgm7");
        r.snd.getBJLEnd("vn");
        r.rec->completeLoads();
        r.snd.getBGM("bgm7");
        r.snd.getBJLEnd("vn");
        r.snd.getDong();
        QCOMPARE(r.playingFiles().size(), 3);
        r.snd.stopAll();
        QCOMPARE(r.playingFiles(), QStringList());
        QVERIFY(!r.snd.channelBGM.isPlaying());
    }

    void realFiles_data() { cueRows(); }
    // The committed files under wave/ through SDL2_mixer (dummy driver): each decodes and plays.
    void realFiles() {
        QFETCH(QString, op);
        QFETCH(QString, arg);
        QFETCH(QString, file);
        // Ownership passes into the Rig below; the raw pointer is kept to ask SDL itself whether a
        // channel is playing.
        auto* sdl = new SdlBackend;
        QVERIFY(sdl->isOpen());
        Rig r(std::unique_ptr<SoundBackend>(sdl), LT_SOURCE_DIR);
        r.snd.setSoundMute(false);
        r.request(op, arg);
        const QString path = QStringLiteral(LT_SOURCE_DIR "/wave/") + file;
        // Returns 1 once the file has loaded, -1 if loading failed and 0 while there is no result
        // yet. A Loaded event carries a negative channel on failure.
        auto loaded = [&] {
            for (const SoundEvent& e : r.rec->events())
                if (e.kind == SoundEvent::Loaded && e.path == path) return e.channel >= 0 ? 1 : -1;
            return 0;
        };
        // Waits up to ten seconds for either outcome while events are processed, so a file that
        // fails to decode is reported by the next line instead of running into the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(loaded() != 0, 10000);
        QCOMPARE(loaded(), 1);
        r.request(op, arg);
        // Exactly one play: the request made before loading finished stayed silent.
        QCOMPARE(r.plays(), 1);
        QCOMPARE(r.lastPlay().path, path);
        QVERIFY(sdl->isPlaying(r.lastPlay().channel));
        r.snd.stopAll();
        QVERIFY(!sdl->isPlaying(r.lastPlay().channel));
    }
};

// Runs on a QCoreApplication, so no display is needed, yet there is an event loop for the timed
// wait in realFiles.
QTEST_GUILESS_MAIN(TestSounds)
#include "test_sounds.moc"
