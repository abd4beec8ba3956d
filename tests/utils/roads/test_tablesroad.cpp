// The sic bo strip's dice, the road board's window of newest runs and the reader of the all-tables road
// answer.
#include "utils/roads/dicestrip.h"
#include "utils/roads/tablesroad.h"

#include <QtTest>

using namespace lt::roads;

namespace {

// Runs given oldest first as signed lengths (+ banker, - player); a tie "9" goes before the hand of
// each index in tiesBefore.
QList<QString> road(const QList<int>& runs, const QList<int>& tiesBefore = {}) {
    QList<QString> hands;
    for (int r : runs)
        for (int i = 0; i < std::abs(r); ++i) hands << (r > 0 ? "1" : "5");
    QList<QString> out;
    for (int i = 0; i <= hands.size(); ++i) {
        for (int t : tiesBefore)
            if (t == i) out << "9";
        if (i < hands.size()) out << hands[i];
    }
    return out;
}

QList<int> alternating(int n) {
    QList<int> r;
    for (int i = 0; i < n; ++i) r << (i % 2 ? -1 : 1);
    return r;
}

// Newest-first run lengths as an oldest-first alternating road.
QList<int> newestFirst(const QList<int>& lengths) {
    QList<int> r;
    for (int i = int(lengths.size()) - 1, k = 0; i >= 0; --i, ++k) r << (k % 2 ? -lengths[i] : lengths[i]);
    return r;
}

}  // namespace

class TestTablesRoad : public QObject {
    Q_OBJECT
private slots:
    void dicePoints_data() {
        QTest::addColumn<QString>("point");
        QTest::addColumn<QList<int>>("faces");
        QTest::newRow("in the order received") << "356" << QList<int>{3, 5, 6};
        QTest::newRow("not sorted") << "614" << QList<int>{6, 1, 4};
        QTest::newRow("only three characters") << "12345" << QList<int>{1, 2, 3};
        QTest::newRow("short") << "4" << QList<int>{4, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{0, 0, 0};
        QTest::newRow("0, 7 and a letter") << "07a" << QList<int>{0, 0, 0};
        QTest::newRow("wide digit") << QString::fromUtf8(
                                           "\xef\xbc\x93"
                                           "22")
                                    << QList<int>{0, 2, 2};
    }
    void dicePoints() {
        QFETCH(QString, point);
        QFETCH(QList<int>, faces);
        const DiceFaces f = diceOfPoint(point);
        QCOMPARE((QList<int>{f[0], f[1], f[2]}), faces);
    }

    void diceSlots() {
        QString road;
        for (int i = 1; i <= 30; ++i)
            road += QStringLiteral("9-%1%2%3-%4#").arg(i % 6 + 1).arg((i / 6) % 6 + 1).arg(1).arg(i);
        auto s = diceStrip("ok|" + road);
        QVERIFY(s);
        QCOMPARE((*s)[0], (DiceFaces{30 % 6 + 1, 5 % 6 + 1, 1}));  // record 30
        QCOMPARE((*s)[21], (DiceFaces{9 % 6 + 1, 1 % 6 + 1, 1}));  // record 9
        // Placeholders take no slot; a record without a point and the slots past the last record are empty.
        s = diceStrip("ok|--0#9-123-1#--0#9-456-2#7#--0#9-6-3#|x");
        QVERIFY(s);
        QCOMPARE((*s)[0], (DiceFaces{6, 0, 0}));
        QCOMPARE((*s)[1], (DiceFaces{0, 0, 0}));
        QCOMPARE((*s)[2], (DiceFaces{4, 5, 6}));
        QCOMPARE((*s)[3], (DiceFaces{1, 2, 3}));
        for (int n = 4; n < kDiceSlots; ++n) QCOMPARE((*s)[size_t(n)], (DiceFaces{0, 0, 0}));
        // Without the final "#" the newest record is lost.
        QCOMPARE((*diceStrip("ok|9-123-1#9-456-2"))[0], (DiceFaces{1, 2, 3}));
        QCOMPARE((*diceStrip("ok|"))[0], (DiceFaces{0, 0, 0}));
        QVERIFY(!diceStrip("no"));
        QVERIFY(!diceStrip("ok"));
        QVERIFY(!diceStrip(""));
    }

    void runLengths() {
        // Ties and codes outside 1..8 neither end nor lengthen a run; the first run may be a player run.
        QCOMPARE(dbanSumRow({"9", "5", "5", "10", "6", "1", "0", "", "x", "2", "13", "7"}),
                 (std::vector<int>{3, 2, 1}));
        QCOMPARE(dbanSumRow({}), std::vector<int>{});
    }

    void window_data() {
        QTest::addColumn<QList<QString>>("codes");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("kept");   // entries of the cut list
        QTest::addColumn<int>("first");  // index of its first entry in the codes
        QTest::newRow("13 alternating hands") << road(alternating(13)) << 11 << 11 << 2;
        QTest::newRow("11 alternating hands") << road(alternating(11)) << 11 << 11 << 0;
        QTest::newRow("10 alternating hands: within ten columns") << road(alternating(10)) << 0 << 10 << 0;
        QTest::newRow("newest runs 2,1,1,3,1,2,1,1,8,2,1,...")
            << road(newestFirst({2, 1, 1, 3, 1, 2, 1, 1, 8, 2, 1, 4, 2})) << 23 << 23 << 6;
        QTest::newRow("newest run of 16") << road({2, -3, 16}) << 16 << 16 << 5;
        QTest::newRow("newest run of 17") << road({1, -17}) << 17 << 17 << 1;
        QTest::newRow("run of 3 behind a run of 20") << road({4, -20, 3}) << 23 << 23 << 4;
        QTest::newRow("one run of 15: within ten columns") << road({15}) << 0 << 15 << 0;
        QTest::newRow("empty road") << QList<QString>{} << 0 << 0 << 0;
        // Two ties among the newest 11 entries: the cut counts them, so it holds 9 hands.
        QTest::newRow("ties inside the window") << road(alternating(13), {5, 9}) << 11 << 11 << 4;
        // A tie can open the window: it is kept and adds to no cell.
        QTest::newRow("tie at the start of the window") << road(alternating(13), {3}) << 11 << 11 << 3;
    }
    void window() {
        QFETCH(QList<QString>, codes);
        QFETCH(int, n);
        QFETCH(int, kept);
        QFETCH(int, first);
        QCOMPARE(js_dban_sum_array(dbanSumRow(codes)), n);
        const QList<QString> cut = roadWindow(codes);
        QCOMPARE(cut.size(), kept);
        QCOMPARE(cut, codes.mid(first, kept));
    }

    // Thirteen alternating hands with two ties among the newest 11: 9 hands, 9 big-road columns.
    void windowColumns() {
        const QList<QString> cut = roadWindow(road(alternating(13), {5, 9}));
        QCOMPARE(dbanSumRow(cut).size(), size_t(9));
        QCOMPARE(cut.count("9"), 2);
    }

    void answer() {
        const auto a = parseTablesRoadAnswer(
            "ok|1-4-1#--0#5-5-2#9-4-3#|--0#--0#|5-4-1#6-4-2|1-4-1#|0#7#32#|1-2-3#4-4-6#|extra");
        QVERIFY(a);
        QCOMPARE(a->roads.size(), 4);
        QCOMPARE(a->roads[0], (QList<QString>{"1", "5", "9"}));
        QCOMPARE(a->road1, QString("1-4-1#5-5-2#9-4-3#"));
        QCOMPARE(a->road1Received, qsizetype(22));
        QCOMPARE(a->roads[1], QList<QString>{});
        QCOMPARE(a->roads[2], QList<QString>{"5"});  // no final "#": the last record is lost
        QCOMPARE(a->roads[3], QList<QString>{"1"});
        QCOMPARE(*a->roulette, (QStringList{"0", "7", "32", ""}));
        QCOMPARE(a->throws->size(), 3);
        QCOMPARE(a->throws->at(0), (QStringList{"1", "2", "3"}));
        QCOMPARE(a->throws->at(1), (QStringList{"4", "4", "6"}));
    }

    void badAnswers_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("roads");
        QTest::newRow("no") << "no" << false << 0;
        QTest::newRow("ok alone") << "ok" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("stray text") << "okay|1-4-1#" << false << 0;
        QTest::newRow("road 1 only") << "ok|1-4-1#" << true << 1;
        QTest::newRow("no throws") << "ok||||||" << true << 4;
    }
    void badAnswers() {
        QFETCH(QString, results);
        QFETCH(bool, accepted);
        QFETCH(int, roads);
        const auto a = parseTablesRoadAnswer(results);
        QCOMPARE(bool(a), accepted);
        if (!a) return;
        QCOMPARE(a->roads.size(), roads);
        QCOMPARE(bool(a->roulette), roads == 4);
    }
};

QTEST_APPLESS_MAIN(TestTablesRoad)
#include "test_tablesroad.moc"
