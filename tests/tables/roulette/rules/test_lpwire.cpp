// The roulette bet requests and answers: variables in order, answer forms, whole-answer reading.
#include "lpfixture.h"
#include "support/form/formfields.h"
#include "tables/roulette/rules/lpwire.h"

#include "games/spots.h"

#include <QtTest>

using namespace lt;
using lt::test::LpFixture;
using lt::test::names;
using lt::test::valueOf;

// Lets the enum be a QTest data column: addColumn and QFETCH in the forms test need its metatype.
// The macro has to stand at global scope, outside the namespaces below.
Q_DECLARE_METATYPE(lt::lpbet::Form)

namespace {

// An accepted answer: the balance, the total, six lists, then the thirteen single amounts.
QString answerOf(const QStringList& lists, const QStringList& singles = {},
                 const QString& head = "ok^900^150") {
    // Fields by position: 0 to 2 are the head, 3 to 8 the lists, 9 to 21 the singles. With fewer
    // singles the text just ends earlier, and the closing '^' leaves one empty field at the end.
    QStringList f{head};
    f += lists;
    f += singles;
    return f.join('^') + '^';
}

// "0" stands for a list without bets; the request test expects the same mark for an empty group.
const QStringList kNoLists{"0", "0", "0", "0", "0", "0"};

}  // namespace

// Follows a bet through its round trip without a server: the slip becomes request fields, answer
// text is parsed into an LpBetAnswer, and that is applied to session and slip. Each test builds
// its own fixture, so none depends on another having run. A failed QCOMPARE or QVERIFY leaves the
// test function at once, so the ok() checks also guard the reads of the parsed value after them.
class TestLpWire : public QObject {
    Q_OBJECT
private slots:
    void betRequest() {
        LpFixture f;
        f.session->GAMETYPE = "11";
        f.session->HueiLi = 6.5;
        f.session->limit("lpLimit_up") = 1000;
        // The first argument gives confirmed amounts, the second the amounts now on the board.
        // Only the difference is sent: red is 150 with 100 confirmed, so RedBet is 50, while 17
        // has nothing confirmed and goes out whole.
        f.board_("red_bet=100", "zm_17=100,zm_1720=50,zm_0506=10,zm_0508=20,zm_00010203=30,red_bet=150");
        const FormFields r = lpbet::request(lpRequestIds(*f.session, 21, 0), f.board->slip());
        QCOMPARE(names(r), (QStringList{"Usid",      "GameType",    "Tbid",      "Blid",     "Xh",
                                        "DirectBet", "SeparateBet", "StreetBet", "AngleBet", "LineBet",
                                        "ThreeBet",  "FourBet",     "FristRow",  "SndRow",   "ThrRow",
                                        "FristCol",  "SndCol",      "ThrCol",    "RedBet",   "BlackBet",
                                        "OddBet",    "EvenBet",     "LowBet",    "HightBet", "Hl"}));
        QCOMPARE(valueOf(r, "Usid"), "u7");
        QCOMPARE(valueOf(r, "Blid"), "0");
        QCOMPARE(valueOf(r, "Xh"), "1000");
        QCOMPARE(valueOf(r, "Hl"), "6.5");
        QCOMPARE(valueOf(r, "DirectBet"), "17#100|");
        QCOMPARE(valueOf(r, "SeparateBet"), "0508#20|0506#10|1720#50|");  // the group's order
        QCOMPARE(valueOf(r, "StreetBet"), "0");
        QCOMPARE(valueOf(r, "AngleBet"), "0");  // the first four travels alone
        QCOMPARE(valueOf(r, "FourBet"), "30");
        QCOMPARE(valueOf(r, "RedBet"), "50");
        QCOMPARE(valueOf(r, "BlackBet"), "0");

        // The query for confirmed bets carries the same five leading fields as a bet and no
        // stakes.
        const FormFields m = lpbetmoney::request(lpRequestIds(*f.session, 21, 88));
        QCOMPARE(names(m), (QStringList{"Usid", "GameType", "Tbid", "Blid", "Xh"}));
        QCOMPARE(valueOf(m, "Blid"), "88");
    }

    // A stake below the confirmed amount (set by hand here) is never sent as a negative number.
    void noNegativeStake() {
        LpFixture f;
        f.board_("red_bet=100,zm_17=40", "");
        // The differences would be 0 - 100 = -100 and 10 - 40 = -30; both fields must come out as
        // "0".
        f.board->slip().setAmount("red_bet", 0);
        f.board->slip().setAmount("zm_17", 10);
        const FormFields r = lpbet::request(lpRequestIds(*f.session, 21, 1), f.board->slip());
        QCOMPARE(valueOf(r, "RedBet"), "0");
        QCOMPARE(valueOf(r, "DirectBet"), "0");
    }

    // Readable and accepted are separate questions. A refusal or an unknown word is still a
    // readable reply, whereas text that opens with "ok^" must hold a complete, valid answer or the
    // parse fails. In the unreadable rows the form column is only a filler, as forms() does not
    // compare it.
    void forms_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<lpbet::Form>("form");
        QTest::newRow("accepted") << answerOf(kNoLists) << true << lpbet::Form::Accepted;
        QTest::newRow("max") << "max" << true << lpbet::Form::Max;
        QTest::newRow("no1") << "no1" << true << lpbet::Form::No1;
        QTest::newRow("no2") << "no2" << true << lpbet::Form::No2;
        QTest::newRow("ok alone") << "ok" << true << lpbet::Form::Other;
        QTest::newRow("no alone") << "no" << true << lpbet::Form::Other;
        QTest::newRow("max as a field") << "max^" << true << lpbet::Form::Other;
        QTest::newRow("empty") << "" << true << lpbet::Form::Other;
        QTest::newRow("ok without fields") << "ok^" << false << lpbet::Form::Other;
        // Five lists instead of six: the closing '^' leaves an empty field in the sixth place, and
        // that does not pass for a list.
        QTest::newRow("a list missing") << "ok^900^150^0^0^0^0^0^" << false << lpbet::Form::Other;
        QTest::newRow("a key naming no spot")
            << answerOf({"17#100|", "0105#50|", "0", "0", "0", "0"}) << false << lpbet::Form::Other;
        QTest::newRow("an outside name in a list")
            << answerOf({"row1st#100|", "0", "0", "0", "0", "0"}) << false << lpbet::Form::Other;
        QTest::newRow("balance not a number")
            << answerOf(kNoLists, {}, "ok^x^150") << false << lpbet::Form::Other;
        QTest::newRow("total not finite")
            << answerOf(kNoLists, {}, "ok^900^Infinity") << false << lpbet::Form::Other;
        QTest::newRow("item amount not a number")
            << answerOf({"17#abc|", "0", "0", "0", "0", "0"}) << false << lpbet::Form::Other;
        // 1e999 is beyond the range of a double, so it is written like a number but has no finite
        // value.
        QTest::newRow("single amount not finite")
            << answerOf(kNoLists, {"0", "1e999"}) << false << lpbet::Form::Other;
        // The padding alone is kMaxResults characters, so the text exceeds the bound whatever the
        // length of the answer before it.
        QTest::newRow("too long") << answerOf(kNoLists) + QString(lpwire::kMaxResults, 'x') << false
                                  << lpbet::Form::Other;
    }
    void forms() {
        QFETCH(QString, results);
        QFETCH(bool, readable);
        QFETCH(lpbet::Form, form);
        const Parsed<lpbet::Reply> r = lpbet::parse(results);
        QCOMPARE(r.ok(), readable);
        if (readable) QCOMPARE(r->form, form);
        // The confirmed-bets parser has no refusal forms: "max" or an empty text, readable as a
        // bet reply, is an error here.
        QCOMPARE(lpbetmoney::parse(results).ok(), readable && form == lpbet::Form::Accepted);
    }

    // An accepted answer read whole: amounts, rows in list order then the single spots in board order.
    void acceptedAnswer() {
        // The comma in "01,02" is dropped to reach the key zm_0102. "3235#0" stays in the listed
        // amounts, so that applying can clear the spot, but gives no row. The single 30.9 is cut
        // to 30, not rounded.
        const QString results =
            answerOf({"17#100|", "01,02#50|3235#0|", "0", "0", "0", "0"},
                     {"25", "0", "0", "0", "0", "0", "0", "20", "0", "0", "30.9", "0", "40"});
        const Parsed<lpbet::Reply> r = lpbet::parse(results);
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error()));
        const LpBetAnswer& a = r->answer;
        QCOMPARE(a.balance, 900.0);
        QCOMPARE(a.total, 150.0);
        QCOMPARE(a.listed, (QList<std::pair<QString, int>>{{"zm_17", 100}, {"zm_0102", 50}, {"zm_3235", 0}}));
        QCOMPARE(a.singles.size(), 13);
        // Even comes before Red although Red is the earlier field in the answer (16 against 19):
        // the rows of the singles follow the board, not the wire.
        QCOMPARE(a.rows,
                 (QList<LpBetRow>{
                     {"17", 100}, {"1&2", 50}, {"0&1&2&3", 25}, {"Even", 30}, {"Red", 20}, {"Big", 40}}));
        // Missing single fields give 0.
        const Parsed<LpBetAnswer> m = lpbetmoney::parse(answerOf(kNoLists, {"5"}));
        QVERIFY(m.ok());
        QCOMPARE(m->singles.first(), (std::pair<QString, int>{"zm_00010203", 5}));
        QCOMPARE(m->singles.last(), (std::pair<QString, int>{"big_bet", 0}));
    }

    // A bet on every one of the 157 spots fits the answer's bound.
    void wholeBoardFits() {
        // Builds the longest lists the board allows, in the order of the groups. Groups without a
        // list are skipped because their spots travel as the thirteen singles; mid(3) cuts the
        // "zm_" prefix, which the wire keys lack.
        QStringList lists;
        for (const spots::LpBetGroup& g : spots::lpBetGroups()) {
            if (!g.list) continue;
            QString l;
            for (const QString& s : g.spots) l += s.mid(3) + "#1000000|";
            lists << l;
        }
        // 13 singles at 1000000 each, with the 144 listed spots, make the total of 157000000 in
        // the head.
        QStringList singles(13, "1000000");
        const QString results = answerOf(lists, singles, "ok^123456789.5^157000000");
        QVERIFY(results.size() <= lpwire::kMaxResults);
        const Parsed<LpBetAnswer> a = lpbetmoney::parse(results);
        QVERIFY(a.ok());
        QCOMPARE(a->listed.size() + a->singles.size(), qsizetype(157));
        QCOMPARE(a->rows.size(), qsizetype(157));
    }

    // Applying: the balance and total land in the session, the named spots take their confirmed amounts,
    // list spots not named keep theirs, and chips placed while the answer was out stay.
    void apply() {
        LpFixture f;
        f.board_("zm_0102=40,zm_28=30,red_bet=20", "");
        f.board->slip().setAmount("zm_17", 100);
        // The order matters: 17 is set before markSent() and belongs to the bet under way, 18 is
        // set after it and must survive the answer as pending.
        f.board->slip().markSent();              // a bet leaves with 100 on 17
        f.board->slip().setAmount("zm_18", 10);  // and a call bet places 10 on 18 meanwhile
        // Covers each case at once: 17 is confirmed at 100, 0102 is named with 0 and so cleared,
        // and 28 is not named and keeps its 30. The eighth single is red, repeated at 20 because a
        // single left out would read as 0.
        const Parsed<LpBetAnswer> a = lpbetmoney::parse(
            answerOf({"17#100|", "0102#0|", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0", "0", "20"}));
        QVERIFY(a.ok());
        const LpApplied out = applyBetAnswer(*a, *f.session, f.board->slip(), BetSlip::Answer::Bet);
        QCOMPARE(f.amounts(), "zm_17=100,zm_18=10,zm_28=30,red_bet=20");
        QCOMPARE(f.board->slip().pending("zm_18"), qint64(10));
        QCOMPARE(f.board->slip().confirmed("zm_28"), 30);
        QCOMPARE(f.session->money_left, 900.0);
        QCOMPARE(f.session->money_output, 150.0);
        QCOMPARE(out.xz_current, 150.0);
        // Rows come from the answer alone, so 28 has none although its 30 is still confirmed.
        QCOMPARE(out.rows, (QList<LpBetRow>{{"17", 100}, {"Red", 20}}));
        // 0102 fell from 40 to 0 and has to be drawn again; 18 was not touched by the answer.
        QVERIFY(out.redraw.contains("zm_0102"));
        QVERIFY(!out.redraw.contains("zm_18"));
    }
};

// This main creates no application object, so a test added here cannot count on one. The moc
// include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestLpWire)
#include "test_lpwire.moc"
