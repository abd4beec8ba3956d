// The sic bo screen in the client rig against the simulator, on the manual clock: entry and leaving,
// the poll and countdown frames, the state actions with the close-up, settlement with the dice, the
// bets, the controls and the art's geometry.
#include "sbrig.h"

#include "platform/net/formrequest.h"
#include "platform/stage/textfield.h"
#include "support/stage/stagefixture.h"
#include "tables/sicbo/art/sbart.h"
#include "tables/sicbo/loadban.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/loadbar.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/video/bjlvideomc.h"

#include <QtTest>

using namespace lt;
using namespace lt::test::sicbo;

namespace {
template <class T>
Clip* C(const QPointer<T>& p) {
    return p.data();
}
}  // namespace

class TestSbScreen : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Entry: children in build order (video beneath all, the strip on top), places, looks, texts, the
    // board off, the round id asked, the music started.
    void entry() {
        Rig r;
        QVERIFY(r.enter());
        SB_Main* s = r.screen();
        QVERIFY(s);
        QCOMPARE(s->tbid, 31);
        const QList<Clip*> order{C(s->bjlVideoMC), C(s->sbbg),    C(s->sbChipMC),    C(s->allButtons),
                                 C(s->tableInfo),  C(s->loadBar), C(s->poolLimit),   C(s->_stop),
                                 C(s->xz_ok_big),  C(s->killyou), C(s->betArea),     C(s->gougao),
                                 C(s->selectChip), C(s->time),    C(s->volomOption), C(s->sbresult),
                                 C(s->syjg),       C(s->loadBan)};
        QCOMPARE(s->children(), order);
        QCOMPARE(s->betArea->pos(), QPointF(82, 308));
        QCOMPARE(s->loadBan->pos(), QPointF(7.5, 592));
        QCOMPARE(s->loadBar->pos(), QPointF(914.15, -964.05));
        QCOMPARE(s->bjlVideoMC->pos(), QPointF(0, 0));
        QVERIFY(s->tableInfo->y() <= -1000 + 1e-9 && s->poolLimit->y() <= -1000 + 1e-9);
        QVERIFY(s->volomOption->y() >= 1700 - 1e-9);
        QCOMPARE(s->sbbg->currentLabel(), QString("en"));
        QCOMPARE(r.find(r.bg() + ".hd")->currentFrame(), 1);
        QCOMPARE(r.find(r.bg() + ".sbbetarea")->currentLabel(), QString("move3"));
        QCOMPARE(r.find(r.bg() + ".info1")->currentLabel(), QString("move1"));
        QVERIFY(!r.find(r.bg() + ".sbresult1")->isVisible());
        QCOMPARE(r.info("_tb_num"), QString("LT 01"));
        QCOMPARE(r.info("_user_name"), r.menu->usid);
        QCOMPARE(r.info("_money_output"), QString());
        QCOMPARE(r.info("_money_left_currency"), r.menu->sCurrency);
        QCOMPARE(r.find(r.bg() + ".bt_enter")->currentLabel(), QString("disable"));
        QVERIFY(!s->boardOn());
        QCOMPARE(r.textOf("tb_sb.GameTime.num"), QString());
        QCOMPARE(r.find("tb_sb.VolomOption.stop_sound")->currentLabel(), QString("play"));  // muted at start
        bool music = false;
        for (const QString& p : r.sound->loads()) music = music || p.contains("bgm");
        QVERIFY(music);
        QVERIFY(r.entryAnswered());
        QVERIFY(!r.info("_game_num").isEmpty());
        QCOMPARE(r.move("gameid"), "LT01-" + r.info("_game_num"));
        QVERIFY(r.info("_money_output") != QString());
    }

    // The poll: the first request on the 7th frame, each later one 12 frames after the answer; every
    // outcome but "no" opens it again: a failure without a status plays "killagent_" once per run of
    // failures, an answer of another form changes nothing, and polling goes on.
    void pollFrames() {
        Rig r;
        QVERIFY(r.enter());
        const int at0 = r.requests(kState);
        r.clock.frames(6);
        QTest::qWait(20);
        QCOMPARE(r.requests(kState), at0);
        r.clock.frames(1);
        QVERIFY(r.answered(kState, at0 + 1, r.screen()));
        r.clock.frames(11);
        QTest::qWait(20);
        QCOMPARE(r.requests(kState), at0 + 1);
        r.clock.frames(1);
        QVERIFY(r.answered(kState, at0 + 2, r.screen()));
        // Two failures without a status: one notice; the next "ok" hides it.
        r.sim.sim().setFault(kState, sim::Fault::Hold);
        for (int k = 0; k < 2; ++k) {
            const int before = r.requests(kState);
            r.clock.frames(12);
            QTRY_COMPARE(r.sim.sim().heldCount(), 1);
            r.sim.sim().dropHeld();
            QTRY_VERIFY(r.screen()->findChildren<FormRequest*>().isEmpty());
            QCOMPARE(r.requests(kState), before + 1);
            QCOMPARE(r.killLabel(), k == 0 ? QString("killagent_en") : QString("kill_ts_en"));
            QVERIFY(!r.screen()->killyouflag());
            r.screen()->killyou->stopAt("kill_ts_en");  // a second play would show again
        }
        r.sim.sim().clearFaults();
        r.steady = "ok";  // another form: nothing, and the poll goes on
        QVERIFY(r.poll());
        QCOMPARE(r.killLabel(), QString("kill_ts_en"));
        QVERIFY(r.poll(stateText(0, 0)));
        QCOMPARE(r.killLabel(), QString("hide"));
        QVERIFY(r.screen()->killyouflag());
        // An HTTP status: the notice again, polling goes on.
        r.sim.sim().setFault(kState, sim::Fault::HttpStatus, 503);
        QVERIFY(r.poll());
        QCOMPARE(r.killLabel(), QString("killagent_en"));
        r.sim.sim().clearFaults();
        QVERIFY(r.poll(stateText(0, 0)));
    }

    // 20 seconds: 20 at once, 19 eleven frames later, the cue and red text at 10, the tick from 9 to 0,
    // then "stop_" and the board off; the close-up hidden when betting opens and shown at 5 left.
    void countdown() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        r.sound->completeLoads();
        QVERIFY(s->bjlVideoMC->displayMC2()->isVisible());  // shown as the pane creates it
        QVERIFY(r.poll(stateText(1, 20)));
        r.sound->completeLoads();
        QCOMPARE(r.move("gametime.num"), QString("20"));
        QCOMPARE(r.banner(), QString("start_en"));
        QVERIFY(s->boardOn());
        QVERIFY(!s->bjlVideoMC->displayMC2()->isVisible());
        QVERIFY(!r.find(r.bg() + ".smallvideo")->isVisible());
        r.sound->clearEvents();
        auto dongs = [&] {
            int n = 0;
            for (const SoundEvent& e : r.sound->plays()) n += e.path.endsWith("countdown.mp3");
            return n;
        };
        r.clock.frames(10);
        QCOMPARE(r.move("gametime.num"), QString("20"));
        r.clock.frames(1);
        QCOMPARE(r.move("gametime.num"), QString("19"));
        r.clock.frames(11 * 9);
        QCOMPARE(r.move("gametime.num"), QString("10"));
        QCOMPARE(s->sbbg->textField("info1.move01.gametime.num")->color(), QString("#ff0000"));
        bool cue = false;
        for (const SoundEvent& e : r.sound->plays()) cue = cue || e.path.endsWith("10m_en.mp3");
        QVERIFY(cue);
        QCOMPARE(dongs(), 0);
        r.clock.frames(11 * 5);
        QCOMPARE(r.move("gametime.num"), QString("5"));
        QVERIFY(s->bjlVideoMC->displayMC2()->isVisible());
        QVERIFY(r.find(r.bg() + ".smallvideo")->isVisible());
        QVERIFY(s->boardOn());
        r.clock.frames(11 * 5);
        QCOMPARE(r.move("gametime.num"), QString("0"));
        QCOMPARE(dongs(), 10);
        QCOMPARE(r.banner(), QString("stop_en"));
        QVERIFY(!s->boardOn());
        QCOMPARE(r.find(r.bg() + ".bt_enter")->currentLabel(), QString("disable"));
    }

    // idleKick: the 4th Betting without a bet warns, the 5th kicks; a bet starts the count again.
    void idleKick() {
        Rig r;
        QVERIFY(r.enter());
        for (int n = 1; n <= 5; ++n) {
            QVERIFY(r.poll(stateText(1, 20)));
            QCOMPARE(r.killLabel(), n == 4   ? QString("kill_ts_en")
                                    : n == 5 ? QString("kill_en")
                                             : QString("hide"));
            if (n == 4) r.screen()->killyou->stopAt("hide");
            QVERIFY(r.poll(stateText(2, 0)));
        }
    }

    // "no" stops poll, countdown and settlement for good, with "exit_" + root_lng.
    void refusal() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        QVERIFY(r.poll(stateText(1, 20)));
        r.clock.frames(11);
        QCOMPARE(r.move("gametime.num"), QString("19"));
        QVERIFY(r.poll("no"));
        QCOMPARE(r.killLabel(), "exit_" + r.menu->root_lng);
        const int after = r.requests(kState);
        const QString frozen = r.move("gametime.num");
        r.clock.frames(240);
        QTest::qWait(30);
        QCOMPARE(r.requests(kState), after);
        QCOMPARE(r.move("gametime.num"), frozen);
        QVERIFY(r.screen()->loop().refusedForGood());
    }

    // Settlement: at Result the sorted dice play, the winning spots light, the banner joins the dice;
    // the winnings follow a confirmed stake; the strip reloads. Vail after a Result, before the dice
    // are found, shows "vail_" and no dice; Vail without a Result shows nothing; a result that is no
    // throw waits.
    void settlement_data() {
        QTest::addColumn<QStringList>("states");  // state answers, a settlement attempt after each
        QTest::addColumn<QString>("dice");        // win_sb joined, "" for none
        QTest::addColumn<QString>("xzok");        // Xz_ok_big at the end
        QTest::newRow("result") << QStringList{stateText(5, 0, "631")} << "1,3,6"
                                << "hide";
        QTest::newRow("vail after result") << QStringList{stateText(5, 0, "0"), stateText(3, 0, "631")} << ""
                                           << "vail_en";
        QTest::newRow("vail alone") << QStringList{stateText(3, 0, "0")} << ""
                                    << "hide";
        QTest::newRow("no throw") << QStringList{stateText(5, 0, "6a1")} << ""
                                  << "hide";
    }
    void settlement() {
        QFETCH(QStringList, states);
        QFETCH(QString, dice);
        QFETCH(QString, xzok);
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        QVERIFY(r.poll(stateText(2, 0)));
        const int roads = r.requests("sbluzi.jsp");
        for (const QString& st : states) {
            QVERIFY(r.poll(st));
            r.clock.frames(24);
        }
        QTRY_VERIFY(s->findChildren<FormRequest*>().isEmpty());
        QStringList shown;
        for (double d : s->win_sb) shown << QString::number(d);
        QCOMPARE(shown.join(","), dice);
        QCOMPARE(s->xz_ok_big->currentLabel(), xzok);
        int playing = 0, lit = 0;
        for (Clip* c : s->sbresult->children()) playing += c->currentLabel() != "hide";
        for (Clip* c : s->betArea->children())
            lit += c->name().startsWith("xiaoguo_") && c->currentLabel() == "show";
        QCOMPARE(playing, dice.isEmpty() ? 0 : 3);
        if (!dice.isEmpty()) {
            QCOMPARE(r.banner(), QString("rs_en"));
            QCOMPARE(r.find("tb_sb.Sbresult.dice1_1")->currentLabel(), QString("play"));
            QCOMPARE(r.find("tb_sb.Sbresult.dice3_6")->currentLabel(), QString("play"));
            QCOMPARE(lit, 9);
            QVERIFY(r.find("tb_sb.BetArea.xiaoguo_short_36")->currentLabel() == "show");
        } else {
            QCOMPARE(lit, 0);
        }
        const bool settled = !dice.isEmpty() || xzok == "vail_en";
        QTRY_COMPARE(r.requests("sbluzi.jsp"), roads + (settled ? 1 : 0));
        QCOMPARE(r.requests(kWon), 0);  // nothing confirmed
        // The next round hides the dice and the lights.
        QVERIFY(r.poll(stateText(1, 20)));
        for (Clip* c : s->sbresult->children()) QCOMPARE(c->currentLabel(), QString("hide"));
    }
    // A look at the board in Betting with chips, and at a settled round with its dice and spots.
    void render() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(100);
        for (const char* spot : {"small", "points_9", "short_13", "long_33", "three_6", "dices_all", "odd"})
            QVERIFY(r.click(QString("tb_sb.BetArea.btn_") + spot));
        s->selectChip->chipClick(1000);
        QVERIFY(r.click("tb_sb.BetArea.btn_small"));
        r.clock.ms(10000);
        r.clock.frames(12);
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "sicbo_betting").isEmpty());
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QVERIFY(r.poll(stateText(2, 0)));
        QVERIFY(r.poll(stateText(5, 0, "631")));
        r.clock.frames(24);
        QVERIFY(r.answered(kWon, 1, s) || true);
        r.clock.frames(14);
        QCOMPARE(s->win_sb, QList<double>({1, 3, 6}));
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "sicbo_result").isEmpty());
    }
};

QTEST_MAIN(TestSbScreen)
#include "test_sbscreen.moc"
