// Bets at the card tables in the client rig against the simulator: chips on the spots, Confirm with
// its request, the bet answer's forms, Repeat and Cancel, one bet per Confirm, and a bet that outlives
// the screen.
#include "cardrig.h"
#include "utils/betting/chipoverlay.h"

#include <QtTest>
#include <numeric>

using namespace lt;
using namespace lt::test::card;

namespace {

const char* betEp(bool dt) { return dt ? "lh_bet.jsp" : "bjl_bet.jsp"; }

// Wide limits, a large balance and table limit, so that only what a test changes decides.
void setLimits(Rig& r) {
    Menu& m = *r.menu;
    for (const QString& f : CardLimits::fieldNames())
        m.limits.at(f) =
            f.endsWith("_up") ? (f.startsWith("money_zx") || f.startsWith("lhLimit_lh") ? 10000 : 5000) : 10;
    m.limits.at("money_up") = m.limits.at("lhLimit_up") = 100000;
    m.TableLimit.at(r.dt ? 5 : 1) = 1e9;
    m.money_left = 100000;
    m.HueiLi = 1;
    m.userInfo = 1;
}

// Sits down and opens betting for 20 s with a chip of 100.
bool betting(Rig& r) {
    if (!r.enter() || !r.entryAnswered()) return false;
    setLimits(r);
    if (!r.poll(stateText(r.dt, 1, 20, r.dt ? "00000" : "0000"))) return false;
    r.screen()->whileMoney = 100;
    r.screen()->bMaxFlag = false;
    return r.screen()->controlsEnabled();
}

// An accepted answer: balance, total, then the amounts in answer order.
QString accepted(bool dt, double balance, int total, const QHash<QString, int>& amounts) {
    QString s = QString("ok#%1#%2#").arg(balance).arg(total);
    for (const QString& spot : spots::cardAnswerOrder(dt ? Game::DragonTiger : Game::Baccarat))
        s += QString::number(amounts.value(spot)) + "#";
    return s;
}

QStringList names(const sim::SimRequest& q) {
    QStringList n;
    for (const auto& f : q.fields) n << QString::fromUtf8(f.first);
    return n;
}

}  // namespace

class TestCardBets : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Two chips on the first spot and Confirm: the repeat memory is written, the controls go off,
    // one request carries the variables in order with the pending stake as whole text, a second
    // Confirm sends nothing; the accepted answer confirms the stake, shows the total and the bet list
    // and brings the controls back while betting lasts.
    void confirmSendsOnce_data() { gamesData(); }
    void confirmSendsOnce() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        const QString first = dt ? "Tiger" : "Player";
        QVERIFY(r.click(spotPath(dt, "a_1")));
        QVERIFY(r.click(spotPath(dt, "a_1")));
        QCOMPARE(s->slip.amount(first), 200);
        QCOMPARE(s->betXG->child("a1_kuang")->currentLabel(), QString("show"));
        if (!dt) {
            QVERIFY(!r.click(spotPath(dt, "a_4")));  // Small and Big take no clicks
            QVERIFY(!r.click(spotPath(dt, "a_5")));
        }
        r.sim.sim().setFault(betEp(dt), sim::Fault::Hold);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(!s->controlsEnabled());
        QVERIFY(!r.click(toolPath(dt, "bt_enter_pre")));
        s->bt_enter_preHandler();  // even past the disabled button
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        QCOMPARE(r.menu->tmp(first + QString::number(s->tbid) + "_tmp"), 200);
        const sim::SimRequest q = r.sim.sim().received(betEp(dt)).constFirst();
        QStringList order =
            dt ? QStringList{"Usid", "GameType", "Tbid", "Xhid", "Blid", "Xh"}
               : QStringList{"Usid", "Areaid", "Serialid", "GameType", "Tbid", "Xhid", "Blid", "Xh"};
        order << spots::cardBetOrder(s->cardGame()) << "Hl";
        QCOMPARE(names(q), order);
        QCOMPARE(q.value(first), QString("200"));
        QCOMPARE(q.value("Tie"), QString("0"));
        QCOMPARE(q.value("Xh"), QString("10000"));
        QCOMPARE(s->killNum(), 0);
        r.sim.sim().clearFaults();
        r.answerNext(betEp(dt), accepted(dt, 99800, 200, {{first, 200}}));
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(betEp(dt), 1));
        QCOMPARE(r.requests(betEp(dt)), 1);
        QCOMPARE(s->slip.confirmed(first), 200);
        QCOMPARE(s->slip.pendingTotal(), 0);
        QCOMPARE(s->xz_current, 200.0);
        QCOMPARE(r.menu->money_left, 99800.0);
        QCOMPARE(r.info("_money_output"), QString("200"));
        QCOMPARE(r.info("_money_left"), QString("99800"));
        QCOMPARE(s->dataArr, QList<BetInfoRow>({{first, "200"}}));
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("xzok_en"));
        QVERIFY(s->controlsEnabled());
    }

    // The bet answer's forms reach the screen (every form is read by the card rules): the StopInfo and
    // Killyou notices, and the failure path, which drops the pending chips at dragon tiger only.
    void answerForms_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("kill");
        QTest::addRow("bjl no#") << false << "no#"
                                 << "xz_no_en"
                                 << "hide";
        QTest::addRow("dt max") << true << "max"
                                << ""
                                << "max_en";
        QTest::addRow("bjl ok without total") << false << "ok#5#"
                                              << ""
                                              << "kill2_en";
        QTest::addRow("dt ok without total") << true << "ok#5#"
                                             << ""
                                             << "kill2_en";
    }
    void answerForms() {
        QFETCH(bool, dt);
        QFETCH(QString, results);
        QFETCH(QString, stop);
        QFETCH(QString, kill);
        Rig r(dt);
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        QVERIFY(r.click(spotPath(dt, "a_3")));
        QCOMPARE(s->slip.pendingTotal(), 100);
        const double balance = r.menu->money_left;
        r.answerNext(betEp(dt), results);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1));
        // The failure path drops the pending chips at dragon tiger only (baccarat at the countdown's end).
        QCOMPARE(s->slip.total(), results == "ok#5#" && !dt ? 100 : 0);
        QCOMPARE(r.menu->money_left, balance);
        if (!stop.isEmpty()) QCOMPARE(s->_stop->currentLabel(), stop);
        QCOMPARE(r.killLabel(), kill);
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("hide"));
    }

    // An "ok" bet answer whose money is not finite: nothing of it is applied, the failure notice
    // plays, and the confirmed bets are asked again, so the board shows what the server holds.
    void unreadableOkBet_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("results");
        for (bool dt : {false, true}) {
            const char* g = dt ? "table 5" : "table 1";
            QTest::addRow("%s balance NaN", g) << dt << "ok#NaN#100#100#";
            QTest::addRow("%s total Infinity", g) << dt << "ok#900#Infinity#100#";
            QTest::addRow("%s amount 1e309", g) << dt << "ok#900#100#1e309#";
        }
    }
    void unreadableOkBet() {
        QFETCH(bool, dt);
        QFETCH(QString, results);
        const QString first = dt ? "Tiger" : "Player";
        Rig r(dt);
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        const double balance = r.menu->money_left;
        const int asked = r.requests(betMoneyEp(dt));
        QVERIFY(r.click(spotPath(dt, "a_1")));
        r.answerNext(betEp(dt), results);
        r.sim.sim().setFault(betMoneyEp(dt), sim::Fault::Hold);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1, r.menu));
        QCOMPARE(r.killLabel(), QString("kill2_en"));
        QCOMPARE(r.menu->money_left, balance);
        QCOMPARE(s->xz_current, 0.0);
        QCOMPARE(s->slip.confirmed(first), 0);
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);  // the confirmed bets, asked again
        // Released, the simulator answers from its own book: it took no bet, and its balance shows.
        const double held = 54321;
        r.sim.sim().account(r.menu->usid)->balance = held;
        r.sim.sim().clearFaults();
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(betMoneyEp(dt), asked + 1, s));
        QCOMPARE(r.menu->money_left, held);
        QCOMPARE(s->slip.confirmed(first), 0);
        QCOMPARE(s->xz_current, 0.0);
    }

    // Confirmed-bets and winnings answers whose money is not finite change nothing: balance, round
    // total and confirmed amounts stay as they were.
    void moneyAnswersNotFinite_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("results");
        for (bool dt : {false, true}) {
            const char* g = dt ? "table 5" : "table 1";
            const QString money = betMoneyEp(dt), won = dt ? "lh_won_money.jsp" : "bjl_won_money.jsp";
            QTest::addRow("%s confirmed, balance Infinity", g) << dt << money << "ok#Infinity#0#0#";
            QTest::addRow("%s confirmed, total -1e309", g) << dt << money << "ok#500#-1e309#0#";
            QTest::addRow("%s confirmed, amount NaN", g) << dt << money << "ok#500#100#NaN#";
            QTest::addRow("%s confirmed, 400 digits", g) << dt << money << "ok#" + QString(400, '9') + "#0#";
            QTest::addRow("%s winnings, balance NaN", g) << dt << won << "ok#NaN#50#";
            QTest::addRow("%s winnings, 1e309 won", g) << dt << won << "ok#500#1e309#";
        }
    }
    void moneyAnswersNotFinite() {
        QFETCH(bool, dt);
        QFETCH(QString, endpoint);
        QFETCH(QString, results);
        const QString first = dt ? "Tiger" : "Player";
        Rig r(dt);
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        QVERIFY(r.click(spotPath(dt, "a_1")));
        r.answerNext(betEp(dt), accepted(dt, 900, 100, {{first, 100}}));
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1, r.menu));
        QCOMPARE(s->slip.confirmed(first), 100);
        const int before = r.requests(endpoint);
        r.answerNext(endpoint, results);
        if (endpoint == betMoneyEp(dt))
            s->connGetXZ();
        else
            s->connGetResultMoney();
        QVERIFY(r.answered(endpoint, before + 1, s));
        QCOMPARE(r.menu->money_left, 900.0);
        QCOMPARE(s->xz_current, 100.0);
        QCOMPARE(s->slip.confirmed(first), 100);
        QCOMPARE(r.menu->money_won, 0.0);
    }

    // The simulator drops the connection after reading the bet: it has exactly one, the player sees
    // the failure notice.
    void droppedBet_data() { gamesData(); }
    void droppedBet() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(betting(r));
        QVERIFY(r.click(spotPath(dt, "a_2")));
        r.sim.sim().setFault(betEp(dt), sim::Fault::Hold);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        r.sim.sim().dropHeld();
        QVERIFY(r.answered(betEp(dt), 1));
        QCOMPARE(r.requests(betEp(dt)), 1);
        QCOMPARE(r.killLabel(), QString("kill2_en"));
        QVERIFY(!r.screen()->betInFlight());
    }

    // Leaving the table while the simulator holds a bet: the bet is not aborted, the simulator
    // answers it whole, and nothing in the client changes afterwards.
    void betSurvivesLeaving_data() { gamesData(); }
    void betSurvivesLeaving() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(betting(r));
        QVERIFY(r.click(spotPath(dt, "a_1")));
        QVERIFY(r.click(spotPath(dt, "a_3")));
        r.sim.sim().setFault(betEp(dt), sim::Fault::Hold);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        QVERIFY(r.click(toolPath(dt, "bt_back")));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        const double balance = r.menu->money_left;
        const double output = r.menu->money_output;
        QCOMPARE(r.sim.sim().heldCount(), 1);  // still open
        r.sim.sim().clearFaults();
        r.answerNext(betEp(dt), accepted(dt, 1, 200, {{dt ? "Tiger" : "Player", 100}, {"Tie", 100}}));
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(betEp(dt), 1));
        const sim::SimRequest q = r.sim.sim().received(betEp(dt)).constFirst();
        QCOMPARE(q.value(dt ? "Tiger" : "Player"), QString("100"));
        QCOMPARE(q.value("Tie"), QString("100"));
        QCOMPARE(r.requests(betEp(dt)), 1);
        QCOMPARE(r.menu->money_left, balance);
        QCOMPARE(r.menu->money_output, output);
        QCOMPARE(r.current(), QString("select_tb"));
    }

    // Repeat restores the last Confirm's stakes across leaving and re-entering the table; Cancel
    // keeps the confirmed ones.
    void repeatAcrossLeaving_data() { gamesData(); }
    void repeatAcrossLeaving() {
        QFETCH(bool, dt);
        const QString first = dt ? "Tiger" : "Player";
        Rig r(dt);
        QVERIFY(betting(r));
        QVERIFY(r.click(spotPath(dt, "a_1")));
        QVERIFY(r.click(spotPath(dt, "a_1")));
        QVERIFY(r.click(spotPath(dt, "a_3")));
        r.answerNext(betEp(dt), "no#");
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1));
        QCOMPARE(r.screen()->slip.total(), 0);
        QVERIFY(r.click(toolPath(dt, "bt_back")));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        // Back at the table; a stake of 100 on the first spot was confirmed meanwhile.
        for (int i = 0; i < 2; ++i)  // the entry's and the betting round's confirmed bets
            r.answerNext(betMoneyEp(dt), accepted(dt, 5000, 100, {{first, 100}}));
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        QCOMPARE(s->slip.confirmed(first), 100);
        QVERIFY(r.click(toolPath(dt, "bt_repeat")));
        QCOMPARE(s->slip.amount(first), 200);
        QCOMPARE(s->slip.amount("Tie"), 100);
        const QList<int> chips = s->bjlChipMC->chipsOf(first);
        QCOMPARE(std::accumulate(chips.begin(), chips.end(), 0), 200);
        QVERIFY(r.click(toolPath(dt, "bt_cancel")));
        QCOMPARE(s->slip.amount(first), 100);
        QCOMPARE(s->slip.amount("Tie"), 0);
        // Outside betting Repeat does nothing.
        QVERIFY(r.poll(stateText(dt, 2, 0, dt ? "00000" : "0000")));
        QVERIFY(r.click(toolPath(dt, "bt_repeat")));
        QCOMPARE(s->slip.amount(first), 100);
    }

    // A confirmed-bets answer whose request left before the last accepted bet answer changes nothing.
    void staleConfirmedBets_data() { gamesData(); }
    void staleConfirmedBets() {
        QFETCH(bool, dt);
        const QString first = dt ? "Tiger" : "Player";
        Rig r(dt);
        QVERIFY(betting(r));
        CardTable* s = r.screen();
        const int before = r.requests(betMoneyEp(dt));
        r.sim.sim().setFault(betMoneyEp(dt), sim::Fault::Hold);
        s->connGetXZ();
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        QVERIFY(r.click(spotPath(dt, "a_1")));
        r.answerNext(betEp(dt), accepted(dt, 900, 100, {{first, 100}}));
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1, r.menu));
        QCOMPARE(s->slip.confirmed(first), 100);
        r.sim.sim().clearFaults();
        r.answerNext(betMoneyEp(dt), accepted(dt, 1000, 0, {}));
        r.sim.sim().releaseHeld();
        QVERIFY(r.answered(betMoneyEp(dt), before + 1, s));
        QCOMPARE(s->slip.confirmed(first), 100);
        QCOMPARE(s->xz_current, 100.0);
        QCOMPARE(r.menu->money_left, 900.0);
    }

    // Against the simulator's own rounds: a bet accepted by the game server is debited, shown as the
    // round total and in the bet list, settled, and the new balance is the lobby's.
    void realRound_data() { gamesData(); }
    void realRound() {
        QFETCH(bool, dt);
        Rig r(dt, false);
        const int table = dt ? 5 : 1;
        auto step = [&](int ms) {
            r.sim.time().advance(ms);
            if (dt)
                r.clock.frames(12);
            else
                r.clock.ms(2000);
            return r.answered(stateEp(dt), r.requests(stateEp(dt)), r.screen());
        };
        // Sit down just before a round opens, so that betting is seen from its start.
        for (int i = 0; i < 400 && r.sim.sim().world().phase(table) == sim::Phase::Betting; ++i)
            r.sim.time().advance(500);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        CardTable* s = r.screen();
        for (int i = 0; i < 200 && !(s->round.state_id == 1 && s->countdown.realTime > 5); ++i)
            QVERIFY(step(500));
        QCOMPARE(s->round.state_id, 1);
        QVERIFY(r.answered(betMoneyEp(dt), r.requests(betMoneyEp(dt)), s));
        const double before = r.sim.sim().account("DEMO1")->balance;
        s->whileMoney = 0;
        s->bMaxFlag = false;
        const QString spot = dt ? "Dragon" : "Banker";
        s->whileMoney = r.menu->limit(dt ? "lhLimit_lh_down" : "money_zx_down");
        QVERIFY(r.click(spotPath(dt, "a_2")));
        const int stake = s->slip.amount(spot);
        QVERIFY(stake > 0);
        QVERIFY(r.click(toolPath(dt, "bt_enter_pre")));
        QVERIFY(r.answered(betEp(dt), 1));
        QCOMPARE(s->xz_ok_big->currentLabel(), QString("xzok_en"));
        QCOMPARE(s->slip.confirmed(spot), stake);
        QCOMPARE(s->xz_current, double(stake));
        QCOMPARE(s->dataArr, QList<BetInfoRow>({{spot, QString::number(stake)}}));
        QCOMPARE(r.sim.sim().account("DEMO1")->balance, before - stake);
        QCOMPARE(r.menu->money_left, before - stake);
        for (int i = 0; i < 300 && r.requests(wonEp(dt)) == 0; ++i) {
            QVERIFY(step(1000));
            r.clock.frames(36);
        }
        QVERIFY(r.answered(wonEp(dt), 1, s));
        const double settled = r.sim.sim().account("DEMO1")->balance;
        QCOMPARE(r.menu->money_left, settled);
        const int lists = r.requests("select_tb_info.jsp");
        QVERIFY(r.click(toolPath(dt, "bt_back")));
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        QVERIFY(r.answered("select_tb_info.jsp", lists + 1));
        // The lobby's own request is not under the root screen: wait for its answer to be applied.
        QTRY_COMPARE(r.menu->CriteMoney, settled);
        QCOMPARE(r.menu->money_left, settled);
    }
};

QTEST_MAIN(TestCardBets)
#include "test_cardbets.moc"
