// Leaving a card table frees the same whatever led out of it: the back button, the idle kick, or a
// notice that ends in the lobby. The screen, its video pane with the stream and its decoder, its notices,
// the card pictures its display made and everything they had scheduled on the clock are gone once the
// lobby runs.
#include "cardrig.h"
#include "tables/card/art/cardart.h"
#include "tables/card/showpk/showpk.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/videostream.h"

#include <QtTest>

using namespace lt;
using namespace lt::test::card;

class TestCardLeave : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    void leaveFreesTheScreen_data() {
        QTest::addColumn<bool>("dt");
        QTest::addColumn<QString>("how");
        for (bool dt : {false, true}) {
            const char* game = dt ? "dragon tiger" : "baccarat";
            QTest::addRow("%s, back button", game) << dt << "back";
            QTest::addRow("%s, idle kick", game) << dt << "kick";
        }
        QTest::addRow("dragon tiger, refused poll") << true << "refused";
    }
    void leaveFreesTheScreen() {
        QFETCH(bool, dt);
        QFETCH(QString, how);
        Rig r(dt);
        const int lobbyPending = FrameClock::instance().pendingCount();
        QVERIFY(r.enter());
        QPointer<CardTable> screen = r.screen();
        QPointer<BJLVideoMC> pane = screen->bjlVideoMC.data();
        QVERIFY(pane && pane->mainStream());
        QPointer<LiveVideoStream> stream = pane->mainStream();
        QList<QPointer<Notice>> notices{screen->killyou.data(), screen->_stop.data(), screen->syjg.data(),
                                        screen->xz_ok_big.data()};
        // A hand on the display, painted: its card pictures are made.
        QVERIFY(screen->showPK);
        screen->showPK->msgFromSrvr(dt ? "01-12-" : "01-12-23-34-");
        r.clock.frames(cardart::flipEndFrame(dt ? Game::DragonTiger : Game::Baccarat) + 2);
        test::renderStage(&r.stage);
        QVERIFY(cardart::cardPictureBytes() > 0);
        const QString blank = dt ? "00000" : "0000";
        if (how == "back") {
            QVERIFY(r.poll(stateText(dt, 1, 20, blank)));
            QVERIFY(r.click(QString(dt ? "tb_lh" : "tb_bjl") + ".BtnOKVideoBen.bt_back"));
        } else if (how == "kick") {
            for (int n = 0; n < (dt ? 6 : 5); ++n) {
                QVERIFY(r.poll(stateText(dt, 1, 20, blank)));
                QVERIFY(r.poll(stateText(dt, 4, 0, blank)));
            }
            QCOMPARE(r.killLabel(), QString("kill_en"));
        } else {
            QVERIFY(r.poll("no"));
        }
        for (int i = 0; i < 40 && r.current() != "select_tb"; ++i) r.clock.frames(12);
        QCOMPARE(r.current(), QString("select_tb"));
        r.settle(4);
        QVERIFY(!screen);
        QVERIFY(!pane);
        QVERIFY(!stream);
        for (const QPointer<Notice>& n : notices) QVERIFY(!n);
        QCOMPARE(cardart::cardPictureBytes(), 0);
        QCOMPARE(FrameClock::instance().pendingCount(), lobbyPending);
    }
};

QTEST_MAIN(TestCardLeave)
#include "test_cardleave.moc"
