// The client's RTMP side against the hostile peer, run in a process of its own, for some seconds
// per mode: peak resident memory of the client and how late the 12 fps frame clock ticks.
//   bench_hostile client <mode> <seconds>   the client; starts the peer as a child process
//   bench_hostile peer <mode>               the peer; prints its port, runs until stdin closes
// Modes: polite ping ack bandwidth sharedobject keyframes drop.
// Prints one line: mode, peak RSS in MB, worst lateness of a frame tick in ms, ticks, attempts.
#include "platform/clock/frameclock.h"
#include "platform/media/stream_decoder.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "platform/rtmp/stream.h"
#include "support/rtmp/hostile_peer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>

using lt::rtmp::test::HostileRtmpPeer;
using Mode = HostileRtmpPeer::Mode;

namespace {

bool modeOf(const QString& name, Mode& mode) {
    const QList<QPair<QString, Mode>> modes{{"polite", Mode::Polite},
                                            {"ping", Mode::PingFlood},
                                            {"ack", Mode::AckFlood},
                                            {"bandwidth", Mode::BandwidthFlood},
                                            {"sharedobject", Mode::HugeSharedObject},
                                            {"keyframes", Mode::HugeKeyframes},
                                            {"drop", Mode::DropAtRandom}};
    for (const auto& [n, m] : modes)
        if (n == name) {
            mode = m;
            return true;
        }
    return false;
}

qint64 peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

int runPeer(Mode mode) {
    HostileRtmpPeer peer;
    peer.setMode(mode);
    // Floods never read, as the worst peer would.
    peer.setReads(!(mode == Mode::PingFlood || mode == Mode::AckFlood || mode == Mode::BandwidthFlood));
    peer.setFloodMessages(50'000'000);
    peer.setSharedObjectName(QStringLiteral("users"));
    peer.setKeyframes(1000, 4 * 1024 * 1024);
    if (!peer.listen()) return 1;
    std::printf("port %s\n", qPrintable(peer.url()));
    std::fflush(stdout);
    QSocketNotifier in(0, QSocketNotifier::Read);
    QObject::connect(&in, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

int runClient(const QString& modeName, Mode mode, int seconds) {
    QProcess peerProcess;
    peerProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("peer"), modeName});
    if (!peerProcess.waitForReadyRead(10000)) return 1;
    const QString url = QString::fromLatin1(peerProcess.readLine()).trimmed().mid(5);

    lt::FrameClock& clock = lt::FrameClock::instance();
    QObject owner;
    QElapsedTimer wall;
    wall.start();
    qint64 ticks = 0, worstLate = 0, lastTick = -1;
    const double frameMs = 1000.0 / lt::FrameClock::kFps;
    clock.onFrame(&owner, [&] {
        const qint64 now = wall.elapsed();
        if (lastTick >= 0) worstLate = qMax(worstLate, qint64(double(now - lastTick) - frameMs));
        lastTick = now;
        ++ticks;
    });

    lt::rtmp::Connection conn;
    conn.setConnectTimeout(3000);
    lt::media::StreamDecoder decoder;
    decoder.setOutputSize(QSize(800, 480));
    std::unique_ptr<lt::rtmp::SharedObject> so;
    std::unique_ptr<lt::rtmp::Stream> stream;
    int attempts = 0;
    const auto connectAgain = [&] {
        ++attempts;
        so.reset();
        stream.reset();
        conn.connectTo(url);
    };
    QObject::connect(&conn, &lt::rtmp::Connection::status, &owner, [&](const lt::rtmp::Status& s) {
        if (s.code == QLatin1String(lt::rtmp::StatusCode::ConnectSuccess)) {
            so = std::make_unique<lt::rtmp::SharedObject>(QStringLiteral("users"));
            so->join(&conn);
            stream = std::make_unique<lt::rtmp::Stream>(&conn);
            QObject::connect(stream.get(), &lt::rtmp::Stream::videoMessage, &owner,
                             [&](quint32 ts, const QByteArray& body) { decoder.push(body, ts); });
            stream->play(QStringLiteral("myvideo3"));
        } else {
            // As the panes do: try again a little later.
            QTimer::singleShot(200, &owner, connectAgain);
        }
    });
    connectAgain();
    QTimer::singleShot(seconds * 1000, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    std::printf("%-13s rss_peak_mb %7.1f  worst_tick_late_ms %5lld  ticks %5lld  attempts %4d\n",
                qPrintable(modeName), double(peakRssKb()) / 1024.0, qlonglong(worstLate), qlonglong(ticks),
                attempts);
    peerProcess.closeWriteChannel();
    if (!peerProcess.waitForFinished(3000)) peerProcess.kill();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QStringList args = app.arguments();
    Mode mode{};
    if (args.size() >= 3 && args[1] == QLatin1String("peer") && modeOf(args[2], mode)) return runPeer(mode);
    if (args.size() >= 3 && args[1] == QLatin1String("client") && modeOf(args[2], mode))
        return runClient(args[2], mode, args.size() >= 4 ? args[3].toInt() : 10);
    std::fprintf(stderr, "usage: bench_hostile client <mode> [seconds] | peer <mode>\n");
    return 2;
}
