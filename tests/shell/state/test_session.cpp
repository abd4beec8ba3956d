/*
 * Pins down which keys and field names a SessionState accepts and the order of the name lists in
 * spots. The two belong together: the lists supply the names, and the session's lookups throw
 * UnknownField for a name or key they do not have. Every test uses a fresh session, so nothing
 * carries over between them.
 */
#include "games/spots.h"
#include "shell/state/session.h"

#include <QSet>
#include <QtTest>

using lt::Game;
using lt::SessionState;
namespace spots = lt::spots;
using lt::UnknownField;

class TestSession : public QObject {
    Q_OBJECT
private slots:
    // The game server's address is built in.
    void builtInServer() {
        SessionState s;
        QVERIFY(s.androidUrl.endsWith("/Marendel/"));
        QVERIFY(s.androidUrl.startsWith("http://"));
    }

    void familyKeySets_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("tbFlag") << "tbFlag" << QList<int>{1, 2, 3, 5, 8, 21, 31};
        QTest::newRow("TableLimit") << "TableLimit" << QList<int>{1, 2, 3, 5, 21, 31};
        QTest::newRow("DianXin_D") << "DianXin_D" << QList<int>{1, 2, 3, 5, 21, 31};
        QTest::newRow("BenDi_X") << "BenDi_X" << QList<int>{21, 31};
    }
    void familyKeySets() {
        QFETCH(QString, family);
        QFETCH(QList<int>, ids);
        SessionState s;
        // The families are probed through their own members, and any name not tested for falls
        // through to BenDi_X, so a new family needs its own branch here.
        auto probe = [&](int id) {
            if (family == "tbFlag") return s.tbFlag.contains(id);
            if (family == "TableLimit") return s.TableLimit.contains(id);
            if (family == "DianXin_D") return s.DianXin_D.contains(id);
            return s.BenDi_X.contains(id);
        };
        // Probing the whole range finds surplus keys as well as absent ones: 4 must be in no
        // family, and 8 only in tbFlag.
        for (int id = -1; id <= 100; ++id) QCOMPARE(probe(id), ids.contains(id));
    }

    void unknownKeyThrowsAndNamesTheField() {
        SessionState s;
        try {
            // at() has to throw before the assignment happens; reaching QFAIL means that a key was
            // created or accepted silently.
            s.TableLimit.at(4) = 1;
            QFAIL("no error");
        } catch (const UnknownField& e) {
            QVERIFY(QString(e.what()).contains("TableLimit4"));
        }
        QVERIFY_THROWS_EXCEPTION(UnknownField, s.root_taihong_array.at(34));
        QVERIFY_THROWS_EXCEPTION(UnknownField, s.root_taihong_array.at(0));
        QVERIFY_THROWS_EXCEPTION(UnknownField, s.limit("money_zz_up"));
        QVERIFY_THROWS_EXCEPTION(UnknownField, s.tmp("Player4_tmp"));
        // 33 is the highest valid key, the counterpart of the refused 34 and 0 above.
        s.root_taihong_array.at(33) = QStringList{"1"};
        QCOMPARE(s.root_taihong_array.at(33).size(), 1);
    }

    void limitFieldsInSetOrder() {
        QCOMPARE(spots::limitFields(Game::Baccarat).size(), 12);
        // The order matters as much as the names, because a limit set is a plain list: value i
        // goes to field i.
        QCOMPARE(spots::limitFields(Game::DragonTiger),
                 QStringList({"lhLimit_up", "lhLimit_down", "lhLimit_lh_up", "lhLimit_lh_down",
                              "lhLimit_he_up", "lhLimit_he_down"}));
        QCOMPARE(spots::limitFields(Game::Roulette).size(), 16);
        QCOMPARE(spots::limitFields(Game::Roulette).at(2), QString("lpLimit_35_up"));
        QCOMPARE(spots::limitFields(Game::Roulette).at(15), QString("lpLimit_1_down"));
        QCOMPARE(spots::limitFields(Game::SicBo).size(), 24);
        QCOMPARE(spots::limitFields(Game::SicBo).at(4), QString("sbLimit_threeForces_up"));
        SessionState s;
        // limit() throws on an unknown name, so this loop also proves that each listed field
        // exists in the session.
        for (const auto* list : {&spots::limitFields(Game::Baccarat), &spots::limitFields(Game::SicBo)})
            for (const QString& f : *list) QCOMPARE(s.limit(f), 0.0);
    }

    void repeatMemoryKeySet() {
        SessionState s;
        // 241 keys in all; 157 are roulette's and 52 sic bo's.
        QCOMPARE(s.repeatBets.keys().size(), size_t(21 + 11 + 157 + 52));
        const QStringList r = spots::repeatNames(Game::Roulette);
        QCOMPARE(r.size(), 157);
        // Equal sizes mean that no name occurs twice.
        QCOMPARE(QSet<QString>(r.begin(), r.end()).size(), 157);
        // inside spots by key length: 37 straight, 60 split, 14 street or trio, 23 corner or first four, 11
        // lines
        QMap<int, int> byLength;
        // Two digits per number follow the "zm_" prefix, so "zm_0003" has key length 4 and covers
        // two numbers. The five groups add up to 145, leaving 12 names without the prefix.
        for (const QString& k : r)
            if (k.startsWith("zm_")) byLength[k.size() - 3]++;
        QCOMPARE(byLength, (QMap<int, int>{{2, 37}, {4, 60}, {6, 14}, {8, 23}, {12, 11}}));
        for (const char* name : {"zm_00_tmp", "zm_0003_tmp", "zm_000203_tmp", "zm_00010203_tmp",
                                 "zm_313233343536_tmp", "blank_bet_tmp", "Player3_tmp", "DragonBlack5_tmp",
                                 "short_56_tmp", "dices_all_tmp", "points_17_tmp", "three_6_tmp"})
            QVERIFY2(s.repeatBets.contains(name), name);
        // Numbers below ten need their leading zero.
        QVERIFY(!s.repeatBets.contains("zm_0_tmp"));
        QVERIFY(!s.repeatBets.contains("Tiger1_tmp"));
        QCOMPARE(spots::repeatNames(Game::SicBo).size(), 52);
    }
};

// Session and name lists work without an application object.
QTEST_APPLESS_MAIN(TestSession)
#include "test_session.moc"
