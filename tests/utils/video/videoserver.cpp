/*
 * Runs a real RTMP server for tests through start.sh and stop.sh, on a free local port and in a
 * temporary folder of its own. start() gives the script the folder, the port and the application
 * names, and stopPublisher() later finds one of the script's ffmpeg processes through the pids
 * file in that folder. publish() starts further ffmpeg processes directly and keeps them in own_;
 * the destructor ends these before it stops the server. Calls that can fail return false and leave
 * the reason in error_.
 */
#include "videoserver.h"

#include "support/media/streaming_peer.h"
#include "support/media/test_clips.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace lt::test {

namespace {

const QString kScripts = QStringLiteral(LT_SOURCE_DIR "/tools/streaming/");

// Port 0 lets the system choose. The socket closes on return, which frees the port for start.sh; a
// result of 0 means that listening failed.
quint16 freePort() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// The arguments come separated by NUL bytes, program name first. The result is empty if the
// process no longer exists.
QByteArray cmdline(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool gone(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return true;
    const QByteArray s = f.readAll();
    // A zombie has ended but keeps its /proc entry until its parent collects it. Without this
    // check the wait in stopPublisher would run its full five seconds.
    return s.contains("State:\tZ");
}

// Blocks until the script ends or the time is up. The exit code is -1 after a timeout, a crash or
// a failed start, and the output is returned in each case.
QString runScript(const QStringList& args, int timeoutMs, int* exitCode) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (QFileInfo::exists(clipDir() + QStringLiteral("/clips.stamp")))
        env.insert(QStringLiteral("LT_STREAM_CLIPS"), clipDir());
    env.insert(QStringLiteral("LT_STREAM_OWNER_PID"), QString::number(QCoreApplication::applicationPid()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        *exitCode = -1;
    } else {
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    return QString::fromLocal8Bit(p.readAll());
}

}  // namespace

VideoServer::VideoServer() {
    // QTemporaryDir does not create missing parent folders.
    QDir().mkpath(QStringLiteral(LT_BINARY_DIR "/streaming"));
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral(LT_BINARY_DIR "/streaming/video-XXXXXX"));
    port_ = freePort();
}

VideoServer::~VideoServer() {
    stopOwnPublishers();
    stop();
}

QString VideoServer::missing() { return StreamingPeer::missing(); }

QString VideoServer::url(const QString& app) const {
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(port_).arg(app);
}

bool VideoServer::start(const QStringList& apps) {
    error_.clear();
    int code = 0;
    const QString out = runScript(
        QStringList{kScripts + QStringLiteral("start.sh"), dir_->path(), QString::number(port_)} + apps,
        90'000, &code);
    running_ = code == 0;
    if (!running_) error_ = QStringLiteral("start.sh failed (%1):\n").arg(code) + out;
    return running_;
}

void VideoServer::stop() {
    int code = 0;
    runScript({kScripts + QStringLiteral("stop.sh"), dir_->path()}, 30'000, &code);
    running_ = false;
}

bool VideoServer::stopPublisher(const QString& stream) {
    QFile f(dir_->path() + QStringLiteral("/pids"));
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("no pids file");
        return false;
    }
    // The slash and the ending make the match exact: "/myvideo.flv" is found neither in
    // "/myvideo1.flv" nor in "/othermyvideo.flv".
    const QByteArray clip = '/' + stream.toUtf8() + ".flv";
    for (const QByteArray& line : f.readAll().split('\n')) {
        bool ok = false;
        const qint64 pid = line.trimmed().toLongLong(&ok);
        if (!ok) continue;
        const QByteArray cmd = cmdline(pid);
        // Only a publisher that start.sh made for this folder.
        if (!cmd.startsWith("ffmpeg") || !cmd.contains(clip) || !cmd.contains(dir_->path().toUtf8()))
            continue;
        ::kill(pid_t(pid), SIGTERM);
        QDeadlineTimer deadline(5000);
        while (!gone(pid) && !deadline.hasExpired()) QThread::msleep(20);
        if (!gone(pid)) ::kill(pid_t(pid), SIGKILL);
        return true;
    }
    error_ = QStringLiteral("no publisher of ") + stream;
    return false;
}

bool VideoServer::publish(const QString& app, const QString& stream) {
    const QString progress = dir_->path() + QStringLiteral("/own-%1-%2.txt").arg(app, stream);
    // A progress file left by an earlier publish of the same name would make the new process look
    // live at once.
    QFile::remove(progress);
    auto* p = new QProcess;
    own_.append(p);
    // Runs in the child before ffmpeg starts: the kernel then kills it if the test process dies
    // without reaching the destructor.
    p->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(dir_->path() + QStringLiteral("/own-%1-%2.log").arg(app, stream));
    p->start(QStringLiteral("ffmpeg"),
             {"-nostdin", "-hide_banner", "-loglevel", "warning", "-re", "-stream_loop", "-1", "-i",
              clipDir() + u'/' + stream + QStringLiteral(".flv"), "-progress", progress, "-map", "0:v", "-c",
              "copy", "-f", "flv", url(app) + u'/' + stream});
    QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        if (p->state() == QProcess::NotRunning) {
            error_ = QStringLiteral("ffmpeg publishing %1/%2 exited").arg(app, stream);
            return false;
        }
        QFile f(progress);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains("frame=")) {
            f.seek(0);
            // ffmpeg writes lines such as "frame=12"; the number after the six characters must be
            // above 0, since "frame=0" means nothing has been sent yet.
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("frame=") && line.mid(6).toInt() > 0) return true;
        }
        // Paces the loop and also lets QProcess notice an exit, which the state check above relies
        // on.
        p->waitForFinished(100);
    }
    error_ = QStringLiteral("ffmpeg publishing %1/%2 did not go live").arg(app, stream);
    return false;
}

void VideoServer::stopOwnPublishers() {
    for (QProcess* p : std::as_const(own_)) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        delete p;
    }
    own_.clear();
}

}  // namespace lt::test
