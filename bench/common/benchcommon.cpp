/*
 * Event-loop waits, process readings and a test-clip maker shared by the benchmarks. The waits
 * spin a nested loop on the calling thread, so timers, sockets and frame ticks keep running while
 * the caller blocks, and frameGaps relies on that to collect ticks. The CPU readings are running
 * totals, so a caller takes one before and one after a window and subtracts.
 */
#include "common/benchcommon.h"

#include "platform/clock/frameclock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace lt::bench {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > ms) loop.quit();
    });
    poll.start(5);
    // Testing first skips the loop when the condition already holds. done() runs again on each
    // poll and once more for the result, so it must bear repeated calls.
    if (!done()) loop.exec();
    return done();
}

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

std::vector<double> frameGaps(int ms) {
    std::vector<double> gaps;
    QElapsedTimer t;
    t.start();
    qint64 last = -1;
    QObject owner;
    // The first tick only sets the starting point, so n ticks give n - 1 gaps.
    const TimerId id = FrameClock::instance().onFrame(&owner, [&] {
        const qint64 now = t.nsecsElapsed();
        if (last >= 0) gaps.push_back((now - last) / 1e6);
        last = now;
    });
    pause(ms);
    // The callback holds references to locals of this function, so it has to be cancelled before
    // they go.
    FrameClock::instance().cancel(id);
    return gaps;
}

qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmRSS:   1234 kB" loses its key, is trimmed and split at the space, giving
    // 1234.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

bool resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("?");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return QString::fromLatin1(parts.mid(0, 3).join(' '));
}

double processCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec) + u.ru_utime.tv_usec / 1e6 + double(u.ru_stime.tv_sec) +
           u.ru_stime.tv_usec / 1e6;
}

double statCpu(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    // The command name in parentheses may itself hold spaces or brackets, so fields are counted
    // from the last ')'. Index 0 is then the state, the file's third field, and 11 and 12 are
    // utime and stime in clock ticks.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK))
                              : 0;
}

QString makeClip(const QString& dir, QSize size) {
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/clip-%2x%3.flv").arg(dir).arg(size.width()).arg(size.height());
    if (QFileInfo::exists(path)) return path;
    QProcess ff;
    ff.setProcessChannelMode(QProcess::MergedChannels);
    ff.start(QStringLiteral("ffmpeg"),
             {"-nostdin",
              "-hide_banner",
              "-loglevel",
              "error",
              "-y",
              "-f",
              "lavfi",
              "-i",
              QStringLiteral("testsrc2=s=%1x%2:r=25").arg(size.width()).arg(size.height()),
              "-t",
              "20",
              "-c:v",
              "libx264",
              "-preset",
              "veryfast",
              "-tune",
              "zerolatency",
              "-profile:v",
              "main",
              "-g",
              "50",
              "-pix_fmt",
              "yuv420p",
              "-an",
              "-f",
              "flv",
              path + ".part"});
    if (!ff.waitForFinished(300000) || ff.exitCode() != 0) {
        std::fprintf(stderr, "cannot make %s:\n%s\n", qPrintable(path), ff.readAll().constData());
        return {};
    }
    // The final name appears only after ffmpeg succeeds, so a broken-off run leaves no partial
    // clip for the exists check above to reuse.
    QFile::rename(path + ".part", path);
    return path;
}

}  // namespace lt::bench
