#pragma once
// An RTMP peer on 127.0.0.1 that misbehaves on purpose, for hardening tests. It does the handshake
// and accepts connect, answers createStream and play, and then does what its mode says. Every flood
// is bounded in messages and stops when the client goes. One client at a time.
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"

#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace lt::rtmp::test {

class HostileRtmpPeer : public QObject {
    Q_OBJECT
public:
    enum class Mode {
        Polite,            // accepts, answers, sends nothing unasked
        PingFlood,         // ping requests
        AckFlood,          // a window of 1 byte, then a flood of small messages to acknowledge
        BandwidthFlood,    // Set Peer Bandwidth, switching between two windows
        HugeSharedObject,  // one shared-object message of 5-byte events, as large as a message gets
        HugeKeyframes,     // after play: keyframes of keyframeBytes each
        DropAtRandom,      // closes the connection after a random number of bytes of its answer
        CallFlood,         // after the use success: messages of many calls, one every call period
    };

    explicit HostileRtmpPeer(QObject* parent = nullptr);
    ~HostileRtmpPeer() override;

    bool listen();
    QString url(const QString& app = QStringLiteral("live1")) const;

    void setMode(Mode mode) { mode_ = mode; }
    // A peer that does not read: the client's writes pile up on its side.
    void setReads(bool reads) { reads_ = reads; }
    void setFloodMessages(int n) { floodLimit_ = n; }
    void setSharedObjectName(const QString& name) { soName_ = name; }
    void setSharedObjectBytes(int bytes) { soBytes_ = bytes; }
    void setKeyframes(int count, int bytes) {
        keyframes_ = count;
        keyframeBytes_ = bytes;
    }
    void setSeed(quint32 seed) { rng_.seed(seed); }
    // CallFlood: each message holds `calls` calls of `method` on the shared object, with one text
    // argument each, textOf(k) for the k-th call of the session; a message every periodMs, at most
    // setFloodMessages() messages.
    void setCalls(const QString& method, int calls, int periodMs, std::function<QString(qint64 k)> textOf) {
        callMethod_ = method;
        callsPerMessage_ = calls;
        callPeriodMs_ = periodMs;
        callText_ = std::move(textOf);
    }
    // One shared-object message now, of one call of method per text.
    void sendCalls(const QString& method, const QStringList& texts);

    // What happened.
    int sessions() const { return sessions_; }
    bool clientConnected() const { return socket_ != nullptr; }
    int floodSent() const { return floodSent_; }
    bool floodDone() const { return floodSent_ >= floodLimit_; }
    bool hugeMessageSent() const { return hugeSent_; }
    int keyframesSent() const { return keyframesSent_; }
    // Messages of the client, while the peer reads.
    int windowAckSizesReceived() const { return windowAcks_; }
    int acknowledgementsReceived() const { return acks_; }
    int pingResponsesReceived() const { return pings_; }
    qint64 dropAfter() const { return dropAfter_; }  // bytes of the last dropped session

    // Sends a call of "method" to the client (a marker that what came before was handled).
    void callClient(const QString& method);

signals:
    void sessionEnded();

private:
    void onConnection();
    void onReadyRead();
    void onGone();
    void handle(const RtmpMessage& m);
    void sendRaw(const QByteArray& bytes);
    void send(const RtmpMessage& m);
    void startMode();
    void floodTick();

    QTcpServer* server_ = nullptr;
    QPointer<QTcpSocket> socket_;
    Mode mode_ = Mode::Polite;
    bool reads_ = true;
    HandshakeReader handshake_{HandshakeReader::Side::Server};
    ChunkDecoder decoder_;
    ChunkEncoder encoder_;
    QTimer flood_;
    int floodLimit_ = 200000;
    int floodSent_ = 0;
    QString soName_ = QStringLiteral("so");
    int soBytes_ = int(MaxMessageLength);
    bool hugeSent_ = false;
    int keyframes_ = 10;
    int keyframeBytes_ = 4 * 1024 * 1024;
    int keyframesSent_ = 0;
    int sessions_ = 0;
    int windowAcks_ = 0;
    int acks_ = 0;
    int pings_ = 0;
    qint64 dropAfter_ = -1;
    qint64 sentInSession_ = 0;
    QRandomGenerator rng_{1};
    QString callMethod_;
    int callsPerMessage_ = 0;
    int callPeriodMs_ = 200;
    std::function<QString(qint64)> callText_;
    qint64 callsSent_ = 0;
};

}  // namespace lt::rtmp::test
