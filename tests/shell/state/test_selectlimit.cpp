/*
 * Exercises how entering a table picks its module name and copies one numbered limit set into the
 * session's named limit fields. Each test builds a fresh SessionState, puts sets into
 * root_taihong_array and a table id into tb_id, then calls selectLimit and reads back the result,
 * _moduleName and the limits. The sets and tb_id must be in place before the call, since
 * selectLimit takes only the session and a set number. entryRow gives the expected module, default
 * set, keep field and field list for an id. Refused calls are checked as closely as successful
 * ones: they must leave the session as it was.
 */
#include "games/spots.h"
#include "shell/state/selectlimit.h"
#include "shell/state/session.h"

#include <QtTest>

using lt::Game;
using lt::SessionState;
namespace spots = lt::spots;

namespace {

// Set n holds n * 100 + i at index i, 24 values: enough for every game.
void fillSets(SessionState& s) {
    // The keys of root_taihong_array run from 1 to 33, and at() throws UnknownField outside them,
    // so the bounds must match exactly. Indexes stay below 100, so sets cannot overlap: set 3
    // holds 300 to 323, and a limit of 502 can only be set 5, index 2.
    for (int n = 1; n <= 33; ++n) {
        QStringList set;
        for (int i = 0; i < 24; ++i) set << QString::number(n * 100 + i);
        s.root_taihong_array.at(n) = set;
    }
}

// Joins the fields of all four games, so that a check over this list also notices a value written
// into a game that was not entered.
QStringList allLimitFields() {
    return spots::limitFields(Game::Baccarat) + spots::limitFields(Game::DragonTiger) +
           spots::limitFields(Game::Roulette) + spots::limitFields(Game::SicBo);
}

// Maps the short tag of a data row to its field list. Any tag other than the three tested here,
// "sb" included, gets the sic bo list.
const QStringList& gameFields(const QString& game) {
    if (game == "bjl") return spots::limitFields(Game::Baccarat);
    if (game == "lh") return spots::limitFields(Game::DragonTiger);
    if (game == "lp") return spots::limitFields(Game::Roulette);
    return spots::limitFields(Game::SicBo);
}

}  // namespace

class TestSelectLimit : public QObject {
    Q_OBJECT
private slots:
    // Every table id: module, set taken (0: none), fields filled; keep = a set was applied before.
    void entryTable_data() {
        // The columns are fetched by name in entryTable, but each row streams its values in this
        // order, so a new column must be added at the same place in every row.
        QTest::addColumn<int>("tbId");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("keepField");  // set to 7 before the call; "" for none
        QTest::addColumn<QString>("module");     // expected _moduleName and result
        QTest::addColumn<int>("set");            // set copied, 0 for none
        QTest::addColumn<QString>("game");       // fields the set fills
        QTest::addColumn<int>("count");          // how many of them

        // With n = 0 the default set is copied, unless the row's keep field is already non-zero;
        // then nothing is copied and only the module changes.
        for (int id : {1, 2, 3, 4}) {
            QTest::addRow("%d default", id) << id << false << 0 << ""
                                            << "tb_bjl" << 1 << "bjl" << 12;
            QTest::addRow("%d keep", id) << id << false << 0 << "money_zx_up"
                                         << "tb_bjl" << 0 << "bjl" << 0;
        }
        QTest::newRow("2 set 3") << 2 << false << 3 << ""
                                 << "tb_bjl" << 3 << "bjl" << 12;
        // An explicit set number wins over the keep rule: money_zx_up holds 7 before the call and
        // must end up with its value from set 2.
        QTest::newRow("1 set 2 over keep") << 1 << false << 2 << "money_zx_up"
                                           << "tb_bjl" << 2 << "bjl" << 12;
        QTest::newRow("8 multi default") << 8 << true << 0 << ""
                                         << "tb_bjl_multi" << 1 << "bjl" << 12;
        QTest::newRow("8 multi keep") << 8 << true << 0 << "money_zx_up"
                                      << "tb_bjl_multi" << 0 << "bjl" << 0;
        // Table 8 has no multi module of its own accord: the module follows multiFlag, as the next
        // row shows with table 1.
        QTest::newRow("8 single") << 8 << false << 0 << ""
                                  << "tb_bjl" << 1 << "bjl" << 12;
        QTest::newRow("1 multi set 4") << 1 << true << 4 << ""
                                       << "tb_bjl_multi" << 4 << "bjl" << 12;
        QTest::newRow("5 default") << 5 << false << 0 << ""
                                   << "tb_lh" << 5 << "lh" << 6;
        QTest::newRow("5 set 7") << 5 << false << 7 << ""
                                 << "tb_lh" << 7 << "lh" << 6;
        QTest::newRow("5 keep") << 5 << false << 0 << "lhLimit_up"
                                << "tb_lh" << 0 << "lh" << 0;
        // The keep test looks at the entered game's own field. A baccarat limit left from an
        // earlier table must not stop set 5 from loading, and it stays at 7 itself.
        QTest::newRow("5 keeps not on money_zx_up") << 5 << false << 0 << "money_zx_up"
                                                    << "tb_lh" << 5 << "lh" << 6;
        // The multi flag changes the module only for the baccarat tables; here the result equals
        // the single one.
        QTest::newRow("5 multi") << 5 << true << 0 << ""
                                 << "tb_lh" << 5 << "lh" << 6;
        QTest::newRow("21 default") << 21 << false << 0 << ""
                                    << "tb_lp" << 9 << "lp" << 16;
        QTest::newRow("21 set 12") << 21 << false << 12 << ""
                                   << "tb_lp" << 12 << "lp" << 16;
        QTest::newRow("21 keep") << 21 << false << 0 << "lpLimit_35_up"
                                 << "tb_lp" << 0 << "lp" << 0;
        // For roulette the field that decides is lpLimit_35_up, so a value in lpLimit_up alone
        // does not hold back set 9.
        QTest::newRow("21 keeps not on lpLimit_up") << 21 << false << 0 << "lpLimit_up"
                                                    << "tb_lp" << 9 << "lp" << 16;
        QTest::newRow("31 default") << 31 << false << 0 << ""
                                    << "tb_sb" << 13 << "sb" << 24;
        QTest::newRow("31 set 16") << 31 << false << 16 << ""
                                   << "tb_sb" << 16 << "sb" << 24;
        QTest::newRow("31 keep") << 31 << false << 0 << "sbLimit_up"
                                 << "tb_sb" << 0 << "sb" << 0;
        QTest::newRow("51 default") << 51 << false << 0 << ""
                                    << "tb_fish" << 17 << "bjl" << 12;
        QTest::newRow("51 keep") << 51 << false << 0 << "money_zx_up"
                                 << "tb_fish" << 0 << "bjl" << 0;
        QTest::newRow("52 default") << 52 << false << 0 << ""
                                    << "tb_sedie" << 21 << "bjl" << 12;
        QTest::newRow("53 default") << 53 << false << 0 << ""
                                    << "tb_sedie2" << 25 << "bjl" << 12;
        QTest::newRow("53 multi") << 53 << true << 0 << ""
                                  << "tb_sedie2" << 25 << "bjl" << 12;
        // This table takes only the first four baccarat fields: set 29 gives 2900 to 2903 and the
        // other eight stay 0.
        QTest::newRow("54 default") << 54 << false << 0 << ""
                                    << "tb_douji" << 29 << "bjl" << 4;
        QTest::newRow("54 set 30") << 54 << false << 30 << ""
                                   << "tb_douji" << 30 << "bjl" << 4;
        // These ids have a module but no limit fields, so even the explicit n = 3 copies nothing.
        for (int id : {80, 81, 82, 83, 85, 86, 87, 88, 89, 90})
            QTest::addRow("%d", id) << id << false << 3 << ""
                                    << "tb_bjlvip" << 0 << "bjl" << 0;
        // Ids without a row leave the module name alone and return it. The expected "tb_lp" is
        // simply the name that entryTable sets before the call.
        for (int id : {0, 6, 50, 55, 61, 79, 84, 91})
            QTest::addRow("%d no row", id) << id << false << 2 << ""
                                           << "tb_lp" << 0 << "bjl" << 0;
    }
    void entryTable() {
        QFETCH(int, tbId);
        QFETCH(bool, multi);
        QFETCH(int, n);
        QFETCH(QString, keepField);
        QFETCH(QString, module);
        QFETCH(int, set);
        QFETCH(QString, game);
        QFETCH(int, count);
        SessionState s;
        fillSets(s);
        s.tb_id = tbId;
        s.multiFlag = multi;
        s._moduleName = "tb_lp";
        // 7 cannot come from fillSets, whose smallest value is 100, so a 7 afterwards proves that
        // the field was left untouched.
        if (!keepField.isEmpty()) s.limit(keepField) = 7;

        QCOMPARE(lt::selectLimit(s, n), std::optional<QString>(module));
        QCOMPARE(s._moduleName, module);
        QCOMPARE(s.tb_id, tbId);
        QCOMPARE(s.multiFlag, multi);

        // A count of 0 gives an empty list, so rows that copy nothing expect no field to be
        // filled.
        const QStringList filled = gameFields(game).mid(0, count);
        for (const QString& f : allLimitFields()) {
            const int i = filled.indexOf(f);
            // A filled field is checked first, so an overwritten keep field must show the new
            // value. For "5 set 7" the field at index 2 expects 702; a field that is neither
            // filled nor the keep field expects 0.
            const double expected = i >= 0 ? set * 100 + i : f == keepField ? 7 : 0;
            QCOMPARE(s.limit(f), expected);
        }
    }

    void entryRowOfTheGames() {
        QCOMPARE(lt::entryRow(3, false)->keepField, QString("money_zx_up"));
        QCOMPARE(lt::entryRow(31, false)->defaultSet, 13);
        QCOMPARE(lt::entryRow(54, true)->fields.size(), 4);
        // An id with an empty field list still has a row, unlike 84, which has none. selectLimit
        // treats the two differently: the first changes the module, the second does not.
        QVERIFY(lt::entryRow(85, false)->fields.isEmpty());
        QVERIFY(!lt::entryRow(84, false));
    }

    // The set chosen: what counts as missing, and what is applied.
    void setContents_data() {
        QTest::addColumn<int>("tbId");
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("warning");  // expected trace, "" for none

        QStringList twelve;
        // Twelve different values, 1000 down to 989, so a value copied to the wrong field would
        // show.
        for (int i = 0; i < 12; ++i) twelve << QString::number(1000 - i);
        QTest::newRow("missing") << 1 << QStringList{} << false << "";
        // An empty first value marks the whole set as missing, which is refused without a warning;
        // the "0" in the next row is a real value and is applied.
        QTest::newRow("first value empty") << 1 << (QStringList{""} + twelve.mid(1)) << false << "";
        QTest::newRow("first value 0") << 1 << (QStringList{"0"} + twelve.mid(1)) << true << "";
        // Index 5 is replaced, not removed, so the length stays 12 and only the content differs.
        QTest::newRow("empty value later gives 0")
            << 1 << (twelve.mid(0, 5) << "" << twelve.mid(6)) << true << "";
        // Surplus values are ignored: of these 24 only the first 12 are read.
        QTest::newRow("longer than needed") << 1 << (twelve + twelve) << true << "";
        QTest::newRow("one value short") << 1 << twelve.mid(0, 11) << false << "has 11 values";
        QTest::newRow("not a number")
            << 1 << (twelve.mid(0, 3) << "1,000" << twelve.mid(4)) << false << "is not a finite number";
        // 1e309 and the 400 nines exceed the range of a double (about 1.8e308), while NaN and
        // Infinity are spellings a number parser may accept. All must be refused as limits. The
        // row name is cut to 12 characters because of the long one.
        for (const QString& bad :
             {QString("NaN"), QString("Infinity"), QString("1e309"), QString("-1e309"), QString(400, '9')})
            QTest::addRow("not finite: %s", qPrintable(bad.left(12)))
                << 1 << (twelve.mid(0, 7) << bad << twelve.mid(8)) << false << "is not a finite number";
        // The length needed depends on the game: twelve values are enough for baccarat, but sic bo
        // needs 24.
        QTest::newRow("sic bo short") << 31 << twelve << false << "has 12 values";
        QTest::newRow("sic bo missing") << 31 << QStringList{} << false << "";
        QTest::newRow("dragon tiger exact") << 5 << twelve.mid(0, 6) << true << "";
        QTest::newRow("douji four") << 54 << twelve.mid(0, 4) << true << "";
    }
    void setContents() {
        QFETCH(int, tbId);
        QFETCH(QStringList, set);
        QFETCH(bool, applied);
        QFETCH(QString, warning);
        SessionState s;
        s.tb_id = tbId;
        const lt::EntryRow row = *lt::entryRow(tbId, false);
        // The set goes under the table's default number, because the call below passes n = 0 and
        // would not look at another one.
        s.root_taihong_array.at(row.defaultSet) = set;
        // Must be registered before the call. Qt also fails the test if the expected warning never
        // comes, so this checks that it is given.
        if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));

        const std::optional<QString> r = lt::selectLimit(s, 0);
        if (!applied) {
            QCOMPARE(r, std::nullopt);
            QCOMPARE(s._moduleName, QString("select_tb"));
            // No field may be written before the whole set has been checked. In "not a number"
            // three good values precede the bad one, and they too must not arrive.
            for (const QString& f : allLimitFields()) QCOMPARE(s.limit(f), 0.0);
            return;
        }
        QCOMPARE(r, std::optional<QString>(row.module));
        QCOMPARE(s._moduleName, row.module);
        for (int i = 0; i < row.fields.size(); ++i) {
            const double expected = set.at(i).isEmpty() ? 0 : set.at(i).toDouble();
            QCOMPARE(s.limit(row.fields.at(i)), expected);
        }
    }

    // Roulette sets present, sic bo's missing: roulette can be entered, sic bo not until a set arrives.
    void gameWithoutSetsStaysOut() {
        SessionState s;
        fillSets(s);
        s.root_taihong_array.at(13) = {};
        s.tb_id = 21;
        QCOMPARE(lt::selectLimit(s), std::optional<QString>("tb_lp"));
        s.tb_id = 31;
        QCOMPARE(lt::selectLimit(s), std::nullopt);
        // The refused entry keeps the name from the roulette entry, not the session's initial one.
        QCOMPARE(s._moduleName, QString("tb_lp"));
        QCOMPARE(s.limit("sbLimit_up"), 0.0);
        QCOMPARE(lt::selectLimit(s, 14), std::optional<QString>("tb_sb"));
        QCOMPARE(s.limit("sbLimit_up"), 1400.0);
    }

    // A chosen set lasts per game: later entries with n = 0 keep it.
    void chosenSetLasts() {
        SessionState s;
        fillSets(s);
        s.tb_id = 2;
        QCOMPARE(lt::selectLimit(s, 3), std::optional<QString>("tb_bjl"));
        // Set 1 is the default of table 1. If the second entry reloaded it, the limits would read
        // 1 instead of the values from set 3.
        s.root_taihong_array.at(1) = {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"};
        s.tb_id = 1;
        QCOMPARE(lt::selectLimit(s), std::optional<QString>("tb_bjl"));
        QCOMPARE(s.limit("money_up"), 300.0);
        // The last of the twelve fields, index 11 of set 3, so the whole set was kept and not just
        // the field that decides.
        QCOMPARE(s.limit("money_x_down"), 311.0);
    }

    void setNumberOutsideTheSets() {
        SessionState s;
        fillSets(s);
        s.tb_id = 5;
        // Set 34 does not exist. The exception must leave before the module or a limit changes,
        // which the next two checks confirm.
        QVERIFY_THROWS_EXCEPTION(lt::UnknownField, lt::selectLimit(s, 34));
        QCOMPARE(s._moduleName, QString("select_tb"));
        QCOMPARE(s.limit("lhLimit_up"), 0.0);
    }
};

// No application object is created; these tests call plain functions and need no event loop.
QTEST_APPLESS_MAIN(TestSelectLimit)
#include "test_selectlimit.moc"
