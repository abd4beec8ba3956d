// The simulator's card rounds, roads, stakes and bets, checked against rules recomputed here.
#include "platform/net/formrequest.h"
#include "sim/stakes.h"
#include "sim/world.h"
#include "support/sim/simfixture.h"

#include <QRegularExpression>
#include <QtTest>

using lt::sim::Fault;
using lt::sim::Game;
using lt::sim::Phase;
using lt::sim::Simulator;
using lt::sim::World;
using lt::test::SimFixture;

namespace {

using Answer = lt::test::PostAnswer;

Answer post(const QUrl& url, const lt::FormFields& fields) { return lt::test::postAndWait(url, fields); }

// Fields for one table, sent by DEMO1 unless a test names another account. The gamenum requests in
// stateAnswers use the same three fields.
lt::FormFields roadFields(int table, const QString& usid = "DEMO1") {
    return {{"Usid", usid}, {"GameType", "11"}, {"Tbid", QString::number(table)}};
}

// --- the rules, worked out again from the card text -----------------------------------------------

struct Card {
    int suit = 0;
    int rank = 0;
};

// Each card is one suit digit followed by the rank and a closing dash, so "03-112-" gives suit 0
// rank 3 and suit 1 rank 12. The rank may have two digits, which is why everything after the first
// character belongs to it. "0" stands for no cards dealt yet.
QList<Card> parseCards(const QString& text) {
    QList<Card> out;
    if (text == "0") return out;
    QStringList tokens = text.split('-');
    // The dash after the last card leaves an empty token at the end, which would otherwise turn
    // into a card of suit 0 and rank 0.
    tokens.removeLast();
    for (const QString& t : tokens) out << Card{t.left(1).toInt(), t.mid(1).toInt()};
    return out;
}

// Baccarat value: tens and court cards count nothing, the ace counts 1.
int points(const Card& c) { return c.rank >= 10 ? 0 : c.rank; }

// What the local rules expect of a hand, for comparison with the simulator's own codes. All fields
// keep their defaults when the list is too short to be a hand.
struct Worked {
    int cards = 0;   // how many the drawing rules deal
    QString result;  // the state answer's result code
    int road = 0;    // the road code
};

// Cards lie in dealing order: player, banker, player, banker, then the player's third if he draws,
// then the banker's. The function takes only as many as the rules call for, so a surplus card in
// the text shows as a count below the list's size.
Worked baccarat(const QList<Card>& c) {
    Worked w;
    if (c.size() < 4) return w;
    int player = (points(c[0]) + points(c[2])) % 10;
    int banker = (points(c[1]) + points(c[3])) % 10;
    int next = 4;
    // An 8 or 9 on either side after two cards ends the hand, and the count stays at four.
    if (player < 8 && banker < 8) {
        // -1 means that the player stood. It has to differ from 0, which is the value of a drawn
        // ten or court card and leads to another rule for the banker.
        int third = -1;
        if (player <= 5 && next < c.size()) {
            third = points(c[next++]);
            player = (player + third) % 10;
        }
        // The banker decides on the total of the first two cards, even when the player has already
        // drawn.
        const int b = (points(c[1]) + points(c[3])) % 10;
        // After a player who stood, the banker draws on 0 to 5. Otherwise the player's third card
        // decides: a banker on 5 draws against a 6 but stands against a 3, and a banker on 7
        // stands against everything.
        const bool draws =
            third < 0 ? b <= 5
                      : b <= 2 || (b == 3 && third != 8) || (b == 4 && third >= 2 && third <= 7) ||
                            (b == 5 && third >= 4 && third <= 7) || (b == 6 && third >= 6 && third <= 7);
        if (draws && next < c.size()) banker = (banker + points(c[next++])) % 10;
    }
    w.cards = next;
    // The order is banker 0, player 1, tie 2. Both codes below are built on it.
    const int outcome = banker > player ? 0 : banker < player ? 1 : 2;
    // A pair needs equal ranks, not equal points: a ten and a king both count 0 but are no pair.
    const bool bankerPair = c[1].rank == c[3].rank, playerPair = c[0].rank == c[2].rank;
    // Four codes for each outcome: 1 to 4 banker, 5 to 8 player, 9 to 12 tie. Inside a group the
    // banker pair adds 1 and the player pair 2, so a banker win with only a banker pair is 2 and a
    // tie with both pairs is 12.
    w.road = 1 + 4 * outcome + (bankerPair ? 1 : 0) + (playerPair ? 2 : 0);
    // Four digits: outcome from 1 to 3, banker pair, player pair, and 2 for five or six cards or 1
    // for four. A banker win in five cards with a banker pair reads "1102".
    w.result = QString::number(outcome + 1) + (bankerPair ? "1" : "0") + (playerPair ? "1" : "0") +
               (next >= 5 ? "2" : "1");
    return w;
}

// One card each, the dragon's first. Ranks are compared as they stand, so the ace is lowest and
// the king highest.
Worked dragonTiger(const QList<Card>& c) {
    Worked w;
    if (c.size() < 2) return w;
    w.cards = 2;
    const Card d = c[0], t = c[1];
    const int outcome = d.rank > t.rank ? 0 : d.rank < t.rank ? 1 : 2;
    auto red = [](const Card& x) { return x.suit == 1 || x.suit == 3; };
    // There are no pairs here, so just 1, 5 and 9 occur. They fall in the same groups as the
    // baccarat codes, which lets runs() read both games.
    w.road = 1 + 4 * outcome;
    // Five digits, and the two sides are marked in opposite senses: for the dragon a 1 means odd
    // and red, for the tiger a 1 means even and black. A seven of suit 1 against a four of suit 0
    // gives "11111".
    w.result = QString::number(outcome + 1) + (d.rank % 2 ? "1" : "0") + (red(d) ? "1" : "0") +
               (t.rank % 2 ? "0" : "1") + (red(t) ? "0" : "1");
    return w;
}

// Runs of the big road (ties pass) and the longest.
std::pair<int, int> runs(const QList<int>& codes) {
    // The side is 1 for codes 1 to 4, -1 for codes 5 to 8 and 0 before the first decided hand, so
    // that hand always opens a run. A tie neither ends nor lengthens a run: codes 1, 9, 2, 5 make
    // two runs, the longest of 2.
    int count = 0, longest = 0, length = 0, side = 0;
    for (int code : codes) {
        const int s = code >= 1 && code <= 4 ? 1 : code >= 5 && code <= 8 ? -1 : 0;
        if (s == 0) continue;
        if (s != side) {
            ++count;
            length = 0;
            side = s;
        }
        longest = std::max(longest, ++length);
    }
    return {count, longest};
}

// Reads one table's road codes from the lobby answer. The '^' sections of tables 1, 2, 3 and 5
// start at index 2, so table 5 is found in section 5. The codes are the second '|' part of the
// section.
QStringList lobbyRoad(SimFixture& f, int table) {
    const QStringList sections =
        post(f.url("select_tb_info.jsp"), {{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "0"}})
            .results.split('^');
    const int index = QList<int>{1, 2, 3, 5}.indexOf(table) + 2;
    QStringList codes = sections.value(index).section('|', 1, 1).split('#');
    // Each code is closed by '#', so the split leaves an empty piece at the end.
    codes.removeLast();
    return codes;
}

// Moves the manual clock to `at` ms after the start of the round in play, or of a later round when
// that moment has passed.
void intoRound(SimFixture& f, int table, qint64 at) {
    // The pointer is kept while the clock moves, and each world() call brings the table up to the
    // clock. The loop depends on that: without the call roundStart would stand still and the loop
    // would not end.
    const lt::sim::Table* t = f.sim().world().table(table);
    // Strictly less, so a moment that is exactly now counts as not yet passed and the round in
    // play is kept.
    while (t->roundStart + at < f.time().now()) {
        f.time().set(t->roundStart + t->roundLength);
        f.sim().world();
    }
    // Tests read the table right after this function, so the world is brought to the new time
    // before it returns.
    f.time().set(t->roundStart + at);
    f.sim().world();
}

// Tables that do not close between shoes.
lt::sim::SimSettings steady() {
    lt::sim::SimSettings s;
    s.shuffleClosures = false;
    return s;
}

}  // namespace

// A slot ending in _data supplies rows, and the slot of the same name runs once for each of them.
// Every test builds its own World or SimFixture, so no balance, clock or shoe carries over. Tests
// on a bare World move time with advanceTo; those on a fixture set the manual clock and post
// forms.
class TestSimRounds : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(qputenv("QT_LOGGING_RULES", "lt.sim.debug=false")); }

    // --- cards and codes ---------------------------------------------------------------------

    void cardsGiveTheCodes_data() {
        QTest::addColumn<int>("table");
        QTest::newRow("baccarat") << 1;
        QTest::newRow("dragon tiger") << 5;
    }
    // Over a whole shoe: the card text grows card by card in NoMoreBets, in time for the flip of the last
    // card, and the result and road codes are what the cards give.
    void cardsGiveTheCodes() {
        QFETCH(int, table);
        World w(3, false);
        const Game game = w.table(table)->game;
        const lt::sim::Phases p = World::phasesOf(game);
        // Whole milliseconds: 77000 / 12 gives 6416 for baccarat and 92000 / 12 gives 7666 for
        // dragon tiger. This much of NoMoreBets must remain once the last card is out.
        const qint64 flip = (game == Game::Baccarat ? 77 : 92) * 1000 / 12;
        // The world may start in the middle of a shoe. Waiting for the next one lets the test see
        // every round from the first.
        const int shoe = w.table(table)->shoe + 1;
        // to the start of the next shoe
        while (w.table(table)->shoe != shoe)
            w.advanceTo(w.table(table)->roundStart + w.table(table)->roundLength);
        int rounds = 0, bigHands = 0;
        while (w.table(table)->shoe == shoe) {
            // A copy, not a pointer: the table moves on with advanceTo, while the moments below
            // must all be counted from the start of this round.
            const lt::sim::Table start = *w.table(table);
            w.advanceTo(start.roundStart + 1);
            QCOMPARE(w.phase(table), Phase::Betting);
            QCOMPARE(w.cardString(table), QString("0"));
            // One millisecond of the round is gone and the full number of seconds still shows, so
            // the countdown rounds up.
            QCOMPARE(w.secondsLeft(table), int(p.betting / 1000));
            QCOMPARE(w.resultCode(table), QString(game == Game::Baccarat ? "0000" : "00000"));
            QString last = "0";
            qint64 complete = -1;
            // Samples every 250 ms. Two cards appearing between two samples would break the check
            // that the text grows by one card at a time. The recorded moment of the last card can
            // be up to one step late, which makes the flip check stricter, never looser.
            for (qint64 at = p.betting; at < p.betting + p.noMoreBets; at += 250) {
                w.advanceTo(start.roundStart + at);
                QCOMPARE(w.phase(table), Phase::NoMoreBets);
                const QString text = w.cardString(table);
                if (text != last) {
                    QCOMPARE(parseCards(text).size(), parseCards(last).size() + 1);
                    // Cards already shown must stay as they are and in their place. The "0" before
                    // the first card is a placeholder and no prefix of the real text.
                    QVERIFY(last == "0" || text.startsWith(last));
                    last = text;
                    complete = at;
                }
            }
            // The boundary itself already belongs to Result.
            w.advanceTo(start.roundStart + p.betting + p.noMoreBets);
            QCOMPARE(w.phase(table), Phase::Result);
            const QString full = w.cardString(table);
            QCOMPARE(full, last);  // every card was out during NoMoreBets
            QVERIFY2(complete + flip <= p.betting + p.noMoreBets, "the last flip ends after NoMoreBets");
            const QList<Card> cards = parseCards(full);
            const Worked expected = game == Game::Baccarat ? baccarat(cards) : dragonTiger(cards);
            // The local rules count the cards they need, so a hand with a card too many fails here
            // even if its result would be right.
            QCOMPARE(int(cards.size()), expected.cards);
            QCOMPARE(w.resultCode(table), expected.result);
            // The round's code joins the history at the start of Result, not at the start of the
            // next round.
            QCOMPARE(w.table(table)->history.last(), expected.road);
            // The history holds one code for each round of this shoe, the present one included, so
            // it must have been emptied when the shoe changed.
            QCOMPARE(int(w.table(table)->history.size()), w.table(table)->round);
            bigHands += cards.size() >= 5 ? 1 : 0;
            ++rounds;
            // Exactly the start of the next round, where the loop condition sees whether a new
            // shoe has begun.
            w.advanceTo(start.roundStart + start.roundLength);
        }
        QVERIFY(rounds >= 70 && rounds <= 90);
        // Hands with a third card must occur, but not in every round; otherwise one branch of the
        // drawing rules went untested.
        if (game == Game::Baccarat) QVERIFY(bigHands > 0 && bigHands < rounds);
    }

    // Shoes hold 70 to 90 hands drawn from eight decks, and differ.
    void shoesOfEightDecks() {
        World w(5);
        // The hands last seen at each table. A shoe counts as new when the list differs from this,
        // so the four shoes in play at the start are counted too.
        QMap<int, QList<lt::sim::Hand>> previous;
        int shoes = 0;
        // Twelve hours in steps of a minute. A shoe of at least 70 rounds lasts far longer than
        // one step, so none is skipped.
        for (qint64 t = 0; t < 12 * 3600000LL; t += 60000) {
            w.advanceTo(t);
            for (int id : {1, 2, 3, 5}) {
                const auto& hands = w.table(id)->hands;
                if (hands == previous.value(id)) continue;
                previous[id] = hands;
                ++shoes;
                QVERIFY(hands.size() >= 70 && hands.size() <= 90);
                QMap<int, int> copies;
                for (const auto& h : hands)
                    for (const auto& c : h.cards) {
                        QVERIFY(c.suit >= 0 && c.suit <= 3 && c.rank >= 1 && c.rank <= 13);
                        // The key is unique for each card: suit 0 rank 13 gives 13 and suit 1 rank
                        // 1 gives 14. Eight decks hold eight copies of each card, and the count
                        // runs over the whole shoe.
                        QVERIFY(++copies[c.suit * 13 + c.rank] <= 8);
                    }
            }
        }
        // Four of these are the starting shoes, so at least nine more must have been dealt during
        // the twelve hours.
        QVERIFY(shoes > 12);
    }

    // This seed must give tables 1 and 5 a shoe with more than 40 runs and one run of 20 or more,
    // and must start so late in that shoe that the visible road already shows both.
    void longRoadSeed() {
        lt::sim::SimSettings s;
        s.seed = World::kLongRoadSeed;
        SimFixture f(s);
        f.sim().openSession("DEMO1");
        for (int table : {1, 5}) {
            const auto* t = f.sim().world().table(table);
            QList<int> codes;
            // The hands are the whole shoe, including those still to be played; the history
            // checked further down holds just the hands already finished.
            for (const auto& h : t->hands) codes << h.roadCode();
            const auto [count, longest] = runs(codes);
            QVERIFY2(count > 40, qPrintable(QString::number(count)));
            QVERIFY(longest >= 20);
            QVERIFY(codes.size() >= 70 && codes.size() <= 90);
            // Near its end at the start, so the lobby and the road show it.
            const QStringList lobby = lobbyRoad(f, table);
            // At most three hands of the shoe may be missing from the lobby at the start.
            QVERIFY(lobby.size() >= codes.size() - 3);
            QVERIFY(runs(t->history).first > 40 && runs(t->history).second >= 20);
        }
        // Other seeds deal ordinary shoes.
        World other(1);
        // The counterpart: with seed 1, table 1 must not show a run of 20, so the long run comes
        // from the special seed and not from dealing in general.
        QList<int> codes;
        for (const auto& h : other.table(1)->hands) codes << h.roadCode();
        QVERIFY(runs(codes).second < 20);
    }

    // --- roads -------------------------------------------------------------------------------

    void roadAnswers_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<int>("table");
        QTest::newRow("luzi.jsp 1") << "luzi.jsp" << 1;
        QTest::newRow("luzi.jsp 2") << "luzi.jsp" << 2;
        QTest::newRow("luzi.jsp 3") << "luzi.jsp" << 3;
        QTest::newRow("lh_luzi.jsp 5") << "lh_luzi.jsp" << 5;
    }
    // The records are the lobby's road, with the point and the hand number; a hand joins both at once.
    void roadAnswers() {
        QFETCH(QString, endpoint);
        QFETCH(int, table);
        SimFixture f(steady());
        f.sim().openSession("DEMO1");
        f.sim().world().table(table)->forcedOpen = true;
        const lt::sim::Phases p = World::phasesOf(f.sim().world().table(table)->game);
        // A record is the road code, a 4 or 5 for the number of cards, and the hand's number in
        // the shoe.
        static const QRegularExpression record("^([0-9]{1,2})-([45])-([0-9]+)$");
        for (int round = 0; round < 3; ++round) {
            QStringList lobbyBefore;
            // just before and at the Result of the round in play
            for (qint64 at : {p.betting + p.noMoreBets - 1, p.betting + p.noMoreBets}) {
                // The two moments lie one millisecond apart, so the second call stays in the same
                // round. The lobby and the road are then read at the same clock time and must
                // agree exactly.
                intoRound(f, table, at);
                const QStringList lobby = lobbyRoad(f, table);
                const QString text = post(f.url(endpoint), roadFields(table)).results;
                QVERIFY2(text.startsWith("ok|"), qPrintable(text));
                QStringList records = text.mid(3).split('#');
                QCOMPARE(records.takeLast(), QString());
                QCOMPARE(records.size(), lobby.size());
                const auto& hands = f.sim().world().table(table)->hands;
                for (int i = 0; i < records.size(); ++i) {
                    const auto m = record.match(records[i]);
                    QVERIFY2(m.hasMatch(), qPrintable(records[i]));
                    QCOMPARE(m.captured(1), lobby[i]);
                    QCOMPARE(m.captured(1).toInt(), hands[i].roadCode());
                    // 5 covers hands of five and of six cards. Dragon tiger hands have two and
                    // therefore show 4.
                    QCOMPARE(m.captured(2), QString(hands[i].cards.size() >= 5 ? "5" : "4"));
                    // Hand numbers start at 1, while the list index starts at 0.
                    QCOMPARE(m.captured(3), QString::number(i + 1));
                }
                // The first pass keeps the road from just before Result; the second must find
                // exactly one hand more.
                if (at < p.betting + p.noMoreBets)
                    lobbyBefore = lobby;
                else
                    QCOMPARE(lobby.size(), lobbyBefore.size() + 1);
            }
        }
    }

    // The table is kept as text so that a row can send something that is no number. Only DEMO1 has
    // a session, so the DEMO2 rows fail on the login and the DEMO1 rows on the table, each with
    // the same plain "no".
    void roadRefusals_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("usid");
        QTest::addColumn<QString>("tbid");
        QTest::newRow("not logged in") << "luzi.jsp"
                                       << "DEMO2"
                                       << "1";
        QTest::newRow("unknown account") << "luzi.jsp"
                                         << "NOBODY"
                                         << "1";
        QTest::newRow("unknown table") << "luzi.jsp"
                                       << "DEMO1"
                                       << "4";
        QTest::newRow("no number") << "luzi.jsp"
                                   << "DEMO1"
                                   << "x";
        QTest::newRow("dragon tiger at luzi.jsp") << "luzi.jsp"
                                                  << "DEMO1"
                                                  << "5";
        QTest::newRow("baccarat at lh_luzi.jsp") << "lh_luzi.jsp"
                                                 << "DEMO1"
                                                 << "1";
        QTest::newRow("roulette") << "luzi.jsp"
                                  << "DEMO1"
                                  << "21";
        QTest::newRow("sbluzi.jsp not logged in") << "sbluzi.jsp"
                                                  << "DEMO2"
                                                  << "31";
        QTest::newRow("sbluzi.jsp baccarat") << "sbluzi.jsp"
                                             << "DEMO1"
                                             << "1";
        QTest::newRow("luzis.jsp not logged in") << "luzis.jsp"
                                                 << "DEMO2"
                                                 << "1";
    }
    void roadRefusals() {
        QFETCH(QString, endpoint);
        QFETCH(QString, usid);
        QFETCH(QString, tbid);
        SimFixture f;
        f.sim().openSession("DEMO1");
        QCOMPARE(post(f.url(endpoint), {{"Usid", usid}, {"GameType", "11"}, {"Tbid", tbid}}).results,
                 QString("no"));
    }

    // Held road requests released newest first answer in that order, each with the road of the moment.
    void heldRoadsNewestFirst() {
        SimFixture f;
        f.sim().openSession("DEMO1");
        // From here on, requests to this endpoint wait in the simulator until the test releases
        // them.
        f.sim().setFault("luzi.jsp", Fault::Hold);
        QStringList order;
        for (const QString& name : {"older", "newer"}) {
            lt::FormHandlers h;
            // The name is captured by value because the handler runs after the loop variable is
            // gone. Three characters of the answer are enough to show "ok|".
            h.results = [&order, name](const QString& r) { order << name + ':' + r.left(3); };
            lt::FormRequest::post(nullptr, f.url("luzi.jsp"), roadFields(1), h, 60000);
            // Waits until the request has arrived before the next is sent. Otherwise the order of
            // arrival, on which newest first depends, would be left to chance.
            QTRY_COMPARE(f.sim().received("luzi.jsp").size(), name == "older" ? 1 : 2);
        }
        QTRY_COMPARE(f.sim().heldCount(), 2);
        QVERIFY(f.sim().releaseOne(Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(order, QStringList{"newer:ok|"});
        QVERIFY(f.sim().releaseOne(Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(order, (QStringList{"newer:ok|", "older:ok|"}));
        // With nothing left to release, the call reports false.
        QVERIFY(!f.sim().releaseOne(Simulator::ReleaseOrder::NewestFirst));
        // all at once, newest first: both answered
        lt::FormHandlers h;
        int answered = 0;
        h.results = [&answered](const QString&) { ++answered; };
        lt::FormRequest::post(nullptr, f.url("luzi.jsp"), roadFields(1), h, 60000);
        lt::FormRequest::post(nullptr, f.url("luzi.jsp"), roadFields(1), h, 60000);
        // The fault is still set after the earlier releases, so these two are held as well.
        QTRY_COMPARE(f.sim().heldCount(), 2);
        f.sim().releaseHeld(Simulator::ReleaseOrder::NewestFirst);
        QTRY_COMPARE(answered, 2);
    }

    void dicRoads() {
        SimFixture f;
        f.sim().openSession("DEMO1");
        // Three hours of play fill the histories: the checks below need 17 roulette numbers and
        // six throws. The clock then stays still, so answers fetched one after another describe
        // the same moment.
        f.time().set(3 * 3600000LL);
        const auto* sicbo = f.sim().world().table(31);
        const QString strip = post(f.url("sbluzi.jsp"), roadFields(31)).results;
        QVERIFY(strip.startsWith("ok|"));
        QStringList records = strip.mid(3).split('#');
        QCOMPARE(records.takeLast(), QString());
        QCOMPARE(records.size(), sicbo->history.size());
        // A record is the total of the dice, the three dice as thrown, and the round's number: a
        // throw of 3, 5 and 2 starts "10-352-".
        static const QRegularExpression record("^([0-9]+)-([1-6]{3})-([0-9]+)$");
        bool unsorted = false;
        for (int i = 0; i < records.size(); ++i) {
            const auto m = record.match(records[i]);
            QVERIFY2(m.hasMatch(), qPrintable(records[i]));
            const QString d = m.captured(2);
            QCOMPARE(d, QString::number(sicbo->history[i]));
            QCOMPARE(m.captured(1).toInt(), d[0].digitValue() + d[1].digitValue() + d[2].digitValue());
            // One throw out of ascending order is enough. If the dice were sorted before sending,
            // this would stay false through the whole strip.
            unsorted = unsorted || !(d[0] <= d[1] && d[1] <= d[2]);
            // Numbers must rise by one from record to record, but the strip need not begin at 1.
            if (i > 0) QCOMPARE(record.match(records[i - 1]).captured(3).toInt() + 1, m.captured(3).toInt());
        }
        QVERIFY(unsorted);  // the dice stay in the order thrown

        const QStringList all = post(f.url("luzis.jsp"), roadFields(1)).results.split('|');
        // The combined answer has "ok", the four card roads, the roulette numbers and the dice
        // throws.
        QCOMPARE(all.size(), 7);
        QCOMPARE(all[0], QString("ok"));
        // Each card road must equal the answer of the table's own endpoint without its leading
        // "ok|".
        const int tables[4] = {1, 2, 3, 5};
        for (int k = 0; k < 4; ++k)
            QCOMPARE(all[1 + k],
                     post(f.url(tables[k] == 5 ? "lh_luzi.jsp" : "luzi.jsp"), roadFields(tables[k]))
                         .results.mid(3));
        const QList<int>& numbers = f.sim().world().table(21)->history;
        QStringList roulette = all[5].split('#');
        QCOMPARE(roulette.takeLast(), QString());
        // A fixed "0" comes first, then the last 17 numbers with the newest in front, so index 1
        // is the end of the history.
        QCOMPARE(roulette.size(), 18);
        QCOMPARE(roulette[0], QString("0"));
        for (int k = 1; k <= 17; ++k) QCOMPARE(roulette[k].toInt(), numbers[numbers.size() - k]);
        QStringList throws = all[6].split('#');
        QCOMPARE(throws.takeLast(), QString());
        QCOMPARE(throws.size(), 6);
        // Newest throw first, with the dice set apart by dashes: "352" in the strip becomes
        // "3-5-2" here.
        for (int k = 0; k < 6; ++k) {
            const QString newest = records[records.size() - 1 - k].section('-', 1, 1);
            QCOMPARE(throws[k], QString(newest[0]) + '-' + newest[1] + '-' + newest[2]);
        }
    }

    // --- state answers -----------------------------------------------------------------------

    void stateAnswers_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("stateName");
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("pools");
        // The last column is the number of pool fields in the state answer. For dragon tiger it is
        // 3, fewer than the spots that can be bet on.
        QTest::newRow("baccarat") << "bjl_"
                                  << "bjl_state_Mobile.jsp" << 2 << 7;
        QTest::newRow("dragon tiger") << "lh_"
                                      << "lh_state.jsp" << 5 << 3;
    }
    // A round as the state, round-id answers and the card text show it, and a closed table.
    void stateAnswers() {
        QFETCH(QString, prefix);
        QFETCH(QString, stateName);
        QFETCH(int, table);
        QFETCH(int, pools);
        SimFixture f(steady());
        f.sim().openSession("DEMO1");
        World& w = f.sim().world();
        w.table(table)->forcedOpen = true;
        const lt::sim::Phases p = World::phasesOf(w.table(table)->game);
        const lt::FormFields state{{"Usid", "DEMO1"},
                                   {"Areaid", "0"},
                                   {"Serialid", "0"},
                                   {"GameType", "11"},
                                   {"Tbid", QString::number(table)},
                                   {"Many", "0"}};
        const lt::FormFields ids = roadFields(table);
        // Splits an answer into its fields and drops the empty one left by a closing '#', so
        // answers with and without that mark can be counted alike.
        auto fields = [&](const lt::FormFields& v, const QString& endpoint) {
            QStringList out = post(f.url(endpoint), v).results.split('#');
            if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
            return out;
        };
        intoRound(f, table, 10000 - 1);  // 10 s into betting, less a millisecond
        QStringList a = fields(state, stateName);
        // "ok", then state, seconds and result code, then the pools, then the time of day: 12
        // fields for baccarat and 8 for dragon tiger.
        QCOMPARE(a.size(), 1 + 3 + pools + 1);
        QCOMPARE(a[0], QString("ok"));
        QCOMPARE(a[1], QString("1"));
        // One millisecond before the tenth second, the seconds left are rounded up. With 25 s of
        // betting, for example, 15001 ms would remain and show as 16.
        QCOMPARE(a[2].toInt(), int((p.betting - 10000) / 1000) + 1);
        QCOMPARE(a[3], QString(pools == 7 ? "0000" : "00000"));
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(a.last()).hasMatch());
        qint64 poolsAtTen = 0;
        for (int i = 4; i < 4 + pools; ++i) poolsAtTen += a[i].toLongLong();
        QCOMPARE(fields(ids, prefix + "gamenum.jsp"),
                 (QStringList{"ok", QString::number(w.table(table)->shoe),
                              QString::number(w.table(table)->round)}));

        // The end of betting belongs to NoMoreBets, state 2, with no seconds left.
        intoRound(f, table, p.betting);
        a = fields(state, stateName);
        QCOMPARE(a[1], QString("2"));
        QCOMPARE(a[2], QString("0"));
        qint64 poolsAfter = 0;
        for (int i = 4; i < 4 + pools; ++i) poolsAfter += a[i].toLongLong();
        QVERIFY(poolsAfter > poolsAtTen);  // the other players went on betting

        intoRound(f, table, p.betting + p.noMoreBets);
        a = fields(state, stateName);
        // State 5 is Result, the first moment at which the result code is no longer all zeros.
        QCOMPARE(a[1], QString("5"));
        const QList<Card> cards = parseCards(f.sim().world().cardString(table));
        QCOMPARE(a[3], (pools == 7 ? baccarat(cards) : dragonTiger(cards)).result);

        // Closing takes effect without moving the clock, even though the round stands at Result
        // with its cards out: state, seconds, code, pools, round and card text must all fall back
        // to zero.
        f.sim().world().table(table)->forcedOpen = false;
        a = fields(state, stateName);
        QCOMPARE(a.mid(0, 4), (QStringList{"ok", "0", "0", pools == 7 ? "0000" : "00000"}));
        QCOMPARE(a.mid(4, pools), QStringList(pools, "0"));
        QCOMPARE(fields(ids, prefix + "gamenum.jsp").value(2), QString("0"));
        QCOMPARE(f.sim().world().cardString(table), QString("0"));
    }

    void sessionChecks_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("tbid");
        for (const char* e : {"bjl_state_Mobile.jsp", "bjl_gamenum.jsp", "bjl_bet_money.jsp",
                              "bjl_won_money.jsp", "bjl_bet.jsp"})
            QTest::newRow(e) << e << "1";
        for (const char* e :
             {"lh_state.jsp", "lh_gamenum.jsp", "lh_bet_money.jsp", "lh_won_money.jsp", "lh_bet.jsp"})
            QTest::newRow(e) << e << "5";
    }
    // Not logged in: "no"; a table of the other game: "no" ("no#" for a bet).
    void sessionChecks() {
        QFETCH(QString, endpoint);
        QFETCH(QString, tbid);
        SimFixture f;
        // The zeros stand in for a shoe and a round. A bet sent with them may still be refused,
        // but not with the bare "no" of a missing session, which is all the second check asks.
        const lt::FormFields v{
            {"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", tbid}, {"Xhid", "0"}, {"Blid", "0"}};
        QCOMPARE(post(f.url(endpoint), v).results, QString("no"));
        f.sim().openSession("DEMO1");
        QVERIFY(post(f.url(endpoint), v).results != "no");
        const lt::FormFields other{{"Usid", "DEMO1"},
                                   {"GameType", "11"},
                                   {"Tbid", tbid == "1" ? "5" : "1"},
                                   {"Xhid", "0"},
                                   {"Blid", "0"}};
        // Only the two bet endpoints end in "_bet.jsp"; the names ending in "_bet_money.jsp" do
        // not match and answer with the bare "no".
        QCOMPARE(post(f.url(endpoint), other).results, QString(endpoint.endsWith("_bet.jsp") ? "no#" : "no"));
    }

    // --- stakes and settlement ---------------------------------------------------------------

    void payouts_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("cards");
        QTest::addColumn<QString>("spot");
        // The whole amount returned, stake included: 0 is a loss, 100 a push, and 900 the stake
        // plus eight times the stake.
        QTest::addColumn<double>("back");  // for a stake of 100
        // player 3+8=1 draws a 6: 7; banker Q+5=5 draws (third 6) a 2: 7 -> tie; six cards
        const QString tie = "03-112-08-205-06-02-";
        // player 4+5=9 natural against banker 1+5=6; four cards
        const QString player = "04-11-05-35-";
        // banker pair of sevens (4), player 1+2=3 draws a king and stays 3, banker stands on 4: five cards
        const QString bankerPairWin = "01-07-02-27-013-";
        QTest::newRow("tie: Player pushes") << int(Game::Baccarat) << tie << "Player" << 100.0;
        QTest::newRow("tie: Banker pushes") << int(Game::Baccarat) << tie << "Banker" << 100.0;
        QTest::newRow("tie: Tie 8 to 1") << int(Game::Baccarat) << tie << "Tie" << 900.0;
        // Big wins on this six-card hand and pays half the stake on top; Small wins on the
        // four-card hand below.
        QTest::newRow("tie: Big") << int(Game::Baccarat) << tie << "Big" << 150.0;
        QTest::newRow("tie: Small loses") << int(Game::Baccarat) << tie << "Small" << 0.0;
        QTest::newRow("player: Player 1 to 1") << int(Game::Baccarat) << player << "Player" << 200.0;
        QTest::newRow("player: Banker loses") << int(Game::Baccarat) << player << "Banker" << 0.0;
        QTest::newRow("player: Small 1.5 to 1") << int(Game::Baccarat) << player << "Small" << 250.0;
        QTest::newRow("player: no pair") << int(Game::Baccarat) << player << "Pd" << 0.0;
        QTest::newRow("banker pair: Bd 11 to 1") << int(Game::Baccarat) << bankerPairWin << "Bd" << 1200.0;
        // The Banker pays 95 on 100, so 195 comes back.
        QTest::newRow("banker pair: Banker 0.95")
            << int(Game::Baccarat) << bankerPairWin << "Banker" << 195.0;
        // dragon 7 of hearts against tiger 4 of spades
        const QString dragon = "17-04-";
        QTest::newRow("dragon wins") << int(Game::DragonTiger) << dragon << "Dragon" << 200.0;
        QTest::newRow("tiger loses") << int(Game::DragonTiger) << dragon << "Tiger" << 0.0;
        QTest::newRow("dragon odd") << int(Game::DragonTiger) << dragon << "DragonOdd" << 200.0;
        QTest::newRow("dragon red") << int(Game::DragonTiger) << dragon << "DragonRed" << 200.0;
        QTest::newRow("tiger even") << int(Game::DragonTiger) << dragon << "TigerEven" << 200.0;
        QTest::newRow("tiger black") << int(Game::DragonTiger) << dragon << "TigerBlack" << 200.0;
        QTest::newRow("tiger red loses") << int(Game::DragonTiger) << dragon << "TigerRed" << 0.0;
        // Two nines of different suits. Only the rank decides, so this is a tie, and a stake on
        // either side's win gets half back instead of pushing as in baccarat.
        QTest::newRow("dt tie: half back") << int(Game::DragonTiger) << "39-29-"
                                           << "Dragon" << 50.0;
        QTest::newRow("dt tie: Tie 8 to 1") << int(Game::DragonTiger) << "39-29-"
                                            << "Tie" << 900.0;
    }
    void payouts() {
        QFETCH(int, game);
        QFETCH(QString, cards);
        QFETCH(QString, spot);
        QFETCH(double, back);
        const Game g = Game(game);
        lt::sim::Hand hand;
        hand.dragonTiger = g == Game::DragonTiger;
        for (const Card& c : parseCards(cards)) hand.cards << lt::sim::Card{c.suit, c.rank};
        // the hand is what the drawing rules deal from those cards
        int used = 0;
        // The baccarat hand is followed by six blank cards, so the dealing code can take more than
        // the row lists. If it does, the used count exceeds the hand and the check below fails,
        // which shows that the row's text is no complete hand.
        const auto dealt = hand.dragonTiger
                               ? lt::sim::dealDragonTiger(hand.cards, 0, &used)
                               : lt::sim::dealBaccarat(hand.cards + QList<lt::sim::Card>(6, {}), 0, &used);
        QCOMPARE(used, int(hand.cards.size()));
        QCOMPARE(lt::sim::returnOf(g, lt::sim::spotIndex(g, spot), hand, 100), back);
    }

    void stakeIsSettled_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("spot");
        QTest::newRow("baccarat Banker") << "bjl_" << 1 << "Banker";
        QTest::newRow("baccarat Player") << "bjl_" << 3 << "Player";
        QTest::newRow("dragon tiger Dragon") << "lh_" << 5 << "Dragon";
        QTest::newRow("dragon tiger TigerRed") << "lh_" << 5 << "TigerRed";
    }
    // A stake placed through the hook shows in the confirmed bets and the pools, is settled at Result
    // with the payout of its hand, and the lobby shows the new balance.
    void stakeIsSettled() {
        QFETCH(QString, prefix);
        QFETCH(int, table);
        QFETCH(QString, spot);
        SimFixture f(steady());
        f.sim().openSession("DEMO1");
        World& w = f.sim().world();
        w.table(table)->forcedOpen = true;
        const Game game = w.table(table)->game;
        const lt::sim::Phases p = World::phasesOf(game);
        intoRound(f, table, 1000);
        const double balance = f.sim().account("DEMO1")->balance;
        // Other players' stakes grow with the clock. Both pool readings are taken at the same
        // moment, so the difference is exactly the stake of 100.
        const QList<qint64> poolsBefore = f.sim().world().pools(table);
        QVERIFY(f.sim().placeConfirmedStake("DEMO1", table, spot, 100));
        QVERIFY(!f.sim().placeConfirmedStake("DEMO1", table, "Nothing", 100));
        QVERIFY(!f.sim().placeConfirmedStake("DEMO1", table, spot, -1));
        // Only the accepted stake may have been taken: the unknown spot and the negative amount
        // leave the balance alone.
        QCOMPARE(f.sim().account("DEMO1")->balance, balance - 100);
        const int index = lt::sim::spotIndex(game, spot);
        QCOMPARE(f.sim().world().pools(table)[index], poolsBefore[index] + 100);

        // Taken while the round is in play, because the forms below must go on naming this round.
        const QString shoe = QString::number(w.table(table)->shoe),
                      round = QString::number(w.table(table)->round);
        // The order counts: the last part of this test changes the round through index 4.
        const lt::FormFields v{{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", QString::number(table)},
                               {"Xhid", shoe},    {"Blid", round},    {"Xh", "5000"},
                               {"AllTable", "0"}};
        QStringList confirmed = post(f.url(prefix + "bet_money.jsp"), v).results.split('#');
        QCOMPARE(confirmed.takeLast(), QString());
        // "ok", the balance, the total staked, then one amount for each spot in the order of
        // spotsOf.
        QCOMPARE(confirmed.size(), 3 + int(lt::sim::spotsOf(game).size()));
        QCOMPARE(confirmed[0], QString("ok"));
        QCOMPARE(confirmed[1].toDouble(), balance - 100);
        QCOMPARE(confirmed[2], QString("100"));
        for (int i = 0; i < int(lt::sim::spotsOf(game).size()); ++i)
            QCOMPARE(confirmed[3 + i], QString(i == index ? "100" : "0"));
        // Until Result there is nothing to report, and the answer is "no#" even though a stake
        // exists.
        QCOMPARE(post(f.url(prefix + "won_money.jsp"), v).results, QString("no#"));  // not settled yet

        intoRound(f, table, p.betting + p.noMoreBets);
        const QList<Card> cards = parseCards(f.sim().world().cardString(table));
        lt::sim::Hand hand;
        hand.dragonTiger = game == Game::DragonTiger;
        for (const Card& c : cards) hand.cards << lt::sim::Card{c.suit, c.rank};
        // The expected amount comes from the simulator's own payout function, which payouts checks
        // against fixed figures. This test is about the moment of settlement and the balance.
        const double back = lt::sim::returnOf(game, index, hand, 100);
        QCOMPARE(f.sim().account("DEMO1")->balance, balance - 100 + back);
        const QStringList won = post(f.url(prefix + "won_money.jsp"), v).results.split('#');
        QCOMPARE(won.size(), 4);
        QCOMPARE(won[0], QString("ok"));
        QCOMPARE(won[1].toDouble(), balance - 100 + back);
        // The win is net of the stake: a lost 100 shows as -100 and a Banker win as 95, while the
        // balance above receives the full return.
        QCOMPARE(won[2].toDouble(), back - 100);
        const QString lobby =
            post(f.url("select_tb_info.jsp"), {{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "0"}})
                .results.section('^', 0, 0)
                .section('#', 2, 2);
        QCOMPARE(lobby.toDouble(), balance - 100 + back);
        // a round without stakes wins nothing
        lt::FormFields none = v;
        // Index 4 is Blid. The round before had no stake from this account, so the answer must
        // carry a win of 0.
        none[4].second = QString::number(round.toInt() - 1);
        QCOMPARE(post(f.url(prefix + "won_money.jsp"), none).results.section('#', 2, 2), QString("0"));
        // the hook takes no stake at Result
        QVERIFY(!f.sim().placeConfirmedStake("DEMO1", table, spot, 100));
    }

    // --- bets --------------------------------------------------------------------------------

    void betForms_data() {
        // A keyword that betForms turns into one change. A text such as "stake=600" replaces the
        // amount on the main spot, and an empty text leaves the form good.
        QTest::addColumn<QString>("change");  // what the case changes in a good bet
        QTest::addColumn<QString>("answer");
        QTest::newRow("accepted") << ""
                                  << "ok";
        QTest::newRow("not logged in") << "session"
                                       << "no";
        QTest::newRow("no betting right") << "right"
                                          << "no1";
        QTest::newRow("betting closed") << "closed"
                                        << "no#";
        QTest::newRow("table closed") << "tableClosed"
                                      << "no#";
        QTest::newRow("stale shoe") << "Xhid"
                                    << "no#";
        QTest::newRow("stale round") << "Blid"
                                     << "no#";
        QTest::newRow("fraction") << "stake=1.5"
                                  << "no#";
        QTest::newRow("negative") << "stake=-5"
                                  << "no#";
        QTest::newRow("not a number") << "stake=abc"
                                      << "no#";
        QTest::newRow("empty") << "stake="
                               << "no#";
        // One more than the largest signed 32-bit number, 2147483647.
        QTest::newRow("above 32 bits") << "stake=2147483648"
                                       << "no#";
        QTest::newRow("missing spot") << "missing"
                                      << "no#";
        // 3000 and the 10 on Tie exceed both the balance of 2500 and the 500 in Xh. The answer
        // must be "no2", so the balance is checked before that limit.
        QTest::newRow("balance short") << "stake=3000"
                                       << "no2";
        // 610 in all is within the balance, so here it is the 500 in Xh that refuses the bet.
        QTest::newRow("above Xh") << "stake=600"
                                  << "max#";
        // 400 already confirmed and 200 new make 600, above 500, though neither amount is above it
        // alone.
        QTest::newRow("above Xh with confirmed") << "confirmed"
                                                 << "max#";
        QTest::newRow("table limit") << "tableLimit"
                                     << "max";
    }
    // Each refused form under its own rule; a refused bet changes neither balance nor stakes.
    void betForms() {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        for (int table : {1, 5}) {
            SimFixture f(steady());
            f.sim().openSession("DEMO3");  // balance 2500
            World& w = f.sim().world();
            w.table(table)->forcedOpen = true;
            const Game game = w.table(table)->game;
            const QString main = game == Game::Baccarat ? "Banker" : "Dragon";
            intoRound(f, table, 2000);
            lt::FormFields v{{"Usid", "DEMO3"},
                             {"GameType", "11"},
                             {"Tbid", QString::number(table)},
                             {"Xhid", QString::number(w.table(table)->shoe)},
                             {"Blid", QString::number(w.table(table)->round)},
                             {"Xh", "500"}};
            // A good form names every spot of the game, with "0" where nothing is staked. The two
            // amounts make 210 in all.
            for (const QString& name : lt::sim::spotNames(game))
                v.append(std::pair<QString, QString>{name, name == main    ? "200"
                                                           : name == "Tie" ? "10"
                                                                           : "0"});
            v.append(std::pair<QString, QString>{"Hl", "1"});
            auto set = [&v](const QString& name, const QString& value) {
                for (auto& p : v)
                    if (p.first == name) p.second = value;
            };
            // Only DEMO3 has logged in, so DEMO1 is an account without a session.
            if (change == "session") set("Usid", "DEMO1");
            if (change == "right") f.sim().account("DEMO3")->bettingRight = 0;
            // The form was filled during betting and still names the current shoe and round, so
            // the phase alone is what refuses it.
            if (change == "closed") intoRound(f, table, World::phasesOf(game).betting);
            if (change == "tableClosed") w.table(table)->forcedOpen = false;
            if (change == "Xhid" || change == "Blid")
                for (auto& p : v)
                    if (p.first == change) p.second = QString::number(p.second.toInt() - 1);
            if (change.startsWith("stake=")) set(main, change.mid(6));
            if (change == "missing") v.removeIf([](const auto& p) { return p.first == "Tie"; });
            if (change == "confirmed") QVERIFY(f.sim().placeConfirmedStake("DEMO3", table, main, 400));
            if (change == "tableLimit") w.table(table)->totalLimit = 1;
            // Read after the change has been made, since the confirmed case has already taken 400.
            // Any later difference could come only from the refused bet.
            const double balance = f.sim().account("DEMO3")->balance;
            const QList<qint64> before =
                w.stakes("DEMO3", table, w.table(table)->shoe, w.table(table)->round);
            const QString text =
                post(f.url(game == Game::Baccarat ? "bjl_bet.jsp" : "lh_bet.jsp"), v).results;
            if (answer != "ok") {
                QCOMPARE(text, answer);
                QCOMPARE(f.sim().account("DEMO3")->balance, balance);
                QCOMPARE(w.stakes("DEMO3", table, w.table(table)->shoe, w.table(table)->round), before);
                // On to the other game; the checks below are for the accepted form.
                continue;
            }
            QStringList a = text.split('#');
            QCOMPARE(a.takeLast(), QString());
            QCOMPARE(a[0], QString("ok"));
            QCOMPARE(a[1].toDouble(), 2500.0 - 210);
            QCOMPARE(a[2], QString("210"));
            QCOMPARE(f.sim().account("DEMO3")->balance, 2500.0 - 210);
            const QStringList names = lt::sim::spotNames(game);
            QCOMPARE(a.size(), 3 + names.size());
            for (int i = 0; i < names.size(); ++i)
                QCOMPARE(a[3 + i], QString(names[i] == main ? "200" : names[i] == "Tie" ? "10" : "0"));
            // a second bet adds to the confirmed amounts and the round total
            set(main, "100");
            set("Tie", "0");
            a = post(f.url(game == Game::Baccarat ? "bjl_bet.jsp" : "lh_bet.jsp"), v).results.split('#');
            QCOMPARE(a.value(2), QString("310"));
            QCOMPARE(a.value(3 + int(names.indexOf(main))), QString("300"));
            QCOMPARE(a.value(1).toDouble(), 2500.0 - 310);
        }
    }

    // The table limit counts all players' stakes of the round and the new stake over the exchange rate.
    void tableLimitInTableUnit_data() {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("answer");
        QTest::newRow("rate 1") << "1"
                                << "max";
        QTest::newRow("rate 2") << "2"
                                << "ok";
    }
    void tableLimitInTableUnit() {
        QFETCH(QString, rate);
        QFETCH(QString, answer);
        SimFixture f(steady());
        f.sim().settings().exchangeRate = rate;
        f.sim().openSession("DEMO1");
        World& w = f.sim().world();
        w.table(1)->forcedOpen = true;
        intoRound(f, 1, 5000);
        qint64 pooled = 0;
        for (qint64 v : w.pools(1)) pooled += v;
        // Leaves room for 150 more in the table's unit. The stake of 200 is too much at rate 1,
        // but counts as 100 at rate 2 and fits. The clock stands still, so the other players'
        // pools cannot use up the room in between.
        w.table(1)->totalLimit = double(pooled + 150);
        lt::FormFields v{{"Usid", "DEMO1"},
                         {"Areaid", "0"},
                         {"Serialid", "0"},
                         {"GameType", "11"},
                         {"Tbid", "1"},
                         {"Xhid", QString::number(w.table(1)->shoe)},
                         {"Blid", QString::number(w.table(1)->round)},
                         {"Xh", "5000"},
                         {"Player", "200"},
                         {"Banker", "0"},
                         {"Tie", "0"},
                         {"Big", "0"},
                         {"Small", "0"},
                         {"Pd", "0"},
                         {"Bd", "0"},
                         {"Hl", rate}};
        QCOMPARE(post(f.url("bjl_bet.jsp"), v).results.section('#', 0, 0), answer);
        // The world's pool holds the full 200, while the state answer shows it as 100 at rate 2,
        // hence the difference. If others had staked 1000, the world would hold 1200 and the
        // answer would show 1100.
        if (answer == "ok")  // the pools show the stake in the table's unit
            QCOMPARE(post(f.url("bjl_state_Mobile.jsp"), v).results.section('#', 4, 4).toLongLong(),
                     w.pools(1).at(0) - 100);
    }
};

// Runs the tests with a core application and no GUI. The class with Q_OBJECT is defined in this
// source file rather than in a header, so its generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestSimRounds)
#include "test_sim_rounds.moc"
