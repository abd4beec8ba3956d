// The table-screen contract: selectLng, removeWindow, the chip memory of setWhileMoney, the way back to
// the lobby, and numbers shown as text.
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "shell/screenmodule.h"
#include "support/shell/probemodule.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/tablemain.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace lt;
using lt::test::ManualClock;
using lt::test::TableHost;

// Allows the game kind to be a column in the tables below.
Q_DECLARE_METATYPE(lt::Game)

class TestTableMain : public QObject {
    Q_OBJECT

private slots:
    void selectLngPicks_data();
    void selectLngPicks();
    void removeWindow_data();
    void removeWindow();
    void removeWindowFromItsOwnClick();
    void chipMemory_data();
    void chipMemory();
    void backToLobby();
    void numberTextShows_data();
    void numberTextShows();
    void moduleAndTable_data();
    void moduleAndTable();
};

void TestTableMain::selectLngPicks_data() {
    QTest::addColumn<QString>("lng");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("picked");
    // Position is what links a text to its language: cn, tw, en, kn, vn, then vnn as an optional
    // sixth. Reordering a list would silently show the wrong language.
    const QStringList five{"t-cn", "t-tw", "t-en", "t-kn", "t-vn"};
    const QStringList six = five + QStringList{"t-vnn"};
    QTest::newRow("cn") << "cn" << five << "t-cn";
    QTest::newRow("tw") << "tw" << five << "t-tw";
    QTest::newRow("en") << "en" << five << "t-en";
    QTest::newRow("kn") << "kn" << five << "t-kn";
    QTest::newRow("vn") << "vn" << five << "t-vn";
    // When the language's own entry is absent, index 2, the English text, takes its place.
    QTest::newRow("vnn with five texts") << "vnn" << five << "t-en";
    QTest::newRow("vnn with six texts") << "vnn" << six << "t-vnn";
    QTest::newRow("unknown code") << "xx" << five << "t-en";
    QTest::newRow("empty code") << "" << five << "t-en";
    QTest::newRow("upper case is another code") << "CN" << five << "t-en";
    // vn asks for index 4 of a list of three, so the fallback gives index 2, here "c".
    QTest::newRow("short list") << "vn" << QStringList{"a", "b", "c"} << "c";
    QTest::newRow("list without an English entry") << "cn" << QStringList{"a"} << "a";
    // Both kn's index 3 and the fallback's index 2 lie past the end, and the result is an empty
    // string, not an out-of-range read.
    QTest::newRow("too short for the fallback") << "kn" << QStringList{"a", "b"} << "";
    QTest::newRow("empty list") << "en" << QStringList{} << "";
}

void TestTableMain::selectLngPicks() {
    QFETCH(QString, lng);
    QFETCH(QStringList, texts);
    QFETCH(QString, picked);
    QCOMPARE(selectLng(lng, texts), picked);
}

void TestTableMain::removeWindow_data() {
    QTest::addColumn<QString>("open");   // the field that holds a window
    QTest::addColumn<QString>("asked");  // the name given to removeWindow
    QTest::addColumn<bool>("removed");
    for (const char* f : {"videoSelect", "changeTable", "bjlBetInfo", "lpBetInfo", "sbBetInfo"})
        QTest::addRow("%s", f) << f << f << true;
    QTest::newRow("empty name") << "changeTable"
                                << "" << false;
    // The name chooses a field, not whichever window happens to be open: asking for the empty
    // videoSelect must leave changeTable's window alone.
    QTest::newRow("another field") << "changeTable"
                                   << "videoSelect" << false;
    QTest::newRow("unknown field") << "changeTable"
                                   << "killyou" << false;
}

void TestTableMain::removeWindow() {
    QFETCH(QString, open);
    QFETCH(QString, asked);
    QFETCH(bool, removed);

    ManualClock clock;
    TableHost host(Game::Roulette);
    // A QPointer turns null when its object is deleted, so it shows real destruction and not mere
    // removal from the host.
    QPointer<Clip> window = new Clip("window");
    host.addChild(window);
    // Must keep the same order as names below, because the index found there picks the pointer
    // here.
    QPointer<Clip>* fields[] = {&host.videoSelect, &host.changeTable, &host.bjlBetInfo, &host.lpBetInfo,
                                &host.sbBetInfo};
    const QStringList names{"videoSelect", "changeTable", "bjlBetInfo", "lpBetInfo", "sbBetInfo"};
    QPointer<Clip>& field = *fields[names.indexOf(open)];
    field = window;

    host.removeWindow(asked);
    // The window is checked after one frame, so its deletion need not happen inside the call.
    clock.frames(1);
    QCOMPARE(window.isNull(), removed);
    QCOMPARE(field.isNull(), removed);
    // The child count shows that the window has also left the display list, beyond the field being
    // cleared.
    QCOMPARE(host.numChildren(), removed ? 0 : 1);
    // Asking again finds the field empty and does nothing.
    host.removeWindow(asked);
    clock.frames(1);
    QCOMPARE(window.isNull(), removed);
}

void TestTableMain::removeWindowFromItsOwnClick() {
    ManualClock clock;
    TableHost host(Game::SicBo);
    auto* window = new Clip("window");
    auto* close = new Button("close");
    close->drawRect(QRectF(0, 0, 20, 20), QColor("#ffffff"));
    window->addChild(close);
    host.addChild(window);
    host.sbBetInfo = window;
    QPointer<Clip> watch(window);
    // The handler removes the window that owns the very button being clicked. Deleting it on the
    // spot would destroy the button while its click is still running.
    close->onClick([&host] { host.removeWindow("sbBetInfo"); });
    QVERIFY(close->click());
    QVERIFY(host.sbBetInfo.isNull());
    // The field is cleared and the window detached at once, but the object must still be alive
    // here, as this line reads it through a raw pointer.
    QCOMPARE(window->parentClip(), nullptr);
    // No event loop runs inside the test, so pending deferred deletes have to be delivered by hand
    // before the pointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.frames(1);
    QVERIFY(watch.isNull());
}

void TestTableMain::chipMemory_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<double>("chip");
    QTest::addColumn<bool>("max");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("stored");
    QTest::newRow("baccarat") << Game::Baccarat << 500.0 << false << "bjl" << 500;
    // Dragon tiger shares baccarat's chip memory, so a chip chosen at one carries over to the
    // other. The max choice is stored as a flag beside an amount of 0.
    QTest::newRow("dragon tiger max") << Game::DragonTiger << 0.0 << true << "bjl" << 0;
    // The stored amount is an int and the fraction is cut off, not rounded: 100.9 becomes 100.
    QTest::newRow("roulette fraction") << Game::Roulette << 100.9 << false << "lp" << 100;
    QTest::newRow("sic bo") << Game::SicBo << 1000000.0 << false << "sb" << 1000000;
    // NaN has no int value, and converting it directly is undefined in C++, so it has to be caught
    // and stored as 0.
    QTest::newRow("not a number") << Game::SicBo << std::nan("") << false << "sb" << 0;
}

void TestTableMain::chipMemory() {
    QFETCH(Game, kind);
    QFETCH(double, chip);
    QFETCH(bool, max);
    QFETCH(QString, family);
    QFETCH(int, stored);

    TableHost host(kind);
    Menu& m = host.menu();
    // None of the rows stores -1, so a field that still holds it afterwards was not written. This
    // is how writes to the wrong family show up.
    m.bjlWhileMoney = m.lpWhileMoney = m.sbWhileMoney = -1;
    host.whileMoney = chip;
    host.bMaxFlag = max;
    host.setWhileMoney();
    const int bjl = family == "bjl" ? stored : -1;
    const int lp = family == "lp" ? stored : -1;
    const int sb = family == "sb" ? stored : -1;
    QCOMPARE(m.bjlWhileMoney, bjl);
    QCOMPARE(m.lpWhileMoney, lp);
    QCOMPARE(m.sbWhileMoney, sb);
    // A max flag may be set only in the family of the current game; the other two have to stay
    // false.
    QCOMPARE(m.bjlBMax, family == "bjl" && max);
    QCOMPARE(m.lpBMax, family == "lp" && max);
    QCOMPARE(m.sbBMax, family == "sb" && max);
}

using lt::test::ProbeModule;

void TestTableMain::backToLobby() {
    ManualClock clock;
    TableHost host(Game::Baccarat);
    Menu& menu = host.menu();
    QStringList log;
    // Probe modules replace the real screens and write their starts and stops to the shared log,
    // which makes the order of the switch visible.
    for (const char* name : {"select_tb", "tb_bjl"})
        ModuleRegistry::add(name, [&log, name](Menu& m) { return new ProbeModule(name, m, log); });
    // The name is set first because addModuleHandler takes no argument and opens the module that
    // the menu currently names.
    menu._moduleName = "tb_bjl";
    menu.addModuleHandler();
    clock.frames(3);
    QVERIFY(menu.currentModule());
    QCOMPARE(menu.currentModule()->name(), QString("tb_bjl"));

    TableMain::leaveForLobby(menu);
    // The target name changes immediately, while the module itself is replaced during the frames
    // that follow.
    QCOMPARE(menu._moduleName, QString("select_tb"));
    clock.frames(3);
    QVERIFY(menu.currentModule());
    QCOMPARE(menu.currentModule()->name(), QString("select_tb"));
    // The old table must stop before the lobby starts, and neither step may happen twice.
    QCOMPARE(log, (QStringList{"start tb_bjl", "stop tb_bjl", "start select_tb"}));
}

void TestTableMain::numberTextShows_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    // The sign of a negative zero is dropped, so a balance that ends at -0.0 does not show as
    // "-0".
    QTest::newRow("minus zero") << -0.0 << "0";
    QTest::newRow("whole") << 150.0 << "150";
    QTest::newRow("fraction") << 150.5 << "150.5";
    QTest::newRow("negative") << -3.25 << "-3.25";
    // The text has the fewest digits that still read back as the same double. The sum of 0.1 and
    // 0.2 is not the double nearest 0.3, so it needs seventeen digits.
    QTest::newRow("shortest digits") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("one tenth") << 0.1 << "0.1";
    QTest::newRow("large whole") << 123456789012.0 << "123456789012";
    QTest::newRow("1e20 without exponent") << 1e20 << "100000000000000000000";
    // Plain digits run up to, but not including, 1e21; from there on an exponent with an explicit
    // sign is used.
    QTest::newRow("1e21 with exponent") << 1e21 << "1e+21";
    QTest::newRow("1.5e300") << 1.5e300 << "1.5e+300";
    QTest::newRow("small without exponent") << 0.000001 << "0.000001";
    // Below 0.000001 the exponent form starts, without the padding zero that printf would write as
    // 1e-07.
    QTest::newRow("small with exponent") << 1e-7 << "1e-7";
    QTest::newRow("small with digits") << 1.25e-7 << "1.25e-7";
    QTest::newRow("not a number") << std::nan("") << "NaN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    QTest::newRow("largest") << std::numeric_limits<double>::max() << "1.7976931348623157e+308";
    // The smallest denormal is about 4.94e-324, yet the single digit 5 already identifies it.
    QTest::newRow("smallest") << std::numeric_limits<double>::denorm_min() << "5e-324";
}

void TestTableMain::numberTextShows() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberText(value), text);
}

// The module of each game, sic bo at table 31 until set.
void TestTableMain::moduleAndTable_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("tbid");
    QTest::newRow("baccarat") << Game::Baccarat << "tb_bjl" << 0;
    QTest::newRow("dragon tiger") << Game::DragonTiger << "tb_lh" << 0;
    QTest::newRow("roulette") << Game::Roulette << "tb_lp" << 0;
    QTest::newRow("sic bo") << Game::SicBo << "tb_sb" << 31;
}

void TestTableMain::moduleAndTable() {
    QFETCH(Game, kind);
    QFETCH(QString, module);
    QFETCH(int, tbid);
    TableHost host(kind);
    QCOMPARE(host.moduleName(), module);
    // Read straight after construction, so this is the default the host has before a table is
    // chosen.
    QCOMPARE(host.tbid, tbid);
    // setZXHnum reaches the screen with its seven counts, missing ones as 0.
    host.setZXHnum(5, 4, 1);
    // Three counts go in and seven come out: 5,4,1 followed by four zeros, so the screen does not
    // have to deal with a shorter list.
    QCOMPARE(host.calls.last(), QString("setZXHnum 5,4,1,0,0,0,0"));
}

// Sets up a full application object, unlike the appless main, for the clips, buttons and posted
// events used above.
QTEST_MAIN(TestTableMain)
#include "test_tablemain.moc"
