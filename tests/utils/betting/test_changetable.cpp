// Change-table windows against the simulator: the table choice, its two answer forms, the 100 ms
// entry, direct entries, and windows or screens that go before their answer or timer.
#include "platform/net/formrequest.h"
#include "shell/menu.h"
#include "support/client/clientrig.h"
#include "support/tablehost/tablehost.h"
#include "utils/betting/changetable.h"
#include "utils/betting/singletable.h"

#include <QtTest>
#include <memory>

using namespace lt;
using lt::test::TableHost;

namespace {

// Scripted answers, faults and request counts in the simulator are all keyed by this path, so the
// tests share one QString of it.
const QString kEndpoint = QString::fromLatin1(kSingleTableEndpoint);

// A table screen under the root screen, with every table open and every limit set filled, and its
// change-table window open.
struct Rig : lt::test::ClientRig {
    // The rig owns the host even while it is a child of the menu. The window pointer beside it
    // does not own and may dangle once a test closes the window.
    std::unique_ptr<TableHost> host;
    ChangeTableWindow* window = nullptr;

    // The host is built from the menu of the ClientRig base, which is complete before this
    // initializer runs. The session is then set to the starting table, so a test can tell an entry
    // from no entry by tb_id and _moduleName.
    Rig(Game kind, int tbid, const QString& lng = "en") : host(std::make_unique<TableHost>(kind, menu)) {
        host->tbid = tbid;
        host->lng = lng;
        Menu& m = *menu;
        fillLimitSets([](int) {
            QStringList set;
            for (int i = 0; i < 24; ++i) set << QString::number(100 + i);
            return set;
        });
        // Opens the tables one by one through their keys; a test that needs a closed table clears
        // that one flag afterwards.
        for (int t : m.tbFlag.keys()) m.tbFlag.at(t) = true;
        m.tb_id = tbid;
        m._moduleName = gameModule(kind);
        m.addChild(host.get());
        // The card games share a window class, and roulette and sic bo share the other.
        if (kind == Game::Baccarat || kind == Game::DragonTiger)
            window = new BJLChangeTable(*host, m);
        else
            window = new ChangeTable(*host, m);
        host->addChild(window);
        host->changeTable = window;
    }
    // This body runs before the members are destroyed, so the host leaves the menu while both are
    // alive. A test may have removed the host already, hence the check of its parent.
    ~Rig() {
        if (host && host->parentItem()) menu->removeChild(host.get());
    }
    Menu& session() const { return *menu; }
    // The number is the one in the button's name, not always the table: on baccarat table 1,
    // select_1 means table 2. True means that the button was clicked, not that a table was
    // entered, as closedTable() shows.
    bool click(int n) { return lt::test::clickAt(window, QStringLiteral("Change_bg.select_%1").arg(n)); }
    // Waits until the window's requests are answered (or dropped).
    bool answered() {
        // Pending requests are found as children of the window, so none left means all are
        // finished. The wait runs the event loop, in which the window may be deleted; the QPointer
        // turns that into an end of the wait. With no request sent it returns true at once.
        QPointer<ChangeTableWindow> w = window;
        return QTest::qWaitFor([&] { return !w || w->findChildren<FormRequest*>().isEmpty(); });
    }
    using ClientRig::requests;
    // Declaring this overload would hide the base's requests(path), which the using line above
    // keeps reachable.
    int requests() { return ClientRig::requests(kEndpoint); }
};

}  // namespace

// Lets the data tables below hold Game values in their columns, which QTest stores as QVariant.
Q_DECLARE_METATYPE(lt::Game)

class TestChangeTable : public QObject {
    Q_OBJECT
private slots:
    // The second form is "ok", "^", area, "#", serial, "^". In "ok^3#7^" the part between the two
    // "^" is "3#7", which gives area 3 and serial 7.
    void secondForm_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("serial");
        QTest::newRow("accepted") << "ok^3#7^" << true << 3 << 7;
        // Reading stops at the second "^", so whatever follows it is ignored and does not spoil
        // the serial.
        QTest::newRow("text after the last separator") << "ok^12#345^junk" << true << 12 << 345;
        // An id that is missing or not a number reads as 0 and the answer still counts as
        // accepted; only the frame of "ok" and both "^" decides that.
        QTest::newRow("area not a number") << "ok^x#7^" << true << 0 << 7;
        QTest::newRow("serial missing") << "ok^3^" << true << 3 << 0;
        // The closing "^" is required here, whereas the first form treats its closing "#" as
        // optional.
        QTest::newRow("ids without their separator") << "ok^3#7" << false << 0 << 0;
        QTest::newRow("no ids") << "ok^" << false << 0 << 0;
        QTest::newRow("ok alone") << "ok" << false << 0 << 0;
        QTest::newRow("refused") << "no^3#7^" << false << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0;
        QTest::newRow("first form") << "ok#3#7" << false << 0 << 0;
    }
    void secondForm() {
        QFETCH(QString, results);
        QFETCH(bool, accepted);
        QFETCH(int, area);
        QFETCH(int, serial);
        const auto ids = readSingleTableSecondForm(results);
        QCOMPARE(ids.has_value(), accepted);
        // Ids are compared when there are any, so the zeros in the refused rows are mere fillers.
        // The parentheses keep the comma inside the braces from splitting the macro's arguments.
        if (ids) QCOMPARE(*ids, (SingleTableIds{area, serial}));
    }

    // The first form uses "#" throughout and is more lenient: "ok" alone is accepted with ids 0
    // and 0, where the second form refuses it.
    void firstForm_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("serial");
        QTest::newRow("accepted") << "ok#3#7" << true << 3 << 7;
        QTest::newRow("closing separator") << "ok#3#7#" << true << 3 << 7;
        QTest::newRow("serial missing") << "ok#3" << true << 3 << 0;
        QTest::newRow("ok alone") << "ok" << true << 0 << 0;
        QTest::newRow("area not a number") << "ok#a#7" << true << 0 << 7;
        QTest::newRow("refused") << "no#3#7" << false << 0 << 0;
        // Despite starting with "ok", this answer is refused, because the text before the first
        // "#" is "ok^3". The two forms cannot be mistaken for each other.
        QTest::newRow("second form") << "ok^3#7^" << false << 0 << 0;
    }
    void firstForm() {
        QFETCH(QString, results);
        QFETCH(bool, accepted);
        QFETCH(int, area);
        QFETCH(int, serial);
        const auto ids = readSingleTableFirstForm(results);
        QCOMPARE(ids.has_value(), accepted);
        if (ids) QCOMPARE(*ids, (SingleTableIds{area, serial}));
    }

    // The simulator answers the baccarat screen's request in the first form and the others' in the
    // second, with the same ids; tables other than baccarat are refused.
    void simulatorForms() {
        lt::test::ManualClock clock;
        lt::test::SimFixture sim;
        // The first form's request names a session, so that session has to be open before asking.
        sim.sim().openSession("DEMO1");
        QObject owner;
        auto ask = [&](const FormFields& fields) {
            QString got = "<none>";
            FormHandlers h;
            h.results = [&got](const QString& r) { got = r; };
            FormRequest::post(&owner, sim.url(kEndpoint), fields, std::move(h));
            if (!QTest::qWaitFor([&] { return got != "<none>"; })) qWarning() << "no answer";
            return got;
        };
        const auto first = readSingleTableFirstForm(ask(selectSingleFields("DEMO1", 2)));
        const auto second = readSingleTableSecondForm(ask(selectMultiFields(2)));
        // QVERIFY leaves the test when either reading failed, so the dereferences below have
        // values.
        QVERIFY(first && second);
        QCOMPARE(*first, *second);
        QCOMPARE(first->areaId, 2);
        // Tables 5 and 21 belong to dragon tiger and roulette elsewhere in these tests, and the
        // table choice accepts neither.
        QVERIFY(!readSingleTableSecondForm(ask(selectMultiFields(5))));
        QVERIFY(!readSingleTableSecondForm(ask(selectMultiFields(21))));
        // Table 1 would be a valid choice; the refusal comes from the name, for which no session
        // was opened.
        QVERIFY(!readSingleTableFirstForm(ask(selectSingleFields("NOBODY", 1))));
    }

    // From dragon tiger the answer "ok^3#7^" is entered 100 ms later: ids, table, selectLimit.
    void acceptedTableEnters100msLater() {
        Rig r(Game::DragonTiger, 5);
        // The ids differ from the clicked table on purpose: tb_id must become 2 from the button,
        // while 3 and 7 come from the answer. An entry that mixed them up would show.
        r.sim.sim().overrideNext(kEndpoint, "ok^3#7^");
        QVERIFY(r.click(2));
        QVERIFY(r.answered());
        const QList<sim::SimRequest> sent = r.sim.sim().received(kEndpoint);
        QCOMPARE(sent.size(), 1);
        // This request carries the table alone, without the session name that the baccarat
        // screen's request has.
        QCOMPARE(sent.at(0).fields, (FormBytes{{"Tbid", "2"}}));

        Menu& m = r.session();
        // The answer arrives through the real event loop, but the delay runs on the manual clock,
        // which has not moved yet. The timer therefore cannot elapse during the wait above.
        QVERIFY(r.window->timerRunning());
        QCOMPARE(m.tb_id, 5);  // nothing entered before the timer
        QCOMPARE(m.tb_areaid, 0);
        // 99 ms and then 1 ms more pin the delay to exactly 100 ms.
        r.clock.ms(99);
        QCOMPARE(m.tb_serialid, 0);
        QCOMPARE(m._moduleName, QString("tb_lh"));
        r.clock.ms(1);
        QCOMPARE(m.tb_areaid, 3);
        QCOMPARE(m.tb_serialid, 7);
        QCOMPARE(m.tb_id, 2);
        QCOMPARE(m.multiFlag, false);
        QCOMPARE(m._moduleName, QString("tb_bjl"));  // selectLimit ran
    }

    // The simulator's own answer goes the same way.
    void enterThroughSimulator() {
        // No answer is scripted, so the ids are the simulator's own; for table 1 its area is 1 as
        // well.
        Rig r(Game::SicBo, 31);
        QVERIFY(r.click(1));
        QVERIFY(r.answered());
        r.clock.ms(100);
        QCOMPARE(r.session().tb_id, 1);
        QCOMPARE(r.session().tb_areaid, 1);
        QCOMPARE(r.session()._moduleName, QString("tb_bjl"));
    }

    // A window or screen that goes before the timer or the answer enters nothing.
    void goneBeforeEntry_data() {
        // Two ways to go, by the close button or by removing the screen, each tried before and
        // after the answer. The test reads both choices out of these strings, so keep the "close"
        // start and the "early" end.
        QTest::addColumn<QString>("how");
        QTest::newRow("closed after the answer") << "close";
        QTest::newRow("screen removed after the answer") << "screen";
        QTest::newRow("closed before the answer") << "close early";
        QTest::newRow("screen removed before the answer") << "screen early";
    }
    void goneBeforeEntry() {
        QFETCH(QString, how);
        Rig r(Game::Roulette, 21);
        const bool early = how.endsWith("early");
        // Hold keeps the request unanswered until releaseHeld. Like the scripted answer, it has to
        // be in place before the click sends the request.
        if (early)
            r.sim.sim().setFault(kEndpoint, sim::Fault::Hold);
        else
            r.sim.sim().overrideNext(kEndpoint, "ok^3#7^");
        QPointer<ChangeTableWindow> w = r.window;
        QVERIFY(r.click(3));
        // Waits for the request to reach the simulator; otherwise the window could go before there
        // is any answer to hold back.
        if (early)
            QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        else
            QVERIFY(r.answered());
        // In the rows without "early" the timer is now halfway through its 100 ms, so the window
        // goes while an entry is pending.
        r.clock.ms(50);
        if (how.startsWith("close")) {
            QVERIFY(lt::test::clickAt(r.window, "Change_bg.bt_close"));
            QCOMPARE(r.host->calls, QStringList{"removeWindow changeTable"});
        } else {
            // The rig still owns the host, so screen and window stay alive off the menu. Here the
            // entry must be stopped by leaving the menu, not by deletion.
            r.session().removeChild(r.host.get());
        }
        if (early) {
            r.sim.sim().clearFaults();
            // The answer is let go after the window has left, so a late reply must not start an
            // entry. The wait ends when the request is finished or the window is gone.
            r.sim.sim().releaseHeld();
            QVERIFY(r.answered());
        }
        // Well past the 100 ms delay, so a timer that had survived or started late would have
        // entered table 3 by now.
        r.clock.ms(500);
        Menu& m = r.session();
        QCOMPARE(m.tb_id, 21);
        QCOMPARE(m.tb_areaid, 0);
        QCOMPARE(m.tb_serialid, 0);
        QCOMPARE(m._moduleName, QString("tb_lp"));
        // After a close the window may be deleted already; after a screen removal it still exists
        // and its timer must have stopped.
        if (w) QVERIFY(!w->timerRunning());
    }

    // A refused or failed table choice leaves the session as it was: tb_id still names this table.
    void refusedChoice_data() {
        QTest::addColumn<QString>("answer");  // "<500>": HTTP status 500
        QTest::newRow("no") << "no^";
        QTest::newRow("ok without separator") << "ok";
        QTest::newRow("ok without ids") << "ok^";
        QTest::newRow("first form") << "ok#3#7";
        QTest::newRow("empty") << "";
        QTest::newRow("http 500") << "<500>";
    }
    void refusedChoice() {
        QFETCH(QString, answer);
        Rig r(Game::DragonTiger, 5);
        // An entry into a single table sets multiFlag to false, so starting from true makes even a
        // partial entry visible.
        r.session().multiFlag = true;
        if (answer == "<500>")
            r.sim.sim().setFault(kEndpoint, sim::Fault::HttpStatus, 500);
        else
            r.sim.sim().overrideNext(kEndpoint, answer);
        QVERIFY(r.click(1));
        QVERIFY(r.answered());
        QCOMPARE(r.requests(), 1);
        QVERIFY(!r.window->timerRunning());
        r.clock.ms(500);
        QCOMPARE(r.session().tb_id, 5);
        QCOMPARE(r.session().multiFlag, true);
        QCOMPARE(r.session()._moduleName, QString("tb_lh"));
        // The player may try again.
        r.sim.sim().clearFaults();
        // A refusal must not block the window: the same button sends a new request, and this
        // answer enters table 1 after the usual delay.
        r.sim.sim().overrideNext(kEndpoint, "ok^1#2^");
        QVERIFY(r.click(1));
        QVERIFY(r.answered());
        r.clock.ms(100);
        QCOMPARE(r.session().tb_id, 1);
        QCOMPARE(r.session().multiFlag, false);
    }

    // Every accepted answer starts the timer again; the entry takes the latest answer's ids together
    // with the table that answer accepted.
    void latestAcceptedAnswerWins() {
        // The first answer comes at 0 ms and the second at 60 ms. At 120 ms the first timer would
        // have fired, yet nothing is entered; at 160 ms, 100 ms after the second answer, table 3
        // is. Serials 11 and 33 tell the answers apart.
        Rig r(Game::SicBo, 31);
        r.sim.sim().overrideNext(kEndpoint, "ok^1#11^");
        QVERIFY(r.click(1));
        QVERIFY(r.answered());
        r.clock.ms(60);
        r.sim.sim().overrideNext(kEndpoint, "ok^3#33^");
        QVERIFY(r.click(3));
        QVERIFY(r.answered());
        r.clock.ms(60);
        QCOMPARE(r.session().tb_id, 31);
        r.clock.ms(40);
        QCOMPARE(r.session().tb_id, 3);
        QCOMPARE(r.session().tb_areaid, 3);
        QCOMPARE(r.session().tb_serialid, 33);
    }

    // Buttons that enter at once, without asking the server.
    void directEntry_data() {
        // On a baccarat screen select_1 and select_2 mean the other two of tables 1 to 3 in rising
        // order: on table 2 they are 1 and 3. In the other rows the button's number is the
        // table's.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<int>("tbid");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("module");
        QTest::newRow("baccarat 1: select_1 is table 2")
            << Game::Baccarat << 1 << 1 << 2 << false << "tb_bjl";
        QTest::newRow("baccarat 1: select_2 is table 3")
            << Game::Baccarat << 1 << 2 << 3 << false << "tb_bjl";
        QTest::newRow("baccarat 2: select_1 is table 1")
            << Game::Baccarat << 2 << 1 << 1 << false << "tb_bjl";
        QTest::newRow("baccarat 3: select_2 is table 2")
            << Game::Baccarat << 3 << 2 << 2 << false << "tb_bjl";
        // Button 8 is the one that sets multiFlag, and it leads to a module of its own.
        QTest::newRow("baccarat multi") << Game::Baccarat << 2 << 8 << 8 << true << "tb_bjl_multi";
        QTest::newRow("baccarat to sic bo") << Game::Baccarat << 1 << 31 << 31 << false << "tb_sb";
        QTest::newRow("dragon tiger to roulette") << Game::DragonTiger << 5 << 21 << 21 << false << "tb_lp";
        QTest::newRow("dragon tiger multi") << Game::DragonTiger << 5 << 8 << 8 << true << "tb_bjl_multi";
        // The screen's own table is not excluded: choosing it again enters it anew.
        QTest::newRow("roulette reloads itself") << Game::Roulette << 21 << 21 << 21 << false << "tb_lp";
        QTest::newRow("roulette to dragon tiger") << Game::Roulette << 21 << 5 << 5 << false << "tb_lh";
        QTest::newRow("sic bo multi") << Game::SicBo << 31 << 8 << 8 << true << "tb_bjl_multi";
    }
    void directEntry() {
        QFETCH(Game, kind);
        QFETCH(int, tbid);
        QFETCH(int, button);
        QFETCH(int, table);
        QFETCH(bool, multi);
        QFETCH(QString, module);
        Rig r(kind, tbid);
        // Some rows end in the module they started from, such as roulette to roulette. A name that
        // no entry produces proves that the module was set by the click.
        r.session()._moduleName = "unchanged";
        if (kind == Game::Baccarat)
            r.session().tbFlag.at(tbid) = false;  // the screen's own flag plays no part
        // No clock step and no wait follow, so the entry must be complete when the click returns.
        QVERIFY(r.click(button));
        QCOMPARE(r.session().tb_id, table);
        QCOMPARE(r.session().multiFlag, multi);
        QCOMPARE(r.session()._moduleName, module);
        QCOMPARE(r.requests(), 0);
    }

    // A click on a closed table does nothing, whatever the variant.
    void closedTable_data() {
        // Button and table are separate columns because the flag that counts is the target's: from
        // baccarat table 1, select_1 is stopped by table 2 being closed.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("table");
        QTest::newRow("baccarat select_1") << Game::Baccarat << 1 << 2;
        QTest::newRow("dragon tiger baccarat 3") << Game::DragonTiger << 3 << 3;
        QTest::newRow("roulette to sic bo") << Game::Roulette << 31 << 31;
        QTest::newRow("sic bo multi") << Game::SicBo << 8 << 8;
    }
    void closedTable() {
        QFETCH(Game, kind);
        QFETCH(int, button);
        QFETCH(int, table);
        Rig r(kind, kind == Game::Baccarat ? 1 : kind == Game::DragonTiger ? 5 : 31);
        const int before = r.session().tb_id;
        r.session().tbFlag.at(table) = false;
        QVERIFY(r.click(button));
        // Twice the entry delay, so an entry that was merely postponed would be seen too.
        r.clock.ms(200);
        QCOMPARE(r.session().tb_id, before);
        QCOMPARE(r.requests(), 0);
        QCOMPARE(r.session()._moduleName, gameModule(kind));
    }

    // The buttons of each variant, and the baccarat window's two table numbers.
    void buttons_data() {
        // Baccarat offers two single-table buttons and captions them with table numbers. Dragon
        // tiger leaves out 5, its own table, while roulette and sic bo list their own.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<int>("tbid");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QStringList>("tables");
        QTest::newRow("baccarat 1") << Game::Baccarat << 1 << QList<int>{1, 2, 8, 21, 31}
                                    << QStringList{"2", "3"};
        QTest::newRow("baccarat 2") << Game::Baccarat << 2 << QList<int>{1, 2, 8, 21, 31}
                                    << QStringList{"1", "3"};
        QTest::newRow("baccarat 3") << Game::Baccarat << 3 << QList<int>{1, 2, 8, 21, 31}
                                    << QStringList{"1", "2"};
        QTest::newRow("dragon tiger")
            << Game::DragonTiger << 5 << QList<int>{1, 2, 3, 8, 21, 31} << QStringList{};
        QTest::newRow("roulette") << Game::Roulette << 21 << QList<int>{1, 2, 3, 5, 8, 21, 31}
                                  << QStringList{};
        QTest::newRow("sic bo") << Game::SicBo << 31 << QList<int>{1, 2, 3, 5, 8, 21, 31} << QStringList{};
    }
    void buttons() {
        QFETCH(Game, kind);
        QFETCH(int, tbid);
        QFETCH(QList<int>, buttons);
        QFETCH(QStringList, tables);
        Rig r(kind, tbid);
        QList<int> found;
        // Skips the 7 characters of "select_", so "select_21" gives 21. The children are read in
        // their stored order, so the comparison covers the order of the buttons as well as their
        // presence.
        for (const Clip* c : r.window->changeBg()->children())
            if (c->name().startsWith("select_")) found << c->name().mid(7).toInt();
        QCOMPARE(found, buttons);
        QStringList shown;
        // Variants without the two number fields skip them, which leaves the list empty as their
        // rows expect.
        for (const char* f : {"table1", "table2"})
            if (r.window->changeBg()->child(f)) shown << lt::test::textAt(r.window->changeBg(), f);
        QCOMPARE(shown, tables);
    }

    // The window stands at the segment of the screen's language.
    void segment_data() {
        // Each of the five codes has its own title here, with no shared English fallback among
        // them.
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("title");
        QTest::newRow("cn") << "cn"
                            << "换桌";
        QTest::newRow("tw") << "tw"
                            << "換桌";
        QTest::newRow("en") << "en"
                            << "Change table";
        QTest::newRow("kn") << "kn"
                            << "테이블 변경";
        QTest::newRow("vn") << "vn"
                            << "Đổi bàn";
    }
    void segment() {
        QFETCH(QString, lng);
        QFETCH(QString, title);
        Rig r(Game::Roulette, 21, lng);
        // The label's name is the language code itself, so a wrong segment is reported by name
        // before the title text is compared.
        QCOMPARE(lt::test::labelAt(r.window, "Change_bg"), lng);
        QCOMPARE(lt::test::textAt(r.window, "Change_bg.title"), title);
    }
};

// The test class lives in this .cpp file, so the moc output included below must come after its
// definition.
QTEST_MAIN(TestChangeTable)
#include "test_changetable.moc"
