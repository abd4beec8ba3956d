// The sic bo rules against the simulator: the dice rule and the simulator's payout table name the same
// winning spots, and a board's bet goes over loopback and comes back as the board's confirmed stakes.
#include "games/spots.h"
#include "shell/state/session.h"
#include "sim/board.h"
#include "sim/simulator.h"
#include "sim/world.h"
#include "support/sim/simfixture.h"
#include "tables/sicbo/rules/board.h"
#include "tables/sicbo/rules/dice.h"
#include "tables/sicbo/rules/sbwire.h"

#include <QtTest>

using namespace lt;
using namespace lt::sicbo;
using lt::test::SimFixture;

namespace {

constexpr int kTable = 31;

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

QStringList names(const FormFields& f) {
    QStringList out;
    for (const auto& [k, v] : f) out << k;
    return out;
}

QStringList recordedNames(const sim::SimRequest& r) {
    QStringList out;
    for (const auto& [k, v] : r.fields) out << QString::fromUtf8(k);
    return out;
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
    QString amounts() const {
        QStringList out;
        for (const QString& spot : board.slip().spots())
            if (board.amount(spot) || board.confirmed(spot))
                out << QString("%1=%2/%3").arg(spot).arg(board.amount(spot)).arg(board.confirmed(spot));
        return out.join(',');
    }
};

}  // namespace

class TestSbSim : public QObject {
    Q_OBJECT
private slots:
    // Over all 216 ordered throws, table to table: the spots the simulator pays and the spots the
    // client lights. The points spots too lose on a triple.
    void oracle() {
        const sim::Board& b = sim::boardOf(sim::Game::SicBo);
        QStringList simNames;
        for (const sim::BoardSpot& spot : b.spots) simNames << spot.name;
        QCOMPARE(QSet<QString>(simNames.begin(), simNames.end()),
                 QSet<QString>(spots::sicboNames().begin(), spots::sicboNames().end()));
        for (int a = 1; a <= 6; ++a)
            for (int d2 = 1; d2 <= 6; ++d2)
                for (int d3 = 1; d3 <= 6; ++d3) {
                    const int result = a * 100 + d2 * 10 + d3;
                    QSet<QString> paid;
                    for (qsizetype i = 0; i < b.spots.size(); ++i)
                        if (sim::boardWins(sim::Game::SicBo, int(i), result)) paid << b.spots[i].name;
                    const QStringList lit = litSpots(*throwOf(a, d2, d3));
                    QVERIFY2(paid == QSet<QString>(lit.begin(), lit.end()),
                             qPrintable(QString::number(result) + ": " + lit.join(' ')));
                }
    }

    // A board confirmed and sent: the simulator records the variables in order and its answer gives
    // the board's confirmed amounts and the bet list; a later answer naming no spot changes nothing.
    void betOnLoopback() {
        SimFixture f;
        f.sim().openSession("DEMO3");  // balance 2500
        intoRound(f, 2000);
        const int round = f.sim().world().table(kTable)->round;

        Player p;
        p.chip("big", 100);
        p.chip("short_34", 50);
        p.chip("short_12", 50);
        p.chip("points_10", 20);
        p.chip("dices_all", 30);
        p.chip("three_5", 10);
        QVERIFY(p.board.confirm(p.r, p.s).passed);
        QCOMPARE(p.s.repeatBets.at("short_34_tmp"), 50);

        const FormFields sent = sbbet::request(betIds(p.s, kTable, round), p.board.slip());
        const test::PostAnswer answer = test::postAndWait(f.url(sbbet::kEndpoint), sent);
        QVERIFY(answer.hasResults);
        const QList<sim::SimRequest> got = f.sim().received(sbbet::kEndpoint);
        QCOMPARE(got.size(), 1);
        QCOMPARE(recordedNames(got[0]), (QStringList{"Usid", "GameType", "Tbid", "Bl", "Xh", "Big", "Small",
                                                     "Even", "Odd", "AllDices", "ThreeForces", "NineWayGards",
                                                     "Pairs", "SurroundDices", "Points", "Hl"}));
        QCOMPARE(names(sent), recordedNames(got[0]));
        QCOMPARE(got[0].value("Bl"), QString::number(round));
        QCOMPARE(got[0].value("NineWayGards"), QString("1,2#50|3,4#50|"));
        QCOMPARE(got[0].value("Points"), QString("10#20|"));

        const Parsed<sbbet::Reply> reply = sbbet::parse(answer.results);
        QVERIFY2(reply.ok() && reply->form == sbbet::Form::Accepted, qPrintable(answer.results));
        applyBets(reply->bets, p.s, p.board);
        QCOMPARE(p.s.money_left, 2240.0);
        QCOMPARE(p.s.money_output, 260.0);
        const QString confirmed =
            "big=100/100,short_12=50/50,short_34=50/50,dices_all=30/30,points_10=20/20,three_5=10/10";
        QCOMPARE(p.amounts(), confirmed);
        QCOMPARE(reply->bets.rows, (QList<SbRow>{{"Big", "100"},
                                                 {"All Dices", "30"},
                                                 {"three | 5", "10"},
                                                 {"short | 12", "50"},
                                                 {"short | 34", "50"},
                                                 {"points | 10", "20"}}));

        // The bet-money answer of the round says the same.
        const test::PostAnswer money =
            test::postAndWait(f.url(sbbetmoney::kEndpoint), sbbetmoney::request(betIds(p.s, kTable, round)));
        const Parsed<std::optional<SbBets>> m = sbbetmoney::parse(money.results);
        QVERIFY2(m.ok() && m->has_value(), qPrintable(money.results));
        QCOMPARE((*m)->amounts, reply->bets.amounts);

        // "2,1" names no short spot: the whole answer is refused and the board and balance stay.
        p.chip("odd", 40);
        QVERIFY(p.board.confirm(p.r, p.s).passed);
        f.sim().overrideNext(sbbet::kEndpoint, "ok^2000^500^100^0^40^0^30^5#10|^2,1#100|^0^0^10#20|^");
        const test::PostAnswer broken = test::postAndWait(
            f.url(sbbet::kEndpoint), sbbet::request(betIds(p.s, kTable, round), p.board.slip()));
        const Parsed<sbbet::Reply> bad = sbbet::parse(broken.results);
        QVERIFY(!bad.ok());
        const sbbet::Reaction act = sbbet::react(bad);
        QCOMPARE(act.kind, QString("kill2_"));
        QVERIFY(!act.apply);
        QCOMPARE(p.amounts(), QString("big=100/100,odd=40/0,") + confirmed.section(',', 1));
        QCOMPARE(p.s.money_left, 2240.0);
    }
};

QTEST_GUILESS_MAIN(TestSbSim)
#include "test_sbsim.moc"
