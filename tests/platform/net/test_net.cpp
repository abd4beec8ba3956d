/*
 * Tests how form posts travel over HTTP and come back as answers: byte decoding, form parsing, the
 * outcomes a request can end in, body bounds, and what is written to the trace. Plain codec checks
 * call the functions directly; request tests post either to a simulator fixture that can be given
 * faults or to a small local TCP server that cuts its answers at chosen points. Handlers append
 * their names to a list, and the tests wait on that list while the event loop runs. The decoding
 * mode and the frame clock are shared by the whole process, so they are reset around each test,
 * and time-outs are driven by moving the clock by hand.
 */
#include "games/answerbounds.h"
#include "platform/clock/frameclock.h"
#include "platform/net/codepage.h"
#include "platform/net/formrequest.h"
#include "platform/net/request.h"
#include "platform/text/form.h"
#include "support/sim/simfixture.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <stdexcept>

using lt::AnswerDecoding;
using lt::FormRequest;
using lt::FrameClock;
using lt::sim::Fault;

namespace {

// What reached the handlers of one request.
struct Delivered {
    // The order matters as well as the content: comparing the whole list shows both that the right
    // handler ran and that no other one did.
    QStringList calls;  // handler names, in order
    QString results;
    int status = 0;

    // The lambdas capture this, so the object must stay alive and in place for as long as the
    // request can still call back. The text of a transport failure is dropped; the tests that need
    // it use their own handlers.
    lt::FormHandlers handlers() {
        return {
            [this](const QString& r) {
                calls << "results";
                results = r;
            },
            [this] { calls << "noResults"; },
            [this](int s) {
                calls << "httpStatus";
                status = s;
            },
            [this](const QString&) { calls << "transportFailure"; },
            [this] { calls << "timedOut"; },
        };
    }
};

// A global because a Qt message handler is a plain function pointer and cannot capture a test's
// locals. Tests clear it before installing collect, so messages of an earlier test do not count.
QStringList g_messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& msg) { g_messages << msg; }

// Lets the system pick a free port by listening on 0, then closes the listener and returns the
// number. A connection to it is refused as long as nothing else takes the port in between.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The two varying fields come from the caller; the language and system fields are fixed, and
// formValuesArriveByteForByte checks that they arrive as "1".
const lt::FormFields kLogin(const QString& id, const QString& pwd) {
    return {{"txtAcctid", id}, {"txtPwd", pwd}, {"txtLang", "1"}, {"Os", "1"}};
}

// A server that reads whole requests and answers each as its mode says, mostly by closing the
// connection part-way through the answer. It records the body of every request it received.
class CuttingServer : public QObject {
public:
    // The first six values close the connection before the answer is complete. The Whole ones send
    // a full answer and differ in how its end is marked: by a length, by the close itself, or by a
    // final zero chunk.
    enum class Cut {
        BeforeAnswer,
        InsideHead,
        AfterHead,
        After60,
        After200,
        InsideChunks,
        Whole,
        WholeUntilClose,
        WholeChunked
    };

    // Read when a request has come in completely, not when its connection opens, so a test can
    // change it between two requests.
    Cut cut = Cut::Whole;
    QList<QByteArray> bodies;
    QByteArray answer;  // the answer's body for the Whole cuts; empty: the standard one

    // Port 0 lets the system choose, so tests do not clash over a fixed number; url() reads the
    // chosen port back.
    CuttingServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
                // Deleted later rather than at once, because the socket is still emitting its
                // signal when this runs.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QUrl url(const QString& endpoint) const {
        return QUrl(QString("http://127.0.0.1:%1/Marendel/%2").arg(server_.serverPort()).arg(endpoint));
    }
    // Compares whole bodies, not parts of them: "Usid=FIRST" counts just the requests whose body
    // is exactly that.
    int count(const QByteArray& body) const { return int(bodies.count(body)); }

private:
    // Gathers bytes per socket until the head and the announced body are in, since TCP may deliver
    // one request in several pieces. Then it records the body, writes the answer the current cut
    // asks for and closes the connection.
    void read(QTcpSocket* s) {
        QByteArray& in = buffers_[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        // Header names may come in any case; lowering the head lets one search find the length.
        const QByteArray head = in.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        // The 15 is the size of "content-length:", so the number starts at at + 15 and runs to the
        // end of that header line. Without the header the body counts as empty.
        const qsizetype length =
            at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        // The 4 is the blank line between head and body. With the head ending at offset 100 and
        // the 10-byte body "Usid=FIRST", the answer waits until 114 bytes are in.
        if (in.size() < end + 4 + length) return;
        bodies << in.mid(end + 4, length);
        // From here on the reference named in is dangling, which is why the body is copied out in
        // the line before.
        buffers_.remove(s);
        // The standard body is 13 + 300 = 313 bytes and decodes to "ok#" followed by 300 x. The
        // length announced below is always that of the full body, so a cut at 60 or 200 bytes
        // leaves the client short of what it was promised.
        const QByteArray body = answer.isEmpty() ? "Results=ok%23" + QByteArray(300, 'x') : answer;
        const QByteArray head200 = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                   QByteArray::number(body.size()) + "\r\n\r\n";
        switch (cut) {
        case Cut::BeforeAnswer: break;
        // Twenty bytes cover the status line with its line end, 17 bytes, and the first three
        // letters of the next header.
        case Cut::InsideHead: s->write(head200.left(20)); break;
        case Cut::AfterHead: s->write(head200); break;
        case Cut::After60: s->write(head200 + body.left(60)); break;
        case Cut::After200: s->write(head200 + body.left(200)); break;
        case Cut::InsideChunks:
            // The chunk size is hexadecimal: 10 means the 16 bytes of "Results=ok%23abc". That
            // chunk is complete, but the zero chunk that ends a body is not sent.
            s->write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nResults=ok%23abc\r\n");
            break;
        case Cut::Whole: s->write(head200 + body); break;
        // Neither a length nor chunks are announced, so the close below is what ends the body and
        // the answer counts as whole.
        case Cut::WholeUntilClose: s->write("HTTP/1.1 200 OK\r\n\r\n" + body); break;
        case Cut::WholeChunked:
            if (!answer.isEmpty()) {
                QByteArray chunks = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
                // Splits a long answer into chunks of up to 4096 bytes, with sizes in hexadecimal,
                // so a full one is announced as 1000. The last may be shorter.
                for (qsizetype at = 0; at < body.size(); at += 4096) {
                    const QByteArray part = body.mid(at, 4096);
                    chunks += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
                }
                s->write(chunks + "0\r\n\r\n");
                break;
            }
            // Two chunks, the second with a chunk extension, and a trailer after the zero chunk. A
            // client must skip both extras and join the data to "Results=ok%23abcdef".
            s->write(
                "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nResults=ok%23abc\r\n"
                "3;x=y\r\ndef\r\n0\r\nX-Trailer: 1\r\n\r\n");
            break;
        }
        s->flush();
        // A graceful close: bytes still waiting are written before the connection ends. Aborting
        // instead could lose the tail of an answer meant to be whole.
        s->disconnectFromHost();
    }

    QTcpServer server_;
    // Holds a socket's bytes from its first read until its request is complete.
    QHash<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace

// Slots ending in _data fill the rows for the slot of the same name without the suffix; QtTest
// pairs them by name, so both must be renamed together.
class TestNet : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every row, not just once per function, so a row that switches to
    // UTF-8 does not affect the next. With the clock in manual mode, a time-out falls due when a
    // test advances it, not through real waiting.
    void init() {
        AnswerDecoding::useLegacyCodePage();
        FrameClock::instance().setManual(true);
    }
    // Also runs after a failed check, so a test that returns early still leaves the legacy mode
    // and a running clock behind.
    void cleanup() {
        AnswerDecoding::useLegacyCodePage();
        FrameClock::instance().clear();
        FrameClock::instance().setManual(false);
    }

    // --- codecs -------------------------------------------------------------------------------

    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QString>("expected");
        const QByteArray gbk = QByteArray::fromHex("d6d0cec4");       // 中文 in GBK
        const QByteArray utf8 = QByteArray::fromHex("e4b8ade69687");  // 中文 in UTF-8
        QTest::newRow("GBK read as legacy") << gbk << false << QString::fromUtf8("中文");
        QTest::newRow("UTF-8 read as UTF-8") << utf8 << true << QString::fromUtf8("中文");
        // 0x81 opens a two-byte GBK sequence whose second byte is absent; it must become one
        // replacement character and leave the "ok" before it intact.
        QTest::newRow("cut GBK sequence") << QByteArray("ok\x81") << false << QString::fromUtf8("ok\ufffd");
        QTest::newRow("ASCII either way") << QByteArray("ok#1") << false << QString("ok#1");
        // None of the bytes d6, d0, ce and c4 is followed by a continuation byte, so as UTF-8 each
        // is an error of its own: four replacement characters.
        QTest::newRow("GBK read as UTF-8 is not the text")
            << gbk << true << QString::fromUtf8("\ufffd\ufffd\ufffd\ufffd");
    }
    // Relies on init() having set the legacy mode, so the switch is needed just for the UTF-8
    // rows.
    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(QString, expected);
        if (utf8) AnswerDecoding::switchToUtf8();
        QCOMPARE(AnswerDecoding::decode(bytes), expected);
    }

    // Passes the mode explicitly both ways. The text mixes ideographs, full-width punctuation and
    // ASCII, so one- and two-byte characters both have to survive.
    void legacyRoundTrip() {
        const QString text = QString::fromUtf8("公告：欢迎光临 Welcome 123");
        const QByteArray bytes = AnswerDecoding::encode(text, AnswerDecoding::Mode::LegacyCodePage);
        QCOMPARE(bytes.left(2), QByteArray::fromHex("b9ab"));  // 公
        QCOMPARE(AnswerDecoding::decode(bytes, AnswerDecoding::Mode::LegacyCodePage), text);
    }

    void gb2312Length_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("ASCII") << "Welcome" << 7;
        QTest::newRow("100 ASCII") << QString(100, 'a') << 100;
        QTest::newRow("50 ideographs") << QString::fromUtf8("中").repeated(50) << 100;
        // One byte for each letter and two for the ideograph: 1 + 2 + 1 = 4.
        QTest::newRow("mixed") << QString::fromUtf8("a中b") << 4;
        QTest::newRow("pinyin letter") << QString::fromUtf8("é") << 2;
        // Characters that GB2312 lacks still count as two bytes, rather than as one substitute
        // character.
        QTest::newRow("outside GB2312: traditional") << QString::fromUtf8("體") << 2;
        // The emoji is two UTF-16 units but counts 2 in all, not 2 per unit; with 1 for the x that
        // makes 3.
        QTest::newRow("outside GB2312: emoji") << QString::fromUtf8("😀x") << 3;
    }
    void gb2312Length() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(lt::gb2312Length(text), bytes);
    }

    void formValue_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("percent-encoded") << QByteArray("Results=ok%23a%7Cb") << true << QByteArray("ok#a|b");
        // A plain plus stands for a blank while %2B stays a plus. So pluses must be turned into
        // blanks before the percent signs are decoded; the other way round, %2B would end up as a
        // blank too.
        QTest::newRow("among others") << QByteArray("a=1&Results=x+y&b=2") << true << QByteArray("x y");
        QTest::newRow("encoded plus") << QByteArray("Results=%2B") << true << QByteArray("+");
        // An empty value is found, unlike the bare name further down: the equals sign decides
        // whether the field is present.
        QTest::newRow("empty value") << QByteArray("Results=") << true << QByteArray();
        QTest::newRow("equals in value") << QByteArray("Results=a=b") << true << QByteArray("a=b");
        // The value stays in bytes; turning them into text is left to the answer decoding, which
        // depends on the mode.
        QTest::newRow("raw bytes kept") << QByteArray("Results=\xd6\xd0") << true << QByteArray("\xd6\xd0");
        QTest::newRow("first of two") << QByteArray("Results=one&Results=two") << true << QByteArray("one");
        QTest::newRow("other case") << QByteArray("results=x") << false << QByteArray();
        QTest::newRow("name alone") << QByteArray("Results") << false << QByteArray();
        QTest::newRow("html") << QByteArray("<html>error</html>") << false << QByteArray();
    }
    void formValue() {
        QFETCH(QByteArray, body);
        QFETCH(bool, found);
        QFETCH(QByteArray, value);
        const auto got = lt::formValue(body, "Results");
        QCOMPARE(got.has_value(), found);
        // Compared just when the field was expected, since an empty optional has no value to read.
        if (found) QCOMPARE(*got, value);
    }

    // --- requests against the simulator ---------------------------------------------------------

    void formValuesArriveByteForByte_data() {
        QTest::addColumn<QString>("password");
        // These characters have a meaning of their own in a form body, so a missed escape would
        // split the field or change its value.
        QTest::newRow("plus, blank, ampersand, percent") << "a+b &c%";
        QTest::newRow("non-ASCII") << QString::fromUtf8("密码é€😀");
        QTest::newRow("equals and hash") << "x=y#z^|";
        QTest::newRow("empty") << "";
    }
    void formValuesArriveByteForByte() {
        QFETCH(QString, password);
        lt::test::SimFixture f;
        QObject owner;
        Delivered d;
        FormRequest::post(&owner, f.url("login.jsp"), kLogin("DEMO3", password), d.handlers());
        // Counts calls instead of naming a handler, so the test goes on to look at what the server
        // received whatever the outcome was.
        QTRY_COMPARE(d.calls.size(), 1);
        const auto got = f.sim().received("login.jsp");
        QCOMPARE(got.size(), 1);
        // The raw bytes are compared with the UTF-8 form of the password, so form values are sent
        // as UTF-8 even though init() has set answers to the legacy code page.
        QCOMPARE(got[0].raw("txtPwd"), password.toUtf8());
        QCOMPARE(got[0].raw("txtAcctid"), QByteArray("DEMO3"));
        QCOMPARE(got[0].raw("txtLang"), QByteArray("1"));
        QCOMPARE(got[0].raw("Os"), QByteArray("1"));
        // DEMO3's password is "a+b &c%": only the exact bytes log in.
        QCOMPARE(d.results.startsWith("ok#"), password == "a+b &c%");
    }

    void outcomesKeptApart_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("timeoutMs");  // -1: the default
        QTest::addColumn<QString>("handler");
        QTest::newRow("Results") << int(Fault::None) << false << -1 << "results";
        QTest::newRow("no Results") << int(Fault::NoResults) << false << -1 << "noResults";
        QTest::newRow("HTTP 500") << int(Fault::HttpStatus) << false << -1 << "httpStatus";
        // No fault is needed here: the port is swapped for a closed one, so the simulator is not
        // reached.
        QTest::newRow("closed port") << int(Fault::None) << true << -1 << "transportFailure";
        QTest::newRow("never answers") << int(Fault::Hold) << false << -1 << "timedOut";
        // Shows that a caller's own limit replaces the default: the call must come at 500 ms, long
        // before 15000.
        QTest::newRow("never answers, own time-out") << int(Fault::Hold) << false << 500 << "timedOut";
    }
    void outcomesKeptApart() {
        QFETCH(int, fault);
        QFETCH(bool, closed);
        QFETCH(int, timeoutMs);
        QFETCH(QString, handler);
        lt::test::SimFixture f;
        f.sim().setFault("login.jsp", Fault(fault), 500);
        QUrl url = f.url("login.jsp");
        if (closed) url.setPort(closedPort());
        QObject owner;
        Delivered d;
        // The pointer turns null when the request object is destroyed, which lets the test see
        // that it does not linger after its outcome.
        QPointer<FormRequest> request =
            FormRequest::post(&owner, url, kLogin("DEMO1", "demo1"), d.handlers(), timeoutMs);
        if (Fault(fault) == Fault::Hold) {
            // Waits until the server holds the request before moving the clock, so what times out
            // is a request already on the wire.
            QTRY_COMPARE(f.sim().heldCount(), 1);
            const int limit = timeoutMs < 0 ? FormRequest::defaultTimeout() : timeoutMs;
            QCOMPARE(FormRequest::defaultTimeout(), 15000);
            // Stops one millisecond short and expects silence, then adds the last one. For the 500
            // ms row that is 499 and then 1; for the default, 14999 and then 1.
            FrameClock::instance().advanceMs(limit - 1);
            QVERIFY(d.calls.isEmpty());
            FrameClock::instance().advanceMs(1);
        }
        QTRY_COMPARE(d.calls, QStringList{handler});
        if (handler == "results") QVERIFY(d.results.startsWith("ok#"));
        if (handler == "httpStatus") QCOMPARE(d.status, 500);
        // The request object goes once it is done, and the server sees no connection left open.
        QTRY_VERIFY(request.isNull());
        QTRY_COMPARE(f.sim().heldCount(), 0);
        // Another full time-out passes after the outcome; a timer left running would add a second
        // call here.
        FrameClock::instance().advanceMs(FormRequest::defaultTimeout());
        QCOMPARE(d.calls.size(), 1);
    }

    // The request helper: each failure form writes the trace with the caller's name, the endpoint and
    // what went wrong, then runs its own handler and the catch-all; an answer reaches only onResults.
    void helperTracesEveryFailure_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("handler");
        // The start of the expected reason, not the whole of it: a refused connection adds its own
        // error text after "no answer: ".
        QTest::addColumn<QString>("why");
        QTest::newRow("Results") << int(Fault::None) << false << "results"
                                 << "";
        QTest::newRow("no Results") << int(Fault::NoResults) << false << "noResults"
                                    << "an answer without Results";
        QTest::newRow("HTTP 500") << int(Fault::HttpStatus) << false << "httpStatus"
                                  << "HTTP status 500";
        QTest::newRow("closed port") << int(Fault::None) << true << "transportFailure"
                                     << "no answer: ";
        QTest::newRow("never answers") << int(Fault::Hold) << false << "timedOut"
                                       << "no answer in time";
    }
    void helperTracesEveryFailure() {
        QFETCH(int, fault);
        QFETCH(bool, closed);
        QFETCH(QString, handler);
        QFETCH(QString, why);
        lt::test::SimFixture f;
        f.sim().setFault("login.jsp", Fault(fault), 500);
        QUrl url = f.url("login.jsp");
        if (closed) url.setPort(closedPort());
        QObject owner;
        QStringList calls;
        QString caught;
        lt::net::Failures fails;
        fails.noResults = [&] { calls << "noResults"; };
        fails.httpStatus = [&](int) { calls << "httpStatus"; };
        fails.transportFailure = [&](const QString&) { calls << "transportFailure"; };
        fails.timedOut = [&] { calls << "timedOut"; };
        // The catch-all receives the reason as text; it is kept to be compared with the traced
        // line below.
        fails.any = [&](const QString& w) {
            calls << "any";
            caught = w;
        };
        g_messages.clear();
        const QtMessageHandler old = qInstallMessageHandler(collect);
        lt::net::post(
            &owner, url, kLogin("DEMO1", "demo1"), [&](const QString&) { calls << "results"; }, "road panel",
            std::move(fails));
        if (Fault(fault) == Fault::Hold) {
            QTRY_COMPARE(f.sim().heldCount(), 1);
            FrameClock::instance().advanceMs(FormRequest::defaultTimeout());
        }
        QTRY_VERIFY(!calls.isEmpty());
        // Restored before the comparisons, because collect stores messages without printing them
        // and would swallow the test's own output.
        qInstallMessageHandler(old);
        if (handler == "results") {
            QCOMPARE(calls, QStringList{"results"});
            // An answer must leave no failure trace under this caller's name; messages from other
            // sources are allowed.
            for (const QString& m : std::as_const(g_messages))
                QVERIFY2(!m.startsWith("road panel:"), qPrintable(m));
            return;
        }
        // The order is part of the check: the specific handler runs before the catch-all.
        QCOMPARE(calls, (QStringList{handler, "any"}));
        QVERIFY2(caught.startsWith(why), qPrintable(caught));
        // For the HTTP 500 row this is "road panel: login.jsp HTTP status 500", so trace and
        // catch-all must carry the same reason.
        const QString line = "road panel: login.jsp " + caught;
        QVERIFY2(g_messages.contains(line), qPrintable(g_messages.join(" | ")));
    }

    // Each answer kind's bound on its body: an answer of exactly the bound is read, one byte over it is
    // refused by the request helper before anything is decoded, as a transport failure with a trace,
    // whatever the framing.
    void answerBounds_data() {
        using Cut = CuttingServer::Cut;
        QTest::addColumn<int>("cut");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<qsizetype>("over");  // bytes past the bound
        const QList<std::pair<const char*, qsizetype>> kinds{{"state", lt::answerbound::kState},
                                                             {"bet", lt::answerbound::kBet},
                                                             {"road", lt::answerbound::kRoad}};
        const QList<std::pair<const char*, Cut>> cuts{
            {"length", Cut::Whole}, {"until close", Cut::WholeUntilClose}, {"chunked", Cut::WholeChunked}};
        // Three kinds, three framings and two sizes give 18 rows.
        for (const auto& [kind, bound] : kinds)
            for (const auto& [framing, cut] : cuts)
                for (qsizetype over : {0, 1})
                    QTest::addRow("%s, %s, %s", kind, framing, over ? "one byte over" : "at the bound")
                        << int(cut) << bound << over;
    }
    void answerBounds() {
        QFETCH(int, cut);
        QFETCH(qsizetype, bound);
        QFETCH(qsizetype, over);
        CuttingServer server;
        server.cut = CuttingServer::Cut(cut);
        const QByteArray head = "Results=ok%23";
        // The padding makes the encoded body exactly bound + over bytes. With a bound of 100 the
        // head takes 13, leaving 87 x at the bound and 88 one byte over.
        server.answer = head + QByteArray(bound + over - head.size(), 'x');
        QObject owner;
        QStringList calls;
        QString results, reason;
        lt::net::Failures fails;
        fails.transportFailure = [&](const QString& why) {
            calls << "transportFailure";
            reason = why;
        };
        fails.any = [&](const QString&) { calls << "any"; };
        g_messages.clear();
        const QtMessageHandler old = qInstallMessageHandler(collect);
        // The bound is passed as the last argument and applies to the body alone: the chunked row
        // at the bound must pass although chunk sizes make it longer on the wire.
        lt::net::post(
            &owner, server.url("bjl_state_Mobile.jsp"), {{"Usid", "DEMO1"}},
            [&](const QString& r) {
                calls << "results";
                results = r;
            },
            "card table", std::move(fails), bound);
        QTRY_VERIFY(!calls.isEmpty());
        qInstallMessageHandler(old);
        if (!over) {
            QCOMPARE(calls, QStringList{"results"});
            // The bound counts encoded bytes, so the text is shorter: for a bound of 100, the 13
            // bytes of "Results=ok%23" shrink to the 3 of "ok#", giving 90.
            QCOMPARE(results.size(), bound - head.size() + 3);  // "ok#" and the padding
            return;
        }
        QCOMPARE(calls, (QStringList{"transportFailure", "any"}));
        QCOMPARE(reason, QString("answer over its bound of %1 bytes").arg(bound));
        QVERIFY2(g_messages.contains("card table: bjl_state_Mobile.jsp no answer: " + reason),
                 qPrintable(g_messages.join(" | ")));
    }

    // A connection that closes before the whole answer is in ends in a transport failure, and the
    // request reached the server once: nothing is sent again. Whole answers of every framing come in.
    void onePostOnTheWire_data() {
        using Cut = CuttingServer::Cut;
        QTest::addColumn<int>("cut");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("results");
        QTest::newRow("closed before the answer") << int(Cut::BeforeAnswer) << "transportFailure"
                                                  << "";
        QTest::newRow("closed inside the head") << int(Cut::InsideHead) << "transportFailure"
                                                << "";
        QTest::newRow("closed after the head") << int(Cut::AfterHead) << "transportFailure"
                                               << "";
        // These 60 bytes already hold a complete "Results=ok%23" and could be parsed, so the
        // request must notice that the announced length was not reached.
        QTest::newRow("closed after 60 body bytes") << int(Cut::After60) << "transportFailure"
                                                    << "";
        QTest::newRow("closed after 200 body bytes") << int(Cut::After200) << "transportFailure"
                                                     << "";
        // Here too the part received would parse as a good answer; the absent zero chunk is the
        // one sign that it is incomplete.
        QTest::newRow("closed inside the chunks") << int(Cut::InsideChunks) << "transportFailure"
                                                  << "";
        QTest::newRow("whole, by length") << int(Cut::Whole) << "results"
                                          << "ok#" + QString(300, 'x');
        QTest::newRow("whole, until close") << int(Cut::WholeUntilClose) << "results"
                                            << "ok#" + QString(300, 'x');
        QTest::newRow("whole, in chunks") << int(Cut::WholeChunked) << "results"
                                          << "ok#abcdef";
    }
    void onePostOnTheWire() {
        QFETCH(int, cut);
        QFETCH(QString, handler);
        QFETCH(QString, results);
        CuttingServer server;
        server.cut = CuttingServer::Cut(cut);
        QObject owner;
        Delivered d;
        FormRequest::post(&owner, server.url("select_tb_info.jsp"), {{"Usid", "FIRST"}}, d.handlers());
        QTRY_COMPARE(d.calls, QStringList{handler});
        if (handler == "results") QCOMPARE(d.results, results);
        // A second request on a new connection; once the server has it, a resend of the first would
        // have come in too.
        server.cut = CuttingServer::Cut::Whole;
        Delivered marker;
        FormRequest::post(&owner, server.url("select_tb_info.jsp"), {{"Usid", "SECOND"}}, marker.handlers());
        QTRY_COMPARE(marker.calls, QStringList{"results"});
        QCOMPARE(server.count("Usid=FIRST"), 1);
        QCOMPARE(server.count("Usid=SECOND"), 1);
        // Catches a resend that differs from both expected bodies, which the two counts above
        // would miss.
        QCOMPARE(server.bodies.size(), 2);
    }

    void requestsAreIndependent() {
        lt::test::SimFixture f;
        f.sim().setFault("select_tb_info.jsp", Fault::Hold);
        QObject owner;
        Delivered held, answered;
        // Stays unanswered to the end of the test; since the clock does not move, it cannot time
        // out either.
        FormRequest::post(&owner, f.url("select_tb_info.jsp"), {{"Usid", "DEMO1"}}, held.handlers());
        QTRY_COMPARE(f.sim().heldCount(), 1);
        FormRequest::post(&owner, f.url("login.jsp"), kLogin("DEMO1", "demo1"), answered.handlers());
        QTRY_COMPARE(answered.calls, QStringList{"results"});
        QVERIFY(held.calls.isEmpty());
    }

    void ownerGoneBeforeAnswer() {
        lt::test::SimFixture f;
        f.sim().setFault("login.jsp", Fault::Hold);
        // On the heap so that the test can delete it while the request is still under way.
        auto* owner = new QObject;
        Delivered d;
        QPointer<FormRequest> request =
            FormRequest::post(owner, f.url("login.jsp"), kLogin("DEMO1", "demo1"), d.handlers());
        QTRY_COMPARE(f.sim().heldCount(), 1);
        delete owner;
        // The request, and with it its time-out, goes with the owner; the connection is given up.
        QVERIFY(request.isNull());
        QTRY_COMPARE(f.sim().heldCount(), 0);
        // Moves past the point where the time-out would have fallen due, to show that no timer
        // outlived the request.
        FrameClock::instance().advanceMs(FormRequest::defaultTimeout());
        QVERIFY(d.calls.isEmpty());
    }

    void ownerGoneBeforeSending() {
        lt::test::SimFixture f;
        auto* owner = new QObject;
        Delivered d;
        FormRequest::post(owner, f.url("login.jsp"), kLogin("DEMO1", "demo1"), d.handlers());
        // Deleted before the event loop has run again, so the request goes while sending has
        // barely begun.
        delete owner;
        Delivered later;  // a second request proves the event loop has run past the first
        QObject other;
        FormRequest::post(&other, f.url("login.jsp"), kLogin("DEMO1", "demo1"), later.handlers());
        QTRY_COMPARE(later.calls.size(), 1);
        QVERIFY(d.calls.isEmpty());
    }

    // Deleting the owner also destroys the request while it is still inside its handler call, so
    // the request must not touch its own members once the handler returns.
    void handlerMayDeleteItsOwner() {
        lt::test::SimFixture f;
        auto* owner = new QObject;
        QPointer<QObject> watch(owner);
        bool called = false;
        lt::FormHandlers h;
        h.results = [&](const QString&) {
            called = true;
            delete owner;
        };
        FormRequest::post(owner, f.url("login.jsp"), kLogin("DEMO1", "demo1"), h);
        QTRY_VERIFY(called);
        QVERIFY(watch.isNull());
        // Runs deletions that are still queued, so that a second delete of the same object would
        // show up inside this test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An exception must not pass through Qt's event loop, so the request has to catch it and log
    // it with the endpoint and the exception's text.
    void handlerExceptionStaysInside() {
        lt::test::SimFixture f;
        QObject owner;
        lt::FormHandlers h;
        bool called = false;
        h.results = [&](const QString&) {
            called = true;
            throw std::runtime_error("bad answer");
        };
        // Set up before the post; it also makes the test fail if the warning does not appear.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("login.jsp.*bad answer"));
        FormRequest::post(&owner, f.url("login.jsp"), kLogin("DEMO1", "demo1"), h);
        QTRY_VERIFY(called);
    }

    void answersDecodedInCurrentMode_data() {
        QTest::addColumn<bool>("serverUtf8");
        QTest::addColumn<bool>("clientUtf8");
        QTest::addColumn<bool>("readable");
        QTest::newRow("legacy both") << false << false << true;
        QTest::newRow("UTF-8 both") << true << true << true;
        // In the mixed rows the answer still reaches the results handler, because the field name
        // is ASCII and reads the same in both encodings; just the text comes out wrong.
        QTest::newRow("GBK answer, client on UTF-8") << false << true << false;
        QTest::newRow("UTF-8 answer, client on legacy") << true << false << false;
    }
    void answersDecodedInCurrentMode() {
        QFETCH(bool, serverUtf8);
        QFETCH(bool, clientUtf8);
        QFETCH(bool, readable);
        const QString text = QString::fromUtf8("ok|欢迎光临，祝您好运");
        lt::test::SimFixture f;
        // Sets the encoding on the server's side alone; the client's mode stays legacy from init()
        // until the switch after the post.
        f.sim().setAnswerEncoding(serverUtf8 ? AnswerDecoding::Mode::Utf8
                                             : AnswerDecoding::Mode::LegacyCodePage);
        f.sim().overrideNext("gameGG.jsp", text);
        QObject owner;
        Delivered d;
        FormRequest::post(&owner, f.url("gameGG.jsp"), {}, d.handlers());
        // The mode at completion counts, not the mode at sending.
        if (clientUtf8) AnswerDecoding::switchToUtf8();
        QTRY_COMPARE(d.calls, QStringList{"results"});
        QCOMPARE(d.results == text, readable);
    }

    void passwordNeverTraced() {
        // The plus, blank, ampersand and percent sign change when encoded, so the raw and the
        // encoded form differ and both can be searched for. The middle part looks the same in
        // either form.
        const QString password = "Pw+S3cret &%";
        lt::test::SimFixture f;
        g_messages.clear();
        QLoggingCategory::setFilterRules(
            QStringLiteral("lt.net*.debug=true"));  // network traces are off by default
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        QObject owner;
        Delivered ok, refused, failed;
        FormRequest::post(&owner, f.url("login.jsp"), kLogin("DEMO1", password), refused.handlers());
        f.sim().setFault("select_tb_info.jsp", Fault::HttpStatus, 503);
        // Sends the password to an endpoint that answers 503, so the traces of a failed request
        // are searched as well as those of an answered one.
        FormRequest::post(&owner, f.url("select_tb_info.jsp"), {{"txtPwd", password}}, failed.handlers());
        QTRY_VERIFY(refused.calls.size() == 1 && failed.calls.size() == 1);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        const QString all = g_messages.join('\n');
        // Shows first that traces were really captured; on an empty list the searches for the
        // password below would pass without proving anything.
        QVERIFY2(all.contains("login.jsp") && all.contains("select_tb_info.jsp"), qPrintable(all));
        QVERIFY2(all.contains("503"), qPrintable(all));
        QVERIFY(!all.contains(password));
        QVERIFY(!all.contains("S3cret"));
        // The encoded form, "Pw%2BS3cret%20%26%25", would appear if the form body itself were
        // traced.
        QVERIFY(!all.contains(QString::fromLatin1(password.toUtf8().toPercentEncoding())));
    }
};

// Builds a main() with a QCoreApplication, which gives the sockets an event loop without needing a
// display. The moc include after it is required because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(TestNet)
#include "test_net.moc"
