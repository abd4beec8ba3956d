/*
 * Tests a simulated game server at three levels. The world tests drive World directly with
 * explicit times and read its tables. The answer and switch tests post forms over HTTP to a
 * SimFixture and compare the text that comes back, while the simulator's own state is set or read
 * in the same process. The last test starts the separate lt-sim program and knows it only by its
 * output and its answers. No world or fixture is shared between tests, but within a test order
 * matters: a table list needs a session first, and faults and overrides must be set before the
 * request they apply to.
 */
#include "platform/net/formrequest.h"
#include "sim/requestlog.h"
#include "sim/world.h"
#include "support/sim/simfixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QtTest>

using lt::sim::Fault;
using lt::sim::Game;
using lt::sim::World;
using lt::test::SimFixture;

namespace {

using Answer = lt::test::PostAnswer;

Answer post(const QUrl& url, const lt::FormFields& fields) { return lt::test::postAndWait(url, fields); }

// Values go in unescaped; a password such as "a+b &c%" relies on the form code to encode it.
lt::FormFields loginFields(const QString& id, const QString& pwd) {
    return {{"txtAcctid", id}, {"txtPwd", pwd}, {"txtLang", "1"}, {"Os", "1"}};
}
// Usid names the same account that tableList() opens and that a DEMO1 login creates, so these
// fields work after either.
const lt::FormFields kTableList{{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "0"}};

QString tableList(SimFixture& f) {
    f.sim().openSession("DEMO1");
    return post(f.url("select_tb_info.jsp"), kTableList).results;
}

// Drops the empty element after a final separator, as the lobby does.
QStringList splitEnded(const QString& text, QChar sep) {
    QStringList parts = text.split(sep);
    // Only one empty element goes: "1#2#" gives 1 and 2, while "1##" keeps an empty second value.
    // Empty text splits into one empty element and so ends as an empty list, which lets callers
    // count the hands of an empty road as 0.
    if (!parts.isEmpty() && parts.last().isEmpty()) parts.removeLast();
    return parts;
}

// Flattens the tables to text so that two worlds can be compared in one step. Table 1, open, in
// shoe 2, round 3, with current 5 and history 1, 9 becomes "1:1:2:3:5:1,9". Fields left out here,
// such as roundStart, are not part of the comparison.
QString snapshot(const World& w) {
    QStringList out;
    for (int id : w.tableIds()) {
        const auto* t = w.table(id);
        QStringList h;
        for (int v : t->history) h << QString::number(v);
        out << QStringLiteral("%1:%2:%3:%4:%5:%6")
                   .arg(id)
                   .arg(t->isOpen())
                   .arg(t->shoe)
                   .arg(t->round)
                   .arg(t->current)
                   .arg(h.join(','));
    }
    return out.join(' ');
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without that ending. Helpers belong under the plain private section, where
// they are not run.
class TestSim : public QObject {
    Q_OBJECT
private slots:
    // --- the world ----------------------------------------------------------------------------

    void sameSeedSameWorld() {
        World a(7), b(7), c(8);
        QCOMPARE(snapshot(a), snapshot(b));
        QVERIFY(snapshot(a) != snapshot(c));
        // The state at a time does not depend on how often it was looked at on the way.
        for (qint64 t = 0; t <= 3600000; t += 1000) a.advanceTo(t);
        // One jump against 3601 one-second steps; the last step lands exactly on 3600000, so both
        // worlds stand at the same time.
        b.advanceTo(3600000);
        QCOMPARE(snapshot(a), snapshot(b));
    }

    void roundsAndShoesMoveOn() {
        World w(3);
        // The values at time 0 must be copied now, because the tables change as the world
        // advances.
        const Table0 start = take(w);
        // At the end of its first round each table has played exactly that round.
        QList<std::pair<qint64, int>> ends;
        for (int id : w.tableIds()) {
            const auto* t = w.table(id);
            // At time 0 each table is already inside a round: one that started at -12000 with
            // length 30000 ends at 18000.
            QVERIFY(t->roundStart <= 0 && t->roundStart + t->roundLength > 0);
            ends.append({t->roundStart + t->roundLength, id});
        }
        // Time only moves forward here, and each table must be looked at exactly when its own
        // first round ends. Taking a later end first would carry the other tables past that point.
        std::sort(ends.begin(), ends.end());
        for (auto [end, id] : ends) {
            w.advanceTo(end);
            const auto* t = w.table(id);
            if (t->isCardTable() && t->history.isEmpty()) {  // that round ended the shoe
                // The new shoe has cleared the road, so no old history is left to compare.
                QCOMPARE(t->round, 1);
                continue;
            }
            // The round's result joined the history when it reached Result (maybe before time 0).
            QList<int> played = start.history[id];
            // With history 1, 9 and current 5, a table whose result was not yet in must now show
            // 1, 9, 5. If it was already in, the copied history holds the 5 and adding it again
            // would count it twice.
            if (!start.resultIn[id]) played << start.current[id];
            QCOMPARE(t->history, played);
            QVERIFY(!t->resultIn);
            // A card table that closed after this round keeps its round number, since no next hand
            // has begun. Other tables go straight on to the next round.
            if (t->isCardTable())
                QCOMPARE(t->round, t->isOpen() ? start.round[id] + 1 : start.round[id]);
            else
                QCOMPARE(t->round, start.round[id] + 1);
        }
        // The day starts from the last end reached above, so the world is not asked to go back in
        // time.
        const qint64 later = ends.last().first;
        // Over a day, every card table goes through new shoes: shoe + 1, road and round start again.
        QMap<int, int> shoes;
        QMap<int, bool> sawClosed;
        // The step must stay short enough to meet two conditions: no table may pass through a
        // whole shoe within one step, or the "shoe + 1" check fails, and at least one step must
        // land in a pause between shoes for sawClosed to be set.
        for (qint64 t = later; t < 24 * 3600000LL; t += 10000) {
            QMap<int, int> before;
            for (int id : w.tableIds()) before[id] = w.table(id)->shoe;
            w.advanceTo(t);
            for (int id : w.tableIds()) {
                const auto* tb = w.table(id);
                if (!tb->isCardTable()) continue;
                QVERIFY(tb->history.size() <= 90);
                // The round number counts the hand in play, which is not on the road yet: 39
                // results and a running hand make round 40. Once its result is in there are 40
                // results and still round 40, and a closed table likewise has no extra hand.
                QCOMPARE(tb->round, int(tb->history.size()) + (tb->closedUntil < 0 && !tb->resultIn ? 1 : 0));
                sawClosed[id] = sawClosed[id] || !tb->isOpen();
                if (tb->shoe != before[id]) {
                    QCOMPARE(tb->shoe, before[id] + 1);
                    ++shoes[id];
                }
            }
        }
        // A map entry that was never written reads as 0 or false, so a card table missing from the
        // world fails here too.
        for (int id : {1, 2, 3, 5}) {
            QVERIFY(shoes[id] > 5);
            QVERIFY2(sawClosed[id], "no table closes between shoes");
        }
    }

    void roadCodes() {
        World w(11);
        QSet<int> baccarat, dragonTiger;
        // The histories are sampled once an hour, so a shoe that begins and ends between two looks
        // is not seen. The sets gather what the 24 samples show.
        for (qint64 hour = 1; hour <= 24; ++hour) {
            w.advanceTo(hour * 3600000LL);
            for (int id : w.tableIds()) {
                const auto* t = w.table(id);
                for (int code : t->history) {
                    if (t->game == Game::Baccarat)
                        baccarat << code;
                    else if (t->game == Game::DragonTiger)
                        dragonTiger << code;
                    else if (t->game == Game::Roulette)
                        QVERIFY(code >= 0 && code <= 36);
                }
            }
        }
        for (int code : baccarat) QVERIFY(code >= 1 && code <= 12);
        QVERIFY(baccarat.contains(1) && baccarat.contains(5) && baccarat.contains(9));
        // Seven different codes are needed, so at least four besides 1, 5 and 9 must have turned
        // up.
        QVERIFY(baccarat.size() > 6);  // pairs occur
        // What remains after removing 1, 5 and 9 must be empty, so dragon tiger uses no other
        // code.
        QVERIFY((dragonTiger - QSet<int>{1, 5, 9}).isEmpty());
    }

    // --- answers ------------------------------------------------------------------------------

    void loginAnswers_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("currency");
        QTest::newRow("DEMO1") << "DEMO1"
                               << "demo1" << true << "USD";
        QTest::newRow("DEMO2") << "DEMO2"
                               << "demo2" << true << "CNY";
        // The characters '+', '&' and '%' have meanings of their own in form data. This row passes
        // only if they survive encoding and decoding; the next one proves that a blank is not
        // taken for the '+'.
        QTest::newRow("password with + & %") << "DEMO3"
                                             << "a+b &c%" << true << "USD";
        QTest::newRow("password with + as blank") << "DEMO3"
                                                  << "a b &c%" << false << "";
        QTest::newRow("wrong password") << "DEMO1"
                                        << "demo2" << false << "";
        // Account ids are case-sensitive.
        QTest::newRow("lower-case id") << "demo1"
                                       << "demo1" << false << "";
        QTest::newRow("unknown") << "NOBODY"
                                 << "x" << false << "";
    }
    void loginAnswers() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        QFETCH(QString, currency);
        SimFixture f;
        // An accepted login answers "ok", currency, version and a URL, joined by '#'. Splitting
        // yields at least one element even for an empty answer, so fields[0] exists after a
        // refusal as well.
        const QStringList fields = post(f.url("login.jsp"), loginFields(id, password)).results.split('#');
        QCOMPARE(fields[0] == "ok", accepted);
        // A refused login must leave no session behind, not just answer differently.
        QCOMPARE(f.sim().hasSession(id), accepted);
        if (accepted) {
            QCOMPARE(fields.size(), 4);
            QCOMPARE(fields[1], currency);
            QCOMPARE(fields[2], QString("1.0.8"));
            QVERIFY(QUrl(fields[3]).scheme() == "http");
        }
    }

    void loginSwitches() {
        SimFixture f;
        // The trailing blank is deliberate: the version must reach the client untrimmed.
        f.sim().setVersion("1.0.8 ");
        QCOMPARE(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results.split('#').value(2),
                 QString("1.0.8 "));
        // The credentials are the ones just accepted, so only the switch can cause the refusal.
        f.sim().setRefuseLogin(true);
        QVERIFY(!post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results.startsWith("ok"));
    }

    // The answer has eight sections separated by '^': a header, the sets of number pairs, one
    // section for each of the card tables 1, 2, 3 and 5, then tables 21 and 31.
    void tableListFormat() {
        lt::sim::SimSettings s;
        s.videoServer = "127.0.0.1:19350";
        s.fmsUri = "rtmp://127.0.0.1:19360/";
        SimFixture f(s);
        const QString text = tableList(f);
        const QStringList sections = text.split('^');
        QCOMPARE(sections.size(), 8);

        const QStringList jb = sections[0].split('#');
        QCOMPARE(jb.size(), 8);
        QCOMPARE(jb[0], QString("ok"));
        QCOMPARE(jb[1], QString("DEMO1"));
        QVERIFY(!std::isnan(jb[2].toDouble()));
        QCOMPARE(jb[3], s.videoServer);
        QCOMPARE(jb[4], QString("HongKong"));
        QCOMPARE(jb[5], s.fmsUri);
        QCOMPARE(jb[7], QString("1"));

        QVERIFY(sections[1].endsWith('|'));
        const QStringList sets = splitEnded(sections[1], '|');
        QCOMPARE(sets.size(), 16);
        // Values per set, by game: there are four sets for each of four games, so i / 4 picks the
        // entry. Set 5, for example, belongs to the second game and has 6 values. All counts are
        // even, which keeps k + 1 in range below.
        const int counts[4] = {12, 6, 16, 24};
        for (int i = 0; i < 16; ++i) {
            QVERIFY(sets[i].endsWith('#'));
            const QStringList values = splitEnded(sets[i], '#');
            QCOMPARE(values.size(), counts[i / 4]);
            for (int k = 0; k < values.size(); k += 2) {
                bool up = false, down = false;
                QVERIFY(values[k].toDouble(&up) >= values[k + 1].toDouble(&down));
                QVERIFY(up && down);
            }
        }
        QVERIFY(sets[0] != sets[1]);  // the four sets of a game differ

        const int cardIds[4] = {1, 2, 3, 5};
        for (int k = 0; k < 4; ++k) {
            const QString section = sections[2 + k];
            // A card table's section is its record, a '|', then its road. A position above 0 means
            // that the bar exists and the record before it is not empty.
            const int bar = section.indexOf('|');
            QVERIFY(bar > 0);
            const QString record = section.left(bar);
            const QString road = section.mid(bar + 1);
            QVERIFY(record.endsWith('#'));
            const QStringList r = splitEnded(record, '#');
            QCOMPARE(r.size(), 6);
            QCOMPARE(r[0].toInt(), cardIds[k]);
            QVERIFY(r[1] == "1" || r[1] == "2");
            QCOMPARE(r[5], f.sim().world().table(cardIds[k])->stream);
            const QStringList codes = splitEnded(road, '#');
            // A shoe without results has an empty road, not a lone '#'.
            QVERIFY(road.isEmpty() || road.endsWith('#'));
            // round = hand number in the shoe; its hand is on the road from its Result on
            const auto* table = f.sim().world().table(cardIds[k]);
            // Twelve codes with a hand in play go with round 13; once that hand's result is in,
            // thirteen codes go with round 13. A closed table has no hand in play, so nothing is
            // added.
            QCOMPARE(codes.size() + (table->resultIn || !table->isOpen() ? 0 : 1), r[3].toInt());
            for (const QString& c : codes) QVERIFY(c.toInt() >= 1 && c.toInt() <= 12);
        }
        for (auto [index, id] : {std::pair{6, 21}, std::pair{7, 31}}) {
            // These records have no final '#', so a plain split gives exactly six; a trailing
            // separator would make it seven.
            const QStringList r = sections[index].split('#');
            QCOMPARE(r.size(), 6);
            QCOMPARE(r[0].toInt(), id);
        }
    }

    void tableListFollowsTheClock() {
        SimFixture f;
        const QString before = tableList(f);
        // Asking twice without moving the clock must give the same text, so a request does not
        // itself advance the game.
        QCOMPARE(tableList(f), before);
        f.time().advance(World::roundLengthOf(Game::Baccarat));
        const QString after = tableList(f);
        QVERIFY(after != before);
        // A second simulator with the same seed at the same time answers the same.
        SimFixture g;
        // This simulator jumps straight to the time, while the first was asked on the way. It is
        // the world's rule from sameSeedSameWorld, checked through the answers.
        g.time().set(f.time().now());
        QCOMPARE(tableList(g), after);
    }

    void tableListNeedsLogin() {
        SimFixture f;
        // Without a session the answer is a plain "no"; the login below creates the session that
        // the same fields then use.
        QCOMPARE(post(f.url("select_tb_info.jsp"), kTableList).results, QString("no"));
        post(f.url("login.jsp"), loginFields("DEMO1", "demo1"));
        QVERIFY(post(f.url("select_tb_info.jsp"), kTableList).results.startsWith("ok#DEMO1#"));
    }

    void forcedClosedTable() {
        SimFixture f;
        // The tables are changed in the running simulator before the list is requested. Table 1 is
        // in section 2 and table 21 in section 6, and a second field of "2" marks a table as not
        // open.
        f.sim().world().table(21)->forcedOpen = false;
        f.sim().world().table(1)->forcedOpen = false;
        const QStringList sections = tableList(f).split('^');
        QCOMPARE(sections[2].split('#').value(1), QString("2"));
        QCOMPARE(sections[6].split('#').value(1), QString("2"));
    }

    // --- switches -----------------------------------------------------------------------------

    void faults_data() {
        // The request itself always goes to login.jsp, so the last row shows that a fault on
        // another endpoint leaves it alone. An empty endpoint sets the fault for all of them.
        QTest::addColumn<QString>("endpoint");  // where the fault is set
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("status");  // expected for login.jsp
        QTest::addColumn<bool>("hasResults");
        QTest::addColumn<QString>("results");
        QTest::newRow("no") << "login.jsp" << int(Fault::AnswerNo) << 0 << true << "no";
        QTest::newRow("500") << "login.jsp" << int(Fault::HttpStatus) << 500 << false << "";
        QTest::newRow("no Results") << "login.jsp" << int(Fault::NoResults) << 0 << false << "";
        QTest::newRow("truncated") << "login.jsp" << int(Fault::Truncated) << 0 << true << "ok#USD#";
        QTest::newRow("global") << "" << int(Fault::AnswerNo) << 0 << true << "no";
        QTest::newRow("other endpoint")
            << "select_tb_info.jsp" << int(Fault::AnswerNo) << 0 << true << "ok#USD#1.0.8#";
    }
    void faults() {
        QFETCH(QString, endpoint);
        QFETCH(int, fault);
        QFETCH(int, status);
        QFETCH(bool, hasResults);
        QFETCH(QString, results);
        SimFixture f;
        f.sim().settings().downloadUrl = "http://127.0.0.1/d";
        // The 500 is passed with every fault, but only the HttpStatus row expects to see it; the
        // others expect status 0.
        f.sim().setFault(endpoint, Fault(fault), 500);
        const Answer a = post(f.url("login.jsp"), loginFields("DEMO1", "demo1"));
        QCOMPARE(a.status, status);
        QCOMPARE(a.hasResults, hasResults);
        // Every string starts with an empty one, so an empty expectation has to be tested as "no
        // text at all".
        QVERIFY2(results.isEmpty() ? a.results.isEmpty() : a.results.startsWith(results),
                 qPrintable(a.results));
        f.sim().clearFaults();
        QVERIFY(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results.startsWith("ok#"));
    }

    void endpointFaultBeatsGlobal() {
        SimFixture f;
        // The fault for all endpoints is set first and the specific one second; login.jsp must
        // follow its own, while the table list still gets the general one.
        f.sim().setFault("", Fault::AnswerNo);
        f.sim().setFault("login.jsp", Fault::HttpStatus, 503);
        QCOMPARE(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).status, 503);
        QCOMPARE(post(f.url("select_tb_info.jsp"), kTableList).results, QString("no"));
    }

    void overrideIsOneShotAndVerbatim() {
        SimFixture f;
        // Overrides queue up per endpoint: two are set, each serves one request in the order
        // given, and the third request gets the normal answer again. The lone blank checks that
        // the text is not trimmed.
        f.sim().overrideNext("login.jsp", "ok#EUR#9.9#x y");
        f.sim().overrideNext("login.jsp", " ");
        QCOMPARE(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results, QString("ok#EUR#9.9#x y"));
        QCOMPARE(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results, QString(" "));
        QVERIFY(post(f.url("login.jsp"), loginFields("DEMO1", "demo1")).results.startsWith("ok#USD#"));
    }

    void holdReleaseAndDrop() {
        SimFixture f;
        f.sim().setFault("login.jsp", Fault::Hold);
        // The handlers hold their own share of each Answer. If a check fails and the test returns
        // early, a late callback still writes to live memory.
        auto first = std::make_shared<Answer>(), second = std::make_shared<Answer>();
        for (const auto& a : {first, second}) {
            lt::FormHandlers h;
            h.results = [a](const QString& r) {
                a->done = true;
                a->results = r;
            };
            h.transportFailure = [a](const QString&) {
                a->done = true;
                a->status = -1;
            };
            // Posted without waiting, because post() would block on an answer that is being held.
            lt::FormRequest::post(nullptr, f.url("login.jsp"), loginFields("DEMO1", "demo1"), h, 60000);
        }
        // Both requests must have arrived before the release, or one could come in afterwards and
        // stay held.
        QTRY_COMPARE(f.sim().heldCount(), 2);
        QVERIFY(!first->done && !second->done);
        // Released: answered as the endpoint answers, although the fault is still set.
        f.sim().releaseHeld();
        QTRY_VERIFY(first->done && second->done);
        QVERIFY(first->results.startsWith("ok#") && second->results.startsWith("ok#"));

        // Dropped: the connection closes without an answer.
        auto dropped = std::make_shared<Answer>();
        lt::FormHandlers h;
        h.transportFailure = [dropped](const QString&) { dropped->done = true; };
        // Either handler ends the wait: the closed connection is reported as a transport failure,
        // and a request that is sent again gets the HTTP status set below.
        h.httpStatus = [dropped](int) { dropped->done = true; };
        lt::FormRequest::post(nullptr, f.url("login.jsp"), loginFields("DEMO1", "demo1"), h, 60000);
        QTRY_COMPARE(f.sim().heldCount(), 1);
        f.sim().setFault("login.jsp", Fault::HttpStatus, 500);  // a resent request is not held again
        f.sim().dropHeld();
        QTRY_VERIFY(dropped->done);
        // Also shows that nothing was held a second time.
        QCOMPARE(f.sim().heldCount(), 0);
    }

    void unknownEndpoint() {
        SimFixture f;
        QCOMPARE(post(f.url("nothing.jsp"), {}).status, 404);
        // An endpoint can be added while the simulator runs; the returned text becomes the Results
        // value.
        f.sim().addEndpoint("nothing.jsp", [](const lt::sim::SimRequest& r) { return "ok#" + r.value("a"); });
        QCOMPARE(post(f.url("nothing.jsp"), {{"a", "1"}}).results, QString("ok#1"));
    }

    void recordsRequests() {
        SimFixture f;
        post(f.url("login.jsp"), loginFields("DEMO3", "a+b &c%"));
        // Only DEMO3 has logged in, so this request for DEMO1 has no session; it must be recorded
        // all the same.
        post(f.url("select_tb_info.jsp"), kTableList);
        const auto& all = f.sim().received();
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].endpoint, QString("login.jsp"));
        QCOMPARE(all[0].raw("txtPwd"), QByteArray("a+b &c%"));
        QCOMPARE(all[1].value("Tbid"), QString("0"));
        QCOMPARE(f.sim().received("select_tb_info.jsp").size(), 1);
        f.sim().clearReceived();
        QVERIFY(f.sim().received().isEmpty());
    }

    void answerEncoding_data() {
        QTest::addColumn<bool>("utf8");
        QTest::newRow("GBK") << false;
        QTest::newRow("UTF-8") << true;
    }
    void answerEncoding() {
        QFETCH(bool, utf8);
        const auto mode = utf8 ? lt::AnswerDecoding::Mode::Utf8 : lt::AnswerDecoding::Mode::LegacyCodePage;
        const QString text = QString::fromUtf8("ok|公告");
        SimFixture f;
        f.sim().setAnswerEncoding(mode);
        f.sim().overrideNext("gameGG.jsp", text);
        // Uses the network classes directly, because the form helper would decode the answer and
        // hide the bytes under test.
        QNetworkAccessManager nam;
        QNetworkRequest request(f.url("gameGG.jsp"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        // Declared after nam and so destroyed before it; the manager is the reply's parent and
        // would otherwise delete it first, leaving this pointer to delete it twice.
        std::unique_ptr<QNetworkReply> reply(nam.post(request, QByteArray()));
        QTRY_VERIFY(reply->isFinished());
        const QByteArray body = reply->readAll();
        QVERIFY(body.startsWith("Results="));
        // Skips the eight characters of "Results=". Undoing the percent-encoding leaves the bytes
        // in the chosen encoding.
        const QByteArray bytes = QByteArray::fromPercentEncoding(body.mid(8));
        // The two Chinese characters take two bytes each in GBK and three each in UTF-8, so the
        // text is 7 bytes in one mode and 9 in the other.
        QCOMPARE(bytes, utf8 ? text.toUtf8() : QByteArray("ok|\xb9\xab\xb8\xe6"));
    }

    void requestLog_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("logged");
        QTest::addColumn<QString>("line");
        QTest::newRow("bet") << "lp_bet.jsp" << QByteArray("Usid=DEMO1&Tbid=21&Bl=7&Xh=6000") << true
                             << "lp_bet.jsp Usid=DEMO1 Tbid=21 Bl=7 Xh=6000";
        QTest::newRow("password masked")
            << "login.jsp" << QByteArray("txtAcctid=DEMO3&txtPwd=a%2Bb%20%26c%25") << true
            << "login.jsp txtAcctid=DEMO3 txtPwd=***";
        // The encoded line break stays as %0A in the log, so one request remains one line whatever
        // its fields hold.
        QTest::newRow("line break escaped")
            << "sb_bet.jsp" << QByteArray("Usid=X%0A12:00:00.000 forged&Big=1") << true
            << "sb_bet.jsp Usid=X%0A12:00:00.000 forged Big=1";
        // State polls are left out of the log; their expected line stays empty because it is not
        // compared.
        QTest::newRow("card state poll") << "bjl_state_Mobile.jsp" << QByteArray("Usid=DEMO1") << false << "";
        QTest::newRow("sic bo state poll") << "sb_state.jsp" << QByteArray("Usid=DEMO1") << false << "";
    }
    void requestLog() {
        QFETCH(QString, endpoint);
        QFETCH(QByteArray, body);
        QFETCH(bool, logged);
        QFETCH(QString, line);
        // Built by hand, without a server: the fields are decoded from the same body, so both
        // describe one request.
        lt::sim::SimRequest r;
        r.endpoint = endpoint;
        r.body = body;
        r.fields = lt::decodeForm(body);
        QCOMPARE(lt::sim::isLogged(r), logged);
        if (logged) QCOMPARE(lt::sim::requestLogLine(r), line);
    }

    void program() {
        QProcess p;
        // Port 0 lets the system pick a free port, so the test cannot collide with a running
        // server. The program reports the address it got on its first output line, which is read
        // below.
        p.start(LT_BINARY_DIR "/tools/sim/lt-sim", {"--port", "0", "--seed", "5", "--rtmp", "127.0.0.1:19350",
                                                    "--fms", "rtmp://127.0.0.1:19360/"});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY(p.canReadLine());
        const QUrl base(QString::fromUtf8(p.readLine()).trimmed());
        QCOMPARE(base.host(), QString("127.0.0.1"));
        // The final '/' matters: resolved() then adds "login.jsp" below this path, whereas without
        // it the last path part would be replaced.
        QCOMPARE(base.path(), QString("/Marendel/"));
        QVERIFY(
            post(base.resolved(QUrl("login.jsp")), loginFields("DEMO1", "demo1")).results.startsWith("ok#"));
        const QStringList jb =
            post(base.resolved(QUrl("select_tb_info.jsp")), kTableList).results.section('^', 0, 0).split('#');
        QCOMPARE(jb.value(3), QString("127.0.0.1:19350"));
        QCOMPARE(jb.value(5), QString("rtmp://127.0.0.1:19360/"));
        // Sent before the bet, so that a log line for it would already be there when the bet's
        // line shows up; this makes the check for "state.jsp" below meaningful.
        post(base.resolved(QUrl("sb_state.jsp")), {{"Usid", "DEMO1"}, {"Tbid", "31"}});
        post(base.resolved(QUrl("sb_bet.jsp")), {{"Usid", "DEMO1"}, {"Tbid", "31"}, {"Big", "10"}});
        QStringList log;
        // readAll() empties the buffer, so each retry adds the new lines to those already
        // collected. The comma expression then gives the filter's result to the wait.
        QTRY_VERIFY((log += QString::fromUtf8(p.readAll()).split('\n', Qt::SkipEmptyParts),
                     !log.filter(" sb_bet.jsp ").isEmpty()));
        QCOMPARE(log.filter(" login.jsp txtAcctid=DEMO1 txtPwd=*** txtLang=1 Os=1").size(), 1);
        QCOMPARE(log.filter(" sb_bet.jsp Usid=DEMO1 Tbid=31 Big=10").size(), 1);
        // The filter is case-sensitive: it finds the password "demo1" but not the account DEMO1,
        // which the log does show.
        QVERIFY(log.filter("demo1").isEmpty());
        QVERIFY(log.filter("state.jsp").isEmpty());
        // If an earlier check returns from the test, the QProcess destructor kills the program
        // instead.
        p.terminate();
        QVERIFY(p.waitForFinished());
    }

private:
    // Values of the tables at one moment, keyed by table id and independent of later changes in
    // the world.
    struct Table0 {
        QMap<int, int> round, current;
        QMap<int, bool> resultIn;
        QMap<int, QList<int>> history;
    };
    static Table0 take(const World& w) {
        Table0 t;
        for (int id : w.tableIds()) {
            t.round[id] = w.table(id)->round;
            t.current[id] = w.table(id)->current;
            t.resultIn[id] = w.table(id)->resultIn;
            t.history[id] = w.table(id)->history;
        }
        return t;
    }
};

// Needs no display, but still creates the application object that the event loop and network
// requests depend on. The moc include below is required because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_GUILESS_MAIN(TestSim)
#include "test_sim.moc"
