// The card display ShowPK: what a text draws and what the flip writes, the settlement banners, the card
// channel against the RTMP peer (connect, join, retry, rejection, removal, stale events), and a shoe
// dealt by the simulator's card channel checked against the state answers' result codes.
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "rtmppeer/rtmp_peer.h"
#include "shell/menu.h"
#include "sim/cardchannel.h"
#include "sim/simulator.h"
#include "support/rtmp/hostile_peer.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "tables/card/art/cardart.h"
#include "tables/card/showpk/showpk.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace lt;
using lt::rtmp::test::HostileRtmpPeer;
using lt::rtmp::test::TestRtmpServer;

// Drives one card display at a time, either by handing a text straight to msgFromSrvr or by having
// a peer on the local machine send it, then reads slots, totals and marks back from the clips. Two
// kinds of time matter: flips and the retry wait advance with frames stepped on the manual clock,
// while network traffic needs the test to wait in a QTRY macro or process events. The display
// tests build a fresh rig for each data row, so no drawn hand carries over from one row to the
// next. The two simulator tests use a plain RTMP client in place of a display and compare what it
// receives with the simulated world.
Q_DECLARE_METATYPE(lt::Game)

namespace {

// A table host with its card display, on the manual clock; the display joins the peer at once.
struct Rig {
    // Clock and peer are declared ahead of the host because members are destroyed in reverse
    // order: the display uses both and has to go before them.
    test::ManualClock clock;
    TestRtmpServer server;
    std::unique_ptr<test::TableHost> host;
    // Not owned here. addChild hands the display to the host, so this pointer dangles once the
    // host is reset; a test that takes the child off the host has to own it from then on.
    ShowPK* pk = nullptr;

    // The peer accepts and answers nothing more unless a test tells it to, so the display stays
    // connected while a test steps frames.
    explicit Rig(Game kind, int tbid = 0) {
        // Listening comes first because the port is read below to build the address. If it fails,
        // QVERIFY returns from the constructor and host and pk stay null.
        QVERIFY(server.listen());
        host = std::make_unique<test::TableHost>(kind);
        // Zero asks for the usual table of the game, 5 for dragon tiger and 1 for baccarat. The
        // number becomes part of the application name the display connects to, so table 5 gives
        // live5.
        host->tbid = tbid ? tbid : (kind == Game::DragonTiger ? 5 : 1);
        host->menu().FmsUri = QStringLiteral("rtmp://127.0.0.1:%1/").arg(server.port());
        pk = new ShowPK(*host, host->menu());
        // Address, table number and timeout are all in place before addChild, which sets the
        // display connecting. Two seconds also stays below the five that a QTRY macro waits by
        // default.
        pk->setConnectTimeout(2000);
        host->addChild(pk);
    }
    ~Rig() { host.reset(); }
    Clip* slot(int n) const { return pk->slot(n); }
    // The totals are text fields under pkBigBg, while the winner marks and banners read by the
    // next two helpers hang under pkmc. Baccarat uses the fields pnum and bnum, dragon tiger pnum1
    // and bnum1.
    QString box(const QString& field) const { return test::textAt(pk->pkBigBg, field); }
    QString mark(const QString& name) const { return test::labelAt(pk->pkmc, name); }
    int markFrame(const QString& name) const { return test::frameAt(pk->pkmc, name); }
    // Slots count from 1. In baccarat 1 and 3 are the player's first two cards, 2 and 4 the
    // banker's, 5 the player's third and 6 the banker's third, so a five-card hand gives either 1
    // 2 3 4 5 or 1 2 3 4 6.
    QList<int> shownSlots() const {
        QList<int> out;
        for (int n = 1; n <= 6; ++n)
            if (slot(n)->isVisible()) out.append(n);
        return out;
    }
    // A slot plays while its card is still turning and stops on the face. The tests expect at most
    // one entry, the slot of the newest card.
    QList<int> playingSlots() const {
        QList<int> out;
        for (int n = 1; n <= 6; ++n)
            if (slot(n)->isPlaying()) out.append(n);
        return out;
    }
    int connects() const { return int(server.connects().size()); }
    // The pointer is tested first so that QTRY_VERIFY can poll this from the moment the rig
    // exists.
    bool joined() const { return pk->sharedObject() && pk->sharedObject()->isJoined(); }
};

// A baccarat display joined to the hostile peer, which sends what a test tells it to.
struct HostileRig {
    test::ManualClock clock;
    HostileRtmpPeer peer;
    std::unique_ptr<test::TableHost> host;
    ShowPK* pk = nullptr;

    HostileRig() {
        // Has to be the name the display joins, and is set before the peer listens so that the
        // first join already finds it.
        peer.setSharedObjectName(ShowPK::kSharedObject);
        QVERIFY(peer.listen());
        host = std::make_unique<test::TableHost>(Game::Baccarat);
        host->tbid = 1;
        host->menu().FmsUri = peer.url(QString());
        pk = new ShowPK(*host, host->menu());
        pk->setConnectTimeout(2000);
        host->addChild(pk);
    }
    ~HostileRig() { host.reset(); }
    bool joined() const { return pk->sharedObject() && pk->sharedObject()->isJoined(); }
    // Counts an event whether it was decoded or refused, so a test can wait until the peer's
    // message has been handled even when the display shows no reaction. Needs a live connection:
    // connection() is null after the display has left its host.
    quint64 eventsSeen() const {
        return pk->connection()->sharedObjectEventsDecoded() + pk->connection()->sharedObjectEventsRefused();
    }
    QList<int> playingSlots() const {
        QList<int> out;
        for (int n = 1; n <= 6; ++n)
            if (pk->slot(n)->isPlaying()) out.append(n);
        return out;
    }
};

// A four-card hand that differs from those next to it.
QString someHand(int k) {
    // Card c gets suit (k + c) % 4 and rank 1 + (5k + c) % 13, so every token is a legal card. k =
    // 0 gives 01-12-23-34- and k = 1 gives 16-27-38-09-; the first suit alone already differs
    // between neighbours.
    QString s;
    for (int c = 0; c < 4; ++c)
        s += QString::number((k + c) % 4) + QString::number(1 + (k * 5 + c) % 13) + '-';
    return s;
}

}  // namespace

// QtTest runs each private slot as a test and pairs it by name with the slot ending in _data,
// which is not run as a test itself. Renaming one of a pair without the other leaves the test
// without its rows.
class TestShowPK : public QObject {
    Q_OBJECT
private slots:
    void drawsHandAndFlip_data();
    void drawsHandAndFlip();
    void zeroClearsEverything();
    void sameTextTwiceFlipsOnce();
    void handAfterHandLooksAsTheLastAlone_data();
    void handAfterHandLooksAsTheLastAlone();
    void malformedTextsKeepTheDisplay_data();
    void malformedTextsKeepTheDisplay();
    void settlementBanners_data();
    void settlementBanners();
    void newTextHidesBanners();

    void connectsAndJoins();
    void textsBySharedObjectAndByCall();
    void closingPeerBringsReconnectWithHandDrawnAgain();
    void reconnectDoesNotLoopOnItsOwnClose();
    void rejectionIsFinal();
    void silentPeerEndsInTimeOutAndRetry();
    void leavingClosesAndNothingReconnects();
    void messageOfManyCallsDrawsItsNewestOnce();
    void overlongTextChangesNothing_data();
    void overlongTextChangesNothing();

    void shoeFromSimulatorMatchesResultCodes_data();
    void shoeFromSimulatorMatchesResultCodes();
    void channelServesTheCardTablesOnly();
    void shots();
};

// A token is one suit digit followed by the rank, and the card number is suit * 13 + rank: 205 is
// suit 2, rank 5, so 2 * 13 + 5 = 31. Values in a row are streamed in the order of the columns,
// while the test fetches them by name.
void TestShowPK::drawsHandAndFlip_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("flipping");
    QTest::addColumn<QList<int>>("faces");  // card number per shown slot, in slot order
    QTest::addColumn<int>("pState");
    QTest::addColumn<int>("bState");
    QTest::addColumn<QString>("pnum");  // after the flip
    QTest::addColumn<QString>("bnum");

    const auto B = Game::Baccarat, D = Game::DragonTiger;
    // Player 3 + 8 = 11, shown as 1; banker queen 0 + 5 = 5. State 3 means a side holding two
    // cards, state 2 a side that has its third.
    QTest::newRow("four cards, queen counts 0")
        << B << "03-112-08-205-" << QList<int>{1, 2, 3, 4} << 4 << QList<int>{3, 25, 8, 31} << 3 << 3 << "1"
        << "5";
    // The player's 3 + 1 = 4 calls for a draw, so the fifth card belongs to slot 5 and the total
    // is 4 + 6 = 10, shown as 0. The banker keeps 5 + 1 = 6.
    QTest::newRow("five, player draws (first two 4)") << B << "03-05-01-01-06-" << QList<int>{1, 2, 3, 4, 5}
                                                      << 5 << QList<int>{3, 5, 1, 1, 6} << 2 << 3 << "0"
                                                      << "6";
    // The same fifth card as in the row before, but the player's 6 + 1 = 7 stands, so it goes to
    // slot 6 and the banker ends on 5 + 1 + 6 = 12, shown as 2.
    QTest::newRow("five, player stands on 7: banker's third")
        << B << "06-05-01-01-06-" << QList<int>{1, 2, 3, 4, 6} << 6 << QList<int>{6, 5, 1, 1, 6} << 3 << 2
        << "7"
        << "2";
    // The token 13 is suit 1, rank 3, hence card 16 and not a king. Player 5 + 1 = 6 stands;
    // banker 2 + 3 + 9 = 14, shown as 4.
    QTest::newRow("five, player stands on 6")
        << B
        << "05-102-01-13-"
           "209-"
        << QList<int>{1, 2, 3, 4, 6} << 6 << QList<int>{5, 15, 1, 16, 35} << 3 << 2 << "6"
        << "4";
    // With six cards both sides have a third, so both states are 2: player 1 + 3 + 5 = 9, banker 2
    // + 4 + 6 = 12, shown as 2.
    QTest::newRow("six cards") << B << "01-02-03-04-05-06-" << QList<int>{1, 2, 3, 4, 5, 6} << 6
                               << QList<int>{1, 2, 3, 4, 5, 6} << 2 << 2 << "9"
                               << "2";
    QTest::newRow("kings, tens and court cards count 0") << B << "013-110-212-311-" << QList<int>{1, 2, 3, 4}
                                                         << 4 << QList<int>{13, 23, 38, 50} << 3 << 3 << "0"
                                                         << "0";
    // The same four cards as in the first row, written with a two-digit rank; 003 and 03 both have
    // to give card 3.
    QTest::newRow("leading zero or not")
        << B << "003-112-008-205-" << QList<int>{1, 2, 3, 4} << 4 << QList<int>{3, 25, 8, 31} << 3 << 3 << "1"
        << "5";
    // With the tiger's card still to come, both states stay 0 and the tiger's box holds a single
    // space, not an empty text.
    QTest::newRow("dragon only") << D << "05-" << QList<int>{1} << 1 << QList<int>{5} << 0 << 0 << "5"
                                 << " ";
    // Dragon tiger compares plain ranks, so a king counts 13 and a ten counts 10, with no
    // reduction to the last digit. Both states become 2 once both cards are out.
    QTest::newRow("dragon king, tiger ten")
        << D << "113-310-" << QList<int>{1, 2} << 2 << QList<int>{26, 49} << 2 << 2 << "13"
        << "10";
}

void TestShowPK::drawsHandAndFlip() {
    QFETCH(Game, kind);
    QFETCH(QString, text);
    QFETCH(QList<int>, shown);
    QFETCH(int, flipping);
    QFETCH(QList<int>, faces);
    QFETCH(int, pState);
    QFETCH(int, bState);
    QFETCH(QString, pnum);
    QFETCH(QString, bnum);
    Rig r(kind);
    const bool dt = kind == Game::DragonTiger;
    const QString pf = dt ? "pnum1" : "pnum", bf = dt ? "bnum1" : "bnum";
    r.pk->msgFromSrvr(text);

    QCOMPARE(r.shownSlots(), shown);
    QCOMPARE(r.playingSlots(), QList<int>{flipping});
    QCOMPARE(r.pk->pPK_state, pState);
    QCOMPARE(r.pk->bPK_state, bState);
    // pknum is the number of the card being turned, the newest one. Its place in faces comes from
    // its position in shown, not from the slot number: slot 6 in a five-card hand is entry 4.
    QCOMPARE(r.pk->pknum, faces.at(shown.indexOf(flipping)));
    QCOMPARE(test::labelAt(r.pk->pkBigBg, ""), QString("show"));
    // Cards older than the newest stand on their face frame at once; only the newest has to wait
    // for its turn to finish.
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i] != flipping)
            QCOMPARE(r.slot(shown[i])->currentFrameLabel(), "pk_" + QString::number(faces[i]));
    // The slots for third cards lie sideways, and they do so whether or not the hand uses them.
    QCOMPARE(r.slot(5)->rotation(), 90.0);
    QCOMPARE(r.slot(6)->rotation(), 90.0);

    // The totals change only when the flip shows the face.
    const int end = cardart::flipEndFrame(kind);
    // Stops three frames short of the end to catch the flip still running with both boxes empty.
    // The three frames after that make up exactly the full flip, so a longer flip or an early
    // total fails here.
    r.clock.frames(end - 3);
    QVERIFY(r.slot(flipping)->isPlaying());
    QCOMPARE(r.box(pf), QString());
    QCOMPARE(r.box(bf), QString());
    r.clock.frames(3);
    QVERIFY(!r.slot(flipping)->isPlaying());
    QCOMPARE(r.slot(flipping)->currentFrameLabel(), "pk_" + QString::number(r.pk->pknum));
    QCOMPARE(r.box(pf), pnum);
    QCOMPARE(r.box(bf), bnum);
}

void TestShowPK::zeroClearsEverything() {
    Rig r(Game::Baccarat);
    r.pk->msgFromSrvr("01-02-03-04-05-06-");
    // Long enough for the sixth card's flip to end. The banker's total checked below, 2 + 4 + 6 =
    // 12 shown as 2, proves there is something to clear.
    r.clock.frames(80);
    r.pk->showWinner(u'1', "en");
    QCOMPARE(r.box("bnum"), QString("2"));
    // The text 0 is the clear command. It is accepted without the closing dash that a hand needs.
    r.pk->msgFromSrvr("0");
    QCOMPARE(r.shownSlots(), QList<int>{});
    QCOMPARE(r.playingSlots(), QList<int>{});
    QCOMPARE(test::labelAt(r.pk->pkBigBg, ""), QString("hide"));
    QCOMPARE(r.box("bnum"), QString());
    QCOMPARE(r.box("pnum"), QString());
    // Frame 3 is the cleared frame of the side marks and of the two win banners; the tie banner is
    // checked by its label instead.
    QCOMPARE(r.markFrame("pk_jgshow_b"), 3);
    QCOMPARE(r.markFrame("pk_bankerwin"), 3);
    QCOMPARE(r.mark("pk_tiewin"), QString("hide"));
    QCOMPARE(r.pk->pknum, 0);
    QCOMPARE(r.pk->bPK_state, 0);
    QCOMPARE(r.pk->pk_BankerSum, 0);
}

// A hand drawn over the one before (cards left up, cards changed in place, fewer cards, a clear, a
// flip cut short) looks as that hand drawn alone.
void TestShowPK::handAfterHandLooksAsTheLastAlone_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("frames");  // stepped after each text
    // Two frames beyond the flip's end, so each text in these rows settles before the next
    // arrives. The row with the cut flip steps 20 instead, which leaves the card still turning.
    const int bjl = cardart::flipEndFrame(Game::Baccarat) + 2;
    QTest::newRow("growing hand") << Game::Baccarat
                                  << QStringList{"03-", "03-112-", "03-112-08-", "03-112-08-205-"} << bjl;
    QTest::newRow("cards changed in place")
        << Game::Baccarat << QStringList{"01-02-03-04-05-06-", "110-211-312-013-105-206-"} << bjl;
    QTest::newRow("fewer cards") << Game::Baccarat << QStringList{"01-02-03-04-05-06-", "07-18-29-"} << bjl;
    QTest::newRow("clear between") << Game::Baccarat << QStringList{"01-02-03-04-", "0", "05-16-"} << bjl;
    QTest::newRow("flip cut short") << Game::Baccarat
                                    << QStringList{"01-02-03-", "01-02-03-14-", "01-02-03-14-25-"} << 20;
    QTest::newRow("dragon tiger") << Game::DragonTiger << QStringList{"113-", "113-310-"}
                                  << cardart::flipEndFrame(Game::DragonTiger) + 2;
}

void TestShowPK::handAfterHandLooksAsTheLastAlone() {
    QFETCH(Game, kind);
    QFETCH(QStringList, texts);
    QFETCH(int, frames);
    // Both rigs get this full run after the last text, so the comparison is between finished hands
    // even when the earlier flips were cut short.
    const int end = cardart::flipEndFrame(kind) + 2;
    Rig each(kind);
    for (const QString& t : texts) {
        each.pk->msgFromSrvr(t);
        QCOMPARE(each.pk->lastText(), t);
        each.clock.frames(frames);
    }
    each.clock.frames(end);
    Rig alone(kind);
    alone.pk->msgFromSrvr(texts.last());
    alone.clock.frames(end);
    QCOMPARE(each.shownSlots(), alone.shownSlots());
    QCOMPARE(each.box(kind == Game::DragonTiger ? "bnum1" : "bnum"),
             alone.box(kind == Game::DragonTiger ? "bnum1" : "bnum"));
    QCOMPARE(test::labelAt(each.pk, "pkBigBg"), test::labelAt(alone.pk, "pkBigBg"));
    // Compares the rendered pictures, which also catches leftovers that no single getter reports,
    // such as a card of the earlier hand still lying under the new one.
    QVERIFY(test::renderClip(each.host.get()) == test::renderClip(alone.host.get()));
}

void TestShowPK::sameTextTwiceFlipsOnce() {
    Rig r(Game::Baccarat);
    QSignalSpy flips(r.pk, &ShowPK::flipStarted);
    r.pk->msgFromSrvr("03-112-08-");
    // Stops in mid-flip on purpose. If the repeated text restarted the card, its frame number
    // would change or a second flipStarted would arrive.
    r.clock.frames(20);
    const int frame = r.slot(3)->currentFrame();
    r.pk->msgFromSrvr("03-112-08-");
    QCOMPARE(flips.size(), 1);
    QCOMPARE(r.slot(3)->currentFrame(), frame);
    QVERIFY(r.slot(3)->isPlaying());
    // The next card: the old newest shows its face at once, the new one flips.
    r.pk->msgFromSrvr("03-112-08-205-");
    QCOMPARE(flips.size(), 2);
    QCOMPARE(r.slot(3)->currentFrameLabel(), QString("pk_8"));
    QCOMPARE(r.playingSlots(), QList<int>{4});
}

// Each row breaks one rule of a hand: at most six cards in baccarat and two in dragon tiger, suits
// 0 to 3, ranks 1 to 13, digits only, and a dash after every card, including the last.
void TestShowPK::malformedTextsKeepTheDisplay_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("text");
    const auto B = Game::Baccarat, D = Game::DragonTiger;
    QTest::newRow("seven cards") << B << "01-02-03-04-05-06-07-";
    QTest::newRow("three dragon-tiger cards") << D << "01-02-03-";
    QTest::newRow("suit 4") << B << "01-02-401-04-";
    QTest::newRow("rank 14") << B << "01-02-014-04-";
    QTest::newRow("rank 0") << B << "01-00-03-04-";
    QTest::newRow("letters") << B << "01-0x-03-04-";
    QTest::newRow("no closing dash") << B << "01-02-03-04";
    QTest::newRow("empty token") << B << "01--03-04-";
    QTest::newRow("empty text") << B << "";
}

void TestShowPK::malformedTextsKeepTheDisplay() {
    QFETCH(Game, kind);
    QFETCH(QString, text);
    Rig r(kind);
    const QString good = kind == Game::DragonTiger ? "05-" : "03-112-08-";
    r.pk->msgFromSrvr(good);
    r.clock.frames(100);
    const QList<int> shown = r.shownSlots();
    const int pknum = r.pk->pknum;
    QSignalSpy flips(r.pk, &ShowPK::flipStarted);
    // QtTest fails the test if this warning does not appear, so the line checks that a refused
    // text is reported as well as keeping the log quiet.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("card display: text .* ignored"));
    r.pk->msgFromSrvr(text);
    QCOMPARE(r.shownSlots(), shown);
    QCOMPARE(r.pk->pknum, pknum);
    QCOMPARE(r.pk->lastText(), good);
    // Not remembered: the good text again is still the last one, so nothing flips.
    r.pk->msgFromSrvr(good);
    QCOMPARE(flips.size(), 0);
}

// A winning side's mark stands on frame state - 1: frame 2 for two cards, frame 1 after a third
// card or in dragon tiger, and frame 3 when cleared. Winner 1 is the banker in baccarat but the
// dragon in dragon tiger, and the dragon uses the player's mark and banner.
void TestShowPK::settlementBanners_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("winner");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<int>("bMark");  // frame
    QTest::addColumn<int>("pMark");
    QTest::addColumn<QString>("bankerWin");  // label, or "3" for the cleared frame
    QTest::addColumn<QString>("playWin");
    QTest::addColumn<QString>("tieWin");
    const auto B = Game::Baccarat, D = Game::DragonTiger;
    QTest::newRow("banker wins, four cards, en") << B << "03-112-08-205-"
                                                 << "1"
                                                 << "en" << 2 << 3 << "en"
                                                 << "3"
                                                 << "hide";
    // Banner art comes in two languages here: cn and tw show cn, while en, kn and vn show en.
    QTest::newRow("banker wins, tw gives cn") << B << "03-112-08-205-"
                                              << "1"
                                              << "tw" << 2 << 3 << "cn"
                                              << "3"
                                              << "hide";
    QTest::newRow("banker drew a third") << B << "06-05-01-01-06-"
                                         << "1"
                                         << "kn" << 1 << 3 << "en"
                                         << "3"
                                         << "hide";
    QTest::newRow("player wins with three") << B << "03-05-01-01-06-"
                                            << "2"
                                            << "cn" << 3 << 1 << "3"
                                            << "cn"
                                            << "hide";
    QTest::newRow("tie shows the tie banner only") << B << "01-01-02-02-"
                                                   << "3"
                                                   << "vn" << 3 << 3 << "3"
                                                   << "3"
                                                   << "en";
    // A winner alone shows nothing. After a clear the states are 0, and the marks follow the
    // states.
    QTest::newRow("no cards: nothing") << B << "0"
                                       << "1"
                                       << "en" << 3 << 3 << "3"
                                       << "3"
                                       << "hide";
    QTest::newRow("tiger wins") << D << "05-09-"
                                << "2"
                                << "en" << 1 << 3 << "en"
                                << "3"
                                << "hide";
    QTest::newRow("dragon wins") << D << "09-05-"
                                 << "1"
                                 << "cn" << 3 << 1 << "3"
                                 << "cn"
                                 << "hide";
    QTest::newRow("dragon-tiger tie") << D << "09-109-"
                                      << "3"
                                      << "en" << 3 << 3 << "3"
                                      << "3"
                                      << "en";
    QTest::newRow("dragon only: states 0, nothing") << D << "09-"
                                                    << "1"
                                                    << "en" << 3 << 3 << "3"
                                                    << "3"
                                                    << "hide";
}

void TestShowPK::settlementBanners() {
    QFETCH(Game, kind);
    QFETCH(QString, text);
    QFETCH(QString, winner);
    QFETCH(QString, lng);
    QFETCH(int, bMark);
    QFETCH(int, pMark);
    QFETCH(QString, bankerWin);
    QFETCH(QString, playWin);
    QFETCH(QString, tieWin);
    Rig r(kind);
    r.pk->msgFromSrvr(text);
    r.clock.frames(100);
    r.pk->showWinner(winner.at(0), lng);
    QCOMPARE(r.markFrame("pk_jgshow_b"), bMark);
    QCOMPARE(r.markFrame("pk_jgshow_p"), pMark);
    // Reports a win banner as 3 only when it stands on frame 3 and has no frame labelled hide;
    // otherwise its current label is the answer. This lets one column describe both a language and
    // the cleared frame.
    auto look = [&](const QString& name) {
        const int f = r.markFrame(name);
        return f == 3 && !r.pk->pkmc->child(name)->hasLabel("hide") ? QString("3") : r.mark(name);
    };
    QCOMPARE(look("pk_bankerwin"), bankerWin);
    QCOMPARE(look("pk_playwin"), playWin);
    QCOMPARE(r.mark("pk_tiewin"), tieWin);
}

void TestShowPK::newTextHidesBanners() {
    Rig r(Game::Baccarat);
    r.pk->msgFromSrvr("03-05-01-01-06-");
    // No frame has been stepped, so the fifth card is still turning. The mark shows regardless,
    // because the states are set when the text is read and not when the flip ends.
    r.pk->showWinner(u'2', "en");
    QCOMPARE(r.markFrame("pk_jgshow_p"), 1);
    r.pk->msgFromSrvr("01-");
    QCOMPARE(r.markFrame("pk_jgshow_p"), 3);
    QCOMPARE(r.markFrame("pk_playwin"), 3);
}

// ---- the channel ----

void TestShowPK::connectsAndJoins() {
    Rig r(Game::DragonTiger);
    // The join needs several exchanges with the peer, so nothing about the connection can be
    // checked before this wait succeeds.
    QTRY_VERIFY(r.joined());
    QCOMPARE(r.connects(), 1);
    const auto c = r.server.connects().first();
    QCOMPARE(c.app, QString("live5"));
    QCOMPARE(c.tcUrl, r.server.url("live5"));
    QCOMPARE(c.extraArgs, QVariantList{QString("tmpuser")});
    QCOMPARE(r.server.sharedObjectUses(), QStringList{"users_so"});
    QVERIFY(!r.pk->sharedObject()->isPersistent());
    QCOMPARE(r.pk->baseAddress(), r.host->menu().FmsUri);
}

void TestShowPK::textsBySharedObjectAndByCall() {
    Rig r(Game::Baccarat);
    QTRY_VERIFY(r.joined());
    QSignalSpy drawn(r.pk, &ShowPK::drawn);
    // The same method reaches the display by two routes: as a message on the shared object here,
    // and as a direct call on the connection further down. Both have to end in one draw each.
    r.server.sendToSharedObject("users_so", "msgFromSrvr", {QString("03-112-")});
    QTRY_COMPARE(drawn.size(), 1);
    QCOMPARE(r.shownSlots(), (QList<int>{1, 2}));
    r.server.callClient("msgFromSrvr", {QString("03-112-08-")});
    QTRY_COMPARE(drawn.size(), 2);
    QCOMPARE(r.playingSlots(), QList<int>{3});
    // setHistory does nothing; an unknown method and a text that is no text are traced and ignored.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown call"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without one text argument"));
    // The three messages that draw nothing go ahead of a valid hand. Once that hand has arrived,
    // the draw count of exactly 3 shows that none of them drew.
    r.server.sendToSharedObject("users_so", "setHistory", {QString("1-2-3")});
    r.server.sendToSharedObject("users_so", "noSuchMethod", {QString("x")});
    r.server.sendToSharedObject("users_so", "msgFromSrvr", {42.0});
    r.server.sendToSharedObject("users_so", "msgFromSrvr", {QString("03-112-08-205-")});
    QTRY_COMPARE(drawn.size(), 3);
    QCOMPARE(r.pk->lastText(), QString("03-112-08-205-"));
}

void TestShowPK::closingPeerBringsReconnectWithHandDrawnAgain() {
    Rig r(Game::Baccarat);
    QString current = "03-112-08-";
    // The handler is set before the test first waits, so the first join already gets the hand. It
    // captures current by reference and answers every later join the same way.
    r.server.setJoinHandler([&](const QString&, const QString&) {
        return std::optional<TestRtmpServer::JoinMessage>({"msgFromSrvr", {current}});
    });
    QSignalSpy drawn(r.pk, &ShowPK::drawn);
    QTRY_COMPARE(drawn.size(), 1);
    r.server.disconnectClients();
    QTRY_VERIFY(r.pk->reconnectFlag());
    // Losing the connection alone does not forget the hand; the text is still there until the
    // retry begins.
    QCOMPARE(r.pk->lastText(), QString("03-112-08-"));
    // The retry counts frames, so it cannot start until the clock is stepped, however long the
    // test waits for the network.
    r.clock.frames(ShowPK::kRetryFrames);
    QTRY_COMPARE(r.connects(), 2);
    // The reconnect cleared the display and forgot the text, so the same hand resent is drawn again.
    QTRY_COMPARE(drawn.size(), 2);
    QCOMPARE(r.shownSlots(), (QList<int>{1, 2, 3}));
    QCOMPARE(r.playingSlots(), QList<int>{3});
}

void TestShowPK::reconnectDoesNotLoopOnItsOwnClose() {
    Rig r(Game::Baccarat);
    QTRY_VERIFY(r.joined());
    r.server.disconnectClients();
    QTRY_VERIFY(r.pk->reconnectFlag());
    r.clock.frames(ShowPK::kRetryFrames);
    QTRY_VERIFY(r.joined());
    QCoreApplication::processEvents();
    QVERIFY(!r.pk->reconnectFlag());
    // Three more retry periods would bring further connects if the close made during the reconnect
    // had set the flag again. The total stays at two, with a single open session.
    r.clock.frames(3 * ShowPK::kRetryFrames);
    QCOMPARE(r.connects(), 2);
    QCOMPARE(r.server.sessionCount(), 1);
}

void TestShowPK::rejectionIsFinal() {
    test::ManualClock clock;
    TestRtmpServer server;
    server.setConnectReply(TestRtmpServer::ConnectReply::Reject);
    QVERIFY(server.listen());
    // Built by hand and not with a Rig, because the reply has to be chosen before the display
    // connects. The host comes after clock and server so that it is destroyed first.
    test::TableHost host(Game::Baccarat);
    host.tbid = 2;
    host.menu().FmsUri = QStringLiteral("rtmp://127.0.0.1:%1/").arg(server.port());
    auto* pk = new ShowPK(host, host.menu());
    QSignalSpy st(pk, &QObject::destroyed);
    host.addChild(pk);
    QTRY_COMPARE(server.connects().size(), 1);
    QTRY_VERIFY(pk->connection()->state() == rtmp::Connection::State::Idle);
    QCoreApplication::processEvents();
    // A refused connect leaves the retry flag unset, unlike a dropped connection or a timeout. The
    // frames stepped below confirm that no retry is pending by another way.
    QVERIFY(!pk->reconnectFlag());
    clock.frames(3 * ShowPK::kRetryFrames);
    QCoreApplication::processEvents();
    QCOMPARE(server.connects().size(), 1);
    QCOMPARE(server.connects().first().app, QString("live2"));
}

void TestShowPK::silentPeerEndsInTimeOutAndRetry() {
    test::ManualClock clock;
    TestRtmpServer server;
    // The peer accepts the socket but never answers, so the test counts opened sessions and not
    // connect requests.
    server.setSilent(true);
    QVERIFY(server.listen());
    test::TableHost host(Game::Baccarat);
    host.tbid = 1;
    host.menu().FmsUri = QStringLiteral("rtmp://127.0.0.1:%1/").arg(server.port());
    auto* pk = new ShowPK(host, host.menu());
    // Short, because the test has to wait it out: the flag gets set without any frame being
    // stepped, so this timeout does not depend on the manual clock.
    pk->setConnectTimeout(200);
    host.addChild(pk);
    QSignalSpy opened(&server, &TestRtmpServer::sessionOpened);
    QTRY_COMPARE(opened.size(), 1);
    QTRY_VERIFY(pk->reconnectFlag());
    // The timeout stays inside the display; the host must not have been called about it.
    QCOMPARE(host.calls, QStringList{});
    clock.frames(ShowPK::kRetryFrames);
    QTRY_COMPARE(opened.size(), 2);
}

void TestShowPK::leavingClosesAndNothingReconnects() {
    Rig r(Game::Baccarat);
    QTRY_VERIFY(r.joined());
    QSignalSpy closed(&r.server, &TestRtmpServer::sessionClosed);
    r.pk->msgFromSrvr("03-");
    // A QPointer turns null when its object is deleted, which is how the test later sees the tray
    // go. It is taken before the disconnect, while the display still has the tray.
    QPointer<Clip> tray = r.pk->pkmc;
    r.pk->pk_doDisconnect();
    QCOMPARE(r.pk->lastText(), QString());
    QCOMPARE(r.shownSlots(), QList<int>{});
    r.host->removeChild(r.pk);
    // The host no longer deletes the display after removeChild, so the test takes ownership.
    // Declared after the rig, it is destroyed before the clock and peer that the display used.
    std::unique_ptr<ShowPK> gone(r.pk);
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(r.pk->connection(), nullptr);
    QCoreApplication::processEvents();  // the tray goes after the event
    QVERIFY(tray.isNull());
    r.clock.frames(3 * ShowPK::kRetryFrames);
    QCoreApplication::processEvents();
    QCOMPARE(r.connects(), 1);
    QCOMPARE(r.server.sessionCount(), 0);
}

// ---- a hostile channel ----

void TestShowPK::messageOfManyCallsDrawsItsNewestOnce() {
    HostileRig r;
    QTRY_VERIFY(r.joined());
    QSignalSpy drawn(r.pk, &ShowPK::drawn);
    QSignalSpy flips(r.pk, &ShowPK::flipStarted);
    QStringList texts;
    // With the hand appended below, one message carries 4096 calls. Neighbouring hands differ, so
    // the rule that skips a repeated text cannot explain a single draw.
    for (int k = 0; k < 4095; ++k) texts.append(someHand(k));
    texts.append("03-112-08-205-");
    r.peer.sendCalls("msgFromSrvr", texts);
    QTRY_COMPARE(drawn.size(), 1);
    // The wait above would also end on the first of many draws, so the text of that draw is
    // checked: it has to be the newest hand, with the earlier ones never drawn.
    QCOMPARE(drawn.first().first().toString(), QString("03-112-08-205-"));
    QCOMPARE(flips.size(), 1);
    QCOMPARE(r.pk->lastText(), QString("03-112-08-205-"));
    QCOMPARE(r.playingSlots(), QList<int>{4});
    r.clock.frames(100);
    // Player 3 + 8 = 11, shown as 1; banker queen 0 + 5 = 5. The totals come from the last hand
    // alone, with nothing added up from the skipped ones.
    QCOMPARE(test::textAt(r.pk->pkBigBg, "pnum"), QString("1"));
    QCOMPARE(test::textAt(r.pk->pkBigBg, "bnum"), QString("5"));
}

// The two lengths lie on either side of kMaxTextChars, where refusal moves from the card decoder
// to the connection.
void TestShowPK::overlongTextChangesNothing_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("64 characters: read, then refused as no hand") << 64;
    QTest::newRow("65 characters: left unread") << 65;
}

void TestShowPK::overlongTextChangesNothing() {
    QFETCH(int, length);
    HostileRig r;
    QTRY_VERIFY(r.joined());
    QSignalSpy drawn(r.pk, &ShowPK::drawn);
    r.peer.sendCalls("msgFromSrvr", {"03-112-08-"});
    QTRY_COMPARE(drawn.size(), 1);
    const quint64 seen = r.eventsSeen();
    const quint64 refused = r.pk->connection()->sharedObjectEventsRefused();
    // Only the shorter text gets as far as the decoder and its warning. Expecting the warning for
    // the longer one would fail the test, because that text is refused before the display sees it.
    if (length <= ShowPK::kMaxTextChars)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("card display: text .* ignored"));
    r.peer.sendCalls("msgFromSrvr", {QString(length, QLatin1Char('1'))});
    // Both cases count as one event seen, so the wait works for either; the refused counter then
    // tells them apart, unchanged for 64 characters and one higher for 65.
    QTRY_COMPARE(r.eventsSeen(), seen + 1);
    QCOMPARE(r.pk->connection()->sharedObjectEventsRefused(),
             refused + (length > ShowPK::kMaxTextChars ? 1 : 0));
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(r.pk->lastText(), QString("03-112-08-"));
    QCOMPARE(r.playingSlots(), QList<int>{3});
    // Called directly, too long is refused as well.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("card display: text .* ignored"));
    r.pk->msgFromSrvr(QString(length, QLatin1Char('1')));
    QCOMPARE(r.pk->lastText(), QString("03-112-08-"));
}

// ---- a shoe over the simulator's card channel ----

void TestShowPK::shoeFromSimulatorMatchesResultCodes_data() {
    QTest::addColumn<int>("table");
    QTest::newRow("baccarat table 1") << 1;
    QTest::newRow("dragon tiger table 5") << 5;
}

namespace {
// The result code that the cards give, from the client's decoder alone.
QString resultFromCards(Game game, const QString& text) {
    // Needs a complete hand, four cards in baccarat and two in dragon tiger, because the cards are
    // read by fixed index. A text that does not decode gives a string that can match no result
    // code, so the comparison shows the text.
    const auto parsed = decodeCardString(game, text);
    if (!parsed) return "bad: " + text;
    const CardHand& h = parsed.value();
    auto flag = [](bool on) { return on ? QChar(u'1') : QChar(u'0'); };
    auto rank = [&](int i) { return cardart::rankOf(h.cards.at(i).card); };
    if (game == Game::DragonTiger) {
        // The dragon is kept in the player's sum and the tiger in the banker's. The code is the
        // winner, then dragon odd, dragon red, tiger even, tiger black; 113-310- starts with 1
        // because 13 beats 10, and has 1 for both the odd and the even flag.
        const int d = h.pk_PlayerSum, t = h.pk_BankerSum;
        const QChar w = d > t ? u'1' : t > d ? u'2' : u'3';
        const int dn = h.cards.at(0).card, tn = h.cards.at(1).card;
        return QString(w) + flag(rank(0) % 2 == 1) + flag(cardart::isRed(dn)) + flag(rank(1) % 2 == 0) +
               flag(!cardart::isRed(tn));
    }
    // The code is the winner, banker pair, player pair, and 2 for five or six cards or 1 for four.
    // For 01-01-02-02- both sides hold 3 and neither has a pair, which gives 3001.
    const int p = h.pk_PlayerSum % 10, b = h.pk_BankerSum % 10;
    const QChar w = b > p ? u'1' : p > b ? u'2' : u'3';
    return QString(w) + flag(rank(1) == rank(3)) + flag(rank(0) == rank(2)) + (h.count >= 5 ? u'2' : u'1');
}
}  // namespace

void TestShowPK::shoeFromSimulatorMatchesResultCodes() {
    QFETCH(int, table);
    sim::ManualTime time;
    sim::SimSettings settings;
    // A fixed seed and a clock that moves only by advance keep the dealt shoe the same from run to
    // run.
    settings.seed = 7;
    settings.shuffleClosures = false;
    settings.time = time.source();
    sim::Simulator simulator(settings);
    sim::CardChannel channel(simulator);
    QVERIFY(channel.listen());
    // Once the channel listens, the simulator's settings carry its address, which is where clients
    // learn it.
    QCOMPARE(simulator.settings().fmsUri, channel.baseUrl());

    // A plain client of the channel records what the peer pushes.
    rtmp::Connection conn;
    conn.connectTo(channel.baseUrl() + "live" + QString::number(table), {QString("tmpuser")});
    rtmp::SharedObject so("users_so");
    QStringList texts;
    connect(&so, &rtmp::SharedObject::message, this, [&](const QString& m, const QVariantList& a) {
        if (m == "msgFromSrvr") texts.append(a.value(0).toString());
    });
    QVERIFY(so.join(&conn));
    // This text answers the join and is no push, so the count below starts at zero and the loop
    // expects one text more than was pushed.
    QTRY_COMPARE(texts.size(), 1);  // the current text on the join
    int pushedHere = 0;
    connect(&channel, &sim::CardChannel::pushed, this,
            [&](int t, const QString&) { pushedHere += t == table; });

    const Game game = table == 5 ? Game::DragonTiger : Game::Baccarat;
    sim::World& w = simulator.world();
    const int shoe = w.table(table)->shoe;
    int rounds = 0, cards = 0;
    QString settled;  // result code and round of the round checked last
    // Plays exactly one shoe: the loop ends when the table's shoe number changes.
    while (simulator.world().table(table)->shoe == shoe) {
        time.advance(500);
        channel.refresh();
        // Waits until each push has arrived before reading the newest text; otherwise the
        // comparison with the world could run against the previous one.
        QTRY_COMPARE(texts.size(), pushedHere + 1);
        const QString last = texts.last();
        QVERIFY2(last == "0" || decodeCardString(game, last).ok(), qPrintable(last));
        const sim::Phase phase = simulator.world().phase(table);
        // Cards and state answers in step: whatever the phase, the text is the table's current one.
        QCOMPARE(last, simulator.world().cardString(table));
        if (phase == sim::Phase::Betting) QCOMPARE(last, QString("0"));
        const QString code = simulator.world().resultCode(table);
        // A result phase can last several half-second steps. Code and round number together
        // identify the round, so it is checked and counted once.
        const QString round = code + "/" + QString::number(simulator.world().table(table)->round);
        if (phase == sim::Phase::Result && settled != round) {
            settled = round;
            QCOMPARE(resultFromCards(game, last), simulator.world().resultCode(table));
            ++rounds;
            cards += decodeCardString(game, last).value().count;
        }
    }
    // Guards against passing without having checked much, for instance if the result phase were
    // never observed.
    QVERIFY2(rounds > 20, qPrintable(QString::number(rounds)));
    qInfo("table %d: %d rounds, %d cards, %d texts pushed", table, rounds, cards, channel.pushes());
}

void TestShowPK::channelServesTheCardTablesOnly() {
    sim::ManualTime time;
    sim::SimSettings settings;
    settings.time = time.source();
    sim::Simulator simulator(settings);
    sim::CardChannel channel(simulator);
    QVERIFY(channel.listen());
    // At most 200 steps of one second, so a table that never deals fails the check below and does
    // not hang the test.
    for (int i = 0; i < 200 && simulator.world().cardString(3) == "0"; ++i)
        time.advance(1000);  // until cards are out
    const QString current = simulator.world().cardString(3);
    QVERIFY(current != "0");

    rtmp::Connection conn;
    QStringList codes;
    connect(&conn, &rtmp::Connection::status, this, [&](const rtmp::Status& s) { codes.append(s.code); });
    // Table 21 is not one the channel serves, so the connect has to be rejected with a status and
    // not left hanging.
    conn.connectTo(channel.baseUrl() + "live21", {QString("tmpuser")});
    QTRY_COMPARE(codes, QStringList{"NetConnection.Connect.Rejected"});

    // The same connection is used again after the rejection. Clearing the list first means the
    // final check sees only the statuses of the second connect.
    codes.clear();
    conn.connectTo(channel.baseUrl() + "live3", {QString("tmpuser")});
    rtmp::SharedObject so("users_so");
    QStringList texts;
    connect(&so, &rtmp::SharedObject::message, this,
            [&](const QString&, const QVariantList& a) { texts.append(a.value(0).toString()); });
    QVERIFY(so.join(&conn));
    QTRY_COMPARE(texts.size(), 1);
    // Time has not moved since current was read, so the hand sent on the join must be identical to
    // it.
    QCOMPARE(texts.first(), current);  // the current hand on the join
    QCOMPARE(codes, QStringList{"NetConnection.Connect.Success"});
}

void TestShowPK::shots() {
    for (const auto& [kind, text, name] :
         {std::tuple{Game::Baccarat, QString("03-112-08-205-"), QString("showpk_bjl_4")},
          std::tuple{Game::Baccarat, QString("03-05-01-01-06-"), QString("showpk_bjl_5")},
          std::tuple{Game::Baccarat, QString("012-111-13-209-306-"), QString("showpk_bjl_5b")},
          std::tuple{Game::Baccarat, QString("01-02-03-04-05-06-"), QString("showpk_bjl_6")},
          std::tuple{Game::DragonTiger, QString("113-310-"), QString("showpk_lh_2")}}) {
        Rig r(kind);
        QGraphicsScene scene(0, 0, 1000, 700);
        Clip* bg = cardart::newBg(*r.host);
        // Index 0 puts the table background beneath the display already on the host.
        r.host->addChildAt(bg, 0);
        scene.addItem(r.host.get());
        r.pk->msgFromSrvr(text);
        r.clock.frames(cardart::flipEndFrame(kind) - 6);  // mid-turn of the newest card
        const QImage mid = test::renderClip(r.host.get());
        // Ten frames from six before the end lead four past it, so the second picture shows the
        // card face up and the totals written.
        r.clock.frames(10);
        r.pk->showWinner(kind == Game::DragonTiger ? u'1' : u'2', "en");
        const QImage done = test::renderClip(r.host.get());
        QVERIFY(!test::savePng(mid, name + "_mid").isEmpty());
        QVERIFY(!test::savePng(done, name).isEmpty());
        QVERIFY(r.slot(1)->isVisible());
        // addItem gave the scene ownership of the host. The scene is destroyed before the rig, so
        // without this it would delete the host and the rig would delete it a second time.
        scene.removeItem(r.host.get());
    }
}

// Supplies main with an application object, which the rendering needs. The test class is defined
// in a .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestShowPK)
#include "test_showpk.moc"
