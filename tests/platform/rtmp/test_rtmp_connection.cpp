/*
 * Runs the RTMP client classes against a test server over local connections. Client collects the
 * connection's status events, StreamLog flattens what a stream delivers into one ordered list of
 * strings, and the server records what it received, so a test can compare both ends. Results
 * arrive through the event loop: a test triggers an action, waits for a count or list with a time
 * limit, then checks the exact content. Server settings are made before the client connects or
 * plays. Where nothing more may happen, the test waits for a later event and checks that the
 * counts stayed the same.
 */
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "platform/rtmp/stream.h"
#include "rtmppeer/rtmp_peer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <algorithm>
#include <memory>

using lt::rtmp::Connection;
using lt::rtmp::SharedObject;
using lt::rtmp::Status;
using lt::rtmp::Stream;
using lt::rtmp::test::TestRtmpServer;
namespace Code = lt::rtmp::StatusCode;

namespace {

// An upper limit, not a delay: the waits return as soon as their condition holds, so a larger
// value costs time only when a test fails.
constexpr int WaitMs = 5000;

// Records the statuses of one Connection in order of arrival. The slot captures this, so a Client
// has to stay where it was built.
struct Client {
    Client() {
        QObject::connect(&conn, &Connection::status, [this](const Status& s) { statuses.append(s); });
    }
    QStringList codes() const {
        QStringList out;
        for (const Status& s : statuses) out.append(s.code);
        return out;
    }
    // Succeeds only if the newest status belongs to this attempt and reports success. On a
    // reconnect the list already ends with a success of the old generation, and the close of the
    // old attempt may follow; neither matches the new generation, so the wait goes on.
    bool open(const QString& url, const QVariantList& args = {}) {
        conn.connectTo(url, args);
        // Read after connectTo(), because that call starts the new generation.
        const quint64 generation = conn.generation();
        return QTest::qWaitFor(
                   [&] { return !statuses.isEmpty() && statuses.last().generation == generation; }, WaitMs) &&
               statuses.last().code == QLatin1String(Code::ConnectSuccess);
    }
    Connection conn;
    QList<Status> statuses;
};

// What one stream delivered, in order, as "video <stream>#<index>@<ts>", "audio ...", "status <code>", "meta
// <name>".
struct StreamLog {
    explicit StreamLog(Stream* s) {
        QObject::connect(s, &Stream::status,
                         [this](const Status& st) { events.append(QStringLiteral("status ") + st.code); });
        QObject::connect(s, &Stream::videoMessage, [this](quint32 ts, const QByteArray& body) {
            ++videos;
            timestamps.append(ts);
            bodies.append(body);
            events.append(QStringLiteral("video ") + mark(body, ts));
        });
        QObject::connect(s, &Stream::audioMessage, [this](quint32 ts, const QByteArray& body) {
            ++audios;
            events.append(QStringLiteral("audio ") + mark(body, ts));
        });
        QObject::connect(s, &Stream::metaData, [this](const QVariantMap& m) {
            events.append(QStringLiteral("meta ") + m.value(QStringLiteral("name")).toString());
        });
    }
    // Name and index are parsed out of the media body itself, so an entry shows which stream the
    // server made the frame for, whichever Stream object delivered it. A body that does not parse
    // becomes "?" and fails the comparisons of exact lists.
    static QString mark(const QByteArray& body, quint32 ts) {
        const auto m = TestRtmpServer::parseBody(body);
        return m ? QStringLiteral("%1#%2@%3").arg(m->streamName).arg(m->index).arg(ts) : QStringLiteral("?");
    }
    QStringList matching(const QString& prefix) const {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(prefix)) out.append(e);
        return out;
    }
    QStringList events;
    QList<quint32> timestamps;
    QList<QByteArray> bodies;
    int videos = 0;
    int audios = 0;
};

}  // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those driven
// by data, so every row gets its own server.
class TestRtmpConnection : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectSendsAppAndArguments_data();
    void connectSendsAppAndArguments();
    void rejectedEndsTheAttemptOnce();
    void closeIsReportedAfterTheCall();
    void serverEndsTheConnection_data();
    void serverEndsTheConnection();
    void failuresAreBoundedInTime_data();
    void failuresAreBoundedInTime();
    void reconnectStartsANewGeneration();

    void twoStreamsOnOneConnection();
    void streamSwitchOnTheSameConnection();
    void streamNotFound();
    void bufferEvents_data();
    void bufferEvents();
    void deletedStreamIsReleasedOnTheServer();
    void streamOnAnIdleConnectionFails();
    void mediaAcrossChunkSizesAndTimestamps_data();
    void mediaAcrossChunkSizesAndTimestamps();
    void aggregateMessagesAreSplit();

    void acknowledgementWindow();
    void pingIsAnswered();
    void serverCallsTheClient();
    void malformedMessagesAreDropped();

    void sharedObjectJoinedBeforeSuccess();
    void sharedObjectJoinRules();

private:
    // Replaced in init() and destroyed in cleanup(). The Client objects are local to the test
    // functions, so they are gone before the server is.
    std::unique_ptr<TestRtmpServer> server_;
};

// Makes Status known to the meta-object system, which signals need in order to carry it through
// queued connections.
void TestRtmpConnection::initTestCase() { qRegisterMetaType<Status>(); }

// A new server starts with empty records, which is why tests can compare whole lists such as
// plays() or closedStreams(). Playing a name that is not added here is how streamNotFound() gets
// its answer.
void TestRtmpConnection::init() {
    server_ = std::make_unique<TestRtmpServer>();
    QVERIFY(server_->listen());
    server_->addStream(QStringLiteral("myvideo1"));
    server_->addStream(QStringLiteral("myvideo2"));
    server_->addStream(QStringLiteral("myvideo5"));
}

void TestRtmpConnection::cleanup() { server_.reset(); }

void TestRtmpConnection::connectSendsAppAndArguments_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QVariantList>("args");
    QTest::newRow("card channel") << "cardroom/live5"
                                  << "cardroom/live5" << QVariantList{QStringLiteral("tmpuser")};
    QTest::newRow("video application, no arguments") << "tb1video"
                                                     << "tb1video" << QVariantList{};
    // The trailing slash is dropped from the application name but stays in tcUrl, which is
    // compared with the complete address. The number is written as 2.0 because AMF0 numbers are
    // doubles.
    QTest::newRow("trailing slash, several arguments")
        << "vod/inst/"
        << "vod/inst" << QVariantList{QStringLiteral("a"), 2.0, true};
}

void TestRtmpConnection::connectSendsAppAndArguments() {
    QFETCH(QString, path);
    QFETCH(QString, app);
    QFETCH(QVariantList, args);
    Client c;
    const QString url = server_->url(path);
    QVERIFY(c.open(url, args));
    QCOMPARE(c.statuses.size(), 1);
    QCOMPARE(c.statuses[0].generation, 1u);
    QCOMPARE(c.statuses[0].level, QStringLiteral("status"));
    QCOMPARE(c.conn.state(), Connection::State::Connected);
    QCOMPARE(server_->connects().size(), 1);
    const TestRtmpServer::ConnectRecord r = server_->connects()[0];
    QCOMPARE(r.app, app);
    QCOMPARE(r.tcUrl, url);
    // An object encoding of 0 tells the server that the client speaks AMF0.
    QCOMPARE(r.commandObject.value(QStringLiteral("objectEncoding")).toDouble(), 0.0);
    QCOMPARE(r.extraArgs, args);
}

void TestRtmpConnection::rejectedEndsTheAttemptOnce() {
    server_->setConnectReply(TestRtmpServer::ConnectReply::Reject);
    Client c;
    c.conn.connectTo(server_->url(QStringLiteral("live5")), {QStringLiteral("tmpuser")});
    QTRY_COMPARE_WITH_TIMEOUT(c.statuses.size(), 1, WaitMs);
    QCOMPARE(c.statuses[0].code, QString::fromLatin1(Code::ConnectRejected));
    QCOMPARE(c.statuses[0].info.value(QStringLiteral("description")).toString(),
             QStringLiteral("rejected by the test server"));
    // The rejection alone ends the attempt; the client is idle before the server's disconnect has
    // been waited for.
    QCOMPARE(c.conn.state(), Connection::State::Idle);
    // The server then drops the socket: no second event follows.
    QTRY_COMPARE_WITH_TIMEOUT(server_->sessionCount(), 0, WaitMs);
    // Gives events that are still queued a chance to arrive, so that the last comparison would
    // catch a late second status.
    QCoreApplication::processEvents();
    QCOMPARE(c.codes(), QStringList{QString::fromLatin1(Code::ConnectRejected)});
}

void TestRtmpConnection::closeIsReportedAfterTheCall() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    c.conn.close();
    // close() changes the state at once but leaves its status to the event loop, so the list still
    // holds just the success from open(). Code that calls close() is thus not re-entered by its
    // own status handler.
    QCOMPARE(c.statuses.size(), 1);
    QCOMPARE(c.conn.state(), Connection::State::Idle);
    QTRY_COMPARE_WITH_TIMEOUT(c.statuses.size(), 2, WaitMs);
    QCOMPARE(c.statuses[1].code, QString::fromLatin1(Code::ConnectClosed));
    QCOMPARE(c.statuses[1].generation, 1u);
    QTRY_COMPARE_WITH_TIMEOUT(server_->sessionCount(), 0, WaitMs);
    c.conn.close();  // idle: nothing more
    QCoreApplication::processEvents();
    QCOMPARE(c.statuses.size(), 2);
}

void TestRtmpConnection::serverEndsTheConnection_data() {
    QTest::addColumn<bool>("byStatus");
    QTest::newRow("socket dropped") << false;
    QTest::newRow("closed status, then socket dropped") << true;
}

void TestRtmpConnection::serverEndsTheConnection() {
    QFETCH(bool, byStatus);
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    // In the status case the socket is still open when the client must report the close. The drop
    // then follows further down and must not be reported a second time.
    if (byStatus)
        server_->sendConnectionStatus(QString::fromLatin1(Code::ConnectClosed));
    else
        server_->disconnectClients();
    QTRY_COMPARE_WITH_TIMEOUT(c.statuses.size(), 2, WaitMs);
    QCOMPARE(c.statuses[1].code, QString::fromLatin1(Code::ConnectClosed));
    QCOMPARE(c.conn.state(), Connection::State::Idle);
    // Ends the socket in the row that sent only a status. In the other row the clients have
    // already been told to disconnect.
    server_->disconnectClients();
    QTRY_COMPARE_WITH_TIMEOUT(server_->sessionCount(), 0, WaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(c.statuses.size(), 2);
}

void TestRtmpConnection::failuresAreBoundedInTime_data() {
    QTest::addColumn<QString>("peer");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("byTimeout");
    // A timeout of 60000 ms is far beyond the 5000 ms the test waits, so these rows pass only if
    // the failure is noticed without the timer. The 300 ms rows are the ones that must end by it.
    QTest::newRow("closed port") << "closed" << 60000 << false;
    QTest::newRow("peer accepts and never answers") << "silent" << 300 << true;
    QTest::newRow("connect never answered") << "ignore" << 300 << true;
    QTest::newRow("not an rtmp address") << "http" << 60000 << false;
    QTest::newRow("no application") << "noapp" << 60000 << false;
}

void TestRtmpConnection::failuresAreBoundedInTime() {
    QFETCH(QString, peer);
    QFETCH(int, timeoutMs);
    QFETCH(bool, byTimeout);
    QString url = server_->url(QStringLiteral("app"));
    if (peer == QLatin1String("closed")) {
        // Listening on port 0 lets the system choose a free port. Closing the probe again leaves a
        // port number where a connection attempt is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("rtmp://127.0.0.1:%1/app").arg(probe.serverPort());
        probe.close();
    } else if (peer == QLatin1String("silent")) {
        server_->setSilent(true);
    } else if (peer == QLatin1String("ignore")) {
        server_->setConnectReply(TestRtmpServer::ConnectReply::Ignore);
    } else if (peer == QLatin1String("http")) {
        // The port is that of the running server, so the failure has to come from the scheme and
        // not from an unreachable peer. The address without an application below works the same
        // way.
        url = QStringLiteral("http://127.0.0.1:%1/app").arg(server_->port());
    } else {
        url = QStringLiteral("rtmp://127.0.0.1:%1/").arg(server_->port());
    }
    Client c;
    c.conn.setConnectTimeout(timeoutMs);
    QElapsedTimer clock;
    clock.start();
    c.conn.connectTo(url);
    // Even an address that can be refused at once is reported through the event loop, never from
    // inside connectTo().
    QCOMPARE(c.statuses.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(c.statuses.size(), 1, WaitMs);
    QCOMPARE(c.statuses[0].code, QString::fromLatin1(Code::ConnectFailed));
    QCOMPARE(c.statuses[0].level, QStringLiteral("error"));
    QCOMPARE(c.statuses[0].generation, 1u);
    QCOMPARE(c.conn.state(), Connection::State::Idle);
    // The clock was started before connectTo(), so a shorter time would mean that something other
    // than the timeout ended the attempt.
    if (byTimeout) QVERIFY(clock.elapsed() >= timeoutMs);
    // The silent and ignoring rows leave a socket open on the server side, and the client has to
    // drop it when it gives up.
    QTRY_COMPARE_WITH_TIMEOUT(server_->sessionCount(), 0, WaitMs);
    QCoreApplication::processEvents();
    QCOMPARE(c.statuses.size(), 1);
}

void TestRtmpConnection::reconnectStartsANewGeneration() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("a"))));
    Stream old(&c.conn);
    // Waits until the stream is usable, so that the reconnect kills a working stream and not one
    // still being created.
    QTRY_VERIFY_WITH_TIMEOUT(old.phase() == Stream::Phase::Ready, WaitMs);
    c.conn.connectTo(server_->url(QStringLiteral("b")));
    // connectTo() on an open connection replaces it: the generation rises and streams of the old
    // one die before the call returns. The close of the old attempt is reported later and still
    // carries generation 1.
    QCOMPARE(c.conn.generation(), 2u);
    QCOMPARE(old.phase(), Stream::Phase::Dead);
    QTRY_COMPARE_WITH_TIMEOUT(c.statuses.size(), 3, WaitMs);
    QCOMPARE(c.codes(), (QStringList{Code::ConnectSuccess, Code::ConnectClosed, Code::ConnectSuccess}));
    QCOMPARE(c.statuses[1].generation, 1u);
    QCOMPARE(c.statuses[2].generation, 2u);
    QCOMPARE(server_->connects().last().app, QStringLiteral("b"));
    old.play(QStringLiteral("myvideo1"));  // dead: nothing is sent
    Stream fresh(&c.conn);
    // May be called before the server has named the stream, as the request can go out once the id
    // is known. The dead stream was asked to play first, so a request from it would come ahead of
    // this one in plays().
    fresh.play(QStringLiteral("myvideo2"));
    QTRY_COMPARE_WITH_TIMEOUT(server_->plays().size(), 1, WaitMs);
    QCOMPARE(server_->plays()[0].name, QStringLiteral("myvideo2"));
}

void TestRtmpConnection::twoStreamsOnOneConnection() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("tb31video"))));
    Stream main(&c.conn);
    Stream closeUp(&c.conn);
    StreamLog mainLog(&main);
    StreamLog closeUpLog(&closeUp);
    // With three frames at 0, 40 and 80 ms, a buffer of 300 ms never fills. That keeps Buffer.Full
    // out of the exact status list checked below.
    main.setBufferTime(300);
    closeUp.setBufferTime(300);
    main.play(QStringLiteral("myvideo1"));
    closeUp.play(QStringLiteral("myvideo5"), -1);
    QTRY_VERIFY_WITH_TIMEOUT(mainLog.videos == 3 && closeUpLog.videos == 3, WaitMs);
    QVERIFY(main.streamId() != closeUp.streamId());
    // The full list of names, indexes and timestamps shows that no frame of the other stream
    // slipped in and that none was lost or reordered.
    QCOMPARE(mainLog.matching(QStringLiteral("video")),
             (QStringList{"video myvideo1#0@0", "video myvideo1#1@40", "video myvideo1#2@80"}));
    QCOMPARE(closeUpLog.matching(QStringLiteral("video")),
             (QStringList{"video myvideo5#0@0", "video myvideo5#1@40", "video myvideo5#2@80"}));
    QCOMPARE(mainLog.audios, 3);
    QCOMPARE(closeUpLog.matching(QStringLiteral("audio")).last(), QStringLiteral("audio myvideo5#2@80"));
    QCOMPARE(mainLog.matching(QStringLiteral("status")),
             (QStringList{"status NetStream.Play.Reset", "status NetStream.Play.Start"}));
    QCOMPARE(mainLog.matching(QStringLiteral("meta")), QStringList{"meta myvideo1"});
    QCOMPARE(closeUpLog.matching(QStringLiteral("meta")), QStringList{"meta myvideo5"});

    const auto plays = server_->plays();
    QCOMPARE(plays.size(), 2);
    QCOMPARE(plays[0].streamId, main.streamId());
    // The first play() named no start, so this is the default of the parameter; the second passed
    // -1 itself.
    QCOMPARE(plays[0].start, -2.0);
    QCOMPARE(plays[1].streamId, closeUp.streamId());
    QCOMPARE(plays[1].start, -1.0);
    const auto lengths = server_->bufferLengths();
    QVERIFY(!lengths.isEmpty());
    QCOMPARE(lengths.last().ms, 300u);
}

void TestRtmpConnection::streamSwitchOnTheSameConnection() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("tb1video"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.play(QStringLiteral("myvideo1"));
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 3, WaitMs);
    const quint32 id = s.streamId();
    // Frames of the old stream are on their way when the switch is made: none may show after it.
    server_->sendMedia(QStringLiteral("myvideo1"), 5);
    s.play(QStringLiteral("myvideo2"));
    // Taken after play() has returned: entries from here on belong to the new stream, while the
    // first three frames lie before this index.
    const qsizetype before = log.events.size();
    // Six is the three frames seen before the switch plus three of the new stream. A stale frame
    // would be counted too, and the checks below would find its name.
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 6, WaitMs);
    const QStringList after = log.events.mid(before);
    for (const QString& e : after) QVERIFY2(!e.contains(QLatin1String("myvideo1")), qPrintable(e));
    QStringList videosAfter;
    for (const QString& e : after)
        if (e.startsWith(QLatin1String("video"))) videosAfter.append(e);
    QCOMPARE(videosAfter, (QStringList{"video myvideo2#0@0", "video myvideo2#1@40", "video myvideo2#2@80"}));
    // A switch closes the stream on the server and plays again under the same id, without creating
    // another stream. The server therefore sees one close and two plays, all for this id.
    QCOMPARE(s.streamId(), id);
    QCOMPARE(server_->closedStreams(), QList<quint32>{id});
    QCOMPARE(server_->plays().size(), 2);
    QCOMPARE(server_->plays()[1].streamId, id);
    QCOMPARE(server_->plays()[1].name, QStringLiteral("myvideo2"));
    QCOMPARE(c.statuses.size(), 1);  // the connection stayed
}

void TestRtmpConnection::streamNotFound() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.play(QStringLiteral("nosuch"));
    // The whole log is compared, so a Reset or Start ahead of the error would fail the test as
    // well.
    QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList{"status NetStream.Play.StreamNotFound"}, WaitMs);
}

// Frames are 40 ms apart, so frame n carries (n - 1) * 40 ms. The buffer is full once that reaches
// the buffer time: 80 ms at the third frame, 200 ms at the sixth, and 0 ms at the first.
void TestRtmpConnection::bufferEvents_data() {
    QTest::addColumn<int>("bufferMs");
    QTest::addColumn<int>("videosAtFull");
    QTest::newRow("no buffer: full at the first frame") << 0 << 1;
    QTest::newRow("80 ms: full at the third frame") << 80 << 3;
    QTest::newRow("200 ms: full at the sixth frame") << 200 << 6;
}

void TestRtmpConnection::bufferEvents() {
    QFETCH(int, bufferMs);
    QFETCH(int, videosAtFull);
    // Six frames are just enough for the 200 ms row, whose last frame is stamped 5 * 40 = 200.
    server_->setFramesPerPlay(6);
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.setBufferTime(bufferMs);
    s.play(QStringLiteral("myvideo1"));
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 6, WaitMs);
    QCOMPARE(log.events.count(QStringLiteral("status NetStream.Buffer.Full")), 1);
    const qsizetype full = log.events.indexOf(QStringLiteral("status NetStream.Buffer.Full"));
    const auto isVideo = [](const QString& e) { return e.startsWith(QLatin1String("video")); };
    // Counts the videos logged ahead of Buffer.Full. The frame that fills the buffer is delivered
    // before the status, so it is part of the count.
    QCOMPARE(std::count_if(log.events.cbegin(), log.events.cbegin() + full, isVideo), videosAtFull);

    server_->sendStreamEvent(QStringLiteral("myvideo1"), lt::rtmp::UserControlEvent::StreamDry);
    QTRY_COMPARE_WITH_TIMEOUT(log.events.last(), QStringLiteral("status NetStream.Buffer.Empty"), WaitMs);
    // Empty comes once per full; the unpublish notice itself passes through.
    server_->sendStreamStatus(QStringLiteral("myvideo1"), QString::fromLatin1(Code::PlayUnpublishNotify));
    QTRY_COMPARE_WITH_TIMEOUT(log.events.last(), QStringLiteral("status NetStream.Play.UnpublishNotify"),
                              WaitMs);
    QCOMPARE(log.events.count(QStringLiteral("status NetStream.Buffer.Empty")), 1);
}

void TestRtmpConnection::deletedStreamIsReleasedOnTheServer() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    // Created on the heap so that it can be deleted while its connection is still open, which is
    // when the server has to be told.
    auto* s = new Stream(&c.conn);
    StreamLog log(s);
    s->play(QStringLiteral("myvideo1"));
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 3, WaitMs);
    const quint32 id = s->streamId();
    delete s;
    QTRY_COMPARE_WITH_TIMEOUT(server_->deletedStreams(), QList<quint32>{id}, WaitMs);
    // Deleting a playing stream sends a close and then a delete for the same id, so both server
    // records must hold exactly that one.
    QCOMPARE(server_->closedStreams(), QList<quint32>{id});

    // A stream dropped before the server named it is deleted once the name comes.
    delete new Stream(&c.conn);
    QTRY_COMPARE_WITH_TIMEOUT(server_->deletedStreams().size(), 2, WaitMs);
    // The second entry has to be the id given to the abandoned stream, not a repeated delete of
    // the first.
    QVERIFY(server_->deletedStreams()[1] != id);
}

void TestRtmpConnection::streamOnAnIdleConnectionFails() {
    Connection idle;
    Stream s(&idle);
    StreamLog log(&s);
    // The stream is dead as soon as it is constructed, but the failure status waits for the event
    // loop. Otherwise it would be emitted before anyone could connect to the signal, and the log
    // would stay empty.
    QCOMPARE(s.phase(), Stream::Phase::Dead);
    QCOMPARE(log.events.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(log.events, QStringList{"status NetStream.Failed"}, WaitMs);
}

void TestRtmpConnection::mediaAcrossChunkSizesAndTimestamps_data() {
    QTest::addColumn<quint32>("chunkSize");
    QTest::addColumn<quint32>("timestampBase");
    QTest::addColumn<int>("frameBytes");
    QTest::newRow("default chunks, small clock") << 128u << 0u << 300;
    QTest::newRow("tiny chunks") << 7u << 1000u << 300;
    // With steps of 40 ms the third frame lands on 0xFFFFB0 + 80 = 0x1000000, the first value that
    // no longer fits in 24 bits.
    QTest::newRow("large chunks, clock crosses 24 bits") << 4096u << 0xFFFFB0u << 6000;
    // The third frame wraps to 0xFFFFFFB0 + 80 = 0 in 32 bits.
    QTest::newRow("default chunks, clock wraps 32 bits") << 128u << 0xFFFFFFB0u << 300;
}

void TestRtmpConnection::mediaAcrossChunkSizesAndTimestamps() {
    QFETCH(quint32, chunkSize);
    QFETCH(quint32, timestampBase);
    QFETCH(int, frameBytes);
    server_->setChunkSize(chunkSize);
    server_->setTimestampBase(timestampBase);
    server_->setFrameBytes(frameBytes);
    server_->setFramesPerPlay(4);
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.play(QStringLiteral("myvideo1"));
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 4, WaitMs);
    for (int i = 0; i < 4; ++i) {
        // The sum is kept in quint32 so that the expected value wraps just as the timestamps do.
        QCOMPARE(log.timestamps[i], quint32(timestampBase + quint32(i) * 40));
        QCOMPARE(log.bodies[i], TestRtmpServer::videoBody(QStringLiteral("myvideo1"), i, frameBytes));
    }
    QCOMPARE(log.audios, 4);
}

void TestRtmpConnection::aggregateMessagesAreSplit() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.play(QStringLiteral("myvideo1"));
    // The aggregate is sent once the stream is playing and its own three frames are in, so the two
    // frames that follow can be told apart by count and name.
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 3, WaitMs);
    // Two FLV video tags at 1000 and 1040 ms in an aggregate stamped 5000 ms.
    QByteArray payload;
    for (int i = 0; i < 2; ++i) {
        const QByteArray body = TestRtmpServer::videoBody(QStringLiteral("agg"), i, 50);
        const quint32 ts = 1000 + 40 * quint32(i);
        // An FLV tag starts with the type, a 24-bit body size, the timestamp and a 24-bit stream
        // id, followed by the body and four bytes for the size of the previous tag.
        payload.append(char(lt::rtmp::MessageType::Video));
        // Only the lowest size byte is filled in, which holds as long as the body stays below 256
        // bytes.
        payload.append(char(0)).append(char(0)).append(char(body.size()));
        // FLV stores the low 24 bits first, high byte leading, and puts the top 8 bits last. 1000
        // is 0x3E8 and becomes 00 03 E8 00.
        payload.append(char((ts >> 16) & 0xFF))
            .append(char((ts >> 8) & 0xFF))
            .append(char(ts & 0xFF))
            .append(char(ts >> 24));
        payload.append(3, '\0');
        payload.append(body);
        // The trailing tag size is left at zero, so the split must work from the body sizes and
        // not from this field.
        payload.append(QByteArray::fromHex("00000000"));
    }
    lt::rtmp::RtmpMessage m;
    m.chunkStreamId = 6;
    m.type = lt::rtmp::MessageType::Aggregate;
    m.streamId = s.streamId();
    // The aggregate's own time replaces that of its first tag, and later tags keep their distance.
    // The shift is 5000 - 1000 = 4000, which moves the second tag from 1040 to 5040.
    m.timestamp = 5000;
    m.payload = payload;
    server_->sendMessage(m);
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 5, WaitMs);
    QCOMPARE(log.matching(QStringLiteral("video agg")),
             (QStringList{"video agg#0@5000", "video agg#1@5040"}));
}

void TestRtmpConnection::acknowledgementWindow() {
    constexpr quint32 window = 5000;
    server_->setAckWindow(window);
    // Sixty frames of 1000 bytes come to about 60000 bytes, more than the ten windows of 5000
    // required below, so several acknowledgements are due.
    server_->setFramesPerPlay(60);
    server_->setFrameBytes(1000);
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    Stream s(&c.conn);
    StreamLog log(&s);
    s.play(QStringLiteral("myvideo1"));
    QTRY_COMPARE_WITH_TIMEOUT(log.videos, 60, WaitMs);
    const quint64 total = server_->bytesSentAfterHandshake();
    QVERIFY(total > 10 * window);
    // Every window's worth of bytes is acknowledged; the last ack is less than a window behind.
    QTRY_VERIFY_WITH_TIMEOUT(
        !server_->acknowledgements().isEmpty() && server_->acknowledgements().last() > total - window,
        WaitMs);
    const QList<quint32> acks = server_->acknowledgements();
    QVERIFY(acks[0] >= window);
    // Acknowledgements carry a running total, so the difference between neighbours is what arrived
    // in between. A step shorter than the window would mean that the client acknowledges too
    // often.
    for (int i = 1; i < acks.size(); ++i) QVERIFY(acks[i] - acks[i - 1] >= window);
    QVERIFY(acks.last() <= total);
    // The client answers the server's window with one announcement of the same size, not one per
    // acknowledgement.
    QCOMPARE(server_->clientWindowAckSizes(), QList<quint32>{window});
}

void TestRtmpConnection::pingIsAnswered() {
    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    // The value has its top bit set, so it comes back unchanged only if it is handled as a full
    // 32-bit unsigned number.
    server_->sendPing(0xABCDEF12);
    QTRY_COMPARE_WITH_TIMEOUT(server_->pingResponses(), QList<quint32>{0xABCDEF12}, WaitMs);
}

void TestRtmpConnection::serverCallsTheClient() {
    Client c;
    QList<QPair<QString, QVariantList>> calls;
    connect(&c.conn, &Connection::serverCall, [&](const QString& method, const QVariantList& args) {
        calls.append({method, args});
    });
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    server_->callClient(QStringLiteral("setHistory"), {QStringLiteral("h"), 2});
    QTRY_COMPARE_WITH_TIMEOUT(calls.size(), 1, WaitMs);
    QCOMPARE(calls[0].first, QStringLiteral("setHistory"));
    // The server was given the integer 2, but AMF0 has one number type, a double, so 2.0 arrives.
    QCOMPARE(calls[0].second, (QVariantList{QStringLiteral("h"), 2.0}));
}

void TestRtmpConnection::malformedMessagesAreDropped() {
    Client c;
    QList<QString> calls;
    connect(&c.conn, &Connection::serverCall,
            [&](const QString& method, const QVariantList&) { calls.append(method); });
    QVERIFY(c.open(server_->url(QStringLiteral("app"))));
    const auto raw = [](quint8 type, const char* hex) {
        lt::rtmp::RtmpMessage m;
        m.chunkStreamId = 3;
        m.type = type;
        m.payload = QByteArray::fromHex(hex);
        return m;
    };
    // ignoreMessage() does more than silence a warning: the test also fails if an announced
    // message never appears. The five entries match the five broken messages below, two of them
    // being commands.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("command dropped")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("command dropped")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("shared-object message.* dropped")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("data message dropped")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("user control message")));
    server_->sendMessage(raw(lt::rtmp::MessageType::CommandAmf0, "02000961620000"));         // name cut
    server_->sendMessage(raw(lt::rtmp::MessageType::CommandAmf0, "020001610300016101"));     // object cut
    server_->sendMessage(raw(lt::rtmp::MessageType::SharedObjectAmf0, "0008757365727335"));  // header cut
    server_->sendMessage(raw(lt::rtmp::MessageType::DataAmf0, "ff"));
    server_->sendMessage(raw(lt::rtmp::MessageType::UserControl, "0006"));
    // Messages arrive in order, so once this call is seen the broken ones before it have been
    // dealt with. The list must hold this call alone, and the connection must still be open with
    // no further status.
    server_->callClient(QStringLiteral("after"), {});
    QTRY_COMPARE_WITH_TIMEOUT(calls, QList<QString>{QStringLiteral("after")}, WaitMs);
    QCOMPARE(c.statuses.size(), 1);
    QVERIFY(c.conn.isConnected());
}

void TestRtmpConnection::sharedObjectJoinedBeforeSuccess() {
    // Set before anyone joins, so it has to reach the client as part of the initial state.
    server_->setSharedObjectProperty(QStringLiteral("users_so"), QStringLiteral("seed"), QStringLiteral("a"));
    Client c;
    SharedObject so(QStringLiteral("users_so"));
    // All signals write to one list, so the comparisons check the order across signals and not
    // just within one.
    QStringList events;
    connect(&so, &SharedObject::useSuccess, [&] { events.append(QStringLiteral("use")); });
    connect(&so, &SharedObject::cleared, [&] { events.append(QStringLiteral("clear")); });
    connect(&so, &SharedObject::changed, [&](const QString& k, const QVariant& v) {
        events.append(QStringLiteral("change %1=%2").arg(k, v.toString()));
    });
    connect(&so, &SharedObject::removed,
            [&](const QString& k) { events.append(QStringLiteral("remove ") + k); });
    connect(&so, &SharedObject::status, [&](const QString& code, const QString& level) {
        events.append(QStringLiteral("status %1 %2").arg(code, level));
    });
    connect(&so, &SharedObject::message, [&](const QString& m, const QVariantList& args) {
        events.append(QStringLiteral("call %1(%2)").arg(m, args.value(0).toString()));
    });

    c.conn.connectTo(server_->url(QStringLiteral("cardroom/live5")), {QStringLiteral("tmpuser")});
    // join() is accepted while the connection attempt is still running. The object counts as
    // joined only after the server has answered, which is why isJoined() is still false on the
    // next line.
    QVERIFY(so.join(&c.conn));
    QVERIFY(!so.isJoined());
    QTRY_VERIFY_WITH_TIMEOUT(so.isJoined(), WaitMs);
    // A successful join reports use, then a clear that resets the local copy, then the properties
    // the server already holds.
    QCOMPARE(events, (QStringList{"use", "clear", "change seed=a"}));
    QCOMPARE(so.data(), (QVariantMap{{QStringLiteral("seed"), QStringLiteral("a")}}));
    QCOMPARE(server_->sharedObjectUses(), QStringList{"users_so"});
    QCOMPARE(server_->connects()[0].extraArgs, QVariantList{QStringLiteral("tmpuser")});

    events.clear();
    server_->sendToSharedObject(QStringLiteral("users_so"), QStringLiteral("msgFromSrvr"),
                                {QStringLiteral("03-112-08-205-")});
    server_->setSharedObjectProperty(QStringLiteral("users_so"), QStringLiteral("k"), 5);
    server_->removeSharedObjectProperty(QStringLiteral("users_so"), QStringLiteral("seed"));
    server_->sendSharedObjectStatus(QStringLiteral("users_so"), QStringLiteral("SharedObject.Flush.Failed"),
                                    QStringLiteral("error"));
    server_->clearSharedObject(QStringLiteral("users_so"));
    // Goes to an object this client never joined and must leave no trace. The call after it is the
    // sixth and last event, so a stray delivery would show up in the list.
    server_->sendToSharedObject(QStringLiteral("other_so"), QStringLiteral("msgFromSrvr"),
                                {QStringLiteral("x")});  // not joined
    server_->sendToSharedObject(QStringLiteral("users_so"), QStringLiteral("msgFromSrvr"),
                                {QStringLiteral("0")});
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 6, WaitMs);
    QCOMPARE(events, (QStringList{"call msgFromSrvr(03-112-08-205-)", "change k=5", "remove seed",
                                  "status SharedObject.Flush.Failed error", "clear", "call msgFromSrvr(0)"}));
    // The clear came after k was set and seed removed, so nothing may be left in the local copy.
    QVERIFY(so.data().isEmpty());
    QVERIFY(so.version() > 0);

    so.leave();
    // Leaving is also told to the server, whose release record arrives later through the event
    // loop.
    QTRY_COMPARE_WITH_TIMEOUT(server_->sharedObjectReleases(), QStringList{"users_so"}, WaitMs);
    QVERIFY(!so.isJoined());
}

void TestRtmpConnection::sharedObjectJoinRules() {
    Connection idle;
    SharedObject so(QStringLiteral("users_so"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not open")));
    // An idle connection has no attempt to attach to, so the join is refused with a warning. The
    // same object can still join elsewhere afterwards.
    QVERIFY(!so.join(&idle));

    Client c;
    QVERIFY(c.open(server_->url(QStringLiteral("cardroom/live1"))));
    QVERIFY(so.join(&c.conn));
    SharedObject twin(QStringLiteral("users_so"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("joined already")));
    // A name can be held by one object per connection. The refusal comes while the first join is
    // still waiting for its answer, so a pending join already claims the name.
    QVERIFY(!twin.join(&c.conn));
    QTRY_VERIFY_WITH_TIMEOUT(so.isJoined(), WaitMs);

    // A join lasts for one attempt: after a reconnect the object is out until joined again.
    QVERIFY(c.open(server_->url(QStringLiteral("cardroom/live2"))));
    // The reconnect also clears the object's connection pointer, so it can join again without
    // calling leave() first.
    QVERIFY(!so.isJoined());
    QCOMPARE(so.connection(), nullptr);
    QVERIFY(so.join(&c.conn));
    QTRY_VERIFY_WITH_TIMEOUT(so.isJoined(), WaitMs);
    // Two uses for two accepted joins: neither the refused twin nor the attempt on the idle
    // connection reached the server.
    QCOMPARE(server_->sharedObjectUses(), (QStringList{"users_so", "users_so"}));
}

// Sockets and timers need an event loop but no GUI, so QCoreApplication is enough here.
QTEST_GUILESS_MAIN(TestRtmpConnection)
#include "test_rtmp_connection.moc"
