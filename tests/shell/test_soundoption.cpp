// The sound settings panel on a real root screen over a recording sound backend: captions, volumes
// and gauges, tune changes, OK and showing.
#include "platform/stage/numericstepper.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "support/client/clientrig.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QSpinBox>
#include <QtTest>

using namespace lt;

namespace {

const QPointF kParked(346.6, -558.5);
const QPointF kShown(346.6, 230);

QString fileOf(const SoundEvent& e) { return e.path.section('/', -2); }  // "wave/bgm3.mp3"

}  // namespace

class TestSoundOption : public QObject {
    Q_OBJECT

    // A root screen with the sound player and the panel made as a good login makes them; the preloads
    // are done and the sound is on, as after a table screen's mute button.
    struct Rig : test::ClientRig {
        RecordingBackend* rec = sound;
        Rig() {
            menu->snd = new sounds(mixer, LT_SOURCE_DIR, menu);
            menu->so = new SoundOption(*menu->snd, *menu);
            menu->addChild(menu->so);
            menu->hideSO();
            rec->completeLoads();
            menu->snd->setSoundMute(false);
        }
        Choose_song& art() const { return *menu->so->chooseSong; }
        sounds& snd() const { return *menu->snd; }
        void pick(int index) { art().comboBox->choose(index); }
        SoundEvent lastPlay() const { return rec->plays().back(); }
        // Picks the tune twice with its file loaded in between, so that it plays.
        void playTune(int index) {
            pick(index);
            rec->completeLoads();
            pick(index);
        }
    };

private slots:
    void init() {
        ModuleRegistry::add("select_tb", [](Menu& m) { return new PlaceholderScreen("select_tb", m); });
    }

    void captions_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("tune");
        QTest::addColumn<QString>("musicVolume");
        QTest::addColumn<QString>("effectsVolume");
        QTest::addColumn<QString>("ok");
        const QString en[] = {"Backgroud Music", "Backgroud Music Volume Setting",
                              "Front Music Volume Setting", "O K"};
        QTest::newRow("cn") << "cn" << QString::fromUtf8("背景音乐")
                            << QString::fromUtf8("设定背景音乐的音量")
                            << QString::fromUtf8("设定界面音效的音量") << QString::fromUtf8("确 定");
        QTest::newRow("tw") << "tw" << QString::fromUtf8("背景音樂")
                            << QString::fromUtf8("設定背景音樂的音量")
                            << QString::fromUtf8("設定界面音效的音量") << QString::fromUtf8("確 認");
        QTest::newRow("kn") << "kn" << QString::fromUtf8("배경음악") << QString::fromUtf8("배경음악 볼륨설정")
                            << QString::fromUtf8("음악 볼륨설정") << "O K";
        for (const char* code : {"en", "vn", "vnn", "xx", "CN", ""})
            QTest::newRow(qPrintable(QString("other: '%1'").arg(code)))
                << code << en[0] << en[1] << en[2] << en[3];
    }
    void captions() {
        QFETCH(QString, lng);
        QFETCH(QString, tune);
        QFETCH(QString, musicVolume);
        QFETCH(QString, effectsVolume);
        QFETCH(QString, ok);
        Rig r;
        SoundOption* so = r.menu->so;
        so->setLng(lng == "cn" ? "en" : "cn");  // start from other captions
        so->setLng(lng);
        QCOMPARE(test::textAt(so, "chooseSong.music_txt1"), tune);
        QCOMPARE(test::textAt(so, "chooseSong.music_txt3"), musicVolume);
        QCOMPARE(test::textAt(so, "chooseSong.music_txt2"), effectsVolume);
        QCOMPARE(test::textAt(so, "chooseSong.ok_btn"), ok);
    }

    void captionsDefaultToChinese() {
        Rig r;
        r.menu->so->setLng("en");
        r.menu->so->setLng();
        QCOMPARE(test::textAt(r.menu->so, "chooseSong.music_txt1"), QString::fromUtf8("背景音乐"));
        QCOMPARE(test::textAt(r.menu->so, "chooseSong.ok_btn"), QString::fromUtf8("确 定"));
    }

    void builtAtFullVolume() {
        Rig r;
        Choose_song& a = r.art();
        for (const char* g : {"s_v1", "s_v2"}) {
            Clip* gauge = a.child(g);
            QVERIFY(gauge);
            QCOMPARE(gauge->totalFrames(), 100);
            QCOMPARE(gauge->currentFrame(), 100);
            QVERIFY(!gauge->isPlaying());
        }
        QCOMPARE(a.my_nstep1->value(), 100);
        QCOMPARE(a.my_nstep2->value(), 100);
        QStringList values;
        for (int i = 0; i < a.comboBox->count(); ++i) values << a.comboBox->itemAt(i).value;
        QCOMPARE(values,
                 QStringList({"bgm1", "bgm2", "bgm3", "bgm4", "bgm5", "bgm6", "bgm7", "bgm8", "bgm9"}));
        QCOMPARE(a.comboBox->selectedValue(), QString("bgm1"));  // what the table screens read
        QCOMPARE(r.menu->so->chooseSong->parentClip(), r.menu->so);
    }

    // A stepper's value v sets its volume to v / 100 for what starts next and its gauge to frame v;
    // the other volume and gauge and the tune already playing stay as they were.
    void volumeSteps_data() {
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<QString>("how");
        QTest::addColumn<double>("entry");
        QTest::addColumn<double>("volume");
        QTest::addColumn<int>("frame");
        QTest::newRow("effects 30") << "my_nstep1"
                                    << "enter" << 30.0 << 0.3 << 30;
        QTest::newRow("music 30") << "my_nstep2"
                                  << "enter" << 30.0 << 0.3 << 30;
        QTest::newRow("effects 30 typed") << "my_nstep1"
                                          << "keys" << 30.0 << 0.3 << 30;
        QTest::newRow("music 30 typed") << "my_nstep2"
                                        << "keys" << 30.0 << 0.3 << 30;
        QTest::newRow("music arrow down") << "my_nstep2"
                                          << "down" << 0.0 << 0.99 << 99;
        QTest::newRow("effects 0: first frame") << "my_nstep1"
                                                << "enter" << 0.0 << 0.0 << 1;
        QTest::newRow("music 0: first frame") << "my_nstep2"
                                              << "enter" << 0.0 << 0.0 << 1;
        QTest::newRow("effects 57.5 rounds") << "my_nstep1"
                                             << "enter" << 57.5 << 0.58 << 58;
        QTest::newRow("music 30.4 rounds") << "my_nstep2"
                                           << "enter" << 30.4 << 0.3 << 30;
        QTest::newRow("music 150 clamps") << "my_nstep2"
                                          << "enter" << 150.0 << 1.0 << 100;
    }
    void volumeSteps() {
        QFETCH(QString, stepper);
        QFETCH(QString, how);
        QFETCH(double, entry);
        QFETCH(double, volume);
        QFETCH(int, frame);
        Rig r;
        const bool effects = stepper == "my_nstep1";
        r.playTune(0);
        const SoundEvent tune = r.lastPlay();
        QCOMPARE(tune.volume, 1.0);

        auto* s = r.menu->so->find<NumericStepper>("chooseSong." + stepper);
        QVERIFY(s);
        if (how == "enter") {
            s->enter(entry);
        } else if (how == "keys") {
            s->spinBox()->selectAll();
            QTest::keyClicks(s->spinBox(), QString::number(entry));
            QTest::keyClick(s->spinBox(), Qt::Key_Return);
        } else {
            s->stepDown();
        }
        QCOMPARE(test::frameAt(r.menu->so, effects ? "chooseSong.s_v1" : "chooseSong.s_v2"), frame);
        QCOMPARE(test::frameAt(r.menu->so, effects ? "chooseSong.s_v2" : "chooseSong.s_v1"), 100);

        // the playing tune keeps its volume: nothing was stopped or restarted
        QCOMPARE(r.rec->count(SoundEvent::Stop), 0);
        QCOMPARE(int(r.rec->playing().size()), 1);
        QCOMPARE(r.rec->playing().front().volume, 1.0);

        r.snd().getDong();
        QCOMPARE(fileOf(r.lastPlay()), QString("wave/countdown.mp3"));
        QCOMPARE(r.lastPlay().volume, effects ? volume : 1.0);
        r.snd().getM10("vn");
        QCOMPARE(r.lastPlay().volume, effects ? volume : 1.0);

        r.pick(0);  // the same tune again: restarted at the music volume
        QCOMPARE(r.rec->count(SoundEvent::Stop), 1);
        QCOMPARE(fileOf(r.lastPlay()), QString("wave/bgm1.mp3"));
        QCOMPARE(r.lastPlay().loops, -1);
        QCOMPARE(r.lastPlay().volume, effects ? 1.0 : volume);
    }

    void tuneChangeStopsTheLastTuneAndStartsTheChosenOne() {
        Rig r;
        r.rec->clearEvents();

        // before any tune: nothing to stop; the tune is silent and its file starts loading
        r.pick(2);
        QCOMPARE(r.rec->count(SoundEvent::Stop), 0);
        QCOMPARE(r.rec->count(SoundEvent::Play), 0);
        QCOMPARE(r.rec->loads().size(), 1);
        QVERIFY(r.rec->loads().last().endsWith("/wave/bgm3.mp3"));

        // loaded: the same pick plays it looping without end at the music volume
        r.rec->completeLoads();
        r.pick(2);
        QCOMPARE(r.rec->count(SoundEvent::Play), 1);
        const SoundEvent bgm3 = r.lastPlay();
        QCOMPARE(fileOf(bgm3), QString("wave/bgm3.mp3"));
        QCOMPARE(bgm3.loops, -1);
        QCOMPARE(bgm3.volume, 1.0);
        QVERIFY(r.snd().channelBGM.isPlaying());

        // another tune, not loaded yet: the playing one stops, a cue goes on, the new one is silent
        r.snd().getDong();
        r.pick(4);
        QCOMPARE(r.rec->count(SoundEvent::Stop), 1);
        QCOMPARE(r.rec->events().back().kind, SoundEvent::Load);
        QVERIFY(r.rec->loads().last().endsWith("/wave/bgm5.mp3"));
        QCOMPARE(r.rec->count(SoundEvent::Play), 2);
        QCOMPARE(r.rec->playing().size(), size_t(1));
        QCOMPARE(fileOf(r.rec->playing().front()), QString("wave/countdown.mp3"));
        QCOMPARE(r.art().comboBox->selectedValue(), QString("bgm5"));

        // muted: the chosen tune starts silently and keeps running
        r.rec->completeLoads();
        r.snd().setSoundMute(true);
        r.pick(4);
        QCOMPARE(fileOf(r.lastPlay()), QString("wave/bgm5.mp3"));
        QCOMPARE(r.lastPlay().loops, -1);
        QCOMPARE(r.lastPlay().volume, 0.0);
        QStringList playing;
        for (const SoundEvent& e : r.rec->playing()) playing << fileOf(e);
        playing.sort();
        QCOMPARE(playing, QStringList({"wave/bgm5.mp3", "wave/countdown.mp3"}));

        // a tune a table screen started is the one a pick stops
        r.snd().setSoundMute(false);
        r.snd().getBGM("bgm3");
        const int tableTune = r.lastPlay().channel;
        r.pick(2);
        QCOMPARE(r.rec->events().at(r.rec->events().size() - 2).kind, SoundEvent::Stop);
        QCOMPARE(r.rec->events().at(r.rec->events().size() - 2).channel, tableTune);
        QCOMPARE(fileOf(r.lastPlay()), QString("wave/bgm3.mp3"));
    }

    // Through a real login: parked at once; showSO brings it up on top with the session language, OK
    // parks it again and changes nothing else.
    void okParksAndShowSOBringsItUp() {
        test::ClientRig r;
        Menu* menu = r.menu;
        r.type("DEMO1", "demo1", 1);  // cn
        QVERIFY(r.clickLogin());
        QTRY_VERIFY(menu->so);
        SoundOption* so = menu->so;
        QCOMPARE(so->pos(), kParked);
        r.settle();
        QVERIFY(menu->currentModule());
        QCOMPARE(menu->childAt(menu->numChildren() - 1), menu->currentModule());
        QCOMPARE(menu->root_lng, QString("cn"));

        const struct {
            const char* lng;
            const char* tune;
            const char* ok;
        } showings[] = {
            {"cn", "背景音乐", "确 定"}, {"en", "Backgroud Music", "O K"}, {"kn", "배경음악", "O K"}};
        for (const auto& s : showings) {
            menu->root_lng = s.lng;
            menu->showSO();
            QCOMPARE(so->pos(), kShown);
            QCOMPARE(menu->childAt(menu->numChildren() - 1), so);
            QVERIFY(test::shownAt(so, "chooseSong.ok_btn"));
            QCOMPARE(test::textAt(so, "chooseSong.music_txt1"), QString::fromUtf8(s.tune));
            QCOMPARE(test::textAt(so, "chooseSong.ok_btn"), QString::fromUtf8(s.ok));
            QVERIFY(
                !test::savePng(test::renderStage(&r.stage, 2), QString("soundoption_") + s.lng).isEmpty());
            if (QString(s.lng) == "en") {
                // The open tune list lies above everything of its panel: over the volume stepper the
                // list is the topmost item, and a click there picks a tune.
                QComboBox* list = so->chooseSong->comboBox->comboBox();
                list->showPopup();
                QCoreApplication::processEvents();
                NumericStepper* stepper = so->chooseSong->my_nstep1;
                const QPointF over = stepper->mapToScene(stepper->boundingRect().center());
                const QList<QGraphicsItem*> at = r.stage.items(over);
                QVERIFY(!at.isEmpty());
                QVERIFY(!stepper->isAncestorOf(at.first()) && at.first() != stepper);
                QVERIFY(!test::savePng(test::renderStage(&r.stage, 2), "soundoption_list").isEmpty());
                list->hidePopup();
            }

            if (QString(s.lng) == "cn") so->chooseSong->my_nstep2->enter(30);
            const size_t events = r.sound->events().size();
            QVERIFY(test::clickAt(so, "chooseSong.ok_btn"));
            QCOMPARE(so->pos(), kParked);
            QCOMPARE(r.sound->events().size(), events);  // OK only moves the panel
            QCOMPARE(so->chooseSong->my_nstep2->value(), 30);
            QCOMPARE(test::frameAt(so, "chooseSong.s_v2"), 30);
        }
    }
};

QTEST_MAIN(TestSoundOption)
#include "test_soundoption.moc"
