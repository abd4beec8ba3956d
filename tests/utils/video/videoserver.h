#pragma once
// The streaming peers for the live-video tests, on one loopback port kept for every start, so that a
// pane's retry finds the server again at the same address: nginx with its RTMP module and the
// publishers of tools/streaming/start.sh, plus publishers of our own for one application. Every
// process is stopped by its PID when the fixture goes (start.sh's watcher and a parent-death signal
// stop them should the test die).
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QProcess;

namespace lt::test {

class VideoServer {
public:
    VideoServer();
    ~VideoServer();
    VideoServer(const VideoServer&) = delete;
    VideoServer& operator=(const VideoServer&) = delete;

    static QString missing();  // why the peers cannot run here; empty when they can

    // start.sh on port(); the applications as start.sh takes them (empty: its default list).
    bool start(const QStringList& apps = {});
    void stop();  // stop.sh: nginx and every publisher of start.sh
    bool isRunning() const { return running_; }

    // Stops start.sh's publisher of that stream (it publishes into every application).
    bool stopPublisher(const QString& stream);
    // Publishes the test clip of that stream into one application until stopped; returns once live.
    bool publish(const QString& app, const QString& stream);
    void stopOwnPublishers();

    quint16 port() const { return port_; }
    QString url(const QString& app) const;  // "rtmp://127.0.0.1:<port>/<app>"
    QString dir() const { return dir_->path(); }
    QString error() const { return error_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    quint16 port_ = 0;
    bool running_ = false;
    QString error_;
    QList<QProcess*> own_;
};

}  // namespace lt::test

#define LT_REQUIRE_VIDEO_SERVER()                                 \
    do {                                                          \
        const QString ltWhy = ::lt::test::VideoServer::missing(); \
        if (!ltWhy.isEmpty()) QSKIP(qPrintable(ltWhy));           \
    } while (false)
