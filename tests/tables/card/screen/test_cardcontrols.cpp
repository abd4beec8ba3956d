// The card-table controls in the client rig against the simulator: web pages, sound, the language
// cycle, the pop-ups, the stream toggle, the table buttons, the multi-table button, the bead-plate
// looks and the ask-road previews.
#include "cardrig.h"
#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "shell/sounds.h"
#include "utils/betting/betinfo.h"
#include "utils/pages/pages.h"
#include "utils/roads/panel/loadban.h"

#include <QFile>
#include <QtTest>

using namespace lt;
using namespace lt::test::card;

namespace {

QStringList openedPages(const test::ClientRig& r) {
    QStringList s;
    for (const QUrl& u : r.browser.opened()) s << u.toString(QUrl::FullyEncoded);
    return s;
}

}  // namespace

class TestCardControls : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // Report, chat and logout open in the browser with their values encoded; the rules page of each
    // language exists in help/.
    void pages_data() { gamesData(); }
    void pages() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        r.menu->usid = "DE MO&1";
        QVERIFY(r.click(toolPath(dt, "bt_record")));
        QVERIFY(r.click(toolPath(dt, "csBtn")));
        QVERIFY(r.click(toolPath(dt, "bt_exit")));
        const QStringList pages = openedPages(r);
        QCOMPARE(pages.size(), 3);
        QCOMPARE(pages.at(0), r.menu->androidUrl + "report_1.jsp?lng=en&Usid=DE%20MO%261");
        QVERIFY2(pages.at(1).contains("?arg=") && pages.at(1).contains("&style=1"), qPrintable(pages.at(1)));
        QCOMPARE(pages.at(1).contains("&language=en-us"), dt);
        QVERIFY2(pages.at(2).endsWith("/main.jsp?logout=out"), qPrintable(pages.at(2)));
        CardTable* s = r.screen();
        for (const char* l : {"cn", "tw", "en", "kn", "vn"}) {
            s->lng = l;
            const QString page = s->rulesPage();
            QCOMPARE(page, QString("help/help_%1_%2.html").arg(dt ? "d" : "b", l));
            QVERIFY2(QFile::exists(QString(LT_SOURCE_DIR) + "/" + page), qPrintable(page));
        }
        r.menu->root_lng = "cn";
        QVERIFY(s->chatPage().contains("&style=2"));
        QCOMPARE(s->chatPage().contains("&language=zh-cn"), dt);

        // No browser: the screen's page notice says so in the table's language.
        r.browser.setNoBrowser(true);
        s->lng = "kn";
        QVERIFY(r.click(toolPath(dt, "bt_record")));
        auto* n = qobject_cast<PageNotice*>(s->child("pageNotice"));
        QVERIFY(n);
        QVERIFY(n->isVisible());
        QCOMPARE(n->text(), QString::fromUtf8("이 페이지를 열 수 있는 브라우저가 없습니다"));
        QCOMPARE(openedPages(r).size(), 3);
    }

    // stop_sound mutes (every sound stops) and unmutes; the dragon-tiger copy shows the state.
    void sound_data() { gamesData(); }
    void sound() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        sounds* snd = r.menu->snd;
        QVERIFY(snd);
        const bool before = snd->getSoundMute();
        r.sound->clearEvents();
        QVERIFY(r.click(toolPath(dt, "stop_sound")));
        QCOMPARE(snd->getSoundMute(), !before);
        if (!before) QVERIFY(r.sound->count(SoundEvent::StopAll) >= 1);
        if (dt)
            QCOMPARE(r.find("tb_lh.VolomOption.stop_sound")->currentLabel(),
                     QString(!before ? "play" : "notPlay"));
        QVERIFY(r.click(dt ? "tb_lh.VolomOption.stop_sound" : toolPath(dt, "stop_sound")));
        QCOMPARE(snd->getSoundMute(), before);
        if (dt)
            QCOMPARE(r.find("tb_lh.VolomOption.stop_sound")->currentLabel(),
                     QString(before ? "play" : "notPlay"));
    }

    // The language button cycles "en" -> "cn" -> "en"; the banner and the open bet list follow.
    void language_data() { gamesData(); }
    void language() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.entryAnswered());
        r.answerNext(betMoneyEp(dt),
                     dt ? "ok#900#100#100#0#0#0#0#0#0#0#0#0#0#" : "ok#900#100#100#0#0#0#0#0#0#");
        QVERIFY(r.poll(stateText(dt, 1, 20, dt ? "00000" : "0000")));
        QVERIFY(r.answered(betMoneyEp(dt), 2, r.screen()));
        CardTable* s = r.screen();
        QCOMPARE(s->lng, QString("en"));
        QVERIFY(r.click(toolPath(dt, "bt_bet")));
        QVERIFY(s->bjlBetInfo);
        QCOMPARE(s->dataArr.value(0).Title, QString(dt ? "Tiger" : "Player"));
        QVERIFY(r.click(toolPath(dt, "bt_lng")));
        QCOMPARE(s->lng, QString("cn"));
        QCOMPARE(r.menu->root_lng, QString("cn"));
        QCOMPARE(s->bg()->currentLabel(), QString("cn"));
        QCOMPARE(r.banner(), QString("start_cn"));
        // The list's name table knows the baccarat words; dragon-tiger titles stay as they are.
        QCOMPARE(s->dataArr.value(0).Title, QString(dt ? "Tiger" : "闲"));
        QCOMPARE(s->bjlBetInfo->textField("XZInfoMC.total_txt")->text(), betTotalCaption("cn"));
        QVERIFY(r.click(toolPath(dt, "bt_lng")));
        QCOMPARE(s->lng, QString("en"));
        QCOMPARE(r.banner(), QString("start_en"));
        QCOMPARE(s->dataArr.value(0).Title, QString(dt ? "Tiger" : "Player"));
        QCOMPARE(s->bjlBetInfo->textField("XZInfoMC.total_txt")->text(), betTotalCaption("en"));
        // No more bets, then the settled round: the banner names the state, then the result.
        QVERIFY(r.poll(stateText(dt, 2, 0, dt ? "00000" : "0000")));
        QVERIFY(r.click(toolPath(dt, "bt_lng")));
        QCOMPARE(r.banner(), QString("stop_cn"));
        r.answerNext(wonEp(dt), "ok#1000#0#");
        QVERIFY(r.poll(stateText(dt, 5, 0, dt ? "10110" : "1102")));
        r.clock.frames(36);
        QVERIFY(!s->sumFlag);
        QVERIFY(r.click(toolPath(dt, "bt_lng")));
        QCOMPARE(r.banner(), "rs_" + s->ns_str_vn + "_en");
    }

    // At most one of the video-line chooser and the change-table window; the bet list apart.
    void popups_data() { gamesData(); }
    void popups() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        CardTable* s = r.screen();
        const QString game = dt ? "bt_game1" : "bt_game";
        QVERIFY(r.click(toolPath(dt, game)));
        QVERIFY(s->changeTable);
        QVERIFY(r.click(toolPath(dt, "bt_video1")));
        QVERIFY(!s->changeTable);
        QVERIFY(s->videoSelect);
        QVERIFY(r.click(toolPath(dt, "bt_bet")));
        QVERIFY(s->bjlBetInfo);
        QVERIFY(r.click(toolPath(dt, game)));
        QVERIFY(!s->videoSelect);
        QVERIFY(s->changeTable);
        QVERIFY(s->bjlBetInfo);
        QVERIFY(r.click(toolPath(dt, game)));
        QVERIFY(!s->changeTable);
        QVERIFY(r.click(toolPath(dt, "bt_bet")));
        QVERIFY(!s->bjlBetInfo);
        QVERIFY(r.click(toolPath(dt, "bt_video1")));
        QVERIFY(r.click(toolPath(dt, "bt_video1")));
        QVERIFY(!s->videoSelect);
    }

    // bt_hd alternates the streams and the hd frames.
    void streamToggle_data() { gamesData(); }
    void streamToggle() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        CardTable* s = r.screen();
        QVERIFY(r.click(toolPath(dt, "bt_hd")));
        QCOMPARE(s->hd, 0);
        QCOMPARE(s->bg()->child("hd")->currentFrame(), 2);
        QVERIFY(r.click(toolPath(dt, "bt_hd")));
        QCOMPARE(s->hd, 1);
        QCOMPARE(s->bg()->child("hd")->currentFrame(), 1);
    }

    // Baccarat: a closed table's button is greyed and inert, an open one switches at once.
    void baccaratTables() {
        Rig r(false);
        r.menu->tbFlag.at(2) = false;
        QVERIFY(r.enter());
        QCOMPARE(r.find("tb_bjl.BjlBg.bt_zt2")->currentLabel(), QString("disable"));
        QVERIFY(!r.click(toolPath(false, "zt_btn_2")));
        r.settle();
        QCOMPARE(r.menu->tb_id, 1);
        QVERIFY(!r.click(toolPath(false, "zt_btn_1")));  // its own table
        QVERIFY(r.click(toolPath(false, "zt_btn_3")));
        r.settle();
        QCOMPARE(r.current(), QString("tb_bjl"));
        QCOMPARE(r.menu->tb_id, 3);
        QCOMPARE(r.screen()->tbid, 3);
    }

    // Dragon tiger: a choice answered "no" leaves the player at table 5 with the button working; an
    // accepted one switches 100 ms later with the answer's ids.
    void dragonTigerTables() {
        Rig r(true);
        QVERIFY(r.enter());
        r.answerNext("choice_single_tb.jsp", "no");
        QVERIFY(r.click(toolPath(true, "zt_btn_2")));
        QVERIFY(r.answered("choice_single_tb.jsp", 1, r.screen()));
        r.clock.ms(200);
        r.settle();
        QCOMPARE(r.current(), QString("tb_lh"));
        QCOMPARE(r.menu->tb_id, 5);
        QVERIFY(!r.screen()->tableSwitchPending());
        r.answerNext("choice_single_tb.jsp", "ok^7#9^");
        QVERIFY(r.click(toolPath(true, "zt_btn_2")));
        QVERIFY(r.answered("choice_single_tb.jsp", 2, r.screen()));
        const sim::SimRequest q = r.sim.sim().received("choice_single_tb.jsp").constLast();
        QCOMPARE(q.value("Tbid"), QString("2"));
        QCOMPARE(r.menu->tb_id, 5);
        QVERIFY(r.screen()->tableSwitchPending());
        r.clock.ms(100);
        r.settle();
        QCOMPARE(r.current(), QString("tb_bjl"));
        QCOMPARE(r.menu->tb_id, 2);
        QCOMPARE(r.menu->tb_areaid, 7);
        QCOMPARE(r.menu->tb_serialid, 9);
    }

    // btn_mutil: the lobby at baccarat (no multi-table module here), nothing at dragon tiger.
    void multiTable_data() { gamesData(); }
    void multiTable() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.click(toolPath(dt, "btn_mutil")));
        r.settle(4);
        QCOMPARE(r.current(), QString(dt ? "tb_lh" : "select_tb"));
        QCOMPARE(r.menu->multiFlag, !dt);
    }

    // The bead looks and the ask-road previews of 5 s.
    void roads_data() { gamesData(); }
    void roads() {
        QFETCH(bool, dt);
        Rig r(dt);
        QVERIFY(r.enter());
        QVERIFY(r.answered(dt ? "lh_luzi.jsp" : "luzi.jsp", 1, r.screen()->loadBan));
        LoadBan* lb = r.screen()->loadBan;
        QVERIFY(r.click(toolPath(dt, "btn_lu1")));
        QCOMPARE(lb->container000Flag, !dt);
        QCOMPARE(lb->container00Flag, dt);
        QVERIFY(r.click(toolPath(dt, "btn_lu2")));
        QVERIFY(lb->container0Flag);
        QVERIFY(!lb->container00Flag);
        QVERIFY(!lb->container000Flag);
        QVERIFY(r.click(toolPath(dt, "btn_bankerlu")));
        QVERIFY(lb->previewRunning());
        r.clock.ms(4900);
        QVERIFY(lb->previewRunning());
        r.clock.ms(200);
        QVERIFY(!lb->previewRunning());
        QVERIFY(r.click(toolPath(dt, "btn_playerlu")));
        QVERIFY(lb->previewRunning());
    }
};

QTEST_MAIN(TestCardControls)
#include "test_cardcontrols.moc"
