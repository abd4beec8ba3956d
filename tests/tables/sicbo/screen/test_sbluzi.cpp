// The dice road list on the table test host against the simulator: built once on its first add, its
// request under androidUrl, the rows, answers that change nothing, removal.
#include "platform/net/formrequest.h"
#include "shell/menu.h"
#include "support/sim/simfixture.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "tables/sicbo/screen/sbluzi.h"

#include <QtTest>

using namespace lt;
using lt::test::TableHost;

namespace {

struct Rig {
    Rig() : host(Game::SicBo) {
        sim.sim().addEndpoint(SBluzi::kEndpoint,
                              [this](const sim::SimRequest&) { return sim::SimAnswer(answer); });
        host.menu().androidUrl = sim.baseUrl().toString();
        host.menu().usid = "TEST1";
        host.tbid = 31;
        host.lng = "en";
        list = new SBluzi(host, host.menu());
        host.addChild(list);
    }
    void ask(const QString& results) {
        answer = results;
        list->connLu();
        QTRY_VERIFY_WITH_TIMEOUT(list->findChildren<FormRequest*>().isEmpty(), 10000);
    }
    // The texts of the cells, row by row as "dice sum mark colour".
    QStringList rows() const {
        QStringList out;
        const QList<Clip*> cells = list->contior->children();
        for (int i = 0; i + 2 < cells.size(); i += 3) {
            QStringList row;
            for (int c = 0; c < 3; ++c) row << test::textAt(cells.at(i + c), "infoLu");
            row << cells.at(i)->textField("infoLu")->color();
            out << row.join(' ');
        }
        return out;
    }
    // The y of the first cell of each drawn row.
    QList<qreal> rowYs() const {
        QList<qreal> ys;
        const QList<Clip*> cells = list->contior->children();
        for (int i = 0; i < cells.size(); i += 3) ys << cells.at(i)->y();
        return ys;
    }

    test::ManualClock clock;
    test::SimFixture sim;
    TableHost host;
    SBluzi* list = nullptr;
    QString answer = "ok|";
};

}  // namespace

class TestSbLuzi : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Built on the first add: the layout at (0, 356.3), the holder above it; nothing is asked until
    // connLu, which posts Usid, GameType and Tbid under androidUrl.
    void build() {
        Rig r;
        QVERIFY(r.list->initFlag);
        QCOMPARE(r.list->children(), QList<Clip*>({r.list->luziPoistion.data(), r.list->contior.data()}));
        QCOMPARE(r.list->luziPoistion->pos(), QPointF(0, 356.3));
        QCOMPARE(r.list->contior->pos(), QPointF(0, 0));
        QCOMPARE(r.sim.sim().received(SBluzi::kEndpoint).size(), 0);
        r.ask("ok|");
        const auto got = r.sim.sim().received(SBluzi::kEndpoint);
        QCOMPARE(got.size(), 1);
        QStringList names;
        for (const auto& f : got.last().fields) names << QString::fromUtf8(f.first);
        QCOMPARE(names, QStringList({"Usid", "GameType", "Tbid"}));
        QCOMPARE(got.last().value("Tbid"), QString("31"));
    }

    // Each throw in its own row at its markers, in the mark's colour; a throw that is no throw leaves
    // its row empty and the others keep theirs; an answer that is no list changes nothing; a new list
    // replaces the old; the language is read at every row.
    void rows() {
        Rig r;
        r.ask("ok|666#452#1a2#145#|more");
        QCOMPARE(r.rows(), QStringList({"666 18 T #ffffff", "452 11 B #ff0000", "145 10 S #00ffff"}));
        const QList<qreal> ys = r.rowYs();
        const QPointF m1 = r.list->luziPoistion->child("luxy_1_1")->pos();
        const QPointF m4 = r.list->luziPoistion->child("luxy_4_1")->pos();
        QCOMPARE(ys.first(), 356.3 + m1.y());
        QCOMPARE(ys.last(), 356.3 + m4.y());  // row 3 stays empty
        for (const QString& bad : QStringList{"no|123#", "ok", QString()}) {
            r.ask(bad);
            QCOMPARE(r.rows().size(), 3);
        }
        r.host.lng = "cn";
        r.ask("ok|333#");
        QCOMPARE(r.rows(), QStringList({QString::fromUtf8("333 9 围 #ffffff")}));
        r.ask("ok|");
        QCOMPARE(r.rows(), QStringList());
    }

    // More throws than the layout's rows: the extra ones are not drawn.
    void moreThanRows() {
        Rig r;
        QString list = "ok|";
        for (int i = 0; i < 14; ++i) list += "123#";
        r.ask(list);
        QCOMPARE(r.rows().size(), r.list->luziPoistion->numChildren() / 3);
    }

    // Removed: a late answer changes nothing, and it is never built again.
    void removal() {
        Rig r;
        r.sim.sim().setFault(SBluzi::kEndpoint, sim::Fault::Hold);
        r.answer = "ok|123#";
        r.list->connLu();
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        r.host.removeChild(r.list);
        r.sim.sim().clearFaults();
        r.sim.sim().releaseHeld();
        QTest::qWait(100);
        QCOMPARE(r.list->contior->numChildren(), 0);
        r.host.addChild(r.list);
        QCOMPARE(r.list->numChildren(), 2);
        delete r.list;
    }
};

QTEST_MAIN(TestSbLuzi)
#include "test_sbluzi.moc"
