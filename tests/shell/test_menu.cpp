// The root screen against the simulator: login, version check, refusal notice, module switching.
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "platform/stage/uikit.h"
#include "shell/loadingscreen.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "shell/soundoption.h"
#include "support/client/clientrig.h"
#include "support/shell/probemodule.h"
#include "support/stage/stagefixture.h"

#include <QTcpServer>
#include <QtTest>

using namespace lt;

using lt::test::ProbeModule;

// Each test builds its own Rig with a root screen, a simulated server and recorders for browser,
// display and sound. Two kinds of waiting must not be mixed up: server answers arrive through the
// event loop and are awaited with QTRY macros or answered(), while frames and the request time-out
// advance through r.clock.
class TestMenu : public QObject {
    Q_OBJECT

    using Rig = test::ClientRig;

private slots:
    // Runs before every test and data row. The registry outlives a test, and some tests register
    // probes that write to a local log; putting the placeholder back keeps a later test from
    // creating a probe whose log is gone.
    void init() {
        ModuleRegistry::add("select_tb", [](Menu& m) { return new PlaceholderScreen("select_tb", m); });
    }

    void formStartsInEnglishAndSwapsCaptions() {
        Rig r;
        Logintest* f = r.menu->loginForm();
        auto shown = [&](const char* name) { return test::shownAt(f, name); };
        for (const char* n : {"txtUseren", "loginen", "lngen", "passworden"}) QVERIFY(shown(n));
        for (const char* n : {"txtUsercn", "logincn", "lngcn", "passwordcn"}) QVERIFY(!shown(n));
        // Index 1 of the combo is Chinese and 0 is English. Choosing swaps the captions at once
        // but leaves root_lng alone.
        f->eng->choose(1);
        for (const char* n : {"txtUseren", "loginen", "lngen", "passworden"}) QVERIFY(!shown(n));
        for (const char* n : {"txtUsercn", "logincn", "lngcn", "passwordcn"}) QVERIFY(shown(n));
        QCOMPARE(r.menu->root_lng, QString("en"));  // only the login sets the language
        QCOMPARE(f->txtUsername->fontSize(), 20);
        QCOMPARE(f->eng->fontSize(), 20);
        QVERIFY(!r.stage.tabFocusEnabled());
    }

    void loginSendsTheFormAsTyped_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("lower-case id") << "demo1"
                                       << "demo1";
        // These characters have a meaning in form encoding: an unescaped plus would be read as a
        // blank, an ampersand would end the field and a percent sign would start an escape.
        QTest::newRow("plus, blank, amp, percent") << "Demo3"
                                                   << "a+b &c%";
        QTest::newRow("non-ascii") << "demo2" << QString::fromUtf8("密码ü+");
        // Empty fields are not held back by the form; the request is still sent.
        QTest::newRow("empty fields") << ""
                                      << "";
    }
    void loginSendsTheFormAsTyped() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        Rig r;
        r.type(user, password);
        QVERIFY(r.clickLogin());
        // The click only starts the request, so its arrival has to be awaited before it is
        // inspected.
        QTRY_COMPARE(r.requests("login.jsp"), 1);
        const sim::SimRequest req = r.sim.sim().received("login.jsp").first();
        // The id is sent and stored in upper case, while the password keeps its case.
        QCOMPARE(req.value("txtAcctid"), user.toUpper());
        // Compares the bytes rather than decoded text, which shows that the password travels as
        // UTF-8.
        QCOMPARE(req.raw("txtPwd"), password.toUtf8());
        QCOMPARE(req.value("txtLang"), QString("1"));
        QCOMPARE(req.value("Os"), QString("1"));
        QCOMPARE(r.menu->usid, user.toUpper());
        QCOMPARE(r.menu->pwd, password);
    }

    void goodLoginReachesTheLobby() {
        Rig r;
        QStringList log;
        // Must come before the login, since the lobby is created from whatever is registered when
        // loading ends.
        ProbeModule::registerAll({"select_tb"}, log);
        r.type("demo2", "demo2", 1);
        QVERIFY(r.clickLogin());
        // Loading starts only after the login answer has been handled, so this wait covers the
        // whole round trip.
        QTRY_VERIFY(r.menu->isLoading());
        QCOMPARE(r.menu->loginForm(), nullptr);
        QCOMPARE(r.menu->sCurrency, QString("CNY"));
        QCOMPARE(r.menu->root_lng, QString("cn"));
        QVERIFY(r.menu->snd);
        QVERIFY(r.menu->so);
        QCOMPARE(r.menu->so->pos(), QPointF(346.6, -558.5));
        QVERIFY(r.menu->loadingScreen());
        QCOMPARE(test::textAt(r.menu->loadingScreen(), "loading"), QString("Loading..."));
        QTRY_COMPARE(r.requests("select_tb_info.jsp"), 1);
        const sim::SimRequest info = r.sim.sim().received("select_tb_info.jsp").first();
        QCOMPARE(info.value("Usid"), QString("DEMO2"));
        QCOMPARE(info.value("GameType"), QString("11"));
        QCOMPARE(info.value("Tbid"), QString("0"));
        // Wait for the lobby data before moving the clock; its arrival does not depend on frames.
        QTRY_VERIFY(r.menu->selectInfo.startsWith("ok#DEMO2#"));

        // The module is created by the clock, not by the answer: it appears within two frames.
        r.clock.frames(2);
        QVERIFY(!r.menu->isLoading());
        QVERIFY(r.menu->currentModule());
        QCOMPARE(r.menu->currentModule()->name(), QString("select_tb"));
        QCOMPARE(log, QStringList({"start select_tb"}));
        QCOMPARE(r.menu->loadingScreen(), nullptr);
        // the module is the topmost child
        QCOMPARE(r.menu->childAt(r.menu->numChildren() - 1), r.menu->currentModule());

        // later login answers of any kind change nothing: no currency, no notice, no page
        ScreenModule* lobby = r.menu->currentModule();
        const RecordingBrowser& browser = r.browser;
        // Each of these would have a visible effect before the lobby: a new currency, a download
        // page and a refusal notice.
        const QStringList late{"ok#EUR#1.0.8#", "ok#EUR#1.0.9#http://127.0.0.1/dl.html", "refused#"};
        for (const QString& answer : late) {
            r.answerNext("login.jsp", answer);
            // Counting first lets answered() wait for exactly this request instead of being
            // satisfied by an earlier one.
            const int before = r.requests("login.jsp");
            r.menu->connUserInfo();
            QVERIFY(r.answered("login.jsp", before + 1));
        }
        r.sim.sim().setFault("login.jsp", sim::Fault::HttpStatus, 500);
        r.menu->connUserInfo();
        // The fifth login request: the real login, the three late answers above and this failure.
        QVERIFY(r.answered("login.jsp", 5));
        r.clock.frames(2);
        QCOMPARE(r.menu->sCurrency, QString("CNY"));
        QCOMPARE(r.menu->refusalNotice(), nullptr);
        QVERIFY(browser.opened().isEmpty());
        // The same pointer, so the lobby was neither replaced nor built again.
        QCOMPARE(r.menu->currentModule(), lobby);
        QCOMPARE(r.requests("select_tb_info.jsp"), 1);
    }

    void versionMismatchOpensTheDownloadPage_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("opened");
        // The fields are separated by "#": ok, currency, version, download address.
        QTest::newRow("other version") << "ok#USD#1.0.9#http://127.0.0.1/dl.html"
                                       << "http://127.0.0.1/dl.html";
        // The version is compared exactly, so a trailing blank is enough to make it differ.
        QTest::newRow("trailing blank") << "ok#USD#1.0.8 #https://example.invalid/x"
                                        << "https://example.invalid/x";
        // Without an address there is nothing to open, but the version still differs and the login
        // does not go on.
        QTest::newRow("no address") << "ok#USD#1.0.9"
                                    << "";
        QTest::newRow("no version at all") << "ok#USD"
                                           << "";
        // Only the browser call is left out for a file address; the mismatch stops the login as in
        // the other rows.
        QTest::newRow("unsafe address refused") << "ok#USD#2#file:///etc/passwd"
                                                << "";
    }
    void versionMismatchOpensTheDownloadPage() {
        QFETCH(QString, answer);
        QFETCH(QString, opened);
        Rig r;
        r.answerNext("login.jsp", answer);
        r.type("demo1", "demo1");
        QVERIFY(r.clickLogin());
        QVERIFY(r.answered("login.jsp"));
        // The currency is taken over although the version stops the login, which also proves that
        // the answer was read.
        QCOMPARE(r.menu->sCurrency, QString("USD"));
        // the answer was handled: nothing moved on
        QVERIFY(r.menu->loginForm());
        QVERIFY(!r.menu->isLoading());
        QCOMPARE(r.requests("select_tb_info.jsp"), 0);
        // Exactly one page, or none when the row expects no address.
        QCOMPARE(r.browser.opened().size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) QCOMPARE(r.browser.opened().first().toString(), opened);
    }

    void refusalPlaysTheNoticeInTheComboLanguage() {
        Rig r;
        r.sim.sim().setRefuseLogin(true);
        // Index 1 selects Chinese, which decides the label of the notice, "xzok_cn".
        r.type("demo1", "wrong", 1);
        QVERIFY(r.clickLogin());
        QTRY_VERIFY(r.menu->refusalNotice());
        Clip* notice = r.menu->refusalNotice();
        QCOMPARE(notice->currentLabel(), QString("xzok_cn"));
        QVERIFY(notice->isPlaying());
        QCOMPARE(r.menu->childAt(r.menu->numChildren() - 1), notice);
        QCOMPARE(notice->pos(), QPointF(510, 300));
        QVERIFY(!test::shownTexts(notice).isEmpty());
        r.clock.frames(60);  // the segment ends at "hide"
        QCOMPARE(notice->currentLabel(), QString("hide"));
        QVERIFY(!notice->isPlaying());

        // The language is read again for each refusal, so the next notice plays "xzok_en" even
        // though the clip was made while Chinese was chosen.
        r.menu->loginForm()->eng->choose(0);
        QVERIFY(r.clickLogin());
        QTRY_COMPARE(notice->currentLabel(), QString("xzok_en"));
        QCOMPARE(r.menu->refusalNotice(), notice);  // the same object replays
        QVERIFY(r.menu->loginForm());
        // A refusal leaves the form and the typed name in place for another try.
        QCOMPARE(r.menu->loginForm()->txtUsername->text(), QString("demo1"));
    }

    // A login that ends without an answer shows the server notice in the combo's language, within the
    // time-out; each click sends one request.
    void failedLoginShowsTheServerNotice_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("lngIndex");
        QTest::addColumn<QString>("label");
        QTest::newRow("http 500") << "http 500" << 0 << "noserver_en";
        QTest::newRow("no Results") << "no Results" << 1 << "noserver_cn";
        QTest::newRow("stopped server") << "stopped" << 0 << "noserver_en";
        QTest::newRow("hanging server") << "hanging" << 1 << "noserver_cn";
    }
    void failedLoginShowsTheServerNotice() {
        QFETCH(QString, how);
        QFETCH(int, lngIndex);
        QFETCH(QString, label);
        Rig r;
        // A marker from before the login: the check at the end shows which failures touch it.
        r.menu->selectInfo = "old";
        QTcpServer closed;
        // The fault stays set, so it hits both clicks below.
        if (how == "http 500") r.sim.sim().setFault("login.jsp", sim::Fault::HttpStatus, 500);
        if (how == "no Results") r.sim.sim().setFault("login.jsp", sim::Fault::NoResults);
        if (how == "hanging") r.sim.sim().setFault("login.jsp", sim::Fault::Hold);
        if (how == "stopped") {
            // Listening and closing at once yields a port number that was free a moment ago, so
            // that connecting to it is refused.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            r.menu->androidUrl = QString("http://127.0.0.1:%1/Marendel/").arg(port);
        }
        r.type("demo1", "demo1", lngIndex);
        // The second round shows that a failure leaves the login usable and that the notice can
        // play again.
        for (int click = 1; click <= 2; ++click) {
            QVERIFY(r.clickLogin());
            if (how == "hanging") {
                QTRY_COMPARE(r.requests("login.jsp"),
                             click);  // held: no answer comes; the time-out is on the clock
                // Stops one millisecond short of the time-out, where no notice may show yet. In
                // the second round the clip already exists from the first, so resting at "hide"
                // counts as not shown.
                r.clock.ms(FormRequest::defaultTimeout() - 1);
                QCoreApplication::processEvents();
                QVERIFY(!r.menu->refusalNotice() || r.menu->refusalNotice()->currentLabel() == "hide");
                r.clock.ms(1);
            } else if (how != "stopped") {
                // The stopped server is left out because its requests go to another port and the
                // simulator has none to count.
                QTRY_COMPARE(r.requests("login.jsp"), click);
            }
            QTRY_VERIFY(r.menu->refusalNotice() && r.menu->refusalNotice()->currentLabel() == label);
            Clip* notice = r.menu->refusalNotice();
            QVERIFY(notice->isPlaying());
            QCOMPARE(notice->pos(), QPointF(510, 300));
            QCOMPARE(r.menu->childAt(r.menu->numChildren() - 1), notice);
            QVERIFY(!test::shownTexts(notice).isEmpty());
            QVERIFY(r.menu->loginForm());
            QVERIFY(!r.menu->isLoading());
            // Lets the notice run to its end, so that the next round starts from "hide" and cannot
            // pass on the old label.
            r.clock.frames(60);
            QCOMPARE(notice->currentLabel(), QString("hide"));
        }
        // Pictures are written only when the environment variable is set. gotoAndStop holds the
        // notice on its label so that it is visible in the rendered stage.
        if (how == "no Results" && qEnvironmentVariableIsSet("LOGIN_SHOT")) {
            Clip* notice = r.menu->refusalNotice();
            notice->gotoAndStop(label);
            test::savePng(test::renderStage(&r.stage), "login_noserver_cn");
            notice->gotoAndStop("noserver_en");
            test::savePng(test::renderStage(&r.stage), "login_noserver_en");
        }
        if (how != "stopped") QCOMPARE(r.requests("login.jsp"), 2);
        // An HTTP error empties selectInfo; the other failures leave the old text.
        QCOMPARE(r.menu->selectInfo, how == "http 500" ? QString() : QString("old"));
    }

    void switchingModules() {
        Rig r;
        QStringList log;
        ProbeModule::registerAll({"select_tb", "tb_lh"}, log);
        r.menu->addModuleHandler();
        // A switch asked for during loading is ignored: the log below shows one start and no stop.
        r.menu->removeModuleHandler();  // while loading: nothing
        r.clock.frames(2);
        QCOMPARE(log, QStringList({"start select_tb"}));

        // The target is named first, because removeModuleHandler takes no argument and the next
        // load goes by _moduleName.
        r.menu->_moduleName = "tb_lh";
        r.menu->removeModuleHandler();
        QCOMPARE(log.last(), QString("stop select_tb"));  // the old module stops before the loading screen
        QVERIFY(r.menu->isLoading());
        QCOMPARE(r.menu->currentModule(), nullptr);
        r.clock.frames(2);
        QCOMPARE(r.menu->currentModule()->name(), QString("tb_lh"));

        // a module this build does not carry falls back to the lobby
        r.menu->_moduleName = "tb_fish";
        // "tb_fish" is not registered here. Four frames follow instead of two, which leaves time
        // for the fallback to load the lobby.
        r.menu->removeModuleHandler();
        r.clock.frames(4);
        QVERIFY(r.menu->currentModule());
        QCOMPARE(r.menu->currentModule()->name(), QString("select_tb"));
        // The name is corrected as well, so it matches the module that is really shown.
        QCOMPARE(r.menu->_moduleName, QString("select_tb"));
    }

    void selectLimitSwitchesOrStays() {
        Rig r;
        QStringList log;
        ProbeModule::registerAll({"select_tb", "tb_lh"}, log);
        r.menu->addModuleHandler();
        r.clock.frames(2);
        r.menu->tb_id = 5;
        r.menu->selectLimit(0);  // set 5 is empty: nothing happens
        QCOMPARE(r.menu->currentModule()->name(), QString("select_tb"));
        // Exactly the six values that dragon tiger needs, in field order; the fifth, 500, belongs
        // to lhLimit_he_up.
        r.menu->root_taihong_array.at(5) = QStringList{"5000", "10", "3000", "10", "500", "5"};
        r.menu->selectLimit(0);
        r.clock.frames(2);
        QCOMPARE(r.menu->currentModule()->name(), QString("tb_lh"));
        QCOMPARE(r.menu->limit("lhLimit_he_up"), 500.0);
    }

    void loadingProgress_data() {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        // 37.5 percent is rounded to 38, not cut to 37.
        QTest::newRow("375 of 1000") << qint64(375) << qint64(1000) << 38;
        QTest::newRow("all") << qint64(1000) << qint64(1000) << 100;
        QTest::newRow("none") << qint64(0) << qint64(1000) << 0;
        // 1 of 200 is 0.5 percent and gives 1.
        QTest::newRow("half rounds up") << qint64(1) << qint64(200) << 1;
        // A total of 0 must give 0 percent, without dividing by it.
        QTest::newRow("unknown total") << qint64(5) << qint64(0) << 0;
    }
    void loadingProgress() {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(loadPercent(received, total), percent);
        Rig r;
        // Creates the loading screen, on which loadProgress then shows its values.
        r.menu->addModuleHandler();
        r.menu->loadProgress(received, total);
        Clip* mc = r.menu->loadingScreen();
        QCOMPARE(mc->pos(), QPointF(301, 312));
        QCOMPARE(test::textAt(mc, "loading_txt"), QString::number(percent) + " %");
        // Clip frames count from 1, so 0 percent shows the text "0 %" but leaves the bar on frame
        // 1.
        QCOMPARE(test::frameAt(mc, "loading_bar"), std::max(1, percent));
    }

    void fullScreenTogglesAndPanelMoves() {
        Rig r;
        // Called twice on purpose: the first call goes to full screen and the second returns,
        // after which fullFlag is true.
        r.menu->gameFull();
        r.menu->gameFull();
        QCOMPARE(r.display, QStringList({"full", "normal"}));
        QVERIFY(r.menu->fullFlag);
        // The rig records the request to quit instead of carrying it out, so the test goes on.
        r.menu->exitGame();
        QCOMPARE(r.display.last(), QString("quit"));
    }
};

// Creates an application object, because clicks, sockets and the QTRY waits need a running event
// loop.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
