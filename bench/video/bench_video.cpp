// Live-video cost, on the streaming test peers (nginx-rtmp, ffmpeg publishing the test clips):
//  1. time from init (connect) and from the play to the first decoded picture of a card-table pane,
//     median and worst of several runs;
//  2. CPU per picture of the whole process showing a stream in a picture of the card tables' pane
//     (800 x 480) in a real 1000 x 700 view, for 240p, 720p and 1080p streams made here, over a steady
//     window (from `warm` to `warm + window` seconds after the play); beside it, in the same run and
//     over the same window of its own run, `ffmpeg -i <url> -f null -` on the same stream, as it is
//     and converting to the pane's size and pixel format.
// Run: <build>/bench/video/bench_video [window s, 30] [warm-up s, 10] [runs, 3]
//      (needs nginx with its RTMP module, ffmpeg with libx264)
#include "common/benchcommon.h"
#include "platform/clock/frameclock.h"
#include "platform/rtmp/connection.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/media/streaming_peer.h"
#include "support/tablehost/tablehost.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/videostream.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace lt;
using namespace lt::bench;

namespace {

struct Pane {
    test::TableHost host{Game::Baccarat};
    BJLVideoMC* pane = nullptr;
    int pictures = 0;
    qint64 connectedAt = -1, firstPictureAt = -1;
    QElapsedTimer clock;

    explicit Pane(const QString& url, QSize size) {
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
            if (firstPictureAt < 0) firstPictureAt = clock.elapsed();
            ++pictures;
        });
    }
};

// CPU seconds (user + system) of a process from /proc.
double pidCpu(qint64 pid) { return statCpu(QStringLiteral("/proc/%1/stat").arg(pid)); }

// The last "frame=N" of an ffmpeg -progress file.
int progressFrames(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    const qsizetype at = s.lastIndexOf("frame=");
    return at < 0 ? 0 : s.mid(at + 6, s.indexOf('\n', at) - at - 6).trimmed().toInt();
}

struct Window {
    double msPerPicture = 0;
    double picturesPerSecond = 0;
};

// ffmpeg decoding the stream to nothing, measured over the same steady window as the client.
bool runFfmpeg(const QString& url, int warm, int window, const QStringList& extra, const QString& dir,
               Window* out) {
    const QString progress = dir + QStringLiteral("/ffmpeg-progress.txt");
    QFile::remove(progress);
    QProcess ff;
    ff.setProcessChannelMode(QProcess::MergedChannels);
    ff.setStandardOutputFile(QProcess::nullDevice());
    ff.start(QStringLiteral("ffmpeg"),
             QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-progress", progress, "-i", url,
                         "-fps_mode", "passthrough"} +
                 extra + QStringList{"-f", "null", "-"});
    if (!ff.waitForStarted(5000)) return false;
    pause(warm * 1000);
    const double c0 = pidCpu(ff.processId());
    const int f0 = progressFrames(progress);
    QElapsedTimer t;
    t.start();
    pause(window * 1000);
    const double cpu = pidCpu(ff.processId()) - c0;
    const int n = progressFrames(progress) - f0;
    const double wall = t.elapsed() / 1000.0;
    ff.kill();
    ff.waitForFinished(5000);
    if (n <= 0) {
        std::fprintf(stderr, "bench_video: ffmpeg decoded nothing from %s\n", qPrintable(url));
        return false;
    }
    out->msPerPicture = 1000 * cpu / n;
    out->picturesPerSecond = n / wall;
    return true;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    const int window = argc > 1 ? std::max(2, atoi(argv[1])) : 30;
    const int warm = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 3;

    if (const QString why = test::StreamingPeer::missing(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_video: %s\n", qPrintable(why));
        return 2;
    }
    test::StreamingPeer peer;
    if (!peer.start({QStringLiteral("live1")})) {
        std::fprintf(stderr, "bench_video: the streaming peers did not start:\n%s\n",
                     qPrintable(peer.error()));
        return 1;
    }
    const QString appUrl = peer.url(QStringLiteral("live1"));
    const QString streamUrl = appUrl + QStringLiteral("/myvideo3");
    std::printf("first picture: %s (320x240 H.264, 25 fps, keyframe every 12 frames)\n",
                qPrintable(streamUrl));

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
            std::printf("  run %d: %d pictures in the first 2 s, %d catch-ups\n", i, p.pictures,
                        p.pane->mainStream()->catchUps());
        }
        fromInit << double(p.firstPictureAt);
        fromPlay << double(p.firstPictureAt - p.connectedAt);
        pause(200);
    }
    std::printf("first picture, %d runs (ms)        median   worst\n", runs);
    std::printf("  from init (connect + play)     %7.0f %7.0f\n", median(fromInit),
                *std::max_element(fromInit.begin(), fromInit.end()));
    std::printf("  from the play (connected)      %7.0f %7.0f\n\n", median(fromPlay),
                *std::max_element(fromPlay.begin(), fromPlay.end()));

    // 2. Steady decoding in a real view, at three stream sizes, beside ffmpeg.
    const QString clipDir = QStringLiteral(LT_BINARY_DIR "/bench/video");
    QDir().mkpath(clipDir);
    std::printf(
        "steady window %d s after %d s; CPU ms per picture of the whole process (at 25/s: %% of a core)\n",
        window, warm);
    std::printf("  %-7s %-36s %8s %9s %8s\n", "stream", "", "ms/pic", "pics/s", "load");
    for (QSize src : {QSize(320, 240), QSize(1280, 720), QSize(1920, 1080)}) {
        const QString clip = makeClip(clipDir, src);
        if (clip.isEmpty()) return 1;
        const QString name = QStringLiteral("bench%1").arg(src.height());
        QProcess publisher;
        publisher.setProcessChannelMode(QProcess::MergedChannels);
        publisher.setStandardOutputFile(QProcess::nullDevice());
        publisher.start(QStringLiteral("ffmpeg"),
                        {"-nostdin", "-hide_banner", "-loglevel", "error", "-re", "-stream_loop", "-1", "-i",
                         clip, "-c", "copy", "-f", "flv", appUrl + "/" + name});
        pause(2000);
        const QString label = QStringLiteral("%1p").arg(src.height());

        // The client: one stream into an 800 x 480 picture on the stage, shown in a real view.
        double clientMs = 0, clientRate = 0;
        {
            Stage stage;
            StageView view(&stage);
            view.resize(1000, 700);
            auto* picture = new VideoPicture(QSizeF(800, 480));
            stage.root()->addChild(picture);
            picture->setPos(100, 60);
            view.show();
            rtmp::Connection conn;
            LiveVideoStream stream;
            stream.setPictureSize(QSize(800, 480));
            int pictures = 0;
            QObject::connect(&stream, &LiveVideoStream::picture, picture, [&](const QImage& image) {
                picture->setImage(image);
                ++pictures;
            });
            QObject::connect(&conn, &rtmp::Connection::status, &stream, [&](const rtmp::Status& st) {
                if (st.code == QLatin1String(rtmp::StatusCode::ConnectSuccess)) stream.open(&conn, name);
            });
            conn.connectTo(appUrl);
            pause(warm * 1000);
            const double c0 = processCpu();
            const int p0 = pictures;
            QElapsedTimer t;
            t.start();
            pause(window * 1000);
            const int n = pictures - p0;
            const double cpu = processCpu() - c0;
            const double wall = t.elapsed() / 1000.0;
            if (n <= 0) {
                std::fprintf(stderr, "bench_video: no pictures of %s\n", qPrintable(name));
                return 1;
            }
            clientMs = 1000 * cpu / n;
            clientRate = n / wall;
            std::printf("  %-7s %-36s %8.2f %9.1f   %s\n", qPrintable(label),
                        "client, 800x480 picture in a view", clientMs, clientRate, qPrintable(loadAverage()));
        }
        Window plain, scaled;
        if (!runFfmpeg(appUrl + "/" + name, warm, window, {}, clipDir, &plain)) return 1;
        std::printf("  %-7s %-36s %8.2f %9.1f   %s\n", qPrintable(label), "ffmpeg -i URL -f null -",
                    plain.msPerPicture, plain.picturesPerSecond, qPrintable(loadAverage()));
        if (!runFfmpeg(appUrl + "/" + name, warm, window, {"-vf", "scale=800:480", "-pix_fmt", "bgra"},
                       clipDir, &scaled))
            return 1;
        std::printf("  %-7s %-36s %8.2f %9.1f   %s\n", qPrintable(label), "ffmpeg ... -vf scale=800:480 bgra",
                    scaled.msPerPicture, scaled.picturesPerSecond, qPrintable(loadAverage()));
        std::printf("  %-7s client / ffmpeg: %.2fx   client / ffmpeg scaling: %.2fx\n\n", qPrintable(label),
                    clientMs / plain.msPerPicture, clientMs / scaled.msPerPicture);
        publisher.kill();
        publisher.waitForFinished(5000);
    }

    std::printf("\nprocess RSS now %lld kB, peak %lld kB\n", static_cast<long long>(statusKb("VmRSS:")),
                static_cast<long long>(statusKb("VmHWM:")));
    return 0;
}
