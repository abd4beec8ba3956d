/*
 * Checks the table catalogue and the data hung on it: which table ids exist, which game and module
 * each leads to, its limit fields, lobby place and phone, and the endpoints and betting spots of
 * the games. The expected values are written out here as literals, so a changed catalogue entry
 * fails until the literal is changed with it. Larger checks come as a _data slot whose rows Qt
 * Test feeds one by one to the slot of the same name. Other slots walk the whole catalogue to
 * check rules between rows, such as rising ids and limit sets that don't overlap. The slots only
 * read the shared tables, so they can run in any order.
 */
#include "games/catalogue.h"
#include "games/gamefacts.h"
#include "games/spots.h"

#include <QSet>
#include <QtTest>

using lt::Game;
using lt::TableRow;
namespace spots = lt::spots;

// Test columns keep their values by meta type, so Game has to be declared as one before
// addColumn<Game> and QFETCH(Game, ...) can use it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(lt::Game)

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Values are streamed in the order of the addColumn calls and must match their types exactly,
    // since Qt Test checks both at run time. A new column therefore needs a value in every row
    // below. A base or tile of -1 and a plate of 0 mark a table that has none.
    void entry_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("keep");
        QTest::addColumn<int>("defaultSet");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("plate");
        QTest::newRow("baccarat 1") << 1 << false << "tb_bjl"
                                    << "money_zx_up" << 1 << 12 << 0 << 0 << 1;
        QTest::newRow("baccarat 2 multi") << 2 << true << "tb_bjl_multi"
                                          << "money_zx_up" << 1 << 12 << 0 << 1 << 2;
        QTest::newRow("baccarat 3") << 3 << false << "tb_bjl"
                                    << "money_zx_up" << 1 << 12 << 0 << 2 << 3;
        // Table 4 opens the same module with the same limits as 1 to 3, but has no limit base,
        // lobby tile or plate.
        QTest::newRow("baccarat 4") << 4 << false << "tb_bjl"
                                    << "money_zx_up" << 1 << 12 << -1 << -1 << 0;
        QTest::newRow("dragon tiger 5") << 5 << false << "tb_lh"
                                        << "lhLimit_up" << 5 << 6 << 4 << 5 << 4;
        // The same id as the row above with multi set: only entryModule sees the flag, and for
        // this table it must give the same module either way. Compare ids 1 and 2, where the flag
        // leads to tb_bjl_multi.
        QTest::newRow("dragon tiger ignores multi") << 5 << true << "tb_lh"
                                                    << "lhLimit_up" << 5 << 6 << 4 << 5 << 4;
        QTest::newRow("multi room 8") << 8 << true << "tb_bjl_multi"
                                      << "money_zx_up" << 1 << 12 << -1 << -1 << 0;
        QTest::newRow("roulette 21") << 21 << false << "tb_lp"
                                     << "lpLimit_35_up" << 9 << 16 << 8 << 3 << 0;
        QTest::newRow("sic bo 31") << 31 << false << "tb_sb"
                                   << "sbLimit_up" << 13 << 24 << 12 << 4 << 0;
        QTest::newRow("fish 51") << 51 << false << "tb_fish"
                                 << "money_zx_up" << 17 << 12 << -1 << -1 << 0;
        QTest::newRow("sedie 52") << 52 << false << "tb_sedie"
                                  << "money_zx_up" << 21 << 12 << -1 << -1 << 0;
        QTest::newRow("sedie2 53") << 53 << true << "tb_sedie2"
                                   << "money_zx_up" << 25 << 12 << -1 << -1 << 0;
        QTest::newRow("douji 54, four fields") << 54 << false << "tb_douji"
                                               << "money_zx_up" << 29 << 4 << -1 << -1 << 0;
        // An empty keep field goes with a default set of 0 and no limit fields, and entry() then
        // skips its last check.
        QTest::newRow("vip 80, no limits") << 80 << false << "tb_bjlvip"
                                           << "" << 0 << 0 << -1 << -1 << 0;
        QTest::newRow("vip 90, no limits") << 90 << true << "tb_bjlvip"
                                           << "" << 0 << 0 << -1 << -1 << 0;
    }
    void entry() {
        QFETCH(int, id);
        QFETCH(bool, multi);
        QFETCH(QString, module);
        QFETCH(QString, keep);
        QFETCH(int, defaultSet);
        QFETCH(int, fields);
        QFETCH(int, base);
        QFETCH(int, tile);
        QFETCH(int, plate);
        const TableRow* r = lt::tableRow(id);
        // QVERIFY leaves the slot when the row is null, so the lines below can dereference it.
        QVERIFY(r);
        QCOMPARE(r->id, id);
        QCOMPARE(r->entryModule(multi), module);
        QCOMPARE(r->keepField, keep);
        QCOMPARE(r->defaultSet, defaultSet);
        QCOMPARE(int(r->limitFields.size()), fields);
        QCOMPARE(r->limitBase, base);
        QCOMPARE(r->lobbyTile, tile);
        QCOMPARE(r->plate, plate);
        // The field to keep must be one of the table's own limit fields.
        if (!keep.isEmpty()) QVERIFY(r->limitFields.contains(keep));
    }

    void unknownIdsHaveNoRow() {
        // The ids are mostly the neighbours of real ones, such as 20 and 22 around 21, plus zero
        // and a negative. A lookup that falls back to the nearest row or matches a range would
        // fail here.
        for (int id : {0, 6, 7, 9, 20, 22, 30, 32, 50, 55, 84, 91, -1})
            QVERIFY2(!lt::tableRow(id), qPrintable(QString::number(id)));
        // An unknown id gives no game at all, not a default one.
        QCOMPARE(lt::gameOfTable(84), std::nullopt);
    }

    void idsAreUniqueAndAscending() {
        // One strict comparison proves both rules, because a repeated id is not greater than the
        // last. Starting at -1 also rules out negative ids.
        int last = -1;
        for (const TableRow& r : lt::tableCatalogue()) {
            QVERIFY(r.id > last);
            last = r.id;
        }
    }

    // The lobby's six tiles, each in its own slot, and the four plates of its card tables.
    void lobbyLayout() {
        // The order is that of the tile slots, not of the ids: table 5 comes last because its tile
        // is 5, while 21 and 31 have tiles 3 and 4.
        QCOMPARE(lt::lobbyTables(), (QList<int>{1, 2, 3, 21, 31, 5}));
        // A round trip: the table found for plate k must itself carry plate k. The result is
        // dereferenced unchecked, so a plate without a table would crash the test, not just fail
        // it.
        for (int k = 1; k <= 4; ++k) QCOMPARE(lt::tableRow(lt::plateTable(k))->plate, k);
        QCOMPARE(lt::plateTable(4), 5);
        // Plates run from 1 to 4; a number on either side gives 0, which is no table's id.
        QCOMPARE(lt::plateTable(0), 0);
        QCOMPARE(lt::plateTable(5), 0);
        // The chooser offers sets base + 1..4: one base per game, the games' sets apart, within 1..33.
        QMap<Game, int> bases;
        for (int id : lt::lobbyTables()) {
            const TableRow* r = lt::tableRow(id);
            QVERIFY(r->limitBase >= 0 && r->limitBase + 4 <= 33);
            // The first table of a game is compared with its own base, as value() falls back to
            // the default, and so passes. Later tables of that game are compared with the base
            // stored before: 2 and 3 must repeat the 0 of table 1.
            QCOMPARE(bases.value(*r->game, r->limitBase), r->limitBase);
            bases.insert(*r->game, r->limitBase);
        }
        // Six tables leave four entries, because tables 1, 2 and 3 share baccarat.
        QCOMPARE(bases.size(), 4);
        QList<int> b = bases.values();
        // The map returns its values in the order of the games, so they are sorted before
        // neighbours are compared.
        std::sort(b.begin(), b.end());
        // A distance of 4 is just enough: bases 0, 4, 8 and 12 give sets 1-4, 5-8, 9-12 and 13-16
        // with no overlap.
        for (int i = 1; i < b.size(); ++i) QVERIFY(b.at(i) - b.at(i - 1) >= 4);
    }

    // The lists are compared with their order, which here follows the rising ids of the catalogue,
    // so 5 comes before 21, unlike in lobbyTables(). Table 8 opens the flag but has no lines, so
    // it is missing from the second list.
    void sessionKeySets() {
        QCOMPARE(lt::tableIdsWhere([](const TableRow& r) { return r.opensFlag; }),
                 (QList<int>{1, 2, 3, 5, 8, 21, 31}));
        QCOMPARE(lt::tableIdsWhere([](const TableRow& r) { return r.hasLines; }),
                 (QList<int>{1, 2, 3, 5, 21, 31}));
        QCOMPARE(lt::tableIdsWhere([](const TableRow& r) { return r.hasSecondLine; }), (QList<int>{21, 31}));
    }

    void multiRoomAndLobbyTables() {
        QCOMPARE(lt::tableIdsWhere([](const TableRow& r) { return r.multiRoom; }), QList<int>{8});
        QCOMPARE(lt::lobbyTableOf(Game::SicBo), 31);
        QCOMPARE(lt::lobbyTableOf(Game::Roulette), 21);
        QCOMPARE(lt::lobbyTableOf(Game::DragonTiger), 5);
        // Three lobby tables play baccarat; the lookup answers with the first, 1.
        QCOMPARE(lt::lobbyTableOf(Game::Baccarat), 1);
    }

    // The baccarat lobby tables have table buttons and a service line; the multi-table room is 8.
    void tableButtonsAndPhones() {
        QCOMPARE(lt::tableIdsWhere([](const TableRow& r) { return r.tableButton; }), (QList<int>{1, 2, 3}));
        QCOMPARE(lt::tablePhone(2), QString("Tel 400-800-0102"));
        // Being a baccarat table is not enough for a phone: 4 has none. An id such as 99 also
        // gives an empty string instead of failing.
        QCOMPARE(lt::tablePhone(4), QString());
        QCOMPARE(lt::tablePhone(5), QString());
        QCOMPARE(lt::tablePhone(99), QString());
        QVERIFY(!lt::hasTableButton(5));
        QCOMPARE(lt::multiTableId(), 8);
    }

    // Endpoint names are whole: no one prefix gives them.
    void gameFacts_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QStringList>("endpoints");  // state, round ids, bet, bet money, won money, road
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("limits");  // cap, total up, total down
        QTest::newRow("baccarat") << Game::Baccarat
                                  << QStringList{"bjl_state_Mobile.jsp", "bjl_gamenum.jsp",   "bjl_bet.jsp",
                                                 "bjl_bet_money.jsp",    "bjl_won_money.jsp", "luzi.jsp"}
                                  << "help/help_b_" << QStringList{"money_zx_up", "money_up", "money_down"};
        QTest::newRow("dragon tiger")
            << Game::DragonTiger << QStringList{"lh_state.jsp",     "lh_gamenum.jsp",   "lh_bet.jsp",
                                                "lh_bet_money.jsp", "lh_won_money.jsp", "lh_luzi.jsp"}
            << "help/help_d_" << QStringList{"lhLimit_lh_up", "lhLimit_up", "lhLimit_down"};
        // For roulette and sic bo the cap and the upper total are the same field, while baccarat
        // and dragon tiger have a separate cap. Code that reads the cap must not assume the two
        // differ.
        QTest::newRow("roulette") << Game::Roulette
                                  << QStringList{"lp_state.jsp",     "lp_gamenum.jsp",   "lp_bet.jsp",
                                                 "lp_bet_money.jsp", "lp_won_money.jsp", "lp_luzi.jsp"}
                                  << "help/help_r_"
                                  << QStringList{"lpLimit_up", "lpLimit_up", "lpLimit_down"};
        QTest::newRow("sic bo") << Game::SicBo
                                << QStringList{"sb_state.jsp",     "sb_gamenum.jsp",   "sb_bet.jsp",
                                               "sb_bet_money.jsp", "sb_won_money.jsp", "sbluzi.jsp"}
                                << "help/help_s_" << QStringList{"sbLimit_up", "sbLimit_up", "sbLimit_down"};
    }
    void gameFacts() {
        QFETCH(Game, game);
        QFETCH(QStringList, endpoints);
        QFETCH(QString, rules);
        QFETCH(QStringList, limits);
        const lt::GameFacts& f = lt::gameFacts(game);
        QCOMPARE(f.game, game);
        const lt::GameEndpoints& e = f.endpoints;
        // The fields are put in a list in the order of the column's literals, so one comparison
        // covers all six and reports the index of the first that differs.
        QCOMPARE((QStringList{e.state, e.roundIds, e.bet, e.betMoney, e.wonMoney, e.road}), endpoints);
        QCOMPARE(f.rulesPagePrefix, rules);
        QCOMPARE((QStringList{f.capField, f.totalUpField, f.totalDownField}), limits);
    }

    void carriedModules() {
        QCOMPARE(lt::carriedModules(), (QStringList{"tb_bjl", "tb_lh", "tb_lp", "tb_sb"}));
        // The carried flag is tested before the game is dereferenced, because the game is optional
        // and a row may have none. A carried row must therefore always have one, and its module
        // must be that game's own.
        for (const TableRow& r : lt::tableCatalogue())
            if (r.carried) QCOMPARE(r.module, lt::gameModule(*r.game));
    }

    void games_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<Game>("game");
        // Tables 4 and 8 have no lobby tile but still belong to baccarat. addRow formats the row's
        // name from the id.
        for (int id : {1, 2, 3, 4, 8}) QTest::addRow("%d", id) << id << Game::Baccarat;
        QTest::newRow("5") << 5 << Game::DragonTiger;
        QTest::newRow("21") << 21 << Game::Roulette;
        QTest::newRow("31") << 31 << Game::SicBo;
    }
    void games() {
        QFETCH(int, id);
        QFETCH(Game, game);
        // The expected value is wrapped because QCOMPARE wants the same type on both sides; an
        // empty result then fails as a plain mismatch.
        QCOMPARE(lt::gameOfTable(id), std::optional<Game>(game));
    }

    // Every spot of a card board has one limit group whose two fields the game's limit set fills, and
    // the three orders hold the same spots.
    void cardSpots_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("count");
        QTest::newRow("baccarat") << Game::Baccarat << 7;
        QTest::newRow("dragon tiger") << Game::DragonTiger << 11;
    }
    void cardSpots() {
        QFETCH(Game, game);
        QFETCH(int, count);
        const auto& board = spots::cardBoard(game);
        QCOMPARE(int(board.size()), count);
        QStringList names;
        for (const spots::CardSpot& s : board) {
            names << s.areaName;
            // A spot stores only the stem of its limit: lhLimit_he stands for the fields
            // lhLimit_he_up and lhLimit_he_down, and both must be in the game's list.
            QVERIFY(spots::limitFields(game).contains(s.limitGroup + "_up"));
            QVERIFY(spots::limitFields(game).contains(s.limitGroup + "_down"));
        }
        QVERIFY(spots::limitFields(game).contains(spots::cardCap(game)));
        const QSet<QString> set(names.begin(), names.end());
        // The set drops repeats, so an equal size proves that no two spots share an area name.
        QCOMPARE(int(set.size()), count);
        // Compared as sets because the lists are ordered differently; the exact baccarat orders
        // are checked in baccaratOrders().
        for (const QStringList& order :
             {spots::cardBetOrder(game), spots::cardAnswerOrder(game), spots::repeatNames(game)})
            QCOMPARE(QSet<QString>(order.begin(), order.end()), set);
    }

    void baccaratOrders() {
        // Bets go out in one order and answers come back in another: the fourth place is Big here
        // but Bd in the answer. Using one list for both would credit amounts to the wrong spots.
        QCOMPARE(spots::cardBetOrder(Game::Baccarat),
                 (QStringList{"Player", "Banker", "Tie", "Big", "Small", "Pd", "Bd"}));
        QCOMPARE(spots::cardAnswerOrder(Game::Baccarat),
                 (QStringList{"Player", "Banker", "Tie", "Bd", "Pd", "Big", "Small"}));
        QStringList clickable;
        for (const spots::CardSpot& s : spots::cardBoard(Game::Baccarat))
            if (s.takesClicks) clickable << s.art;
        // Only five of the seven baccarat spots take clicks, listed here in board order.
        QCOMPARE(clickable, (QStringList{"a_1", "a_2", "a_3", "a_6", "a_7"}));
        // Indexes count from 0, so 6 is the last of baccarat's seven spots and 10 the last of
        // dragon tiger's eleven.
        QCOMPARE(spots::cardBoard(Game::Baccarat).at(6).highlight(), QString("a7_kuang"));
        QCOMPARE(spots::cardBoard(Game::DragonTiger).at(10).highlight(), QString("a72_kuang"));
        QCOMPARE(spots::cardBoard(Game::DragonTiger).at(2).limitGroup, QString("lhLimit_he"));
    }

    void rouletteAndSicBo() {
        // 145 is 37 straights, 60 splits, 12 streets, 2 trios, 22 corners, 11 lines and the single
        // bet on 0, 1, 2 and 3.
        QCOMPARE(spots::rouletteInsideKeys().size(), 145);
        QCOMPARE(spots::rouletteOutsideNames().size(), 12);
        // The repeat order begins with the inside spots, whose names carry the zm_ prefix, and
        // ends with an outside one.
        QCOMPARE(spots::repeatNames(Game::Roulette).first(), QString("zm_00"));
        QCOMPARE(spots::repeatNames(Game::Roulette).last(), QString("big_bet"));
        QCOMPARE(spots::sicboNames().size(), 52);
        QCOMPARE(spots::repeatNames(Game::SicBo), spots::sicboNames());
        // A game without a card board gives an empty list and does not throw.
        QVERIFY(spots::cardBoard(Game::Roulette).isEmpty());
    }
};

// Runs without an application object, so nothing tested here may need an event loop. The moc
// include below is required because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
