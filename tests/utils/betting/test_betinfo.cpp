// Bet-list windows: captions, title translations, the grid bound to the screen's rows, closing and
// dragging.
#include "platform/stage/datagrid.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/betting/betinfo.h"

#include <QGraphicsSceneMouseEvent>
#include <QtTest>
#include <memory>

using namespace lt;
using lt::test::TableHost;

namespace {

// Amounts count up from 100 in list order, so a cell shows which row it came from: titles
// {"Dozen1", "0&1&2&3"} get "100" and "101". An empty list gives no rows.
QList<BetInfoRow> rows(const QStringList& titles) {
    QList<BetInfoRow> out;
    int money = 100;
    for (const QString& t : titles) out.append({t, QString::number(money++)});
    return out;
}

// Reads column 0 from top to bottom as the grid holds it, not host.dataArr, so one comparison
// covers the number of rows, their order and their text.
QStringList titlesOf(const DataGrid* grid) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out << grid->cell(r, 0);
    return out;
}

// Builds the window class that belongs to the host's table kind and records it in the matching
// host field before adding it as a child. Baccarat and dragon tiger share one class and one field.
// Set host.lng, dataArr and xz_current first when a test needs the window to open on them.
BetInfo* open(TableHost& host) {
    BetInfo* w = nullptr;
    switch (host.tableKind()) {
    case Game::Baccarat:
    case Game::DragonTiger:
        w = new BJLBetInfo(host);
        host.bjlBetInfo = w;
        break;
    case Game::Roulette:
        w = new LPBetInfo(host);
        host.lpBetInfo = w;
        break;
    case Game::SicBo:
        w = new SBBetInfo(host);
        host.sbBetInfo = w;
        break;
    }
    host.addChild(w);
    return w;
}

// Delivers one left-button event straight to the target through its scene, with no view and no hit
// test. The target must therefore be in a scene already.
void sendMouse(Clip* target, QEvent::Type type, const QPointF& scenePos) {
    QGraphicsSceneMouseEvent e(type);
    e.setButton(Qt::LeftButton);
    // By Qt's convention buttons() is the state after the event, so it is empty on a release,
    // while button() still names the button that went up.
    e.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    e.setScenePos(scenePos);
    // The local position is worked out anew for each event, because a drag moves the window
    // between events and the same scene point then falls elsewhere on the frame.
    e.setPos(target->mapFromScene(scenePos));
    e.setAccepted(false);
    target->scene()->sendEvent(target, &e);
}

}  // namespace

// QTest keeps data columns as QVariant, so Game has to be a registered metatype before
// addColumn<Game> and QFETCH(Game, ...) compile. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(lt::Game)

class TestBetInfo : public QObject {
    Q_OBJECT
private slots:
    // Simplified and traditional Chinese each have a caption of their own; the other codes here
    // share the English one.
    void caption_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("caption");
        QTest::newRow("cn") << "cn"
                            << "总下注金额:";
        QTest::newRow("tw") << "tw"
                            << "總下注金額:";
        QTest::newRow("en") << "en"
                            << "Total bet:";
        QTest::newRow("kn") << "kn"
                            << "Total bet:";
        QTest::newRow("vn") << "vn"
                            << "Total bet:";
        // A code that the function does not know must still give a readable caption, and that is
        // the English one.
        QTest::newRow("unknown") << "xx"
                                 << "Total bet:";
    }
    void caption() {
        QFETCH(QString, lng);
        QFETCH(QString, caption);
        QCOMPARE(betTotalCaption(lng), caption);
    }

    // Titles by kind and language; each row also goes back, and an already translated title stays.
    void titles_data() {
        // titles() runs each row in both directions, so a row must be reversible: one English
        // title for one Chinese title within its kind. Raw screen titles such as "Pd" do not meet
        // this and belong in screenTitles_data.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // The rows named after dragon tiger pass the baccarat kind as well, so the card titles are
        // all looked up under one kind.
        const auto card = Game::Baccarat, lp = Game::Roulette, sb = Game::SicBo;
        QTest::newRow("card Banker") << card << "Banker"
                                     << "庄";
        QTest::newRow("card Player") << card << "Player"
                                     << "闲";
        QTest::newRow("card Tie") << card << "Tie"
                                  << "和";
        QTest::newRow("card Big") << card << "Big"
                                  << "大";
        QTest::newRow("card Small") << card << "Small"
                                    << "小";
        QTest::newRow("card Pd") << card << "P Pair"
                                 << "闲对";
        QTest::newRow("card Bd") << card << "B Pair"
                                 << "庄对";
        // A title without a translation passes through unchanged, which is why both columns hold
        // the same text in this row and the next two.
        QTest::newRow("dragon tiger Tiger") << card << "Tiger"
                                            << "Tiger";
        QTest::newRow("dragon tiger DragonOdd") << card << "DragonOdd"
                                                << "DragonOdd";
        QTest::newRow("dragon tiger TigerBlack") << card << "TigerBlack"
                                                 << "TigerBlack";
        QTest::newRow("roulette Column2") << lp << "Column2"
                                          << "列二";
        QTest::newRow("roulette Dozen3") << lp << "Dozen3"
                                         << "第三打";
        QTest::newRow("roulette Black") << lp << "Black"
                                        << "黑";
        QTest::newRow("roulette Odd") << lp << "Odd"
                                      << "单";
        // A bet on several numbers is a list joined by "&". It has no words to translate and must
        // come out character for character.
        QTest::newRow("roulette numbers") << lp << "0&1&2&3"
                                          << "0&1&2&3";
        QTest::newRow("sic bo All Dices") << sb << "All Dices"
                                          << "全围";
        QTest::newRow("sic bo Even") << sb << "Even"
                                     << "双";
        // Group titles are a name, " | " and a number. The name is translated and the rest is
        // carried over: "Three forces | 4" becomes "三军 | 4".
        QTest::newRow("sic bo three") << sb << "Three forces | 4"
                                      << "三军 | 4";
        QTest::newRow("sic bo short") << sb << "Nine way cards | 12"
                                      << "短牌 | 12";
        QTest::newRow("sic bo long") << sb << "Pairs | 33"
                                     << "长牌 | 33";
        QTest::newRow("sic bo dices") << sb << "Wai dice | 555"
                                      << "围骰 | 555";
        QTest::newRow("sic bo points") << sb << "Combination | 10"
                                       << "点数 | 10";
    }
    void titles() {
        QFETCH(Game, kind);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Both Chinese codes expect the same titles, unlike the captions, where "tw" has its own
        // wording.
        for (const char* zh : {"cn", "tw"}) {
            QCOMPARE(translateBetTitle(kind, english, zh), chinese);
            QCOMPARE(translateBetTitle(kind, chinese, zh), chinese);
        }
        for (const char* other : {"en", "kn", "vn", "vnn", ""}) {
            QCOMPARE(translateBetTitle(kind, chinese, other), english);
            QCOMPARE(translateBetTitle(kind, english, other), english);
        }
    }

    // What the screens send before any translation.
    void screenTitles_data() {
        // These rows run one way. "Pd" leads to "P Pair" or "闲对", but neither leads back to "Pd".
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("Pd") << Game::Baccarat << "Pd"
                            << "P Pair"
                            << "闲对";
        QTest::newRow("Bd") << Game::Baccarat << "Bd"
                            << "B Pair"
                            << "庄对";
        QTest::newRow("three") << Game::SicBo << "three | 1"
                               << "Three forces | 1"
                               << "三军 | 1";
        QTest::newRow("short") << Game::SicBo << "short | 12"
                               << "Nine way cards | 12"
                               << "短牌 | 12";
        QTest::newRow("long") << Game::SicBo << "long | 44"
                              << "Pairs | 44"
                              << "长牌 | 44";
        QTest::newRow("dices") << Game::SicBo << "dices | 222"
                               << "Wai dice | 222"
                               << "围骰 | 222";
        QTest::newRow("points") << Game::SicBo << "points | 17"
                                << "Combination | 17"
                                << "点数 | 17";
    }
    void screenTitles() {
        QFETCH(Game, kind);
        QFETCH(QString, title);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // English is a translation here too: a raw "short | 12" must not be shown as it is, but as
        // "Nine way cards | 12".
        QCOMPARE(translateBetTitle(kind, title, "en"), english);
        QCOMPARE(translateBetTitle(kind, title, "cn"), chinese);
    }

    // The baccarat list switches its titles with the screen's language while it is open.
    void baccaratSwitchesLanguage() {
        // Declared before the host so that it exists when the window is built and is destroyed
        // after both.
        lt::test::ManualClock clock;
        TableHost host(Game::Baccarat);
        host.lng = "cn";
        // "Pd" and "Bd" are the raw forms; opening the window is enough to turn them into words.
        host.dataArr = rows({"Player", "Banker", "Tie", "Big", "Small", "Pd", "Bd"});
        host.xz_current = 700;
        BetInfo* w = open(host);
        const QStringList chinese{"闲", "庄", "和", "大", "小", "闲对", "庄对"};
        QCOMPARE(titlesOf(w->grid()), chinese);
        QCOMPARE(host.dataArr.at(1).Title, QString("庄"));  // rewritten in place
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.total_txt"), QString("总下注金额:"));
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.totalMoney"), QString("700"));
        QCOMPARE(w->grid()->rowTexts(0), (QStringList{"闲", "100"}));

        host.lng = "en";
        // The rows in host.dataArr are Chinese by now, so this switch has to work from translated
        // titles: the raw "Pd" was stored as "闲对" and comes out as "P Pair".
        w->setLng(host.lng);
        QCOMPARE(titlesOf(w->grid()),
                 (QStringList{"Player", "Banker", "Tie", "Big", "Small", "P Pair", "B Pair"}));
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.total_txt"), QString("Total bet:"));

        host.lng = "tw";
        w->setLng(host.lng);
        QCOMPARE(titlesOf(w->grid()), chinese);
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.total_txt"), QString("總下注金額:"));
    }

    // The sic bo list names the groups in both languages.
    void sicboGroups_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("en") << "en"
                            << QStringList{
                                   "Big",        "All Dices",      "Three forces | 4", "Nine way cards | 12",
                                   "Pairs | 33", "Wai dice | 555", "Combination | 10"};
        QTest::newRow("cn") << "cn" << QStringList{"大",        "全围",       "三军 | 4", "短牌 | 12",
                                                   "长牌 | 33", "围骰 | 555", "点数 | 10"};
    }
    // Each data row opens the same raw titles in its own language and then switches the open
    // window to the other, so the two rows together cover both directions.
    void sicboGroups() {
        QFETCH(QString, lng);
        QFETCH(QStringList, titles);
        lt::test::ManualClock clock;
        TableHost host(Game::SicBo);
        host.lng = lng;
        host.dataArr =
            rows({"Big", "All Dices", "three | 4", "short | 12", "long | 33", "dices | 555", "points | 10"});
        BetInfo* w = open(host);
        QCOMPARE(titlesOf(w->grid()), titles);
        // And to the other language on the open window.
        const QString other = lng == "en" ? "cn" : "en";
        host.lng = other;
        w->setLng(other);
        QStringList back;
        // The expected titles are built with translateBetTitle, whose results titles() pins down
        // separately. What is checked here is that the grid agrees with it, for example "大" giving
        // "Big".
        for (const QString& t : titles) back << translateBetTitle(Game::SicBo, t, other);
        QCOMPARE(titlesOf(w->grid()), back);
    }

    // An open list shows the screen's current rows and total after every change that the screen
    // signals, without setLng being called; nothing is compared frame by frame.
    void followsTheScreen() {
        lt::test::ManualClock clock;
        TableHost host(Game::Roulette);
        host.lng = "cn";
        host.dataArr = rows({"1&2", "Red"});
        // A fractional total keeps its fraction, "150.5", while whole totals below are shown
        // without decimals, "300".
        host.xz_current = 150.5;
        BetInfo* w = open(host);
        QCOMPARE(titlesOf(w->grid()), (QStringList{"1&2", "红"}));
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.totalMoney"), QString("150.5"));

        host.dataArr.clear();
        host.xz_current = 0;
        // One frame passes between the silent change and the check, so a window that polled the
        // screen would be caught here with 0 rows instead of 2.
        clock.frames(1);
        QCOMPARE(w->grid()->rowCount(), 2);  // unsignalled: unchanged
        // The checks follow with no clock step between, so the window must have read both rows and
        // total again by the time this call returns.
        host.betListChanged();
        QCOMPARE(w->grid()->rowCount(), 0);
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.totalMoney"), QString("0"));

        // New rows arrive untranslated, so a refresh has to translate as well as copy: "Dozen1"
        // must appear as "第一打".
        host.dataArr = rows({"Dozen1", "0&1&2&3", "Big"});
        host.xz_current = 300;
        host.betListChanged();
        QCOMPARE(titlesOf(w->grid()), (QStringList{"第一打", "0&1&2&3", "大"}));
        QCOMPARE(w->grid()->rowTexts(1), (QStringList{"0&1&2&3", "101"}));
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.totalMoney"), QString("300"));
    }

    // Neither rows nor a total are set on the host. The window must open on an empty grid and show
    // "0", not a blank total.
    void emptyList() {
        lt::test::ManualClock clock;
        TableHost host(Game::DragonTiger);
        host.lng = "en";
        BetInfo* w = open(host);
        QCOMPARE(w->grid()->rowCount(), 0);
        QCOMPARE(lt::test::textAt(w, "XZInfoMC.totalMoney"), QString("0"));
    }

    // Grid settings of each variant.
    void gridLook_data() {
        // In each row the title width and the fixed 70 of the amount column add up to the grid's
        // width: 160 + 70 = 230 and 180 + 70 = 250. Change them together.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("titleWidth");
        QTest::addColumn<QColor>("color");
        QTest::newRow("baccarat") << Game::Baccarat << "bjlBetInfo" << QSizeF(230, 150) << 160.0
                                  << QColor("#ffcc00");
        QTest::newRow("dragon tiger")
            << Game::DragonTiger << "bjlBetInfo" << QSizeF(230, 150) << 160.0 << QColor("#ffcc00");
        QTest::newRow("roulette") << Game::Roulette << "lpBetInfo" << QSizeF(250, 270) << 180.0
                                  << QColor("#ffcc00");
        // Sic bo shares its measures with roulette and differs in the text colour.
        QTest::newRow("sic bo") << Game::SicBo << "sbBetInfo" << QSizeF(250, 270) << 180.0
                                << QColor("#ffffff");
    }
    void gridLook() {
        QFETCH(Game, kind);
        QFETCH(QString, field);
        QFETCH(QSizeF, size);
        QFETCH(qreal, titleWidth);
        QFETCH(QColor, color);
        lt::test::ManualClock clock;
        TableHost host(kind);
        BetInfo* w = open(host);
        // The name must match the host field that holds the window; close() finds the same name in
        // the recorded removeWindow call.
        QCOMPARE(w->fieldName(), field);
        QCOMPARE(w->grid()->pos(), QPointF(10, 40));
        QCOMPARE(w->grid()->size(), size);
        QCOMPARE(w->grid()->columns().at(0).width, titleWidth);
        QCOMPARE(w->grid()->columns().at(1).width, 70.0);
        QCOMPARE(w->grid()->textColor(), color);
        QCOMPARE(w->grid()->rowHeight(), 20);
        QVERIFY(!w->grid()->headerVisible());
    }

    // The close button closes the window through the screen.
    void close() {
        lt::test::ManualClock clock;
        TableHost host(Game::SicBo);
        BetInfo* w = open(host);
        // A QPointer becomes null when its object is deleted, which lets the test see the deletion
        // without touching the raw pointer.
        QPointer<BetInfo> first = w;
        QVERIFY(lt::test::clickAt(w, "XZInfoMC.bt_enter_per"));
        QCOMPARE(host.calls, QStringList{"removeWindow sbBetInfo"});
        QVERIFY(!host.sbBetInfo);
        // The window is detached but still alive here, so the click handler that started the
        // closing can return into a valid object. The deletion waits for runLater, after which w
        // must not be used.
        QVERIFY(!w->parentItem());
        clock.clock().runLater();
        QVERIFY(!first);
    }

    // A press on the frame drags the whole window until the release.
    void dragging() {
        lt::test::ManualClock clock;
        QGraphicsScene scene;
        // addItem gives the scene ownership, so the host is made on the heap. It is taken out of
        // the scene again before the delete at the end.
        auto* host = new TableHost(Game::Baccarat);
        scene.addItem(host);
        BetInfo* w = open(*host);
        w->setPos(100, 50);
        Clip* frame = w->frame();
        // The press lies (20, 10) from the window's corner at (100, 50), and the drag keeps that
        // offset: a pointer at (170, 90) puts the window at (150, 80), and one at (20, 30) puts it
        // at (0, 20).
        sendMouse(frame, QEvent::GraphicsSceneMousePress, {120, 60});
        QVERIFY(w->isDragging());
        sendMouse(frame, QEvent::GraphicsSceneMouseMove, {170, 90});
        QCOMPARE(w->pos(), QPointF(150, 80));
        sendMouse(frame, QEvent::GraphicsSceneMouseMove, {20, 30});
        QCOMPARE(w->pos(), QPointF(0, 20));
        sendMouse(frame, QEvent::GraphicsSceneMouseRelease, {20, 30});
        QVERIFY(!w->isDragging());
        // If the drag were still on, this move would carry the window to (280, 290).
        sendMouse(frame, QEvent::GraphicsSceneMouseMove, {300, 300});
        QCOMPARE(w->pos(), QPointF(0, 20));
        scene.removeItem(host);
        delete host;
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below, after the class.
QTEST_MAIN(TestBetInfo)
#include "test_betinfo.moc"
