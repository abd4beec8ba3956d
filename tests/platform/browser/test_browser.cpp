/*
 * Checks which addresses Browser::open passes on and which it refuses, and how
 * Browser::encodeQueryValue escapes a value for a query. Relative help addresses are looked up on
 * disk, so initTestCase first builds a real help folder with two pages and a link that leads out
 * of it. Each check row opens one address while a RecordingBrowser is alive, then compares the
 * result, the expected warning and the recorded URLs.
 */
#include "platform/browser/browser.h"
#include "support/browser/recordingbrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using lt::Browser;

// Runs with a help/ folder beside the test executable, as the client has beside its own.
class TestBrowser : public QObject {
    Q_OBJECT
    QTemporaryDir outside_;
    // True when this run created help/. A folder that was already there is left in place at the
    // end.
    bool madeHelp_ = false;

private slots:
    void initTestCase() {
        QDir dir(QCoreApplication::applicationDirPath());
        madeHelp_ = !dir.exists("help");
        QVERIFY(dir.mkpath("help/sub"));
        for (const char* name : {"help/help_b_en.html", "help/sub/page.html"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<html></html>");
        }
        QFile secret(outside_.filePath("secret.html"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.close();
        // QFile::link does not overwrite, so a link left by an earlier run would make the next
        // line fail.
        QFile::remove(dir.filePath("help/link.html"));
        QVERIFY(QFile::link(secret.fileName(), dir.filePath("help/link.html")));
    }
    void cleanupTestCase() {
        QDir dir(QCoreApplication::applicationDirPath());
        QFile::remove(dir.filePath("help/link.html"));
        if (madeHelp_) QDir(dir.filePath("help")).removeRecursively();
    }

    void check_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("http") << "http://127.0.0.1:8080/Marendel/report_1.jsp?lng=en" << true;
        QTest::newRow("https") << "https://example.com/download" << true;
        QTest::newRow("upper-case scheme") << "HTTP://example.com/" << true;
        QTest::newRow("help page") << "help/help_b_en.html" << true;
        QTest::newRow("help page in a sub-folder") << "help/sub/page.html" << true;
        QTest::newRow("ftp") << "ftp://example.com/file" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("mailto") << "mailto:someone@example.com" << false;
        QTest::newRow("custom scheme") << "steam://run/1" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("http without host") << "http:///path" << false;
        QTest::newRow("scheme-relative") << "//example.com/x" << false;
        QTest::newRow("absolute path") << "/etc/passwd" << false;
        QTest::newRow("other relative page") << "updatepwd.jsp?lng=en" << false;
        QTest::newRow("missing help page") << "help/help_x_en.html" << false;
        QTest::newRow("help folder itself") << "help/sub" << false;
        // Starts with help/ but resolves to an entry beside the folder, so the prefix alone must
        // not be enough.
        QTest::newRow("out of the help folder") << "help/../test_browser" << false;
        // The path lies inside help/, but its target is in the temporary folder.
        QTest::newRow("link out of the help folder") << "help/link.html" << false;
        QTest::newRow("leading blank") << " http://example.com/" << false;
    }
    void check() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        lt::RecordingBrowser recorder;
        // Must be set before the call. QtTest also fails the row if the warning does not come, so
        // a silent refusal does not pass.
        if (!opened) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("browser: refused"));
        QCOMPARE(Browser::open(address), opened);
        QCOMPARE(recorder.opened().size(), opened ? 1 : 0);
        if (opened && address.startsWith("help/")) {
            const QUrl url = recorder.opened().first();
            QVERIFY(url.isLocalFile());
            // Canonical paths are compared, so a symbolic link on the way to the executable makes
            // no difference.
            QCOMPARE(QFileInfo(url.toLocalFile()).canonicalFilePath(),
                     QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(address))
                         .canonicalFilePath());
        } else if (opened) {
            QCOMPARE(recorder.opened().first(), QUrl(address));
        }
    }

    void queryValue_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "en"
                               << "en";
        QTest::newRow("reserved") << "a b&c=d?e#f/g"
                                  << "a%20b%26c%3Dd%3Fe%23f%2Fg";
        QTest::newRow("plus") << "a+b"
                              << "a%2Bb";
        // Each UTF-8 byte is escaped: three for the first character, two for the second.
        QTest::newRow("non-ASCII") << QString::fromUtf8("中é") << "%E4%B8%AD%C3%A9";
        QTest::newRow("unreserved kept") << "A-z_0.9~"
                                         << "A-z_0.9~";
    }
    void queryValue() {
        QFETCH(QString, value);
        QFETCH(QString, encoded);
        QCOMPARE(Browser::encodeQueryValue(value), encoded);
        // What the page gets back from the address is the value itself.
        const QUrl url("https://example.com/p?u=" + Browser::encodeQueryValue(value));
        // Left unescaped, the value "a b&c=d?e#f/g" would come back as "a b", cut off at the
        // ampersand.
        QCOMPARE(QUrlQuery(url).queryItemValue("u", QUrl::FullyDecoded), value);
    }
};

QTEST_GUILESS_MAIN(TestBrowser)
#include "test_browser.moc"
