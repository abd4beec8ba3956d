// The sic bo round answers: the state codec the round loop reads, the round id, the winnings, the
// win and lose texts and the voice language.
#include "tables/sicbo/rules/sbround.h"

#include <QtTest>

using namespace lt;
using namespace lt::sicbo;

class TestSbRound : public QObject {
    Q_OBJECT
private slots:
    // The kind travels as an int, so the enum needs no meta type declaration. For rows that are
    // not Accepted, the state and result columns are mere fillers, since state() stops before
    // comparing them.
    void state_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<int>("kind");     // RoundStateReading::Kind
        QTest::addColumn<int>("state");    // when accepted
        QTest::addColumn<bool>("result");  // the answer carries a throw
        // Seven amounts and a time follow the throw field in an accepted answer. The amounts add
        // up to the 2800 that state() expects as the pool sum.
        const QString pools = "100#200#300#400#500#600#700#12:00:00#";
        using K = RoundStateReading::Kind;
        QTest::newRow("betting") << "ok#1#20#0#" + pools << int(K::Accepted) << 1 << false;
        QTest::newRow("result") << "ok#5#0#631#" + pools << int(K::Accepted) << 5 << true;
        // A throw field that is not three dice from 1 to 6 does not spoil the answer: it is still
        // Accepted with state 5, only without a result.
        QTest::newRow("no throw: a letter") << "ok#5#0#6a1#" + pools << int(K::Accepted) << 5 << false;
        QTest::newRow("no throw: a seven") << "ok#5#0#671#" + pools << int(K::Accepted) << 5 << false;
        QTest::newRow("no throw: two dice") << "ok#5#0#61#" + pools << int(K::Accepted) << 5 << false;
        // Only the bare word "no" is a refusal here; with a # after it the answer is Unreadable.
        QTest::newRow("refused") << "no" << int(K::Refused) << 0 << false;
        QTest::newRow("no with #") << "no#" << int(K::Unreadable) << 0 << false;
        QTest::newRow("another form") << "ok" << int(K::Unreadable) << 0 << false;
        // The answer starts like an accepted one but ends after a single amount, which makes it
        // Broken, whereas a lone "ok" is Unreadable.
        QTest::newRow("too few fields") << "ok#1#20#0#100#" << int(K::Broken) << 0 << false;
    }
    void state() {
        QFETCH(QString, results);
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(bool, result);
        const RoundStateReading r = sbstate::read(results);
        QCOMPARE(int(r.kind), kind);
        if (r.kind != RoundStateReading::Kind::Accepted) return;
        QCOMPARE(r.stateId, state);
        QCOMPARE(r.hasResult, result);
        // The pools and the video time sit in the sic bo part of the reading, reached through
        // as(). The pointer is checked before the fields are read through it.
        const SbState* s = r.as<SbState>();
        QVERIFY(s);
        QCOMPARE(s->pools.size(), 7);
        QCOMPARE(s->poolSum, 2800.0);
        QCOMPARE(s->videoTime, QString("12:00:00"));
        // Field 2, counted from 0, holds the seconds, such as 20 in the betting row. The reading
        // must keep it as the text that arrived.
        QCOMPARE(r.secondsText, results.section('#', 2, 2));
    }

    void roundIdAndWinnings() {
        // The one number in the answer gives both the numeric id and the text shown for the round,
        // and xhid stays 0. An "ok#" without a number gives no reading.
        const auto ids = sbgamenum::read("ok#4933#");
        QVERIFY(ids);
        QCOMPARE(ids->blid, 4933);
        QCOMPARE(ids->roundText, QString("4933"));
        QCOMPARE(ids->xhid, 0);
        QVERIFY(!sbgamenum::read("no#"));
        QVERIFY(!sbgamenum::read("ok#"));
        const auto won = sbwonmoney::parse("ok#99500#500#");
        QVERIFY(won);
        QCOMPARE(won->balance, 99500.0);
        QCOMPARE(won->winnings, 500.0);
        QVERIFY(!sbwonmoney::parse("no#"));
        // An ok at the front is not enough: a balance of NaN is refused, and so is an answer with
        // a balance but no winnings.
        QVERIFY(!sbwonmoney::parse("ok#NaN#5#"));
        QVERIFY(!sbwonmoney::parse("ok#100#"));
        RoundAsk a;
        a.usid = "U1";
        a.gameType = "11";
        a.blid = 7;
        a.xh = 50000;
        const FormFields f = sbwonmoney::request(a);
        QStringList names;
        // Joining name and value in sequence checks the order of the form fields as well as their
        // content. Tbid=31 is expected although the test sets no such value on the request.
        for (const auto& [k, v] : f) names << k + "=" + v;
        QCOMPARE(names, QStringList({"Usid=U1", "GameType=11", "Tbid=31", "Blid=7", "Xh=50000"}));
    }

    void texts_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("won");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("voice");
        QTest::newRow("cn") << "cn" << QString::fromUtf8("您赢了") << QString::fromUtf8("您输了") << "cn";
        // The tw row has its own written text but shares the cn voice, so text and voice language
        // are chosen separately.
        QTest::newRow("tw") << "tw" << QString::fromUtf8("您赢了") << QString::fromUtf8("您輸了") << "cn";
        QTest::newRow("en") << "en"
                            << "You have won"
                            << "You have lost"
                            << "en";
        QTest::newRow("vn") << "vn" << QString::fromUtf8("Bạn đã chiến thắng")
                            << QString::fromUtf8("Bạn đã mất") << "vn";
        // For kn there is no win or lose text, yet a voice is still chosen, the English one.
        QTest::newRow("kn keeps the text") << "kn"
                                           << ""
                                           << ""
                                           << "en";
    }
    void texts() {
        QFETCH(QString, lng);
        QFETCH(QString, won);
        QFETCH(QString, lost);
        QFETCH(QString, voice);
        // value_or turns a missing text into an empty string, so the "" columns of the kn row
        // match when no text is returned.
        QCOMPARE(yinCurrentText(lng, true).value_or(QString()), won);
        QCOMPARE(yinCurrentText(lng, false).value_or(QString()), lost);
        QCOMPARE(sndLng(lng), voice);
    }
};

QTEST_APPLESS_MAIN(TestSbRound)
#include "test_sbround.moc"
