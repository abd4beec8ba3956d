#pragma once
// A client connection to an RTMP application ("rtmp://host[:port]/app[/instance]") on the event
// loop: plain handshake, connect with extra arguments, streams and remote shared objects over it.
//
// Every attempt (connectTo) gets a new generation number and ends with exactly one of the status
// codes NetConnection.Connect.Failed (before success: refused, unreachable, bad address, protocol
// error, or no success within connectTimeout()), NetConnection.Connect.Rejected (the server
// refused the connect), or NetConnection.Connect.Closed (after success: close(), the server
// closed, or the socket failed). Status events caused by a call are delivered after the call
// returns, never inside it. Do not delete a Connection from one of its own signals; use
// deleteLater().
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"
#include "platform/rtmp/status.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <optional>

class QTcpSocket;

namespace lt::rtmp {

class Stream;
class SharedObject;

class Connection : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Connected };
    Q_ENUM(State)

    // From connectTo until the server's answer to connect: TCP connect, handshake and reply.
    static constexpr int DefaultConnectTimeoutMs = 10000;
    static constexpr quint16 DefaultPort = 1935;
    // Bytes waiting to be written beyond which the peer is taken as gone (it does not read).
    static constexpr qint64 MaxWriteBacklog = 1024 * 1024;
    // Bytes taken from the socket and handled in one turn of the event loop; the rest waits.
    static constexpr qint64 MaxReadPerTurn = 256 * 1024;
    // What the socket buffers ahead of us.
    static constexpr qint64 ReadBufferSize = 1024 * 1024;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;  // drops the socket; emits nothing

    // Closes any current attempt (its Closed event comes first), then connects. The extra
    // arguments follow the command object of connect, converted as AmfValue::fromVariant.
    void connectTo(const QString& url, const QVariantList& args = {});
    void close();

    State state() const { return state_; }
    bool isConnected() const { return state_ == State::Connected; }
    quint64 generation() const { return generation_; }
    QString url() const { return url_; }

    // Bytes written but not yet taken by the system, now and at most during the current attempt.
    qint64 writeBacklog() const;
    qint64 peakWriteBacklog() const { return peakBacklog_; }
    // Shared-object events decoded during the current attempt (messages for objects not joined
    // are dropped before their events are read).
    quint64 sharedObjectEventsDecoded() const { return soEventsDecoded_; }
    quint64 sharedObjectEventsRefused() const { return soEventsRefused_; }  // over an object's string cap

    void setConnectTimeout(int ms) { connectTimeoutMs_ = ms; }
    int connectTimeout() const { return connectTimeoutMs_; }

    // The parts of an address: host, port, application ("app" or "app/instance").
    struct Address {
        QString host;
        quint16 port = DefaultPort;
        QString app;
    };
    static std::optional<Address> parseUrl(const QString& url);

signals:
    void status(const lt::rtmp::Status& status);
    // The server called a method of the client on the connection (the command object left out).
    void serverCall(const QString& method, const QVariantList& args);

private:
    friend class Stream;
    friend class SharedObject;

    void onSocketConnected();
    void onReadyRead();
    void readSome();
    void readOnce();
    void onSocketFailed();
    void onTimeout();

    void sendConnect();
    void handleMessage(const RtmpMessage& m);
    void handleCommand(const RtmpMessage& m, const Command& c);
    void handleAggregate(const RtmpMessage& m);
    void maybeAcknowledge();
    void finish(Status s);
    void report(const Status& s);
    void send(const RtmpMessage& m);
    double nextTransaction() { return nextTransaction_++; }

    // For Stream and SharedObject.
    void requestStream(Stream* stream);
    void forgetStream(Stream* stream);
    void sendStreamCommand(quint32 streamId, const QString& name, const AmfList& args);
    void sendDeleteStream(quint32 streamId);
    void sendBufferLength(quint32 streamId, quint32 ms);
    bool attachSharedObject(SharedObject* so);
    void detachSharedObject(SharedObject* so);
    void sendSharedObject(const SharedObjectMessage& message);

    // Counts public calls in progress, so that their events are posted rather than emitted.
    struct CallGuard {
        explicit CallGuard(Connection* c) : c(c) { ++c->inCall_; }
        ~CallGuard() { --c->inCall_; }
        Connection* c;
    };

    State state_ = State::Idle;
    quint64 generation_ = 0;
    QString url_;
    Address address_;
    QVariantList connectArgs_;
    int connectTimeoutMs_ = DefaultConnectTimeoutMs;
    int inCall_ = 0;

    QTcpSocket* socket_ = nullptr;
    QTimer timer_;
    QElapsedTimer epoch_;
    HandshakeReader handshake_{HandshakeReader::Side::Client};

    ChunkDecoder decoder_;
    ChunkEncoder encoder_;
    quint64 bytesIn_ = 0;
    quint64 lastAck_ = 0;
    quint32 ackWindow_ = 0;          // announced by the server: acknowledge after this many bytes
    quint32 sentAckWindow_ = 0;      // the window we told the server
    QSet<quint32> answeredWindows_;  // peer-bandwidth windows answered on this attempt
    qint64 peakBacklog_ = 0;
    bool writeBroken_ = false;  // over the backlog: nothing more is written, the attempt ends
    bool readPosted_ = false;   // a read of what is left is queued
    quint64 soEventsDecoded_ = 0;
    quint64 soEventsRefused_ = 0;

    double nextTransaction_ = 2;
    QHash<qint64, QPointer<Stream>> creating_;  // createStream transaction -> stream
    QHash<quint32, QPointer<Stream>> streams_;  // message stream id -> stream
    QHash<QString, QPointer<SharedObject>> sharedObjects_;
};

}  // namespace lt::rtmp
