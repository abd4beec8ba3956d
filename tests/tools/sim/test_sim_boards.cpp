// The simulator's roulette and sic bo tables: rounds, bets, settlement, void rounds and roads, checked
// against board geometry and dice rules worked out again here.
#include "sim/board.h"
#include "sim/endpoints.h"
#include "sim/stakes.h"
#include "sim/world.h"
#include "support/sim/simfixture.h"

#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

using lt::sim::Game;
using lt::sim::Phase;
using lt::sim::World;
using lt::test::SimFixture;

namespace {

using Answer = lt::test::PostAnswer;

// Only the text of the answer is handed on; the rest of the PostAnswer is dropped here, so a
// failed request shows up as a text that doesn't match what the caller expects.
QString post(SimFixture& f, const QString& endpoint, const lt::FormFields& fields) {
    return lt::test::postAndWait(f.url(endpoint), fields).results;
}

// These three fields come first in the bet and money forms too, so every request to the tables
// shares the same start. The user has to have a session open, or the answer is "no".
lt::FormFields ask(int table, const QString& usid = "DEMO1") {
    return {{"Usid", usid}, {"GameType", "11"}, {"Tbid", QString::number(table)}};
}

// Splits at sep and drops the empty piece after the closing one.
QStringList ended(const QString& text, QChar sep) {
    // "ok#1#" splits into "ok", "1" and an empty piece, and the last is removed. Just one piece
    // goes, so an empty value before the final separator still counts in the size checks. An empty
    // text gives an empty list, which is why callers that can't be sure of the length read with
    // value().
    QStringList out = text.split(sep);
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// Endpoint names are built from this prefix. Any table number other than 21 is taken for sic bo.
QString prefixOf(int table) { return table == 21 ? "lp_" : "sb_"; }

// Moves the manual clock to `at` ms into the round in play, or into a later round when that has passed.
void intoRound(SimFixture& f, int table, qint64 at) {
    // The pointer is kept across the world() calls below and its roundStart is read afresh each
    // time, so this relies on the world updating the same Table object in place.
    const lt::sim::Table* t = f.sim().world().table(table);
    // The comparison is strict: when the clock already stands at the wanted moment the round is
    // kept. With a round started at 0, a clock at 5000 and `at` 2000, the moment has passed, so
    // the clock goes to the round's end and then 2000 ms into the next one. The clock is never set
    // back. `at` must be below the round length, or the target would lie in a later round.
    while (t->roundStart + at < f.time().now()) {
        f.time().set(t->roundStart + t->roundLength);
        // Called for its effect, not its value: it brings the tables up to the new time. Without
        // it roundStart would stay as it was and the loop would not end.
        f.sim().world();
    }
    f.time().set(t->roundStart + at);
    f.sim().world();
}

// Goes to the first millisecond of the next round from wherever the clock stands in this one.
// Unlike intoRound it moves exactly one round on.
void nextRound(SimFixture& f, int table) {
    const lt::sim::Table* t = f.sim().world().table(table);
    f.time().set(t->roundStart + t->roundLength);
    f.sim().world();
}

// A bet of either table in the client's variable order; `set` overrides values by name.
lt::FormFields betFields(SimFixture& f, int table, const QString& usid, const QMap<QString, QString>& set) {
    // The round id is read at the moment the form is built. If a test moves the clock into another
    // round afterwards, the form carries a stale id.
    const QString round = QString::number(f.sim().world().table(table)->round);
    const QStringList names =
        table == 21 ? QStringList{"DirectBet", "SeparateBet", "StreetBet", "AngleBet", "LineBet",
                                  "ThreeBet",  "FourBet",     "FristRow",  "SndRow",   "ThrRow",
                                  "FristCol",  "SndCol",      "ThrCol",    "RedBet",   "BlackBet",
                                  "OddBet",    "EvenBet",     "LowBet",    "HightBet"}
                    : QStringList{"Big",         "Small",        "Even",  "Odd",           "AllDices",
                                  "ThreeForces", "NineWayGards", "Pairs", "SurroundDices", "Points"};
    // The first five fields have fixed places that tests edit by index: 0 is the user, 2 the
    // table, 3 the round id and 4 Xh. The round id goes by "Blid" at roulette and "Bl" at sic bo.
    // Changing this order would silently make those tests alter the wrong field.
    lt::FormFields v{{"Usid", usid},
                     {"GameType", "11"},
                     {"Tbid", QString::number(table)},
                     {table == 21 ? "Blid" : "Bl", round},
                     {"Xh", "5000"}};
    using Field = std::pair<QString, QString>;
    // Every stake variable is sent, with "0" for no stake; this holds for the list variables as
    // well, where an empty text is refused.
    for (const QString& n : names) v.append(Field{n, "0"});
    v.append(Field{"Hl", "1"});
    // An override replaces the value in place, so the variable order survives. A name that matches
    // no field is added at the end instead, so a misspelt one would send an extra field and leave
    // the intended stake at "0".
    for (auto it = set.begin(); it != set.end(); ++it) {
        bool found = false;
        for (auto& p : v)
            if (p.first == it.key()) {
                p.second = it.value();
                found = true;
            }
        if (!found) v.append(Field{it.key(), it.value()});
    }
    return v;
}

void drop(lt::FormFields& v, const QString& name) {
    // Later fields move up by one, so index edits on the form stay valid only for places before
    // the dropped field.
    v.removeIf([&](const auto& p) { return p.first == name; });
}

// --- roulette worked out from the board's grid: number n (1-36) at column (n-1)/3, row (n-1)%3 -------

QList<int> numbersOfKey(const QString& key) {
    // Reads two digits at a time: "0102" gives 1 and 2. A leftover single digit at the end is
    // ignored.
    QList<int> out;
    for (int i = 0; i + 1 < key.size(); i += 2) out << key.mid(i, 2).toInt();
    return out;
}

QString keyOf(QList<int> numbers) {
    // The list is a copy, so sorting it leaves the caller's alone. Sorting makes the key
    // independent of the order in which the grid code names the numbers: {2, 1} and {1, 2} both
    // give "0102".
    std::sort(numbers.begin(), numbers.end());
    QString key;
    for (int n : numbers) key += QString::number(n).rightJustified(2, '0');
    return key;
}

// The inside spots of one kind, from the grid.
QSet<QString> gridSpots(const QString& variable) {
    QSet<QString> out;
    // Columns run 0 to 11 and rows 0 to 2, so at(0, 0) is 1, at(0, 2) is 3 and at(11, 2) is 36.
    // Zero lies outside the grid and is added by hand where a shape touches it.
    auto at = [](int col, int row) { return col * 3 + row + 1; };
    if (variable == "DirectBet")
        for (int n = 0; n <= 36; ++n) out << keyOf({n});
    // Three splits join zero to 1, 2 and 3, then come 24 pairs within a column and 33 pairs across
    // neighbouring columns, 60 in all. The bounds r < 2 and c < 11 stop the pairs at the grid's
    // edge; without them 3 and 4 would count as neighbours.
    if (variable == "SeparateBet") {
        for (int r = 0; r < 3; ++r) out << keyOf({0, at(0, r)});
        for (int c = 0; c < 12; ++c)
            for (int r = 0; r < 3; ++r) {
                if (r < 2) out << keyOf({at(c, r), at(c, r + 1)});
                if (c < 11) out << keyOf({at(c, r), at(c + 1, r)});
            }
    }
    if (variable == "StreetBet")
        for (int c = 0; c < 12; ++c) out << keyOf({at(c, 0), at(c, 1), at(c, 2)});
    // The two trios contain zero, so they are written out, not derived from the grid. The first
    // four, 0 to 3, is no list variable and gets no set here; rouletteBoard checks it by name.
    if (variable == "ThreeBet") out << keyOf({0, 1, 2}) << keyOf({0, 2, 3});
    if (variable == "AngleBet")
        for (int c = 0; c < 11; ++c)
            for (int r = 0; r < 2; ++r)
                out << keyOf({at(c, r), at(c, r + 1), at(c + 1, r), at(c + 1, r + 1)});
    if (variable == "LineBet")
        for (int c = 0; c < 11; ++c)
            out << keyOf({at(c, 0), at(c, 1), at(c, 2), at(c + 1, 0), at(c + 1, 1), at(c + 1, 2)});
    return out;
}

// Black has no list of its own: it is every other number from 1 to 36, which holds only because
// outsideWins turns zero away first.
const QList<int> kRed{1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};

// Whether an outside spot (by its variable) wins on n.
bool outsideWins(const QString& variable, int n) {
    // This has to come first. By the arithmetic below, zero would otherwise win on even, low,
    // black, the first dozen and the row of multiples of three.
    if (n == 0) return false;
    // The Row variables are the three lines of twelve along the grid, told apart by the remainder:
    // 1, 4, 7 up to 34 give 1. The Col variables further down are the dozens.
    if (variable == "FristRow") return n % 3 == 1;
    if (variable == "SndRow") return n % 3 == 2;
    if (variable == "ThrRow") return n % 3 == 0;
    if (variable == "FristCol") return n <= 12;
    if (variable == "SndCol") return n > 12 && n <= 24;
    if (variable == "ThrCol") return n > 24;
    if (variable == "RedBet") return kRed.contains(n);
    if (variable == "BlackBet") return !kRed.contains(n);
    if (variable == "OddBet") return n % 2 == 1;
    if (variable == "EvenBet") return n % 2 == 0;
    if (variable == "LowBet") return n <= 18;
    if (variable == "HightBet") return n >= 19;
    return false;
}

// --- sic bo worked out from the sorted dice ---------------------------------------------------------

// The spots a throw wins, by kind of throw.
QSet<QString> litSpots(int a, int b, int c) {
    QList<int> d{a, b, c};
    // Sorting puts equal dice side by side and the smaller face first, which is the order the spot
    // names use. A triple is then simply smallest equal to largest.
    std::sort(d.begin(), d.end());
    const int s = d[0] + d[1] + d[2];
    auto n = [](int x) { return QString::number(x); };
    QSet<QString> out;
    // A triple lights only its own four spots and returns before the totals and even-money spots.
    // For 3 3 3 these are dices_all, dices_333, three_3 and long_33; small, odd and any points
    // spot lose although the sum is 9.
    if (d[0] == d[2]) {
        out << "dices_all"
            << "dices_" + n(d[0]) + n(d[0]) + n(d[0]) << "three_" + n(d[0]) << "long_" + n(d[0]) + n(d[0]);
        return out;
    }
    // With triples gone the sum lies between 4 and 17, so 4 to 10 is small and 11 to 17 is big,
    // and every such throw lights exactly one points spot.
    out << (s > 10 ? "big" : "small") << (s % 2 == 0 ? "even" : "odd") << "points_" + n(s);
    // A pair can sit at either end of the sorted dice. 2 2 5 is caught here and 2 5 5 by the next
    // branch; both light short_25 once, one long spot and two three spots. Three different faces
    // light three short spots and no long one.
    if (d[0] == d[1])
        out << "short_" + n(d[1]) + n(d[2]) << "long_" + n(d[0]) + n(d[0]) << "three_" + n(d[0])
            << "three_" + n(d[2]);
    else if (d[1] == d[2])
        out << "short_" + n(d[0]) + n(d[1]) << "long_" + n(d[1]) + n(d[1]) << "three_" + n(d[0])
            << "three_" + n(d[1]);
    else
        out << "short_" + n(d[0]) + n(d[1]) << "short_" + n(d[1]) + n(d[2]) << "short_" + n(d[0]) + n(d[2])
            << "three_" + n(d[0]) << "three_" + n(d[1]) << "three_" + n(d[2]);
    return out;
}

// Paid to 1 on a win of the spot, for this throw.
int sicBoOdds(const QString& spot, int a, int b, int c) {
    // Totals 3 and 18 are absent because only triples make them, and no points spot wins on a
    // triple. The odds mirror around the middle: a total and 21 minus that total pay the same.
    static const QMap<int, int> totals{{4, 50},  {17, 50}, {5, 18}, {16, 18}, {6, 14}, {15, 14}, {7, 12},
                                       {14, 12}, {8, 8},   {13, 8}, {9, 6},   {10, 6}, {11, 6},  {12, 6}};
    // Pays one for each die showing the face, so 4 on a throw of 4 4 1 pays 2 to 1. With no such
    // die it gives 0, but callers ask only about spots that win.
    if (spot.startsWith("three_")) {
        const int face = spot.mid(6).toInt();
        return int(a == face) + int(b == face) + int(c == face);
    }
    if (spot.startsWith("short_")) return 5;
    if (spot.startsWith("long_")) return 8;
    // Must be tested before the general "dices_" prefix below, which would match it too and give
    // 150.
    if (spot == "dices_all") return 24;
    if (spot.startsWith("dices_")) return 150;
    if (spot.startsWith("points_")) return totals.value(spot.mid(7).toInt());
    return 1;  // big, small, odd, even
}

}  // namespace

// QtTest runs each private slot as a test and takes its rows from the slot of the same name ending
// in _data. The board tests call the board functions directly; the others build their own
// SimFixture and talk to its endpoints, so neither clock, balance nor stakes carry over from one
// case to the next.
class TestSimBoards : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and before each data row.
    void init() { QVERIFY(qputenv("QT_LOGGING_RULES", "lt.sim.debug=false")); }

    // --- the boards ------------------------------------------------------------------------------

    // The inside spots are the grid's shapes, each list variable holds its own kind, every spot wins
    // on the numbers it covers (zero on no outside spot) and returns 36 / (numbers covered) for 1.
    void rouletteBoard() {
        const lt::sim::Board& b = lt::sim::boardOf(Game::Roulette);
        // The count follows from the grid: 37 straight-ups, 60 splits, 12 streets, 2 trios, 22
        // corners and 11 lines make 144; the first four and 12 outside spots bring it to 157.
        QCOMPARE(b.spots.size(), 157);
        QCOMPARE(b.pools.size(), 8);
        QMap<QString, QSet<QString>> keys;
        QSet<QString> names;
        for (int i = 0; i < b.spots.size(); ++i) {
            const lt::sim::BoardSpot& s = b.spots[i];
            QVERIFY2(!names.contains(s.name), qPrintable(s.name));
            names << s.name;
            if (!s.key.isEmpty()) keys[s.variable] << s.key;
            // The first four has no key, as it is staked by one plain amount, yet its name
            // "00010203" still spells its numbers. It has to be kept out of the outside spots, or
            // outsideWins would find no winner for it.
            const bool outside = s.key.isEmpty() && s.variable != "FourBet";
            // All winners are gathered before any return is checked, because the expected return
            // divides by their number.
            QList<int> winners;
            for (int n = 0; n <= 36; ++n)
                if (outside ? outsideWins(s.variable, n) : numbersOfKey(s.name).contains(n)) winners << n;
            for (int n = 0; n <= 36; ++n) {
                const bool wins = winners.contains(n);
                QVERIFY2(lt::sim::boardWins(Game::Roulette, i, n) == wins,
                         qPrintable(s.name + " on " + QString::number(n)));
                // The stake is 10, so a win returns 360 shared by the numbers covered, stake
                // included: 360 on one number, 180 on a split, 30 on a dozen and 20 on red.
                QCOMPARE(lt::sim::boardReturn(Game::Roulette, i, n, 10), wins ? 360.0 / winners.size() : 0.0);
            }
        }
        // Whole sets are compared, so a missing spot, an extra one and one filed under the wrong
        // variable all fail.
        for (const char* v : {"DirectBet", "SeparateBet", "StreetBet", "ThreeBet", "AngleBet", "LineBet"})
            QCOMPARE(keys.value(v), gridSpots(v));
        const int four = lt::sim::boardSpotIndex(Game::Roulette, "00010203");
        QVERIFY(four >= 0);
        QCOMPARE(b.spots[four].variable, QString("FourBet"));
        QCOMPARE(lt::sim::boardReturn(Game::Roulette, four, 3, 10), 90.0);
    }

    // Over all 216 ordered throws: the spots that win are those the sorted dice light, and each pays
    // the payout table's odds (three forces per die showing the face).
    void sicBoThrows() {
        const lt::sim::Board& b = lt::sim::boardOf(Game::SicBo);
        // Four even-money spots, 1 any triple, 6 three forces, 15 two-face, 6 pair, 6 triple and
        // 14 total spots make 52.
        QCOMPARE(b.spots.size(), 52);
        QCOMPARE(b.pools.size(), 7);
        for (int a = 1; a <= 6; ++a)
            for (int c1 = 1; c1 <= 6; ++c1)
                for (int c2 = 1; c2 <= 6; ++c2) {
                    // The result number holds the dice as digits in the order thrown, so 4, 1, 5
                    // is 415. All orders are tried because boardWins gets them unsorted.
                    const int result = a * 100 + c1 * 10 + c2;
                    const QSet<QString> lit = litSpots(a, c1, c2);
                    QSet<QString> wins;
                    for (int i = 0; i < b.spots.size(); ++i) {
                        const QString& name = b.spots[i].name;
                        const double back = lt::sim::boardReturn(Game::SicBo, i, result, 100);
                        if (lt::sim::boardWins(Game::SicBo, i, result)) {
                            wins << name;
                            // The return includes the stake, hence the 1 added to the odds: 100 on
                            // the face 4 with a throw of 4 4 4 gives back 400.
                            QCOMPARE(back, 100.0 * (1 + sicBoOdds(name, a, c1, c2)));
                        } else {
                            QCOMPARE(back, 0.0);
                        }
                    }
                    // Comparing the sets after all spots are seen catches a spot that should have
                    // won as well as one that should not.
                    QVERIFY2(wins == lit, qPrintable(QString::number(result)));
                }
    }

    // The wire keys of sic bo and the request variables that carry them.
    void sicBoKeys_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("spot");  // "" for none
        QTest::newRow("three forces") << "ThreeForces"
                                      << "5"
                                      << "three_5";
        QTest::newRow("two faces") << "NineWayGards"
                                   << "1,2"
                                   << "short_12";
        QTest::newRow("two faces without comma") << "NineWayGards"
                                                 << "56"
                                                 << "short_56";
        QTest::newRow("larger face first") << "NineWayGards"
                                           << "2,1"
                                           << "";
        QTest::newRow("pair") << "Pairs"
                              << "6,6"
                              << "long_66";
        QTest::newRow("triple") << "SurroundDices"
                                << "3,3,3"
                                << "dices_333";
        QTest::newRow("total") << "Points"
                               << "12"
                               << "points_12";
        // Read without its comma this is 17, which does exist as a total. The item must therefore
        // be looked up among its own variable's spots only.
        QTest::newRow("total in another list") << "NineWayGards"
                                               << "1,7"
                                               << "";
        // The stake on any triple travels as a plain amount in AllDices, so no list key leads to
        // it.
        QTest::newRow("any triple is no list") << "SurroundDices"
                                               << "all"
                                               << "";
    }
    void sicBoKeys() {
        QFETCH(QString, variable);
        QFETCH(QString, key);
        QFETCH(QString, spot);
        const int i = lt::sim::boardSpotOfItem(Game::SicBo, variable, key);
        // A negative index says that the item names no spot. It is tested before the access, as it
        // is no valid position in spots.
        QCOMPARE(i < 0 ? QString() : lt::sim::boardOf(Game::SicBo).spots[i].name, spot);
    }

    // --- rounds ----------------------------------------------------------------------------------

    void roundStates_data() {
        QTest::addColumn<int>("table");
        QTest::newRow("roulette") << 21;
        QTest::newRow("sic bo") << 31;
    }
    // Rounds go through states 1, 2 and 5, each with a new round id; the result shows from Result on
    // and goes first into the road; the pools grow through Betting.
    void roundStates() {
        QFETCH(int, table);
        SimFixture f;
        f.sim().openSession("DEMO1");
        const QString p = prefixOf(table);
        const lt::sim::Phases ph = World::phasesOf(f.sim().world().table(table)->game);
        // What stands in the result field before there is a result. Roulette can't use 0 for this,
        // because 0 is a number the wheel can give.
        const QString none = table == 21 ? "100" : "0";
        const int pools = table == 21 ? 8 : 7;
        static const QRegularExpression number("^(0|[1-9]|[12][0-9]|3[0-6])$"), dice("^[1-6]{3}$");
        // Starts the loop on a round boundary, so each of the four passes sees a whole round from
        // its first state to its last.
        nextRound(f, table);
        int round = 0;
        bool unsorted = false;
        for (int k = 0; k < 4; ++k) {
            intoRound(f, table, 2000);
            QStringList s = ended(post(f, p + "state.jsp", ask(table)), '#');
            // Four fields (ok, state, seconds left, result) come before the pools and one more
            // follows them. The seconds are whole: 2000 ms into the round, a betting phase of
            // 30000 ms would show 28.
            QCOMPARE(s.size(), 4 + pools + 1);
            QCOMPARE(s.mid(0, 4), (QStringList{"ok", "1", QString::number(ph.betting / 1000 - 2), none}));
            qint64 early = 0;
            for (int i = 4; i < 4 + pools; ++i) early += s[i].toLongLong();
            const QStringList id = ended(post(f, p + "gamenum.jsp", ask(table)), '#');
            QCOMPARE(id.size(), 2);
            QCOMPARE(id[0], QString("ok"));
            // The first pass has no earlier id to compare with, which the 0 in round marks. After
            // that each id must be one higher than the last.
            if (round) QCOMPARE(id[1].toInt(), round + 1);
            round = id[1].toInt();

            // The phase length itself is the first millisecond of the next state, so this checks
            // that the boundary belongs to state 2.
            intoRound(f, table, ph.betting);
            s = ended(post(f, p + "state.jsp", ask(table)), '#');
            QCOMPARE(s.mid(0, 4), (QStringList{"ok", "2", "0", none}));
            qint64 late = 0;
            for (int i = 4; i < 4 + pools; ++i) late += s[i].toLongLong();
            QVERIFY(late > early);
            // Fetched before the result is out, to show below that the road grows by just this one
            // result.
            const QString before = post(f, table == 21 ? "lp_luzi.jsp" : "sb_luzi.jsp", ask(table));

            intoRound(f, table, ph.betting + ph.noMoreBets);
            s = ended(post(f, p + "state.jsp", ask(table)), '#');
            QCOMPARE(s[1], QString("5"));
            const QString result = s[3];
            QVERIFY2((table == 21 ? number : dice).match(result).hasMatch(), qPrintable(result));
            unsorted = unsorted || !(result[0] <= result[1] && result[1] <= result.back());
            QCOMPARE(ended(post(f, p + "gamenum.jsp", ask(table)), '#').value(1).toInt(), round);
            const QString after = post(f, table == 21 ? "lp_luzi.jsp" : "sb_luzi.jsp", ask(table));
            const QChar head = table == 21 ? '^' : '|';
            QCOMPARE(after.section(head, 0, 0), QString("ok"));
            // Roulette separates "ok" from the list by '^' and sic bo by '|'; in both the results
            // themselves end in '#'.
            const QStringList was = ended(before.section(head, 1), '#'),
                              now = ended(after.section(head, 1), '#');
            QCOMPARE(now.value(0), result);  // newest first
            // Works for a road that is still filling and for a full one. From 12 to 13 results,
            // all 12 old ones must follow the new one; at a cap of 30, the first 29 old ones must,
            // and the oldest has fallen off.
            QCOMPARE(now.mid(1), was.mid(0, now.size() - 1));
            QVERIFY(now.size() <= (table == 21 ? 30 : 100));
            // The last millisecond of the round, where state and result must still stand.
            intoRound(f, table, ph.total() - 1);
            QCOMPARE(ended(post(f, p + "state.jsp", ask(table)), '#').mid(1, 3),
                     (QStringList{"5", "0", result}));
        }
        if (table == 31) QVERIFY(unsorted);  // the dice come in the order thrown
    }

    // --- bets ------------------------------------------------------------------------------------

    void betRules_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("change");  // what the case changes in a good bet
        QTest::addColumn<QString>("answer");
        for (int table : {21, 31}) {
            const QString t = table == 21 ? "roulette: " : "sic bo: ";
            auto row = [&](const char* name, const char* change, const char* answer) {
                QTest::newRow(qPrintable(t + name)) << table << change << answer;
            };
            // An empty change still splits into one empty piece, which matches none of the cases,
            // so the good bet goes out as it is.
            row("accepted", "", "ok");
            row("not logged in", "session", "no");
            row("no betting right", "right", "no1");
            row("no more bets", "noMoreBets", "no#");
            row("result", "result", "no#");
            row("table closed", "tableClosed", "no#");
            row("stale round id", "stale", "no#");
            row("round id under the other name", "otherRoundName", "no#");
            row("key naming no spot", "noSpot", "no#");
            row("key of another list", "otherList", "no#");
            row("list without its closing |", "unended", "no#");
            row("empty list", "emptyList", "no#");
            row("fraction in a list", "listFraction", "no#");
            row("negative amount", "negative", "no#");
            row("fraction", "fraction", "no#");
            row("missing variable", "missing", "no#");
            row("Xh no number", "xhText", "no#");
            row("balance short", "short", "no2");
            row("above Xh", "xh", "max");
            row("above Xh with what is confirmed", "confirmed", "max");
            row("table limit", "tableLimit", "max");
        }
        // These two rows break two rules at once. The answer shows which check comes first, which
        // a row with a single fault can't tell.
        QTest::newRow("roulette: a fraction is refused before a short balance") << 21 << "fraction+short"
                                                                                << "no#";
        QTest::newRow("sic bo: no right is refused before a stale round") << 31 << "right+stale"
                                                                          << "no1";
    }
    // Each rule with its answer, in the card tables' order; a refused bet changes neither the balance
    // nor the confirmed stakes. An accepted one answers every spot's confirmed amount of the round.
    void betRules() {
        QFETCH(int, table);
        QFETCH(QString, change);
        QFETCH(QString, answer);
        SimFixture f;
        f.sim().openSession("DEMO3");  // balance 2500
        World& w = f.sim().world();
        const lt::sim::Phases ph = World::phasesOf(w.table(table)->game);
        const bool rl = table == 21;
        intoRound(f, table, 2000);
        // 200 in all: roulette 17 straight 100, split 1/2 50, first four 20, red 30; sic bo big 100,
        // two faces 1,2 50, total 10 20, any triple 30
        QMap<QString, QString> good =
            rl ? QMap<QString, QString>{{"DirectBet", "17#100|"},
                                        {"SeparateBet", "0102#50|"},
                                        {"FourBet", "20"},
                                        {"RedBet", "30"}}
               : QMap<QString, QString>{
                     {"Big", "100"}, {"NineWayGards", "1,2#50|"}, {"Points", "10#20|"}, {"AllDices", "30"}};
        const QString list = rl ? "SeparateBet" : "NineWayGards", single = rl ? "RedBet" : "Big";
        const QString roundName = rl ? "Blid" : "Bl";
        const QStringList changes = change.split('+');
        // These changes alter stake values, so they must be made before the form is built. Those
        // that touch the form's fixed places, the account, the clock or the table wait for the
        // second loop.
        for (const QString& c : changes) {
            // 1 and 5 lie diagonally on the grid and form no split; at sic bo the larger face
            // stands first.
            if (c == "noSpot") good[list] = rl ? "0105#50|" : "2,1#50|";
            if (c == "otherList") good[list] = rl ? "17#50|" : "3,3#50|";
            if (c == "unended") good[list] = rl ? "0102#50" : "1,2#50";
            if (c == "emptyList") good[list] = "";
            if (c == "listFraction") good[list] = rl ? "0102#50.5|" : "1,2#50.5|";
            if (c == "negative") good[single] = "-30";
            if (c == "fraction") good[single] = "30.5";
            // Brings the bet to 3200, above the balance of 2500 but below the Xh of 5000, so the
            // short balance is the only rule broken.
            if (c == "short") good[rl ? "LowBet" : "Odd"] = "3000";
            if (c == "xhText") good["Xh"] = "lots";
            if (c == "xh") good["Xh"] = "150";
            if (c == "confirmed") {
                // 400 already confirmed and 200 in the new bet come to 600, above the 500 set as
                // Xh, though the bet alone would fit.
                QVERIFY(f.sim().placeConfirmedStake("DEMO3", table, rl ? "red_bet" : "big", 400));
                good["Xh"] = "500";
            }
        }
        lt::FormFields v = betFields(f, table, "DEMO3", good);
        for (const QString& c : changes) {
            // No session was opened for DEMO1, so naming it here is enough to be not logged in.
            if (c == "session") v[0].second = "DEMO1";
            if (c == "right") f.sim().account("DEMO3")->bettingRight = 0;
            // The form was built earlier in the same round, so its id is still current and the
            // refusal can only come from the phase.
            if (c == "noMoreBets") intoRound(f, table, ph.betting);
            if (c == "result") intoRound(f, table, ph.betting + ph.noMoreBets);
            if (c == "tableClosed") w.table(table)->forcedOpen = false;
            if (c == "stale") v[3].second = QString::number(v[3].second.toInt() - 1);
            if (c == "otherRoundName") v[3].first = rl ? "Bl" : "Blid";
            if (c == "missing") drop(v, rl ? "ThrCol" : "Pairs");
            if (c == "tableLimit") w.table(table)->totalLimit = 1;
        }
        // Taken after all changes, so the stake placed by the "confirmed" case is already in both
        // snapshots and only the posted bet could alter them.
        const double balance = f.sim().account("DEMO3")->balance;
        const int round = w.table(table)->round, shoe = w.table(table)->shoe;
        const QList<qint64> before = w.stakes("DEMO3", table, shoe, round);
        const QString text = post(f, prefixOf(table) + "bet.jsp", v);
        if (answer != "ok") {
            QCOMPARE(text, answer);
            QCOMPARE(f.sim().account("DEMO3")->balance, balance);
            QCOMPARE(w.stakes("DEMO3", table, shoe, round), before);
            return;
        }
        // The answer gives the balance (2500 less 200), the total staked in the round, then each
        // variable in the order of betFields: lists as key#amount| items, the others as plain
        // amounts, and 0 where nothing is staked.
        const QString expected = rl ? "ok^2300^200^17#100|^0102#50|^0^0^0^0^20^0^0^0^0^0^0^30^0^0^0^0^0^"
                                    : "ok^2300^200^100^0^0^0^30^0^1,2#50|^0^0^10#20|^";
        QCOMPARE(text, expected);
        QCOMPARE(f.sim().account("DEMO3")->balance, 2300.0);
        // The confirmed bets of the round, asked by its id; another round has none.
        const lt::FormFields money{{"Usid", "DEMO3"},
                                   {"GameType", "11"},
                                   {"Tbid", QString::number(table)},
                                   {roundName, QString::number(round)},
                                   {"Xh", "5000"}};
        QCOMPARE(post(f, prefixOf(table) + "bet_money.jsp", money), expected);
        lt::FormFields other = money;
        // The balance is the current one whatever round is asked for; only the total and the
        // stakes fall to 0.
        other[3].second = QString::number(round - 1);
        QCOMPARE(post(f, prefixOf(table) + "bet_money.jsp", other),
                 QString(rl ? "ok^2300^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^"
                            : "ok^2300^0^0^0^0^0^0^0^0^0^0^0^"));
        // A second bet adds to the same spots; keys may come without commas.
        v = betFields(f, table, "DEMO3",
                      rl ? QMap<QString, QString>{{"DirectBet", "17#10|05#5|"}}
                         : QMap<QString, QString>{{"NineWayGards", "12#10|"}, {"Even", "5"}});
        // The new 15 lowers 2300 to 2285 and raises the total to 215. At roulette 17 grows from
        // 100 to 110 and 05 comes before it although it was sent second; at sic bo the key sent as
        // "12" joins the earlier "1,2", which is answered with its comma.
        QCOMPARE(post(f, prefixOf(table) + "bet.jsp", v),
                 QString(rl ? "ok^2285^215^05#5|17#110|^0102#50|^0^0^0^0^20^0^0^0^0^0^0^30^0^0^0^0^0^"
                            : "ok^2285^215^100^0^0^5^30^0^1,2#60|^0^0^10#20|^"));
    }

    void pools_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<int>("pool");
        // Several kinds share a pool: the trio counts with the streets, the first four with the
        // corners, and black and big with each other.
        QTest::newRow("straight-up") << 21 << "36" << 0;
        QTest::newRow("split") << 21 << "0003" << 1;
        QTest::newRow("street") << 21 << "343536" << 2;
        QTest::newRow("trio") << 21 << "000203" << 2;
        QTest::newRow("corner") << 21 << "01020405" << 3;
        QTest::newRow("first four") << 21 << "00010203" << 3;
        QTest::newRow("line") << 21 << "010203040506" << 4;
        QTest::newRow("column") << 21 << "row3st" << 5;
        QTest::newRow("dozen") << 21 << "col1st" << 6;
        QTest::newRow("black") << 21 << "blank_bet" << 7;
        QTest::newRow("big") << 21 << "big_bet" << 7;
        QTest::newRow("sic bo odd") << 31 << "odd" << 0;
        QTest::newRow("three forces") << 31 << "three_6" << 1;
        QTest::newRow("two faces") << 31 << "short_45" << 2;
        QTest::newRow("pair") << 31 << "long_33" << 3;
        QTest::newRow("specific triple") << 31 << "dices_222" << 4;
        QTest::newRow("any triple") << 31 << "dices_all" << 5;
        QTest::newRow("total") << 31 << "points_17" << 6;
    }
    // A confirmed stake counts in its own pool, over the exchange rate.
    void pools() {
        QFETCH(int, table);
        QFETCH(QString, spot);
        QFETCH(int, pool);
        SimFixture f;
        f.sim().settings().exchangeRate = "2";
        f.sim().openSession("DEMO1");
        intoRound(f, table, 5000);
        // The pools grow with time, so both readings are taken at the same moment of the manual
        // clock. The difference is then the stake alone: 300 over a rate of 2 is 150.
        const QStringList before = ended(post(f, prefixOf(table) + "state.jsp", ask(table)), '#');
        QVERIFY(f.sim().placeConfirmedStake("DEMO1", table, spot, 300));
        const QStringList after = ended(post(f, prefixOf(table) + "state.jsp", ask(table)), '#');
        const int pools = table == 21 ? 8 : 7;
        // Pools start at the fifth field, after ok, state, seconds and result. The others must
        // stay unchanged, so a stake counted twice fails too.
        for (int i = 0; i < pools; ++i)
            QCOMPARE(after[4 + i].toLongLong() - before[4 + i].toLongLong(), i == pool ? 150 : 0);
    }

    void settlement_data() {
        QTest::addColumn<int>("table");
        QTest::newRow("roulette") << 21;
        QTest::newRow("sic bo") << 31;
    }
    // Bets of several rounds are settled at Result into the balance with the payouts worked out here,
    // and the winnings answer gives the net amount of the round asked for.
    void settlement() {
        QFETCH(int, table);
        SimFixture f;
        f.sim().openSession("DEMO1");
        const bool rl = table == 21;
        const lt::sim::Phases ph = World::phasesOf(f.sim().world().table(table)->game);
        const QString p = prefixOf(table);
        for (int k = 0; k < 5; ++k) {
            nextRound(f, table);
            intoRound(f, table, 1000);
            const int round = f.sim().world().table(table)->round;
            // roulette: 10 on each straight-up of the first dozen and 100 on red; sic bo: 100 on big,
            // 50 on the face 4, 20 on the total 11 and 10 on any triple
            QString straights;
            for (int n = 1; n <= 12; ++n) straights += QString::number(n).rightJustified(2, '0') + "#10|";
            const lt::FormFields v = betFields(
                f, table, "DEMO1",
                rl ? QMap<QString, QString>{{"DirectBet", straights}, {"RedBet", "100"}}
                   : QMap<QString, QString>{
                         {"Big", "100"}, {"ThreeForces", "4#50|"}, {"Points", "11#20|"}, {"AllDices", "10"}});
            // Read before the bet is posted, so the stake still has to be taken off when the
            // balance is checked after settlement.
            const double start = f.sim().account("DEMO1")->balance;
            QVERIFY(post(f, p + "bet.jsp", v).startsWith("ok^"));
            const lt::FormFields won{{"Usid", "DEMO1"},
                                     {"GameType", "11"},
                                     {"Tbid", QString::number(table)},
                                     {"Blid", QString::number(round)},
                                     {"Xh", "5000"}};
            QCOMPARE(post(f, p + "won_money.jsp", won), QString("no#"));  // not settled yet

            intoRound(f, table, ph.betting + ph.noMoreBets);
            const QString result = ended(post(f, p + "state.jsp", ask(table)), '#').value(3);
            double staked = 0, back = 0;
            if (rl) {
                const int n = result.toInt();
                staked = 220;
                // Staked are 12 times 10 and 100 on red, 220 in all. On 7 both parts win: 360 and
                // 200 make 560, a net of 340. On 25 only red wins, net -20; on 17 or 0 nothing
                // comes back, net -220.
                back = (n >= 1 && n <= 12 ? 360 : 0) + (kRed.contains(n) ? 200 : 0);
            } else {
                const int a = result[0].digitValue(), b = result[1].digitValue(), c = result[2].digitValue();
                const bool triple = a == b && b == c;
                const int fours = int(a == 4) + int(b == 4) + int(c == 4);
                staked = 180;
                // A throw of 4 4 3 returns 200 for big, 150 for two fours and 140 for the total
                // 11, so 490 on 180 staked, net 310. On 4 4 4 big loses, three fours return 200
                // and any triple 250, net 270.
                back = (!triple && a + b + c >= 11 ? 200 : 0) + (fours ? 50 * (1 + fours) : 0) +
                       (!triple && a + b + c == 11 ? 20 * 7 : 0) + (triple ? 250 : 0);
            }
            QCOMPARE(f.sim().account("DEMO1")->balance, start - staked + back);
            // The third field is the net amount, stakes taken off, and is negative when the round
            // lost.
            QCOMPARE(post(f, p + "won_money.jsp", won), "ok#" + lt::sim::moneyText(start - staked + back) +
                                                            '#' + QString::number(back - staked) + '#');
            // a round without stakes wins nothing
            lt::FormFields earlier = won;
            // An id far enough back that this test placed no bets in it.
            earlier[3].second = QString::number(round - 100);
            QCOMPARE(ended(post(f, p + "won_money.jsp", earlier), '#').value(2), QString("0"));
        }
        // The third field of the lobby's answer is the balance, which must agree with the account
        // after five settled rounds.
        const QString lobby =
            post(f, "select_tb_info.jsp", {{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "0"}})
                .section('#', 2, 2);
        QCOMPARE(lobby.toDouble(), f.sim().account("DEMO1")->balance);
    }

    // --- void rounds and roads -------------------------------------------------------------------

    void voidRound_data() {
        QTest::addColumn<int>("table");
        QTest::newRow("roulette") << 21;
        QTest::newRow("sic bo") << 31;
    }
    // Every Nth round is void: a second into its Result it turns to state 3 with its result still
    // sent, every stake comes back, nothing is won and the road skips it; the rounds around it are
    // ordinary.
    void voidRound() {
        QFETCH(int, table);
        lt::sim::SimSettings s;
        s.voidEvery = 3;
        SimFixture f(s);
        f.sim().openSession("DEMO1");
        World& w = f.sim().world();
        const lt::sim::Phases ph = World::phasesOf(w.table(table)->game);
        const QString p = prefixOf(table), road = table == 21 ? "lp_luzi.jsp" : "sb_luzi.jsp";
        // Round ids divisible by 3 are void here. Stopping at a remainder of 2 makes the first
        // pass below an ordinary round and the second the void one.
        nextRound(f, table);
        while (w.table(table)->round % 3 != 2) nextRound(f, table);
        for (int k = 0; k < 2; ++k) {  // an ordinary round, then the void one
            intoRound(f, table, 1000);
            const int round = w.table(table)->round;
            QCOMPARE(w.isVoidRound(table), round % 3 == 0);
            const double start = f.sim().account("DEMO1")->balance;
            const lt::FormFields v = betFields(
                f, table, "DEMO1",
                table == 21 ? QMap<QString, QString>{{"DirectBet", "00#100|07#100|"}, {"OddBet", "300"}}
                            : QMap<QString, QString>{{"Small", "300"}, {"Pairs", "2,2#100|"}});
            QVERIFY(post(f, p + "bet.jsp", v).startsWith("ok^"));
            // The stakes are taken when the bet is accepted, in a void round as in any other: 100,
            // 100 and 300 at roulette, 300 and 100 at sic bo.
            QCOMPARE(f.sim().account("DEMO1")->balance, start - (table == 21 ? 500 : 400));
            const QString roadBefore = post(f, road, ask(table));

            intoRound(f, table, ph.betting + ph.noMoreBets);
            // At the start of Result a void round can't be told from an ordinary one. Up to the
            // last millisecond before kVoidDelay state, seconds and result stay the same, and
            // exactly at kVoidDelay the state turns to 3.
            const QStringList atResult = ended(post(f, p + "state.jsp", ask(table)), '#');
            QCOMPARE(atResult[1], QString("5"));
            intoRound(f, table, ph.betting + ph.noMoreBets + World::kVoidDelay - 1);
            QCOMPARE(ended(post(f, p + "state.jsp", ask(table)), '#').mid(1, 3), atResult.mid(1, 3));
            intoRound(f, table, ph.betting + ph.noMoreBets + World::kVoidDelay);
            const QStringList later = ended(post(f, p + "state.jsp", ask(table)), '#');
            QCOMPARE(later[1], QString(k == 1 ? "3" : "5"));
            QCOMPARE(later[3], atResult[3]);
            const QString roadAfter = post(f, road, ask(table));
            const lt::FormFields won{{"Usid", "DEMO1"},
                                     {"GameType", "11"},
                                     {"Tbid", QString::number(table)},
                                     {"Blid", QString::number(round)},
                                     {"Xh", "5000"}};
            if (k == 1) {
                // The balance is back to what it was before the bet and the net is 0, even if the
                // result sent would have won some of the stakes.
                QCOMPARE(f.sim().account("DEMO1")->balance, start);
                QCOMPARE(post(f, p + "won_money.jsp", won), "ok#" + lt::sim::moneyText(start) + "#0#");
                QCOMPARE(roadAfter, roadBefore);
                // stakes are not taken while it shows its result
                QVERIFY(!f.sim().placeConfirmedStake("DEMO1", table, table == 21 ? "00" : "small", 10));
            } else {
                QVERIFY(roadAfter != roadBefore);
                // The trailing '#' is part of the comparison; without it a result of 3 would also
                // match a road starting with 36.
                QVERIFY(roadAfter.section(table == 21 ? '^' : '|', 1).startsWith(atResult[3] + '#'));
            }
            // The void state has to last to the end of the round and not fall back to 5.
            intoRound(f, table, ph.total() - 1);
            QCOMPARE(ended(post(f, p + "state.jsp", ask(table)), '#').value(1), QString(k == 1 ? "3" : "5"));
            nextRound(f, table);
        }
        // the next round after the void one is ordinary again
        intoRound(f, table, ph.total() - 1);
        QCOMPARE(ended(post(f, p + "state.jsp", ask(table)), '#').value(1), QString("5"));
        // the dice strip skips the void throw too, and numbers each throw with its round
        if (table == 31) {
            // The first three characters are "ok" and its separator. Each entry is split by '-',
            // with the throw in the second part and the round id in the third.
            QStringList strip = ended(post(f, "sbluzi.jsp", ask(31)).mid(3), '#');
            for (const QString& r : strip) QVERIFY(r.section('-', 2, 2).toInt() % 3 != 0);
        }
    }

    // "sb_luzi.jsp" sends the throws of the dice strip, newest first; "lp_luzi.jsp" at most 30
    // numbers without leading zeros. The same seed at the same time answers the same.
    void roads() {
        // Two fixtures built alike and set to the same time, so their answers can be compared for
        // being repeatable.
        SimFixture f, g;
        f.sim().openSession("DEMO1");
        g.sim().openSession("DEMO1");
        // Four hours in, enough rounds have passed to fill the roulette road to its 30 numbers.
        f.time().set(4 * 3600000LL);
        g.time().set(4 * 3600000LL);
        const QStringList strip = ended(post(f, "sbluzi.jsp", ask(31)).mid(3), '#');
        QStringList throws;
        // The strip runs from oldest to newest while the road is sent newest first, so prepending
        // turns the order round.
        for (const QString& r : strip) throws.prepend(r.section('-', 1, 1));
        QCOMPARE(post(f, "sb_luzi.jsp", ask(31)), "ok|" + throws.join('#') + '#');
        const QString numbers = post(f, "lp_luzi.jsp", ask(21));
        QVERIFY(numbers.startsWith("ok^"));
        const QStringList list = ended(numbers.mid(3), '#');
        QCOMPARE(list.size(), 30);
        const QList<int>& history = f.sim().world().table(21)->history;
        // The history keeps the newest result last, so the road's entry i is counted from the end.
        // The clock stands still since the request, so both show the same rounds.
        for (int i = 0; i < 30; ++i) QCOMPARE(list[i], QString::number(history[history.size() - 1 - i]));
        QCOMPARE(post(g, "lp_luzi.jsp", ask(21)), numbers);
        QCOMPARE(post(g, "sb_state.jsp", ask(31)), post(f, "sb_state.jsp", ask(31)));
    }

    void sessionChecks_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("table");
        for (const char* e : {"lp_state.jsp", "lp_gamenum.jsp", "lp_bet.jsp", "lp_bet_money.jsp",
                              "lp_won_money.jsp", "lp_luzi.jsp"})
            QTest::newRow(e) << e << 21;
        for (const char* e : {"sb_state.jsp", "sb_gamenum.jsp", "sb_bet.jsp", "sb_bet_money.jsp",
                              "sb_won_money.jsp", "sb_luzi.jsp"})
            QTest::newRow(e) << e << 31;
    }
    // Not logged in: "no"; a table of another game: "no" ("no#" for a bet).
    void sessionChecks() {
        QFETCH(QString, endpoint);
        QFETCH(int, table);
        SimFixture f;
        // The full bet form goes to each endpoint, since it carries the user, table and round
        // fields they ask for. All stakes in it are 0.
        const lt::FormFields v = betFields(f, table, "DEMO1", {});
        QCOMPARE(post(f, endpoint, v), QString("no"));
        f.sim().openSession("DEMO1");
        // Only the login is of interest here, and what the endpoints answer differs, so anything
        // but "no" will do.
        QVERIFY(post(f, endpoint, v) != "no");
        lt::FormFields other = v;
        // Index 2 is the table number. Roulette's endpoints get the sic bo table and the other way
        // round, with a valid session, so the table alone causes the refusal.
        other[2].second = table == 21 ? "31" : "21";
        // The leading underscore matches lp_bet.jsp and sb_bet.jsp but not the bet_money
        // endpoints, which answer a plain "no".
        QCOMPARE(post(f, endpoint, other), QString(endpoint.endsWith("_bet.jsp") ? "no#" : "no"));
    }
};

// Runs the tests with a QCoreApplication and no GUI, which still gives an event loop. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestSimBoards)
#include "test_sim_boards.moc"
