// The lobby screen against the simulator: the poll schedule in frames, the notices, the hour, "no",
// the tiles and the bead plates as the screen shows them.
#include "games/catalogue.h"
#include "lobby/lobbyart.h"
#include "lobby/lobbymodule.h"
#include "lobby/select_main.h"
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "support/client/clientrig.h"
#include "utils/notices/notices.h"
#include "utils/pages/pages.h"
#include "utils/roads/roadcode.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

using namespace lt;
using sim::Fault;

namespace {

// Name under which the simulator logs the lobby's poll and takes faults and one-time answers for
// it; the poll counts in these tests are made on it.
const QString kInfo = "select_tb_info.jsp";

// One table of a crafted table-list answer.
struct Tbl {
    int id;
    // Among the statuses tried below only "2" closes a table: "1", "0" and an empty string leave
    // its tile enabled.
    QString status = "1";
    QString shoe = "1";
    QString round = "1";
    QStringList road = {};
};

// Puts the separator after every item, the last one too, so {"a", "b"} gives "a#b#" where join()
// would give "a#b". An empty list gives an empty string.
QString terminated(const QStringList& items, QChar sep) {
    QString s;
    for (const QString& i : items) s += i + sep;
    return s;
}

// A table-list answer as the server writes it: the card sections in the order given, then 21 and 31.
QString answer(const QList<Tbl>& cards, const Tbl& roulette = {21}, const Tbl& sicbo = {31}) {
    // Sections are joined by '^' at the end: this header, the limit sets, one section per card
    // table, then roulette and sic bo.
    QStringList sections{"ok#DEMO1#100.50#127.0.0.1:1935#HongKong#rtmp://127.0.0.1:1936/#1#1"};
    QString sets;
    // Sixteen sets of two values each, every set closed by '|'; set 3 reads "3000#3#|".
    for (int n = 1; n <= 16; ++n)
        sets += terminated({QString::number(n * 1000), QString::number(n)}, '#') + '|';
    sections << sets;
    // The six leading fields of a table section; id, status, shoe and round are the ones the tests
    // vary.
    auto record = [](const Tbl& t) {
        return QStringList{QString::number(t.id),      t.status, t.shoe, t.round, "50000",
                           "v" + QString::number(t.id)};
    };
    // A card section carries its road after a '|'. Table 5 with road {"1", "5"} and defaults gives
    // "5#1#1#1#50000#v5#|1#5#"; an empty road leaves nothing after the '|'.
    for (const Tbl& t : cards) sections << terminated(record(t), '#') + '|' + terminated(t.road, '#');
    // These two have neither a road nor a trailing separator, hence join() instead of
    // terminated().
    sections << record(roulette).join('#') << record(sicbo).join('#');
    return sections.join('^');
}

// Roads are matched to tables 1, 2, 3 and 5 by position, so the fourth road belongs to table 5.
// With fewer than four roads, value() fills in empty ones.
QList<Tbl> cardTables(const QList<QStringList>& roads = {{}, {}, {}, {}}) {
    QList<Tbl> out;
    const QList<int> ids{1, 2, 3, 5};
    for (int i = 0; i < 4; ++i)
        out << Tbl{ids.at(i), "1", "S" + QString::number(ids.at(i)), "R", roads.value(i)};
    return out;
}

QStringList labelsOf(const QList<Clip*>& cells) {
    QStringList out;
    for (const Clip* c : cells) out << c->currentLabel();
    return out;
}

// Gives one label for each cell of a whole plate: cells past the road's end get the label of code
// 0. A road longer than the plate loses its tail here, so a caller that expects the newest hands
// must cut the front off itself.
QStringList expectedLabels(const QStringList& road) {
    QStringList out;
    for (int i = 0; i < TableList::kPlateCells; ++i)
        out << codeLabel(i < road.size() ? roadCode(road.at(i)) : 0);
    return out;
}

// A road of n valid codes that runs 1 to 12 and starts over: with first = 1, the 12th hand is "12"
// and the 13th is "1" again, so neither 0 nor 13 can turn up.
QStringList codes(int n, int first = 1) {
    QStringList out;
    for (int i = 0; i < n; ++i) out << QString::number((first + i - 1) % 12 + 1);
    return out;
}

// Signs in but does not open the lobby. The usual order is: set overrides, faults or menu fields,
// call enter(), then idle() to take in the answer, then framesToRequest() to measure the gap to
// the next poll.
struct Rig : test::ClientRig {
    QStringList& quits = display;
    // Null until enter(); a test that opens the lobby through the root screen has to set it before
    // it uses the helpers below.
    Select_Main* lobby = nullptr;

    // Static because the constructor calls it while the base class is not yet built. Shuffle
    // closures are switched off since the tests count on a table staying open unless they close it
    // themselves.
    static sim::SimSettings settings() {
        sim::SimSettings s;
        s.shuffleClosures = false;
        return s;
    }
    explicit Rig(const QString& lng = "en") : ClientRig(settings()) { signIn("DEMO1", lng); }

    // Builds the lobby directly, without the module registry. start() sends the first request at
    // once, so whatever is to shape that answer must be in place before this call.
    void enter() {
        lobby = new Select_Main(*menu);
        menu->addChild(lobby);
        lobby->start();
    }
    // Waits (for the loopback answer, not for time) until no request is out.
    bool idle() {
        // complotFlag is true while no request is out, so this returns at once when nothing is
        // pending. It gives false if the answer has not come within ten seconds.
        return QTest::qWaitFor([this] { return lobby->complotFlag; }, 10000);
    }
    using ClientRig::requests;
    // Counts the requests that reached the simulator; those sent to an unreachable address are not
    // among them. The using-declaration above keeps the base's version with a name visible, which
    // this overload would otherwise hide.
    int requests() { return ClientRig::requests(kInfo); }
    // Steps one frame at a time until a request goes out: the frames stepped, or -1 within limit.
    int framesToRequest(int limit) {
        // A request shows as complotFlag turning false, looked at after each step. With one
        // already out the result would be 1, so idle() has to come first.
        for (int n = 1; n <= limit; ++n) {
            clock.frames(1);
            if (!lobby->complotFlag) return n;
        }
        return -1;
    }
    // The backgrounds behind the tiles bear the same names as the buttons, "come_in_1" for
    // instance, but live in a separate clip: this shows the look, a click on tableInfo() the
    // behaviour.
    Clip* bg(const QString& path) const { return test::clipAt(lobby->selectBg(), path); }
    QString notice() const { return lobby->killyou()->currentLabel(); }
    QString text(const QString& path) const { return test::textAt(lobby->tableInfo(), path); }
    // Steps until the notice stops by itself; false if it still plays after limit frames.
    bool noticeRunsOut(int limit = 1000) {
        // Only frames are stepped here, so polls may go out meanwhile and one may still be pending
        // on return.
        for (int n = 0; n < limit && lobby->killyou()->isPlaying(); ++n) clock.frames(1);
        return !lobby->killyou()->isPlaying();
    }
    QUrl logout() const { return QUrl(sim.baseUrl().toString() + "main.jsp?logout=out"); }
};

// A loopback address that refuses connections: a port that was free a moment ago.
QString unreachableUrl() {
    // Port 0 lets the system pick a free port. It has to be read before close(), after which the
    // server reports 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QString("http://127.0.0.1:%1/Marendel/").arg(port);
}

// The ways the first request can end in pollAfterEachKindOfAnswer.
enum class Reply { Good, NotOk, HttpStatus, NoResults, Broken, Unreachable };

}  // namespace

// Needed for QFETCH and addColumn to carry the enum, and has to stand at global scope, outside the
// namespace above.
Q_DECLARE_METATYPE(Reply)

class TestSelectMain : public QObject {
    Q_OBJECT

private slots:
    // The clock runs at 12 frames a second, so a gap of 120 frames is 10 s and the retry gap of 24
    // is 2 s.
    void pollAfterEachKindOfAnswer_data() {
        QTest::addColumn<Reply>("outcome");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("notice");
        QTest::newRow("good answer") << Reply::Good << 120 << "hide";
        // An answer that arrives and can be read counts as a good connection even if it is not
        // "ok": the usual gap and no notice.
        QTest::newRow("first field not ok") << Reply::NotOk << 120 << "hide";
        QTest::newRow("HTTP status 500") << Reply::HttpStatus << 24 << "kill2_en";
        QTest::newRow("answer without Results") << Reply::NoResults << 24 << "kill2_en";
        QTest::newRow("answer that fails to apply") << Reply::Broken << 24 << "kill2_en";
        QTest::newRow("server unreachable, no status") << Reply::Unreachable << 24 << "kill2_en";
    }
    // Spoils the first request only, then measures two gaps: the one after the outcome under test
    // and the one after a good answer, which must be 120 in every row.
    void pollAfterEachKindOfAnswer() {
        QFETCH(Reply, outcome);
        QFETCH(int, gap);
        QFETCH(QString, notice);
        Rig r;
        sim::Simulator& s = r.sim.sim();
        switch (outcome) {
        case Reply::Good: break;
        case Reply::NotOk: s.overrideNext(kInfo, "error#busy"); break;
        case Reply::HttpStatus: s.setFault(kInfo, Fault::HttpStatus, 500); break;
        case Reply::NoResults: s.setFault(kInfo, Fault::NoResults); break;
        // Turns the id of the fourth card section from 5 into 6, which is no lobby table. The text
        // "^5#" occurs once in the answer, so nothing else changes.
        case Reply::Broken: s.overrideNext(kInfo, answer(cardTables()).replace("^5#", "^6#")); break;
        case Reply::Unreachable: r.menu->androidUrl = unreachableUrl(); break;
        }
        r.enter();
        QVERIFY2(!r.lobby->complotFlag, "the first request goes out at the start");
        QCOMPARE(r.lobby->onlineTime, 0);
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), notice);
        // Faults last until they are cleared, while an overriding answer is spent after one
        // request. Together with the restored address this makes the next answer good in every
        // row.
        s.clearFaults();
        r.menu->androidUrl = r.sim.baseUrl().toString();
        QCOMPARE(r.framesToRequest(200), gap);
        QVERIFY(r.idle());
        QCOMPARE(r.framesToRequest(200), 120);  // the second answer is good
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("hide"));
        // Three requests are sent in each row, but the one to the unreachable address never got to
        // the simulator's log.
        QCOMPARE(r.requests(), outcome == Reply::Unreachable ? 2 : 3);
    }

    void requestWithoutEndTimesOut() {
        // A time-out that ends between two frames.
        const int saved = FormRequest::defaultTimeout();
        // 180 frames take 15,000 ms and frame 181 falls at about 15,083 ms, so 15,040 ms ends
        // between the two.
        FormRequest::setDefaultTimeout(15040);
        // The default time-out is shared by the whole process. The guard puts it back even when a
        // failed check returns early, so later tests are not affected.
        auto restore = qScopeGuard([saved] { FormRequest::setDefaultTimeout(saved); });
        Rig r;
        r.sim.sim().setFault(kInfo, Fault::Hold);
        r.enter();
        // The request must have reached the simulator and be held there before the clock moves, so
        // that the time-out is what ends it.
        QVERIFY(QTest::qWaitFor([&] { return r.sim.sim().heldCount() == 1; }, 10000));
        // Nothing goes out while the request is out, and nothing is shown.
        r.clock.frames(180);
        QVERIFY(!r.lobby->complotFlag);
        QCOMPARE(r.notice(), QString("hide"));
        // The last 40 ms of the 15,040: no new frame is entered, yet the time-out ends the request
        // and raises the notice.
        r.clock.ms(40);
        QVERIFY(r.lobby->complotFlag);
        QCOMPARE(r.notice(), QString("kill2_en"));
        r.sim.sim().clearFaults();
        // A time-out counts as a failed connection and is followed by the short gap.
        QCOMPARE(r.framesToRequest(200), 24);
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("hide"));
        // The round of roulette on the tile shows that the late good answer was applied, not just
        // that the notice went away.
        QCOMPARE(r.text("Ju21"), QString::number(r.sim.sim().world().table(21)->round));
    }

    void connectionNoticeOncePerRunOfFailures() {
        Rig r;
        sim::Simulator& s = r.sim.sim();
        s.setFault(kInfo, Fault::HttpStatus, 503);
        r.enter();
        Clip* k = r.lobby->killyou();
        int plays = 0;
        // Counts entries into the notice's first frame, that is, how often it was started; a
        // repeated failure that restarted it would show here even though the label stays the same.
        connect(k, &Clip::frameEntered, k, [&](int f) { plays += f == k->frameOf("kill2_en"); });
        QVERIFY(r.idle());
        QCOMPARE(plays, 1);

        // A good answer cuts the notice short: no logout page.
        s.clearFaults();
        QCOMPARE(r.framesToRequest(100), 24);
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("hide"));
        QVERIFY(!k->isPlaying());
        // The flag is true again after the good answer, and the next run of failures does play the
        // notice once more.
        QVERIFY(r.lobby->killyouflag);

        // A new run of failures plays it once more; it runs out and holds, opening no page.
        s.setFault(kInfo, Fault::HttpStatus, 503);
        QCOMPARE(r.framesToRequest(200), 120);
        QVERIFY(r.idle());
        QCOMPARE(plays, 2);
        // The second failure in a row comes after the short gap and must leave the count at 2.
        QCOMPARE(r.framesToRequest(100), 24);
        QVERIFY(r.idle());
        QCOMPARE(plays, 2);
        QCOMPARE(r.notice(), QString("kill2_en"));
        QVERIFY(r.browser.opened().isEmpty());
        QVERIFY(r.noticeRunsOut());
        QCOMPARE(plays, 2);
        QCOMPARE(r.notice(), QString("kill2_en"));
        QVERIFY(r.browser.opened().isEmpty());
        QCOMPARE(r.quits, QStringList());

        // The poll goes on.
        s.clearFaults();
        // While the notice ran out, polls went on and one may still be pending. It has to end
        // first, and since it may have failed or not, the next gap is only required to exist.
        QVERIFY(r.idle());
        QVERIFY(r.framesToRequest(200) > 0);
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("hide"));
    }

    // An outage of 20 s: the notice once, no page, and the lobby back by itself.
    void outageOfTwentySeconds() {
        Rig r;
        r.enter();
        QVERIFY(r.idle());
        Clip* k = r.lobby->killyou();
        int plays = 0;
        connect(k, &Clip::frameEntered, k, [&](int f) { plays += f == k->frameOf("kill2_en"); });
        const QString good = r.menu->androidUrl;
        r.menu->androidUrl = unreachableUrl();
        int failures = 0;
        // 240 frames are 20 s. A request that goes out is waited for within the same frame, so
        // each failure is in before the clock moves on.
        for (int frame = 0; frame < 20 * 12; ++frame) {
            r.clock.frames(1);
            if (!r.lobby->complotFlag) {
                QVERIFY(r.idle());
                ++failures;
            }
        }
        // Requests fall on frames 120, 144, 168, 192, 216 and 240, which makes six; the check
        // leaves one to spare.
        QVERIFY(failures >= 5);  // the first after 120 frames, then every 24
        QCOMPARE(plays, 1);
        QCOMPARE(r.notice(), QString("kill2_en"));  // ran out, and holds
        QVERIFY(!k->isPlaying());
        QVERIFY(r.browser.opened().isEmpty());

        // The failed requests never reached the simulator, so exactly one more must be logged once
        // the address is right again.
        const int before = r.requests();
        r.menu->androidUrl = good;
        // The lobby is in the short retry gap, so 30 frames are enough; the full gap of 120 would
        // fail here.
        QVERIFY(r.framesToRequest(30) > 0);
        QVERIFY(r.idle());
        QCOMPARE(r.requests(), before + 1);
        QCOMPARE(r.notice(), QString("hide"));
        QVERIFY(r.lobby->killyouflag);
        QVERIFY(!r.lobby->visitOver());
        QCOMPARE(r.framesToRequest(200), 120);
        QVERIFY(r.idle());
        QCOMPARE(plays, 1);
        QVERIFY(r.browser.opened().isEmpty());
    }

    // "no" during a run of failures: the exit notice replaces the connection notice, opens the
    // logout page once, and nothing is sent after it.
    void answerNoDuringAnOutage() {
        Rig r;
        r.sim.sim().setFault(kInfo, Fault::HttpStatus, 503);
        r.enter();
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("kill2_en"));
        r.sim.sim().clearFaults();
        r.sim.sim().overrideNext(kInfo, "no");
        QCOMPARE(r.framesToRequest(100), 24);
        QVERIFY(r.idle());
        QCOMPARE(r.notice(), QString("exit1_en"));
        // Taken as soon as "no" has been applied, so a poll sent while the exit notice plays would
        // also be noticed.
        const int sent = r.requests();
        QVERIFY(r.noticeRunsOut());
        // 600 frames would hold five normal gaps or 25 retry gaps, so a poll that was still alive
        // would show. Comparing the whole list also proves that the logout page opened only once.
        r.clock.frames(600);
        QCOMPARE(r.browser.opened(), QList<QUrl>{r.logout()});
        QCOMPARE(r.requests(), sent);
        QCOMPARE(r.notice(), QString("exit1_en"));
    }

    void exitOnTheHourWhateverThePlayerDoes() {
        Rig r;
        r.enter();
        QVERIFY(r.idle());
        QSignalSpy tiles(r.lobby, &Select_Main::tileClicked);
        // The last frame before the visit ends, so that the single step further down is the one
        // that ends it.
        const int last = Select_Main::kVisitFrames - 1;
        while (r.lobby->onlineTime < last) {
            // Steps of 100 frames, with a shorter last one. The answer is awaited after each step,
            // because the next gap starts only when it is in.
            r.clock.frames(qMin(100, last - r.lobby->onlineTime));
            QVERIFY(r.idle());
            // Reached exactly because the count starts at 0 and 20000 is a multiple of 100. With
            // another step size the clicks could be skipped, which the check on the tile count
            // after the loop would catch.
            if (r.lobby->onlineTime == 20000) {
                QVERIFY(test::clickAt(r.lobby->tableInfo(), "come_in_1"));
                QVERIFY(test::clickAt(r.lobby->memberInfo(), "reportBtn"));
                QCOMPARE(r.browser.opened().size(), 1);  // the bet report
                // Drops the bet report so that the list compared at the end holds the logout page
                // alone.
                r.browser.clear();
            }
        }
        QCOMPARE(tiles.count(), 1);
        QCOMPARE(r.notice(), QString("hide"));
        // A deliberately loose bound: a request sent inside a step may be answered only at its
        // end, which stretches the distance between polls beyond 120 frames.
        QVERIFY(r.requests() >= last / 240);  // the poll went on all along
        r.clock.frames(1);
        QCOMPARE(r.notice(), QString("exit1_en"));
        QVERIFY(r.lobby->visitOver());
        const int sent = r.requests();
        QVERIFY(r.noticeRunsOut());
        QCOMPARE(r.browser.opened(), QList<QUrl>{r.logout()});
        r.clock.frames(500);
        // The frame count stops at the end of the visit instead of running on with the clock.
        QCOMPARE(r.lobby->onlineTime, Select_Main::kVisitFrames);
        QVERIFY(r.lobby->complotFlag);
        QCOMPARE(r.requests(), sent);
    }

    void answerNoEndsTheVisit_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored at the start") << true;
        QTest::newRow("answer of the first request") << false;
    }
    // "no" ends the visit whether it is the answer stored in the menu, which is applied at the
    // start, or comes as the reply to the first request.
    void answerNoEndsTheVisit() {
        QFETCH(bool, stored);
        Rig r;
        if (stored)
            r.menu->selectInfo = "no";
        else
            r.sim.sim().overrideNext(kInfo, "no");
        r.enter();
        if (stored) {
            QCOMPARE(r.notice(), QString("exit1_en"));
            QVERIFY(r.lobby->visitOver());
            QVERIFY2(!r.lobby->complotFlag, "the start request still goes out");
        }
        QVERIFY(r.idle());
        QCOMPARE(r.requests(), 1);
        QCOMPARE(r.notice(), QString("exit1_en"));
        // selectInfo holds the latest answer: the stored "no" has been replaced by the good reply,
        // while in the other row the reply itself was "no".
        QVERIFY(stored ? r.menu->selectInfo.startsWith("ok#") : r.menu->selectInfo == "no");
        if (stored)  // its answer is applied, and the exit notice still runs
            QCOMPARE(test::textAt(r.lobby->memberInfo(), "_tb_select_user_name"), QString("DEMO1"));
        QVERIFY(r.noticeRunsOut());
        QCOMPARE(r.browser.opened(), QList<QUrl>{r.logout()});
        r.clock.frames(300);
        QCOMPARE(r.requests(), 1);
        // No frame passed before the visit ended, and those stepped since are not counted.
        QCOMPARE(r.lobby->onlineTime, 0);
    }

    void tilesOpenOrClosedByTheLastAnswer() {
        Rig r;
        QList<Tbl> cards = cardTables();
        cards[1].status = "2";
        // Roulette gets an empty status and sic bo "2", to show that an empty one counts as open.
        r.sim.sim().overrideNext(kInfo, answer(cards, Tbl{21, ""}, Tbl{31, "2"}));
        r.enter();
        QSignalSpy clicks(r.lobby, &Select_Main::tileClicked);
        for (int id : lobbyTables()) {
            const QString tile = "come_in_" + QString::number(id);
            QVERIFY2(!test::clickAt(r.lobby->tableInfo(), tile), "inert before the first answer");
            QCOMPARE(r.bg(tile)->currentLabel(), QString("disable"));
        }
        QVERIFY(r.idle());
        const QMap<int, bool> open{{1, true}, {2, false}, {3, true}, {5, true}, {21, true}, {31, false}};
        for (auto it = open.cbegin(); it != open.cend(); ++it) {
            const QString tile = "come_in_" + QString::number(it.key());
            QCOMPARE(r.bg(tile)->currentLabel(), QString(it.value() ? "enable" : "disable"));
            // clickAt() gives false when the tile does not take the click, so the look, the click
            // and the menu's flag are each checked against the same expectation.
            QCOMPARE(test::clickAt(r.lobby->tableInfo(), tile), it.value());
            QCOMPARE(r.menu->tbFlag.at(it.key()), it.value());
        }
        QList<int> clicked;
        for (const QList<QVariant>& c : clicks) clicked << c.at(0).toInt();
        // Ascending order, as the map is walked by key; tables 2 and 31 must not have sent the
        // signal.
        QCOMPARE(clicked, (QList<int>{1, 3, 5, 21}));

        // The second answer swaps the two: table 1 closes and table 2 opens with status "0", so
        // tiles follow each answer in both directions.
        cards[0].status = "2";
        cards[1].status = "0";
        r.sim.sim().overrideNext(kInfo, answer(cards));
        QCOMPARE(r.framesToRequest(200), 120);
        QVERIFY(r.idle());
        QVERIFY(!test::clickAt(r.lobby->tableInfo(), "come_in_1"));
        QCOMPARE(r.bg("come_in_1")->currentLabel(), QString("disable"));
        QVERIFY(test::clickAt(r.lobby->tableInfo(), "come_in_2"));
    }

    void platesByPositionTextsByTableId() {
        Rig r;
        const QList<QStringList> roads{{"1", "5", "9"}, {"2", "2"}, {"6", "7", "8", "12"}, {"10"}};
        QList<Tbl> cards;
        // The reverse of the usual order, which tells position and table id apart: table 5 comes
        // first, so its road {"1", "5", "9"} fills plate 1 in the tile of table 1, while its round
        // "round5" still goes to text Ju5.
        const QList<int> order{5, 3, 2, 1};
        for (int i = 0; i < 4; ++i) {
            const QString n = QString::number(order.at(i));
            cards << Tbl{order.at(i), "1", "shoe" + n, "round" + n, roads.at(i)};
        }
        r.sim.sim().overrideNext(kInfo, answer(cards));
        r.enter();
        QVERIFY(r.idle());
        for (int k = 1; k <= 4; ++k) {
            const QStringList& road = roads.at(k - 1);
            QCOMPARE(labelsOf(r.lobby->plateCells(k)), expectedLabels(road));
            // Plate k lies in the tile of the k-th card table (1, 2, 3, 5), whichever table it came from.
            Clip* mc = r.lobby->tableInfo()->findClip("container" + QString::number(plateTable(k)) + ".mc");
            QVERIFY(mc);
            // The clip holds the plate's cells and nothing else, in the same order.
            QCOMPARE(mc->children(), r.lobby->plateCells(k));
            const PlateCounts c = BeadPlate::countRoad(road);
            const QString kk = QString::number(k);
            QCOMPARE(r.text("Zhuang" + kk), QString::number(c.banker));
            QCOMPARE(r.text("Xian" + kk), QString::number(c.player));
            QCOMPARE(r.text("He" + kk), QString::number(c.tie));
        }
        // Round and shoe go by the id within the section, wherever that section stood in the
        // answer.
        for (int id : order) {
            QCOMPARE(r.text("Ju" + QString::number(id)), "round" + QString::number(id));
            QCOMPARE(r.text("Xue" + QString::number(id)), "shoe" + QString::number(id));
        }
    }

    void cellsFillColumnByColumn_data() {
        QTest::addColumn<int>("hands");
        QTest::newRow("one column") << 6;
        QTest::newRow("top of the second column") << 7;
        QTest::newRow("full plate") << 90;
    }
    void cellsFillColumnByColumn() {
        QFETCH(int, hands);
        Rig r;
        const QStringList road = codes(hands);
        r.sim.sim().overrideNext(kInfo, answer(cardTables({road, {}, {}, {}})));
        r.enter();
        QVERIFY(r.idle());
        const QList<Clip*>& cells = r.lobby->plateCells(1);
        Clip* holder = r.lobby->tableInfo()->findClip("container1");
        const QPointF p1 = holder->child("pos1")->pos(), p2 = holder->child("pos2")->pos();
        // pos1 and pos2 mark the centres' span of a plate of 15 columns by 6 rows, hence 14 steps
        // across and 5 down.
        const qreal dx = (p2.x() - p1.x()) / 14, dy = (p2.y() - p1.y()) / 5;
        QVERIFY(dx > 0 && dy > 0);
        const QPointF first = cells.first()->pos();
        QCOMPARE(first, p1 + QPointF(10.2, 10));
        for (int i = 0; i < hands; ++i) {
            // Hand i lies in column i / 6 and row i % 6: the seventh hand, i = 6, is at the top of
            // the second column. Rounding absorbs small errors in the positions.
            const QPointF at = cells.at(i)->pos() - first;
            QCOMPARE(qRound(at.x() / dx), i / 6);
            QCOMPARE(qRound(at.y() / dy), i % 6);
            QCOMPARE(cells.at(i)->currentLabel(), codeLabel(roadCode(road.at(i))));
        }
        // "ling" is the label of a cell without a hand; for 7 hands 83 cells must show it, for a
        // full plate none.
        QCOMPARE(labelsOf(cells).count("ling"), 90 - hands);
    }

    void plateAcrossAnswers_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("newShoe");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("road grows") << QStringList{"1", "5"} << QStringList{"1", "5", "9"} << false
                                    << QStringList{"1", "5", "9"};
        // A shorter road leaves no stale results beyond its end.
        QTest::newRow("shorter road, same shoe")
            << QStringList{"1", "5", "9"} << QStringList{"2"} << false << QStringList{"2"};
        QTest::newRow("new shoe clears")
            << QStringList{"1", "5", "9"} << QStringList{"6"} << true << QStringList{"6"};
        // "13", an empty code, "x" and "0" all show as code 0 but keep their cells, so the "4"
        // after them stays in the fifth cell.
        QTest::newRow("codes that are no hand") << QStringList{"1"} << QStringList{"13", "", "x", "0", "4"}
                                                << false << QStringList{"0", "0", "0", "0", "4"};
    }
    void plateAcrossAnswers() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, newShoe);
        QFETCH(QStringList, shown);
        Rig r;
        QList<Tbl> cards = cardTables({before, {}, {}, {}});
        r.sim.sim().overrideNext(kInfo, answer(cards));
        r.enter();
        QVERIFY(r.idle());
        cards[0].road = after;
        // Another shoe text than the "S1" of the first answer is what marks a new shoe.
        if (newShoe) cards[0].shoe = "next";
        r.sim.sim().overrideNext(kInfo, answer(cards));
        QCOMPARE(r.framesToRequest(200), 120);
        QVERIFY(r.idle());
        QCOMPARE(labelsOf(r.lobby->plateCells(1)), expectedLabels(shown));
        const PlateCounts c = BeadPlate::countRoad(after);
        QCOMPARE(r.text("Zhuang1") + r.text("Xian1") + r.text("He1"),
                 QString::number(c.banker) + QString::number(c.player) + QString::number(c.tie));
        QCOMPARE(r.text("Xue1"), cards[0].shoe);
    }

    void roadLongerThanPlateKeepsLaterTiles() {
        Rig r;
        const QStringList road = codes(95);
        QList<Tbl> cards = cardTables({road, {"5"}, {}, {}});
        // Roulette's section comes after the overlong road, so its round "777" on the tile shows
        // that the rest of the answer was still read.
        r.sim.sim().overrideNext(kInfo, answer(cards, Tbl{21, "1", "", "777"}));
        r.enter();
        QVERIFY(r.idle());
        // 95 hands: the newest whole columns, from the road's second column on.
        QCOMPARE(labelsOf(r.lobby->plateCells(1)), expectedLabels(road.mid(6)));
        QCOMPARE(labelsOf(r.lobby->plateCells(2)), expectedLabels({"5"}));
        QCOMPARE(r.text("Ju21"), QString("777"));
        QCOMPARE(r.notice(), QString("hide"));
        QCOMPARE(r.framesToRequest(200), 120);
    }

    void languageLook_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("tip");
        QTest::newRow("cn") << "cn"
                            << "cn"
                            << "cn";
        QTest::newRow("tw") << "tw"
                            << "tw"
                            << "tw";
        QTest::newRow("en") << "en"
                            << "en"
                            << "en";
        // Tips exist here in cn, tw and en only, so kn and vn have their own background but
        // English tips.
        QTest::newRow("kn") << "kn"
                            << "kn"
                            << "en";
        QTest::newRow("vn") << "vn"
                            << "vn"
                            << "en";
        QTest::newRow("unknown code") << "xx"
                                      << "en"
                                      << "en";
    }
    void languageLook() {
        QFETCH(QString, lng);
        QFETCH(QString, background);
        QFETCH(QString, tip);
        Rig r(lng);
        // Cells start lettered in another language than the one asked for, where there is one.
        const QString other = tip == "cn" ? "tw" : "cn";
        r.sim.sim().overrideNext(kInfo, answer(cardTables({{"1", "5"}, {}, {}, {"9"}})));
        r.enter();
        QCOMPARE(r.lobby->selectBg()->currentLabel(), background);
        // Has to happen between enter(), which makes the cells, and the answer, which letters
        // them.
        for (int k : {1, 4})
            for (Clip* cell : r.lobby->plateCells(k)) cell->child("tip")->gotoAndStop(other);
        QVERIFY(r.idle());
        r.clock.frames(1);
        for (int k : {1, 4}) {
            const QList<Clip*>& cells = r.lobby->plateCells(k);
            const int drawn = k == 1 ? 2 : 1;
            // Only cells with a hand are lettered: two on plate 1, one on plate 4. The others keep
            // the language set above, and with the unknown code "xx" even the drawn ones do.
            for (int i = 0; i < cells.size(); ++i)
                QCOMPARE(cells.at(i)->child("tip")->currentLabel(), i < drawn && lng != "xx" ? tip : other);
        }
    }

    void buttonsAndPages() {
        Rig r;
        r.enter();
        QVERIFY(r.idle());
        // The results of the clicks are not looked at here; a button that did not answer would
        // show as a missing page in the count below.
        for (const char* b : {"reportBtn", "pwdBtn", "oldBtn", "csBtn"})
            test::clickAt(r.lobby->memberInfo(), b);
        QCOMPARE(r.quits, QStringList());
        QCOMPARE(r.browser.opened().size(), 4);  // one page each (their addresses: test_limitchooser)
        // The exit button asks the display to quit and opens no page.
        QVERIFY(test::clickAt(r.lobby->memberInfo(), "exitBtn"));
        QCOMPARE(r.quits, QStringList{"quit"});
        QCOMPARE(test::textAt(r.lobby->memberInfo(), "_tb_select_user_name"), QString("DEMO1"));
        QCOMPARE(test::textAt(r.lobby->memberInfo(), "_tb_select_left_money"),
                 QString::number(r.sim.sim().account("DEMO1")->balance, 'f', 2));
        const sim::SimRequest req = r.sim.sim().received(kInfo).first();
        QCOMPARE(req.value("Usid"), QString("DEMO1"));
        QCOMPARE(req.value("GameType"), QString("11"));
        QCOMPARE(req.value("Tbid"), QString("0"));
    }

    // With no browser to open them, the member panel's pages and the logout page show the lobby's
    // page notice in the player's language.
    void pagesWithoutBrowser() {
        Rig r;
        r.menu->root_lng = "tw";
        r.enter();
        QVERIFY(r.idle());
        // Set only after the lobby is up, so the first page that fails to open is the one clicked
        // next.
        r.browser.setNoBrowser(true);
        QVERIFY(test::clickAt(r.lobby->memberInfo(), "csBtn"));
        auto* n = qobject_cast<PageNotice*>(r.lobby->child("pageNotice"));
        QVERIFY(n);
        QVERIFY(n->isVisible());
        QCOMPARE(n->text(), QString::fromUtf8("沒有可用的瀏覽器開啟此頁面"));
        // PAGES_SHOT=<file.png> renders the lobby with the notice up, for a look.
        if (const QString shot = qEnvironmentVariable("PAGES_SHOT"); !shot.isEmpty())
            QVERIFY(!test::savePng(test::renderStage(&r.stage), shot).isEmpty());
        // The notice hides itself after its time, which also gives exitGame() a hidden one to
        // bring back.
        r.clock.ms(PageNotice::kShowMs);
        QVERIFY(!n->isVisible());
        r.lobby->exitGame();
        QVERIFY(n->isVisible());
        QVERIFY(r.browser.opened().isEmpty());
    }

    void moduleThroughTheRootScreen() {
        Rig r;
        registerLobbyModule();
        registerPlaceholders({"tb_bjl"});
        // The menu takes the module to show from _moduleName, so it is set before the handler is
        // called, here and at each switch below.
        r.menu->_moduleName = "select_tb";
        r.menu->addModuleHandler();
        r.clock.frames(2);
        auto* lobby = qobject_cast<Select_Main*>(r.menu->currentModule());
        QVERIFY(lobby);
        // enter() was not used, so the rig is handed the lobby that the root screen made.
        r.lobby = lobby;
        QVERIFY(r.idle());
        const QString round = r.text("Ju1");
        QVERIFY(!round.isEmpty());

        // Leaving with a request out: it is dropped and nothing more goes out.
        r.sim.sim().setFault(kInfo, Fault::Hold);
        QCOMPARE(r.framesToRequest(200), 120);
        QVERIFY(QTest::qWaitFor([&] { return r.sim.sim().heldCount() == 1; }, 10000));
        r.menu->_moduleName = "tb_bjl";
        r.menu->removeModuleHandler();
        r.lobby = nullptr;
        // The pointer is taken while the old lobby still exists, as removal is completed in the
        // frames that follow; from then on only this guarded pointer may be looked at.
        QPointer<Select_Main> gone(lobby);
        r.clock.frames(3);
        QVERIFY(QTest::qWaitFor([&] { return gone.isNull(); }, 10000));
        r.sim.sim().clearFaults();
        // Lets go of the held answer once its lobby is gone: a late reply must neither reach a
        // deleted object nor start another poll.
        r.sim.sim().releaseHeld();
        const int sent = r.requests();
        r.clock.frames(300);
        QCOMPARE(r.requests(), sent);

        // Back: the stored answer shows at once, before the new one comes.
        r.menu->_moduleName = "select_tb";
        r.menu->removeModuleHandler();
        r.clock.frames(2);
        r.lobby = qobject_cast<Select_Main*>(r.menu->currentModule());
        QVERIFY(r.lobby);
        // The new request is still out, so the round and the enabled tile checked next can only
        // come from the stored answer.
        QVERIFY(!r.lobby->complotFlag);
        QCOMPARE(r.text("Ju1"), round);
        QCOMPARE(r.bg("come_in_1")->currentLabel(), QString("enable"));
        QVERIFY(r.idle());
    }

    // LOBBY_SHOT=<file.png> renders the lobby after a few hours of play for a look, and beside it
    // (<file>-notice.png) with table 2 closed and the connection notice up. LOBBY_LNG: the language.
    void renderForALook() {
        const QString path = qEnvironmentVariable("LOBBY_SHOT");
        if (path.isEmpty()) QSKIP("LOBBY_SHOT not set");
        Rig r(qEnvironmentVariable("LOBBY_LNG", "en"));
        // Three hours in milliseconds, passed before the lobby opens so that its first answer
        // already has roads to draw.
        r.sim.time().advance(3 * 3600 * 1000);
        r.enter();
        QVERIFY(r.idle());
        r.clock.frames(1);
        QVERIFY(!test::savePng(test::renderStage(&r.stage), path).isEmpty());
        // Takes effect on screen only with the next answer, which is why a full good poll is
        // awaited before the fault is set for the one after it.
        r.sim.sim().world().table(2)->forcedOpen = false;
        QVERIFY(r.framesToRequest(200) > 0);
        QVERIFY(r.idle());
        r.sim.sim().setFault(kInfo, Fault::HttpStatus, 500);
        QVERIFY(r.framesToRequest(200) > 0);
        QVERIFY(r.idle());
        // One second into the notice, so that the picture does not catch its very first frame.
        r.clock.frames(12);
        QVERIFY(!test::savePng(test::renderStage(&r.stage), QString(path).replace(".png", "-notice.png"))
                     .isEmpty());
    }
};

QTEST_MAIN(TestSelectMain)
#include "test_select_main.moc"
