// The lobby's limit-set chooser and member links against the simulator: a tile opens the four sets of
// its game, a row enters the table's screen with that set, a closed table only parks the panel, the
// chosen set lasts per game; the web links carry their values encoded.
#include "lobby/limitsetchooser.h"
#include "lobby/lobbymodule.h"
#include "lobby/select_main.h"
#include "platform/net/codepage.h"
#include "platform/stage/button.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/state/selectlimit.h"
#include "support/client/clientrig.h"
#include "utils/marquee/ggshow.h"

#include <QUrlQuery>
#include <QtTest>

using namespace lt;

namespace {

const QList<int> kTables{1, 2, 3, 5, 21, 31};

}  // namespace

class TestLimitChooser : public QObject {
    Q_OBJECT

    // A player logged in against the simulator, in the lobby, every table open.
    struct Rig : test::ClientRig {
        LimitSetChooser* chooser = nullptr;
        GGShow* marquee = nullptr;

        explicit Rig(int lngIndex = 0, const QString& user = "demo1", const QString& password = "demo1") {
            for (int id : kTables) sim.sim().world().table(id)->forcedOpen = true;
            sim.sim().addAccount({user.toUpper(), password, "CNY", 888, 1});
            if (!logIn(user, password, lngIndex)) qFatal("no table list");
            enterLobby();
        }
        Select_Main* lobby() const { return qobject_cast<Select_Main*>(menu->currentModule()); }
        // Lets a module switch finish; in the lobby, picks up its chooser and marquee.
        void settle() {
            ClientRig::settle();
            if (Select_Main* l = lobby()) {
                chooser = l->limitSetChooser();
                marquee = qobject_cast<GGShow*>(l->marquee());
            }
        }
        void enterLobby() {
            settle();
            if (!lobby() || !chooser || !marquee) qFatal("not in a lobby with its chooser and marquee");
        }
        Clip* panel() const { return lobby()->xianHongBg(); }
        bool clickTile(int id) {
            return test::clickAt(lobby()->tableInfo(), "come_in_" + QString::number(id));
        }
        bool clickRow(int k) { return test::clickAt(panel(), "selectLimitBtn" + QString::number(k)); }
        QString row(int k, int part) const {
            return test::textAt(panel(), QString("num%1_%2").arg(k).arg(part));
        }
        const QStringList& simSet(int n) { return sim.sim().world().limitSets().at(n - 1); }
        // The game's chosen limits against a limit set of the simulator.
        void compareLimits(int tbId, int set) {
            const QStringList fields = entryRow(tbId, false)->fields;
            for (int i = 0; i < fields.size(); ++i)
                QCOMPARE(menu->limit(fields.at(i)), simSet(set).at(i).toDouble());
        }
        void back() {
            QVERIFY(test::clickAt(menu->currentModule(), "backBtn"));
            enterLobby();
        }
    };

private slots:
    void initTestCase() {
        registerLobbyModule();
        for (const char* n : {"tb_bjl", "tb_lh", "tb_lp", "tb_sb"})
            ModuleRegistry::add(n, [n](Menu& m) { return new PlaceholderScreen(n, m); });
    }

    // A tile opens the chooser over it with its game's four sets; a row enters the table with its set.
    void rowEntersTheTable_data() {
        QTest::addColumn<int>("tbId");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("firstSet");  // set of row 1
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("heading");  // the chooser names its table
        QTest::newRow("baccarat 1, row 1")
            << 1 << 1 << 1 << QPointF(8.6, 87.6) << "tb_bjl" << QString::fromUtf8("百家乐 1  选择限红");
        QTest::newRow("baccarat 2, row 3")
            << 2 << 3 << 1 << QPointF(272.7, 87.6) << "tb_bjl" << QString::fromUtf8("百家乐 2  选择限红");
        QTest::newRow("baccarat 3, row 4")
            << 3 << 4 << 1 << QPointF(530.8, 87.6) << "tb_bjl" << QString::fromUtf8("百家乐 3  选择限红");
        QTest::newRow("dragon tiger, row 2")
            << 5 << 2 << 5 << QPointF(529.7, 277.1) << "tb_lh" << QString::fromUtf8("龙虎  选择限红");
        QTest::newRow("roulette, row 4")
            << 21 << 4 << 9 << QPointF(9.6, 277.1) << "tb_lp" << QString::fromUtf8("轮盘  选择限红");
        QTest::newRow("sic bo, row 1")
            << 31 << 1 << 13 << QPointF(273, 277.1) << "tb_sb" << QString::fromUtf8("骰宝  选择限红");
    }
    void rowEntersTheTable() {
        QFETCH(int, tbId);
        QFETCH(int, k);
        QFETCH(int, firstSet);
        QFETCH(QPointF, at);
        QFETCH(QString, screen);
        Rig r(1);
        r.menu->multiFlag = true;  // as after a visit to the multi-table view
        QCOMPARE(r.panel()->pos(), QPointF(-300, -300));
        QVERIFY(r.clickTile(tbId));
        QCOMPARE(r.menu->tb_id, tbId);
        QVERIFY(!r.menu->multiFlag);
        QCOMPARE(r.panel()->pos(), at);
        QCOMPARE(qRound(r.panel()->width()), 250);
        QCOMPARE(qRound(r.panel()->height()), 180);
        QCOMPARE(test::labelAt(r.panel(), "bg_tip"), QString("cn"));
        QTEST(test::textAt(r.panel(), "bg_tip.txt"), "heading");
        for (int row = 1; row <= 4; ++row) {
            QCOMPARE(r.row(row, 2), r.simSet(firstSet + row - 1).at(0));
            QCOMPARE(r.row(row, 1), r.simSet(firstSet + row - 1).at(1));
        }

        QVERIFY(r.clickRow(k));
        r.settle();
        QCOMPARE(r.current(), screen);
        r.compareLimits(tbId, firstSet + k - 1);
        QVERIFY(!r.menu->multiFlag);
    }

    // The sets differ by game, so a wrong base shows at once.
    void gamesShowTheirOwnSets() {
        Rig r;
        QStringList firstRows;
        for (int id : kTables) {
            QVERIFY(r.clickTile(id));
            firstRows << r.row(1, 2) + "/" + r.row(1, 1);
        }
        QCOMPARE(firstRows.mid(0, 3), QStringList(3, firstRows.at(0)));
        QCOMPARE(QSet<QString>(firstRows.begin() + 2, firstRows.end()).size(), 4);
    }

    // The table closed after the chooser opened: a row only parks the panel.
    void closedTableOnlyParks() {
        Rig r;
        QTRY_VERIFY(r.lobby()->complotFlag);  // the lobby's first request is answered
        QVERIFY(r.clickTile(5));
        r.sim.sim().world().table(5)->forcedOpen = false;
        const int asked = int(r.sim.sim().received("select_tb_info.jsp").size());
        r.clock.frames(120);
        QTRY_COMPARE(int(r.sim.sim().received("select_tb_info.jsp").size()), asked + 1);
        QTRY_VERIFY(!r.menu->tbFlag.at(5));
        QCOMPARE(r.panel()->pos(), QPointF(529.7, 277.1));  // it stays open meanwhile

        QVERIFY(r.clickRow(1));
        QCOMPARE(r.panel()->pos(), QPointF(-300, -400));
        QCOMPARE(qRound(r.panel()->width()), 250);
        r.settle();
        QCOMPARE(r.current(), QString("select_tb"));
        QCOMPARE(r.menu->limit("lhLimit_up"), 0.0);
        QVERIFY(!r.clickTile(5));  // the tile no longer answers
    }

    // The close button parks; another tile while open refills and moves.
    void closeAndMove() {
        Rig r;
        QVERIFY(r.clickTile(21));
        QVERIFY(r.clickTile(3));
        QCOMPARE(r.panel()->pos(), QPointF(530.8, 87.6));
        QCOMPARE(r.row(2, 2), r.simSet(2).at(0));
        QCOMPARE(r.menu->tb_id, 3);
        QVERIFY(test::clickAt(r.panel(), "bt_exit"));
        QCOMPARE(r.panel()->pos(), QPointF(-300, -400));
        QCOMPARE(test::labelAt(r.panel(), "bg_tip"), QString("en"));
        r.clock.frames(3);
        QCOMPARE(r.current(), QString("select_tb"));
    }

    // Rows that cannot be chosen: the panel stays open and the player in the lobby.
    void rowThatCannotBeChosen_data() {
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QString>("upper");  // what row 2 shows
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("warning");
        const QStringList twelve{"5000", "10", "5000", "10", "500",  "10",
                                 "450",  "10", "5000", "10", "5000", "10"};
        QTest::newRow("missing") << QStringList() << "0"
                                 << "0"
                                 << "";
        QTest::newRow("one value") << QStringList{"5000"} << "0"
                                   << "0"
                                   << "";
        QTest::newRow("upper 0") << (QStringList{"0"} + twelve.mid(1)) << "0"
                                 << "10"
                                 << "";
        QTest::newRow("lower empty") << (QStringList{"5000", ""} + twelve.mid(2)) << "5000"
                                     << ""
                                     << "";
        QTest::newRow("lower no number") << (QStringList{"5000", "ten"} + twelve.mid(2)) << "5000"
                                         << "ten"
                                         << "";
        QTest::newRow("shorter than baccarat") << twelve.mid(0, 6) << "5000"
                                               << "10"
                                               << "has 6 values";
        QTest::newRow("no number further on") << (twelve.mid(0, 7) << "1e" << twelve.mid(8)) << "5000"
                                              << "10"
                                              << "is not a finite number";
    }
    void rowThatCannotBeChosen() {
        QFETCH(QStringList, set);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(QString, warning);
        Rig r;
        r.menu->root_taihong_array.at(2) = set;
        QVERIFY(r.clickTile(1));
        QCOMPARE(r.row(2, 2), upper);
        QCOMPARE(r.row(2, 1), lower);
        if (!warning.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        QVERIFY(r.clickRow(2));
        r.clock.frames(3);
        QCOMPARE(r.current(), QString("select_tb"));
        QCOMPARE(r.panel()->pos(), QPointF(8.6, 87.6));
        QCOMPARE(r.menu->limit("money_up"), 0.0);
        // another row of the same panel still works
        QVERIFY(r.clickRow(3));
        r.settle();
        QCOMPARE(r.current(), QString("tb_bjl"));
        r.compareLimits(1, 3);
    }

    // A chosen set lasts per game: entering the same game later without a set keeps it; another game
    // takes its default set; only the chooser applies another one.
    void chosenSetLastsAcrossVisits() {
        Rig r;
        QVERIFY(r.clickTile(2));
        QVERIFY(r.clickRow(3));
        r.settle();
        QCOMPARE(r.current(), QString("tb_bjl"));
        r.back();

        // from a table screen: another baccarat table, then dragon tiger, without a set
        r.menu->tb_id = 1;
        r.menu->selectLimit(0);
        r.settle();
        QCOMPARE(r.current(), QString("tb_bjl"));
        r.compareLimits(1, 3);
        r.menu->tb_id = 5;
        r.menu->selectLimit(0);
        r.settle();
        QCOMPARE(r.current(), QString("tb_lh"));
        r.compareLimits(5, 5);
        r.compareLimits(1, 3);
        r.back();

        QVERIFY(r.clickTile(3));
        QVERIFY(r.clickRow(2));
        r.settle();
        r.compareLimits(3, 2);
        r.back();
        r.menu->tb_id = 31;
        r.menu->selectLimit(0);
        r.settle();
        QCOMPARE(r.current(), QString("tb_sb"));
        r.compareLimits(31, 13);
    }

    // The member panel's pages, with every value encoded.
    void links_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("usid");
        QTest::addColumn<QString>("page");  // after the server's base URL, or the whole address
        QTest::newRow("report") << "reportBtn"
                                << "en"
                                << "DEMO1"
                                << "report_1.jsp?lng=en&Usid=DEMO1";
        QTest::newRow("report, id with & and Chinese")
            << "reportBtn"
            << "cn" << QString::fromUtf8("A&B 玩家") << "report_1.jsp?lng=cn&Usid=A%26B%20%E7%8E%A9%E5%AE%B6";
        QTest::newRow("report, id with = + # %") << "reportBtn"
                                                 << "tw"
                                                 << "X=1+2#3%"
                                                 << "report_1.jsp?lng=tw&Usid=X%3D1%2B2%233%25";
        QTest::newRow("password") << "pwdBtn"
                                  << "cn"
                                  << "DEMO1"
                                  << "updatepwd.jsp?lng=cn";
        QTest::newRow("password, odd language") << "pwdBtn"
                                                << "x y&z"
                                                << "DEMO1"
                                                << "updatepwd.jsp?lng=x%20y%26z";
        QTest::newRow("history") << "oldBtn"
                                 << "vn"
                                 << "DEMO1"
                                 << "ann_history.jsp?lng=vn";
        QTest::newRow("history, Chinese language") << "oldBtn" << QString::fromUtf8("中%") << "DEMO1"
                                                   << "ann_history.jsp?lng=%E4%B8%AD%25";
        QTest::newRow("chat cn") << "csBtn"
                                 << "cn"
                                 << "DEMO1" << LT_CHAT_URL_CN;
        QTest::newRow("chat tw") << "csBtn"
                                 << "tw"
                                 << "DEMO1" << LT_CHAT_URL_CN;
        QTest::newRow("chat en") << "csBtn"
                                 << "en"
                                 << "DEMO1" << LT_CHAT_URL_EN;
        QTest::newRow("chat kn") << "csBtn"
                                 << "kn"
                                 << "DEMO1" << LT_CHAT_URL_EN;
    }
    void links() {
        QFETCH(QString, button);
        QFETCH(QString, lng);
        QFETCH(QString, usid);
        QFETCH(QString, page);
        Rig r;
        const RecordingBrowser& browser = r.browser;
        r.menu->root_lng = lng;
        r.menu->usid = usid;
        QVERIFY(test::clickAt(r.lobby()->memberInfo(), button));
        QCOMPARE(browser.opened().size(), 1);
        const QString expected = page.startsWith("http") ? page : r.menu->androidUrl + page;
        QCOMPARE(browser.opened().first().toString(QUrl::FullyEncoded), expected);
        if (button == "reportBtn") {
            const QUrlQuery q(browser.opened().first());
            QCOMPARE(q.queryItemValue("lng", QUrl::FullyDecoded), lng);
            QCOMPARE(q.queryItemValue("Usid", QUrl::FullyDecoded), usid);
        }
        r.clock.frames(3);
        QCOMPARE(r.current(), QString("select_tb"));  // the lobby stays
    }

    // The table list that the root screen asks for at login is read in the legacy code page; the lobby's
    // marquee switches every later answer to UTF-8, and the simulator writes them so.
    void codePageSwitchInTheLobby() {
        const QString user = QString::fromUtf8("玩家");
        Rig r(1, user, "pw");
        QVERIFY(r.menu->selectInfo.startsWith("ok#" + user + "#"));  // GBK on the wire
        QCOMPARE(AnswerDecoding::mode(), AnswerDecoding::Mode::Utf8);
        QTRY_VERIFY(r.lobby()->complotFlag);
        QCOMPARE(r.sim.sim().received("select_tb_info.jsp").size(), 2);
        QCOMPARE(r.sim.sim().settings().encoding, AnswerDecoding::Mode::Utf8);
        QCOMPARE(test::textAt(r.lobby()->memberInfo(), "_tb_select_user_name"), user);
        QVERIFY(r.menu->selectInfo.startsWith("ok#" + user + "#"));  // UTF-8 on the wire
        QTRY_VERIFY(r.marquee->txt()->text().startsWith(QString::fromUtf8("欢迎光临")));
    }

    // The lobby in Chinese with the chooser open over table 2 and the announcement scrolling.
    void lookAtTheLobby() {
        Rig r(1);
        QTRY_VERIFY(r.marquee->txt()->text().startsWith(QString::fromUtf8("欢迎")));
        const qreal x0 = r.marquee->scroller()->x();
        r.clock.frames(40);
        QVERIFY(r.marquee->scroller()->x() < x0 || r.marquee->scroller()->x() == r.marquee->restartX());
        r.marquee->scroller()->setX(40);
        QVERIFY(r.clickTile(2));
        QDir().mkpath(LT_BINARY_DIR "/shots");
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "lobby_chooser").isEmpty());
    }
};

QTEST_MAIN(TestLimitChooser)
#include "test_limitchooser.moc"
