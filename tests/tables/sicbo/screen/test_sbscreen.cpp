// The sic bo screen in the client rig against the simulator, on the manual clock: entry and leaving,
// the poll and countdown frames, the state actions with the close-up, settlement with the dice, the
// bets, the controls and the art's geometry.
#include "sbrig.h"

#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "support/stage/geometry.h"
#include "support/stage/stagefixture.h"
#include "tables/sicbo/art/sbart.h"
#include "tables/sicbo/loadban.h"
#include "tables/sicbo/screen/sbcontrols.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/loadbar.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"

#include <QtTest>
#include <algorithm>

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
    // Chips placed and confirmed: one "sb_bet.jsp" with the pending stakes, the answer applied (balance,
    // round total, confirmed amounts, bet list), "xzok_", the board on again; the idle count restarts.
    void bet() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(100);
        QVERIFY(r.click("tb_sb.BetArea.btn_short_13"));
        QVERIFY(r.click("tb_sb.BetArea.btn_big"));
        QVERIFY(r.click("tb_sb.BetArea.btn_points_10"));
        QCOMPARE(s->sbChipMC->chipsOf("big"), QList<int>({100}));
        const double before = r.menu->money_left;
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre1"));
        QVERIFY(!s->boardOn());
        QVERIFY(!r.click("tb_sb.AllButtons.bt_enter_pre"));  // off while the bet is out
        QVERIFY(r.answered(kBet, 1));
        QCOMPARE(r.requests(kBet), 1);
        const sim::SimRequest q = r.sim.sim().received(kBet).last();
        QCOMPARE(q.value("Big"), QString("100"));
        QCOMPARE(q.value("Small"), QString("0"));
        QCOMPARE(q.value("NineWayGards"), QString("1,3#100|"));
        QCOMPARE(q.value("Points"), QString("10#100|"));
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("xzok_en"));
        QCOMPARE(s->board().confirmed("big"), 100);
        QCOMPARE(s->xz_current, 300.0);
        QCOMPARE(r.menu->money_left, before - 300);
        QCOMPARE(r.info("_money_output"), QString("300"));
        QCOMPARE(r.textOf(r.bg() + ".betamount"), QString("300"));
        QCOMPARE(s->dataArr.size(), 3);
        QCOMPARE(s->dataArr.first().Title, QString("Big"));
        QVERIFY(s->boardOn());
        QCOMPARE(s->loop().idle().killNum, 0);
        QCOMPARE(r.menu->repeatBets.at("big_tmp"), 100);
    }

    // The bet's failures: a failure without a status or an HTTP status plays "kill2_" and leaves the
    // board off with its chips; a bet held while the player leaves is sent once and its late answer
    // changes nothing.
    void betFailures_data() {
        QTest::addColumn<int>("how");  // 0 dropped, 1 HTTP status, 2 answer after leaving
        QTest::newRow("no status") << 0;
        QTest::newRow("status") << 1;
        QTest::newRow("after leaving") << 2;
    }
    void betFailures() {
        QFETCH(int, how);
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(100);
        QVERIFY(r.click("tb_sb.BetArea.btn_odd"));
        r.sim.sim().setFault(kBet, how == 1 ? sim::Fault::HttpStatus : sim::Fault::Hold);
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        if (how == 1) {
            QVERIFY(r.answered(kBet, 1));
        } else {
            QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        }
        if (how == 0) {
            r.sim.sim().dropHeld();
            QTRY_VERIFY(r.menu->findChildren<FormRequest*>().isEmpty());
        }
        if (how == 2) {
            const double balance = r.menu->money_left;
            QVERIFY(r.click("tb_sb.AllButtons.bt_back"));
            r.settle();
            QCOMPARE(r.current(), QString("select_tb"));
            r.sim.sim().clearFaults();
            r.sim.sim().releaseHeld();
            QVERIFY(r.answered(kBet, 1));
            QCOMPARE(r.requests(kBet), 1);
            QCOMPARE(r.menu->money_left, balance);  // the answer reached no screen
            return;
        }
        QCOMPARE(s->killyou->currentLabel(), QString("kill2_en"));
        QVERIFY(!s->boardOn());
        QCOMPARE(s->board().amount("odd"), 100);
        QCOMPARE(s->board().confirmed("odd"), 0);
    }

    // Answers that must not undo later ones: a bet-money answer sent before the last bet answer changes
    // nothing; one sent while the player placed chips keeps those chips; an older round-id answer
    // changes nothing.
    void answerOrder() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        const QString none = "ok^100000^0^0^0^0^0^0^0^0^0^0^0^";
        r.sim.sim().addEndpoint(kBetMoney, [&](const sim::SimRequest&) { return sim::SimAnswer(none); });
        r.sim.sim().setFault(kBetMoney, sim::Fault::Hold);
        s->connGetXZ();
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        s->selectChip->chipClick(100);
        QVERIFY(r.click("tb_sb.BetArea.btn_big"));  // placed while it is out
        r.sim.sim().releaseHeld();
        QTRY_VERIFY(s->findChildren<FormRequest*>().isEmpty());
        QCOMPARE(s->board().amount("big"), 100);
        QCOMPARE(s->sbChipMC->chipsOf("big"), QList<int>({100}));
        s->connGetXZ();
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QTRY_COMPARE(s->board().confirmed("big"), 100);
        r.sim.sim().releaseHeld();
        QTRY_VERIFY(s->findChildren<FormRequest*>().isEmpty());
        QCOMPARE(s->board().confirmed("big"), 100);
        QCOMPARE(s->xz_current, 100.0);
        r.sim.sim().clearFaults();
        // Round ids: the newer request's answer first; the older one, answered later, changes nothing.
        int next = 7000;
        r.sim.sim().addEndpoint(
            kGameNum, [&](const sim::SimRequest&) { return sim::SimAnswer(QString("ok#%1#").arg(next++)); });
        r.sim.sim().setFault(kGameNum, sim::Fault::Hold);
        for (int st : {2, 1, 2, 1}) QVERIFY(r.pollTo(stateText(st, 20), st));
        QTRY_COMPARE(r.sim.sim().heldCount(), 2);
        r.sim.sim().clearFaults();
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(s->blid(), 7000);
        QVERIFY(r.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::Received));
        QTRY_COMPARE(r.sim.sim().heldCount(), 0);
        QTest::qWait(50);
        QCOMPARE(s->blid(), 7000);
        QCOMPARE(r.info("_game_num"), QString("7000"));
    }

    // A jump from Betting to Result drops the unconfirmed chips.
    void resultDropsPending() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        s->selectChip->chipClick(10);
        QVERIFY(r.click("tb_sb.BetArea.btn_three_4"));
        QCOMPARE(s->board().amount("three_4"), 10);
        QVERIFY(r.poll(stateText(5, 0, "0")));
        QCOMPARE(s->board().amount("three_4"), 0);
        QVERIFY(!s->sbChipMC->stackOf("three_4"));
        QVERIFY(s->sbChipMC->isVisible());
    }

    // Winnings after a confirmed stake: the texts by language (kn keeps the earlier one), the colours,
    // the balance; an HTTP status plays "net_err_".
    void winnings_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("answer");  // "" for HTTP 500
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("en won") << "en"
                                << "ok#99500#500#"
                                << "You have won"
                                << "#00ffff";
        QTest::newRow("vn lost") << "vn"
                                 << "ok#98900#0#" << QString::fromUtf8("Bạn đã mất") << "#ff0000";
        QTest::newRow("vn won") << "vn"
                                << "ok#99500#500#" << QString::fromUtf8("Bạn đã chiến thắng") << "#00ffff";
        QTest::newRow("kn keeps") << "kn"
                                  << "ok#99500#500#"
                                  << "earlier"
                                  << "#00ffff";
        QTest::newRow("status") << "en"
                                << ""
                                << "earlier"
                                << "";
    }
    void winnings() {
        QFETCH(QString, lng);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        Rig r;
        r.menu->root_lng = lng;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        s->yin_current_txt = "earlier";
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.answered(kGameNum, 2, s) && r.answered(kBetMoney, 2, s));
        s->selectChip->chipClick(100);
        QVERIFY(r.click("tb_sb.BetArea.btn_big"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        r.sim.sim().addEndpoint(kWon, [answer](const sim::SimRequest&) {
            return answer.isEmpty() ? sim::SimAnswer::status(500) : sim::SimAnswer(answer);
        });
        QVERIFY(r.poll(stateText(5, 0, "456")));
        r.clock.frames(24);
        QVERIFY(r.answered(kWon, 1, s));
        QCOMPARE(r.sim.sim().received(kWon).last().value("Blid"), QString::number(s->blid()));
        QCOMPARE(s->yin_current_txt, text);
        if (answer.isEmpty()) {
            QCOMPARE(s->_stop->currentLabel(), "net_err_" + lng);
            QVERIFY(!s->syjg->isVisible());
            return;
        }
        QVERIFY(s->syjg->isVisible());
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
        QCOMPARE(s->syjg->test_txt->color(), colour);
        QCOMPARE(s->syjg->rs_txt->color(), colour);
        QCOMPARE(r.textOf(r.bg() + ".balance"), answer.section('#', 1, 1));
        QCOMPARE(r.textOf(r.bg() + ".win"), answer.section('#', 2, 2));
        QCOMPARE(s->win_sb, QList<double>({4, 5, 6}));
    }

    // The controls: language only while the board is on, HD look, mute, pages, windows, panels.
    void controls() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(!r.click("tb_sb.AllButtons.bt_lng"));
        s->controls().bt_lngHandler();  // unwired with the board
        QCOMPARE(s->lng, QString("en"));
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.click("tb_sb.AllButtons.bt_lng"));
        QCOMPARE(s->lng, QString("cn"));
        QCOMPARE(r.menu->root_lng, QString("cn"));
        QCOMPARE(s->sbbg->currentLabel(), QString("cn"));
        QCOMPARE(r.banner(), QString("start_cn"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_lng"));
        QCOMPARE(s->lng, QString("en"));
        // HD: stream look and back.
        QVERIFY(r.click("tb_sb.AllButtons.bt_hd"));
        QCOMPARE(s->controls().hd, 0);
        QCOMPARE(r.find(r.bg() + ".hd")->currentFrame(), 2);
        QVERIFY(r.click("tb_sb.AllButtons.bt_hd"));
        QCOMPARE(r.find(r.bg() + ".hd")->currentFrame(), 1);
        // Mute: muted at start; the toggle unmutes and mutes again.
        QVERIFY(r.click("tb_sb.AllButtons.stop_sound"));
        QCOMPARE(r.find("tb_sb.VolomOption.stop_sound")->currentLabel(), QString("notPlay"));
        QCOMPARE(r.find("tb_sb.AllButtons.stop_sound.look")->currentLabel(), QString("on"));
        r.sound->clearEvents();
        QVERIFY(r.click("tb_sb.AllButtons.stop_sound"));
        QCOMPARE(r.find("tb_sb.VolomOption.stop_sound")->currentLabel(), QString("play"));
        QVERIFY(r.sound->count(SoundEvent::StopAll) >= 1);
        // Pages: the record link with the language percent-encoded and no account.
        r.menu->root_lng = "en&x";
        QVERIFY(r.click("tb_sb.AllButtons.bt_record"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_exit"));
        r.menu->root_lng = "en";
        QCOMPARE(r.browser.opened().size(), 2);
        QCOMPARE(r.browser.opened().at(0).toString(QUrl::FullyEncoded),
                 r.menu->androidUrl + "report.jsp?lng=en%26x");
        QCOMPARE(r.browser.opened().at(1).toString(), r.menu->androidUrl + "main.jsp?logout=out");
        // The rules page of every language is one of the pages beside the program.
        for (const char* l : {"cn", "tw", "en", "kn", "vn"}) {
            s->lng = l;
            QVERIFY(QFile::exists(QString(LT_SOURCE_DIR) + "/" + s->controls().rulesPage()));
        }
        s->lng = "en";
        // Windows: video line and change table exclude each other; the bet list stays beside.
        QVERIFY(r.click("tb_sb.AllButtons.bt_video"));
        QVERIFY(s->videoSelect);
        QVERIFY(r.click("tb_sb.AllButtons.bt_bet"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_game"));
        QVERIFY(!s->videoSelect && s->changeTable && s->sbBetInfo);
        QCOMPARE(s->children().last(), C(s->changeTable));
        // Panels: the button opens them before the timer, which then leaves them open.
        QVERIFY(r.click(r.bg() + ".btnPool"));
        QCOMPARE(s->controls().imove, 2);
        r.clock.ms(10000);
        QCOMPARE(s->controls().imove, 2);
        QVERIFY(r.click(r.bg() + ".btnPool"));
        QCOMPARE(s->controls().imove, 1);
        QCOMPARE(r.find(r.bg() + ".info1")->currentLabel(), QString("move2"));
    }

    // A video line: the chooser's pick asks "gamevideo.jsp"; the answer rewrites both addresses of the
    // table and nothing else: the running pane keeps its address, the next visit plays the new line.
    void videoLine() {
        Rig r;
        QVERIFY(r.enter());
        SB_Main* s = r.screen();
        r.menu->videoHostName = "HongKong";
        r.menu->BenDi_X.at(31) = "myvideo1";
        r.menu->BenDi_D.at(31) = "myvideo3";
        const QString before = r.menu->DianXin_X.at(31);
        QVERIFY(r.click("tb_sb.AllButtons.bt_video"));
        auto* chooser = qobject_cast<AllVideoSelect*>(s->videoSelect.data());
        QVERIFY(chooser);
        r.answerNext("gamevideo.jsp", "ok|10.0.0.9:1935|");
        QVERIFY(chooser->lineButton(2)->click());
        QVERIFY(r.answered("gamevideo.jsp", 1, s));
        QCOMPARE(r.sim.sim().received("gamevideo.jsp").last().value("HostName"), QString("Thailand"));
        QCOMPARE(r.menu->DianXin_X.at(31), QString("rtmp://10.0.0.9:1935/myvideo1"));
        QCOMPARE(r.menu->DianXin_D.at(31), QString("rtmp://10.0.0.9:1935/myvideo3"));
        QVERIFY(!s->videoSelect);
        QVERIFY(before != r.menu->DianXin_X.at(31));
        QCOMPARE(s->bjlVideoMC->getVideoURL(), before);
    }

    // The panels open by themselves 10 seconds after entry.
    void panelTimer() {
        Rig r;
        QVERIFY(r.enter());
        SB_Main* s = r.screen();
        r.clock.ms(9999);
        QCOMPARE(s->controls().imove, 1);
        r.clock.ms(1);
        QCOMPARE(s->controls().imove, 2);
        r.clock.frames(6);
        QCOMPARE(r.find(r.bg() + ".info1.move01")->pos(), QPointF(4, 30));
        QCOMPARE(r.move("usid"), r.menu->usid);
    }

    // Leaving stops the music, the loop, the timers and the video and removes the windows; coming back
    // starts the music once.
    void leaving() {
        Rig r;
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll(stateText(1, 20)));
        QVERIFY(r.click("tb_sb.AllButtons.bt_bet"));
        QPointer<Clip> window = s->sbBetInfo.data();
        QPointer<Clip> video = s->bjlVideoMC.data();
        auto bgmPlays = [&] {
            r.sound->completeLoads();
            int n = 0;
            for (const SoundEvent& e : r.sound->plays()) n += e.path.contains("bgm");
            return n;
        };
        QCOMPARE(bgmPlays(), 0);  // the first request loads the tune
        r.sound->clearEvents();
        QVERIFY(r.click("tb_sb.AllButtons.bt_back"));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        QVERIFY(r.sound->count(SoundEvent::StopAll) >= 1);
        QVERIFY(!window && !video);
        const int after = r.requests(kState);
        r.clock.ms(20000);
        r.clock.frames(240);
        QTest::qWait(50);
        QCOMPARE(r.requests(kState), after);
        r.sound->clearEvents();
        QVERIFY(r.enter());
        QCOMPARE(bgmPlays(), 1);
    }

    // The art: every stake's amount and bottom chip stand in its own spot only; the marquee covers no
    // spot, no panel and not the close-up.
    void geometry() {
        Rig r;
        QVERIFY(r.enter());
        SB_Main* s = r.screen();
        QList<std::pair<QString, QRectF>> spots;
        for (const QString& name : s->board().slip().spots()) {
            auto* b = s->betArea->find<Button>("btn_" + name);
            QVERIFY2(b, qPrintable(name));
            spots.append({name, b->mapRectToScene(b->boundingRect())});
        }
        // Every spot with a stake of several chips: its amount and its bottom chip stand in it.
        QList<test::SpotArea> areas;
        for (const auto& [name, rect] : spots) {
            QPainterPath path;
            path.addRect(rect);
            areas.append({name, path});
        }
        for (const qint32 amount : {1110, 50000}) {
            QList<test::StakeDrawing> drawn;
            for (const auto& [name, rect] : spots) {
                s->sbChipMC->re_ban_re(name, amount);
                Clip* stack = s->sbChipMC->stackOf(name);
                QVERIFY(stack && stack->numChildren() >= 2);
                drawn.append(
                    {name, test::drawnIn(stack->childAt(0), s), test::drawnIn(stack->childAt(1), s)});
            }
            const QStringList wrong = test::misplacedStakes(areas, drawn);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
        }
        const QRectF marquee = s->gougao->maskRect()->sceneBoundingRect();
        QVERIFY(!marquee.intersects(sbart::kCloseUp));
        for (const auto& [name, rect] : spots) QVERIFY2(!marquee.intersects(rect), qPrintable(name));
        QVERIFY(!marquee.intersects(s->sbbg->findClip("pool1.pool")->sceneBoundingRect()));
        const QRectF video = s->bjlVideoMC->displayMC2()->sceneBoundingRect();
        QVERIFY(video.isValid());
    }
    // The simulator's own rounds: chips placed and confirmed are recorded by the simulator; at the
    // result the sorted dice play, the banner joins them, the strip shows the new throw first and the
    // win or lose notice follows with the simulator's balance. A void round shows "vail_" and no dice.
    void simRounds_data() {
        QTest::addColumn<bool>("voided");
        QTest::newRow("settled") << false;
        QTest::newRow("void") << true;
    }
    void simRounds() {
        QFETCH(bool, voided);
        sim::SimSettings settings;
        settings.voidEvery = voided ? 1 : 0;
        Rig r(false, settings);
        const int table = 31;
        auto& world = r.sim.sim().world();
        for (int i = 0;
             i < 400 && !(world.phase(table) == sim::Phase::Betting && world.secondsLeft(table) > 15); ++i) {
            r.sim.time().advance(500);
            world.advanceTo(r.sim.time().now());
        }
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        SB_Main* s = r.screen();
        QVERIFY(r.poll());
        QCOMPARE(s->state_id(), 1);
        QVERIFY(r.answered(kBetMoney, 1, s));
        s->selectChip->chipClick(100);
        QVERIFY(r.click("tb_sb.BetArea.btn_big"));
        QVERIFY(r.click("tb_sb.BetArea.btn_three_2"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("xzok_en"));
        const int round = world.roundId(table);
        const int roads = r.requests("sbluzi.jsp");
        for (int i = 0; i < 300 && r.requests("sbluzi.jsp") == roads; ++i) {
            r.sim.time().advance(1000);
            QVERIFY(r.poll());
            r.clock.frames(12);
        }
        QVERIFY(r.requests("sbluzi.jsp") > roads);
        QTRY_VERIFY(s->findChildren<FormRequest*>().isEmpty() &&
                    s->loadBan->findChildren<FormRequest*>().isEmpty());
        QCOMPARE(world.roundId(table), round);
        const QString thrown = world.resultCode(table);
        if (voided) {
            QCOMPARE(s->xz_ok_big->currentLabel(), QString("vail_en"));
            QVERIFY(s->win_sb.isEmpty());
            QCOMPARE(r.requests(kWon), 0);
            return;
        }
        QString sorted = thrown;
        std::sort(sorted.begin(), sorted.end());
        QStringList dice;
        for (double d : s->win_sb) dice << QString::number(d);
        QCOMPARE(dice.join(QString()), sorted);
        QCOMPARE(r.banner(), QString("rs_en"));
        QCOMPARE(r.find(QString("tb_sb.Sbresult.dice1_%1").arg(sorted.at(0)))->currentLabel(),
                 QString("play"));
        QCOMPARE(r.find("tb_sb.BetArea.xiaoguo_points_" +
                        QString::number(sorted.at(0).digitValue() + sorted.at(1).digitValue() +
                                        sorted.at(2).digitValue()))
                     ->currentLabel(),
                 sorted.at(0) == sorted.at(2) ? QString("hide") : QString("show"));
        QString newest;
        for (int k = 1; k <= 3; ++k)
            newest +=
                QString::number(r.find(QString("tb_sb.SBBg.luzi_mc.luzi0_mc.dice%1").arg(k))->currentFrame());
        QCOMPARE(newest, thrown);
        QVERIFY(r.answered(kWon, 1, s));
        QCOMPARE(s->syjg->currentLabel(), QString("show"));
        QCOMPARE(s->yin_current_txt, s->yin_current > 0 ? QString("You have won") : QString("You have lost"));
        QCOMPARE(r.menu->money_left, r.sim.sim().account("DEMO1")->balance);
        QCOMPARE(r.textOf(r.bg() + ".balance"), QString::number(r.menu->money_left));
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
        QVERIFY(r.click("tb_sb.AllButtons.bt_lng"));
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "sicbo_betting_cn").isEmpty());
        QVERIFY(r.click("tb_sb.AllButtons.bt_lng"));
        QVERIFY(r.click("tb_sb.AllButtons.bt_enter_pre"));
        QVERIFY(r.answered(kBet, 1));
        QVERIFY(r.poll(stateText(2, 0)));
        r.sim.sim().addEndpoint(kWon,
                                [](const sim::SimRequest&) { return sim::SimAnswer("ok#99800#1500#"); });
        QVERIFY(r.poll(stateText(5, 0, "631")));
        r.clock.frames(24);
        QVERIFY(r.answered(kWon, 1, s));
        r.clock.frames(14);
        QVERIFY(s->syjg->isVisible());
        QCOMPARE(s->win_sb, QList<double>({1, 3, 6}));
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "sicbo_result").isEmpty());
    }
};

QTEST_MAIN(TestSbScreen)
#include "test_sbscreen.moc"
