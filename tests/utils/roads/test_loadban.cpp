// The road panel LoadBan on the table test host against the simulator: the build and its request,
// the refresh from road answers (beads, counts, big road, derived roads, icons), the view flags, the
// preview, answers out of order, bad answers, long shoes and removal.
#include "platform/net/formrequest.h"
#include "roadfixtures.h"
#include "shell/menu.h"
#include "support/sim/simfixture.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/roads/panel/loadban.h"
#include "utils/roads/panel/roadart.h"
#include "utils/roads/roadcode.h"

#include <QtTest>
#include <memory>

using namespace lt;
using lt::test::TableHost;

Q_DECLARE_METATYPE(lt::Game)

namespace {

QString shoeOf(const QList<int>& codes) {
    QString s;
    for (int i = 0; i < codes.size(); ++i) s += QStringLiteral("%1-4-%2#").arg(codes[i]).arg(i + 1);
    return s;
}

// A panel on a host screen with its background, and a simulator whose road endpoint answers
// "ok|" + road (unless a test scripts otherwise).
struct Rig {
    // scripted: the road endpoint answers "ok|" + road; otherwise the simulator's own endpoint
    // answers with the table's shoe, for a logged-in account.
    explicit Rig(Game kind, const QString& lng = "en", bool scripted = true, quint64 seed = 1)
        : sim(settingsFor(seed)), host(kind) {
        endpoint = kind == Game::DragonTiger ? "lh_luzi.jsp" : "luzi.jsp";
        panelPos = kind == Game::DragonTiger ? QPointF(8.5, 560) : QPointF(5.5, 33);
        if (scripted)
            sim.sim().addEndpoint(
                endpoint, [this](const sim::SimRequest&) { return sim::SimAnswer("ok|" + road + "|"); });
        sim.sim().addAccount({"TEST1", "pw"});
        sim.sim().openSession("TEST1");
        host.menu().androidUrl = sim.baseUrl().toString();
        host.menu().usid = "TEST1";
        host.tbid = kind == Game::DragonTiger ? 5 : 2;
        host.lng = lng;
        host.addCardBackground(panelPos, roadart::askIcon);
    }
    LoadBan* build() {
        panel = new LoadBan(host, host.menu());
        panel->setPos(panelPos);
        host.addChild(panel);
        settle();
        return panel;
    }
    // Waits until every road request of the panel has had its outcome.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(panel->findChildren<FormRequest*>().isEmpty(), 10000); }
    void refresh(const QString& text) {
        road = text;
        panel->reConnBan();
        settle();
    }
    Clip* bg() const { return host.tableKind() == Game::DragonTiger ? host.lhBg : host.bjlBg; }
    QString icons() const {  // "R", "B" or "-" (hidden) for banker01..06
        QString s;
        for (int k = 1; k <= 6; ++k) {
            Clip* c = bg()->child(QStringLiteral("banker0%1").arg(k));
            s += !c->isVisible() ? u'-' : c->currentLabel() == "hong" ? u'R' : u'B';
        }
        return s;
    }
    QStringList beads(const std::vector<Clip*>& cells, int n) const {
        QStringList s;
        for (int i = 0; i < n; ++i) s << cells[size_t(i)]->currentLabel();
        return s;
    }
    QString lastCounts() const {
        for (int i = int(host.calls.size()) - 1; i >= 0; --i)
            if (host.calls[i].startsWith("setZXHnum")) return host.calls[i].mid(10);
        return {};
    }

    static sim::SimSettings settingsFor(quint64 seed) {
        sim::SimSettings s;
        s.seed = seed;
        s.shuffleClosures = false;
        return s;
    }
    // Moves the simulated casino on, a second at a time, until done() or the limit.
    bool advanceUntil(const std::function<bool()>& done, qint64 limitMs) {
        for (qint64 t = 0; t < limitMs; t += 1000) {
            sim.time().advance(1000);
            sim.sim().world();
            if (done()) return true;
        }
        return false;
    }
    const sim::Table& table() { return *sim.sim().world().table(host.tbid); }

    lt::test::ManualClock clock;
    lt::test::SimFixture sim;
    TableHost host;
    QString endpoint;
    QPointF panelPos;
    QString road;
    LoadBan* panel = nullptr;
};

QString cellLabel(const std::vector<std::vector<Clip*>>& cells, int c, int r) {
    return cells[size_t(c)][size_t(r)]->currentLabel();
}

}  // namespace

class TestLoadBan : public QObject {
    Q_OBJECT
private slots:
    void builds_data() {
        QTest::addColumn<Game>("kind");
        QTest::newRow("baccarat") << Game::Baccarat;
        QTest::newRow("dragon tiger") << Game::DragonTiger;
    }
    // The build: holders in their places, every cell made once and empty, the labelled look, and one
    // request with Usid, GameType and Tbid in this order.
    void builds() {
        QFETCH(Game, kind);
        Rig rig(kind);
        rig.road = "";
        LoadBan* p = rig.build();
        QVERIFY(p->initFlag);
        Clip* masked = rig.bg()->child("Masked_mc");
        QCOMPARE(p->container0->parentItem(), masked);
        QCOMPARE(p->container00->parentItem(), masked);
        QCOMPARE(p->container000->parentItem(), p);
        QCOMPARE(p->container1->parentItem(), masked);
        QCOMPARE(p->container11->parentItem(), p);
        QCOMPARE(p->container2->pos(), QPointF(522, -62.45));
        QCOMPARE(p->container4->pos(), QPointF(662, -28.45));
        QCOMPARE(p->container3->pos(), QPointF(522, -28.45));
        QCOMPARE(int(p->zban_mc_array.size()), 84);
        QCOMPARE(p->container0->child("mc")->numChildren(), 84);
        QCOMPARE(p->container1->child("mc")->numChildren(), 240);
        QCOMPARE(p->container4->child("mc")->numChildren(), 240);
        QCOMPARE(p->z_d_ban_mc_array[6]->pos(), QPointF(21.2, -2));
        for (Clip* c : p->z_d_ban_mc_array) {
            QVERIFY(c->isVisible());
            QCOMPARE(c->currentLabel(), QString("ling"));
        }
        for (Clip* c : p->zban_mc_array) QVERIFY(!c->isVisible());
        for (Clip* c : p->z_dx_ban_mc_array) QVERIFY(!c->isVisible());
        QCOMPARE(p->zban_mc_array[0]->textField("num")->text(), QString());
        const auto got = rig.sim.sim().received(rig.endpoint);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].body, QByteArray("Usid=TEST1&GameType=11&Tbid=") + QByteArray::number(rig.host.tbid));
        // Adding it again builds nothing and sends nothing.
        rig.host.removeChild(p);
        rig.host.addChild(p);
        QCOMPARE(p->container0->child("mc")->numChildren(), 84);
        QCOMPARE(rig.sim.sim().received(rig.endpoint).size(), 1);
        delete p;
    }

    // One answer: beads of all three looks with numbers and tips, counts to the screen, big road with
    // tie badges, derived roads and the six icons.
    void refreshDraws_data() {
        QTest::addColumn<Game>("kind");
        QTest::newRow("baccarat") << Game::Baccarat;
        QTest::newRow("dragon tiger") << Game::DragonTiger;
    }
    void refreshDraws() {
        QFETCH(Game, kind);
        Rig rig(kind, "tw");
        rig.road = "1-5-1#1-4-2#5-4-3#9-4-4#9-4-5#5-4-6#5-4-7#1-4-8#5-4-9#5-4-10#";
        LoadBan* p = rig.build();
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 11),
                 (QStringList{"yi", "yi", "wu", "jiu", "jiu", "wu", "wu", "yi", "wu", "wu", "ling"}));
        QCOMPARE(rig.beads(p->zban_mc_array, 2), (QStringList{"yi", "yi"}));
        QCOMPARE(p->zban_mc_array[3]->textField("num")->text(), QString("4"));
        QCOMPARE(rig.beads(p->z_dx_ban_mc_array, 3), (QStringList{"yi", "wu", "wu"}));
        QCOMPARE(p->z_d_ban_mc_array[0]->child("tip")->currentLabel(), QString("tw"));
        QCOMPARE(p->z_dx_ban_mc_array[9]->child("tip")->currentLabel(), QString("tw"));
        QCOMPARE(rig.lastCounts(), QString("3,5,2,1,9,0,0"));
        // Big road: 1 1 | 5(ties 2) 5 5 | 1 | 5 5.
        QCOMPARE(cellLabel(p->dban_mc_array, 0, 1), QString("yi"));
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 0), QString("wu"));
        QCOMPARE(p->dban_mc_array[1][0]->child("gang")->currentLabel(), QString("show"));
        QCOMPARE(p->dban_mc_array[1][0]->textField("gang.num")->text(), QString("2"));
        QVERIFY(lt::isShown(p->dban_mc_array[1][0]->textField("gang.num")));
        QVERIFY(!lt::isShown(p->dban_mc_array[1][1]->textField("gang.num")));
        QCOMPARE(p->dban_mc_array[1][1]->child("gang")->currentLabel(), QString("hide"));
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 2), QString("wu"));
        QCOMPARE(cellLabel(p->dban_mc_array, 3, 1), QString("wu"));
        QCOMPARE(cellLabel(p->dban_mc_array, 4, 0), QString("ling"));
        // Columns 2, 3, 1, 2 (the derived-basic fixture with ties): big eye R | B B B B.
        QCOMPARE(cellLabel(p->dyban_mc_array, 0, 0), QString("hong"));
        QCOMPARE(cellLabel(p->dyban_mc_array, 1, 3), QString("lan"));
        QCOMPARE(cellLabel(p->xban_mc_array, 0, 0), QString("lan"));
        QCOMPARE(cellLabel(p->Gaban_mc_array, 0, 0), QString("hong"));
        QCOMPARE(rig.icons(), QString("BRBRRB"));
        for (auto& col : p->d_o_ban_mc_array)
            for (Clip* c : col) QVERIFY(!c->isVisible());
    }

    // Tips follow the screen's language at each redraw; an unknown code leaves them.
    void tips_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("tip");
        QTest::newRow("cn") << "cn"
                            << "cn";
        QTest::newRow("tw") << "tw"
                            << "tw";
        QTest::newRow("vn") << "vn"
                            << "en";
        QTest::newRow("kn") << "kn"
                            << "en";
        QTest::newRow("th") << "th"
                            << "en";
        QTest::newRow("fr keeps") << "fr"
                                  << "cn";
    }
    void tips() {
        QFETCH(QString, lng);
        QFETCH(QString, tip);
        Rig rig(Game::Baccarat, "cn");
        rig.road = "4-5-12#";
        LoadBan* p = rig.build();
        rig.host.lng = lng;
        rig.refresh("4-5-12#9-7-#");
        QCOMPARE(p->z_d_ban_mc_array[0]->child("tip")->currentLabel(), tip);
        QCOMPARE(p->z_dx_ban_mc_array[1]->child("tip")->currentLabel(), lng == "fr" ? QString("en") : tip);
        QCOMPARE(p->zban_mc_array[0]->currentLabel(), QString("si"));
        QCOMPARE(p->zban_mc_array[0]->textField("num")->text(), QString("12"));
        QCOMPARE(p->zban_mc_array[1]->textField("num")->text(), QString());
        QCOMPARE(rig.lastCounts(), QString("1,0,1,1,1,1,1"));
    }

    // The screen's view buttons: big/small, then numbered; the labelled look does not come back.
    void viewFlags() {
        Rig rig(Game::Baccarat);
        LoadBan* p = rig.build();
        p->container000Flag = true, p->container00Flag = false, p->container0Flag = false;
        p->hideContainer();
        QVERIFY(p->z_dx_ban_mc_array[0]->isVisible());
        QVERIFY(!p->z_d_ban_mc_array[0]->isVisible());
        rig.bg()->child("Masked_mc")->setVisible(false);
        QVERIFY(lt::isShown(p->z_dx_ban_mc_array[5]));  // hangs in the panel, not in the road area
        // It stands on the live picture, on a ground of its own under all its cells.
        const Clip* ground = p->container000->child("ground");
        QVERIFY(ground && lt::isShown(ground));
        for (const Clip* c : p->z_dx_ban_mc_array)
            QVERIFY(
                ground->mapRectToScene(ground->contentRect()).contains(c->mapRectToScene(c->contentRect())));
        {
            rig.refresh("1-5-1#9-4-2#5-4-3#5-4-4#1-4-5#1-5-6#5-5-7#");
            Stage stage;
            auto* picture = new Clip("picture");
            picture->drawRect(QRectF(0, 0, 800, 480), QColor("#f3efe2"));
            picture->drawEllipse(QRectF(60, 20, 200, 200), QColor("#ffffff"));
            rig.host.addChildAt(
                picture, rig.host.indexOf(rig.bg()) + 1);  // the video lies over the stand-in background
            stage.root()->addChild(&rig.host);
            QVERIFY(!lt::test::savePng(lt::test::renderStage(&stage), "loadban_plate_bright").isEmpty());
            stage.root()->removeChild(&rig.host);
            rig.host.destroyChild(picture);
        }
        rig.bg()->child("Masked_mc")->setVisible(true);
        p->container0Flag = true, p->container000Flag = false;
        p->hideContainer();
        QVERIFY(!ground->isVisible());
        QVERIFY(p->zban_mc_array[83]->isVisible());
        QVERIFY(!p->z_dx_ban_mc_array[83]->isVisible());
        QVERIFY(!p->z_d_ban_mc_array[83]->isVisible());
        QVERIFY(p->dban_mc_array[39][5]->isVisible());
    }

    void clearAll() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#9-4-2#5-4-3#5-4-4#1-4-5#";
        LoadBan* p = rig.build();
        p->container0Flag = true;
        p->hideContainer();
        const QString icons = rig.icons();
        QCOMPARE(icons, QString("RBBR--"));
        p->clear_zban();
        for (auto* l : {&p->zban_mc_array, &p->z_d_ban_mc_array, &p->z_dx_ban_mc_array})
            for (Clip* c : *l) QCOMPARE(c->currentLabel(), QString("ling"));
        QCOMPARE(p->zban_mc_array[0]->textField("num")->text(), QString());
        for (auto* road : {&p->dban_mc_array, &p->dyban_mc_array, &p->xban_mc_array, &p->Gaban_mc_array})
            for (auto& col : *road)
                for (Clip* c : col) QCOMPARE(c->currentLabel(), QString("ling"));
        QCOMPARE(p->dban_mc_array[0][0]->child("gang")->currentLabel(), QString("hide"));
        QVERIFY(p->zban_mc_array[0]->isVisible());
        QCOMPARE(rig.icons(), icons);  // icons untouched
    }

    // Answers that carry no road change nothing: cells, icons, counts, the stored text.
    void badAnswers_data() {
        QTest::addColumn<int>("fault");  // 0: scripted text
        QTest::addColumn<QString>("text");
        QTest::newRow("no") << 0 << "no";
        QTest::newRow("ok alone") << 0 << "ok";
        QTest::newRow("other status") << 0 << "err|1-4-1#|";
        QTest::newRow("no Results") << int(sim::Fault::NoResults) << "";
        QTest::newRow("HTTP 500") << int(sim::Fault::HttpStatus) << "";
    }
    void badAnswers() {
        QFETCH(int, fault);
        QFETCH(QString, text);
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#5-4-2#5-4-3#";
        LoadBan* p = rig.build();
        const QString stored = p->loadStr;
        const QString icons = rig.icons();
        const int calls = rig.host.count(QString("setZXHnum ") + rig.lastCounts());
        if (fault)
            rig.sim.sim().setFault(rig.endpoint, sim::Fault(fault));
        else
            rig.sim.sim().overrideNext(rig.endpoint, text);
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().received(rig.endpoint).size(), 2);
        rig.settle();
        QCOMPARE(p->loadStr, stored);
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 4), (QStringList{"yi", "wu", "wu", "ling"}));
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 1), QString("wu"));
        QCOMPARE(rig.host.count(QString("setZXHnum ") + rig.lastCounts()), calls);
        QCOMPARE(rig.icons(), icons);
    }

    // A request that times out shows nothing; the next one draws.
    void timeOut() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#";
        LoadBan* p = rig.build();
        rig.sim.sim().setFault(rig.endpoint, sim::Fault::Hold);
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().heldCount(), 1);
        rig.clock.ms(FormRequest::defaultTimeout() + 1);
        rig.settle();
        QCOMPARE(p->loadStr, QString("1-5-1#"));
        rig.sim.sim().clearFaults();
        rig.refresh("1-5-1#5-4-2#");
        QCOMPARE(p->z_d_ban_mc_array[1]->currentLabel(), QString("wu"));
    }

    // Stray fields, codes and points that are no numbers: drawn as far as they mean anything.
    void strayInput() {
        Rig rig(Game::Baccarat);
        rig.road = "1-x-1-extra#05-5-2#abc-4-3#5#--0#13-5-4#";
        LoadBan* p = rig.build();
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 6),
                 (QStringList{"yi", "ling", "ling", "wu", "ling", "ling"}));
        QCOMPARE(rig.lastCounts(), QString("1,1,0,2,3,0,0"));
        // The roads read "05" as a player hand: B | P P, the no-number codes as ties.
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 0), QString("wu"));
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 1), QString("wu"));
        QCOMPARE(p->dban_mc_array[1][0]->textField("gang.num")->text(), QString("1"));
    }

    // An empty road after a long one empties everything and hides every icon.
    void emptyRoadAfterLong() {
        Rig rig(Game::Baccarat);
        QList<int> codes;
        for (int i = 0; i < 30; ++i) codes << (i % 3 ? 1 : 5);
        rig.road = shoeOf(codes);
        LoadBan* p = rig.build();
        QVERIFY(rig.icons().count(u'-') < 6);
        rig.refresh("");
        QCOMPARE(rig.lastCounts(), QString("0,0,0,0,0,0,0"));
        for (Clip* c : p->z_d_ban_mc_array) QCOMPARE(c->currentLabel(), QString("ling"));
        for (auto* road : {&p->dban_mc_array, &p->dyban_mc_array, &p->xban_mc_array, &p->Gaban_mc_array})
            for (auto& col : *road)
                for (Clip* c : col) QCOMPARE(c->currentLabel(), QString("ling"));
        QCOMPARE(rig.icons(), QString("------"));
    }

    // A new shoe whose text is as long as the old one keeps no bead of the old shoe.
    void newShoeSameLength() {
        Rig rig(Game::Baccarat);
        rig.road = "1-4-1#1-4-2#1-4-3#";
        LoadBan* p = rig.build();
        rig.refresh("5-4-1#--0#--0#");
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 3), (QStringList{"wu", "ling", "ling"}));
    }

    // Walking a 100-hand shoe hand by hand: every refresh draws to its end and the newest hand is in
    // view on the bead plate, the big road and every derived road.
    void walkLongShoe() {
        const auto fixtures = lt::test::loadRoadFixtures(LT_ROAD_FIXTURES);
        const auto it =
            std::find_if(fixtures.begin(), fixtures.end(), [](auto& f) { return f.name == "long-shoe-100"; });
        QVERIFY(it != fixtures.end());
        const QList<roads::RoadRecord> all = roads::cutRecords(it->shoe);
        QCOMPARE(all.size(), 100);
        Rig rig(Game::Baccarat);
        rig.road = "";
        LoadBan* p = rig.build();
        for (int n = 1; n <= all.size(); ++n) {
            rig.refresh(roads::joinRecords(all.mid(0, n)));
            QCOMPARE(p->shown().records.size(), n);
            const int cell = n - 1 - p->beadFirstColumn() * 6;
            QVERIFY2(cell >= 0 && cell < 84, qPrintable(QString::number(n)));
            QCOMPARE(p->z_d_ban_mc_array[size_t(cell)]->currentLabel(), roads::beadLabel(all[n - 1].code));
            const roads::DisplayGrid& big = p->shown().bigRoad;
            const int bc = big.lastColumn() - p->roadFirstColumn("dban");
            QVERIFY2(bc >= 0 && bc < LoadBan::visibleColumns("dban"), qPrintable(QString::number(n)));
            QCOMPARE(cellLabel(p->dban_mc_array, bc, big.lastRow()),
                     codeLabel(big.at(big.lastColumn(), big.lastRow()).o));
            const char* kinds[3] = {"dyban", "xban", "Gaban"};
            const std::vector<std::vector<Clip*>>* cells[3] = {&p->dyban_mc_array, &p->xban_mc_array,
                                                               &p->Gaban_mc_array};
            for (int k = 0; k < 3; ++k) {
                const roads::DisplayGrid& g = p->shown().derivedRoad[size_t(k)];
                if (g.width() == 0) continue;
                const int dc = g.lastColumn() - p->roadFirstColumn(kinds[k]);
                QVERIFY2(dc >= 0 && dc < LoadBan::visibleColumns(kinds[k]), kinds[k]);
                QCOMPARE(cellLabel(*cells[k], dc, g.lastRow()),
                         QString(g.at(g.lastColumn(), g.lastRow()).o == 3 ? "hong" : "lan"));
            }
            QCOMPARE(p->all_fla_array.size(), size_t(6));  // the block ran to its end
        }
        QCOMPARE(rig.lastCounts(), QString("55,36,9,9,91,9,9"));
        QVERIFY(p->beadFirstColumn() > 0);
        QVERIFY(p->roadFirstColumn("dban") > 0);
        // The newest bead column is the plate's last; a window starts on a whole column of six.
        QCOMPARE(p->beadFirstColumn(), 17 - 14);
        QCOMPARE(p->z_d_ban_mc_array[83]->currentLabel(), QString("ling"));
        QCOMPARE(p->z_d_ban_mc_array[81]->currentLabel(), QString("yi"));
        QCOMPARE(p->z_d_ban_mc_array[82]->currentLabel(), QString("ling"));
    }

    // The preview: one more hand for 5000 ms, counts and icons unchanged, a second call ignored.
    void preview() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#1-4-2#5-4-3#5-4-4#5-4-5#1-4-6#5-4-7#5-4-8#";
        LoadBan* p = rig.build();
        const QString icons = rig.icons();
        const int counted = int(rig.host.calls.filter("setZXHnum").size());
        p->askWin("5-8-#");
        QCOMPARE(p->z_d_ban_mc_array[8]->currentLabel(), QString("wu"));
        QCOMPARE(p->zban_mc_array[8]->textField("num")->text(), QString());
        QCOMPARE(p->z_dx_ban_mc_array[8]->currentLabel(), QString("wu"));
        QCOMPARE(cellLabel(p->dban_mc_array, 3, 2), QString("wu"));  // the player run grows to three
        QCOMPARE(rig.icons(), icons);
        p->askWin("1-8-#");  // ignored
        QCOMPARE(p->z_d_ban_mc_array[8]->currentLabel(), QString("wu"));
        QCOMPARE(p->z_d_ban_mc_array[9]->currentLabel(), QString("ling"));
        rig.clock.ms(4999);
        QCOMPARE(p->z_d_ban_mc_array[8]->currentLabel(), QString("wu"));
        rig.clock.ms(1);
        QCOMPARE(p->z_d_ban_mc_array[8]->currentLabel(), QString("ling"));
        QCOMPARE(cellLabel(p->dban_mc_array, 3, 2), QString("ling"));
        QVERIFY(p->askBanflag);
        QCOMPARE(int(rig.host.calls.filter("setZXHnum").size()), counted);
        QCOMPARE(rig.icons(), icons);
        // btn_playerlu: a banker bead, no number, small.
        p->askWin("1-8-#");
        QCOMPARE(p->z_d_ban_mc_array[8]->currentLabel(), QString("yi"));
        QCOMPARE(p->z_dx_ban_mc_array[8]->currentLabel(), QString("wu"));
    }

    // An answer during a preview is drawn at once; the preview's end redraws it.
    void answerDuringPreview() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#1-4-2#";
        LoadBan* p = rig.build();
        p->askWin("5-8-#");
        QCOMPARE(p->z_d_ban_mc_array[2]->currentLabel(), QString("wu"));
        rig.refresh("1-5-1#1-4-2#9-4-3#1-4-4#");
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 5), (QStringList{"yi", "yi", "jiu", "yi", "ling"}));
        QCOMPARE(rig.lastCounts(), QString("3,0,1,1,3,0,0"));
        rig.clock.ms(LoadBan::kPreviewMs);
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 5), (QStringList{"yi", "yi", "jiu", "yi", "ling"}));
        QCOMPARE(cellLabel(p->dban_mc_array, 0, 2), QString("yi"));
    }

    // A stored text without its last "#": the preview's record still comes after the stored ones.
    void previewAfterUnendedText() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#1-4-2";
        LoadBan* p = rig.build();
        QCOMPARE(p->z_d_ban_mc_array[1]->currentLabel(), QString("ling"));
        p->askWin("5-8-#");
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 3), (QStringList{"yi", "wu", "ling"}));
        QCOMPARE(cellLabel(p->dban_mc_array, 1, 0), QString("wu"));
    }

    // askWin("") with no preview running redraws the stored road; counts and icons stay.
    void askWinEmpty() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#5-4-2#";
        LoadBan* p = rig.build();
        const int counted = int(rig.host.calls.filter("setZXHnum").size());
        p->askWin();
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 3), (QStringList{"yi", "wu", "ling"}));
        QCOMPARE(int(rig.host.calls.filter("setZXHnum").size()), counted);
    }

    // The older answer arriving after the newer one is dropped: the newer road stays.
    void answersInReverseOrder() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#";
        LoadBan* p = rig.build();
        rig.sim.sim().setFault(rig.endpoint, sim::Fault::Hold);
        rig.road = "1-5-1#5-4-2#";  // what the held (older) request will get
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().heldCount(), 1);
        rig.sim.sim().overrideNext(rig.endpoint, "ok|1-5-1#5-4-2#5-4-3#|");
        p->reConnBan();
        QTRY_COMPARE(p->shown().records.size(), 3);
        rig.sim.sim().releaseHeld();
        rig.settle();
        QCOMPARE(p->loadStr, QString("1-5-1#5-4-2#5-4-3#"));
        QCOMPARE(p->z_d_ban_mc_array[2]->currentLabel(), QString("wu"));
    }

    // Two requests held and released newest first: the older answer, arriving last, is dropped.
    void answersReleasedNewestFirst() {
        Rig rig(Game::DragonTiger);
        rig.road = "1-5-1#";
        LoadBan* p = rig.build();
        rig.sim.sim().setFault(rig.endpoint, sim::Fault::Hold);
        p->reConnBan();
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().heldCount(), 2);
        rig.road = "1-5-1#5-4-2#5-4-3#";
        QVERIFY(rig.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        QTRY_COMPARE(p->shown().records.size(), 3);
        rig.road = "9-4-1#";
        QVERIFY(rig.sim.sim().releaseOne(sim::Simulator::ReleaseOrder::NewestFirst));
        rig.settle();
        QCOMPARE(p->loadStr, QString("1-5-1#5-4-2#5-4-3#"));
        QCOMPARE(rig.beads(p->z_d_ban_mc_array, 4), (QStringList{"yi", "wu", "wu", "ling"}));
        QCOMPARE(rig.host.calls.filter("setZXHnum").size(), 2);
    }

    // Removed during a request or a preview: nothing changes afterwards.
    void removedDuringRequest() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#";
        LoadBan* p = rig.build();
        rig.sim.sim().setFault(rig.endpoint, sim::Fault::Hold);
        rig.road = "5-4-1#5-4-2#";
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().heldCount(), 1);
        rig.host.removeChild(p);
        rig.sim.sim().releaseHeld();
        rig.settle();
        QCOMPARE(p->loadStr, QString("1-5-1#"));
        QCOMPARE(p->z_d_ban_mc_array[0]->currentLabel(), QString("yi"));
        delete p;
    }
    void deletedDuringRequestAndPreview() {
        Rig rig(Game::Baccarat);
        rig.road = "1-5-1#";
        LoadBan* p = rig.build();
        Clip* bead = p->z_d_ban_mc_array[1];  // lives in Masked_mc, stays in the art
        p->askWin("5-8-#");
        rig.sim.sim().setFault(rig.endpoint, sim::Fault::Hold);
        p->reConnBan();
        QTRY_COMPARE(rig.sim.sim().heldCount(), 1);
        delete p;
        rig.sim.sim().releaseHeld();
        rig.clock.ms(LoadBan::kPreviewMs + 100);
        QCOMPARE(bead->currentLabel(), QString("wu"));
        QCOMPARE(rig.host.calls.filter("setZXHnum").size(), 1);
    }

    // Against the simulator's own road endpoints: the table's current shoe; a dealt hand is added at the
    // next reConnBan, a new shoe starts the panel anew; one request at the build and one per reConnBan.
    void liveShoe_data() { builds_data(); }
    void liveShoe() {
        QFETCH(Game, kind);
        Rig rig(kind, "en", false);
        QVERIFY(rig.sim.sim().hasEndpoint(rig.endpoint));
        const auto history = [&rig] { return rig.table().history; };
        QVERIFY(rig.advanceUntil([&] { return history().size() >= 3; }, 3600000));
        LoadBan* p = rig.build();
        const auto check = [&] {
            const QList<int> h = history();
            QCOMPARE(p->shown().records.size(), h.size());
            for (int i = 0; i < h.size(); ++i) QCOMPARE(p->shown().records[i].code, QString::number(h[i]));
            const int cell = int(h.size()) - 1 - p->beadFirstColumn() * 6;
            QCOMPARE(p->z_d_ban_mc_array[size_t(cell)]->currentLabel(), codeLabel(h.last()));
            for (int c = cell + 1; c < 84; ++c)
                QCOMPARE(p->z_d_ban_mc_array[size_t(c)]->currentLabel(), QString("ling"));
            QCOMPARE(p->all_fla_array.size(), size_t(6));
        };
        check();
        const int before = int(history().size());
        const int shoe = rig.table().shoe;
        QVERIFY(rig.advanceUntil([&] { return history().size() == before + 1 || rig.table().shoe != shoe; },
                                 600000));
        rig.panel->reConnBan();
        rig.settle();
        check();
        QVERIFY(rig.advanceUntil([&] { return rig.table().shoe != shoe && !history().isEmpty(); },
                                 4 * 3600000LL));
        rig.panel->reConnBan();
        rig.settle();
        check();
        const auto got = rig.sim.sim().received(rig.endpoint);
        QCOMPARE(got.size(), 3);
        for (const auto& r : got) {
            QCOMPARE(r.fields.size(), 3);
            QCOMPARE(r.fields[0].first, QByteArray("Usid"));
            QCOMPARE(r.fields[1], (std::pair<QByteArray, QByteArray>("GameType", "11")));
            QCOMPARE(r.fields[2],
                     (std::pair<QByteArray, QByteArray>("Tbid", QByteArray::number(rig.host.tbid))));
        }
    }

    // The simulator's long-road shoe (a dragon of 20, over 40 runs): every grid shows its newest entry.
    void liveLongRoad() {
        Rig rig(Game::Baccarat, "en", false, sim::World::kLongRoadSeed);
        rig.host.tbid = 1;
        LoadBan* p = rig.build();
        const roads::RoadSnapshot& s = p->shown();
        QVERIFY(s.bigSnake.size() > 40);
        const std::vector<int> runs = roads::runLengths(s.bigSnake);
        QVERIFY(*std::max_element(runs.begin(), runs.end()) >= 20);
        const roads::DisplayGrid& big = s.bigRoad;
        const int bc = big.lastColumn() - p->roadFirstColumn("dban");
        QVERIFY(bc >= 0 && bc < 40);
        QCOMPARE(cellLabel(p->dban_mc_array, bc, big.lastRow()),
                 codeLabel(big.at(big.lastColumn(), big.lastRow()).o));
        QVERIFY(p->roadFirstColumn("dban") > 0);
    }

    // A long shoe at real size, for a look: shots/loadban_<kind>.png.
    void render_data() { builds_data(); }
    void render() {
        QFETCH(Game, kind);
        Rig rig(kind, "en");
        QList<int> codes;
        // A dragon of 20, then 80 hands of short runs with ties and pairs: 100 hands.
        for (int i = 0; i < 20; ++i) codes << (i == 4 ? 2 : 1);
        const int tail[] = {5, 9, 5, 1, 7, 1, 1, 5, 11, 1, 5, 5, 5, 8, 1, 4, 5, 1, 1, 1};
        for (int r = 0; r < 4; ++r)
            for (int c : tail) codes << c;
        rig.road = shoeOf(codes);
        rig.build();
        Stage stage;
        stage.root()->addChild(&rig.host);
        const QString name = kind == Game::DragonTiger ? "loadban_lh" : "loadban_bjl";
        const QImage shot = lt::test::renderStage(&stage);
        const QString path = lt::test::savePng(shot, name);
        // The roads at twice the size, for a closer look.
        const QRectF roads(rig.panelPos + QPointF(505, -5), QSizeF(485, 145));
        lt::test::savePng(lt::test::renderStage(&stage, 2).copy(
                              QRect((roads.topLeft() * 2).toPoint(), (roads.size() * 2).toSize())),
                          name + "_roads");
        stage.root()->removeChild(&rig.host);
        QVERIFY(!path.isEmpty());
    }
};

QTEST_MAIN(TestLoadBan)
#include "test_loadban.moc"
