// The card table screens in the client rig against the simulator, on the manual clock: entry with
// every child at its place, the state poll, the round state actions, the countdown, settlement and
// winnings, the idle kick, failures and leaving a table.
#include "cardrig.h"
#include "lobby/lobbymodule.h"
#include "platform/stage/textfield.h"
#include "support/client/clientrig.h"
#include "support/stage/stagefixture.h"
#include "tables/card/screen/cardtable.h"
#include "tables/card/showpk/showpk.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/loadbar.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/notices/notices.h"
#include "utils/roads/panel/loadban.h"
#include "utils/video/bjlvideomc.h"

#include <QtTest>

using namespace lt;

using namespace lt::test::card;

class TestCardScreen : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Entry: registration, children in build order (each above the last, video beneath all), places,
    // language segments, the own table's buttons disabled at baccarat.
    void entry_data() {
        QTest::addColumn<bool>("dt");
        QTest::newRow("baccarat") << false;
        QTest::newRow("dragon tiger") << true;
    }
    void entry() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        CardTable* s = r.screen();
        QVERIFY(s);
        QCOMPARE(s->tbid, dt ? 5 : 1);
        QCOMPARE(s->lng, r.menu->root_lng);
        QList<Clip*> order;
        if (!dt)
            order = {C(s->bjlVideoMC), C(s->bjlBg),         C(s->loadBan),   C(s->userInfo),
                     C(s->poolLimit),  C(s->btnOKVideoBen), C(s->betXG),     C(s->bjlChipMC),
                     C(s->_stop),      C(s->killyou),       C(s->bjlGGShow), C(s->showPK),
                     C(s->xz_ok_big),  C(s->syjg),          C(s->betArea),   C(s->selectChip)};
        else
            order = {C(s->bjlVideoMC), C(s->lhBg),    C(s->loadBan),      C(s->userInfo),  C(s->loadBar),
                     C(s->poolLimit),  C(s->vo),      C(s->betXG),        C(s->bjlChipMC), C(s->selectChip),
                     C(s->_stop),      C(s->killyou), C(s->bjlGGShow),    C(s->showPK),    C(s->xz_ok_big),
                     C(s->syjg),       C(s->betArea), C(s->btnOKVideoBen)};
        QVERIFY(s->showPK);
        QCOMPARE(s->children(), order);
        QCOMPARE(s->bjlVideoMC->pos(), QPointF(-2, 1.9));
        QCOMPARE(s->loadBan->pos(), dt ? QPointF(8.5, 560) : QPointF(5.5, 33));
        QCOMPARE(s->bg()->currentLabel(), QString("en"));
        QCOMPARE(r.find(r.bg() + ".info1.info2")->currentLabel(), QString("en"));
        QCOMPARE(r.find(r.bg() + ".hd")->currentFrame(), 1);
        QCOMPARE(r.banner(), QString("hide"));
        QCOMPARE(r.info("_tb_num"), QString("L 0%1").arg(dt ? 5 : 1));
        QCOMPARE(r.info("_user_name"), QString("DEMO1"));
        if (!dt) {
            QCOMPARE(r.find(r.bg() + ".bt_zt1")->currentLabel(), QString("disable"));
            QCOMPARE(r.find(r.bg() + ".bt_zt2")->currentLabel() == "disable", false);
            QCOMPARE(r.textOf(r.bg() + ".pool1.pool2.limit10"), CardTable::tablePhone(1));
            QVERIFY(!r.find(r.bg() + ".Masked_mc")->isVisible());
        }
        // Every road look the player can switch to lies on the 1000 x 700 surface.
        for (Clip* holder :
             {C(s->loadBan->container0), C(s->loadBan->container00), C(s->loadBan->container1),
              C(s->loadBan->container2), C(s->loadBan->container3), C(s->loadBan->container4)}) {
            const QPointF at = holder->scenePos();
            QVERIFY2(at.y() >= 0 && at.y() < 690 && at.x() >= 0 && at.x() < 1000, qPrintable(holder->name()));
        }
        QVERIFY(r.entryAnswered());
        QVERIFY(r.info("_game_num").startsWith(dt ? "L05 - " : "T01 - "));
    }

    // The state requests: variables in order, Areaid/Serialid from the table choice; baccarat every
    // 2000 ms, dragon tiger 12 frames after each answer.
    void pollRequests_data() { entry_data(); }
    void pollRequests() {
        QFETCH(bool, dt);
        Rig r(dt);
        if (!dt) r.answerNext("choice_single_tb.jsp", "ok#7#9");
        QVERIFY(r.enter());
        if (!dt) QVERIFY(r.answered("choice_single_tb.jsp", 1, r.screen()));
        QVERIFY(r.poll());
        const sim::SimRequest q = r.sim.sim().received(stateEp(dt)).last();
        QStringList names;
        for (const auto& f : q.fields) names << QString::fromUtf8(f.first);
        if (dt)
            QCOMPARE(names, QStringList({"Usid", "GameType", "Tbid", "Many"}));
        else {
            QCOMPARE(names, QStringList({"Usid", "Areaid", "Serialid", "GameType", "Tbid", "Many"}));
            QCOMPARE(q.value("Areaid"), QString("7"));
            QCOMPARE(q.value("Serialid"), QString("9"));
        }
        QCOMPARE(q.value("Tbid"), QString::number(dt ? 5 : 1));
        // Dragon tiger: nothing goes out while a request is held; baccarat keeps its period.
        r.sim.sim().setFault(stateEp(dt), sim::Fault::Hold);
        const int before = r.requests(stateEp(dt));
        if (dt) {
            r.clock.frames(12);
            QTRY_COMPARE(r.sim.sim().heldCount(), 1);
            r.clock.frames(48);
            QCOMPARE(r.screen()->gate.stateComplotFlag, false);
            r.sim.sim().clearFaults();
            r.sim.sim().releaseHeld();
            QVERIFY(r.answered(stateEp(dt), before + 1, r.screen()));
            QCOMPARE(r.requests(stateEp(dt)), before + 1);  // one in flight at a time
            QVERIFY(r.poll());
        } else {
            r.clock.ms(6000);
            QTRY_COMPARE(r.sim.sim().heldCount(), 3);
            r.sim.sim().clearFaults();
            r.sim.sim().releaseHeld();
            QVERIFY(r.answered(stateEp(dt), before + 3, r.screen()));
        }
    }

    // One round: Betting (banner, countdown white then red at 10, stop at 0), NoMoreBets, Result with
    // highlights and banner once the ids and confirmed bets are in; a confirmed stake gets its message.
    void round_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("won");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<QString>("bannerLabel");
        QTest::newRow("banker win") << false << "1002" << 95.0 << "You have won"
                                    << "#33ff00"
                                    << "a2_kuang"
                                    << "rs_b_en";
        QTest::newRow("player, lost") << false << "2110" << -100.0 << "You have lost"
                                      << "#ff0000"
                                      << "a1_kuang"
                                      << "rs_p_en";
        QTest::newRow("baccarat tie") << false << "3002" << 0.0 << "Tie"
                                      << "#00cc00"
                                      << "a3_kuang"
                                      << "rs_t_en";
        QTest::newRow("tiger, lost") << true << "21111" << -100.0 << "You have lost"
                                     << "#ff0000"
                                     << "a1_kuang"
                                     << "rs_p_en";
        QTest::newRow("dragon win") << true << "10000" << 100.0 << "You have won"
                                    << "#33ff00"
                                    << "a2_kuang"
                                    << "rs_b_en";
    }
    void round() {
        QFETCH(bool, dt);
        QFETCH(QString, code);
        QFETCH(double, won);
        QFETCH(QString, message);
        QFETCH(QString, colour);
        QFETCH(QString, winner);
        QFETCH(QString, bannerLabel);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        CardTable* s = r.screen();
        const QString blank = dt ? "00000" : "0000";
        // The ids and the confirmed stake of this round come with the round-id request of Betting.
        r.answerNext(gameNumEp(dt), "ok#3#42#");
        r.answerNext(betMoneyEp(dt),
                     dt ? "ok#900#100#100#0#0#0#0#0#0#0#0#0#0#" : "ok#900#100#100#0#0#0#0#0#0#");
        QVERIFY(r.poll(stateText(dt, 1, 12, blank)));
        QCOMPARE(r.banner(), QString("start_en"));
        QCOMPARE(r.info("gametime"), QString("12"));
        QCOMPARE(s->killNum(), 1);
        QVERIFY(r.answered(betMoneyEp(dt), 2, s));
        QCOMPARE(r.info("_money_output"), QString("100"));
        QCOMPARE(r.info("_game_num"), QString(dt ? "L05 - 3 - 42" : "T01 - 3 - 42"));
        const int period = dt ? 950 : 850;
        r.clock.ms(2 * period);
        QCOMPARE(r.info("gametime"), QString("10"));
        QCOMPARE(r.find(r.bg() + ".info1.info2.gametime")->textField("num")->color(), QString("#ff0000"));
        QVERIFY(r.poll(stateText(dt, 2, 0, blank)));
        QCOMPARE(r.banner(), QString("kaipai_en"));
        QCOMPARE(s->splay, QString(dt ? "kaipai_en" : "stop_en"));
        r.answerNext(wonEp(dt), QString("ok#%1#%2#").arg(1000 + won).arg(won));
        QVERIFY(r.poll(stateText(dt, 5, 0, code)));
        r.clock.frames(36);
        QVERIFY(r.answered(wonEp(dt), 1, s));
        QCOMPARE(r.find(r.bg().section('.', 0, 0) + ".BetXG." + winner)->currentLabel(), QString("flash"));
        QCOMPARE(r.banner(), bannerLabel);
        QCOMPARE(s->yin_current, won);
        QCOMPARE(s->yin_current_txt, message);
        QCOMPARE(s->syjg->rs_txt->color(), colour);
        QCOMPARE(r.menu->money_left, 1000 + won);
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
    }

    // No confirmed stake: the round settles (flash, banner) without a winnings request.
    void noStakeNoWinnings_data() { entry_data(); }
    void noStakeNoWinnings() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        QVERIFY(r.poll(stateText(dt, 5, 0, dt ? "30000" : "3000")));  // entering in Result
        r.framesSteady(36);
        QCOMPARE(r.banner(), QString("rs_t_en"));
        r.framesSteady(36);
        QCOMPARE(r.requests(wonEp(dt)), 0);
    }

    // States 1, 4, 1 open betting twice; the idle warning and kick at the 4th/5th (dragon tiger 5th/6th).
    void idleKick_data() { entry_data(); }
    void idleKick() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        const QString blank = dt ? "00000" : "0000";
        const int warn = dt ? 5 : 4;
        for (int n = 1; n <= warn + 1; ++n) {
            QVERIFY(r.poll(stateText(dt, 1, 20, blank)));
            QCOMPARE(r.screen()->killNum(), n);
            if (n == warn)
                QCOMPARE(r.killLabel(), QString("kill_ts_en"));
            else if (n == warn + 1)
                QCOMPARE(r.killLabel(), QString("kill_en"));
            else
                QCOMPARE(r.killLabel(), QString("hide"));
            QVERIFY(r.poll(stateText(dt, 4, 0, blank)));
        }
    }

    // HTTP errors and a silent server play "killagent_" once; an accepted answer hides it; "no" ends
    // the poll: exit at baccarat, kill2 at dragon tiger.
    void failures_data() { entry_data(); }
    void failures() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        r.sim.sim().setFault(stateEp(dt), sim::Fault::HttpStatus, 500);
        QVERIFY(r.poll());
        QCOMPARE(r.killLabel(), QString("killagent_en"));
        QVERIFY(!r.screen()->killyouflag());
        QVERIFY(r.poll());
        QVERIFY(!r.screen()->killyouflag());
        r.sim.sim().clearFaults();
        QVERIFY(r.poll(stateText(dt, 4, 0, dt ? "00000" : "0000")));
        QCOMPARE(r.killLabel(), QString("hide"));
        QVERIFY(r.screen()->killyouflag());
        // A request that ends without a status (the server gone) is a poll failure too; at dragon tiger
        // the gate opens again, so polling goes on.
        r.sim.sim().setFault(stateEp(dt), sim::Fault::Hold);
        const int before = r.requests(stateEp(dt));
        if (dt)
            r.clock.frames(12);
        else
            r.clock.ms(2000);
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        r.sim.sim().dropHeld();
        r.sim.sim().clearFaults();
        QVERIFY(r.answered(stateEp(dt), before + 1, r.screen()));
        QCOMPARE(r.killLabel(), QString("killagent_en"));
        QVERIFY(r.poll(stateText(dt, 4, 0, dt ? "00000" : "0000")));
        QCOMPARE(r.killLabel(), QString("hide"));
        // A broken accepted answer (no pools) counts as a failure.
        QVERIFY(r.poll("ok#1#20#"));
        QCOMPARE(r.killLabel(), QString("killagent_en"));
        QVERIFY(r.poll(stateText(dt, 4, 0, dt ? "00000" : "0000")));
        QVERIFY(r.poll("no"));
        QCOMPARE(r.killLabel().left(5), QString(dt ? "kill2" : "exit_"));
        QVERIFY(r.screen()->stateDead);
        const int after = r.requests(stateEp(dt));
        r.clock.ms(6000);
        r.clock.frames(48);
        QTest::qWait(50);
        QCOMPARE(r.requests(stateEp(dt)), after);
    }

    // Leaving early: back to the lobby stops all sound and nothing of the table fires later.
    void leaving_data() { entry_data(); }
    void leaving() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.poll(stateText(dt, 1, 20, dt ? "00000" : "0000")));
        r.sound->clearEvents();
        QVERIFY(r.click(QString(dt ? "tb_lh" : "tb_bjl") + ".BtnOKVideoBen.bt_back"));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        QVERIFY(r.sound->count(SoundEvent::StopAll) >= 1);
        const int after = r.requests(stateEp(dt));
        r.clock.ms(20000);
        r.framesSteady(240);
        QTest::qWait(50);
        QCOMPARE(r.requests(stateEp(dt)), after);
    }
    // Baccarat polls overtake each other: an older answer released after a newer one changes nothing,
    // and an older request's failure plays nothing.
    void overtaking() {
        Rig r(false);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        r.sim.sim().setFault(stateEp(false), sim::Fault::Hold);
        r.clock.ms(6000);
        QTRY_COMPARE(r.sim.sim().heldCount(), 3);
        r.steady = stateText(false, 1, 20, "0000");
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(r.screen()->round.state_id, 1);
        QCOMPARE(r.banner(), QString("start_en"));
        r.steady = stateText(false, 2, 0, "0000");
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        r.sim.sim().dropHeld();  // the oldest ends without an answer
        r.sim.sim().clearFaults();
        QVERIFY(r.answered(stateEp(false), 3, r.screen()));
        QCOMPARE(r.screen()->round.state_id, 1);
        QCOMPARE(r.banner(), QString("start_en"));
        QCOMPARE(r.killLabel(), QString("hide"));
        // The next poll, sent after them, applies.
        QVERIFY(r.poll(stateText(false, 2, 0, "0000")));
        QCOMPARE(r.banner(), QString("kaipai_en"));
    }

    // An HTTP error on the confirmed-bets, winnings or video-line request stops the bet notice at its
    // network-error label.
    void httpErrors_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("which");
        for (bool dt : {false, true})
            for (const char* w : {"bet_money", "won_money", "gamevideo"})
                QTest::addRow("%s %s", dt ? "dragon tiger" : "baccarat", w) << dt << QString(w);
    }
    void httpErrors() {
        QFETCH(bool, dt);
        QFETCH(QString, which);
        Rig r(dt);
        const QString ep =
            which == "gamevideo" ? "gamevideo.jsp" : QString(dt ? "lh_%1.jsp" : "bjl_%1.jsp").arg(which);
        if (which == "bet_money") r.sim.sim().setFault(ep, sim::Fault::HttpStatus, 503);
        QVERIFY(r.enter());
        QVERIFY(r.answered(gameNumEp(dt), 1, r.screen()));
        if (which == "gamevideo") {
            r.sim.sim().setFault(ep, sim::Fault::HttpStatus, 404);
            r.screen()->connVideo();
        } else if (which == "won_money") {
            r.sim.sim().setFault(ep, sim::Fault::HttpStatus, 500);
            r.answerNext(betMoneyEp(dt),
                         dt ? "ok#900#100#100#0#0#0#0#0#0#0#0#0#0#" : "ok#900#100#100#0#0#0#0#0#0#");
            QVERIFY(r.poll(stateText(dt, 1, 20, dt ? "00000" : "0000")));
            QVERIFY(r.answered(betMoneyEp(dt), 2, r.screen()));
            QVERIFY(r.poll(stateText(dt, 5, 0, dt ? "30000" : "3000")));
            r.clock.frames(36);
        }
        QVERIFY(r.answered(ep, 1, r.screen()));
        QCOMPARE(r.screen()->_stop->currentLabel(), QString("net_err_en"));
    }

    // "no" to a poll: the exit notice quits at baccarat; at dragon tiger "kill2_" leads to the lobby.
    void refusedEnds_data() { entry_data(); }
    void refusedEnds() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.poll("no"));
        for (int i = 0; i < 40 && r.display.isEmpty() && r.current() != "select_tb"; ++i) r.clock.frames(12);
        if (dt) {
            QCOMPARE(r.current(), QString("select_tb"));
            QVERIFY(r.display.isEmpty());
        } else {
            QCOMPARE(r.display, QStringList({"quit"}));
        }
    }

    // Against the simulator's own rounds: a stake placed through its hook before the player sits down
    // is settled with its message in its colour and the simulator's new balance.
    void hookStakeSettled_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("spot");
        QTest::newRow("baccarat banker") << false << "Banker";
        QTest::newRow("dragon tiger dragon") << true << "Dragon";
    }
    void hookStakeSettled() {
        QFETCH(bool, dt);
        QFETCH(QString, spot);
        Rig r(dt, false);
        const int table = dt ? 5 : 1;
        for (int i = 0; i < 400 && r.sim.sim().world().phase(table) != sim::Phase::Betting; ++i)
            r.sim.time().advance(500);
        QCOMPARE(r.sim.sim().world().phase(table), sim::Phase::Betting);
        QVERIFY(r.sim.sim().placeConfirmedStake("DEMO1", table, spot, 100));
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        CardTable* s = r.screen();
        for (int i = 0; i < 300 && r.requests(wonEp(dt)) == 0; ++i) {
            r.sim.time().advance(1000);
            if (dt)
                r.clock.frames(12);
            else
                r.clock.ms(1000);
            QVERIFY(r.answered(stateEp(dt), r.requests(stateEp(dt)), s));
        }
        QVERIFY(r.answered(wonEp(dt), 1, s));
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
        const double won = s->yin_current;
        const QString code = s->whowin_duizi_array.join(QString());
        const bool tie = code.startsWith('3');
        if (won > 0) {
            QCOMPARE(s->yin_current_txt, QString("You have won"));
            QCOMPARE(s->syjg->rs_txt->color(), QString("#33ff00"));
        } else if (won == 0 && tie) {
            QCOMPARE(s->yin_current_txt, QString("Tie"));
            QCOMPARE(s->syjg->rs_txt->color(), QString("#00cc00"));
        } else {
            QCOMPARE(s->yin_current_txt, QString("You have lost"));
            QCOMPARE(s->syjg->rs_txt->color(), QString("#ff0000"));
        }
        QCOMPARE(r.menu->money_left, r.sim.sim().account("DEMO1")->balance);
        QCOMPARE(r.info("_money_left"), QString::number(r.menu->money_left));
    }

    // Both screens mid-round, rendered for a look (build/shots/cardscreen_<game>.png): betting open with
    // the panels slid in and the road area shown, then the settled round.
    void render_data() { entry_data(); }
    void render() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        QVERIFY(r.answered(dt ? "lh_luzi.jsp" : "luzi.jsp", 1, r.screen()->loadBan));
        r.answerNext(gameNumEp(dt), "ok#3#42#");
        r.answerNext(betMoneyEp(dt),
                     dt ? "ok#900#100#100#0#0#0#0#0#0#0#0#0#0#" : "ok#900#100#100#0#0#0#0#0#0#");
        QVERIFY(r.poll(stateText(dt, 1, 15, dt ? "00000" : "0000")));
        QVERIFY(r.answered(betMoneyEp(dt), 2, r.screen()));
        r.clock.ms(dt ? 10000 : 5000);  // the start-up slide
        if (!dt) QVERIFY(r.find(r.bg() + ".Masked_mc")->isVisible());
        r.clock.frames(24);
        QImage img = test::renderStage(&r.stage);
        QVERIFY(!img.isNull());
        QVERIFY(!test::savePng(img, QString("cardscreen_%1_betting").arg(dt ? "lh" : "bjl")).isEmpty());
        r.answerNext(wonEp(dt), "ok#1095#95#");
        QVERIFY(r.poll(stateText(dt, 5, 0, dt ? "10110" : "1102")));
        r.clock.frames(36);
        QVERIFY(r.answered(wonEp(dt), 1, r.screen()));
        r.clock.frames(6);
        img = test::renderStage(&r.stage);
        QVERIFY(!test::savePng(img, QString("cardscreen_%1_result").arg(dt ? "lh" : "bjl")).isEmpty());
    }
};

QTEST_MAIN(TestCardScreen)
#include "test_cardscreen.moc"
