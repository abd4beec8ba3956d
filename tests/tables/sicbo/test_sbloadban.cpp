// The sic bo road strip LoadBan on the table test host against the simulator: the build, its
// request, the fill of the 22 slots, hover views, bad answers, removal.
#include "platform/net/formrequest.h"
#include "shell/menu.h"
#include "support/sim/simfixture.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "tables/sicbo/loadban.h"
#include "tables/sicbo/sbroadart.h"

#include <QGraphicsSceneHoverEvent>
#include <QtTest>

using namespace lt;
using lt::test::TableHost;

namespace {

// Throw i (from 1) of a scripted road: faces (i % 6 + 1, (i / 6) % 6 + 1, (i * 5) % 6 + 1).
QString facesOf(int i) {
    // Throw 9 gives "424" and throw 30 gives "161". The first two faces together repeat only after
    // 36 throws, so in the roads used here a slot shifted by one shows different dice.
    return QStringLiteral("%1%2%3").arg(i % 6 + 1).arg((i / 6) % 6 + 1).arg((i * 5) % 6 + 1);
}

// Records run oldest first, and each ends with "#": roadOf(1, 2) is "9-216-1#9-315-2#". A range
// with to below from gives an empty road.
QString roadOf(int from, int to) {
    QString s;
    for (int i = from; i <= to; ++i) s += QStringLiteral("9-%1-%2#").arg(facesOf(i)).arg(i);
    return s;
}

struct Rig {
    Rig() : host(Game::SicBo) {
        // The handler reads answer at the moment of each request, so changing the member changes
        // the next reply. It captures this, so a Rig has to stay where it was constructed.
        sim.sim().addEndpoint(sicbo::LoadBan::kEndpoint,
                              [this](const sim::SimRequest&) { return sim::SimAnswer(answer); });
        host.menu().androidUrl = sim.baseUrl().toString();
        host.menu().usid = "TEST1";
        host.addSicBoBackground(sbroadart::stripClip(), sbroadart::diceView("sbresult1"),
                                sbroadart::diceView("sbresult2"));
        strip = new sicbo::LoadBan(host, host.menu());
        strip->setPos(7.5, 592);
    }
    // Adding the strip builds it and sends its first request, so a test that wants a road at the
    // start sets answer before this call.
    void add() {
        host.addChild(strip);
        settle();
    }
    // Requests in flight are children of the strip, so none left means the answer has been
    // handled. On a timeout the macro records the failure and returns from settle() only, not from
    // the calling test.
    void settle() { QTRY_VERIFY_WITH_TIMEOUT(strip->findChildren<FormRequest*>().isEmpty(), 10000); }
    // The answer has to be in place before reConnBan() sends the request that will fetch it.
    void refresh(const QString& results) {
        answer = results;
        strip->reConnBan();
        settle();
    }
    // The faces slot n shows as digits, "." for an empty die.
    QString slot(int n) const {
        Clip* s = host.sbbg->findClip(QStringLiteral("luzi_mc.luzi%1_mc").arg(n));
        QString out;
        for (int i = 1; i <= 3; ++i) {
            // Frames 1 to 6 are the faces; a die resting on another frame reads as ".", so an
            // empty slot is "...".
            const int f = s->child(QStringLiteral("dice%1").arg(i))->currentFrame();
            out += f >= 1 && f <= 6 ? QString::number(f) : QStringLiteral(".");
        }
        return out;
    }
    QStringList allSlots() const {
        QStringList l;
        for (int n = 0; n < 22; ++n) l << slot(n);
        return l;
    }

    // Members are destroyed in reverse order, so the host goes before the simulator whose address
    // its menu holds.
    test::ManualClock clock;
    test::SimFixture sim;
    TableHost host;
    sicbo::LoadBan* strip = nullptr;
    // "ok|" is an accepted answer with an empty road, which is not the same as "ok" alone.
    QString answer = "ok|";
};

// Counts down from the newest throw and stops at 22: expected(9, 30) fills every slot, expected(1,
// 5) leaves 17 empty, and expected(1, 0) skips the loop and is all empty.
QStringList expected(int from, int to) {
    QStringList l;
    for (int i = to; i >= from && l.size() < 22; --i) l << facesOf(i);
    while (l.size() < 22) l << "...";
    return l;
}

}  // namespace

class TestSbLoadBan : public QObject {
    Q_OBJECT
private slots:
    // Two holders of 40 x 6 empty cells at the strip's pitch, every slot empty, one request with its
    // fields in order.
    void builds() {
        Rig rig;
        // The constructor alone adds no children; the build waits until the strip is on the host.
        QCOMPARE(rig.strip->numChildren(), 0);
        rig.add();
        QVERIFY(rig.strip->initFlag);
        QCOMPARE(rig.strip->container1->pos(), QPointF(2, 2));
        QCOMPARE(rig.strip->container2->pos(), QPointF(609, 2));
        for (auto* grid : {&rig.strip->dban_mc_array, &rig.strip->dban2_mc_array}) {
            QCOMPARE(int(grid->size()), 40);
            const bool first = grid == &rig.strip->dban_mc_array;
            Clip* holder = first ? rig.strip->container1 : rig.strip->container2;
            QCOMPARE(holder->child("mc")->numChildren(), 240);
            const QPointF p1 = holder->child("pos1")->pos(), p2 = holder->child("pos2")->pos();
            // Forty columns span 39 gaps and six rows span 5, so the distance between the two
            // markers is divided by the gaps, not by the cells.
            const double dx = (p2.x() - p1.x()) / 39, dy = (p2.y() - p1.y()) / 5;
            for (int c : {0, 7, 39})
                for (int r : {0, 5}) {
                    // The grids are indexed column first, then row.
                    auto* cell = (*grid)[size_t(c)][size_t(r)];
                    QCOMPARE(cell->name(), QString(first ? "dban" : "dban2"));
                    QCOMPARE(cell->currentLabel(), QString("ling"));
                    QCOMPARE(lt::test::textAt(cell, "gang.num2"), QString());
                    QVERIFY(qAbs(cell->x() - (c * dx * 0.775 + 3)) < 1e-9);
                    QVERIFY(qAbs(cell->y() - (r * dy * 1.45 + 3)) < 1e-9);
                    // Both callbacks have to be set here because hover() calls them directly.
                    QVERIFY(cell->over && cell->out);
                }
        }
        // Inside the screen's width.
        QVERIFY(rig.strip->mapToScene(rig.strip->container2->pos()).x() + 39 * sbroadart::kGridDx * 0.775 <
                1000);
        QCOMPARE(rig.allSlots(), expected(1, 0));
        const auto got = rig.sim.sim().received(sicbo::LoadBan::kEndpoint);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].fields, (FormBytes{{"Usid", "TEST1"}, {"GameType", "11"}, {"Tbid", "31"}}));
    }

    // A road of 30 throws shows the newest 22, newest first; a shorter road after it leaves no old dice.
    void fill() {
        Rig rig;
        rig.answer = "ok|" + roadOf(1, 30);
        rig.add();
        QCOMPARE(rig.allSlots(), expected(9, 30));
        // Slots 5 to 21 still hold dice from the longer road, so this passes only if the fill also
        // clears the slots it has no throw for.
        rig.refresh("ok|" + roadOf(1, 5));
        QCOMPARE(rig.allSlots(), expected(1, 5));
        // An accepted but empty road clears the strip, whereas the answers in badAnswers() leave
        // it as it was.
        rig.refresh("ok|");
        QCOMPARE(rig.allSlots(), expected(1, 0));
    }

    void records_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QStringList>("first");  // slots 0.. afterwards; the rest empty
        // The last record is the newest and goes to slot 0, so the expected list reads backwards
        // from the road.
        QTest::newRow("faces in the order received") << "ok|10-356-1#11-631-2#" << QStringList{"631", "356"};
        QTest::newRow("placeholders take no slot")
            << "ok|--0#10-356-1#--0#--0#11-631-2#--0#" << QStringList{"631", "356"};
        QTest::newRow("no final #: the newest is lost") << "ok|10-356-1#11-631-2" << QStringList{"356"};
        QTest::newRow("more than three characters") << "ok|10-35612-1#" << QStringList{"356"};
        // The record "7" has no faces to show, yet it takes slot 1 with three empty dice, unlike
        // the "--0" placeholders above.
        QTest::newRow("a record without a point")
            << "ok|10-356-1#7#11-631-2#" << QStringList{"631", "...", "356"};
        // In "3x0" neither x nor 0 is a face, and "67" has a 7 and no third character, so only the
        // first die shows in each.
        QTest::newRow("faces that are no die") << "ok|10-3x0-1#11-67-2#" << QStringList{"6..", "3.."};
        QTest::newRow("later parts ignored") << "ok|10-356-1#|11-631-2#" << QStringList{"356"};
    }
    void records() {
        QFETCH(QString, results);
        QFETCH(QStringList, first);
        Rig rig;
        // All 22 slots are filled first, so dice left over from the old road would show up in the
        // comparison.
        rig.answer = "ok|" + roadOf(1, 30);
        rig.add();
        rig.refresh(results);
        while (first.size() < 22) first << "...";
        QCOMPARE(rig.allSlots(), first);
    }

    void badAnswers_data() {
        QTest::addColumn<QString>("results");
        QTest::newRow("no") << "no";
        QTest::newRow("ok alone") << "ok";
        QTest::newRow("empty") << "";
        QTest::newRow("stray text") << "<html>busy</html>";
    }
    void badAnswers() {
        QFETCH(QString, results);
        Rig rig;
        rig.answer = "ok|" + roadOf(1, 30);
        rig.add();
        rig.refresh(results);
        // A rejected answer must not touch the slots, so the newest 22 throws of the first road
        // are still there.
        QCOMPARE(rig.allSlots(), expected(9, 30));
    }

    // The pointer over a cell: both views stay hidden, the grids being empty; a cell with a dice text
    // shows it in its grid's view, and leaving hides it again.
    void hover() {
        Rig rig;
        rig.add();
        Clip* v1 = rig.host.sbbg->child("sbresult1");
        Clip* v2 = rig.host.sbbg->child("sbresult2");
        for (auto* grid : {&rig.strip->dban_mc_array, &rig.strip->dban2_mc_array})
            for (auto& col : *grid)
                for (auto* cell : col) {
                    cell->over(cell);
                    QVERIFY(!v1->isVisible() && !v2->isVisible());
                    cell->out(cell);
                }
        auto* cell = rig.strip->dban2_mc_array[3][2];
        // The strip leaves its cells without text, so the test writes the faces itself to make the
        // view open.
        cell->setTextOf("gang.num2", "526");
        cell->over(cell);
        QVERIFY(v2->isVisible());
        QVERIFY(!v1->isVisible());
        QCOMPARE(lt::test::frameAt(v2, "cardViewMc.dice1"), 5);
        QCOMPARE(lt::test::frameAt(v2, "cardViewMc.dice2"), 2);
        QCOMPARE(lt::test::frameAt(v2, "cardViewMc.dice3"), 6);
        cell->out(cell);
        QVERIFY(!v2->isVisible());
        // Through the scene: a real pointer over a cell of the first grid.
        Stage stage;
        stage.root()->addChild(&rig.host);
        auto* c1 = rig.strip->dban_mc_array[0][0];
        c1->setTextOf("gang.num2", "111");
        QGraphicsSceneHoverEvent e(QEvent::GraphicsSceneHoverEnter);
        // The event is delivered straight to the cell, so the result doesn't depend on where the
        // real pointer is.
        stage.sendEvent(c1, &e);
        QVERIFY(v1->isVisible());
        QGraphicsSceneHoverEvent l(QEvent::GraphicsSceneHoverLeave);
        stage.sendEvent(c1, &l);
        QVERIFY(!v1->isVisible());
        // The host is a member of the rig, while the stage is declared later and destroyed first.
        // Detaching the host keeps the stage from destroying a child it doesn't own.
        stage.root()->removeChild(&rig.host);
    }

    // Removed: a late answer changes nothing, nothing is sent, and it is not built again.
    void removal() {
        Rig rig;
        rig.answer = "ok|" + roadOf(1, 30);
        rig.add();
        rig.host.removeChild(rig.strip);
        // Calling the handler directly stands for an answer that arrives after removal; its two
        // throws would change the slots if they were applied.
        rig.strip->banCompleteHandler("ok|" + roadOf(1, 2));
        rig.strip->reConnBan();
        rig.host.addChild(rig.strip);
        // Without the clip, the empty list fails the comparison instead of slot() following a null
        // pointer.
        QCOMPARE(rig.host.sbbg->child("luzi_mc") ? rig.allSlots() : QStringList(), expected(9, 30));
        QCOMPARE(rig.sim.sim().received(sicbo::LoadBan::kEndpoint).size(), 1);
        QCOMPARE(rig.strip->numChildren(), 2);
    }

    // Against the simulator's own endpoints: table 31's throws, and its newest six are part 6 of
    // "luzis.jsp".
    void simulator() {
        test::ManualClock clock;
        test::SimFixture f;
        f.sim().openSession("DEMO1");
        // Three hours on the manual clock give the table a history to show; the check on
        // throws.size() below guards against one too short.
        f.time().set(3 * 3600000LL);
        TableHost host(Game::SicBo);
        host.menu().androidUrl = f.baseUrl().toString();
        host.menu().usid = "DEMO1";
        host.addSicBoBackground(sbroadart::stripClip(), sbroadart::diceView("sbresult1"),
                                sbroadart::diceView("sbresult2"));
        auto* strip = new sicbo::LoadBan(host, host.menu());
        host.addChild(strip);
        QTRY_VERIFY_WITH_TIMEOUT(strip->findChildren<FormRequest*>().isEmpty(), 10000);
        const QList<int>& throws = f.sim().world().table(31)->history;
        QVERIFY(throws.size() >= 6);
        auto shown = [&](int n) {
            Clip* s = host.sbbg->findClip(QStringLiteral("luzi_mc.luzi%1_mc").arg(n));
            QString d;
            for (int i = 1; i <= 3; ++i)
                d += QString::number(s->child(QStringLiteral("dice%1").arg(i))->currentFrame());
            return d;
        };
        // The history ends with the newest throw, so slot n is compared with the entry n places
        // from its end.
        for (int n = 0; n < 22 && n < throws.size(); ++n)
            QCOMPARE(shown(n), QString::number(throws[throws.size() - 1 - n]));
        // "luzis.jsp" as the board would ask it.
        QString all;
        lt::FormHandlers h;
        h.results = [&all](const QString& r) { all = r; };
        // This request has no parent, so settling can't be seen through the strip's children; the
        // wait is for the text to arrive instead.
        lt::FormRequest::post(nullptr, f.url("luzis.jsp"),
                              {{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "1"}}, h);
        QTRY_VERIFY_WITH_TIMEOUT(!all.isEmpty(), 10000);
        const QStringList six = all.split('|').value(6).split('#');
        // Six records, each closed by "#", split into seven pieces, the last of them empty.
        QCOMPARE(six.size(), 7);
        // The board's faces are separated by dashes, so "3-5-6" becomes "356" before it is
        // compared. The copy is needed because remove() changes the string and the list is const.
        for (int k = 0; k < 6; ++k) QCOMPARE(QString(six[k]).remove('-'), shown(k));
    }

    // For a look: shots/sbloadban.png, one dice view shown.
    void render() {
        Rig rig;
        rig.answer = "ok|" + roadOf(1, 18);
        rig.add();
        auto* cell = rig.strip->dban_mc_array[0][0];
        cell->setTextOf("gang.num2", "146");
        cell->over(cell);
        Stage stage;
        stage.root()->addChild(&rig.host);
        const QString path = lt::test::savePng(lt::test::renderStage(&stage), "sbloadban");
        stage.root()->removeChild(&rig.host);
        // Only the saving of the picture is checked; its content is left to the eye.
        QVERIFY(!path.isEmpty());
    }
};

// Clips, scene events and rendering need a GUI application object, so the guiless main won't do
// here.
QTEST_MAIN(TestSbLoadBan)
#include "test_sbloadban.moc"
