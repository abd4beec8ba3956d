// The bet flow every table shares: one bet in flight, outcomes only while the screen lives, and
// confirmed-bets answers ordered against accepted bet answers.
#include "tables/round/betflow.h"

#include <QtTest>
#include <memory>

using namespace lt;

class TestBetFlow : public QObject {
    Q_OBJECT
private slots:
    void oneBetInFlight() {
        QObject screen;
        BetFlow flow(screen, [] { return false; });
        QVERIFY(flow.send());
        QVERIFY(flow.inFlight());
        QVERIFY(!flow.send());  // a second Confirm while the first is out
        flow.outcome();
        QVERIFY(!flow.inFlight());
        QVERIFY(flow.send());
    }

    // The request outlives the screen: its handlers do nothing once the screen is removed or gone.
    void outcomesOnlyWhileTheScreenLives_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("removed") << "stopped";
        QTest::newRow("destroyed") << "deleted";
    }
    void outcomesOnlyWhileTheScreenLives() {
        QFETCH(QString, end);
        auto screen = std::make_unique<QObject>();
        bool stopped = false;
        BetFlow flow(*screen, [&stopped] { return stopped; });
        int calls = 0;
        auto handler = flow.whileLive([&calls](const QString& r) { calls += r.size(); });
        handler(QString("ok#"));
        QCOMPARE(calls, 3);
        QVERIFY(flow.live());
        if (end == "stopped")
            stopped = true;
        else
            screen.reset();
        handler(QString("ok#"));
        QCOMPARE(calls, 3);
        QVERIFY(!flow.live());
    }

    void confirmedBetsAgainstBetAnswers() {
        QObject screen;
        BetFlow flow(screen, [] { return false; });
        const auto before = flow.confirmedSent();
        flow.accepted();
        const auto after = flow.confirmedSent();
        QVERIFY(!flow.confirmedCounts(before));  // would undo the bet answer
        QVERIFY(flow.confirmedCounts(after));
    }
};

QTEST_GUILESS_MAIN(TestBetFlow)
#include "test_betflow.moc"
