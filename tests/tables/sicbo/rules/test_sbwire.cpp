// The sic bo bet requests and their answer: variables in order, the ok form read whole, the refusals.
#include "games/spots.h"
#include "shell/state/session.h"
#include "support/form/formfields.h"
#include "tables/sicbo/rules/board.h"
#include "tables/sicbo/rules/sbwire.h"

#include <QtTest>

using namespace lt;
using namespace lt::sicbo;
using lt::test::names;
using lt::test::valueOf;

// Checks the text of the sic bo bet requests and the reading of their answers, with no simulator
// or network. Requests are built from fixed ids and a hand-made slip. Answers are literal strings
// that go through parse and then react, and an accepted one goes on through applyBets into a
// session and a board. Where the bet and the bet-money answer must agree, the same string is given
// to both parsers. Most cases are tables: a slot ending in _data fills the columns that the slot
// of the same name fetches, and the metatypes declared here let those columns hold the sic bo
// types.
Q_DECLARE_METATYPE(lt::sicbo::sbbet::Form)
Q_DECLARE_METATYPE(lt::sicbo::NoticeClip)
Q_DECLARE_METATYPE(QList<lt::sicbo::SbRow>)

namespace {

// The session values come back as request text in betRequest: the upper limit as Xh "20000",
// HueiLi as Hl "0.5", the table as Tbid and 4711 as Bl.
BetIds ids() {
    SessionState s;
    s.usid = "PLAYER1";
    s.limit("sbLimit_up") = 20000;
    s.HueiLi = 0.5;
    return betIds(s, 31, 4711);
}

// "spot=amount" pairs as a slip of the 52 spots: amounts and confirmed amounts.
BetSlip slipOf(const QString& amounts, const QString& confirmed) {
    // Amounts here are totals that include the confirmed part, so big=300 with big=100 confirmed
    // leaves 200 to send.
    BetSlip slip(spots::sicboNames());
    QHash<QString, int> c;
    for (const QString& p : confirmed.split(',', Qt::SkipEmptyParts))
        c.insert(p.section('=', 0, 0), p.section('=', 1).toInt());
    // A spot missing from the confirmed text gets 0, because QHash::value returns a default int
    // for an unknown key.
    slip.setConfirmed([&](const QString& s) { return c.value(s); });
    for (const QString& p : amounts.split(',', Qt::SkipEmptyParts))
        slip.setAmount(p.section('=', 0, 0), p.section('=', 1).toInt());
    return slip;
}

// Joins in the order of spots::sicboNames(), not in the order of the answer, so the expected
// amounts must be written in that order. A stake of 0 is left out and can only be seen in the
// rows.
QString nonZero(const SbBets& b) {
    QStringList out;
    for (const QString& s : spots::sicboNames())
        if (b.confirmedOf(s) != 0) out << s + "=" + QString::number(b.confirmedOf(s));
    return out.join(',');
}

// An ok answer with the given lists (three, short, long, dices, points).
QString okAnswer(const QString& singles, const QStringList& lists) {
    // Counting from 0, "ok" is field 0, the balance 5000 field 1, the round total 350 field 2, the
    // singles fields 3 to 7 and the lists fields 8 to 12. The singles text must therefore hold
    // four "^" and the lists five entries. The last "^" closes field 12.
    return "ok^5000^350^" + singles + "^" + lists.join('^') + "^";
}

}  // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end; without it the slots have no
// meta-object code.
class TestSbWire : public QObject {
    Q_OBJECT
private slots:
    void betRequest_data() {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QStringList>("values");  // Big ... Points
        QTest::newRow("nothing") << ""
                                 << "" << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        // Only big has a confirmed part, so 300 - 100 = 200 is sent and the others go whole. The
        // values follow the request order, with Even before Odd, while the answer has odd first.
        QTest::newRow("singles, pending only")
            << "big=300,even=20,odd=30,small=40,dices_all=25"
            << "big=100" << QStringList{"200", "40", "20", "30", "25", "0", "0", "0", "0", "0"};
        // short_34 is placed before short_12 yet is sent after it, so the order of placing has no
        // effect. A list with no pending stake is sent as "0", not as empty text.
        QTest::newRow("lists in board order, keys with commas, points without")
            << "short_34=50,short_12=100,points_10=20,dices_333=5,long_66=7,three_5=50"
            << "" << QStringList{"0",      "0",        "0",     "0", "0", "5#50|", "1,2#100|3,4#50|",
                                 "6,6#7|", "3,3,3#5|", "10#20|"};
        // short_12 has 100 - 100 = 0 pending and drops out of its list, while short_13 stays with
        // its 60.
        QTest::newRow("confirmed list spots left out")
            << "short_12=100,short_13=60,points_12=30"
            << "short_12=100" << QStringList{"0", "0", "0", "0", "0", "0", "1,3#60|", "0", "0", "12#30|"};
        // The differences are 50 - 100 = -50 and 10 - 30 = -20. Neither may reach the request as a
        // negative stake, in a single or in a list.
        QTest::newRow("below confirmed sends nothing")
            << "big=50,three_1=10"
            << "big=100,three_1=30" << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
    }
    void betRequest() {
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QStringList, values);
        const FormFields f = sbbet::request(ids(), slipOf(amounts, confirmed));
        QCOMPARE(names(f), (QStringList{"Usid", "GameType", "Tbid", "Bl", "Xh", "Big", "Small", "Even", "Odd",
                                        "AllDices", "ThreeForces", "NineWayGards", "Pairs", "SurroundDices",
                                        "Points", "Hl"}));
        QCOMPARE(valueOf(f, "Usid"), QString("PLAYER1"));
        QCOMPARE(valueOf(f, "GameType"), QString("11"));
        QCOMPARE(valueOf(f, "Tbid"), QString("31"));
        QCOMPARE(valueOf(f, "Bl"), QString("4711"));
        QCOMPARE(valueOf(f, "Xh"), QString("20000"));
        QCOMPARE(valueOf(f, "Hl"), QString("0.5"));
        QStringList got;
        // Five id fields come before Big and Hl follows Points, so the ten stake values are at
        // indexes 5 to 14.
        for (qsizetype i = 5; i < 15; ++i) got << f.at(i).second;
        QCOMPARE(got, values);
    }

    void betMoneyRequest() {
        const FormFields f = sbbetmoney::request(ids());
        // Compares the whole form, so order counts too and an added Hl would fail.
        QCOMPARE(
            f,
            (FormFields{
                {"Usid", "PLAYER1"}, {"GameType", "11"}, {"Tbid", "31"}, {"Bl", "4711"}, {"Xh", "20000"}}));
        // Round 0 has to be sent as the text "0", not as an empty value.
        SessionState fresh;
        QCOMPARE(valueOf(sbbetmoney::request(betIds(fresh, 31, 0)), "Bl"), QString("0"));
    }

    // The ok form: the amounts of every spot and the rows of the bet list.
    void okForm_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QList<SbRow>>("rows");
        using Rows = QList<SbRow>;
        // Fields 3 to 7 read big 10, small 0, odd 30, even 40, all dices 50. The zero for small
        // gives no row, unlike a zero inside a list.
        QTest::newRow("singles: field 5 odd, 6 even")
            << okAnswer("10^0^30^40^50", {"0", "0", "0", "0", "0"}) << "big=10,even=40,odd=30,dices_all=50"
            << Rows{{"Big", "10"}, {"Odd", "30"}, {"Even", "40"}, {"All Dices", "50"}};
        // Both "1,2" and "34" name short spots. The rows follow the lists of the answer, three
        // first and points last, while the amounts follow the board order.
        QTest::newRow("keys with or without commas")
            << okAnswer("0^0^0^0^0", {"5#50|", "1,2#100|34#60|", "66#7|", "3,3,3#5|", "10#20|"})
            << "long_66=7,short_12=100,short_34=60,dices_333=5,points_10=20,three_5=50"
            << Rows{{"three | 5", "50"}, {"short | 12", "100"}, {"short | 34", "60"},
                    {"long | 66", "7"},  {"dices | 333", "5"},  {"points | 10", "20"}};
        QTest::newRow("amount 0 in a list is a row")
            << okAnswer("0^0^0^0^0", {"1#0|2#15|", "0", "0", "0", "0"}) << "three_2=15"
            << Rows{{"three | 1", "0"}, {"three | 2", "15"}};
        // Only a closing "|" completes an item, so 3,4#50 is lost without an error. A closed piece
        // that has no "#" is an error instead, as the last case of broken shows.
        QTest::newRow("a list's unclosed last item is dropped")
            << okAnswer("0^0^0^0^0", {"0", "1,2#100|3,4#50", "0", "0", "0"}) << "short_12=100"
            << Rows{{"short | 12", "100"}};
        // The list an item stands in decides its kind, so "1,2" in the last list becomes points_12
        // once the comma is gone.
        QTest::newRow("points 12 is not short 12") << okAnswer("0^0^0^0^0", {"0", "0", "0", "0", "1,2#30|"})
                                                   << "points_12=30" << Rows{{"points | 12", "30"}};
        QTest::newRow("empty singles count 0") << okAnswer("^^^^", {"0", "0", "0", "0", "0"}) << "" << Rows{};
        // 10.9 becomes 10 both as amount and as row, since it is a single. 2.5 from a list becomes
        // 2 on the spot but keeps its text in the row.
        QTest::newRow("fractions cut in the amount, kept in the row")
            << okAnswer("10.9^0^0^0^0", {"4#2.5|", "0", "0", "0", "0"}) << "big=10,three_4=2"
            << Rows{{"Big", "10"}, {"three | 4", "2.5"}};
        QTest::newRow("a fourteenth field is ignored")
            << okAnswer("0^0^0^0^0", {"0", "0", "0", "0", "4#5|"}) + "junk^"
            << "points_4=5" << Rows{{"points | 4", "5"}};
    }
    void okForm() {
        QFETCH(QString, results);
        QFETCH(QString, amounts);
        QFETCH(QList<SbRow>, rows);
        // Each string runs through both parsers and must give the same bets, so a change to one
        // reading must hold for the other.
        for (bool bet : {true, false}) {
            SbBets b;
            if (bet) {
                const Parsed<sbbet::Reply> r = sbbet::parse(results);
                QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error()));
                QCOMPARE(r->form, sbbet::Form::Accepted);
                b = r->bets;
            } else {
                const Parsed<std::optional<SbBets>> r = sbbetmoney::parse(results);
                QVERIFY(r.ok() && r->has_value());
                b = **r;
            }
            QCOMPARE(b.balance, 5000.0);
            QCOMPARE(b.roundTotal, 350.0);
            QCOMPARE(nonZero(b), amounts);
            QCOMPARE(b.rows, rows);
        }
    }

    // Malformed ok forms: a parse error, for both answers.
    void broken_data() {
        QTest::addColumn<QString>("results");
        // Faces must ascend: "1,2" is accepted elsewhere in these tests, "2,1" is not turned
        // round.
        QTest::newRow("a short key names no spot") << okAnswer("0^0^0^0^0", {"0", "2,1#100|", "0", "0", "0"});
        QTest::newRow("a triple key of two faces") << okAnswer("0^0^0^0^0", {"0", "0", "0", "3,3#5|", "0"});
        // Points 3 has no spot on the board, whereas points 4 is accepted in okForm.
        QTest::newRow("points 3") << okAnswer("0^0^0^0^0", {"0", "0", "0", "0", "3#5|"});
        QTest::newRow("three 0") << okAnswer("0^0^0^0^0", {"0#5|", "0", "0", "0", "0"});
        // Nine zeros fill fields 3 to 11, one short of the five singles and five lists.
        QTest::newRow("field 12 missing") << "ok^5000^350^0^0^0^0^0^0^0^0^0^";
        QTest::newRow("only ok") << "ok^";
        // A balance or total that is not finite must fail the parse, or it would end up in the
        // session's money.
        QTest::newRow("balance NaN") << "ok^NaN^350^0^0^0^0^0^0^0^0^0^0^";
        QTest::newRow("total Infinity") << "ok^5000^Infinity^0^0^0^0^0^0^0^0^0^0^";
        QTest::newRow("single not a number") << okAnswer("0^0^ten^0^0", {"0", "0", "0", "0", "0"});
        // 1e309 is above the largest double, about 1.8e308, so it has no finite value.
        QTest::newRow("list amount 1e309") << okAnswer("0^0^0^0^0", {"1#1e309|", "0", "0", "0", "0"});
        QTest::newRow("list piece without #") << okAnswer("0^0^0^0^0", {"1#5|junk|", "0", "0", "0", "0"});
    }
    void broken() {
        QFETCH(QString, results);
        const Parsed<sbbet::Reply> r = sbbet::parse(results);
        QVERIFY(!r.ok());
        QVERIFY(!r.error().isEmpty());
        QVERIFY(!sbbetmoney::parse(results).ok());
        // A parse error leaves enableIfBetting false, while the refusals in otherForms set it
        // true.
        const sbbet::Reaction a = sbbet::react(r);
        QVERIFY(!a.apply);
        QVERIFY(a.hideXzOk);
        QCOMPARE(a.clip, NoticeClip::Killyou);
        QCOMPARE(a.kind, QString("kill2_"));
        QVERIFY(!a.enableIfBetting);
    }

    // A malformed answer changes nothing on the board; a good one sets every spot, pending chips gone.
    void applyToBoard() {
        SessionState s;
        Board board;
        // The starting board has one confirmed stake that the good answer does not name and one
        // pending stake that it overwrites, so both must give way.
        board.slip().setConfirmed([](const QString& spot) { return spot == "three_1" ? 100 : 0; });
        board.slip().setAmount("short_12", 80);
        // Reads amount and confirmed stake of every spot, so even a partial change by the bad
        // answer would show.
        const auto snapshot = [&] {
            QStringList out;
            for (const QString& spot : board.slip().spots())
                out << QString("%1/%2").arg(board.amount(spot)).arg(board.confirmed(spot));
            return out;
        };
        const QStringList before = snapshot();

        // Big and three_4 are valid and stand before the bad key 2,1, so an answer applied piece
        // by piece would already have changed them.
        const Parsed<sbbet::Reply> bad =
            sbbet::parse(okAnswer("10^0^0^0^0", {"4#5|", "2,1#100|", "0", "0", "0"}));
        QVERIFY(!bad.ok());
        // The apply flag guards the access to the bets, which a failed parse does not have.
        if (sbbet::react(bad).apply) board.apply(bad->bets);
        QCOMPARE(snapshot(), before);

        const Parsed<sbbet::Reply> good =
            sbbet::parse(okAnswer("10^0^0^0^0", {"4#5|", "1,2#100|", "0", "0", "0"}));
        QVERIFY(good.ok());
        QVERIFY(sbbet::react(good).apply);
        // The returned list names every spot, including those whose stake stayed 0.
        QCOMPARE(applyBets(good->bets, s, board), spots::sicboNames());
        QCOMPARE(s.money_left, 5000.0);
        QCOMPARE(s.money_output, 350.0);
        for (const QString& spot : spots::sicboNames()) {
            // three_1 falls from 100 to 0 because the answer is the full state of the round, not
            // an addition. short_12 becomes 100, not 80 + 100.
            const int expected = spot == "big" ? 10 : spot == "three_4" ? 5 : spot == "short_12" ? 100 : 0;
            QCOMPARE(board.amount(spot), expected);
            QCOMPARE(board.confirmed(spot), expected);
        }
    }

    // The other answers to the bet, and what each plays; the bet-money answer knows only the ok form.
    void otherForms_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<sbbet::Form>("form");
        QTest::addColumn<NoticeClip>("clip");
        QTest::addColumn<QString>("kind");
        const auto K = NoticeClip::Killyou;
        const auto S = NoticeClip::StopInfo;
        QTest::newRow("max") << "max" << sbbet::Form::Max << K << "max_";
        // "max" counts only as the whole text; anything after it makes the answer a plain refusal.
        QTest::newRow("max^") << "max^" << sbbet::Form::Refused << S << "xz_no_";
        QTest::newRow("max#more") << "max#more" << sbbet::Form::Refused << S << "xz_no_";
        QTest::newRow("no1") << "no1" << sbbet::Form::NoRight << K << "userLimit_";
        QTest::newRow("no2") << "no2" << sbbet::Form::NoRight << K << "userLimit_";
        QTest::newRow("no3") << "no3" << sbbet::Form::Refused << S << "xz_no_";
        // The prefix "ok^" selects the ok form. Bare "ok" is thus a refusal, while "ok^" alone is
        // a broken ok form and a parse error.
        QTest::newRow("ok without ^") << "ok" << sbbet::Form::Refused << S << "xz_no_";
        QTest::newRow("OK") << "OK^5000^350^0^0^0^0^0^0^0^0^0^0^" << sbbet::Form::Refused << S << "xz_no_";
        QTest::newRow("empty") << "" << sbbet::Form::Refused << S << "xz_no_";
    }
    void otherForms() {
        QFETCH(QString, results);
        QFETCH(sbbet::Form, form);
        QFETCH(NoticeClip, clip);
        QFETCH(QString, kind);
        const Parsed<sbbet::Reply> r = sbbet::parse(results);
        // A refusal is a well-formed answer, so parse succeeds and the form carries the outcome.
        QVERIFY(r.ok());
        QCOMPARE(r->form, form);
        const sbbet::Reaction a = sbbet::react(r);
        QVERIFY(!a.apply);
        QVERIFY(a.hideXzOk);
        QCOMPARE(a.clip, clip);
        QCOMPARE(a.kind, kind);
        QVERIFY(a.enableIfBetting);
        // Success without a value tells the caller that there are no bets to apply, as distinct
        // from a parse error.
        const Parsed<std::optional<SbBets>> m = sbbetmoney::parse(results);
        QVERIFY(m.ok() && !m->has_value());
    }

    // An answer with no stakes at all is still accepted. hideXzOk is false only here, where the
    // clip to play is XzOkBig itself.
    void acceptedReaction() {
        const sbbet::Reaction a =
            sbbet::react(sbbet::parse(okAnswer("0^0^0^0^0", {"0", "0", "0", "0", "0"})));
        QVERIFY(a.apply);
        QVERIFY(!a.hideXzOk);
        QCOMPARE(a.clip, NoticeClip::XzOkBig);
        QCOMPARE(a.kind, QString("xzok_"));
        QVERIFY(a.enableIfBetting);
    }
};

// Runs the slots under a QCoreApplication, so this test needs no display; code that needs a GUI
// application would not work here.
QTEST_GUILESS_MAIN(TestSbWire)
#include "test_sbwire.moc"
