// The page addresses every screen opens, and the notice and trace when a page does not open.
#include "platform/clock/frameclock.h"
#include "shell/state/session.h"
#include "support/browser/recordingbrowser.h"
#include "utils/pages/pages.h"

#include <QtTest>

using namespace lt;

namespace {

// Filled by collect() while it is the installed message handler. Qt takes a plain function there,
// not a capturing lambda, so the list has to live at file level, and notOpened() empties it before
// every row.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& msg) { g_messages << msg; }

// Sets only the three fields these addresses are compared on: server base, language and account.
// Everything else keeps its SessionState default.
SessionState session(const QString& base, const QString& lng, const QString& usid) {
    SessionState s;
    s.androidUrl = base;
    s.root_lng = lng;
    s.usid = usid;
    return s;
}

}  // namespace

class TestPages : public QObject {
    Q_OBJECT
private slots:
    // With the clock in manual mode a notice ages only when a test advances it, so its three
    // seconds are checked to the millisecond without waiting.
    void init() { FrameClock::instance().setManual(true); }
    void cleanup() {
        // The clock is one shared instance, so each test hands it back cleared and out of manual
        // mode; otherwise one row's state could reach the next.
        FrameClock::instance().clear();
        FrameClock::instance().setManual(false);
    }

    // The builders run while the table is being filled, so "got" already holds the finished
    // address and addresses() only compares.
    void addresses_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        const QString base = "http://10.1.2.3:8080/Marendel/";
        const SessionState en = session(base, "en", "DE MO&1");
        const SessionState cn = session(base, "cn", QString::fromUtf8("A&B 玩家"));
        // This base has no closing slash. The report row shows the page name joined straight on
        // (Marendelreport_1.jsp), while logoutBesideClient gives Marendel/main.jsp with or without
        // the slash.
        const SessionState bare = session("http://h/Marendel", "tw", "X=1+2#3%");
        QTest::newRow("report") << pages::report(en) << base + "report_1.jsp?lng=en&Usid=DE%20MO%261";
        QTest::newRow("report, UTF-8 account")
            << pages::report(cn) << base + "report_1.jsp?lng=cn&Usid=A%26B%20%E7%8E%A9%E5%AE%B6";
        // Left raw, "&" would start a new field, "#" would cut the query off, "%" would start an
        // escape, and "+" is read as a space by form decoding.
        QTest::newRow("report, reserved characters")
            << pages::report(bare) << "http://h/Marendelreport_1.jsp?lng=tw&Usid=X%3D1%2B2%233%25";
        QTest::newRow("rules") << pages::rules("help/help_d_", "vn") << "help/help_d_vn.html";
        // Each slash turns into %2F, so an odd language stays part of one file name and cannot
        // step out of the help folder.
        QTest::newRow("rules, odd language")
            << pages::rules("help/help_b_", "x/../y") << "help/help_b_x%2F..%2Fy.html";
        QTest::newRow("password") << pages::password(en) << base + "updatepwd.jsp?lng=en";
        QTest::newRow("history") << pages::history(cn) << base + "ann_history.jsp?lng=cn";
        QTest::newRow("logout beside the client, folder")
            << pages::logoutBesideClient(en) << "http://10.1.2.3:8080/Marendel/main.jsp?logout=out";
        QTest::newRow("logout beside the client, folder without its slash")
            << pages::logoutBesideClient(bare) << "http://h/Marendel/main.jsp?logout=out";
        QTest::newRow("logout under the server")
            << pages::logoutUnderServer(en) << base + "main.jsp?logout=out";
        QTest::newRow("chat cn") << pages::chat(cn) << LT_CHAT_URL_CN;
        QTest::newRow("chat tw") << pages::chat(bare) << LT_CHAT_URL_CN;
        QTest::newRow("chat en") << pages::chat(en) << LT_CHAT_URL_EN;
        QTest::newRow("card chat, baccarat en")
            << pages::cardChat(en, false)
            << QString(LT_CARD_CHAT_URL) + "?arg=" + pages::encode(LT_CARD_CHAT_ARG) + "&style=1";
        // section('&', 1) drops everything up to the first "&", leaving the fields after arg.
        // Dragon tiger adds a language field that the baccarat address above lacks.
        QTest::newRow("card chat, dragon tiger cn")
            << pages::cardChat(cn, true).section('&', 1) << "style=2&language=zh-cn";
        QTest::newRow("card chat, dragon tiger en")
            << pages::cardChat(en, true).section('&', 1) << "style=1&language=en-us";
    }
    void addresses() {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    // A page that does not open: the trace names the page and why, and the holder shows the notice in
    // the language given, above its other children, for three seconds.
    void notOpened_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("noBrowser");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("notice");
        QTest::newRow("no browser, en") << "http://h/report_1.jsp?lng=en&Usid=DEMO1" << true << "en"
                                        << "no browser took it"
                                        << "No web browser could open this page";
        QTest::newRow("no browser, cn")
            << "http://h/x.jsp" << true << "cn"
            << "no browser took it" << QString::fromUtf8("没有可用的浏览器打开此页面");
        QTest::newRow("refused, vn") << "ftp://h/x" << false << "vn"
                                     << "address refused" << QString::fromUtf8("Không thể mở trang này");
        // The language "xx" has no notice of its own, so the English text is expected.
        QTest::newRow("refused, unknown language") << "javascript:alert(1)" << false << "xx"
                                                   << "address refused"
                                                   << "This page cannot be opened";
    }
    void notOpened() {
        QFETCH(QString, address);
        QFETCH(bool, noBrowser);
        QFETCH(QString, lng);
        QFETCH(QString, why);
        QFETCH(QString, notice);
        RecordingBrowser browser;
        browser.setNoBrowser(noBrowser);
        Clip holder("screen");
        g_messages.clear();
        // The old handler goes back before the first check, because a failing QVERIFY returns from
        // the function at once and would leave collect() installed for later tests.
        const QtMessageHandler old = qInstallMessageHandler(collect);
        const bool opened = pages::open("Report", address, lng, &holder);
        // Lands above the first notice, so the second open has to raise the notice again for the
        // order check below to hold.
        holder.addChild(new Clip("later"));
        const bool again = pages::open("Report", address, lng, &holder);
        qInstallMessageHandler(old);
        QVERIFY(!opened && !again);
        QVERIFY(browser.opened().isEmpty());
        const QString line = "pages: Report page not opened: " + why;
        // One line per attempt, two in all. filter() matches part of a message, so unrelated
        // output does no harm, and a failure prints everything gathered.
        QVERIFY2(g_messages.filter(line).size() == 2, qPrintable(g_messages.join(" | ")));
        auto* n = qobject_cast<PageNotice*>(holder.child("pageNotice"));
        QVERIFY(n);
        QCOMPARE(n->text(), notice);
        QVERIFY(n->isVisible());
        QCOMPARE(holder.children().last(), n);  // shown again: on top of what came after it
        // No clock time passes between the two opens, so both count from the same moment: still
        // visible at kShowMs - 1, gone one millisecond later.
        FrameClock::instance().advanceMs(PageNotice::kShowMs - 1);
        QVERIFY(n->isVisible());
        FrameClock::instance().advanceMs(1);
        QVERIFY(!n->isVisible());
    }

    void opened() {
        RecordingBrowser browser;
        Clip holder("screen");
        QVERIFY(pages::open("Chat", "http://h/chat.html", "en", &holder));
        QCOMPARE(browser.opened(), QList<QUrl>{QUrl("http://h/chat.html")});
        // A page that opens must not even create the notice clip.
        QVERIFY(!holder.child("pageNotice"));
    }
};

QTEST_MAIN(TestPages)
#include "test_pages.moc"
