// The card-table codecs: variables in order, every answer form.
#include "support/form/formfields.h"
#include "tables/card/rules/cardwire.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

using namespace lt;
using lt::test::names;
using lt::test::valueOf;

// Both types are used as data columns, and QTest can only store types known to the meta-type
// system.
Q_DECLARE_METATYPE(lt::Game)
Q_DECLARE_METATYPE(lt::cardstate::Reply)

namespace {

// Every value differs from the others, so a request that puts one id under another's name shows up
// in requestValues().
CardRequestIds ids() {
    CardRequestIds i;
    i.usid = "PLAYER1";
    i.gameType = "11";
    i.tbid = 2;
    i.areaId = 7;
    i.serialId = 9;
    i.xhid = 31;
    i.blid = 45;
    i.xh = 10000;
    i.hl = 0.5;
    return i;
}

}  // namespace

// Requests are checked as lists of named fields and answers as plain texts handed to the parsers,
// so no test here needs a server.
class TestCardWire : public QObject {
    Q_OBJECT
private slots:
    // Variables of every request in the order the screens set them.
    void requestOrder_data() {
        // The requests are built while the table is filled, and only their names are kept.
        // Comparing whole lists also catches an extra or a missing variable.
        QTest::addColumn<QStringList>("got");
        QTest::addColumn<QStringList>("want");
        const CardRequestIds i = ids();
        // Only the baccarat form of this request carries Areaid and Serialid; the Dragon Tiger row
        // below goes without them.
        QTest::newRow("state baccarat")
            << names(cardstate::request(Game::Baccarat, i))
            << QStringList{"Usid", "Areaid", "Serialid", "GameType", "Tbid", "Many"};
        QTest::newRow("state dragon tiger") << names(cardstate::request(Game::DragonTiger, i))
                                            << QStringList{"Usid", "GameType", "Tbid", "Many"};
        // This request takes no game, nor do the two after it: their variables are the same for
        // both tables.
        QTest::newRow("round ids") << names(gamenum::request(i)) << QStringList{"Usid", "GameType", "Tbid"};
        QTest::newRow("confirmed bets")
            << names(betmoney::request(i))
            << QStringList{"Usid", "GameType", "Tbid", "Xhid", "Blid", "Xh", "AllTable"};
        QTest::newRow("winnings") << names(wonmoney::request(i))
                                  << QStringList{"Usid", "GameType", "Tbid", "Xhid", "Blid", "Xh"};
        // Even with an empty third argument every stake variable is present. Pd comes before Bd
        // here, while the answers list Bd before Pd, so the two orders cannot be shared.
        QTest::newRow("bet baccarat")
            << names(cardbet::requestFrom(Game::Baccarat, i, {}))
            << QStringList{"Usid",   "Areaid", "Serialid", "GameType", "Tbid",  "Xhid", "Blid", "Xh",
                           "Player", "Banker", "Tie",      "Big",      "Small", "Pd",   "Bd",   "Hl"};
        QTest::newRow("bet dragon tiger")
            << names(cardbet::requestFrom(Game::DragonTiger, i, {}))
            << QStringList{"Usid",       "GameType",  "Tbid",       "Xhid",      "Blid",        "Xh",
                           "Tiger",      "Dragon",    "Tie",        "TigerOdd",  "TigerEven",   "TigerRed",
                           "TigerBlack", "DragonOdd", "DragonEven", "DragonRed", "DragonBlack", "Hl"};
    }
    void requestOrder() {
        QFETCH(QStringList, got);
        QFETCH(QStringList, want);
        QCOMPARE(got, want);
    }

    void requestValues() {
        const CardRequestIds i = ids();
        const FormFields s = cardstate::request(Game::Baccarat, i);
        QCOMPARE(valueOf(s, "Usid"), QString("PLAYER1"));
        QCOMPARE(valueOf(s, "Areaid"), QString("7"));
        QCOMPARE(valueOf(s, "Serialid"), QString("9"));
        QCOMPARE(valueOf(s, "Tbid"), QString("2"));
        // Many does not come from the ids; it is a plain "0", like AllTable below.
        QCOMPARE(valueOf(s, "Many"), QString("0"));
        const FormFields m = betmoney::request(i);
        QCOMPARE(valueOf(m, "Xhid"), QString("31"));
        QCOMPARE(valueOf(m, "Blid"), QString("45"));
        QCOMPARE(valueOf(m, "Xh"), QString("10000"));
        QCOMPARE(valueOf(m, "AllTable"), QString("0"));

        // Stakes go by name, in request order; a negative pending stake is sent as 0.
        const FormFields b = cardbet::request(Game::Baccarat, i, [](const QString& spot) {
            // The callback is asked for one spot at a time. Tie gives the negative case, and a
            // spot not named here, such as Player, gets 0.
            return spot == "Banker" ? 500 : spot == "Pd" ? 20 : spot == "Tie" ? -30 : 0;
        });
        QCOMPARE(valueOf(b, "Banker"), QString("500"));
        QCOMPARE(valueOf(b, "Pd"), QString("20"));
        // The -30 from the callback goes out as "0", and the variable is still sent.
        QCOMPARE(valueOf(b, "Tie"), QString("0"));
        QCOMPARE(valueOf(b, "Player"), QString("0"));
        QCOMPARE(valueOf(b, "Hl"), QString("0.5"));
    }

    // The state answer: accepted, "no", unreadable, and accepted but missing a field the screen reads.
    void stateAnswer_data() {
        // An accepted answer reads ok#state#seconds#result code#pools#video time#, with seven
        // pools for baccarat and three for Dragon Tiger. The total is the sum of the pools: 10 +
        // 20 + ... + 70 = 280.
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("results");
        QTest::addColumn<cardstate::Reply>("kind");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("videoTime");
        const auto B = Game::Baccarat;
        const auto L = Game::DragonTiger;
        using R = cardstate::Reply;
        QTest::newRow("bjl good") << B << "ok#1#25#0000#10#20#30#40#50#60#70#12:00:01#" << R::Accepted << 1
                                  << "0000" << 280.0 << "12:00:01";
        // The video time may be absent and then reads as "". The pools may not, as the short rows
        // further down show.
        QTest::newRow("bjl no video time")
            << B << "ok#2#0#0000#1#1#1#1#1#1#1#" << R::Accepted << 2 << "0000" << 7.0 << "";
        // The last piece counts even without a closing "#", unlike in the round ids and winnings
        // answers.
        QTest::newRow("bjl last piece kept")
            << B << "ok#5#0#1012#0#0#0#0#0#0#0#vt" << R::Accepted << 5 << "1012" << 0.0 << "vt";
        QTest::newRow("lh good") << L << "ok#5#0#21101#100#200#300#09:10#" << R::Accepted << 5 << "21101"
                                 << 600.0 << "09:10";
        QTest::newRow("no") << B << "no" << R::Refused << 0 << "" << 0.0 << "";
        QTest::newRow("lh no") << L << "no" << R::Refused << 0 << "" << 0.0 << "";
        // Only the bare word "no" is a refusal; with a separator after it the answer is
        // unreadable.
        QTest::newRow("no#") << B << "no#" << R::Unreadable << 0 << "" << 0.0 << "";
        QTest::newRow("ok alone") << B << "ok" << R::Unreadable << 0 << "" << 0.0 << "";
        QTest::newRow("empty") << L << "" << R::Unreadable << 0 << "" << 0.0 << "";
        QTest::newRow("word") << L << "busy" << R::Unreadable << 0 << "" << 0.0 << "";
        // Broken means that "ok" came with some fields, but they end before the pools are
        // complete.
        QTest::newRow("bjl no result code") << B << "ok#1#20#" << R::Broken << 0 << "" << 0.0 << "";
        QTest::newRow("bjl short pools")
            << B << "ok#1#20#0000#1#2#3#4#5#" << R::Broken << 0 << "" << 0.0 << "";
        QTest::newRow("lh short pools") << L << "ok#1#20#00000#1#2" << R::Broken << 0 << "" << 0.0 << "";
        // Text in a number field does not reject this answer: state "x" becomes 0, and pool "a"
        // turns the sum into NaN. The money answers are stricter and fail on such a value.
        QTest::newRow("non-number state")
            << L << "ok#x#y#00000#a#2#3#" << R::Accepted << 0 << "00000" << std::nan("") << "";
    }
    void stateAnswer() {
        QFETCH(Game, game);
        QFETCH(QString, results);
        QFETCH(cardstate::Reply, kind);
        QFETCH(int, state);
        QFETCH(QString, code);
        QFETCH(double, total);
        QFETCH(QString, videoTime);
        const cardstate::StateReply r = cardstate::parse(game, results);
        QCOMPARE(r.kind, kind);
        // Only an accepted reply has values to compare. Unreadable and Broken must also explain
        // themselves in error; nothing is asked of a refusal.
        if (kind != cardstate::Reply::Accepted) {
            if (kind != cardstate::Reply::Refused) QVERIFY(!r.error.isEmpty());
            return;
        }
        QCOMPARE(r.value.stateId, state);
        QCOMPARE(r.value.resultCode, code);
        // NaN is not equal to itself, so both sides are tested with isnan.
        if (std::isnan(total))
            QVERIFY(std::isnan(r.value.poolTotal));
        else
            QCOMPARE(r.value.poolTotal, total);
        QCOMPARE(r.value.videoTime, videoTime);
        // The two list sizes depend on the game, not on the answer, so code that reads them by
        // index can rely on 7 or 3 pools and 4 or 5 characters.
        QCOMPARE(r.value.pools.size(), game == Game::Baccarat ? 7 : 3);
        QCOMPARE(r.value.resultChars.size(), game == Game::Baccarat ? 4 : 5);
    }

    void stateAnswerDetail() {
        const auto r = cardstate::parse(Game::Baccarat, "ok#1#25#31#10#20#30#40#50#60#70#t#");
        QCOMPARE(r.kind, cardstate::Reply::Accepted);
        // The seconds are kept twice, as the received text and as a number.
        QCOMPARE(r.value.secondsText, QString("25"));
        QCOMPARE(r.value.seconds, 25);
        QCOMPARE(r.value.pools, (QStringList{"10", "20", "30", "40", "50", "60", "70"}));
        // A short result code: its missing characters are "" and it does not settle unless char 0 does.
        QCOMPARE(r.value.resultChars, (QStringList{"3", "1", "", ""}));
        // The first character of the result code decides: "3" is settled, although the last two
        // characters are missing.
        QVERIFY(r.value.settled());
        // Here the first character is "0", so the round is still open.
        const auto open = cardstate::parse(Game::DragonTiger, "ok#1#25#0#1#2#3#");
        QCOMPARE(open.value.resultChars, (QStringList{"0", "", "", "", ""}));
        QVERIFY(!open.value.settled());
        // Two separators in a row leave the result code empty. The field is there, so the answer
        // is accepted, but with no first character it does not count as settled.
        const auto empty = cardstate::parse(Game::DragonTiger, "ok#1#25##1#2#3#");
        QCOMPARE(empty.kind, cardstate::Reply::Accepted);
        QVERIFY(!empty.value.settled());
    }

    // The answer is ok#xhid#blid# and both numbers must be closed by a "#". The table number in
    // the label is padded to two digits: 2 gives "T02".
    void gameNum_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("xhid");
        QTest::addColumn<int>("blid");
        QTest::addColumn<QString>("bjlNumber");
        QTest::newRow("good") << "ok#12#34#" << true << 12 << 34 << "T02 - 12 - 34";
        QTest::newRow("no round") << "ok#12#0#" << true << 12 << 0 << "T02 - 12 - 0";
        // The numbers and the label part ways here: "012" is 12 as a number and "x" is 0, but the
        // label shows both pieces as they came.
        QTest::newRow("as received") << "ok#012#x#" << true << 12 << 0 << "T02 - 012 - x";
        QTest::newRow("short") << "ok#12#" << false << 0 << 0 << "";
        // Without the closing "#" the whole answer is an error, even though "34" could be read as
        // a number.
        QTest::newRow("no closing separator") << "ok#12#34" << false << 0 << 0 << "";
        QTest::newRow("no") << "no#" << false << 0 << 0 << "";
        QTest::newRow("ok alone") << "ok" << false << 0 << 0 << "";
    }
    void gameNum() {
        QFETCH(QString, results);
        QFETCH(bool, ok);
        QFETCH(int, xhid);
        QFETCH(int, blid);
        QFETCH(QString, bjlNumber);
        const auto g = gamenum::parse(results);
        QCOMPARE(g.ok(), ok);
        // A failed parse has no value behind g->, so the error rows stop here.
        if (!ok) {
            QVERIFY(!g.error().isEmpty());
            return;
        }
        QCOMPARE(g->xhid, xhid);
        QCOMPARE(g->blid, blid);
        QCOMPARE(g->gameNumber(Game::Baccarat, 2), bjlNumber);
        // The expected label is built from the received texts, not from xhid and blid, which would
        // lose a leading zero.
        QCOMPARE(g->gameNumber(Game::DragonTiger, 5), "L05 - " + g->shoeText + " - " + g->roundText);
    }

    // The confirmed-bets answer and the accepted bet answer share one layout in answer order.
    void confirmedBets_data() {
        // The layout is ok#balance#total# and then one amount per spot. In the first row the
        // amounts add up to the total: 100 + 0 + 200 + 50 + 150 + 0 + 200 = 700.
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("spotsWant");  // spot=amount,...
        const auto B = Game::Baccarat;
        const auto L = Game::DragonTiger;
        QTest::newRow("bjl all") << B << "ok#9000#700#100#0#200#50#150#0#200#" << true << 9000.0 << 700.0
                                 << "Player=100,Banker=0,Tie=200,Bd=50,Pd=150,Big=0,Small=200";
        // Amounts missing at the end count as 0, so only the balance and the total are required.
        QTest::newRow("bjl fewer fields") << B << "ok#9000#100#100#" << true << 9000.0 << 100.0
                                          << "Player=100,Banker=0,Tie=0,Bd=0,Pd=0,Big=0,Small=0";
        // An amount is read as the whole number at its start: "12abc" is 12, "7.9" is 7 and a
        // blank is 0. The total stays 40 as sent; it is not added up from the amounts.
        QTest::newRow("bjl leading numbers")
            << B << "ok#8.5#40#12abc#7.9# #" << true << 8.5 << 40.0 << "Player=12,Banker=7,Tie=0";
        QTest::newRow("bjl total not a number") << B << "ok#8.5#x#12#" << false << 0.0 << 0.0 << "";
        // "zz" has no number at its start and is not blank, so it fails the answer instead of
        // counting as 0.
        QTest::newRow("bjl amount not a number") << B << "ok#8.5#40#12#zz#" << false << 0.0 << 0.0 << "";
        QTest::newRow("lh all") << L << "ok#500#66#1#2#3#4#5#6#7#8#9#10#11#" << true << 500.0 << 66.0
                                << "Tiger=1,Dragon=2,Tie=3,TigerOdd=4,TigerEven=5,TigerRed=6,TigerBlack=7,"
                                   "DragonOdd=8,DragonEven=9,DragonRed=10,DragonBlack=11";
        QTest::newRow("lh only balance") << L << "ok#500#" << false << 0.0 << 0.0 << "";
        QTest::newRow("ok#") << L << "ok#" << false << 0.0 << 0.0 << "";
        QTest::newRow("no#") << B << "no#" << false << 0.0 << 0.0 << "";
        QTest::newRow("empty") << B << "" << false << 0.0 << 0.0 << "";
    }
    void confirmedBets() {
        QFETCH(Game, game);
        QFETCH(QString, results);
        QFETCH(bool, ok);
        QFETCH(double, balance);
        QFETCH(double, total);
        QFETCH(QString, spotsWant);
        // Both parsers get the same text. Putting their results in one list compiles only while
        // they return the same type.
        for (const auto& parsed : {betmoney::parse(game, results), cardbet::parseAccepted(game, results)}) {
            QCOMPARE(parsed.ok(), ok);
            // This goes on to the second parser; a return would leave it unchecked on the error
            // rows.
            if (!ok) continue;
            QCOMPARE(parsed->balance, balance);
            if (std::isnan(total))
                QVERIFY(std::isnan(parsed->roundTotal));
            else
                QCOMPARE(parsed->roundTotal, total);
            // The amounts run parallel to this spot list, so the two must have the same length and
            // order.
            QCOMPARE(parsed->spots, spots::cardAnswerOrder(game));
            QCOMPARE(parsed->amounts.size(), parsed->spots.size());
            // A row may list just some of the spots, since each is looked up by name.
            for (const QString& pair : spotsWant.split(',')) {
                const QStringList kv = pair.split('=');
                QCOMPARE(parsed->spotAmount(kv[0]), kv[1].toInt());
            }
        }
    }

    // Money is finite: every money field of every money answer with a value that is not finite (or
    // not a number, or out of an amount's 32-bit range) makes the answer a parse error.
    void moneyNotFinite_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("results");
        // 1e309 is beyond the largest double, about 1.8e308, and so are 400 nines written without
        // an exponent.
        const QStringList bad{"NaN", "Infinity", "1e309", "-1e309", QString(400, '9'), "-Infinity"};
        struct Form {
            const char* name;
            Game game;
            QStringList fields;  // after "ok"
            QList<int> money;    // the money fields' indexes (from 1)
        };
        // These are the figures of the "bjl all" and "lh all" rows above, which parse well, so the
        // one replaced field is the only cause of an error.
        QStringList bjl{"9000", "700", "100", "0", "200", "50", "150", "0", "200"};
        QStringList lh{"500", "66", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
        // The indexes count from the balance as 1 and the total as 2, so in baccarat 3 is Player,
        // 5 is Tie and 9 is Small.
        const QList<Form> forms{
            {"confirmed bets", Game::Baccarat, bjl, {1, 2, 3, 5, 9}},
            {"confirmed bets", Game::DragonTiger, lh, {1, 2, 3, 13}},
            {"bet", Game::Baccarat, bjl, {1, 2, 4, 9}},
            {"bet", Game::DragonTiger, lh, {1, 2, 7, 13}},
            {"winnings", Game::Baccarat, {"9000", "250"}, {1, 2}},
        };
        for (const Form& f : forms)
            for (int i : f.money)
                for (const QString& b : bad) {
                    // A fresh copy for each row keeps exactly one field bad.
                    QStringList fields = f.fields;
                    // The indexes start at 1 and the list at 0. For the winnings, index 2 with
                    // "NaN" gives "ok#9000#NaN#".
                    fields[i - 1] = b;
                    // The row name takes only the first ten characters, which keeps the 400 nines
                    // out of it; the answer text gets them in full.
                    QTest::addRow("%s %s field %d %s", f.name, f.game == Game::Baccarat ? "bjl" : "lh", i,
                                  qPrintable(b.left(10)))
                        << QString(f.name) << f.game << "ok#" + fields.join('#') + "#";
                }
        // 3000000000 is finite as a double, but an amount is a 32-bit integer that ends at
        // 2147483647.
        QTest::addRow("amount beyond 32 bits") << "confirmed bets" << Game::Baccarat << "ok#1#2#3000000000#";
    }
    void moneyNotFinite() {
        QFETCH(QString, form);
        QFETCH(Game, game);
        QFETCH(QString, results);
        // The text is copied out because each parse result lives only inside its own branch.
        QString error;
        if (form == "confirmed bets") {
            const auto p = betmoney::parse(game, results);
            QVERIFY(!p.ok());
            error = p.error();
        } else if (form == "bet") {
            const auto p = cardbet::parseAccepted(game, results);
            QVERIFY(!p.ok());
            error = p.error();
        } else {
            const auto p = wonmoney::parse(results);
            QVERIFY(!p.ok());
            error = p.error();
        }
        // The wording is part of the check: an answer refused for another reason, such as a
        // missing field, must not pass. A changed message needs a change here too.
        QVERIFY2(error.contains("not a finite"), qPrintable(error));
    }

    // The answer is ok#balance#winnings#, with a minus for a lost round. Both fields are required,
    // and the closing "#" as well.
    void wonMoney_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("won");
        QTest::newRow("win") << "ok#10950#950#" << true << 10950.0 << 950.0;
        QTest::newRow("lose") << "ok#9000#-1000#" << true << 9000.0 << -1000.0;
        QTest::newRow("fraction") << "ok#100.5#0.5#" << true << 100.5 << 0.5;
        QTest::newRow("short") << "ok#100#" << false << 0.0 << 0.0;
        QTest::newRow("no closing separator") << "ok#100#5" << false << 0.0 << 0.0;
        QTest::newRow("no") << "no" << false << 0.0 << 0.0;
    }
    void wonMoney() {
        QFETCH(QString, results);
        QFETCH(bool, ok);
        QFETCH(double, balance);
        QFETCH(double, won);
        const auto w = wonmoney::parse(results);
        QCOMPARE(w.ok(), ok);
        // The values exist only after a successful parse.
        if (ok) {
            QCOMPARE(w->balance, balance);
            QCOMPARE(w->winnings, won);
        }
    }

    // Random texts from the answers' alphabet: every parser gives a value or an error, and what it
    // accepts is whole.
    void randomTexts() {
        // The separators, signs and letters make near misses of real answers, such as "1e5" or
        // "-.3". The last three calls in the loop drop their results: they only have to return for
        // any text.
        const QString alphabet = QStringLiteral("ok#no|^-0123456789.ea x");
        QRandomGenerator rng(20261227);
        for (int n = 0; n < 20000; ++n) {
            QString t;
            const int len = rng.bounded(40);
            for (int i = 0; i < len; ++i) t += alphabet.at(rng.bounded(alphabet.size()));
            // By chance fewer than 2 texts in 10000 would begin with "ok#", so every third one
            // gets it in front and reaches the field parsing.
            if (n % 3 == 0) t.prepend("ok#");
            for (Game g : {Game::Baccarat, Game::DragonTiger}) {
                const auto st = cardstate::parse(g, t);
                // The other kinds promise no filled lists, so only accepted replies are measured.
                if (st.kind == cardstate::Reply::Accepted) {
                    QCOMPARE(st.value.pools.size(), g == Game::Baccarat ? 7 : 3);
                    QCOMPARE(st.value.resultChars.size(), g == Game::Baccarat ? 4 : 5);
                }
                const auto b = betmoney::parse(g, t);
                if (b.ok()) QCOMPARE(b->amounts.size(), spots::cardAnswerOrder(g).size());
            }
            (void)gamenum::parse(t);
            (void)wonmoney::parse(t);
            (void)answer::leadingWhole(t);
        }
    }

    void endpoints() {
        // Only the baccarat state page has the _Mobile ending, so its name cannot be made by
        // swapping the bjl and lh prefixes.
        QCOMPARE(QString(cardstate::endpoint(Game::Baccarat)), QString("bjl_state_Mobile.jsp"));
        QCOMPARE(QString(cardstate::endpoint(Game::DragonTiger)), QString("lh_state.jsp"));
        QCOMPARE(QString(gamenum::endpoint(Game::DragonTiger)), QString("lh_gamenum.jsp"));
        QCOMPARE(QString(cardbet::endpoint(Game::Baccarat)), QString("bjl_bet.jsp"));
        QCOMPARE(QString(betmoney::endpoint(Game::DragonTiger)), QString("lh_bet_money.jsp"));
        QCOMPARE(QString(wonmoney::endpoint(Game::Baccarat)), QString("bjl_won_money.jsp"));
    }
};

// As no application object is created, everything tested here has to work without an event loop.
QTEST_APPLESS_MAIN(TestCardWire)
#include "test_cardwire.moc"
