// The road board LoadBans in a host overview on the table test host, against the simulator: the
// build and its one request, every cell and slot from one answer, windows, empty parts, bad answers,
// removal.
#include "platform/net/formrequest.h"
#include "shell/menu.h"
#include "support/sim/simfixture.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/roads/board/boardart.h"
#include "utils/roads/board/loadbans.h"

#include <QtTest>

using namespace lt;
using lt::test::TableHost;

Q_DECLARE_METATYPE(lt::Game)

namespace {

QString roadOf(const QList<int>& codes) {
    QString s;
    for (int i = 0; i < codes.size(); ++i) s += QStringLiteral("%1-4-%2#").arg(codes[i]).arg(i + 1);
    return s;
}

QList<int> alternating(int n) {
    QList<int> r;
    for (int i = 0; i < n; ++i) r << (i % 2 ? 5 : 1);
    return r;
}

struct Rig {
    explicit Rig(Game kind = Game::Baccarat) : host(kind) {
        sim.sim().addEndpoint(LoadBans::kEndpoint,
                              [this](const sim::SimRequest&) { return sim::SimAnswer(answer); });
        host.menu().androidUrl = sim.baseUrl().toString();
        host.menu().usid = "TEST1";
        host.tbid = kind == Game::DragonTiger ? 5 : 2;
        overview = boardart::overviewClip();
        host.addChild(overview);
        board = new LoadBans(host.menu(), host, *overview);
    }
    void add() {
        overview->child("bans_mc")->addChild(board);
        settle();
    }
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(board->findChildren<FormRequest*>().isEmpty(), 10000); }
    void refresh(const QString& results) {
        answer = results;
        board->reConnBan();
        settle();
    }
    std::vector<std::vector<Clip*>>& grid(int k) {
        return k == 0 ? board->dbans : k == 1 ? board->dbans2 : k == 2 ? board->dbans3 : board->dbans5;
    }
    QString label(int k, int c, int r) { return grid(k)[size_t(c)][size_t(r)]->currentLabel(); }
    QString badgeText(int k, int c, int r) {
        return lt::test::textAt(grid(k)[size_t(c)][size_t(r)], "gang.num");
    }
    // Cells of grid k that are not "ling".
    int drawn(int k) {
        int n = 0;
        for (auto& col : grid(k))
            for (Clip* c : col) n += c->currentLabel() != "ling";
        return n;
    }
    int visibleBadges() {
        int n = 0;
        for (int k = 0; k < 4; ++k)
            for (auto& col : grid(k))
                for (Clip* c : col) n += c->child("gang")->currentLabel() != "hide";
        return n;
    }
    QStringList dice(int k) {
        Clip* s = overview->child(QStringLiteral("sbluzi%1_mc").arg(k));
        return {s->child("sb_0")->currentLabel(), s->child("sb_1")->currentLabel(),
                s->child("sb_2")->currentLabel()};
    }
    QString roulette(int k) { return overview->child(QStringLiteral("luzi%1_mc").arg(k))->currentLabel(); }

    test::ManualClock clock;
    test::SimFixture sim;
    TableHost host;
    Clip* overview = nullptr;
    LoadBans* board = nullptr;
    QString answer = "ok|||||0#|";
};

// Roulette part: element 0 "99" (shown nowhere), then 36, 35, ... 20.
QString rouletteNumbers() {
    QString s = "99#";
    for (int n = 36; n >= 20; --n) s += QString::number(n) + '#';
    return s;
}

const QString kThrows = "1-2-3#4-4-6#6-5-1#2-2-2#3-1-6#5-5-4#1-1-1#";

// Table 1: 1, 1, 5, 9, 9, 5, 1 (ties on the first player hand). Table 2: thirteen alternating hands
// with two ties among the newest 11 entries. Table 3: 2 banker, 3 player, then a run of 16 banker.
QString fullAnswer() {
    QList<int> t2 = alternating(13);
    t2.insert(6, 9);
    t2.insert(10, 10);
    QList<int> t3{1, 1, 5, 5, 5};
    for (int i = 0; i < 16; ++i) t3 << (i == 3 ? 2 : 1);
    return "ok|" + roadOf({1, 1, 5, 9, 9, 5, 1}) + '|' + roadOf(t2) + '|' + roadOf(t3) + "||" +
           rouletteNumbers() + '|' + kThrows + "|ignored";
}

}  // namespace

class TestLoadBans : public QObject {
    Q_OBJECT
private slots:
    void builds_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QList<double>>("ys");
        QTest::newRow("tb_bjl") << Game::Baccarat << QList<double>{0, 162, 330, 503};
        QTest::newRow("tb_lh") << Game::DragonTiger << QList<double>{0, 163, 331, 505};
    }
    // The four holders in order, 40 x 6 cells each at the board's pitch, one request with the fields
    // in order under the server's base URL.
    void builds() {
        QFETCH(Game, kind);
        QFETCH(QList<double>, ys);
        Rig rig(kind);
        QCOMPARE(rig.board->numChildren(), 0);
        rig.add();
        QVERIFY(rig.board->initFlag);
        const QStringList names{"container1", "container2", "container3", "container5"};
        const QPointer<Clip> holders[4] = {rig.board->container1, rig.board->container2,
                                           rig.board->container3, rig.board->container5};
        QCOMPARE(rig.board->numChildren(), 4);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(rig.board->childAt(k), holders[k].data());
            QCOMPARE(holders[k]->pos(), QPointF(0, ys[k]));
            QCOMPARE(int(rig.grid(k).size()), 40);
            QCOMPARE(holders[k]->child("mc")->numChildren(), 240);
            const double dy = (holders[k]->child("pos2")->y() - holders[k]->child("pos1")->y()) / 5;
            for (int c : {0, 1, 39})
                for (int r : {0, 5}) {
                    Clip* cell = rig.grid(k)[size_t(c)][size_t(r)];
                    QCOMPARE(cell->name(), QString("dbans"));
                    QCOMPARE(cell->parentClip(), holders[k]->child("mc"));
                    QVERIFY(qAbs(cell->x() - (c * 21.3 + 3)) < 1e-9);
                    QVERIFY(qAbs(cell->y() - (r * dy * 1.74 + 3)) < 1e-9);
                }
        }
        const auto got = rig.sim.sim().received(LoadBans::kEndpoint);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].fields.size(), 3);
        QCOMPARE(got[0].fields[0], (std::pair<QByteArray, QByteArray>("Usid", "TEST1")));
        QCOMPARE(got[0].fields[1], (std::pair<QByteArray, QByteArray>("GameType", "11")));
        QCOMPARE(got[0].fields[2],
                 (std::pair<QByteArray, QByteArray>("Tbid", kind == Game::DragonTiger ? "5" : "2")));
    }

    // One answer sets all 960 cells, each road windowed, and the 18 roulette and 6 sic bo slots.
    void oneAnswer() {
        Rig rig;
        rig.answer = fullAnswer();
        rig.add();
        // Table 1: whole (3 columns).
        QCOMPARE(rig.label(0, 0, 0), QString("yi"));
        QCOMPARE(rig.label(0, 0, 1), QString("yi"));
        QCOMPARE(rig.label(0, 1, 0), QString("wu"));
        QCOMPARE(rig.badgeText(0, 1, 0), QString("2"));
        QCOMPARE(rig.label(0, 1, 1), QString("wu"));
        QCOMPARE(rig.badgeText(0, 1, 1), QString());
        QCOMPARE(rig.label(0, 2, 0), QString("yi"));
        QCOMPARE(rig.drawn(0), 5);
        // Table 2: the newest 11 entries hold 9 hands, one per column; the tie on the player hand of
        // column 1, the pair tie on the banker hand of column 4.
        QCOMPARE(rig.drawn(1), 9);
        for (int c = 0; c < 9; ++c) QCOMPARE(rig.label(1, c, 0), QString(c % 2 ? "wu" : "yi"));
        QCOMPARE(rig.label(1, 9, 0), QString("ling"));
        QCOMPARE(rig.badgeText(1, 1, 0), QString("1"));
        QCOMPARE(rig.badgeText(1, 4, 0), QString("1"));
        QCOMPARE(rig.badgeText(1, 3, 0), QString());
        // Table 3: only the run of 16, a column of 6 and a tail of 10 along row 5.
        QCOMPARE(rig.drawn(2), 16);
        QCOMPARE(rig.label(2, 0, 3), QString("er"));
        for (int c = 1; c <= 10; ++c) QCOMPARE(rig.label(2, c, 5), QString("yi"));
        QCOMPARE(rig.label(2, 11, 5), QString("ling"));
        QCOMPARE(rig.label(2, 1, 0), QString("ling"));
        QCOMPARE(rig.drawn(3), 0);
        QCOMPARE(rig.visibleBadges(), 0);  // tie counts are never shown
        // Roulette: slot 1 always "r_0", slot k element k - 1.
        QCOMPARE(rig.roulette(1), QString("r_0"));
        for (int k = 2; k <= 18; ++k) QCOMPARE(rig.roulette(k), QStringLiteral("r_%1").arg(38 - k));
        // Sic bo: the first six throws, faces in order.
        QCOMPARE(rig.dice(1), (QStringList{"1", "2", "3"}));
        QCOMPARE(rig.dice(2), (QStringList{"4", "4", "6"}));
        QCOMPARE(rig.dice(6), (QStringList{"5", "5", "4"}));
        QCOMPARE(rig.board->loadStr, roadOf({1, 1, 5, 9, 9, 5, 1}));
    }

    // Empty road parts after a full answer: every cell "ling", badges hidden, badge texts empty.
    void emptyParts() {
        Rig rig;
        rig.answer = fullAnswer();
        rig.add();
        rig.refresh("ok|--0#||||" + rouletteNumbers() + '|' + kThrows);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(rig.drawn(k), 0);
            for (auto& col : rig.grid(k))
                for (Clip* c : col) QCOMPARE(lt::test::textAt(c, "gang.num"), QString());
        }
        QCOMPARE(rig.visibleBadges(), 0);
        QCOMPARE(rig.board->loadStr, QString());
    }

    // Bad answers change nothing, or only what comes before the first fault.
    void badAnswers_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<int>("table2");     // drawn cells of table 2 afterwards
        QTest::addColumn<QString>("slot2");  // roulette slot 2 afterwards
        QTest::addColumn<QString>("dice1");
        const QString next =
            "ok|1-4-1#|1-4-1#|1-4-1#|1-4-1#|0#7#8#9#10#11#12#13#14#15#16#17#18#19#20#21#22#23#|6-6-6#6-6-6#6-"
            "6-6#6-6-6#6-6-6#6-6-6#";
        QTest::newRow("no") << "no" << 9 << "r_36"
                            << "1";
        QTest::newRow("ok alone") << "ok" << 9 << "r_36"
                                  << "1";
        QTest::newRow("stray text") << "<html>oops</html>" << 9 << "r_36"
                                    << "1";
        QTest::newRow("whole") << next << 1 << "r_7"
                               << "6";
        QTest::newRow("part 3 missing") << "ok|1-4-1#|1-4-1#" << 1 << "r_36"
                                        << "1";
        QTest::newRow("unknown roulette number") << QString(next).replace("#12#", "#x#") << 1 << "r_7"
                                                 << "1";
        QTest::newRow("roulette part short") << "ok|1-4-1#|1-4-1#|1-4-1#|1-4-1#|0#7#|6-6-6#" << 1 << "r_7"
                                             << "1";
        QTest::newRow("a face that is no die") << QString(next).replace("|6-6-6#", "|6-6-9#") << 1 << "r_7"
                                               << "6";
        QTest::newRow("five throws") << QString(next).left(next.size() - 6) << 1 << "r_7"
                                     << "6";
    }
    void badAnswers() {
        QFETCH(QString, results);
        QFETCH(int, table2);
        QFETCH(QString, slot2);
        QFETCH(QString, dice1);
        Rig rig;
        rig.answer = fullAnswer();
        rig.add();
        rig.refresh(results);
        QCOMPARE(rig.drawn(1), table2);
        QCOMPARE(rig.roulette(2), slot2);
        QCOMPARE(rig.dice(1).at(0), dice1);
    }

    // Table 1's road got shorter: the four grids are cleared first, then drawn.
    void shorterRoadClears() {
        Rig rig;
        rig.answer = fullAnswer();
        rig.add();
        // A shorter part 1 and a missing part 3: grid 3 keeps nothing of the earlier answer.
        rig.refresh("ok|1-4-1#|5-4-1#");
        QCOMPARE(rig.drawn(0), 1);
        QCOMPARE(rig.drawn(1), 1);
        QCOMPARE(rig.drawn(2), 0);
        // Same length (counting placeholders): nothing cleared, grid 3 keeps its look.
        rig.refresh(fullAnswer());
        rig.refresh("ok|1-4-1#--0#--0#5-4-2#--0#--0#1-4-3#--0#--0#|5-4-1#");
        QCOMPARE(rig.drawn(0), 3);
        QCOMPARE(rig.drawn(2), 16);
    }

    // Added, removed and added again: built once, one request; an answer after the removal still
    // redraws the detached grids.
    void addRemoveAdd() {
        Rig rig;
        rig.add();
        Clip* cell = rig.board->dbans[0][0];
        rig.overview->child("bans_mc")->removeChild(rig.board);
        QCOMPARE(rig.board->numChildren(), 0);
        rig.overview->child("bans_mc")->addChild(rig.board);
        QCOMPARE(rig.board->numChildren(), 0);
        QCOMPARE(rig.board->builds(), 1);
        QCOMPARE(rig.board->requestsSent(), 1);
        QCOMPARE(rig.sim.sim().received(LoadBans::kEndpoint).size(), 1);
        rig.board->banCompleteHandler("ok|5-4-1#|||||");
        QCOMPARE(cell->currentLabel(), QString("wu"));
    }

    // Against the simulator's own "luzis.jsp": the roads as the road endpoints send them.
    void simulatorRoads() {
        test::ManualClock clock;
        test::SimFixture f;
        f.sim().openSession("DEMO1");
        f.time().set(3 * 3600000LL);
        TableHost host(Game::Baccarat);
        host.menu().androidUrl = f.baseUrl().toString();
        host.menu().usid = "DEMO1";
        host.tbid = 1;
        Clip* overview = boardart::overviewClip();
        host.addChild(overview);
        auto* board = new LoadBans(host.menu(), host, *overview);
        overview->child("bans_mc")->addChild(board);
        QTRY_VERIFY_WITH_TIMEOUT(board->findChildren<FormRequest*>().isEmpty(), 10000);
        QVERIFY(!board->loadStr.isEmpty());
        QCOMPARE(overview->child("luzi1_mc")->currentLabel(), QString("r_0"));
        for (int k = 2; k <= 18; ++k)
            QVERIFY(overview->child(QStringLiteral("luzi%1_mc").arg(k))->currentLabel().startsWith("r_"));
        for (int k = 1; k <= 6; ++k)
            QVERIFY(overview->child(QStringLiteral("sbluzi%1_mc").arg(k))->child("sb_2")->currentFrame() <=
                    6);
        int drawn = 0;
        for (auto& col : board->dbans)
            for (Clip* c : col) drawn += c->currentLabel() != "ling";
        QVERIFY(drawn >= 11 || board->loadStr.count('#') < 11);
    }

    // For a look: shots/loadbans.png.
    void render() {
        Rig rig;
        QList<int> t4;
        for (int i = 0; i < 40; ++i) t4 << (i % 7 == 3 ? 9 : i % 5 < 2 ? 1 : 6);
        rig.answer = fullAnswer().replace("||", '|' + roadOf(t4) + '|');
        rig.add();
        Stage stage;
        stage.root()->addChild(&rig.host);
        const QString path = lt::test::savePng(lt::test::renderStage(&stage), "loadbans");
        stage.root()->removeChild(&rig.host);
        QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestLoadBans)
#include "test_loadbans.moc"
