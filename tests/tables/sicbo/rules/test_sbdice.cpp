// The dice rule: a throw sorted, its kind and the spots it lights.
#include "tables/sicbo/rules/dice.h"

#include <QtTest>

using namespace lt::sicbo;

// QTest keeps column values as meta types, so ThrowKind has to be declared as one before addColumn
// and QFETCH can carry it. The macro must stand outside any namespace, which is why the name is
// written in full.
Q_DECLARE_METATYPE(lt::sicbo::ThrowKind)

class TestSbDice : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the digits as thrown, the dice in rising order, the kind and the full list of
    // lit spots. The lists are compared as a whole, so an extra, missing or misplaced spot fails
    // the row.
    void throws_data() {
        QTest::addColumn<QString>("haoma");
        QTest::addColumn<QString>("sorted");
        QTest::addColumn<ThrowKind>("kind");
        QTest::addColumn<QStringList>("lit");  // board order
        const auto D = ThrowKind::ThreeDifferent, L = ThrowKind::LowPair, H = ThrowKind::HighPair,
                   T = ThrowKind::Triple;
        QTest::newRow("three different 5 1 3")
            << "513"
            << "1,3,5" << D << QStringList{"small",    "odd",     "short_13", "short_15", "short_35",
                                           "points_9", "three_1", "three_3",  "three_5"};
        // 252 sorts to 2,2,5, so the pair is the lower two dice. The pair lights long_22, while
        // short_25 and three_2 appear once each although two dice show a 2.
        QTest::newRow("low pair 2 5 2")
            << "252"
            << "2,2,5" << L
            << QStringList{"small", "odd", "long_22", "short_25", "points_9", "three_2", "three_5"};
        QTest::newRow("high pair 4 1 4")
            << "414"
            << "1,4,4" << H
            << QStringList{"small", "odd", "long_44", "short_14", "points_9", "three_1", "three_4"};
        // A triple lights no small, big, odd, even or points spot: 3+3+3 is 9, yet points_9 stays
        // dark, unlike in the rows above with the same sum.
        QTest::newRow("triple 3 3 3")
            << "333"
            << "3,3,3" << T << QStringList{"long_33", "dices_333", "dices_all", "three_3"};
        QTest::newRow("triple 6 6 6, sum 18")
            << "666"
            << "6,6,6" << T << QStringList{"long_66", "dices_666", "dices_all", "three_6"};
        QTest::newRow("triple 1 1 1, sum 3")
            << "111"
            << "1,1,1" << T << QStringList{"long_11", "dices_111", "dices_all", "three_1"};
        // This row and the next hold the border between small and big: 6+3+1 is 10 and still
        // small, 6+3+2 is 11 and already big.
        QTest::newRow("sum 10 is small")
            << "631"
            << "1,3,6" << D << QStringList{"small",     "even",    "short_13", "short_16", "short_36",
                                           "points_10", "three_1", "three_3",  "three_6"};
        QTest::newRow("sum 11 is big")
            << "632"
            << "2,3,6" << D << QStringList{"big",       "odd",     "short_23", "short_26", "short_36",
                                           "points_11", "three_2", "three_3",  "three_6"};
        // 17 and 4 are the highest and lowest sums a throw can have without being a triple, so
        // these two rows cover the ends of the points spots.
        QTest::newRow("total 17") << "665"
                                  << "5,6,6" << H
                                  << QStringList{"big",       "odd",     "long_66", "short_56",
                                                 "points_17", "three_5", "three_6"};
        QTest::newRow("total 4") << "112"
                                 << "1,1,2" << L << QStringList{"small",    "even",    "long_11", "short_12",
                                                                "points_4", "three_1", "three_2"};
    }
    void throws() {
        QFETCH(QString, haoma);
        QFETCH(QString, sorted);
        QFETCH(ThrowKind, kind);
        QFETCH(QStringList, lit);
        const std::optional<Throw> t = readThrow(haoma);
        // QVERIFY leaves the method when the optional is empty, so the lines below dereference it
        // only when there is a throw.
        QVERIFY(t);
        QStringList dice;
        // The dice come out as doubles. QString::number writes 2.0 as "2", which lets the joined
        // text match a column such as "2,2,5".
        for (double d : t->win_sb()) dice << QString::number(d);
        QCOMPARE(dice.join(','), sorted);
        QCOMPARE(t->kind, kind);
        QCOMPARE(litSpots(*t), lit);
    }

    // The order thrown never matters.
    void everyOrder() {
        // Runs through all 216 throws and compares each with its rotation and its reversal, so
        // 1,2,3 is checked against 2,3,1 and 3,2,1. Those two moves chained reach all six orders,
        // and since the loops visit every order, the equalities link them all.
        for (int a = 1; a <= 6; ++a)
            for (int b = 1; b <= 6; ++b)
                for (int c = 1; c <= 6; ++c) {
                    const Throw t = *throwOf(a, b, c);
                    for (const auto& [x, y, z] : {std::tuple{b, c, a}, std::tuple{c, b, a}})
                        QCOMPARE(litSpots(*throwOf(x, y, z)), litSpots(t));
                }
    }

    void badThrows_data() {
        QTest::addColumn<QString>("haoma");
        // The inputs cover wrong lengths, the digits 0 and 7 just outside a die's range, a letter,
        // and a leading space that still makes three characters. The last holds full-width digits,
        // which Unicode counts as digits but which must not be read as dice.
        for (const char* h : {"", "0", "12", "1234", "017", "127", "1a3", " 12", "１２３"})
            QTest::newRow(h) << h;
    }
    void badThrows() {
        QFETCH(QString, haoma);
        QVERIFY(!readThrow(haoma));
    }
};

QTEST_GUILESS_MAIN(TestSbDice)
#include "test_sbdice.moc"
