// The card channel's text through the decoder: slots, the flipping card, side states and totals.
#include "tables/card/rules/cardstring.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace lt;

// The macro has to stand at global scope, outside lt. It lets QTest keep a Game in its data table,
// which addColumn<Game> and QFETCH(Game, ...) rely on.
Q_DECLARE_METATYPE(lt::Game)

namespace {
// Rows whose name starts with "lh" use L, the others use B.
constexpr auto B = Game::Baccarat;
constexpr auto L = Game::DragonTiger;

// "slot:card" per card in dealing order, "*" marking the one that flips: "1:3 2:25 3:8 4:31*".
QString slotsOf(const CardHand& h) {
    QStringList out;
    // The walk follows h.cards, so the right cards in the wrong order give a different text. A
    // hand without cards gives "", as the clear rows expect.
    for (const CardSlot& s : h.cards)
        out.append(QString("%1:%2%3").arg(s.slot).arg(s.card).arg(s.flips ? "*" : ""));
    return out.join(' ');
}
}  // namespace

// QtTest finds the private slots by name and runs X() once for each row of X_data(), so the two
// names must change together.
class TestCardString : public QObject {
    Q_OBJECT
private slots:
    // A row streams its values in the order of these columns. A pknum of -1 marks a text that must
    // fail to decode, and the values after it are then not looked at.
    void decode_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("pknum");
        QTest::addColumn<int>("pState");
        QTest::addColumn<int>("bState");
        QTest::addColumn<QString>("pnum");
        QTest::addColumn<QString>("bnum");

        // "0" is a valid text for a cleared table: no cards and pknum 0, not an error.
        QTest::newRow("clear") << B << "0"
                               << "" << 0 << 0 << 0 << ""
                               << "";
        QTest::newRow("lh clear") << L << "0"
                                  << "" << 0 << 0 << 0 << ""
                                  << "";
        QTest::newRow("one card") << B << "03-"
                                  << "1:3*" << 3 << 0 << 0 << "3"
                                  << "0";
        // A card's number is suit * 13 + rank: "112" is suit 1, rank 12, so 25. Only the newest
        // card flips, so the star has moved off card 3.
        QTest::newRow("two cards") << B << "03-112-"
                                   << "1:3 2:25*" << 25 << 0 << 0 << "3"
                                   << "0";
        QTest::newRow("three cards") << B << "03-112-08-"
                                     << "1:3 2:25 3:8*" << 8 << 0 << 0 << "1"
                                     << "0";
        // The fourth card turns both states from 0 to 3. Slots 1 and 3 make pnum, slots 2 and 4
        // bnum: 3 + 8 = 11 shows "1", the queen and the 5 show "5".
        QTest::newRow("four cards") << B << "03-112-08-205-"
                                    << "1:3 2:25 3:8 4:31*" << 31 << 3 << 3 << "1"
                                    << "5";
        // The player's first two cards decide where the fifth one goes. 3 + 1 = 4 draws, so it
        // lands in slot 5 and only pState becomes 2; 4 + 6 = 10 shows "0".
        QTest::newRow("five, player draws") << B << "03-05-01-01-06-"
                                            << "1:3 2:5 3:1 4:1 5:6*" << 6 << 2 << 3 << "0"
                                            << "6";
        // 3 + 4 = 7 stands, so slot 5 stays empty and the fifth card is the banker's in slot 6: 5
        // + 1 + 6 = 12 shows "2".
        QTest::newRow("five, player on 7") << B << "03-05-04-01-06-"
                                           << "1:3 2:5 3:4 4:1 6:6*" << 6 << 3 << 2 << "7"
                                           << "2";
        QTest::newRow("five, player on 6 with a ten") << B << "06-01-110-01-02-"
                                                      << "1:6 2:1 3:23 4:1 6:2*" << 2 << 3 << 2 << "6"
                                                      << "4";
        // The upper edge of drawing: 2 + 3 = 5 still takes slot 5, while the rows with a total of
        // 6 go to slot 6. 5 + 9 = 14 shows "4".
        QTest::newRow("five, player on 5") << B << "02-01-03-01-09-"
                                           << "1:2 2:1 3:3 4:1 5:9*" << 9 << 2 << 3 << "4"
                                           << "2";
        QTest::newRow("five, player on 16 counts 6") << B << "08-01-08-01-02-"
                                                     << "1:8 2:1 3:8 4:1 6:2*" << 2 << 3 << 2 << "6"
                                                     << "4";
        // With six cards both third-card slots are filled and both states are 2: 1 + 3 + 5 = 9,
        // and 2 + 4 + 6 = 12 shows "2".
        QTest::newRow("six cards") << B << "01-02-03-04-05-06-"
                                   << "1:1 2:2 3:3 4:4 5:5 6:6*" << 6 << 2 << 2 << "9"
                                   << "2";
        QTest::newRow("kings count 0") << B << "013-313-113-213-"
                                       << "1:13 2:52 3:26 4:39*" << 39 << 3 << 3 << "0"
                                       << "0";
        QTest::newRow("tens and court cards") << B << "010-111-212-310-"
                                              << "1:10 2:24 3:38 4:49*" << 49 << 3 << 3 << "0"
                                              << "0";
        // "3" has no rank digit after the suit. One bad token fails the whole text, although the
        // three before it are good.
        QTest::newRow("one-digit token") << B << "13-29-01-3-"
                                         << "" << -1 << 0 << 0 << ""
                                         << "";
        // "13" is suit 1, rank 3, the same card as "103", so both give 16; a king needs three
        // digits, as in "013". The same card twice in one hand is accepted.
        QTest::newRow("both rank forms") << B << "13-103-07-209-"
                                         << "1:16 2:16 3:7 4:35*" << 35 << 3 << 3 << "0"
                                         << "2";
        QTest::newRow("aces") << B << "01-101-201-301-"
                              << "1:1 2:14 3:27 4:40*" << 40 << 3 << 3 << "2"
                              << "2";

        // Dragon Tiger shows the card's rank instead of points, so a ten is "10". The side still
        // waiting for its card shows one space, where baccarat shows "0".
        QTest::newRow("lh dragon only") << L << "110-"
                                        << "1:23*" << 23 << 0 << 0 << "10"
                                        << " ";
        // Two cards complete this hand, so both states go straight to 2.
        QTest::newRow("lh both") << L << "110-313-"
                                 << "1:23 2:52*" << 52 << 2 << 2 << "10"
                                 << "13";
        QTest::newRow("lh court cards") << L << "011-212-"
                                        << "1:11 2:38*" << 38 << 2 << 2 << "11"
                                        << "12";
        QTest::newRow("lh aces and kings") << L << "301-013-"
                                           << "1:40 2:13*" << 13 << 2 << 2 << "1"
                                           << "13";

        // Outside the format: an error, nothing to draw.
        QTest::newRow("no closing dash") << B << "03-05"
                                         << "" << -1 << 0 << 0 << ""
                                         << "";
        QTest::newRow("empty") << B << ""
                               << "" << -1 << 0 << 0 << ""
                               << "";
        QTest::newRow("dash alone") << B << "-"
                                    << "" << -1 << 0 << 0 << ""
                                    << "";
        QTest::newRow("empty token") << B << "03--"
                                     << "" << -1 << 0 << 0 << ""
                                     << "";
        QTest::newRow("suit 4") << B << "401-"
                                << "" << -1 << 0 << 0 << ""
                                << "";
        QTest::newRow("rank 14") << B << "014-"
                                 << "" << -1 << 0 << 0 << ""
                                 << "";
        QTest::newRow("rank 0") << B << "00-"
                                << "" << -1 << 0 << 0 << ""
                                << "";
        QTest::newRow("letters") << B << "0a-"
                                 << "" << -1 << 0 << 0 << ""
                                 << "";
        // A token has at most three digits; the text fails even though its tail "013" would be a
        // king.
        QTest::newRow("long token") << B << "1013-"
                                    << "" << -1 << 0 << 0 << ""
                                    << "";
        QTest::newRow("space") << B << " 03-"
                               << "" << -1 << 0 << 0 << ""
                               << "";
        // Every token here is a good card; the seventh is one more than the six slots hold. The
        // next row does the same for the two-card limit of Dragon Tiger.
        QTest::newRow("seven cards") << B << "01-02-03-04-05-06-07-"
                                     << "" << -1 << 0 << 0 << ""
                                     << "";
        QTest::newRow("lh three cards") << L << "01-02-03-"
                                        << "" << -1 << 0 << 0 << ""
                                        << "";
        QTest::newRow("bad token late") << B << "03-05-01-x-"
                                        << "" << -1 << 0 << 0 << ""
                                        << "";
        // "0" clears the table only as the whole text. With a dash it is a card token that is too
        // short.
        QTest::newRow("zero with dash") << B << "0-"
                                        << "" << -1 << 0 << 0 << ""
                                        << "";
    }
    void decode() {
        QFETCH(Game, game);
        QFETCH(QString, text);
        QFETCH(QString, layout);
        QFETCH(int, pknum);
        QFETCH(int, pState);
        QFETCH(int, bState);
        QFETCH(QString, pnum);
        QFETCH(QString, bnum);
        const Parsed<CardHand> h = decodeCardString(game, text);
        // Error rows end here, because the h-> reads below need a decoded hand.
        if (pknum < 0) {
            QVERIFY(!h.ok());
            QVERIFY(!h.error().isEmpty());
            return;
        }
        // A failed check returns from the function, so the lines below run only on a good result.
        // The message asks for error() only when there is one.
        QVERIFY2(h.ok(), qPrintable(h.ok() ? QString() : h.error()));
        QCOMPARE(h->clear, text == "0");
        QCOMPARE(slotsOf(*h), layout);
        QCOMPARE(h->count, int(h->cards.size()));
        QCOMPARE(h->pknum, pknum);
        QCOMPARE(h->pPK_state, pState);
        QCOMPARE(h->bPK_state, bState);
        // The game is passed in because the same card reads differently: 23 is "10" in Dragon
        // Tiger and adds 0 in baccarat.
        QCOMPARE(h->pnum(game), pnum);
        QCOMPARE(h->bnum(game), bnum);
    }

    // Random texts: a decoded hand always fits its tray.
    void randomTexts() {
        // The dash is listed twice, so it comes up 2 times in 12 and cuts the digits into more
        // tokens of a valid length.
        const QString alphabet = QStringLiteral("0123456789--");
        // The fixed seed gives the same texts on every run, so a failure can be repeated.
        QRandomGenerator rng(17);
        for (int n = 0; n < 20000; ++n) {
            QString t;
            // Lengths run from 0 to 23, enough for seven two-digit cards, which take 21
            // characters.
            const int len = rng.bounded(24);
            for (int i = 0; i < len; ++i) t += alphabet.at(rng.bounded(alphabet.size()));
            for (Game g : {B, L}) {
                const auto h = decodeCardString(g, t);
                if (!h.ok()) continue;
                QVERIFY(h->cards.size() <= maxCards(g));
                for (const CardSlot& s : h->cards) {
                    QVERIFY(s.slot >= 1 && s.slot <= 6);
                    QVERIFY(s.card >= 1 && s.card <= 52);
                }
                // The order of the tests matters: last() may not be called on an empty list, and a
                // cleared table has no card to compare.
                QVERIFY(h->clear || h->cards.isEmpty() || h->pknum == h->cards.last().card);
            }
        }
    }

    // Number 0 stands for a token that is not a card; its points value is only a filler.
    void cardNumbers_data() {
        QTest::addColumn<QString>("token");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("points");
        QTest::newRow("ace of suit 0") << "01" << 1 << 1;
        QTest::newRow("nine") << "09" << 9 << 9;
        QTest::newRow("ten") << "010" << 10 << 0;
        QTest::newRow("jack") << "111" << 24 << 0;
        QTest::newRow("queen") << "112" << 25 << 0;
        QTest::newRow("king") << "313" << 52 << 0;
        // Both spellings of rank 5 in suit 2 give 2 * 13 + 5 = 31.
        QTest::newRow("no leading zero") << "25" << 31 << 5;
        QTest::newRow("leading zero") << "205" << 31 << 5;
        QTest::newRow("too short") << "3" << 0 << 0;
        QTest::newRow("suit 9") << "91" << 0 << 0;
    }
    void cardNumbers() {
        QFETCH(QString, token);
        QFETCH(int, number);
        QFETCH(int, points);
        QCOMPARE(cardNumber(token), number);
        // cardPoints takes the card number, not the token, so a rejected token has nothing to pass
        // on.
        if (number) QCOMPARE(cardPoints(number), points);
    }
};

// This main creates no application object, so tests added here cannot count on one.
QTEST_APPLESS_MAIN(TestCardString)
#include "test_cardstring.moc"
