// The video-line chooser and the video-line request: marks, picks and closing; the request's fields,
// the answer's host, the addresses it rewrites; and the simulator's "gamevideo.jsp".
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "shell/menu.h"
#include "support/sim/simfixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/tablemain.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/videoline.h"

#include <QtTest>
#include <optional>

using namespace lt;

// Checks that picking a line updates the session, asks the table screen to connect only when the
// line changed, and closes the chooser. The chooser tests set the session's current line, open a
// chooser on a recording host, click, then compare the marks and the host's ordered call list. The
// request tests work on plain session state, except the last, which posts to a running simulator
// and parses what comes back. Each test builds its own host or state, so none depends on another
// having run. The metatype declarations let the data tables carry these two types as columns.
Q_DECLARE_METATYPE(lt::Game)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Registers the chooser in host.videoSelect as well as adding it as a child, because the closing
// tests check that this pointer is cleared. Callers set videoHostName beforehand, so the chooser
// opens with that line current.
AllVideoSelect* openChooser(test::TableHost& host) {
    auto* chooser = new AllVideoSelect(host, host.menu());
    host.videoSelect = chooser;
    host.addChild(chooser);
    return chooser;
}

// Collects the lit marks in ascending order, so comparing with a one-element list fails on a
// missing mark and on an extra one.
QList<int> litMarks(const AllVideoSelect* chooser) {
    QList<int> lit;
    for (int k = 1; k <= 4; ++k)
        if (chooser->isLit(k)) lit << k;
    return lit;
}

}  // namespace

// Qt Test runs the private slots in declaration order. A slot named after a test plus "_data" is
// not a test itself: it supplies the rows, and the test runs once for each.
class TestVideoLine : public QObject {
    Q_OBJECT
private slots:
    void marksShowTheCurrentLine_data();
    void marksShowTheCurrentLine();
    void pick_data();
    void pick();
    void closeButtonOnlyCloses();
    void samePickAfterAFailedRequestSendsNothing();

    void request();
    void parseAnswer_data();
    void parseAnswer();
    void apply_data();
    void apply();
    void applyToAnUnknownTableWritesNothing();
    void simulatorAnswers_data();
    void simulatorAnswers();
};

void TestVideoLine::marksShowTheCurrentLine_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QList<int>>("lit");
    QTest::newRow("HongKong") << "HongKong" << QList<int>{1};
    QTest::newRow("Thailand") << "Thailand" << QList<int>{2};
    QTest::newRow("telecom") << "telecom" << QList<int>{3};
    QTest::newRow("netcom") << "netcom" << QList<int>{4};
    QTest::newRow("none chosen") << "" << QList<int>{};
    // The match is exact, including case: "Telecom" lights nothing although "telecom" lights mark
    // 3.
    QTest::newRow("another case") << "Telecom" << QList<int>{};
    QTest::newRow("another line") << "Singapore" << QList<int>{};
}

void TestVideoLine::marksShowTheCurrentLine() {
    QFETCH(QString, current);
    QFETCH(QList<int>, lit);
    test::TableHost host(Game::Roulette);
    host.menu().videoHostName = current;
    QCOMPARE(litMarks(openChooser(host)), lit);
}

void TestVideoLine::pick_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("calls");

    // The lists are compared in order, so connVideo has to come before the chooser's removal.
    const QStringList change{"connVideo", "removeWindow videoSelect"};
    const QStringList same{"removeWindow videoSelect"};
    QTest::newRow("another line") << Game::Baccarat << "HongKong" << 2 << "Thailand" << change;
    QTest::newRow("the current line") << Game::DragonTiger << "telecom" << 3 << "telecom" << same;
    QTest::newRow("none chosen") << Game::Roulette << "" << 1 << "HongKong" << change;
    // A stored line that none of the buttons offers counts as different from the pick, so button 4
    // still triggers connVideo.
    QTest::newRow("an unknown line chosen") << Game::SicBo << "Singapore" << 4 << "netcom" << change;
}

// A pick lights its mark, stores a new line and asks the screen for its host, and always closes.
void TestVideoLine::pick() {
    QFETCH(Game, kind);
    QFETCH(QString, current);
    QFETCH(int, button);
    QFETCH(QString, line);
    QFETCH(QStringList, calls);

    test::TableHost host(kind);
    host.menu().videoHostName = current;
    // A QPointer turns null when its object is destroyed, which lets the test tell removal from
    // the screen apart from deletion.
    QPointer<AllVideoSelect> chooser = openChooser(host);
    QVERIFY(chooser->lineButton(button)->click());
    QVERIFY(chooser);  // removed from the screen now, deleted after the click
    QCOMPARE(litMarks(chooser), QList<int>{button});
    QCOMPARE(host.menu().videoHostName, line);
    QCOMPARE(host.calls, calls);
    QVERIFY(host.videoSelect.isNull());
    QVERIFY(!chooser->parentItem());
    // Retries while running the event loop, which the deferred deletion needs in order to happen.
    QTRY_VERIFY(chooser.isNull());
}

void TestVideoLine::closeButtonOnlyCloses() {
    test::TableHost host(Game::Baccarat);
    host.menu().videoHostName = QStringLiteral("netcom");
    AllVideoSelect* chooser = openChooser(host);
    QVERIFY(chooser->closeButton()->click());
    QCOMPARE(host.calls, QStringList{"removeWindow videoSelect"});
    QCOMPARE(host.menu().videoHostName, QStringLiteral("netcom"));
    QVERIFY(host.videoSelect.isNull());
}

// The picked line is current even when the screen's request for it failed: picking it again in a
// new chooser sends nothing.
void TestVideoLine::samePickAfterAFailedRequestSendsNothing() {
    test::TableHost host(Game::Baccarat);
    host.menu().videoHostName = QStringLiteral("HongKong");
    QVERIFY(openChooser(host)->lineButton(3)->click());
    QCOMPARE(host.count(QStringLiteral("connVideo")), 1);
    // The second chooser starts from the line stored by the first pick, so mark 3 is lit although
    // no host was ever applied.
    AllVideoSelect* again = openChooser(host);
    QCOMPARE(litMarks(again), QList<int>{3});
    QVERIFY(again->lineButton(3)->click());
    QCOMPARE(host.count(QStringLiteral("connVideo")), 1);
    // Counts run over the whole test: both picks closed their chooser, but only the first asked
    // for a connection.
    QCOMPARE(host.count(QStringLiteral("removeWindow videoSelect")), 2);
}

void TestVideoLine::request() {
    SessionState s;
    s.usid = QStringLiteral("DEMO1");
    s.videoHostName = QStringLiteral("telecom");
    const FormFields expected{{"Usid", "DEMO1"}, {"GameType", "11"}, {"HostName", "telecom"}, {"Tbid", "21"}};
    QCOMPARE(videoline::request(s, 21), expected);
}

void TestVideoLine::parseAnswer_data() {
    QTest::addColumn<QString>("results");
    QTest::addColumn<std::optional<QString>>("host");
    using Host = std::optional<QString>;
    // The host is the text between the first and second separators, so the colon and port stay
    // part of it.
    QTest::newRow("ok and a host") << "ok|10.0.0.7:1935|" << Host("10.0.0.7:1935");
    QTest::newRow("fields after the host") << "ok|v.example|x|" << Host("v.example");
    // The closing separator is required; without it the text after "ok|" is not accepted as a
    // host.
    QTest::newRow("no closing separator") << "ok|v.example" << Host();
    QTest::newRow("ok alone") << "ok" << Host();
    QTest::newRow("ok without a host") << "ok|" << Host();
    // Two separators with nothing between them give a present but empty host, unlike "ok|", which
    // gives none. A caller that tests only for presence goes on with an empty string.
    QTest::newRow("empty host") << "ok||" << Host(QString());
    QTest::newRow("no") << "no" << Host();
    QTest::newRow("no with separator") << "no|v.example|" << Host();
    QTest::newRow("upper case") << "OK|v.example|" << Host();
    QTest::newRow("blank before ok") << " ok|v.example|" << Host();
    QTest::newRow("card-table separator") << "ok#v.example#" << Host();
    QTest::newRow("empty") << "" << Host();
}

void TestVideoLine::parseAnswer() {
    QFETCH(QString, results);
    QFETCH(std::optional<QString>, host);
    QCOMPARE(videoline::parseAnswer(results), host);
}

void TestVideoLine::apply_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<int>("tbid");
    QTest::addColumn<QString>("pane");        // the address returned for the pane
    QTest::addColumn<QStringList>("fields");  // name=value of the fields written

    // WangTong_D receives the bare server address, while DianXin_D also gets the table's own path,
    // here live2, and is what the pane plays.
    QTest::newRow("baccarat 2") << Game::Baccarat << 2 << "rtmp://h:1935/live2"
                                << QStringList{"WangTong_D2=rtmp://h:1935", "DianXin_D2=rtmp://h:1935/live2"};
    QTest::newRow("dragon tiger") << Game::DragonTiger << 5 << "rtmp://h:1935/live5"
                                  << QStringList{"WangTong_D5=rtmp://h:1935",
                                                 "DianXin_D5=rtmp://h:1935/live5"};
    QTest::newRow("roulette") << Game::Roulette << 21 << "rtmp://h:1935/live21"
                              << QStringList{"DianXin_D21=rtmp://h:1935/live21",
                                             "DianXin_X21=rtmp://h:1935/close21"};
    // Sic bo writes the same two fields as roulette but returns the DianXin_X address, so the pane
    // gets close31 rather than live31.
    QTest::newRow("sic bo") << Game::SicBo << 31 << "rtmp://h:1935/close31"
                            << QStringList{"DianXin_D31=rtmp://h:1935/live31",
                                           "DianXin_X31=rtmp://h:1935/close31"};
}

void TestVideoLine::apply() {
    QFETCH(Game, kind);
    QFETCH(int, tbid);
    QFETCH(QString, pane);
    QFETCH(QStringList, fields);

    SessionState s;
    // Each id gets a distinct value, so a result such as live21 or close21 shows both the table
    // and the map it was taken from.
    for (int id : s.BenDi_D.keys()) s.BenDi_D.at(id) = QStringLiteral("live%1").arg(id);
    for (int id : s.BenDi_X.keys()) s.BenDi_X.at(id) = QStringLiteral("close%1").arg(id);
    // Copied after the seeding, so that only what apply writes shows up as a difference.
    const SessionState before = s;
    QCOMPARE(videoline::apply(s, kind, tbid, QStringLiteral("h:1935")), pane);

    QStringList written;
    // Walks all the ids of a map, so a write to the wrong table would appear as an extra entry and
    // fail the comparison.
    auto diff = [&](const auto& now, const auto& was, const QString& name) {
        for (int id : now.keys())
            if (now.at(id) != was.at(id)) written << name + QString::number(id) + u'=' + now.at(id);
    };
    // The order of these three calls fixes the order of the entries, which the rows' field lists
    // must follow.
    diff(s.WangTong_D, before.WangTong_D, QStringLiteral("WangTong_D"));
    diff(s.DianXin_D, before.DianXin_D, QStringLiteral("DianXin_D"));
    diff(s.DianXin_X, before.DianXin_X, QStringLiteral("DianXin_X"));
    QCOMPARE(written, fields);
}

void TestVideoLine::applyToAnUnknownTableWritesNothing() {
    SessionState s;
    QVERIFY_THROWS_EXCEPTION(UnknownField, videoline::apply(s, Game::Roulette, 1, QStringLiteral("h")));
    // Id 1 can be read in DianXin_D, so an address written there before the exception was thrown
    // would show.
    QCOMPARE(s.DianXin_D.at(1), QString());
    QVERIFY_THROWS_EXCEPTION(UnknownField, videoline::apply(s, Game::Baccarat, 8, QStringLiteral("h")));
}

void TestVideoLine::simulatorAnswers_data() {
    QTest::addColumn<QString>("usid");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("answered");
    QTest::newRow("a line of the session") << "DEMO1"
                                           << "netcom" << true;
    // Only DEMO1 gets a session below, so this row expects an answer that carries no host.
    QTest::newRow("no session") << "DEMO2"
                                << "netcom" << false;
    QTest::newRow("not a line") << "DEMO1"
                                << "Singapore" << false;
}

// The simulator's host for a line, through the codec, as a table screen asks for it.
void TestVideoLine::simulatorAnswers() {
    QFETCH(QString, usid);
    QFETCH(QString, line);
    QFETCH(bool, answered);

    sim::SimSettings settings;
    // Only the text of this address is compared; the test never connects to it.
    settings.videoServer = QStringLiteral("127.0.0.1:19350");
    test::SimFixture sim(settings);
    sim.sim().openSession(QStringLiteral("DEMO1"));
    SessionState s;
    s.usid = usid;
    s.videoHostName = line;

    std::optional<QString> results;
    FormHandlers h;
    // A refusal also has to arrive here as results text. If this handler is never called, the
    // optional stays empty and the wait below fails.
    h.results = [&](const QString& r) { results = r; };
    QObject owner;
    FormRequest::post(&owner, sim.url(QString::fromLatin1(videoline::kEndpoint)), videoline::request(s, 21),
                      h);
    QTRY_VERIFY(results.has_value());
    QCOMPARE(videoline::parseAnswer(*results),
             answered ? std::optional<QString>(settings.videoServer) : std::nullopt);
    const auto received = sim.sim().received(QString::fromLatin1(videoline::kEndpoint));
    // Holds for the refused rows too: the request reached the simulator exactly once, so a missing
    // host comes from the answer itself.
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.first().value(QStringLiteral("Tbid")), QStringLiteral("21"));
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestVideoLine)
#include "test_video_line.moc"
