// The roulette screen in the client rig against the simulator, on the manual clock: entry, the poll
// cadence and the round's actions, settlement with its winnings and history, void rounds, failures,
// answers out of order, bets that outlive the screen, the language button, leaving.
#include "lprig.h"

#include "platform/stage/textfield.h"
#include "support/media/streaming_peer.h"
#include "support/stage/geometry.h"
#include "support/stage/stagefixture.h"
#include "tables/roulette/screen/lpbets.h"
#include "tables/roulette/screen/lpcontrols.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videostream.h"

#include <QtTest>

using namespace lt;
using namespace lt::test::lp;

template <class T>
Clip* C(const QPointer<T>& p) {
    return p.data();
}

class TestLpScreen : public QObject {
    Q_OBJECT
private slots:
    // Entry: children in build order (the video holder beneath all), the fixed places, the info texts,
    // the history and round-id requests, and a second start that builds nothing.
    void entry() {
        Rig r;
        r.menu->root_lng = "en";
        QVERIFY(r.enter());
        LP_Main* s = r.screen();
        QVERIFY(s);
        QCOMPARE(s->tbid, 21);
        QCOMPARE(s->lng, QString("en"));
        QCOMPARE(s->lngNum, 1);
        const QList<Clip*> order{C(s->videoMC),    C(s->lpbg),         C(s->lpluzi),   C(s->lpTableInfo),
                                 C(s->lpLimit),    C(s->VideoZZ),      C(s->lpChipMC), C(s->lpQuckBet),
                                 C(s->killyou),    C(s->play_or_stop), C(s->_stop),    C(s->xz_ok_big),
                                 C(s->syjg),       C(s->lpBetArea),    C(s->lpGGShow), C(s->lpButtons),
                                 C(s->selectChip), C(s->time)};
        QCOMPARE(s->children(), order);
        QCOMPARE(s->lpBetArea->pos(), QPointF(-32, -108));
        QCOMPARE(s->selectChip->pos(), QPointF(410, 374));
        QCOMPARE(s->bigVideo->parentClip(), C(s->videoMC));
        QCOMPARE(s->lpbg->currentLabel(), QString("en"));
        QCOMPARE(s->lpbg->child("lpbetarea")->currentLabel(), QString("move3"));
        QCOMPARE(s->lpbg->child("stop_sound")->currentLabel(), QString("noplay"));
        QCOMPARE(r.info("_tb_num"), QString("LR 01"));
        QCOMPARE(r.info("_user_name"), QString("DEMO1"));
        QCOMPARE(r.info("_money_output"), QString());
        QVERIFY(s->lpluzi->mark());
        QVERIFY(s->lpLimit->loop());
        QCOMPARE(r.textOf("tb_lp.lpLimit.LimitLoopMC.lPool1"), QString("10-5000"));
        QCOMPARE(r.textOf("tb_lp.lpLimit.LimitLoopMC.lPool7"), r.textOf("tb_lp.lpLimit.LimitLoopMC.lPool8"));
        QVERIFY(r.entryAnswered());
        QVERIFY(r.answered(kLuzi, 1, s->lpluzi));
        QVERIFY(!r.info("_game_num").isEmpty());
        QCOMPARE(r.info("_money_output"), QString("0"));
        QCOMPARE(r.slot(0).left(2), QString("r_"));
        const int children = s->numChildren();
        s->start();
        QCOMPARE(s->numChildren(), children);
        QCOMPARE(r.requests(kGameNum), 1);
    }

    // Every notice and the banner stand clear of what lies above them, on the 1000 x 700 surface.
    void noticesUncovered() {
        Rig r;
        QVERIFY(r.enter());
        LP_Main* s = r.screen();
        const QList<std::pair<Notice*, QString>> shown{{s->killyou, "kill2_en"},
                                                       {s->_stop, "no_money_en"},
                                                       {s->xz_ok_big, "xzok_en"},
                                                       {s->syjg, "show"},
                                                       {s->play_or_stop, "rs_en"}};
        for (const auto& [notice, label] : shown) {
            notice->stopAt(label);
            QVERIFY2(notice->box()->isVisible(), qPrintable(label));
            const QRectF box = test::drawnIn(notice->box(), nullptr);
            QVERIFY2(QRectF(0, 0, 1000, 700).contains(box), qPrintable(label));
            // The layers above it, the board's and the toolbar's parts one by one.
            QList<test::Layer> layers{{label, box}};
            const QList<Clip*> children = s->children();
            for (qsizetype i = children.indexOf(notice) + 1; i < children.size(); ++i) {
                Clip* above = children[i];
                QList<Clip*> parts{above};
                if (above == s->lpBetArea || above == s->lpButtons) parts = above->children();
                for (Clip* part : parts) {
                    if (auto* n = qobject_cast<Notice*>(part)) part = n->box();
                    if (isShown(part))
                        layers << test::Layer{above->name() + "." + part->name(),
                                              test::drawnIn(part, nullptr)};
                }
            }
            const QStringList covered = test::coveredNotice(layers, label);
            QVERIFY2(covered.isEmpty(), qPrintable(covered.join("; ")));
            notice->stopAt("hide");
        }
    }

    // The poll every 24 frames, answered or not; the first ok answer runs its state's actions; the
    // countdown's cue at 10 and the tick below it; pools reach the limits panel with the answer.
    void pollAndCountdown() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        r.sim.sim().setFault(kState, sim::Fault::Hold);
        r.clock.frames(72);
        QTRY_COMPARE(r.sim.sim().heldCount(), 3);
        r.sim.sim().clearFaults();
        r.sim.sim().dropHeld();
        QTRY_COMPARE(s->killyou->currentLabel(), QString("killagent_en"));
        QVERIFY(r.poll(stateText(1, 12)));
        QCOMPARE(s->killyou->currentLabel(), QString("hide"));
        QCOMPARE(r.banner(), QString("start_en"));
        QCOMPARE(r.textOf("tb_lp.lpLimit.LimitLoopMC.cPool1"), QString("360"));
        QCOMPARE(r.textOf("tb_lp.lpLimit.LimitLoopMC.cPool9"), QString("80"));
        r.sound->completeLoads();
        auto played = [&r](const QString& file) {
            int n = 0;
            for (const SoundEvent& e : r.sound->plays()) n += e.path.endsWith(file);
            return n;
        };
        QVERIFY(r.poll());  // 2 s: 10 left, the cue, red
        QCOMPARE(r.time(), QString("10"));
        QCOMPARE(s->time->textField("num")->color(), QString("#ff0000"));
        QCOMPARE(played("10m_en.mp3"), 1);
        QCOMPARE(played("countdown.mp3"), 0);
        r.clock.ms(1000);
        QCOMPARE(r.time(), QString("9"));
        QCOMPARE(played("countdown.mp3"), 1);
        r.clock.ms(9000);  // 0 ends betting: stop banner, board closed; the tick at 0 included
        QCOMPARE(r.time(), QString("0"));
        QCOMPARE(played("countdown.mp3"), 10);
        QCOMPARE(r.banner(), QString("stop_en"));
        QVERIFY(!s->controlsEnabled());
    }

    // A round with a stake: Confirm sends the pending stakes once, the bet list shows the rows, the
    // result lights number, outside spots, marker and banner, the winnings settle once with their text,
    // colour and balance, and the history strip is asked again.
    void roundWithStake_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("won");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("lights");
        QTest::newRow("27 won") << "en"
                                << "27" << 350.0 << "You have won"
                                << "#33ff00"
                                << QStringList{"xiaoguo_27",     "xiaoguo_odd_bet", "xiaoguo_big_bet",
                                               "xiaoguo_col3st", "xiaoguo_row3st",  "xiaoguo_red_bet"};
        QTest::newRow("10 lost") << "cn"
                                 << "10" << 0.0 << "您输了"
                                 << "#ff0000"
                                 << QStringList{"xiaoguo_10",     "xiaoguo_even_bet", "xiaoguo_small_bet",
                                                "xiaoguo_col1st", "xiaoguo_row1st",   "xiaoguo_blank_bet"};
        QTest::newRow("zero") << "en"
                              << "0" << 0.0 << "You have lost"
                              << "#ff0000" << QStringList{"xiaoguo_0"};
    }
    void roundWithStake() {
        QFETCH(QString, lng);
        QFETCH(QString, code);
        QFETCH(double, won);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(QStringList, lights);
        Rig r;
        r.menu->root_lng = lng;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(10);
        QVERIFY(r.clickSpot("17"));
        QVERIFY(r.clickSpot("17"));
        QVERIFY(r.click("tb_lp.LPQuckBet.bet_00"));  // 26 3 0 32 15
        QCOMPARE(s->board().slip().amount("zm_17"), 20);
        QCOMPARE(s->board().slip().amount("zm_26"), 10);
        QCOMPARE(s->lpChipMC->chipsOf("zm_17"), QList<int>({10, 10}));
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        const sim::SimRequest bet = r.sim.sim().received(kBet).first();
        QCOMPARE(bet.value("DirectBet"), QString("00#10|03#10|15#10|17#20|26#10|32#10|"));
        QCOMPARE(bet.value("Tbid"), QString("21"));
        QCOMPARE(r.requests(kBet), 1);
        QCOMPARE(s->dataArr.size(), 6);
        QCOMPARE(s->xz_current, 70.0);
        QCOMPARE(r.info("_money_output"), QString("70"));
        QCOMPARE(s->xz_ok_big->currentLabel(), "xzok_" + lng);
        QVERIFY(s->controlsEnabled());
        QVERIFY(r.poll(stateText(2, 0)));
        QCOMPARE(r.banner(), "kaipai_" + lng);
        QVERIFY(!s->lpChipMC->isVisible());
        r.answerNext(kWon, QString("ok#%1#%2#").arg(2000 + won).arg(won));
        const int luzi = r.requests(kLuzi);
        QVERIFY(r.poll(stateText(5, 0, code)));
        QVERIFY(s->lpChipMC->isVisible());
        r.clock.frames(36);
        QVERIFY(r.answered(kWon, 1, s));
        QCOMPARE(r.banner(), "rs_" + lng);
        QCOMPARE(s->win_lp, code.toInt());
        for (const QString& l : lights) QVERIFY2(r.lit(l), qPrintable(l));
        int shown = 0;
        for (Clip* c : s->lpBetArea->child("lpBet")->children())
            if (c->name().startsWith("xiaoguo_") && c->isVisible()) ++shown;
        QCOMPARE(shown, lights.size());
        QVERIFY(s->logoPostion);
        QCOMPARE(s->children().last(), C(s->logoPostion));
        QCOMPARE(s->yin_current_txt, text);
        QCOMPARE(s->syjg->rs_txt->color(), colour);
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
        QCOMPARE(r.menu->money_left, 2000 + won);
        QVERIFY(r.answered(kLuzi, luzi + 1, s->lpluzi));
        r.clock.frames(72);
        QCOMPARE(r.requests(kWon), 1);
        // The next Betting takes the marker and the lights away.
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(!s->logoPostion);
        QVERIFY(!r.lit(lights.first()));
    }

    // No bet this round and a confirmed-bets answer that failed: settlement waits for an accepted one
    // and never asks for winnings on last round's total.
    void noStakeNoWinnings() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        r.menu->money_output = 500;  // last round's total
        r.answerNext(kBetMoney, "no");
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        QVERIFY(r.poll(stateText(5, 0, "7")));
        r.clock.frames(72);
        QVERIFY(!s->logoPostion);  // waits: no accepted confirmed-bets answer for this round
        QCOMPARE(r.requests(kWon), 0);
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 3, s));
        QVERIFY(r.poll(stateText(5, 0, "7")));
        r.clock.frames(36);
        QVERIFY(s->logoPostion);
        QCOMPARE(r.requests(kWon), 0);
        QCOMPARE(s->syjg->currentLabel(), QString("hide"));
    }

    // A void round: state 3 while settlement waits, with a number: "vail_", no lights, no marker, the
    // history asked again. A code that is no number of the wheel is no result.
    void voidRoundAndOddCode() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        QVERIFY(r.poll(stateText(5, 0, "99")));
        r.clock.frames(72);
        QVERIFY(!s->logoPostion);
        QCOMPARE(r.banner(), QString("start_en"));
        const int luzi = r.requests(kLuzi);
        QVERIFY(r.poll(stateText(3, 0, "12")));
        r.clock.frames(36);
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("vail_en"));
        QVERIFY(!s->logoPostion);
        QVERIFY(!r.lit("xiaoguo_12"));
        QVERIFY(r.answered(kLuzi, luzi + 1, s->lpluzi));
    }

    // Two results without a Betting between them leave one marker, on the newer number.
    void oneMarker() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        QVERIFY(r.poll(stateText(5, 0, "4")));
        r.clock.frames(36);
        QVERIFY(s->logoPostion);
        QVERIFY(r.poll(stateText(4, 0, "100")));
        QVERIFY(r.poll(stateText(5, 0, "33")));
        r.clock.frames(36);
        int markers = 0;
        for (Clip* c : s->children())
            if (c->name() == "LogoPostion") ++markers;
        QCOMPARE(markers, 1);
        QCOMPARE(s->win_lp, 33);
    }

    // The 4th Betting without a bet warns, the 5th kicks; "no" ends polling and settlement with
    // "exit_" + root_lng while the running countdown still runs out.
    void idleKickAndRefusal() {
        {
            Rig r;
            QVERIFY(r.enter());
            for (int n = 1; n <= 5; ++n) {
                QVERIFY(r.poll(stateText(1, 30)));
                QCOMPARE(r.killLabel(), n == 4   ? QString("kill_ts_en")
                                        : n == 5 ? QString("kill_en")
                                                 : QString("hide"));
                if (n < 5) QVERIFY(r.poll(stateText(4, 0)));
            }
            // The kick's segment ends back in the lobby.
            for (int i = 0; i < 40 && r.current() == "tb_lp"; ++i) r.clock.frames(12);
            r.settle();
            QCOMPARE(r.current(), QString("select_tb"));
        }
        Rig r;
        QVERIFY(r.enter());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 6)));
        QVERIFY(r.poll("no"));
        QCOMPARE(r.killLabel(), QString("exit_en"));
        const int after = r.requests(kState);
        QCOMPARE(r.time(), QString("4"));
        r.clock.frames(48);
        QCOMPARE(r.requests(kState), after);
        QCOMPARE(r.time(), QString("0"));
        QCOMPARE(r.banner(), QString("stop_en"));
        QVERIFY(s->loop()->refusedForGood());
    }

    // Held answers released newest first: the newest state and round id stay; the connection notice
    // plays once for a run of failures.
    void answersOutOfOrder() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        r.sim.sim().setFault(kState, sim::Fault::Hold);
        r.clock.frames(48);
        QTRY_COMPARE(r.sim.sim().heldCount(), 2);
        r.steady = stateText(2, 0);
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(s->state_id(), 2);
        r.steady = stateText(1, 20);
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        r.sim.sim().clearFaults();
        QVERIFY(r.answered(kState, 2, s));
        QCOMPARE(s->state_id(), 2);
        QCOMPARE(r.banner(), QString("kaipai_en"));
        // Round ids: the newer answer stays.
        r.sim.sim().setFault(kGameNum, sim::Fault::Hold);
        for (int state : {1, 4, 1}) {
            r.steady = stateText(state, 20);
            const int before = r.requests(kState);
            r.clock.frames(24);
            QTRY_COMPARE(r.requests(kState), before + 1);
            QTRY_COMPARE(s->state_id(), state);
        }
        QTRY_COMPARE(r.sim.sim().heldCount(), 2);
        // Released newest first: the newest request gets round 900, the older one 800.
        int released = 0;
        r.sim.sim().addEndpoint(kGameNum, [&released](const sim::SimRequest&) {
            return sim::SimAnswer(QString("ok#%1#").arg(900 - 100 * released++));
        });
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(s->blid(), 900);
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        r.sim.sim().clearFaults();
        QVERIFY(r.answered(kGameNum, 3, s));
        QCOMPARE(s->blid(), 900);
        QCOMPARE(r.info("_game_num"), QString("900"));
        // Failures without a status: the notice once per run.
        r.sim.sim().setFault(kState, sim::Fault::HttpStatus, 503);
        QVERIFY(r.poll());
        QCOMPARE(r.killLabel(), QString("killagent_en"));
        s->killyou->stopAt("hide");  // the player saw it
        QVERIFY(r.poll());
        QCOMPARE(r.killLabel(), QString("hide"));
        r.sim.sim().clearFaults();
        QVERIFY(r.poll(stateText(4, 0)));
        QVERIFY(s->killyouflag());
    }

    // A bet posted once survives leaving; its answer after the screen left changes nothing.
    void betOutlivesTheScreen() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        QVERIFY(r.poll(stateText(1, 20)));
        r.screen()->selectChip->chipClick(100);
        QVERIFY(r.clickSpot("red_bet"));
        r.sim.sim().setFault(kBet, sim::Fault::Hold);
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QVERIFY(!r.click("tb_lp.LPButtons.bt_enter_pre"));  // closed until the answer
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        const double balance = r.menu->money_left;
        QPointer<LP_Main> screen = r.screen();
        r.sound->clearEvents();
        QVERIFY(r.click("tb_lp.LPButtons.bt_back"));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        QVERIFY(r.sound->count(SoundEvent::StopAll) >= 1);
        QTRY_VERIFY(!screen);  // with it the loop, its frame callback and tTimer
        r.sim.sim().clearFaults();
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(kBet, 1));
        QCOMPARE(r.requests(kBet), 1);
        QCOMPARE(r.menu->money_left, balance);  // the answer was dropped with the screen
        QCOMPARE(r.menu->tmp("red_bet_tmp"), 100);
    }

    // A jump from Betting to Result drops the unconfirmed chips; a bet that ends without a status plays
    // "kill2_" and leaves the board closed until the next Betting; a confirmed-bets answer sent before
    // the last bet answer changes nothing.
    void betFailuresAndOrder() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(10);
        QVERIFY(r.clickSpot("17"));
        QVERIFY(r.poll(stateText(5, 0)));
        QCOMPARE(s->board().slip().amount("zm_17"), 0);
        QVERIFY(s->lpChipMC->chipsOf("zm_17").isEmpty());
        // Order: the confirmed-bets request of this Betting is held, the bet answer comes first.
        r.sim.sim().setFault(kBetMoney, sim::Fault::Hold);
        r.steady = stateText(1, 20);
        r.clock.frames(24);
        QTRY_COMPARE(s->state_id(), 1);
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        r.sim.sim().clearFaults();
        QVERIFY(r.clickSpot("17"));
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QCOMPARE(s->board().slip().confirmed("zm_17"), 10);
        r.sim.sim().addEndpoint(kBetMoney,
                                [](const sim::SimRequest&) { return sim::SimAnswer(betText(5, 0)); });
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(kBetMoney, 3, s));
        QCOMPARE(s->board().slip().confirmed("zm_17"), 10);
        QCOMPARE(s->xz_current, 10.0);
        // A bet that ends without a status: "kill2_", the pending chips dropped, the board closed.
        QVERIFY(r.clickSpot("17"));
        r.sim.sim().setFault(kBet, sim::Fault::Hold);
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        r.sim.sim().dropHeld();
        QTRY_COMPARE(r.killLabel(), QString("kill2_en"));
        QVERIFY(!s->controlsEnabled());
        QCOMPARE(s->board().slip().amount("zm_17"), 10);
        QVERIFY(!r.clickSpot("17"));
    }

    // A confirmed-bets answer keeps chips placed while it was out; a history number off the wheel
    // leaves its slot empty and the later ones in theirs.
    void chipsKeptAndHistory() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.answered(kLuzi, 1, s->lpluzi));
        r.sim.sim().setFault(kBetMoney, sim::Fault::Hold);
        r.steady = stateText(1, 20);
        r.clock.frames(24);
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        s->selectChip->chipClick(10);
        QVERIFY(r.clickSpot("0102"));
        r.sim.sim().addEndpoint(
            kBetMoney, [](const sim::SimRequest&) { return sim::SimAnswer(betText(900, 50, "17#50|")); });
        r.sim.sim().clearFaults();
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(kBetMoney, 2, s));
        QCOMPARE(s->board().slip().amount("zm_0102"), 10);
        QCOMPARE(s->board().slip().amount("zm_17"), 50);
        QCOMPARE(s->board().slip().confirmed("zm_0102"), 0);
        QCOMPARE(s->lpChipMC->chipsOf("zm_0102"), QList<int>({10}));
        QCOMPARE(r.info("_money_output"), QString("50"));
        s->lpluzi->apply("ok^5#xx#17#");
        QCOMPARE(r.slot(0), QString("r_5"));
        QCOMPARE(r.slot(1), QString("hide"));
        QCOMPARE(r.slot(2), QString("r_17"));
        QCOMPARE(r.slot(3), QString("hide"));
    }

    // The language button alternates cn and en and redoes the banner; pop-ups exclude each other.
    void languageAndPopups() {
        Rig r;
        r.menu->root_lng = "en";
        QVERIFY(r.enter());
        LP_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.click("tb_lp.LPButtons.bt_lng"));
        QCOMPARE(s->lng, QString("cn"));
        QCOMPARE(r.menu->root_lng, QString("cn"));
        QCOMPARE(s->lpbg->currentLabel(), QString("cn"));
        QCOMPARE(r.banner(), QString("start_cn"));
        QVERIFY(r.click("tb_lp.LPButtons.bt_lng"));
        QCOMPARE(s->lng, QString("en"));
        QVERIFY(r.click("tb_lp.LPButtons.bt_game"));
        QVERIFY(s->changeTable);
        QVERIFY(r.click("tb_lp.LPButtons.bt_video"));
        QVERIFY(!s->changeTable);
        QVERIFY(s->videoSelect);
        QVERIFY(r.click("tb_lp.LPButtons.bt_bet"));
        QVERIFY(s->lpBetInfo && s->videoSelect);
        QVERIFY(r.click("tb_lp.LPButtons.csBtn"));
        QVERIFY(r.click("tb_lp.LPButtons.bt_record"));
        QCOMPARE(r.browser.opened().size(), 2);
        QVERIFY(r.browser.opened().first().toString().endsWith("/chat/en.html"));
        QCOMPARE(r.browser.opened().last().toString(), r.menu->androidUrl + "report_1.jsp?lng=en&Usid=DEMO1");
        for (const char* l : {"cn", "tw", "en", "kn", "vn"}) {
            s->lng = l;
            QCOMPARE(s->controls().rulesPage(), QString("help/help_r_%1.html").arg(l));
            QVERIFY(QFile::exists(QString(LT_SOURCE_DIR) + "/" + s->controls().rulesPage()));
        }
        r.menu->root_lng = "tw";
        QVERIFY(s->controls().chatPage().endsWith("/chat/cn.html"));
    }

    // Table 21 as scripts/run plays it: the simulator's own round and the streaming servers' picture.
    // A chip on red and the racetrack's tiers, Confirm, the round settles: the strip shows the new
    // number first and the balance is the game server's.
    void realRoundWithVideo() {
        test::StreamingPeer peer;
        LT_START_STREAMING_PEER(peer, {"live21"});
        Rig r(false);
        r.menu->DianXin_D.at(21) = peer.url("live21");
        auto step = [&r](int ms) {
            r.sim.time().advance(ms);
            r.clock.ms(ms);
            return r.answered(kState, r.requests(kState), r.screen());
        };
        for (int i = 0; i < 400 && r.sim.sim().world().phase(21) == sim::Phase::Betting; ++i)
            r.sim.time().advance(500);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        for (int i = 0;
             i < 200 && !(s->loop()->tracker().old_state_id == 1 && s->loop()->countdown().realTime > 10);
             ++i)
            QVERIFY(step(500));
        QCOMPARE(s->state_id(), 1);
        QCOMPARE(r.banner(), QString("start_en"));
        QVERIFY(r.answered(kBetMoney, r.requests(kBetMoney), s));
        s->selectChip->chipClick(10);
        QVERIFY(r.clickSpot("red_bet"));
        QVERIFY(r.click("tb_lp.LPQuckBet.bet_tiers"));
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        const sim::SimRequest bet = r.sim.sim().received(kBet).first();
        QCOMPARE(bet.value("RedBet"), QString("10"));
        QCOMPARE(bet.value("SeparateBet"), QString("0508#10|1011#10|1316#10|2324#10|2730#10|3336#10|"));
        QCOMPARE(s->xz_current, 70.0);
        QCOMPARE(s->dataArr.size(), 7);
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("xzok_en"));
        for (int i = 0; i < 200 && !s->logoPostion; ++i) QVERIFY(step(500));
        QVERIFY(s->logoPostion);
        QVERIFY(r.answered(kWon, 1, s));
        QVERIFY(r.answered(kLuzi, 2, s->lpluzi));
        const int number = r.sim.sim().world().table(21)->history.last();
        QCOMPARE(s->win_lp, number);
        QCOMPARE(r.slot(0), QString("r_%1").arg(number));
        QCOMPARE(r.menu->money_left, r.sim.sim().account("DEMO1")->balance);
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
        QTRY_VERIFY_WITH_TIMEOUT(s->bigVideo->picture() && s->bigVideo->picture()->frameCount() > 0, 20000);
    }

    // A look: Betting with chips, and a Result with the marker and the banner.
    void renders() {
        Rig r;
        r.menu->root_lng = "en";
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        LP_Main* s = r.screen();
        QVERIFY(r.answered(kLuzi, 1, s->lpluzi));
        QVERIFY(r.poll(stateText(1, 25)));
        QVERIFY(r.answered(kBetMoney, 2, s));
        r.screen()->selectChip->chipClick(100);
        for (const char* k : {"17", "0102", "01020405", "000102", "010203", "010203040506", "3336", "00"})
            QVERIFY(r.clickSpot(k));
        for (const char* k : {"red_bet", "col2st", "row3st"}) QVERIFY(r.clickSpot(k));
        QVERIFY(r.click("tb_lp.LPQuckBet.bet_tiers"));
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "lp_betting").isEmpty());
        // In Chinese, with the pointer over the racetrack's voisins and a split of the board.
        QVERIFY(r.click("tb_lp.LPButtons.bt_lng"));
        s->bets().racetrackOver("bet_voisins", true);
        s->bets().spotOver("zm_2023", true);
        QVERIFY(r.lit("xiaoguo_20") && r.lit("xiaoguo_23"));
        QVERIFY(r.find("tb_lp.LPQuckBet.xiaoguo_voisins")->isVisible());
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "lp_betting_cn").isEmpty());
        s->bets().spotOver("zm_2023", false);
        s->bets().racetrackOver("bet_voisins", false);
        QVERIFY(r.click("tb_lp.LPButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QVERIFY(r.poll(stateText(2, 0)));
        r.answerNext(kWon, "ok#98600#300#");
        QVERIFY(r.poll(stateText(5, 0, "17")));
        r.clock.frames(36);
        QVERIFY(r.answered(kWon, 1, s));
        r.clock.frames(6);
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "lp_result").isEmpty());
    }
};

QTEST_MAIN(TestLpScreen)
#include "test_lpscreen.moc"
