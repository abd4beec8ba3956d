// The RTMP client against a peer that misbehaves: floods, a peer that never reads, a huge
// shared-object message, heavy keyframes and connections dropped at random. The caps themselves
// are asserted: bytes waiting to be written, events decoded per message.
#include "platform/media/stream_decoder.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "platform/rtmp/stream.h"
#include "support/rtmp/hostile_peer.h"

#include <QRegularExpression>
#include <QTest>

using lt::rtmp::Connection;
using lt::rtmp::SharedObject;
using lt::rtmp::Status;
using lt::rtmp::Stream;
using lt::rtmp::test::HostileRtmpPeer;
using Mode = HostileRtmpPeer::Mode;
namespace Code = lt::rtmp::StatusCode;

Q_DECLARE_METATYPE(HostileRtmpPeer::Mode)

namespace {

constexpr int WaitMs = 30000;

struct Client {
    Client() {
        QObject::connect(&conn, &Connection::status, [this](const Status& s) { statuses.append(s); });
        QObject::connect(&conn, &Connection::serverCall,
                         [this](const QString& m, const QVariantList&) { calls.append(m); });
    }
    bool open(const QString& url) {
        conn.connectTo(url);
        return QTest::qWaitFor([&] { return !statuses.isEmpty(); }, WaitMs) &&
               statuses.last().code == QLatin1String(Code::ConnectSuccess);
    }
    bool ended() const { return statuses.size() > 1; }
    Connection conn;
    QList<Status> statuses;
    QStringList calls;
};

}  // namespace

class TestRtmpHostile : public QObject {
    Q_OBJECT
private slots:
    // A peer that floods and never reads. Pings are answered one by one: what waits to be written
    // stays under the cap, and the connection ends as closed once the cap is passed. Acknowledgement
    // and bandwidth floods are answered once per read and once per window: nothing piles up.
    void peerThatNeverReads_data() {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("ends");
        QTest::newRow("ping requests") << Mode::PingFlood << true;
        QTest::newRow("acknowledgement window of one byte") << Mode::AckFlood << false;
        QTest::newRow("peer bandwidth switching back and forth") << Mode::BandwidthFlood << false;
    }
    void peerThatNeverReads() {
        QFETCH(Mode, mode);
        QFETCH(bool, ends);
        HostileRtmpPeer peer;
        peer.setMode(mode);
        peer.setReads(false);
        peer.setFloodMessages(ends ? 4000000 : 1000000);
        QVERIFY(peer.listen());
        Client c;
        if (ends)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("bytes wait to be written")));
        QVERIFY(c.open(peer.url()));
        QVERIFY(QTest::qWaitFor([&] { return c.ended() || peer.floodDone(); }, WaitMs));
        if (!ends) {
            peer.callClient(QStringLiteral("after"));
            QTRY_COMPARE_WITH_TIMEOUT(c.calls, QStringList{QStringLiteral("after")}, WaitMs);
            QVERIFY(c.conn.isConnected());
            QVERIFY2(c.conn.peakWriteBacklog() < 64 * 1024,
                     qPrintable(QString::number(c.conn.peakWriteBacklog())));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(c.ended(), WaitMs);
        QCOMPARE(c.statuses.size(), 2);
        QCOMPARE(c.statuses.last().code, QString::fromLatin1(Code::ConnectClosed));
        QVERIFY(c.conn.peakWriteBacklog() > Connection::MaxWriteBacklog);
        QVERIFY(c.conn.peakWriteBacklog() <= Connection::MaxWriteBacklog + 64);  // one message over, no more
        QVERIFY(!peer.floodDone());
    }

    // Answers are bounded by what the client reads, not by what the peer sends.
    void floodsOfAReadingPeer_data() {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("peer bandwidth switching back and forth") << Mode::BandwidthFlood;
        QTest::newRow("acknowledgement window of one byte") << Mode::AckFlood;
    }
    void floodsOfAReadingPeer() {
        QFETCH(Mode, mode);
        HostileRtmpPeer peer;
        peer.setMode(mode);
        peer.setFloodMessages(200000);
        QVERIFY(peer.listen());
        Client c;
        QVERIFY(c.open(peer.url()));
        QVERIFY(QTest::qWaitFor([&] { return peer.floodDone(); }, WaitMs));
        peer.callClient(QStringLiteral("after"));
        QTRY_COMPARE_WITH_TIMEOUT(c.calls, QStringList{QStringLiteral("after")}, WaitMs);
        QVERIFY(c.conn.isConnected());
        QCOMPARE(c.statuses.size(), 1);
        if (mode == Mode::BandwidthFlood) {
            // The window of the connect reply, then each of the two flooded windows once.
            QTRY_COMPARE(peer.windowAckSizesReceived(), 3);
        } else {
            QVERIFY(peer.acknowledgementsReceived() >= 1);
            QVERIFY2(peer.acknowledgementsReceived() < 2000,
                     qPrintable(QString::number(peer.acknowledgementsReceived())));
        }
    }

    // One shared-object message as large as a message gets, of 5-byte events: for an object not in
    // use nothing is decoded; for one in use no more than the cap.
    void hugeSharedObjectMessage_data() {
        QTest::addColumn<bool>("joined");
        QTest::newRow("object in use") << true;
        QTest::newRow("object not in use") << false;
    }
    void hugeSharedObjectMessage() {
        QFETCH(bool, joined);
        HostileRtmpPeer peer;
        peer.setMode(Mode::HugeSharedObject);
        peer.setSharedObjectName(joined ? QStringLiteral("users") : QStringLiteral("other"));
        QVERIFY(peer.listen());
        Client c;
        QVERIFY(c.open(peer.url()));
        SharedObject so(QStringLiteral("users"));
        int clears = 0;
        connect(&so, &SharedObject::cleared, this, [&] { ++clears; });
        if (joined)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("more than 4096 events")));
        QVERIFY(so.join(&c.conn));
        QTRY_VERIFY_WITH_TIMEOUT(so.isJoined() && peer.hugeMessageSent(), WaitMs);
        peer.callClient(QStringLiteral("after"));
        QTRY_COMPARE_WITH_TIMEOUT(c.calls, QStringList{QStringLiteral("after")}, WaitMs);
        QVERIFY(c.conn.isConnected());
        const int expected = joined ? lt::rtmp::MaxSharedObjectEvents : 0;
        QCOMPARE(c.conn.sharedObjectEventsDecoded(), quint64(expected) + 1);  // + the use success
        QCOMPARE(clears, expected);
    }

    // Keyframes of 4 MB, more than the decoder takes: the queue holds no more than its byte bound.
    void heavyKeyframes() {
        HostileRtmpPeer peer;
        peer.setMode(Mode::HugeKeyframes);
        peer.setKeyframes(12, 4 * 1024 * 1024);
        QVERIFY(peer.listen());
        Client c;
        QVERIFY(c.open(peer.url()));
        lt::media::StreamDecoder decoder;
        constexpr qint64 bound = 10 * 1024 * 1024;
        decoder.setQueueMaxBytes(bound);
        Stream stream(&c.conn);
        int videos = 0;
        bool within = true;
        connect(&stream, &Stream::videoMessage, this, [&](quint32 ts, const QByteArray& body) {
            ++videos;
            decoder.push(body, ts);
            within = within && decoder.queuedBytes() <= bound;
        });
        stream.play(QStringLiteral("myvideo3"));
        QTRY_COMPARE_WITH_TIMEOUT(videos, 12, WaitMs);
        QVERIFY(within);
        QVERIFY(decoder.peakQueuedBytes() <= bound);
        QVERIFY(c.conn.isConnected());
    }

    // A peer that drops at a random point: each attempt ends once, failed before the connect
    // answer and closed after it, and a new attempt works as the first.
    void droppedAtRandom() {
        HostileRtmpPeer peer;
        peer.setMode(Mode::DropAtRandom);
        peer.setSeed(12);
        QVERIFY(peer.listen());
        Client c;
        c.conn.setConnectTimeout(3000);
        int failed = 0, closed = 0;
        for (int attempt = 1; attempt <= 25; ++attempt) {
            c.statuses.clear();
            c.conn.connectTo(peer.url());
            const quint64 generation = c.conn.generation();
            const auto terminal = [&] {
                for (const Status& s : c.statuses)
                    if (s.generation == generation && s.code != QLatin1String(Code::ConnectSuccess))
                        return true;
                return false;
            };
            QVERIFY2(QTest::qWaitFor(terminal, WaitMs), qPrintable(QString::number(attempt)));
            QCoreApplication::processEvents();
            int ends = 0;
            bool success = false;
            for (const Status& s : c.statuses) {
                QCOMPARE(s.generation, generation);
                success = success || s.code == QLatin1String(Code::ConnectSuccess);
                ends += s.code != QLatin1String(Code::ConnectSuccess);
            }
            QCOMPARE(ends, 1);
            const QString end = c.statuses.last().code;
            QCOMPARE(end, QString::fromLatin1(success ? Code::ConnectClosed : Code::ConnectFailed));
            (success ? closed : failed)++;
            QCOMPARE(c.conn.state(), Connection::State::Idle);
        }
        QCOMPARE(peer.sessions(), 25);
        QVERIFY(failed > 0);
        QVERIFY(closed > 0);
    }
};

QTEST_GUILESS_MAIN(TestRtmpHostile)
#include "test_rtmp_hostile.moc"
