/*
 * Checks the bead plate, which turns a road, a list of hand codes as text, into 90 cell labels and
 * the banker, player and tie counts. A draw fills the cells column by column and reports which
 * labels differ from the draw before, so a plate carries state from one draw to the next. The
 * slots therefore make their own plate and check both the returned draw and what the plate keeps.
 * The last slots cover the cases where old cells must go: a shorter road, a clear and a road
 * longer than the plate.
 */
#include "lobby/beadplate.h"
#include "utils/roadcode.h"

#include <QtTest>

using lt::BeadPlate;
using lt::PlateCounts;
using lt::codeLabel;
using lt::roadCode;

namespace {
QStringList repeat(const QString& code, int n) { return QStringList(n, code); }
}  // namespace

class TestBeadPlate : public QObject {
    Q_OBJECT
private slots:
    void newPlateIsEmpty() {
        BeadPlate p;
        // 90 cells are 15 columns of 6; "ling" is the label of a cell without a hand.
        QCOMPARE(p.labels(), QStringList(90, "ling"));
        QCOMPARE(p.counts(), PlateCounts{});
    }

    // The n-th hand (from 1) lands in column (n-1)/6, row (n-1)%6: column 0 top to bottom, then column 1.
    void cellPlacement_data() {
        QTest::addColumn<int>("hands");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("1st") << 1 << 0 << 0;
        QTest::newRow("6th: bottom of column 0") << 6 << 0 << 5;
        QTest::newRow("7th: top of column 1") << 7 << 1 << 0;
        QTest::newRow("84th") << 84 << 13 << 5;
        QTest::newRow("90th: bottom of column 14") << 90 << 14 << 5;
    }
    void cellPlacement() {
        QFETCH(int, hands);
        QFETCH(int, column);
        QFETCH(int, row);
        BeadPlate p;
        // The fillers "0" are no known code, so their cells stay "ling" and only the last hand
        // shows up as changed. They still take a cell: with 84 hands the "7" is at index 83,
        // column 13, row 5, and drawn is 84.
        const lt::PlateDraw d = p.draw(repeat("0", hands - 1) << "7");
        QCOMPARE(d.changed, QList<int>{hands - 1});
        QCOMPARE(BeadPlate::column(hands - 1), column);
        QCOMPARE(BeadPlate::row(hands - 1), row);
        QCOMPARE(d.labels.at(column * BeadPlate::kRows + row), QString("qi"));
        QCOMPARE(d.drawn, hands);
    }

    // Labels and counts of one road: codes compared as text, three groups counted.
    void labelsAndCounts_data() {
        QTest::addColumn<QStringList>("road");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("banker");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("tie");
        QTest::newRow("every code") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}
                                    << QStringList{"yi", "er", "san", "si", "wu", "liu", "qi", "ba", "jiu", "shi",
                                                   "shiyi", "shier"}
                                    << 4 << 4 << 4;
        // Codes are matched as exact text, so "01" and " 5" are not read as 1 and 5. Parsing them
        // as numbers would break this row.
        QTest::newRow("no hands") << QStringList{"13", "", "x", "0", "01", " 5"}
                                  << QStringList(6, "ling") << 0 << 0 << 0;
        // Unknown codes keep their place in the road but are not counted: six cells, yet only 1 +
        // 2 + 1 hands.
        QTest::newRow("mixed") << QStringList{"5", "x", "9", "1", "13", "8"}
                               << QStringList{"wu", "ling", "jiu", "yi", "ling", "ba"} << 1 << 2 << 1;
        QTest::newRow("empty road") << QStringList{} << QStringList{} << 0 << 0 << 0;
    }
    void labelsAndCounts() {
        QFETCH(QStringList, road);
        QFETCH(QStringList, labels);
        QFETCH(int, banker);
        QFETCH(int, player);
        QFETCH(int, tie);
        BeadPlate p;
        const lt::PlateDraw d = p.draw(road);
        QCOMPARE(d.labels.mid(0, labels.size()), labels);
        QCOMPARE(d.labels.mid(labels.size()), QStringList(90 - labels.size(), "ling"));
        QCOMPARE(d.counts, (PlateCounts{banker, player, tie}));
        QCOMPARE(p.counts(), d.counts);
        QCOMPARE(p.labels(), d.labels);
        // countRoad needs no plate and must agree with the counts of a draw.
        QCOMPARE(BeadPlate::countRoad(road), d.counts);
    }

    // Redraws report only the cells that changed; a shorter road empties the cells past its end.
    void redraw() {
        BeadPlate p;
        const QStringList longRoad{"1", "5", "9", "2", "6", "10", "3", "7"};
        QCOMPARE(p.draw(longRoad).changed.size(), 8);
        QVERIFY(p.draw(longRoad).changed.isEmpty());

        const lt::PlateDraw shorter = p.draw({"1", "5", "12"});
        // Cells 0 and 1 keep their labels. Cell 2 goes from "jiu" to "shier", a change although
        // both are ties, and cells 3 to 7 are emptied.
        QCOMPARE(shorter.changed, (QList<int>{2, 3, 4, 5, 6, 7}));
        QCOMPARE(shorter.labels.mid(0, 4), (QStringList{"yi", "wu", "shier", "ling"}));
        QCOMPARE(shorter.labels.mid(3), QStringList(87, "ling"));
        // Counts are made afresh from each road, not added to those of the draw before.
        QCOMPARE(shorter.counts, (PlateCounts{1, 1, 1}));
        QCOMPARE(shorter.drawn, 3);
    }

    void clearEmptiesCellsAndCounts() {
        BeadPlate p;
        p.draw({"1", "5", "9"});
        p.clear();
        QCOMPARE(p.labels(), QStringList(90, "ling"));
        QCOMPARE(p.counts(), PlateCounts{});
        // An empty draw after the clear changes nothing, so clear() also resets the labels that
        // later draws are compared with.
        QVERIFY(p.draw({}).changed.isEmpty());
    }

    // More hands than cells: the newest whole columns are drawn, the latest hand in view, every hand
    // counted.
    void roadLongerThanPlate_data() {
        QTest::addColumn<int>("hands");
        QTest::addColumn<int>("firstColumn");
        QTest::newRow("90 fills the plate") << 90 << 0;
        // 91 hands need 16 columns, one more than fit, so the oldest column goes and 85 hands are
        // drawn. Whole columns are dropped so that each hand keeps its row.
        QTest::newRow("91 starts a 16th column") << 91 << 1;
        QTest::newRow("96") << 96 << 1;
        QTest::newRow("97") << 97 << 2;
    }
    void roadLongerThanPlate() {
        QFETCH(int, hands);
        QFETCH(int, firstColumn);
        BeadPlate p;
        QStringList road;
        // Even places are banker and odd ones player, with a single tie as the last hand, which
        // marks the newest cell.
        for (int i = 0; i < hands; ++i) road << (i == hands - 1 ? "9" : i % 2 ? "5" : "1");
        const lt::PlateDraw d = p.draw(road);
        QCOMPARE(d.firstColumn, firstColumn);
        QCOMPARE(d.drawn, hands - 6 * firstColumn);
        for (int i = 0; i < d.drawn; ++i) QCOMPARE(d.labels.at(i), codeLabel(roadCode(road.at(6 * firstColumn + i))));
        QCOMPARE(d.labels.at(d.drawn - 1), QString("jiu"));
        QCOMPARE(d.labels.mid(d.drawn), QStringList(90 - d.drawn, "ling"));
        // The counts cover the dropped columns too: 91 hands give 45 banker, 45 player and 1 tie,
        // and 90 give 45, 44 and 1.
        QCOMPARE(d.counts, (PlateCounts{hands / 2, (hands - 1) / 2, 1}));
    }
};

QTEST_APPLESS_MAIN(TestBeadPlate)
#include "test_beadplate.moc"
