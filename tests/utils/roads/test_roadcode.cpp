/*
 * Checks the integer codes that stand for a hand on a road, in both directions: a code is split
 * into outcome, pair bits, side and label, and then built again from its outcome and pairs. The
 * two readers at the end turn text and numbers into codes and must give 0 for whatever is not
 * exactly a code from 0 to 12. Rows come from the _data slots, which Qt Test runs ahead of the
 * slot with the same name.
 */
#include "utils/roads/roadcode.h"

#include <QtTest>
#include <cmath>
#include <limits>

// Lets an Outcome travel through the QVariant cells behind addColumn and QFETCH.
Q_DECLARE_METATYPE(lt::Outcome)

using lt::Outcome;

class TestRoadCode : public QObject {
    Q_OBJECT
private slots:
    // The code table: outcome, pair bits, side and label of every value a road can hold.
    void codeTable_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("label");
        // A hand's code is the first code of its outcome (1, 5 or 9) plus the pair bits: 7 is 5 +
        // 2, a player hand with pair bits 2. Values outside 1..12 read like 0.
        const struct {
            int code;
            Outcome o;
            int pairs;
            int side;
            const char* label;
        } rows[] = {
            {0, Outcome::None, 0, 0, "ling"},   {1, Outcome::Banker, 0, 1, "yi"},
            {2, Outcome::Banker, 1, 1, "er"},   {3, Outcome::Banker, 2, 1, "san"},
            {4, Outcome::Banker, 3, 1, "si"},   {5, Outcome::Player, 0, -1, "wu"},
            {6, Outcome::Player, 1, -1, "liu"}, {7, Outcome::Player, 2, -1, "qi"},
            {8, Outcome::Player, 3, -1, "ba"},  {9, Outcome::Tie, 0, 0, "jiu"},
            {10, Outcome::Tie, 1, 0, "shi"},    {11, Outcome::Tie, 2, 0, "shiyi"},
            {12, Outcome::Tie, 3, 0, "shier"},  {13, Outcome::None, 0, 0, "ling"},
            {-1, Outcome::None, 0, 0, "ling"},  {100, Outcome::None, 0, 0, "ling"},
        };
        for (const auto& r : rows)
            QTest::addRow("%d", r.code) << r.code << r.o << r.pairs << r.side << QString(r.label);
    }
    void codeTable() {
        QFETCH(int, code);
        QFETCH(Outcome, outcome);
        QFETCH(int, pairs);
        QFETCH(int, side);
        QFETCH(QString, label);
        QCOMPARE(lt::outcome(code), outcome);
        QCOMPARE(lt::pairs(code), pairs);
        QCOMPARE(lt::hasBankerPair(code), bool(pairs & lt::BankerPair));
        QCOMPARE(lt::hasPlayerPair(code), bool(pairs & lt::PlayerPair));
        QCOMPARE(lt::roadSide(code), side);
        QCOMPARE(lt::codeLabel(code), label);
        QCOMPARE(lt::isHand(code), outcome != Outcome::None);
        // The way back is checked for hands alone, since 0, 13, -1 and 100 share one outcome and
        // cannot be told apart again.
        if (lt::isHand(code)) QCOMPARE(lt::makeRoadCode(outcome, pairs), code);
    }

    void makeRoadCodeRejects() {
        QCOMPARE(lt::makeRoadCode(Outcome::None, 0), 0);
        // Pair bits must lie in 0..3. Simply added, Banker with 4 would give 1 + 4 = 5 and Tie
        // with -1 would give 9 - 1 = 8, both valid player hands.
        QCOMPARE(lt::makeRoadCode(Outcome::Banker, 4), 0);
        QCOMPARE(lt::makeRoadCode(Outcome::Tie, -1), 0);
    }

    // Codes sent as text are compared as text.
    void fromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        for (int c = 0; c <= 12; ++c) QTest::addRow("\"%d\"", c) << QString::number(c) << c;
        // No trimming, sign or leading zero is accepted, although a number parser would read "01"
        // or " 1" as 1.
        for (const char* t : {"", "13", "x", "01", " 1", "1 ", "1.0", "-1", "+1", "5-8-"})
            QTest::addRow("\"%s\"", t) << QString(t) << 0;
    }
    void fromText() {
        QFETCH(QString, text);
        QFETCH(int, code);
        QCOMPARE(lt::roadCode(text), code);
    }

    // Codes held as numbers are compared as numbers.
    void fromNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("code");
        for (int c = 0; c <= 12; ++c) QTest::addRow("%d", c) << double(c) << c;
        QTest::newRow("13") << 13.0 << 0;
        QTest::newRow("2.5") << 2.5 << 0;
        QTest::newRow("-1") << -1.0 << 0;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("inf") << std::numeric_limits<double>::infinity() << 0;
    }
    void fromNumber() {
        QFETCH(double, value);
        QFETCH(int, code);
        QCOMPARE(lt::roadCode(value), code);
    }
};

QTEST_APPLESS_MAIN(TestRoadCode)
#include "test_roadcode.moc"
