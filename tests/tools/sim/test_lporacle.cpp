// The simulator's roulette table against the client's roulette rules: the spots each number wins,
// table to table, and a board's bet sent over loopback with the answers applied.
#include "games/spots.h"
#include "sim/board.h"
#include "sim/world.h"
#include "support/form/formfields.h"
#include "support/sim/simboard.h"
#include "support/sim/simfixture.h"
#include "tables/roulette/rules/lpfixture.h"
#include "tables/roulette/rules/lpwire.h"

#include <QHash>
#include <QtTest>

using namespace lt;
using lt::test::SimFixture;
using lt::test::textFields;

Q_DECLARE_METATYPE(lt::LpNotice)

namespace {

const sim::Board& simBoard() { return sim::boardOf(sim::Game::Roulette); }

// The simulator's spot for a client spot, found through the wire: its group's request variable and,
// in a list, its key. -1 when the simulator has none or more than one.
int simSpotOf(const QString& field) {
    const spots::LpBetGroup& g = spots::lpGroupOf(field);
    if (g.list) return sim::boardSpotOfItem(sim::Game::Roulette, g.variable, field.mid(3));
    return test::simSpotOfAmount(sim::Game::Roulette, g.variable);
}

// Simulator spot -> client field.
const QHash<int, QString>& clientFieldOf() {
    static const QHash<int, QString> m = [] {
        QHash<int, QString> out;
        for (const QString& f : spots::lpFields()) out.insert(simSpotOf(f), f);
        return out;
    }();
    return m;
}

QString fieldNamed(int simSpot) {
    return clientFieldOf().value(simSpot, "simulator only: " + simBoard().spots[simSpot].name);
}

// A logged-in player at table 21 two seconds into a round's betting, with a client board over a
// session that knows what the simulator knows.
struct Loop {
    SimFixture server;
    test::LpFixture client;

    Loop() {
        server.sim().openSession("DEMO1");
        const sim::Table* t = server.sim().world().table(21);
        server.time().set(t->roundStart + t->roundLength);
        server.sim().world();
        server.time().set(t->roundStart + 2000);
        QCOMPARE(server.sim().world().phase(21), sim::Phase::Betting);
        client.session->usid = "DEMO1";
        client.session->money_left = server.sim().account("DEMO1")->balance;
        client.round.blid = t->round;
    }

    // One click per stake, the chip being the stake; false at the first refused click.
    bool place(const QList<std::pair<QString, int>>& stakes) {
        for (const auto& [field, chip] : stakes) {
            client.round.whileMoney = chip;
            if (!client.board->click(field, client.round).passed) return false;
        }
        return true;
    }

    // Confirm; the request it builds is posted and the answer returned ("" when Confirm refused).
    QString confirm() {
        const LpConfirm c = client.board->bt_enter_pre(client.round);
        if (!c.outcome.passed) return {};
        return test::postAndWait(server.url(lpbet::kEndpoint), c.request).results;
    }
};

// 290 in all on straight-up 17, the splits 5/8 and 5/6, the trio 0/2/3, the first four, dozen 3 and red.
const QList<std::pair<QString, int>> kStakes{{"zm_17", 100},    {"zm_0508", 50},     {"zm_0506", 30},
                                             {"zm_000203", 20}, {"zm_00010203", 20}, {"col3st", 30},
                                             {"red_bet", 40}};
const QString kConfirmed = "zm_17=100,zm_0506=30,zm_0508=50,zm_000203=20,zm_00010203=20,col3st=30,red_bet=40";

}  // namespace

class TestLpOracle : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(qputenv("QT_LOGGING_RULES", "lt.sim.debug=false")); }

    // Both boards hold the same 157 spots under the same variables and keys, and the simulator's
    // answer carries the variables in the order of the client's answer fields.
    void sameSpots() {
        QCOMPARE(clientFieldOf().size(), 157);
        QVERIFY(!clientFieldOf().contains(-1));
        QCOMPARE(simBoard().spots.size(), 157);
        QCOMPARE(simBoard().variables.size(), spots::lpBetGroups().size());
        for (int i = 0; i < spots::lpBetGroups().size(); ++i) {
            QCOMPARE(simBoard().variables[i], spots::lpBetGroups()[i].variable);
            QCOMPARE(spots::lpBetGroups()[i].answerField, 3 + i);
        }
    }

    void winners_data() {
        QTest::addColumn<int>("number");
        for (int n = 0; n <= 36; ++n) QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    // The spots the simulator pays on a number are those whose numbers hold it on the client's board,
    // each returning 36 / (numbers it covers) for 1.
    void winners() {
        QFETCH(int, number);
        QStringList paid, covered;
        for (int i = 0; i < simBoard().spots.size(); ++i)
            if (sim::boardWins(sim::Game::Roulette, i, number))
                paid << fieldNamed(i) + " returns " +
                            QString::number(sim::boardReturn(sim::Game::Roulette, i, number, 1));
        for (const QString& f : spots::lpFields())
            if (spots::lpNumbersOf(f).contains(number))
                covered << f + " returns " + QString::number(36 / spots::lpNumbersOf(f).size());
        paid.sort();
        covered.sort();
        QCOMPARE(paid, covered);
    }

    // Confirm's request reaches the simulator with its variables in order; the accepted answer sets
    // the confirmed amounts, balance, total and rows; a fresh board asking for the round's confirmed
    // bets is given the same.
    void acceptedBet() {
        Loop loop;
        QVERIFY(loop.place(kStakes));
        const QString results = loop.confirm();
        QVERIFY(results.startsWith("ok^"));

        const QList<sim::SimRequest> sent = loop.server.sim().received(lpbet::kEndpoint);
        QCOMPARE(sent.size(), 1);
        const QString blid = QString::number(loop.client.round.blid);
        const FormFields expected{{"Usid", "DEMO1"},
                                  {"GameType", "11"},
                                  {"Tbid", "21"},
                                  {"Blid", blid},
                                  {"Xh", "10000"},
                                  {"DirectBet", "17#100|"},
                                  {"SeparateBet", "0508#50|0506#30|"},
                                  {"StreetBet", "0"},
                                  {"AngleBet", "0"},
                                  {"LineBet", "0"},
                                  {"ThreeBet", "000203#20|"},
                                  {"FourBet", "20"},
                                  {"FristRow", "0"},
                                  {"SndRow", "0"},
                                  {"ThrRow", "0"},
                                  {"FristCol", "0"},
                                  {"SndCol", "0"},
                                  {"ThrCol", "30"},
                                  {"RedBet", "40"},
                                  {"BlackBet", "0"},
                                  {"OddBet", "0"},
                                  {"EvenBet", "0"},
                                  {"LowBet", "0"},
                                  {"HightBet", "0"},
                                  {"Hl", "1"}};
        QCOMPARE(textFields(sent[0].fields), expected);

        const double balance = loop.server.sim().account("DEMO1")->balance;
        QCOMPARE(balance, 100000.0 - 290);
        const QList<LpBetRow> rows{{"17", 100},     {"5&6", 30},    {"5&8", 50}, {"0&2&3", 20},
                                   {"0&1&2&3", 20}, {"Dozen3", 30}, {"Red", 40}};
        const LpBetOutcome o = loop.client.board->betAnswer(results, loop.client.round);
        QVERIFY2(o.applied, qPrintable(o.error));
        QCOMPARE(o.notice, (LpNotice{LpClip::XzOkBig, "xzok_en"}));
        QCOMPARE(loop.client.amounts(), kConfirmed);
        QCOMPARE(loop.client.board->slip().pendingTotal(), qint64(0));
        QCOMPARE(loop.client.session->money_left, balance);
        QCOMPARE(loop.client.session->money_output, 290.0);
        QCOMPARE(o.xz_current, 290.0);
        QCOMPARE(o.rows, rows);

        test::LpFixture again;
        again.session->usid = "DEMO1";
        const LpRequestIds ids = lpRequestIds(*again.session, 21, loop.client.round.blid);
        const QString money =
            test::postAndWait(loop.server.url(lpbetmoney::kEndpoint), lpbetmoney::request(ids)).results;
        const LpBetOutcome m = again.board->betMoneyAnswer(money);
        QVERIFY2(m.applied, qPrintable(m.error));
        QCOMPARE(again.amounts(), kConfirmed);
        QCOMPARE(again.session->money_left, balance);
        QCOMPARE(m.xz_current, 290.0);
        QCOMPARE(m.rows, rows);
    }

    void refusedBet_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("results");  // the answer the simulator gives
        QTest::addColumn<LpNotice>("notice");
        QTest::addColumn<bool>("failed");  // the board stays off until the next Betting
        QTest::newRow("ok alone") << "ok"
                                  << "ok" << LpNotice{LpClip::StopInfo, "xz_no_en"} << false;
        QTest::newRow("table limit") << "max"
                                     << "max" << LpNotice{LpClip::Killyou, "max_en"} << false;
        QTest::newRow("balance short") << "no2"
                                       << "no2" << LpNotice{LpClip::Killyou, "userLimit_en"} << false;
        QTest::newRow("a key naming no spot")
            << "badKey"
            << "ok^1^999^17#500|^0105#50|^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^"
            << LpNotice{LpClip::Killyou, "kill2_en"} << true;
    }
    // After an accepted bet, a second one is refused: its notice plays, its chips go, and the
    // confirmed amounts, balance and total stay those of the first.
    void refusedBet() {
        QFETCH(QString, cause);
        QFETCH(QString, results);
        QFETCH(LpNotice, notice);
        QFETCH(bool, failed);
        Loop loop;
        QVERIFY(loop.place(kStakes));
        QVERIFY(loop.client.board->betAnswer(loop.confirm(), loop.client.round).applied);
        const double balance = loop.client.session->money_left;

        QVERIFY(loop.place({{"zm_0003", 10}}));
        if (cause == "max") loop.server.sim().world().table(21)->totalLimit = 1;
        if (cause == "no2") loop.server.sim().account("DEMO1")->balance = 5;
        if (cause == "ok" || cause == "badKey") loop.server.sim().overrideNext(lpbet::kEndpoint, results);
        QCOMPARE(loop.confirm(), results);

        const LpBetOutcome o = loop.client.board->betAnswer(results, loop.client.round);
        QVERIFY(!o.applied);
        QVERIFY(o.hideXzOk);
        QCOMPARE(o.notice, notice);
        QCOMPARE(o.failed, failed);
        QCOMPARE(loop.client.amounts(), kConfirmed);
        QCOMPARE(loop.client.board->slip().pendingTotal(), qint64(0));
        QCOMPARE(loop.client.session->money_left, balance);
        QCOMPARE(loop.client.session->money_output, 290.0);
    }
};

QTEST_GUILESS_MAIN(TestLpOracle)
#include "test_lporacle.moc"
