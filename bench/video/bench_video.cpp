// Live-video cost, on the streaming test peers (nginx-rtmp, ffmpeg publishing the test clips):
//  1. time from init (connect) and from the play to the first decoded picture of a card-table pane,
//     median and worst of several runs;
//  2. CPU and memory of the pane decoding the same stream for a while (at the card tables' 800 x 480
//     and at the clip's own size), against `ffmpeg -i <url> -f null -` on that stream in the same
//     run, as it is and converting to the pane's size and pixel format.
// Run: <build>/bench/video/bench_video [seconds] [runs]   (needs nginx with its RTMP module, ffmpeg)
#include "platform/clock/frameclock.h"
#include "platform/rtmp/connection.h"
#include "shell/menu.h"
#include "support/media/streaming_peer.h"
#include "support/tablehost/tablehost.h"
#include "utils/video/bjlvideomc.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace lt;

namespace {

// Runs the event loop (sleeping while it has nothing to do) until done() or ms have passed.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > ms)
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

void pause(int ms)
{
    waitUntil([] { return false; }, ms);
}

double clockTicks()
{
    return double(sysconf(_SC_CLK_TCK));
}

// utime + stime in seconds of a /proc stat file.
double statCpu(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / clockTicks() : 0;
}

// The CPU seconds of every thread of this process with that name.
double threadsCpu(const QByteArray& name)
{
    double total = 0;
    for (const QString& tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(tid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            total += statCpu(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    }
    return total;
}

double processCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + u.ru_utime.tv_usec / 1e6 + double(u.ru_stime.tv_sec) + u.ru_stime.tv_usec / 1e6;
}

qint64 statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

struct Pane {
    test::TableHost host{Game::Baccarat};
    BJLVideoMC* pane = nullptr;
    int pictures = 0;
    qint64 connectedAt = -1, firstPictureAt = -1;
    QElapsedTimer clock;

    explicit Pane(const QString& url, QSize size)
    {
        host.lng = QStringLiteral("en");
        pane = new BJLVideoMC(host, host.menu());
        host.addChildAt(pane, 0);
        pane->setVideoURL(url);
        clock.start();
        pane->init(size.width(), size.height());
        QObject::connect(pane->connection(), &rtmp::Connection::status, pane, [this](const rtmp::Status& s) {
            if (s.code == QLatin1String(rtmp::StatusCode::ConnectSuccess) && connectedAt < 0)
                connectedAt = clock.elapsed();
        });
        QObject::connect(pane->mainStream(), &LiveVideoStream::picture, pane, [this] {
            if (firstPictureAt < 0)
                firstPictureAt = clock.elapsed();
            ++pictures;
        });
    }
};

// ffmpeg decoding the stream to nothing (every decoded frame passed on once), with its own
// -benchmark figures.
bool runFfmpeg(const QString& url, int seconds, const QStringList& extra)
{
    QProcess ff;
    ff.setProcessChannelMode(QProcess::MergedChannels);
    ff.start(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-hide_banner", "-benchmark", "-i", url, "-t",
                                                   QString::number(seconds), "-fps_mode", "passthrough"}
                                           + extra + QStringList{"-f", "null", "-"});
    if (!waitUntil([&] { return ff.state() == QProcess::NotRunning; }, seconds * 1000 + 30000)) {
        ff.kill();
        ff.waitForFinished(5000);
        std::fprintf(stderr, "bench_video: ffmpeg did not finish\n");
        return false;
    }
    const QString out = QString::fromLocal8Bit(ff.readAll());
    if (qEnvironmentVariableIsSet("LT_BENCH_VERBOSE"))
        std::printf("%s\n", qPrintable(out));
    const auto utime = QRegularExpression(QStringLiteral("utime=([0-9.]+)s")).match(out);
    const auto stime = QRegularExpression(QStringLiteral("stime=([0-9.]+)s")).match(out);
    const auto rtime = QRegularExpression(QStringLiteral("rtime=([0-9.]+)s")).match(out);
    const auto maxrss = QRegularExpression(QStringLiteral("maxrss=([0-9]+)kB")).match(out);
    QRegularExpressionMatchIterator frames = QRegularExpression(QStringLiteral("frame=\\s*([0-9]+)")).globalMatch(out);
    int lastFrame = 0;
    while (frames.hasNext())
        lastFrame = frames.next().captured(1).toInt();
    if (!utime.hasMatch() || !rtime.hasMatch()) {
        std::fprintf(stderr, "bench_video: no -benchmark figures from ffmpeg:\n%s\n", qPrintable(out));
        return false;
    }
    const double cpu = utime.captured(1).toDouble() + stime.captured(1).toDouble();
    const double wall = rtime.captured(1).toDouble();
    const int n = std::max(1, lastFrame);
    const double ms = 1000 * cpu / n;
    std::printf("  ffmpeg%-26s              -   %6.2f   (   -, %4.1f%%)      %5.1f     %s kB max RSS (whole process)\n",
                extra.isEmpty() ? " -f null" : " 800x480 bgra -f null", ms, 2.5 * ms,
                n / wall, qPrintable(maxrss.captured(1)));
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    if (const QString why = test::StreamingPeer::missing(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_video: %s\n", qPrintable(why));
        return 2;
    }
    test::StreamingPeer peer;
    if (!peer.start({QStringLiteral("live1")})) {
        std::fprintf(stderr, "bench_video: the streaming peers did not start:\n%s\n", qPrintable(peer.error()));
        return 1;
    }
    const QString appUrl = peer.url(QStringLiteral("live1"));
    const QString streamUrl = appUrl + QStringLiteral("/myvideo3");
    std::printf("stream: %s (320x240 H.264, 25 fps, keyframe every 12 frames)\n\n", qPrintable(streamUrl));

    // 1. Time to the first picture.
    QList<double> fromInit, fromPlay;
    for (int i = 0; i < runs; ++i) {
        Pane p(appUrl, QSize(800, 480));
        if (!waitUntil([&] { return p.firstPictureAt >= 0; }, 15000)) {
            std::fprintf(stderr, "bench_video: no picture within 15 s\n");
            return 1;
        }
        if (qEnvironmentVariableIsSet("LT_BENCH_VERBOSE")) {
            pause(2000);
            std::printf("  run %d: %d pictures in the first 2 s, %d catch-ups\n", i, p.pictures, p.pane->mainStream()->catchUps());
        }
        fromInit << double(p.firstPictureAt);
        fromPlay << double(p.firstPictureAt - p.connectedAt);
        pause(200);
    }
    std::printf("first picture, %d runs (ms)        median   worst\n", runs);
    std::printf("  from init (connect + play)     %7.0f %7.0f\n", median(fromInit), *std::max_element(fromInit.begin(), fromInit.end()));
    std::printf("  from the play (connected)      %7.0f %7.0f\n\n", median(fromPlay), *std::max_element(fromPlay.begin(), fromPlay.end()));

    // 2. Decoding for a while: the pane at two sizes, then ffmpeg.
    std::printf("decoding %d s of the stream   CPU ms per picture: decoder  process   (at 25/s: %% of a core)  pictures/s  memory\n", seconds);
    for (QSize size : {QSize(800, 480), QSize(320, 240)}) {
        const qint64 rssBefore = statusKb("VmRSS:");
        Pane p(appUrl, size);
        if (!waitUntil([&] { return p.pictures > 0; }, 15000))
            return 1;
        const double decode0 = threadsCpu("video decoder"), cpu0 = processCpu();
        const int pictures0 = p.pictures;
        QElapsedTimer window;
        window.start();
        qint64 rssPeak = 0;
        while (window.elapsed() < seconds * 1000) {
            pause(250);
            rssPeak = std::max(rssPeak, statusKb("VmRSS:"));
        }
        const double wall = window.elapsed() / 1000.0;
        const double decode = threadsCpu("video decoder") - decode0, cpu = processCpu() - cpu0;
        const int n = std::max(1, p.pictures - pictures0);
        const double msDecode = 1000 * decode / n, msProcess = 1000 * cpu / n;  // 25/s: ms x 2.5 = % of a core
        std::printf("  pane %4dx%-4d                             %6.2f   %6.2f   (%4.1f%%, %4.1f%%)      %5.1f     +%lld kB RSS\n",
                    size.width(), size.height(), msDecode, msProcess, 2.5 * msDecode, 2.5 * msProcess, n / wall,
                    static_cast<long long>(rssPeak - rssBefore));
    }

    for (const QStringList& extra : {QStringList{}, QStringList{"-vf", "scale=800:480", "-pix_fmt", "bgra"}}) {
        if (!runFfmpeg(streamUrl, seconds, extra))
            return 1;
    }
    std::printf("\nprocess RSS now %lld kB, peak %lld kB\n", static_cast<long long>(statusKb("VmRSS:")),
                static_cast<long long>(statusKb("VmHWM:")));
    return 0;
}
