// Racetrack and call bets: the keys each button places, in order, and how they pass the click rule.
#include "lpfixture.h"
#include "tables/roulette/rules/lpcallbets.h"

#include "games/spots.h"

#include <QSet>
#include <QtTest>

using namespace lt;
using lt::test::LpFixture;

namespace {

QSet<int> numbersOf(const QStringList& keys) {
    QSet<int> out;
    for (const QString& k : keys)
        for (int n : spots::lpNumbersOf("zm_" + k)) out.insert(n);
    return out;
}

// The numbers of the wheel from one number to another, clockwise.
QList<int> wheelRun(int from, int to) {
    const QList<int>& w = spots::allHM_arr();
    QList<int> out;
    for (qsizetype p = w.indexOf(from);; p = (p + 1) % w.size()) {
        out << w.at(p);
        if (w.at(p) == to) return out;
    }
}

QStringList keysOf(const QList<int>& numbers) {
    QStringList out;
    for (int n : numbers) out << lpcall::buZero(n);
    return out;
}

}  // namespace

class TestLpCallBets : public QObject {
    Q_OBJECT
private slots:
    void neighbours_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("0") << "bet_00" << QStringList{"26", "03", "00", "32", "15"};
        QTest::newRow("26, last on the wheel") << "bet_26" << QStringList{"03", "35", "26", "00", "32"};
        QTest::newRow("3") << "bet_03" << QStringList{"35", "12", "03", "26", "00"};
        QTest::newRow("17") << "bet_17" << QStringList{"25", "02", "17", "34", "06"};
        QTest::newRow("not a racetrack button") << "bet_37" << QStringList{};
        QTest::newRow("strip number") << "btn_17" << QStringList{};
    }
    void neighbours() {
        QFETCH(QString, button);
        QFETCH(QStringList, keys);
        QCOMPARE(lpcall::racetrackKeys(button), keys);
        if (!keys.isEmpty()) {
            QStringList lights;
            for (const QString& k : keys) lights << "xiaoguo_" + k;
            QCOMPARE(lpcall::racetrackHighlights(button), lights);
        }
    }

    // The strip's call bets are runs of the wheel; the racetrack's cover exactly their highlight lists.
    void callBets() {
        QCOMPARE(lpcall::stripKeys("btn_big"), keysOf(wheelRun(22, 25)));
        QCOMPARE(lpcall::stripKeys("btn_small"), keysOf(wheelRun(27, 33)));
        QCOMPARE(lpcall::stripKeys("btn_zero"), keysOf(wheelRun(35, 19)));
        QCOMPARE(lpcall::stripKeys("btn_orph"), keysOf(wheelRun(17, 6) + wheelRun(1, 9)));
        QVERIFY(lpcall::stripKeys("btn_17").isEmpty());
        QVERIFY(lpcall::stripKeys("btn_tiers").isEmpty());
        // big, small and orph together: every number once.
        QSet<int> all;
        qsizetype count = 0;
        for (const char* w : {"big", "small", "orph"}) {
            all += numbersOf(lpcall::callBet(w));
            count += lpcall::callBet(w).size();
        }
        QCOMPARE(all.size(), 37);
        QCOMPARE(count, 37);

        for (const char* w : {"red", "blank", "les", "tiers", "voisins"}) {
            const QStringList keys = lpcall::racetrackKeys(QString("bet_") + w);
            const QList<int> lights = lpcall::highlightArray(w);
            QCOMPARE(numbersOf(keys), QSet<int>(lights.cbegin(), lights.cend()));
            const QStringList shown = lpcall::racetrackHighlights(QString("bet_") + w);
            QCOMPARE(shown.size(), lights.size() + 1);
            QCOMPARE(shown.last(), QString("xiaoguo_") + w);
            for (const QString& k : keys) QVERIFY2(spots::isLpField("zm_" + k), qPrintable(k));
        }
        QCOMPARE(lpcall::callBet("voisins"),
                 (QStringList{"000203", "0407", "1215", "1821", "1922", "25262829", "3235"}));
        QCOMPARE(lpcall::callBet("les"), (QStringList{"01", "0609", "1417", "1720", "3134"}));
        QCOMPARE(lpcall::quckAllArr().size(), 42);
        QCOMPARE(lpcall::quckAllArr2().size(), 41);
    }

    void wheelHelpers() {
        QCOMPARE(lpcall::getAllHM(0), 0);
        QCOMPARE(lpcall::getAllHM(26), 36);
        QCOMPARE(lpcall::getAllHM(37), 100);
        QCOMPARE(lpcall::buZero(7), "07");
        QCOMPARE(lpcall::buZero(0), "00");
        QCOMPARE(lpcall::buZero(17), "17");
    }

    // Each key passes the click rule on its own: a key that breaks the round maximum is put back with
    // its notice and the next keys are tried.
    void throughTheClickRule() {
        LpFixture f;
        f.set("lpLimit_up=25");
        const QList<LpOutcome> o = f.board->quckBets(lpcall::callBet("zero"), f.round);
        QCOMPARE(o.size(), 7);
        QVERIFY(o[0].passed && o[1].passed);
        for (int i = 2; i < 7; ++i) QCOMPARE(o[i].notice.label, "lp_up");
        QCOMPARE(f.amounts(), "zm_03=10,zm_35=10");
    }

    void outOfBetting() {
        LpFixture f;
        f.round.state_id = 5;
        const QList<LpOutcome> o = f.board->quckBets(lpcall::callBet("tiers"), f.round);
        QCOMPARE(o.size(), 6);
        for (const LpOutcome& x : o) QCOMPARE(x.notice.label, "no_action_en");
        QCOMPARE(f.amounts(), "");
    }

    // In cancel-one mode each listed spot with an amount goes back; the first empty one ends the mode.
    void cancelOneMode() {
        LpFixture f;
        f.board_("", "zm_0508=30,zm_1011=20,zm_2324=10");
        f.round.cancel_one_flag = true;
        const QList<LpOutcome> o = f.board->quckBets(lpcall::callBet("tiers"), f.round);
        QCOMPARE(f.amounts(), "zm_2324=20,zm_1316=10,zm_2730=10,zm_3336=10");
        QVERIFY(o[1].cancel_one_flag);
        QVERIFY(!o[2].cancel_one_flag);
        QVERIFY(!o.last().cancel_one_flag);
        // A second call bet adds another chip on the shared split.
        f.round.cancel_one_flag = false;
        f.board->quckBets(lpcall::callBet("blank"), f.round);
        f.board->quckBets(lpcall::callBet("tiers"), f.round);
        QCOMPARE(f.board->slip().amount("zm_1011"), 20);
    }
};

QTEST_APPLESS_MAIN(TestLpCallBets)
#include "test_lpcallbets.moc"
