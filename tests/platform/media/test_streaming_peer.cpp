/*
 * Runs a StreamingPeer as real processes and checks that each stream shows its own clip and that
 * no process outlives its owner or a stop. ffmpeg reads one picture, whose left and right colours
 * identify the clip, while the pids file and Linux's /proc tell which processes are alive. The
 * peer started in initTestCase is shared, and stopEndsEveryPeer ends it, so that slot must stay
 * last; QtTest runs slots in the order they are declared. peersEndWithTheirOwner starts a separate
 * set through the start script.
 */
#include "support/media/streaming_peer.h"
#include "support/media/test_clips.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using lt::test::StreamingPeer;

namespace {

// One picture of the stream at url as 320x240 RGB, read by ffmpeg within a bounded time.
QImage grabPicture(const QString& url, QString* error) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    // ffmpeg takes these times in microseconds: 8 seconds for network input and 0.2 for analysis.
    // The 15 second wait below is longer, so ffmpeg normally gets to report its own error first.
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-loglevel", "error", "-rw_timeout",
                                       "8000000", "-analyzeduration", "200000", "-i", url, "-frames:v", "1",
                                       "-s", "320x240", "-pix_fmt", "rgb24", "-f", "rawvideo", "-"});
    if (!p.waitForFinished(15'000)) {
        p.kill();
        p.waitForFinished(3'000);
        *error = QStringLiteral("ffmpeg did not finish");
        return {};
    }
    const QByteArray raw = p.readAllStandardOutput();
    // A whole RGB picture is 320 * 240 * 3 = 230400 bytes. Any other size means no picture or a
    // partial one.
    if (p.exitCode() != 0 || raw.size() != 320 * 240 * 3) {
        *error = QStringLiteral("ffmpeg exit %1, %2 bytes: %3")
                     .arg(p.exitCode())
                     .arg(raw.size())
                     .arg(QString::fromLocal8Bit(p.readAllStandardError()));
        return {};
    }
    // The QImage merely points into raw, which dies on return, so the copy is needed.
    return QImage(reinterpret_cast<const uchar*>(raw.constData()), 320, 240, 320 * 3, QImage::Format_RGB888)
        .copy();
}

// Gives an empty list when there is no pids file. Blank or non-numeric lines convert to 0 and are
// skipped.
QList<int> pidsOf(const QString& dir) {
    QList<int> pids;
    QFile f(dir + QStringLiteral("/pids"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (const int pid = line.trimmed().toInt(); pid > 0) pids.append(pid);
    return pids;
}

// Processes whose parent is one of pids (the nginx workers).
QList<int> childrenOf(const QList<int>& pids) {
    QList<int> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        const int pid = entry.toInt();
        if (pid <= 0) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open, so a failure here is no error.
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray stat = f.readAll();
        // The process name stands in parentheses and may hold blanks or brackets, so splitting
        // starts after the last ')'. From "12 (a b) S 7" this leaves "S" and "7", the state and
        // the parent.
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && pids.contains(fields[1].toInt())) children.append(pid);
    }
    return children;
}

// A zombie counts as ended: it has exited and waits for its parent to collect it.
bool running(int pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("State:")) return !line.mid(6).trimmed().startsWith('Z');
    return false;
}

}  // namespace

class TestStreamingPeer : public QObject {
    Q_OBJECT
    StreamingPeer peer;

private slots:
    void initTestCase() { LT_START_STREAMING_PEER(peer); }

    // Each application carries every stream name, each showing its own clip.
    void servesEveryStream_data() {
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("stream");
        QTest::newRow("card table") << "live1"
                                    << "myvideo3";
        QTest::newRow("card table, standard") << "live5"
                                              << "myvideo3";
        QTest::newRow("roulette") << "live21"
                                  << "myvideo";
        QTest::newRow("sic bo") << "live31"
                                << "myvideo1";
        QTest::newRow("sic bo close-up") << "live31"
                                         << "myvideo5";
        QTest::newRow("sic bo standard") << "live31"
                                         << "myvideo2";
    }
    void servesEveryStream() {
        QFETCH(QString, app);
        QFETCH(QString, stream);
        const auto clip = lt::test::testClip(stream);
        QVERIFY(!clip.name.isEmpty());
        QString error;
        const QImage picture = grabPicture(peer.url(app) + u'/' + stream, &error);
        QVERIFY2(!picture.isNull(), qPrintable(error));
        QString why;
        QVERIFY2(lt::test::regionHasColour(picture, lt::test::leftSolidRegion(picture.size()), clip.left, 40,
                                           &why),
                 qPrintable(why));
        QVERIFY2(lt::test::regionHasColour(picture, lt::test::rightSolidRegion(picture.size()), clip.right,
                                           40, &why),
                 qPrintable(why));
    }

    void unknownApplicationIsRefused() {
        QString error;
        // A null picture covers both an ffmpeg error and a timeout, so either one passes here.
        QVERIFY(grabPicture(peer.url("nosuchapp") + "/myvideo3", &error).isNull());
    }

    // Peers whose owner dies go too, so a crashed test leaves nothing running.
    void peersEndWithTheirOwner() {
        QProcess owner;
        // A harmless process to play the owner; it lasts long enough to be killed by the test.
        owner.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        QVERIFY(owner.waitForStarted());
        QTemporaryDir dir(QStringLiteral(LT_BINARY_DIR "/streaming/owned-XXXXXX"));
        QVERIFY(dir.isValid());
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe is closed again so that the server
        // can bind to it.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();

        QProcess start;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LT_STREAM_CLIPS"), lt::test::clipDir());
        env.insert(QStringLiteral("LT_STREAM_OWNER_PID"), QString::number(owner.processId()));
        start.setProcessEnvironment(env);
        start.setProcessChannelMode(QProcess::MergedChannels);
        start.start(QStringLiteral("bash"), {QStringLiteral(LT_SOURCE_DIR "/tools/streaming/start.sh"),
                                             dir.path(), QString::number(port), QStringLiteral("live1")});
        QVERIFY(start.waitForFinished(60'000));
        QVERIFY2(start.exitCode() == 0, start.readAll().constData());
        // Collected while the parents are alive, because children get a new parent once theirs
        // dies and could no longer be found.
        const QList<int> pids = pidsOf(dir.path()) + childrenOf(pidsOf(dir.path()));
        // none_of is true for an empty list, so without this floor the last check could pass on
        // nothing.
        QVERIFY(pids.size() >= 7);
        owner.kill();
        // Also collects the killed process, so its pid does not linger as a zombie.
        owner.waitForFinished();
        QTRY_VERIFY_WITH_TIMEOUT(std::none_of(pids.begin(), pids.end(), running), 15'000);
    }

    // Last: stopping ends every process it started and frees the port.
    void stopEndsEveryPeer() {
        QList<int> pids = pidsOf(peer.dir());
        QVERIFY(pids.size() >= 6);  // nginx, five publishers (and the owner watch)
        for (int pid : pids) QVERIFY(running(pid));
        // Pids, children and port are all read before stop, while the processes behind them still
        // exist.
        const QList<int> children = childrenOf(pids);
        QVERIFY(!children.isEmpty());
        pids += children;
        const quint16 port = peer.port();
        peer.stop();
        // Checked once without retrying: stop must not return before the processes have ended.
        for (int pid : pids) QVERIFY2(!running(pid), qPrintable(QString::number(pid)));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(!s.waitForConnected(2'000));
    }
};

QTEST_GUILESS_MAIN(TestStreamingPeer)
#include "test_streaming_peer.moc"
