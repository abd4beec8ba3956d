// Chip pictures and the chip-stack overlays of the four table screens.
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/chips.h"
#include "utils/betting/selectchip.h"

#include <QtTest>
#include <climits>
#include <memory>

using namespace lt;
using lt::test::TableHost;

namespace {

// "1000x2 1screen with its overlay, and for roulette and sic bo the board with the anchors of a few
// spots. Boards stand where the screens place them: (-32, -108) and (82, 308).
struct Rig {
    std::unique_ptr<TableHost> host;
    ChipOverlay* overlay = nullptr;

    explicit Rig(Game kind) : host(std::make_unique<TableHost>(kind)) {
        if (kind == Game::Roulette) {
            auto* board = new Clip("LPBetArea");
            board->setPos(-32, -108);
            addDot(board, "dot_0102", {300, 400});
            addDot(board, "dot_red_bet", {610, 520});
            host->addChild(board);
            host->lpBetArea = board;
        } else if (kind == Game::SicBo) {
            auto* board = new Clip("BetArea");
            board->setPos(82, 308);
            addDot(board, "dot_points_10", {100, 50});
            addDot(board, "dot_dices_all", {400, 120});
            host->addChild(board);
            host->betArea = board;
        }
        switch (kind) {
        case Game::Baccarat:
        case Game::DragonTiger: overlay = new BJLChipMC(*host); break;
        case Game::Roulette: overlay = new LPChipMC(*host); break;
        case Game::SicBo: overlay = new SBChipMC(*host); break;
        }
        host->addChild(overlay);
    }
    static void addDot(Clip* board, const QString& name, QPointF at) {
        auto* dot = new Clip(name);
        dot->setPos(at);
        board->addChild(dot);
    }
    // The amount label of a spot: kept at the card tables, first element of the stack elsewhere.
    Clip* label(const QString& area) const {
        if (auto* bjl = qobject_cast<BJLChipMC*>(overlay)) return bjl->labelOf(area);
        Clip* stack = overlay->stackOf(area);
        return stack ? stack->child("ShowMoneyTxt_lp") : nullptr;
    }
    QList<Clip*> chips(const QString& area) const {
        QList<Clip*> out;
        if (Clip* stack = overlay->stackOf(area))
            for (Clip* c : stack->children())
                if (c->name().endsWith("_fixed")) out << c;
        return out;
    }
};

}  // namespace

Q_DECLARE_METATYPE(lt::Game)

class TestChips : public QObject {
    Q_OBJECT
private slots:
    // Chip k of a stack stands k steps above the spot's anchor (plus the variant's offset), at the
    // variant's scale; the label stands at its place with the amount in plain digits.
    void stackPlacement_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QPointF>("firstChip");  // chip 1
        QTest::addColumn<qreal>("step");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("labelAt");
        QTest::newRow("baccarat Player")
            << Game::Baccarat << "Player" << QPointF(250, 385) << 5.0 << 0.66 << QPointF(250, 402);
        QTest::newRow("baccarat Small")
            << Game::Baccarat << "Small" << QPointF(134, 394) << 5.0 << 0.66 << QPointF(144, 424);
        QTest::newRow("dragon tiger Tie")
            << Game::DragonTiger << "Tie" << QPointF(390, 375) << 5.0 << 1 / 1.5 << QPointF(400, 405);
        QTest::newRow("dragon tiger DragonRed")
            << Game::DragonTiger << "DragonRed" << QPointF(70, 445) << 5.0 << 1 / 1.5 << QPointF(80, 475);
        // Anchor dot_0102 of the board: (-32 + 300, -108 + 400) = (268, 292).
        QTest::newRow("roulette split")
            << Game::Roulette << "zm_0102" << QPointF(255, 277) << 4.0 << 0.65 << QPointF(248, 300);
        QTest::newRow("roulette red")
            << Game::Roulette << "red_bet" << QPointF(565, 397) << 4.0 << 0.65 << QPointF(558, 420);
        // Anchor dot_points_10: (82 + 100, 308 + 50) = (182, 358).
        QTest::newRow("sic bo total 10")
            << Game::SicBo << "points_10" << QPointF(182, 354) << 4.0 << 0.4 << QPointF(172, 378);
        QTest::newRow("sic bo any triple")
            << Game::SicBo << "dices_all" << QPointF(482, 424) << 4.0 << 0.4 << QPointF(472, 448);
    }
    void stackPlacement() {
        QFETCH(Game, kind);
        QFETCH(QString, area);
        QFETCH(QPointF, firstChip);
        QFETCH(qreal, step);
        QFETCH(qreal, scale);
        QFETCH(QPointF, labelAt);
        Rig r(kind);
        r.overlay->re_ban_re(area, 2345);

        const QList<Clip*> chips = r.chips(area);
        QCOMPARE(chips.size(), 14);
        QCOMPARE(r.overlay->banOf(area), 14);
        QCOMPARE(r.overlay->chipsOf(area), chipStack(2345));
        for (int k = 1; k <= chips.size(); ++k) {
            const Clip* c = chips[k - 1];
            // Roulette's offsets place the chip's top-left corner, the others its own origin.
            const QPointF at =
                kind == Game::Roulette ? c->mapToParent(c->boundingRect().topLeft()) : c->pos();
            QCOMPARE(at, firstChip - QPointF(0, step * (k - 1)));
            QCOMPARE(c->scaleX(), scale);
            QCOMPARE(c->scaleY(), scale);
        }
        Clip* label = r.label(area);
        QVERIFY(label);
        QVERIFY(label->isVisible());
        QCOMPARE(label->pos(), labelAt);
        QCOMPARE(lt::test::textAt(label, "num"), QString("2345"));
        // The spot drawn last lies over every other child of the overlay.
        QCOMPARE(r.overlay->indexOf(r.overlay->stackOf(area)), r.overlay->numChildren() - 1);
    }

    // A redraw rebuilds the stack from nothing: exactly the chips of the new amount remain.
    void redrawShowsOnlyNewAmount_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("labelText");  // "" : no label on view
        const QList<std::pair<Game, QString>> spots{{Game::Baccarat, "Banker"},
                                                    {Game::DragonTiger, "TigerBlack"},
                                                    {Game::Roulette, "zm_0102"},
                                                    {Game::SicBo, "points_10"}};
        for (const auto& [kind, area] : spots) {
            const QByteArray name = area.toLatin1();
            const char* k = name.constData();
            QTest::addRow("%s smaller", k) << kind << area << 9999 << 1500 << "1500";
            QTest::addRow("%s larger", k) << kind << area << 1 << 1234567 << "1234567";
            QTest::addRow("%s to zero", k) << kind << area << 2345 << 0 << "";
            QTest::addRow("%s to negative", k) << kind << area << 49999999 << -3 << "";
            QTest::addRow("%s past the cap", k) << kind << area << 100 << 50000000 << "50000000";
        }
    }
    void redrawShowsOnlyNewAmount() {
        QFETCH(Game, kind);
        QFETCH(QString, area);
        QFETCH(int, before);
        QFETCH(int, after);
        QFETCH(QString, labelText);
        Rig r(kind);
        r.overlay->re_ban_re(area, before);
        r.overlay->re_ban_re(area, after);
        QCOMPARE(r.overlay->chipsOf(area), chipStack(after));
        QCOMPARE(r.overlay->banOf(area), int(chipStack(after).size()));
        int stacks = 0;
        for (const Clip* c : r.overlay->children()) stacks += c->name() == area + "Chips";
        QVERIFY(stacks <= 1);
        Clip* label = r.label(area);
        if (labelText.isEmpty()) {
            QVERIFY(!label || !label->isVisible());
            if (label) QCOMPARE(lt::test::textAt(label, "num"), QString());
        } else {
            QVERIFY(label && label->isVisible());
            QCOMPARE(lt::test::textAt(label, "num"), labelText);
        }
    }

    // Redrawing one spot leaves its neighbours as they were.
    void spotsAreIndependent() {
        Rig r(Game::Baccarat);
        r.overlay->re_ban_re("Player", 600);
        r.overlay->re_ban_re("Banker", 20);
        r.overlay->re_ban_re("Player", 0);
        QCOMPARE(r.overlay->chipsOf("Banker"), (QList<int>{10, 10}));
        QCOMPARE(lt::test::textAt(r.label("Banker"), "num"), QString("20"));
        QVERIFY(r.overlay->chipsOf("Player").isEmpty());
    }

    // At the card tables every spot has its empty stack and its hidden label from the start, the
    // labels above the stacks.
    void cardOverlayStartsEmpty_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<int>("spots");
        QTest::newRow("baccarat") << Game::Baccarat << 7;
        QTest::newRow("dragon tiger") << Game::DragonTiger << 11;
    }
    void cardOverlayStartsEmpty() {
        QFETCH(Game, kind);
        QFETCH(int, spots);
        Rig r(kind);
        auto* overlay = static_cast<BJLChipMC*>(r.overlay);
        QCOMPARE(overlay->spots().size(), spots);
        int lowestLabel = INT_MAX, highestStack = -1;
        for (const QString& area : overlay->spots()) {
            QVERIFY(overlay->stackOf(area));
            QCOMPARE(overlay->stackOf(area)->numChildren(), 0);
            QVERIFY(!overlay->labelOf(area)->isVisible());
            QCOMPARE(lt::test::textAt(overlay->labelOf(area), "num"), QString());
            lowestLabel = qMin(lowestLabel, overlay->indexOf(overlay->labelOf(area)));
            highestStack = qMax(highestStack, overlay->indexOf(overlay->stackOf(area)));
        }
        QVERIFY(highestStack < lowestLabel);
    }

    void unknownSpotChangesNothing() {
        Rig r(Game::SicBo);
        const int before = r.overlay->numChildren();
        r.overlay->re_ban_re("points_3", 100);  // no such spot
        r.overlay->re_ban_re("Player", 100);    // a baccarat spot
        QCOMPARE(r.overlay->numChildren(), before);
    }

    // Every chip value has its own colour, and the pictures are made once.
    void chipPicturesAreDistinct() {
        QSet<QRgb> faces;
        for (int v : chipNumArr) {
            const QImage img = stackChipPixmap(v).toImage();
            // The face between its ring of notches and its middle, off the value text.
            faces.insert(img.pixel(17, 30));
            QCOMPARE(stackChipPixmap(v).cacheKey(), stackChipPixmap(v).cacheKey());
        }
        QCOMPARE(faces.size(), int(chipNumArr.size()));
    }

    // For a look: a baccarat overlay with a few stacks, the chip selector, and sic bo stacks at their
    // small scale, rendered as on a large window.
    void renderForALook() {
        lt::test::ManualClock clock;
        Stage stage;
        stage.setSurfaceColor(QColor("#0b4d2c"));
        auto* host = new TableHost(Game::Baccarat);
        stage.root()->addChild(host);
        auto* overlay = new BJLChipMC(*host);
        host->addChild(overlay);
        overlay->re_ban_re("Player", 2345);
        overlay->re_ban_re("Banker", 1661611);
        overlay->re_ban_re("Tie", 1500);
        overlay->re_ban_re("Big", 9999);
        overlay->re_ban_re("Pd", 50);
        overlay->re_ban_re("Bd", 500000);
        auto* chips = new SelectChip(*host, host->menu());
        host->addChild(chips);
        chips->setPos(330, 560);
        chips->chipClick(1000);

        Rig sicbo(Game::SicBo);
        stage.root()->addChild(sicbo.host.get());
        sicbo.host->setPos(400, -150);
        sicbo.overlay->re_ban_re("points_10", 1661611);
        sicbo.overlay->re_ban_re("dices_all", 2345);

        const QString path =
            lt::test::savePng(lt::test::renderStage(&stage, 1.6), "betting_overlay_selector");
        QVERIFY(!path.isEmpty());
        stage.root()->removeChild(sicbo.host.get());
    }
};

QTEST_MAIN(TestChips)
#include "test_chips.moc"
