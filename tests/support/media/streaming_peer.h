#pragma once
// The streaming test peers (nginx with its RTMP module, ffmpeg publishers of the test clips) run by
// tools/streaming/start.sh on a free loopback port, with their files under the build tree, and stopped
// by PID when the fixture goes (or, should the test die, when its process is gone).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace lt::test {

class StreamingPeer {
public:
    StreamingPeer() = default;
    ~StreamingPeer();
    StreamingPeer(const StreamingPeer&) = delete;
    StreamingPeer& operator=(const StreamingPeer&) = delete;

    // Why the peers cannot run here (nginx or its RTMP module not installed); empty when they can.
    static QString missing();

    // Starts nginx with the given video applications (empty: start.sh's default list) and publishes
    // myvideo3, myvideo2, myvideo, myvideo1 and myvideo5 in each; returns once all are live.
    bool start(const QStringList& apps = {});
    void stop();
    bool isRunning() const { return running_; }

    quint16 port() const { return port_; }
    QString baseUrl() const;                  // "rtmp://127.0.0.1:<port>/"
    QString url(const QString& app) const;    // "rtmp://127.0.0.1:<port>/<app>"
    QString dir() const;                      // the peers' config, pids and logs
    QString error() const { return error_; }  // output of a failed start

private:
    std::unique_ptr<QTemporaryDir> dir_;
    quint16 port_ = 0;
    bool running_ = false;
    QString error_;
};

}  // namespace lt::test

// In a test function: skips when the peers cannot run here, fails when they do not start.
#define LT_START_STREAMING_PEER(peer, ...)                                 \
    do {                                                                   \
        const QString ltWhyMissing = ::lt::test::StreamingPeer::missing(); \
        if (!ltWhyMissing.isEmpty()) QSKIP(qPrintable(ltWhyMissing));      \
        QVERIFY2((peer).start(__VA_ARGS__), qPrintable((peer).error()));   \
    } while (false)
