/*
 * Runs the streaming servers as outside processes through start.sh and stop.sh, which share a
 * temporary folder whose path is passed to both. start() picks a port, runs the script and retries
 * on another port when the script exits with 1. The folder's existence, not running_, tells stop()
 * that there may be something to shut down, so a failed start is cleaned up too.
 */
#include "support/media/streaming_peer.h"

#include "support/media/test_clips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>

namespace lt::test {

namespace {

const QString kScripts = QStringLiteral(LT_SOURCE_DIR "/tools/streaming/");

// Binding to port 0 lets the system choose. The listener closes on return, which frees the port
// for nginx; 0 means that listening failed.
quint16 freePort() {
    QTcpServer s;
    if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
    return s.serverPort();
}

}  // namespace

StreamingPeer::~StreamingPeer() { stop(); }

QString StreamingPeer::missing() {
    const bool nginx = !QStandardPaths::findExecutable(QStringLiteral("nginx")).isEmpty() ||
                       QFileInfo(QStringLiteral("/usr/sbin/nginx")).isExecutable();
    if (!nginx) return QStringLiteral("nginx is not installed");
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so")) &&
        !QFileInfo::exists(QStringLiteral("/usr/share/nginx/modules/ngx_rtmp_module.so")))
        return QStringLiteral("nginx's RTMP module (libnginx-mod-rtmp) is not installed");
    return {};
}

bool StreamingPeer::start(const QStringList& apps) {
    // A second start() replaces the earlier peers, whose folder path is needed to stop them and
    // would be lost once dir_ is reassigned.
    stop();
    error_.clear();
    QDir().mkpath(QStringLiteral(LT_BINARY_DIR "/streaming"));
    dir_ = std::make_unique<QTemporaryDir>(QStringLiteral(LT_BINARY_DIR "/streaming/peer-XXXXXX"));
    if (!dir_->isValid()) {
        error_ = QStringLiteral("cannot make a folder for the streaming peers: ") + dir_->errorString();
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The clip folder is passed on only when its stamp file exists; otherwise the variable is not
    // set here.
    if (QFileInfo::exists(clipDir() + QStringLiteral("/clips.stamp")))
        env.insert(QStringLiteral("LT_STREAM_CLIPS"), clipDir());
    env.insert(QStringLiteral("LT_STREAM_OWNER_PID"), QString::number(QCoreApplication::applicationPid()));

    // A port found free may be taken before nginx binds it; another one is tried then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        if (port_ == 0) {
            error_ = QStringLiteral("no free loopback port");
            return false;
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(
            QStringLiteral("bash"),
            QStringList{kScripts + QStringLiteral("start.sh"), dir_->path(), QString::number(port_)} + apps);
        // On a timeout the output is collected before stop() runs. stop() leaves error_ alone, so
        // the caller still gets the message.
        if (!p.waitForFinished(90'000)) {
            p.kill();
            p.waitForFinished(5'000);
            error_ = QStringLiteral("start.sh did not finish:\n") + QString::fromLocal8Bit(p.readAll());
            stop();
            return false;
        }
        if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            running_ = true;
            return true;
        }
        error_ =
            QStringLiteral("start.sh failed (%1):\n").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
        // Only exit code 1 leads to another attempt with a new port; other codes end the start at
        // once. After three failures error_ holds the output of the last one.
        if (p.exitCode() != 1) return false;
    }
    return false;
}

void StreamingPeer::stop() {
    // Without a folder nothing was started, so repeated calls and the destructor do nothing here.
    if (!dir_) return;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("bash"), QStringList{kScripts + QStringLiteral("stop.sh"), dir_->path()});
    if (!p.waitForFinished(30'000)) p.kill();
    p.waitForFinished(5'000);
    running_ = false;
    // Must come after stop.sh has run, because resetting dir_ deletes the folder that the script
    // is given.
    dir_.reset();
}

QString StreamingPeer::baseUrl() const { return QStringLiteral("rtmp://127.0.0.1:%1/").arg(port_); }

QString StreamingPeer::url(const QString& app) const { return baseUrl() + app; }

QString StreamingPeer::dir() const { return dir_ ? dir_->path() : QString(); }

}  // namespace lt::test
