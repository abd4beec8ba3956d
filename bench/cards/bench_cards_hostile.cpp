// The card display under a hostile card channel, the client in a process of its own: a baccarat
// display on its background in a 1000 x 700 view, joined to the hostile peer (a child process), for
// some seconds per mode; peak resident memory and how late the 12 fps frame clock ticks.
//   bench_cards_hostile client <mode> <seconds>   the client; starts the peer
//   bench_cards_hostile peer <mode>               the peer; prints its address, runs until stdin closes
// Modes, each a message every 0.2 s:
//   polite    one card text a message (the baseline)
//   calls     4,096 card texts a message
//   longtext  one text of 8 MB a message
// Prints one line: mode, peak RSS in MB, worst lateness of a frame tick in ms, ticks, texts drawn.
// Goal beside polite: no tick 83 ms late, RSS within 50 MB.
#include "platform/clock/frameclock.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/rtmp/hostile_peer.h"
#include "support/tablehost/tablehost.h"
#include "tables/card/art/cardart.h"
#include "tables/card/showpk/showpk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace lt;
using lt::rtmp::test::HostileRtmpPeer;

namespace {

constexpr int kPeriodMs = 200;

qint64 peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A four-card hand that differs from those next to it.
QString someHand(qint64 k) {
    QString s;
    for (int c = 0; c < 4; ++c)
        s += QString::number((k + c) % 4) + QString::number(1 + (k * 5 + c) % 13) + QLatin1Char('-');
    return s;
}

bool known(const QString& mode) {
    return mode == QLatin1String("polite") || mode == QLatin1String("calls") ||
           mode == QLatin1String("longtext");
}

int runPeer(const QString& mode) {
    HostileRtmpPeer peer;
    peer.setMode(HostileRtmpPeer::Mode::CallFlood);
    peer.setSharedObjectName(ShowPK::kSharedObject);
    peer.setFloodMessages(1'000'000);
    if (mode == QLatin1String("polite")) {
        peer.setCalls(QStringLiteral("msgFromSrvr"), 1, kPeriodMs, someHand);
    } else if (mode == QLatin1String("calls")) {
        peer.setCalls(QStringLiteral("msgFromSrvr"), 4096, kPeriodMs, someHand);
    } else {
        const QString big(8 * 1024 * 1024, QLatin1Char('1'));
        peer.setCalls(QStringLiteral("msgFromSrvr"), 1, kPeriodMs, [big](qint64) { return big; });
    }
    if (!peer.listen()) return 1;
    std::printf("port %s\n", qPrintable(peer.url(QString())));
    std::fflush(stdout);
    QSocketNotifier in(0, QSocketNotifier::Read);
    QObject::connect(&in, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}

int runClient(const QString& mode, int seconds) {
    QProcess peerProcess;
    peerProcess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("peer"), mode});
    if (!peerProcess.waitForReadyRead(10000)) return 1;
    const QString url = QString::fromLatin1(peerProcess.readLine()).trimmed().mid(5);

    FrameClock& clock = FrameClock::instance();
    QObject owner;
    QElapsedTimer wall;
    wall.start();
    qint64 ticks = 0, worstLate = 0, lastTick = -1;
    const double frameMs = 1000.0 / FrameClock::kFps;
    clock.onFrame(&owner, [&] {
        const qint64 now = wall.elapsed();
        if (lastTick >= 0) worstLate = qMax(worstLate, qint64(double(now - lastTick) - frameMs));
        lastTick = now;
        ++ticks;
    });

    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    auto host = std::make_unique<test::TableHost>(Game::Baccarat);
    host->tbid = 1;
    host->menu().FmsUri = url;
    host->addChildAt(cardart::newBg(*host), 0);
    stage.root()->addChild(host.get());
    auto* pk = new ShowPK(*host, host->menu());
    int drawn = 0;
    QObject::connect(pk, &ShowPK::drawn, &owner, [&](const QString&) { ++drawn; });
    host->addChild(pk);

    QTimer::singleShot(seconds * 1000, qApp, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    std::printf("%-9s rss_peak_mb %7.1f  worst_tick_late_ms %5lld  ticks %5lld  texts_drawn %6d\n",
                qPrintable(mode), double(peakRssKb()) / 1024.0, qlonglong(worstLate), qlonglong(ticks),
                drawn);
    std::fflush(stdout);
    stage.root()->removeChild(host.get());
    peerProcess.closeWriteChannel();
    if (!peerProcess.waitForFinished(3000)) peerProcess.kill();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("peer") && known(args[2])) return runPeer(args[2]);
    if (args.size() >= 3 && args[1] == QLatin1String("client") && known(args[2]))
        return runClient(args[2], args.size() >= 4 ? args[3].toInt() : 10);
    std::fprintf(stderr, "usage: bench_cards_hostile client <mode> [seconds] | peer <mode>\n");
    return 2;
}
