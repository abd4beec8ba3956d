// Table entry end to end: Menu::selectLimit with every table id, the limits it leaves and the module it
// switches to, against a registry of modules that record their lifecycle.
#include "games/spots.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "shell/state/selectlimit.h"
#include "support/client/clientrig.h"
#include "support/shell/probemodule.h"

#include <QtTest>

using namespace lt;
using lt::test::ProbeModule;

namespace {

// Every module name a table id can lead to, ours and those outside this system.
const QStringList kModules{"select_tb", "tb_bjl",   "tb_bjl_multi", "tb_lh",    "tb_lp",    "tb_sb",
                           "tb_fish",   "tb_sedie", "tb_sedie2",    "tb_douji", "tb_bjlvip"};

// Set n holds n * 1000 + i + 1 at index i: every value above 0, every set told apart.
QStringList setValues(int n) {
    QStringList set;
    for (int i = 0; i < 24; ++i) set << QString::number(n * 1000 + i + 1);
    return set;
}

QStringList allLimitFields() {
    return spots::limitFields(Game::Baccarat) + spots::limitFields(Game::DragonTiger) +
           spots::limitFields(Game::Roulette) + spots::limitFields(Game::SicBo);
}

}  // namespace

class TestTableEntry : public QObject {
    Q_OBJECT

    struct Rig : test::ClientRig {
        QStringList log;
        // probes: every module name records into log; otherwise only the lobby does.
        explicit Rig(bool probes = true) {
            for (const QString& n : probes ? kModules : QStringList{"select_tb"})
                ModuleRegistry::add(n, [this, n](Menu& m) { return new ProbeModule(n, m, log); });
            fillLimitSets(setValues);
            menu->addModuleHandler();  // the lobby
            settle();
            log.clear();
        }
    };

private slots:
    // Which module each entry loads, and which set it leaves in the game's limits.
    void everyTableId_data() {
        QTest::addColumn<int>("tbId");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("chosenBefore");  // a set was applied to the game before (keep field set)
        QTest::addColumn<QString>("module");     // module started after the switch
        QTest::addColumn<int>("set");            // set in the game's limits afterwards; 0: untouched

        for (int id : {1, 2, 3, 4}) {
            QTest::addRow("%d default", id) << id << false << 0 << false << "tb_bjl" << 1;
            QTest::addRow("%d keep", id) << id << false << 0 << true << "tb_bjl" << 0;
            QTest::addRow("%d row 3", id) << id << false << 3 << true << "tb_bjl" << 3;
        }
        QTest::newRow("8 multi default") << 8 << true << 0 << false << "tb_bjl_multi" << 1;
        QTest::newRow("8 multi keep") << 8 << true << 0 << true << "tb_bjl_multi" << 0;
        QTest::newRow("2 multi row 2") << 2 << true << 2 << false << "tb_bjl_multi" << 2;
        QTest::newRow("5 default") << 5 << false << 0 << false << "tb_lh" << 5;
        QTest::newRow("5 keep") << 5 << false << 0 << true << "tb_lh" << 0;
        QTest::newRow("5 row 4 of the chooser") << 5 << false << 8 << false << "tb_lh" << 8;
        QTest::newRow("21 default") << 21 << false << 0 << false << "tb_lp" << 9;
        QTest::newRow("21 keep") << 21 << false << 0 << true << "tb_lp" << 0;
        QTest::newRow("21 row 2 of the chooser") << 21 << false << 10 << true << "tb_lp" << 10;
        QTest::newRow("31 default") << 31 << false << 0 << false << "tb_sb" << 13;
        QTest::newRow("31 keep") << 31 << false << 0 << true << "tb_sb" << 0;
        QTest::newRow("31 row 4 of the chooser") << 31 << false << 16 << false << "tb_sb" << 16;
        QTest::newRow("51 default") << 51 << false << 0 << false << "tb_fish" << 17;
        QTest::newRow("52 default") << 52 << false << 0 << false << "tb_sedie" << 21;
        QTest::newRow("53 keep") << 53 << false << 0 << true << "tb_sedie2" << 0;
        QTest::newRow("54 default") << 54 << false << 0 << false << "tb_douji" << 29;
        for (int id : {80, 81, 82, 83, 85, 86, 87, 88, 89, 90})
            QTest::addRow("%d", id) << id << false << 2 << false << "tb_bjlvip" << 0;
        // No row: the module on screen is removed and built again.
        for (int id : {84, 61, 0})
            QTest::addRow("%d no row", id) << id << false << 2 << false << "select_tb" << 0;
    }
    void everyTableId() {
        QFETCH(int, tbId);
        QFETCH(bool, multi);
        QFETCH(int, n);
        QFETCH(bool, chosenBefore);
        QFETCH(QString, module);
        QFETCH(int, set);
        Rig r;
        QPointer<ScreenModule> lobby = r.menu->currentModule();
        const std::optional<EntryRow> row = entryRow(tbId, multi);
        if (chosenBefore) r.menu->limit(row->keepField) = 7;
        r.menu->tb_id = tbId;
        r.menu->multiFlag = multi;

        r.menu->selectLimit(n);
        QCOMPARE(r.log, QStringList({"stop select_tb"}));
        QVERIFY(r.menu->isLoading());
        r.clock.frames(2);
        QCOMPARE(r.log, QStringList({"stop select_tb", "start " + module}));
        QCOMPARE(r.current(), module);
        QVERIFY(lobby.isNull());  // the old module is gone, the new one built afresh
        QCOMPARE(r.menu->_moduleName, module);

        const QStringList filled = set && row ? row->fields : QStringList();
        for (const QString& f : allLimitFields()) {
            const int i = int(filled.indexOf(f));
            const double untouched = chosenBefore && f == row->keepField ? 7 : 0;
            QCOMPARE(r.menu->limit(f), i >= 0 ? setValues(set).at(i).toDouble() : untouched);
        }
    }

    // A set that selectLimit cannot apply leaves the player where he is: no switch, nothing written.
    void unfitSetStaysOnScreen_data() {
        QTest::addColumn<int>("tbId");
        QTest::addColumn<int>("n");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing") << 31 << 0 << QStringList() << "";
        QTest::newRow("first value empty") << 5 << 6 << QStringList{"", "10", "1", "1", "1", "1"} << "";
        QTest::newRow("short") << 21 << 11 << setValues(11).mid(0, 15) << "has 15 values";
        QTest::newRow("not a number")
            << 1 << 2 << (QStringList{"10", "n/a"} + setValues(2).mid(2)) << "not a finite number";
    }
    void unfitSetStaysOnScreen() {
        QFETCH(int, tbId);
        QFETCH(int, n);
        QFETCH(QStringList, set);
        QFETCH(QString, warning);
        Rig r;
        QPointer<ScreenModule> lobby = r.menu->currentModule();
        const int setNo = n ? n : entryRow(tbId, false)->defaultSet;
        r.menu->root_taihong_array.at(setNo) = set;
        r.menu->tb_id = tbId;
        if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        r.menu->selectLimit(n);
        r.clock.frames(3);
        QVERIFY(r.log.isEmpty());
        QVERIFY(lobby);
        QCOMPARE(r.menu->currentModule(), lobby.data());
        QCOMPARE(r.menu->_moduleName, QString("select_tb"));
        QCOMPARE(r.menu->tb_id, tbId);  // the caller's write stays
        for (const QString& f : allLimitFields()) QCOMPARE(r.menu->limit(f), 0.0);
    }

    // The build's own modules: the four table screens are placeholders with a way back, and a module this
    // build does not carry ends in the lobby. The chosen set lasts per game over the visits.
    void placeholdersAndBack() {
        Rig r(false);
        // The registry is shared by the whole test: a factory that makes nothing stands for a module this
        // build does not carry.
        for (const char* n : {"tb_bjl_multi", "tb_fish", "tb_bjlvip"})
            ModuleRegistry::add(n, [](Menu&) -> ScreenModule* { return nullptr; });
        for (const char* n : {"tb_bjl", "tb_lh", "tb_lp", "tb_sb"})
            ModuleRegistry::add(n, [n](Menu& m) { return new PlaceholderScreen(n, m); });

        struct Step {
            int tbId;
            int n;
            QString screen;  // the screen entered
            int set;         // set in the game's limits then
        };
        const QList<Step> steps{{2, 3, "tb_bjl", 3},   {1, 0, "tb_bjl", 3},  {5, 0, "tb_lh", 5},
                                {21, 12, "tb_lp", 12}, {31, 0, "tb_sb", 13}, {3, 0, "tb_bjl", 3},
                                {5, 7, "tb_lh", 7},    {5, 0, "tb_lh", 7}};
        for (const Step& s : steps) {
            r.menu->tb_id = s.tbId;
            r.menu->selectLimit(s.n);
            r.clock.frames(2);
            auto* screen = qobject_cast<PlaceholderScreen*>(r.menu->currentModule());
            QVERIFY2(screen, qPrintable(QString("table %1").arg(s.tbId)));
            QCOMPARE(screen->name(), s.screen);
            const QStringList fields = entryRow(s.tbId, false)->fields;
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(r.menu->limit(fields.at(i)), setValues(s.set).at(i).toDouble());
            QVERIFY(test::clickAt(screen, "backBtn"));
            r.clock.frames(2);
            QCOMPARE(r.current(), QString("select_tb"));
        }
        QCOMPARE(r.log.count("start select_tb"), steps.size());

        // a module the build does not carry: the lobby again
        r.menu->tb_id = 85;
        r.menu->selectLimit(0);
        r.clock.frames(4);
        QCOMPARE(r.current(), QString("select_tb"));
        QCOMPARE(r.menu->_moduleName, QString("select_tb"));
    }
};

QTEST_MAIN(TestTableEntry)
#include "test_tableentry.moc"
