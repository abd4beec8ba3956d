// The chip selector: chip and max clicks, the chip memory from one table to the next, the row swap.
#include "shell/state/session.h"
#include "support/stage/stagefixture.h"
#include "utils/betting/chips.h"
#include "utils/betting/selectchip.h"
#include "utils/tablemain.h"

#include <QtTest>
#include <memory>

using namespace lt;

namespace {

// A table screen of a kind over a session state that outlives it, as the root screen's does.
class Screen : public Clip, public TableMain {
public:
    // The selector is added to the screen before the remembered choice is restored, so building a
    // second Screen over the same session is all a test needs to see the memory at work.
    Screen(Game kind, SessionState& session) : Clip(gameModule(kind)), TableMain(kind), session_(session) {
        chips = new SelectChip(*this, session);
        addChild(chips);
        chips->selectDefaultChip(prefix(kind));
    }
    // Baccarat and dragon tiger share "bjl", which is why a choice made at one is in force at the
    // other.
    static QString prefix(Game k) { return k == Game::Roulette ? "lp" : k == Game::SicBo ? "sb" : "bjl"; }
    void connVideo() override {}
    void backMeun() override {}
    // Counts the calls as well as storing, so that a test can tell a click, which stores, from a
    // restore, which must not.
    void setWhileMoney() override {
        ++stored;
        storeChipMemory(session_);
    }
    // The values whose marks are lit (0: the max chip).
    QList<int> lit() const {
        // Follows the order of chipNumArr with the max chip last. Comparing the whole list also
        // proves that no second mark stayed lit.
        QList<int> out;
        for (int v : chipNumArr)
            if (chips->markOf(v) == "on") out << v;
        if (chips->markOf(0) == "on") out << 0;
        return out;
    }
    SelectChip* chips = nullptr;
    int stored = 0;

private:
    // Held by reference, so the session has to be declared before the screen and outlive it.
    SessionState& session_;
};

// Takes 0 for the max chip, like lit() and the test rows: 100 gives "selectChip.chipMC.b100", 0
// gives "selectChip.chipMC.bMax".
QString button(int value) {
    return value > 0 ? QStringLiteral("selectChip.chipMC.b%1").arg(value)
                     : QStringLiteral("selectChip.chipMC.bMax");
}

}  // namespace

// Lets QTest carry Game values in its data columns; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(lt::Game)

class TestSelectChip : public QObject {
    Q_OBJECT
private slots:
    // Clicks on the art's buttons, the last one decides (0: the max chip).
    void clicks_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<int>("chip");
        QTest::addColumn<bool>("max");
        QTest::newRow("baccarat one chip") << Game::Baccarat << QList<int>{100} << 100 << false;
        QTest::newRow("dragon tiger largest") << Game::DragonTiger << QList<int>{1000000} << 1000000 << false;
        QTest::newRow("roulette max") << Game::Roulette << QList<int>{0} << 0 << true;
        QTest::newRow("sic bo max then chip") << Game::SicBo << QList<int>{0, 50000} << 50000 << false;
        QTest::newRow("chip then max") << Game::Baccarat << QList<int>{1, 0} << 0 << true;
        QTest::newRow("same chip twice") << Game::Roulette << QList<int>{500, 500} << 500 << false;
        QTest::newRow("max twice") << Game::SicBo << QList<int>{0, 0} << 0 << true;
    }
    void clicks() {
        QFETCH(Game, kind);
        QFETCH(QList<int>, clicks);
        QFETCH(int, chip);
        QFETCH(bool, max);
        lt::test::ManualClock clock;
        SessionState session;
        Screen s(kind, session);
        for (int v : clicks) {
            // Set again before each click, so that every click has to clear it and not just the
            // first.
            s.cancel_one_flag = true;
            QVERIFY(lt::test::clickAt(&s, button(v)));
            QVERIFY(!s.cancel_one_flag);  // every choice ends the cancel mode
        }
        // The max chip leaves the amount at 0, the same as no choice at all; only bMaxFlag and the
        // lit mark tell the two apart.
        QCOMPARE(s.whileMoney, double(chip));
        QCOMPARE(s.bMaxFlag, max);
        QCOMPARE(s.lit(), QList<int>{chip});
        // Repeated clicks count too: 500 clicked twice is stored twice.
        QCOMPARE(s.stored, int(clicks.size()));
    }

    // What one table chose is in force at the next table of the same family; the other families
    // keep their own choice.
    void memoryCarriesOver_data() {
        QTest::addColumn<Game>("first");
        QTest::addColumn<int>("click");  // 0: the max chip
        QTest::addColumn<Game>("next");
        QTest::addColumn<QList<int>>("lit");
        QTest::addColumn<int>("chip");
        QTest::addColumn<bool>("max");
        QTest::newRow("dragon tiger to baccarat")
            << Game::DragonTiger << 500 << Game::Baccarat << QList<int>{500} << 500 << false;
        QTest::newRow("baccarat to dragon tiger")
            << Game::Baccarat << 100000 << Game::DragonTiger << QList<int>{100000} << 100000 << false;
        QTest::newRow("baccarat max to baccarat")
            << Game::Baccarat << 0 << Game::Baccarat << QList<int>{0} << 0 << true;
        QTest::newRow("roulette to roulette")
            << Game::Roulette << 1 << Game::Roulette << QList<int>{1} << 1 << false;
        QTest::newRow("sic bo max to sic bo")
            << Game::SicBo << 0 << Game::SicBo << QList<int>{0} << 0 << true;
        // Another family finds no memory: nothing lit, amount 0 and the max flag off, whereas a
        // remembered max chip would give a lit 0 and the flag on.
        QTest::newRow("baccarat to roulette")
            << Game::Baccarat << 1000 << Game::Roulette << QList<int>{} << 0 << false;
        QTest::newRow("roulette to sic bo")
            << Game::Roulette << 10 << Game::SicBo << QList<int>{} << 0 << false;
        QTest::newRow("sic bo max to dragon tiger")
            << Game::SicBo << 0 << Game::DragonTiger << QList<int>{} << 0 << false;
    }
    void memoryCarriesOver() {
        QFETCH(Game, first);
        QFETCH(int, click);
        QFETCH(Game, next);
        QFETCH(QList<int>, lit);
        QFETCH(int, chip);
        QFETCH(bool, max);
        lt::test::ManualClock clock;
        // Declared outside the inner block, so the session is all that is left of the first screen
        // when the second one is built.
        SessionState session;
        {
            Screen a(first, session);
            QVERIFY(a.lit().isEmpty());  // the first visit of the run lights nothing
            QVERIFY(lt::test::clickAt(&a, button(click)));
        }
        Screen b(next, session);
        QCOMPARE(b.lit(), lit);
        QCOMPARE(b.whileMoney, double(chip));
        QCOMPARE(b.bMaxFlag, max);
        QCOMPARE(b.stored, 0);  // restoring stores nothing
    }

    // Restoring leaves the cancel mode alone.
    void restoreKeepsCancelMode() {
        lt::test::ManualClock clock;
        SessionState session;
        // Written straight into the session, so the constructor of the screen already restores
        // 10000 without a click.
        session.sbWhileMoney = 10000;
        Screen s(Game::SicBo, session);
        // Set only after the constructor has done its own restore; the explicit call below then
        // runs with the cancel mode on.
        s.cancel_one_flag = true;
        s.chips->selectDefaultChip("sb");
        QVERIFY(s.cancel_one_flag);
        QCOMPARE(s.lit(), QList<int>{10000});
    }

    // The arrow swaps the two rows of five, buttons and marks at the module's heights; the choice,
    // its mark and the max chip stay.
    void arrowSwapsRows_data() {
        QTest::addColumn<Game>("kind");
        // The heights of the marks differ between the modules, while those of the buttons are the
        // two constants of SelectChip for all of them.
        QTest::addColumn<qreal>("upperMark");
        QTest::addColumn<qreal>("lowerMark");
        QTest::newRow("baccarat") << Game::Baccarat << 21.1 << 78.0;
        QTest::newRow("dragon tiger") << Game::DragonTiger << 21.1 << 80.0;
        QTest::newRow("roulette") << Game::Roulette << 17.1 << 74.0;
        QTest::newRow("sic bo") << Game::SicBo << 18.0 << 78.0;
    }
    void arrowSwapsRows() {
        QFETCH(Game, kind);
        QFETCH(qreal, upperMark);
        QFETCH(qreal, lowerMark);
        lt::test::ManualClock clock;
        SessionState session;
        Screen s(kind, session);
        // The only click on a chip in this test; the choice of 10 has to survive both swaps below.
        QVERIFY(lt::test::clickAt(&s, button(10)));
        Clip* art = s.chips->chipMC;
        // Taken before the first swap, as the places the max chip and its mark must still have
        // after each one.
        const QPointF maxAt = art->child("bMax")->pos();
        const QPointF maxMarkAt = art->child("onMax")->pos();
        QCOMPARE(lt::test::labelAt(art, "arror"), QString("right"));

        // The first click brings the second five values to the top, the second click puts them
        // back, so both directions are checked.
        for (bool largeOnTop : {true, false}) {
            QVERIFY(lt::test::clickAt(&s, "selectChip.chipMC.arror"));
            QCOMPARE(lt::test::labelAt(art, "arror"), QString(largeOnTop ? "left" : "right"));
            for (int i = 0; i < int(chipNumArr.size()); ++i) {
                const int v = chipNumArr[i];
                // With largeOnTop true, index 7 gives true == true, the upper row, and index 2
                // gives false == true, the lower one. After the second click both answers turn
                // round.
                const bool upper = (i >= 5) == largeOnTop;
                QCOMPARE(art->child(QStringLiteral("b%1").arg(v))->y(),
                         upper ? SelectChip::kUpperRowY : SelectChip::kLowerRowY);
                QCOMPARE(art->child(QStringLiteral("on%1").arg(v))->y(), upper ? upperMark : lowerMark);
                // A swap moves buttons and marks up or down only, and each mark has to keep the x
                // of its own button.
                QCOMPARE(art->child(QStringLiteral("b%1").arg(v))->x(),
                         art->child(QStringLiteral("on%1").arg(v))->x());
            }
            QCOMPARE(art->child("bMax")->pos(), maxAt);
            QCOMPARE(art->child("onMax")->pos(), maxMarkAt);
            QCOMPARE(s.lit(), QList<int>{10});
            QCOMPARE(s.whileMoney, 10.0);
        }
        // The one store comes from the click on 10; the two clicks on the arrow add none.
        QCOMPARE(s.stored, 1);
    }
};

QTEST_MAIN(TestSelectChip)
#include "test_selectchip.moc"
