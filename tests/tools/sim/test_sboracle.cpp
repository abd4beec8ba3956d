// The simulator's sic bo table against the client's sic bo rules: the spots each throw wins, table to
// table, and a board's bet sent over loopback with its answer applied.
#include "games/spots.h"
#include "shell/state/session.h"
#include "sim/board.h"
#include "sim/simulator.h"
#include "sim/world.h"
#include "support/form/formfields.h"
#include "support/sim/simboard.h"
#include "support/sim/simfixture.h"
#include "tables/sicbo/rules/board.h"
#include "tables/sicbo/rules/dice.h"
#include "tables/sicbo/rules/sbwire.h"

#include <QHash>
#include <QtTest>

using namespace lt;
using namespace lt::sicbo;
using lt::test::names;
using lt::test::SimFixture;
using lt::test::textFields;

namespace {

constexpr int kTable = 31;

const sim::Board& simBoard() { return sim::boardOf(sim::Game::SicBo); }

// The simulator's spot for a client spot, found through the wire: its request variable and, in a
// list, its key. -1 when the simulator has none or more than one.
int simSpotOf(const QString& spot) {
    const spots::SicboGroup& g = spots::sicboGroupOf(spot);
    if (g.isList) return sim::boardSpotOfItem(sim::Game::SicBo, g.variable, spots::sicboWireKey(spot));
    return test::simSpotOfAmount(sim::Game::SicBo, g.variable);
}

// Simulator spot -> client spot.
const QHash<int, QString>& clientSpotOf() {
    static const QHash<int, QString> m = [] {
        QHash<int, QString> out;
        for (const QString& s : spots::sicboNames()) out.insert(simSpotOf(s), s);
        return out;
    }();
    return m;
}

// The manual clock `at` ms into a round of the table (a later one when that moment has passed).
void intoRound(SimFixture& f, qint64 at) {
    const sim::Table* t = f.sim().world().table(kTable);
    while (t->roundStart + at < f.time().now()) {
        f.time().set(t->roundStart + t->roundLength);
        f.sim().world();
    }
    f.time().set(t->roundStart + at);
    f.sim().world();
}

struct Player {
    SessionState s;
    Board board;
    Round r;
    Player() {
        s.usid = "DEMO3";
        for (const QString& field : spots::limitFields(Game::SicBo))
            s.limit(field) = field.endsWith("_up") ? 1000 : 1;
        s.money_left = 2500;
        s.HueiLi = 1;
        s.TableLimit.at(kTable) = 1e6;
        r.state_id = 1;
        r.realTime = 20;
    }
    void chip(const QString& spot, double value) {
        bool mode = false;
        const Outcome o = board.click(spot, Chip{value, false}, mode, r, s);
        QVERIFY2(o.passed, qPrintable(spot + " " + o.label));
    }
    // "spot=current/confirmed" for every spot holding something, in board order.
    QString amounts() const {
        QStringList out;
        for (const QString& spot : board.slip().spots())
            if (board.amount(spot) || board.confirmed(spot))
                out << QString("%1=%2/%3").arg(spot).arg(board.amount(spot)).arg(board.confirmed(spot));
        return out.join(',');
    }
};

// A logged-in DEMO3 (balance 2500) two seconds into a round, and a board over the same player.
struct Loop {
    SimFixture server;
    Player p;
    int round = 0;
    Loop() {
        server.sim().openSession("DEMO3");
        intoRound(server, 2000);
        round = server.sim().world().table(kTable)->round;
    }
    // Confirm; its request posted, the answer returned ("" when Confirm refused).
    QString confirm() {
        if (!p.board.confirm(p.r, p.s).passed) return {};
        return test::postAndWait(server.url(sbbet::kEndpoint),
                                 sbbet::request(betIds(p.s, kTable, round), p.board.slip()))
            .results;
    }
};

const QString kConfirmed =
    "big=100/100,short_12=50/50,short_34=50/50,dices_all=30/30,points_10=20/20,three_5=10/10";

}  // namespace

class TestSbOracle : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(qputenv("QT_LOGGING_RULES", "lt.sim.debug=false")); }

    // Both boards hold the same 52 spots under the same variables and keys, and the simulator's answer
    // carries the variables in the order of the client's answer fields (odd before even).
    void sameSpots() {
        QCOMPARE(clientSpotOf().size(), 52);
        QVERIFY(!clientSpotOf().contains(-1));
        QCOMPARE(simBoard().spots.size(), 52);
        for (const spots::SicboGroup& g : spots::sicboGroups())
            QCOMPARE(3 + simBoard().variables.indexOf(g.variable), g.answerField);
    }

    void winners_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b)
                for (int c = 1; c <= 6; ++c) QTest::addRow("%d%d%d", a, b, c) << a << b << c;
    }
    // Every ordered throw, table to table: the spots the simulator pays are the spots the dice rule
    // lights. On a triple the points lose too, with big, small, odd and even.
    void winners() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QStringList paid;
        for (int i = 0; i < simBoard().spots.size(); ++i)
            if (sim::boardWins(sim::Game::SicBo, i, a * 100 + b * 10 + c))
                paid << clientSpotOf().value(i, "simulator only: " + simBoard().spots[i].name);
        const std::optional<Throw> t = throwOf(a, b, c);
        QVERIFY(t);
        QStringList lit = litSpots(*t);
        paid.sort();
        lit.sort();
        QCOMPARE(paid, lit);
    }

    // Confirm's request reaches the simulator with its variables in order; the accepted answer gives
    // the board's confirmed amounts, the balance, the total and the rows; the round's bet-money answer
    // says the same.
    void acceptedBet() {
        Loop loop;
        Player& p = loop.p;
        p.chip("big", 100);
        p.chip("short_34", 50);
        p.chip("short_12", 50);
        p.chip("points_10", 20);
        p.chip("dices_all", 30);
        p.chip("three_5", 10);
        const QString results = loop.confirm();
        QCOMPARE(p.s.repeatBets.at("short_34_tmp"), 50);

        const QList<sim::SimRequest> got = loop.server.sim().received(sbbet::kEndpoint);
        QCOMPARE(got.size(), 1);
        const FormFields recorded = textFields(got[0].fields);
        QCOMPARE(names(recorded), (QStringList{"Usid", "GameType", "Tbid", "Bl", "Xh", "Big", "Small", "Even",
                                               "Odd", "AllDices", "ThreeForces", "NineWayGards", "Pairs",
                                               "SurroundDices", "Points", "Hl"}));
        QCOMPARE(recorded, sbbet::request(betIds(p.s, kTable, loop.round), p.board.slip()));
        QCOMPARE(got[0].value("Bl"), QString::number(loop.round));
        QCOMPARE(got[0].value("NineWayGards"), QString("1,2#50|3,4#50|"));  // board order
        QCOMPARE(got[0].value("Points"), QString("10#20|"));

        const Parsed<sbbet::Reply> reply = sbbet::parse(results);
        QVERIFY2(reply.ok() && reply->form == sbbet::Form::Accepted, qPrintable(results));
        applyBets(reply->bets, p.s, p.board);
        QCOMPARE(p.s.money_left, 2240.0);
        QCOMPARE(p.s.money_left, loop.server.sim().account("DEMO3")->balance);
        QCOMPARE(p.s.money_output, 260.0);
        QCOMPARE(reply->bets.roundTotal, 260.0);
        QCOMPARE(p.amounts(), kConfirmed);
        QCOMPARE(reply->bets.rows, (QList<SbRow>{{"Big", "100"},
                                                 {"All Dices", "30"},
                                                 {"three | 5", "10"},
                                                 {"short | 12", "50"},
                                                 {"short | 34", "50"},
                                                 {"points | 10", "20"}}));

        const test::PostAnswer money = test::postAndWait(
            loop.server.url(sbbetmoney::kEndpoint), sbbetmoney::request(betIds(p.s, kTable, loop.round)));
        const Parsed<std::optional<SbBets>> m = sbbetmoney::parse(money.results);
        QVERIFY2(m.ok() && m->has_value(), qPrintable(money.results));
        QCOMPARE((*m)->amounts, reply->bets.amounts);
        QCOMPARE((*m)->rows, reply->bets.rows);
    }

    void listItem_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("applied");
        QTest::newRow("faces ascending") << "1,2#100|" << true;
        QTest::newRow("larger face first") << "2,1#100|" << false;
    }
    // An answer to a second bet whose short list names short_12 as "2,1" names no spot: it is a parse
    // error, and the board, its pending chip and the balance stay as the first answer left them.
    void listItem() {
        QFETCH(QString, item);
        QFETCH(bool, applied);
        Loop loop;
        Player& p = loop.p;
        p.chip("big", 100);
        p.chip("short_12", 50);
        const Parsed<sbbet::Reply> first = sbbet::parse(loop.confirm());
        QVERIFY(first.ok() && first->form == sbbet::Form::Accepted);
        applyBets(first->bets, p.s, p.board);
        p.chip("odd", 40);
        const QString answer = "ok^2000^500^100^0^40^0^0^0^" + item + "^0^0^0^";
        loop.server.sim().overrideNext(sbbet::kEndpoint, answer);
        QCOMPARE(loop.confirm(), answer);
        const Parsed<sbbet::Reply> reply = sbbet::parse(answer);
        const sbbet::Reaction act = sbbet::react(reply);
        QCOMPARE(act.apply, applied);
        if (applied) {
            applyBets(reply->bets, p.s, p.board);
            QCOMPARE(p.amounts(), QString("big=100/100,odd=40/40,short_12=100/100"));
            QCOMPARE(p.s.money_left, 2000.0);
            return;
        }
        QVERIFY(!reply.ok());
        QCOMPARE(act.kind, QString("kill2_"));
        QVERIFY(!act.enableIfBetting);
        QCOMPARE(p.amounts(), QString("big=100/100,odd=40/0,short_12=50/50"));
        QCOMPARE(p.s.money_left, 2350.0);
        QCOMPARE(p.s.money_output, 150.0);
    }
};

QTEST_GUILESS_MAIN(TestSbOracle)
#include "test_sboracle.moc"
