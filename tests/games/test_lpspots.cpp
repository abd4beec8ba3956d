// Roulette's spot data: the six arrays against the board's geometry, groups, titles, colours, wheel,
// exclusion sets and marker places.
#include "games/spots.h"

#include <QSet>
#include <QtTest>

using namespace lt;

namespace {

// The numbers of a key ("0102" -> 1, 2).
QList<int> numbersOf(const QString& key) {
    QList<int> out;
    for (qsizetype i = 0; i < key.size(); i += 2) out << key.mid(i, 2).toInt();
    return out;
}

// Two digits for each number keep keys unambiguous and make their length tell how many numbers
// they cover: {0, 1} gives "0001", and a corner gives eight characters. The order of the numbers
// is kept as passed.
QString keyOf(const QList<int>& numbers) {
    QString s;
    for (int n : numbers) s += QString::asprintf("%02d", n);
    return s;
}

// The inside bets of a single-zero layout, by kind, built from where the numbers lie on the felt.
QSet<QString> layout(const QString& kind) {
    // A kind that matches no branch gives an empty set, so a misspelt kind fails the comparison in
    // arrays().
    QSet<QString> out;
    if (kind == "straight")
        for (int n = 0; n <= 36; ++n) out << keyOf({n});
    if (kind == "split") {
        // Zero borders 1, 2 and 3, which the rule for the other numbers can't produce.
        out << "0001"
            << "0002"
            << "0003";
        for (int n = 1; n <= 36; ++n) {
            // Each street is three numbers in a row, so a multiple of 3 has no next neighbour: 5
            // gives "0506", but 6 doesn't give "0607". The step of 3 leads to the same place in
            // the next street, as in "0508". With the zero splits this makes 3 + 24 + 33 = 60.
            if (n % 3 != 0) out << keyOf({n, n + 1});
            if (n + 3 <= 36) out << keyOf({n, n + 3});
        }
    }
    if (kind == "street")
        for (int n = 1; n <= 34; n += 3) out << keyOf({n, n + 1, n + 2});
    if (kind == "trio")
        out << "000102"
            << "000203";
    if (kind == "corner")
        for (int n = 1; n <= 32; ++n)
            if (n % 3 != 0) out << keyOf({n, n + 1, n + 3, n + 4});
    if (kind == "line")
        for (int n = 1; n <= 31; n += 3) out << keyOf({n, n + 1, n + 2, n + 3, n + 4, n + 5});
    return out;
}

}  // namespace

// The expected bets are computed by layout() from the felt alone, independent of the arrays under
// test, so an error in an array can't hide in its own expectation.
class TestLpSpots : public QObject {
    Q_OBJECT
private slots:
    // Two array names are crossed with the kinds they hold: line_area_array has the streets of
    // three numbers and street_area_array the lines of six. Streets and trios share lpLimit_12,
    // since both cover three numbers, but are sent under different variables.
    void arrays_data() {
        QTest::addColumn<QStringList>("array");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("limitGroup");
        QTest::addColumn<QString>("variable");
        QTest::newRow("direct") << spots::direct_area_array() << "straight"
                                << "lpLimit_35"
                                << "DirectBet";
        QTest::newRow("part") << spots::part_area_array() << "split"
                              << "lpLimit_18"
                              << "SeparateBet";
        QTest::newRow("line") << spots::line_area_array() << "street"
                              << "lpLimit_12"
                              << "StreetBet";
        QTest::newRow("four") << spots::four_area_array() << "corner"
                              << "lpLimit_9"
                              << "AngleBet";
        QTest::newRow("street") << spots::street_area_array() << "line"
                                << "lpLimit_6"
                                << "LineBet";
        QTest::newRow("three") << spots::three_area_array() << "trio"
                               << "lpLimit_12"
                               << "ThreeBet";
    }
    void arrays() {
        QFETCH(QStringList, array);
        QFETCH(QString, kind);
        QFETCH(QString, limitGroup);
        QFETCH(QString, variable);
        QCOMPARE(QSet<QString>(array.cbegin(), array.cend()), layout(kind));
        // The set comparison above would miss a key listed twice; the size check catches it.
        QCOMPARE(QSet<QString>(array.cbegin(), array.cend()).size(), array.size());
        for (const QString& k : array) {
            // Arrays hold bare keys, while groups are looked up by field name, which is the key
            // with zm_ in front.
            const spots::LpBetGroup& g = spots::lpGroupOf("zm_" + k);
            QCOMPARE(g.variable, variable);
            QCOMPARE(g.limitGroup, limitGroup);
            QVERIFY(g.list);
        }
    }

    // The request's order follows the array, not numeric order.
    void wireOrder() {
        const QStringList& p = spots::part_area_array();
        // Numeric order would put "0506" first. Sorting the array would pass arrays(), which
        // ignores order, and fail only here.
        QVERIFY(p.indexOf("0508") < p.indexOf("0506"));
        QVERIFY(p.indexOf("1415") < p.indexOf("1417"));
        QCOMPARE(p.first(), "0001");
        QCOMPARE(p.last(), "3536");
    }

    // 19 groups with answer fields 3 to 21; every spot in exactly one; the click rule's limit by key
    // length agrees with the groups.
    void groups() {
        QSet<QString> seen;
        int field = 3;
        for (const spots::LpBetGroup& g : spots::lpBetGroups()) {
            // The groups must come in the order of their answer fields without a gap. Starting at
            // 3, 19 groups leave the counter at 22, which is checked after the loop.
            QCOMPARE(g.answerField, field++);
            // A group is marked as a list exactly when it holds more than one spot.
            QCOMPARE(g.list, g.spots.size() > 1);
            for (const QString& s : g.spots) {
                QVERIFY2(!seen.contains(s), qPrintable(s));
                seen << s;
            }
        }
        QCOMPARE(field, 22);
        // Together with the check for repeats above, this shows that the groups divide the full
        // set of fields, with none left out and none extra.
        QCOMPARE(seen, QSet<QString>(spots::lpFields().cbegin(), spots::lpFields().cend()));
        // The length is two characters per number, so 6 covers both streets and trios, and 8
        // covers corners and the first four. A length not listed gives an empty string and fails.
        const QHash<int, QString> byLength{
            {2, "lpLimit_35"}, {4, "lpLimit_18"}, {6, "lpLimit_12"}, {8, "lpLimit_9"}, {12, "lpLimit_6"}};
        for (const QString& k : spots::rouletteInsideKeys())
            QCOMPARE(spots::lpGroupOf("zm_" + k).limitGroup, byLength.value(k.size()));
        // The first four shares the key length and limit of the corners but has its own variable,
        // so the length alone can't tell which group a spot belongs to.
        QCOMPARE(spots::lpGroupOf("zm_00010203").variable, "FourBet");
        QCOMPARE(spots::lpGroupOf("col2st").limitGroup, "lpLimit_2");
        QCOMPARE(spots::lpGroupOf("big_bet").variable, "HightBet");
        // 1 and 5 touch only at a corner, so no such split exists; an unknown field throws and
        // never returns some default group.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, spots::lpGroupOf("zm_0105"));
    }

    void titles_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("zero") << "zm_00"
                              << "0";
        QTest::newRow("straight") << "zm_17"
                                  << "17";
        // Titles drop the leading zeros: "0003" is read as 0 and 3 and joined with an ampersand.
        QTest::newRow("split with zero") << "zm_0003"
                                         << "0&3";
        QTest::newRow("trio") << "zm_000102"
                              << "0&1&2";
        QTest::newRow("corner") << "zm_25262829"
                                << "25&26&28&29";
        QTest::newRow("line") << "zm_010203040506"
                              << "1&2&3&4&5&6";
        QTest::newRow("first four") << "zm_00010203"
                                    << "0&1&2&3";
        // The names are crossed: row fields are the columns and col fields the dozens. Hence
        // row1st is Column1 and col3st is Dozen3.
        QTest::newRow("column 1") << "row1st"
                                  << "Column1";
        QTest::newRow("dozen 3") << "col3st"
                                 << "Dozen3";
        QTest::newRow("black") << "blank_bet"
                               << "Black";
        QTest::newRow("small") << "small_bet"
                               << "Small";
    }
    void titles() {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QCOMPARE(spots::lpTitle(field), title);
    }

    // Outside spots cover what their names say; zero belongs to none.
    void outsideNumbers() {
        QCOMPARE(spots::lpNumbersOf("row1st").size(), 12);
        QCOMPARE(spots::lpNumbersOf("row1st").first(), 1);
        // Column 3 holds the multiples of 3 and ends at 36, while dozen 2 begins at 13. Swapping
        // the row and col meanings would break these checks.
        QCOMPARE(spots::lpNumbersOf("row3st").last(), 36);
        QCOMPARE(spots::lpNumbersOf("col2st").first(), 13);
        QCOMPARE(spots::lpNumbersOf("big_bet").first(), 19);
        QCOMPARE(spots::lpNumbersOf("red_bet"), spots::red_array());
        QCOMPARE(spots::lpNumbersOf("blank_bet"), spots::blank_array());
        QCOMPARE(spots::lpNumbersOf("zm_0508"), (QList<int>{5, 8}));
        for (const QString& s : spots::rouletteOutsideNames()) QVERIFY(!spots::lpNumbersOf(s).contains(0));
    }

    // Red and black split 1 to 36; the wheel holds every number once and alternates the colours.
    void coloursAndWheel() {
        QSet<int> red(spots::red_array().cbegin(), spots::red_array().cend());
        QSet<int> black(spots::blank_array().cbegin(), spots::blank_array().cend());
        QCOMPARE(red.size(), 18);
        QCOMPARE(black.size(), 18);
        QVERIFY(!red.intersects(black));
        // Eighteen each and no number in common already make 36 together; a number in both colours
        // would have failed the check above.
        QCOMPARE((red + black).size(), 36);
        const QList<int>& w = spots::allHM_arr();
        QCOMPARE(w.size(), 37);
        QCOMPARE(QSet<int>(w.cbegin(), w.cend()).size(), 37);
        QCOMPARE(w.first(), 0);
        // The walk starts at 1 because index 0 is zero, which has no colour. Testing red alone is
        // enough, since any other number here must be black. The last and first pockets aren't
        // compared, as zero lies between them.
        for (qsizetype i = 1; i + 1 < w.size(); ++i) QVERIFY(red.contains(w[i]) != red.contains(w[i + 1]));
    }

    void exclusionSets() {
        const QList<QStringList>& s = spots::lpExclusionSets();
        QCOMPARE(s.size(), 5);
        QCOMPARE(s.first(), (QStringList{"row1st", "row2st", "row3st"}));
        QCOMPARE(s.last(), (QStringList{"big_bet", "small_bet"}));
        // Each excluded spot must be a real outside field, so a misspelt name can't silently
        // exclude nothing.
        for (const QStringList& set : s)
            for (const QString& spot : set) QVERIFY(spots::rouletteOutsideNames().contains(spot));
    }

    // The marker stands on the number's cell: one of three lines by n mod 3, further right for a higher
    // column, zero at the left.
    void markerPlaces() {
        // The index is the number itself, 0 to 36, and each entry is text of the form "x:y".
        const QStringList& p = spots::logoPostionArray();
        QCOMPARE(p.size(), 37);
        auto xy = [&](int n) {
            return std::pair{p[n].section(':', 0, 0).toDouble(), p[n].section(':', 1).toDouble()};
        };
        QCOMPARE(p[0], "181:426");
        QCOMPARE(p[13], "430:477.2");
        for (int n = 1; n <= 36; ++n) {
            const auto [x, y] = xy(n);
            // Remainder 1 is the line at 477, 2 the one at 428 and 0 the one at 382. Number 13 has
            // remainder 1 and stands at 477.2, within the tolerance of 2.
            const double line = n % 3 == 1 ? 477 : n % 3 == 2 ? 428 : 382;
            QVERIFY2(std::abs(y - line) < 2, qPrintable(p[n]));
            QVERIFY(x > xy(0).first);
            // n - 3 is the neighbour to the left on the same line, so 13 must stand right of 10.
            // Numbers 1 to 3 have no such neighbour and are only compared with zero.
            if (n > 3) QVERIFY2(x > xy(n - 3).first, qPrintable(p[n]));
        }
    }
};

QTEST_APPLESS_MAIN(TestLpSpots)
#include "test_lpspots.moc"
