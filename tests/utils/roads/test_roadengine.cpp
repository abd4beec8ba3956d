// The road engine without a screen: answers and records, the big road with its tails, the derived
// roads and the ask-road predictions, the bead plate's labels and counts; and the fixture folders.
#include "roadfixtures.h"
#include "utils/roads/roadsnapshot.h"

#include <QtTest>
#include <cmath>

using namespace lt::roads;
using lt::test::RoadFixture;

// Needed so that fixtures_data can put a whole fixture into one table column.
Q_DECLARE_METATYPE(RoadFixture)

namespace {
// Dropping empty parts makes "" an empty shoe instead of one record with an empty code.
QList<QString> split(const char* codes) { return QString::fromLatin1(codes).split(u' ', Qt::SkipEmptyParts); }

// The fixed point "4" and the empty number are fillers: the tests that use this look at
// predictions, which follow from the codes.
QList<RoadRecord> records(const char* codes) {
    QList<RoadRecord> r;
    for (const QString& c : split(codes)) r.append({c, "4", QString()});
    return r;
}

// The logical runs as text: columns joined by "|", each cell its code and, with ties, "+" and the count.
QString runs(const Snake& s) {
    QStringList cols;
    for (const SnakeColumn& c : s) {
        QStringList cells;
        // A player cell that carries two ties reads "5+2"; a cell without ties is the bare code.
        for (const Cell& x : c) cells << (x.h ? QString("%1+%2").arg(x.o).arg(x.h) : QString::number(x.o));
        cols << cells.join(u',');
    }
    return cols.join(u'|');
}
}  // namespace

// The small tests pin single steps in the order the data takes: accept the answer, cut it into
// records, form runs, lay them on a grid, derive the other roads and predictions. The fixtures
// then send whole shoes through makeSnapshot. Two readings of a code must stay apart: the roads
// convert it to a number, while the bead plate compares its text, so "05" is a player hand for the
// former and no hand for the latter.
class TestRoadEngine : public QObject {
    Q_OBJECT
private slots:
    void toN_data() {
        QTest::addColumn<QList<QString>>("codes");
        QTest::addColumn<QList<int>>("sides");
        // Side is 1 for banker, -1 for player and 0 for ties as well as for texts that are no
        // hand, such as "" and "13".
        QTest::newRow("texts") << QList<QString>{"1", "8", "9", "0", "", "13", "5"}
                               << QList<int>{1, -1, 0, 0, 0, 0, -1};
        // The roads read a code as a number: a leading zero or blanks still make the hand.
        QTest::newRow("numbers") << QList<QString>{"05", " 4", "0x3", "2.0", "2.5", "x", "-1"}
                                 << QList<int>{-1, 1, 1, 1, 0, 0, 0};
    }
    void toN() {
        QFETCH(QList<QString>, codes);
        QFETCH(QList<int>, sides);
        QCOMPARE(lt::roads::toN(codes), sides);
    }

    void answers_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("road");
        QTest::newRow("road") << "ok|1-5-1#5-4-2#|" << true << "1-5-1#5-4-2#";
        // An accepted answer with an empty road differs from a refused one: "ok|" yields a present
        // but empty string, while "ok" without the bar yields no value.
        QTest::newRow("empty road") << "ok|" << true << "";
        QTest::newRow("stray parts") << "ok|1-4-1#|junk|more" << true << "1-4-1#";
        QTest::newRow("no road part") << "ok" << false << "";
        QTest::newRow("no") << "no" << false << "";
        QTest::newRow("other status") << "OK|1-4-1#" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void answers() {
        QFETCH(QString, results);
        QFETCH(bool, accepted);
        QFETCH(QString, road);
        const auto r = parseRoadAnswer(results);
        QCOMPARE(r.has_value(), accepted);
        // The optional is dereferenced only on accepted rows, because a refused answer holds
        // nothing to read.
        if (accepted) QCOMPARE(*r, road);
    }

    void cutting_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("nums");
        QTest::newRow("two") << "1-5-1#5-4-2#"
                             << "1,5"
                             << "5,4"
                             << "1,2";
        // A record counts once its closing "#" has arrived, so the unfinished 5-4-2 is dropped,
        // not kept as a partial hand.
        QTest::newRow("last without #") << "1-5-1#5-4-2"
                                        << "1"
                                        << "5"
                                        << "1";
        QTest::newRow("placeholder between") << "1-5-1#--0#5-4-2#"
                                             << "1,5"
                                             << "5,4"
                                             << "1,2";
        // Taking out the inner "--0#" joins the text around it into a new "--0#". That one must
        // not come out as a record either, so a single left-to-right pass would not be enough.
        QTest::newRow("placeholders made by removal") << "9-4-1#--0--0##5-4-2#"
                                                      << "9,5"
                                                      << "4,4"
                                                      << "1,2";
        // Fields after the third are ignored and absent ones become empty: "7#" gives code 7 with
        // an empty point and number.
        QTest::newRow("stray and missing fields") << "1-5-1-x-y#7#"
                                                  << "1,7"
                                                  << "5,"
                                                  << "1,";
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << "";
    }
    void cutting() {
        QFETCH(QString, text);
        QFETCH(QString, codes);
        QFETCH(QString, points);
        QFETCH(QString, nums);
        // Placeholders go before the cut; otherwise they would reach the roads as records with an
        // empty code.
        const QList<RoadRecord> r = cutRecords(removePlaceholders(text));
        QStringList c, p, n;
        for (const RoadRecord& x : r) c << x.code, p << x.point, n << x.num;
        QCOMPARE(c.join(u','), codes);
        QCOMPARE(p.join(u','), points);
        QCOMPARE(n.join(u','), nums);
    }

    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "5" << 5.0;
        QTest::newRow("blanks") << " 5 " << 5.0;
        // Empty text is 0, not NaN, whereas words, "inf" included, are NaN. Callers must therefore
        // not take 0 as proof that a digit was present.
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("hex") << "0x1f" << 31.0;
        QTest::newRow("exponent") << "5e0" << 5.0;
        QTest::newRow("word") << "five" << qQNaN();
        QTest::newRow("inf word") << "inf" << qQNaN();
        QTest::newRow("bad hex") << "0xg" << qQNaN();
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const double v = toNumber(text);
        // NaN is unequal to itself, so the expected value decides which check applies.
        if (std::isnan(value))
            QVERIFY(std::isnan(v));
        else
            QCOMPARE(v, value);
    }

    // Runs and ties of the big road, without any limit.
    void bigRoadRuns_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("runs");
        // The two 9s attach to the 5 before them and do not break its run, so the next 5 lands in
        // the same column: 1,1 then 5+2,5 then 1.
        QTest::newRow("ties on the hand before") << "1 1 5 9 9 5 1"
                                                 << "1,1|5+2,5|1";
        // With no cell to carry them, ties ahead of the first hand leave no trace in the runs.
        QTest::newRow("ties before the first hand") << "9 10 5"
                                                    << "5";
        QTest::newRow("player first") << "5"
                                      << "5";
        // Runs are split by side, but the cell keeps the full code, so the pair marks survive: 2
        // and 3 are both banker and stand in separate columns because 6 lies between.
        QTest::newRow("pairs kept") << "2 6 3"
                                    << "2|6|3";
        QTest::newRow("no-hand codes count as ties") << "1 0 1"
                                                     << "1+1,1";
        // Logical runs have no height limit; the turn at the sixth row belongs to the drawn grid.
        QTest::newRow("a run of 60") << QString("1 ").repeated(60) + "5"
                                     << QString("1,").repeated(59) + "1|5";
    }
    void bigRoadRuns() {
        QFETCH(QString, codes);
        QFETCH(QString, runs);
        // The leading :: is required because the fetched variable named runs hides the helper
        // function.
        QCOMPARE(::runs(lt::roads::toS(codes.split(u' ', Qt::SkipEmptyParts))), runs);
    }

    // More than 40 runs: every run is kept, and the drawn road's newest column is in view.
    void manyRuns() {
        QList<QString> codes;
        for (int i = 0; i < 95; ++i) codes << (i % 2 ? "5" : "1");
        const Snake s = lt::roads::toS(codes);
        QCOMPARE(int(s.size()), 95);
        const DisplayGrid d = StoS_tmp(s);
        QCOMPARE(d.width(), 95);
        QCOMPARE(d.lastColumn(), 94);
        // The newest column sits at the right edge: 94 - 40 + 1 = 55. A window of 200 is wider
        // than the road, so the result stops at 0 instead of going negative.
        QCOMPARE(d.firstVisible(40), 55);
        QCOMPARE(d.firstVisible(200), 0);
    }

    // A tail longer than the window: the newest entry stays in view.
    void newestEntryInView() {
        DisplayGrid d;
        for (int c = 0; c < 30; ++c) d.put(c, 5, {1, 0});
        // The last put marks the newest entry, wherever it lies. The right edge alone would give
        // 29 - 10 + 1 = 20 and hide column 3, so the window moves back to start there.
        d.put(3, 0, {5, 0});
        QCOMPARE(d.firstVisible(10), 3);
    }

    void derivedEdges_data() {
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("predict");
        // Six characters, two for each derived road: the colour that a next banker hand and then a
        // next player hand would add, or "-" where the road has no entry to predict yet.
        QTest::newRow("empty shoe") << ""
                                    << "------";
        QTest::newRow("ties only") << "9 10 11"
                                   << "------";
        QTest::newRow("single hand") << "1"
                                     << "------";
        // A prediction can exist before its road has an entry. A third hand would give the first
        // road its first entry, red after banker and blue after player, while the road itself
        // still has width 0.
        QTest::newRow("banker player") << "1 5"
                                       << "RB----";
        QTest::newRow("a tie between changes nothing") << "1 9 5"
                                                       << "RB----";
    }
    void derivedEdges() {
        QFETCH(QString, codes);
        QFETCH(QString, predict);
        QList<RoadRecord> r;
        for (const QString& c : codes.split(u' ', Qt::SkipEmptyParts)) r.append({c, "4", {}});
        const RoadSnapshot s = makeSnapshot(r);
        QCOMPARE(lt::test::predictionText(s.predictions), predict);
        for (const DisplayGrid& g : s.derivedRoad) QCOMPARE(g.width(), 0);
    }

    // The place each prediction would take in its road.
    void predictionPlaces() {
        const RoadSnapshot s = makeSnapshot(records("1 1 5 5 5 1 5 5"));
        // The fields are column, row and colour, with 3 for red and 1 for blue. The first road
        // stands at one red, then four blues: another blue continues column 1 at row 4, and a red
        // opens column 2 at row 0. The same holds for the other two pairs, so the two places of a
        // pair differ.
        const Prediction want[6] = {{1, 4, 1}, {2, 0, 3}, {2, 0, 1}, {1, 1, 3}, {0, 1, 3}, {1, 0, 1}};
        for (int i = 0; i < 6; ++i) QCOMPARE(s.predictions[size_t(i)], want[i]);
        const RoadSnapshot two = makeSnapshot(records("1 5"));
        QCOMPARE(two.predictions[0], (Prediction{0, 0, 3}));
        QCOMPARE(two.predictions[1], (Prediction{0, 0, 1}));
        // A road that cannot be predicted yet has -1 for both column and row and 12 as its colour;
        // code that draws predictions must not use these as a grid position.
        QCOMPARE(two.predictions[2], (Prediction{-1, -1, 12}));
    }

    // The bead plate compares a code as text; the point 5 marks a big hand.
    void beads_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("point");
        QTest::addColumn<QString>("label");
        // The order here must match the list built in beads() and the counts stored in the
        // fixtures.
        QTest::addColumn<QList<int>>("counts");  // banker player tie big small bp pp
        QTest::newRow("4 big") << "4"
                               << "5"
                               << "si" << QList<int>{1, 0, 0, 1, 0, 1, 1};
        QTest::newRow("9 small") << "9"
                                 << "7"
                                 << "jiu" << QList<int>{0, 0, 1, 0, 1, 0, 0};
        // Size is counted apart from the outcome: a code that is no hand still adds to big or
        // small through its point.
        QTest::newRow("13") << "13"
                            << "5"
                            << "ling" << QList<int>{0, 0, 0, 1, 0, 0, 0};
        QTest::newRow("05") << "05"
                            << "4"
                            << "ling" << QList<int>{0, 0, 0, 0, 1, 0, 0};
        // A point that is empty or no number counts as small, so big plus small rises by one for
        // each record counted here.
        QTest::newRow("empty point") << "6"
                                     << ""
                                     << "liu" << QList<int>{0, 1, 0, 0, 1, 1, 0};
        QTest::newRow("point no number") << "11"
                                         << "x"
                                         << "shiyi" << QList<int>{0, 0, 1, 0, 1, 0, 1};
        // The point, unlike the code, is compared as a number, so "5.0" is big just like "5".
        QTest::newRow("point 5.0") << "12"
                                   << "5.0"
                                   << "shier" << QList<int>{0, 0, 1, 1, 0, 1, 1};
    }
    void beads() {
        QFETCH(QString, code);
        QFETCH(QString, point);
        QFETCH(QString, label);
        QFETCH(QList<int>, counts);
        QCOMPARE(beadLabel(code), label);
        RoadCounts n;
        countRecord({code, point, "12"}, n);
        QCOMPARE((QList<int>{n.banker, n.player, n.tie, n.big, n.small, n.bankerPair, n.playerPair}), counts);
    }

    // The bead plate shows whole columns of six, the newest in view.
    void beadWindow_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("first");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("84") << 84 << 0;
        // Fourteen columns of six hold 84 beads. The 85th opens a fifteenth column and moves the
        // view by one, which lasts up to 90. For 200 beads there are 34 columns, so 34 - 14 = 20.
        QTest::newRow("85") << 85 << 1;
        QTest::newRow("90") << 90 << 1;
        QTest::newRow("91") << 91 << 2;
        QTest::newRow("200") << 200 << 20;
    }
    void beadWindow() {
        QFETCH(int, records);
        QFETCH(int, first);
        RoadSnapshot s;
        // Default records suffice, as the first column follows from how many there are.
        s.records = QList<RoadRecord>(records);
        QCOMPARE(s.beadFirstColumn(14), first);
    }

    // Derived roads whose runs pass six rows turn like the big road and overwrite nothing.
    void derivedTail() {
        // The eight reds fill column 0 down to row 5 and turn right for two more cells. The seven
        // blues find row 5 of column 1 taken, so they turn one row higher, at row 4, after five
        // cells.
        const Snake t = layEntries({1, 1, 1, 1, 1, 1, 1, 1, -1, -1, -1, -1, -1, -1, -1});
        QCOMPARE(lt::test::colourRows(StoS(t)),
                 (QStringList{"RB..", "RB..", "RB..", "RB..", "RBBB", "RRR."}));
    }

    void fixtures_data() {
        QTest::addColumn<RoadFixture>("fixture");
        const auto all = lt::test::loadRoadFixtures(LT_ROAD_FIXTURES);
        // Guards against a wrong or empty folder, which would otherwise leave no rows to run and
        // no failure to see.
        QVERIFY(all.size() >= 7);
        for (const RoadFixture& f : all) QTest::newRow(qPrintable(f.name)) << f;
    }
    void fixtures() {
        QFETCH(RoadFixture, fixture);
        const RoadSnapshot s = makeSnapshot(cutRecords(removePlaceholders(fixture.shoe)));
        // Each expectation is optional: a fixture states just the roads it is about, and what it
        // leaves out is not compared.
        if (fixture.big) QCOMPARE(lt::test::codeRows(s.bigRoad), *fixture.big);
        if (fixture.ties) QCOMPARE(lt::test::tieRows(s.bigRoad), *fixture.ties);
        if (fixture.bigeye) QCOMPARE(lt::test::colourRows(s.derivedRoad[kBigEye]), *fixture.bigeye);
        if (fixture.small) QCOMPARE(lt::test::colourRows(s.derivedRoad[kSmall]), *fixture.small);
        if (fixture.roach) QCOMPARE(lt::test::colourRows(s.derivedRoad[kCockroach]), *fixture.roach);
        if (fixture.predict) QCOMPARE(lt::test::predictionText(s.predictions), *fixture.predict);
        if (fixture.counts) {
            const RoadCounts& n = s.counts;
            QCOMPARE((QList<int>{n.banker, n.player, n.tie, n.big, n.small, n.bankerPair, n.playerPair}),
                     *fixture.counts);
        }
    }
};

// Creates a core application without a GUI, which is enough because grids and snapshots are plain
// data here.
QTEST_GUILESS_MAIN(TestRoadEngine)
#include "test_roadengine.moc"
