/*
 * Checks BeadPlate, which lays a road of hand codes out as cell labels, column by column, and
 * counts banker, player and tie hands. Each draw() returns the labels, the counts and the cells
 * that differ from the previous draw, so the plate carries state between calls and the tests build
 * a new one for each case. Cells without a known hand read "ling".
 */
#include "utils/roads/beadplate.h"
#include "utils/roads/roadcode.h"

#include <QtTest>

using lt::BeadPlate;
using lt::codeLabel;
using lt::PlateCounts;
using lt::roadCode;

namespace {
QStringList repeat(const QString& code, int n) { return QStringList(n, code); }
}  // namespace

class TestBeadPlate : public QObject {
    Q_OBJECT
private slots:
    void newPlateIsEmpty() {
        BeadPlate p(15, 6);
        QCOMPARE(p.labels(), QStringList(90, "ling"));
        QCOMPARE(p.counts(), PlateCounts{});
    }

    // A plate of any size: the road panel's 14 by 6 takes 84 hands, a road of 90 draws its first 84 and
    // counts all 90.
    void otherSizes_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("road panel 14 x 6") << 14 << 6;
        QTest::newRow("lobby 15 x 6") << 15 << 6;
        QTest::newRow("one column of 3") << 1 << 3;
    }
    void otherSizes() {
        QFETCH(int, columns);
        QFETCH(int, rows);
        BeadPlate p(columns, rows);
        const int cells = columns * rows;
        QCOMPARE(p.cells(), cells);
        QCOMPARE(p.labels(), QStringList(cells, "ling"));
        const QStringList road = repeat("5", 90);
        const lt::PlateDraw d = p.draw(road);
        QCOMPARE(d.drawn, qMin(cells, 90));
        QCOMPARE(d.labels.size(), cells);
        QCOMPARE(d.labels.count("wu"), qMin(cells, 90));
        QCOMPARE(d.counts.player, 90);
        QCOMPARE(p.column(cells - 1), columns - 1);
        QCOMPARE(p.row(cells - 1), rows - 1);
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
        BeadPlate p(15, 6);
        const lt::PlateDraw d = p.draw(repeat("0", hands - 1) << "7");
        QCOMPARE(d.changed, QList<int>{hands - 1});
        QCOMPARE(p.column(hands - 1), column);
        QCOMPARE(p.row(hands - 1), row);
        QCOMPARE(d.labels.at(column * p.rows() + row), QString("qi"));
        QCOMPARE(d.drawn, hands);
    }

    // Labels and counts of one road: codes compared as text, three groups counted.
    void labelsAndCounts_data() {
        QTest::addColumn<QStringList>("road");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("banker");
        QTest::addColumn<int>("player");
        QTest::addColumn<int>("tie");
        QTest::newRow("every code") << QStringList{"1", "2", "3", "4",  "5",  "6",
                                                   "7", "8", "9", "10", "11", "12"}
                                    << QStringList{"yi", "er", "san", "si",  "wu",    "liu",
                                                   "qi", "ba", "jiu", "shi", "shiyi", "shier"}
                                    << 4 << 4 << 4;
        QTest::newRow("no hands") << QStringList{"13", "", "x", "0", "01", " 5"} << QStringList(6, "ling")
                                  << 0 << 0 << 0;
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
        BeadPlate p(15, 6);
        const lt::PlateDraw d = p.draw(road);
        QCOMPARE(d.labels.mid(0, labels.size()), labels);
        QCOMPARE(d.labels.mid(labels.size()), QStringList(90 - labels.size(), "ling"));
        QCOMPARE(d.counts, (PlateCounts{banker, player, tie}));
        QCOMPARE(p.counts(), d.counts);
        QCOMPARE(p.labels(), d.labels);
        QCOMPARE(BeadPlate::countRoad(road), d.counts);
    }

    // Redraws report only the cells that changed; a shorter road empties the cells past its end.
    void redraw() {
        BeadPlate p(15, 6);
        const QStringList longRoad{"1", "5", "9", "2", "6", "10", "3", "7"};
        QCOMPARE(p.draw(longRoad).changed.size(), 8);
        QVERIFY(p.draw(longRoad).changed.isEmpty());

        const lt::PlateDraw shorter = p.draw({"1", "5", "12"});
        QCOMPARE(shorter.changed, (QList<int>{2, 3, 4, 5, 6, 7}));
        QCOMPARE(shorter.labels.mid(0, 4), (QStringList{"yi", "wu", "shier", "ling"}));
        QCOMPARE(shorter.labels.mid(3), QStringList(87, "ling"));
        QCOMPARE(shorter.counts, (PlateCounts{1, 1, 1}));
        QCOMPARE(shorter.drawn, 3);
    }

    void clearEmptiesCellsAndCounts() {
        BeadPlate p(15, 6);
        p.draw({"1", "5", "9"});
        p.clear();
        QCOMPARE(p.labels(), QStringList(90, "ling"));
        QCOMPARE(p.counts(), PlateCounts{});
        QVERIFY(p.draw({}).changed.isEmpty());
    }

    // More hands than cells: the newest whole columns are drawn, the latest hand in view, every hand
    // counted.
    void roadLongerThanPlate_data() {
        QTest::addColumn<int>("hands");
        QTest::addColumn<int>("firstColumn");
        QTest::newRow("90 fills the plate") << 90 << 0;
        QTest::newRow("91 starts a 16th column") << 91 << 1;
        QTest::newRow("96") << 96 << 1;
        QTest::newRow("97") << 97 << 2;
    }
    void roadLongerThanPlate() {
        QFETCH(int, hands);
        QFETCH(int, firstColumn);
        BeadPlate p(15, 6);
        QStringList road;
        for (int i = 0; i < hands; ++i) road << (i == hands - 1 ? "9" : i % 2 ? "5" : "1");
        const lt::PlateDraw d = p.draw(road);
        QCOMPARE(d.firstColumn, firstColumn);
        QCOMPARE(d.drawn, hands - 6 * firstColumn);
        for (int i = 0; i < d.drawn; ++i)
            QCOMPARE(d.labels.at(i), codeLabel(roadCode(road.at(6 * firstColumn + i))));
        QCOMPARE(d.labels.at(d.drawn - 1), QString("jiu"));
        QCOMPARE(d.labels.mid(d.drawn), QStringList(90 - d.drawn, "ling"));
        QCOMPARE(d.counts, (PlateCounts{hands / 2, (hands - 1) / 2, 1}));
    }
};

QTEST_APPLESS_MAIN(TestBeadPlate)
#include "test_beadplate.moc"
