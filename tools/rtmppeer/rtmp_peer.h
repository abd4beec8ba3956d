#pragma once
// A small RTMP server on 127.0.0.1 for tests and the simulator's card channel: handshake, connect (accepted,
// rejected or left unanswered), createStream, play with synthetic media, closeStream/deleteStream, and remote
// shared objects (use, release, change, clear, status, send message). It records what clients
// sent so that tests can check it. Several clients may be connected at once; the actions below
// go to every client that has joined the shared object or plays the stream named.
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace lt::rtmp::test {

class TestRtmpSession;

class TestRtmpServer : public QObject {
    Q_OBJECT
public:
    enum class ConnectReply { Accept, Reject, Ignore };

    struct ConnectRecord {
        QString app;
        QString tcUrl;
        QVariantMap commandObject;
        QVariantList extraArgs;
    };
    struct PlayRecord {
        quint32 streamId = 0;
        QString name;
        double start = 0;
    };
    struct BufferLengthRecord {
        quint32 streamId = 0;
        quint32 ms = 0;
    };

    explicit TestRtmpServer(QObject* parent = nullptr);
    ~TestRtmpServer() override;

    bool listen();                // 127.0.0.1, a free port
    bool listenOn(quint16 port);  // 127.0.0.1, that port
    quint16 port() const;
    QString url(const QString& app) const;  // "rtmp://127.0.0.1:<port>/<app>"

    // Behaviour, for sessions that start afterwards unless said otherwise.
    void setConnectReply(ConnectReply reply) { connectReply_ = reply; }
    void setSilent(bool silent) { silent_ = silent; }       // accept TCP, answer nothing at all
    void setChunkSize(quint32 size) { chunkSize_ = size; }  // announced before the connect reply
    void setAckWindow(quint32 window) { ackWindow_ = window; }
    void addStream(const QString& name) { streams_.insert(name); }  // other names: StreamNotFound
    void setFramesPerPlay(int frames) { framesPerPlay_ = frames; }  // video+audio pairs after Play.Start
    void setFrameBytes(int bytes) { frameBytes_ = bytes; }
    void setTimestampBase(quint32 base) { timestampBase_ = base; }  // first media timestamp of a play
    // Applications served: a connect to any other is rejected. Empty (the default): every one.
    void setApplications(const QStringList& apps) { applications_ = apps; }
    // Called when a client of the application joins the shared object, after the use success: a
    // message (method and arguments) sent to that client alone, or nothing.
    struct JoinMessage {
        QString method;
        QVariantList args;
    };
    using JoinHandler = std::function<std::optional<JoinMessage>(const QString& app, const QString& name)>;
    void setJoinHandler(JoinHandler handler) { joinHandler_ = std::move(handler); }

    // Actions on connected clients.
    void sendMedia(const QString& streamName, int frames);
    void sendStreamStatus(const QString& streamName, const QString& code,
                          const QString& level = QStringLiteral("status"));
    void sendStreamEvent(const QString& streamName, UserControlEvent event);
    void sendToSharedObject(const QString& name, const QString& method, const QVariantList& args);
    // The same, only to the clients connected to that application.
    void sendToSharedObject(const QString& app, const QString& name, const QString& method,
                            const QVariantList& args);
    void setSharedObjectProperty(const QString& name, const QString& key, const QVariant& value);
    void removeSharedObjectProperty(const QString& name, const QString& key);
    void clearSharedObject(const QString& name);
    void sendSharedObjectStatus(const QString& name, const QString& code, const QString& level);
    void callClient(const QString& method, const QVariantList& args);
    void sendConnectionStatus(const QString& code, const QString& level = QStringLiteral("status"));
    void sendPing(quint32 timestamp);
    void sendMessage(const RtmpMessage& message);  // as given, e.g. a malformed one
    void disconnectClients();

    // What clients sent.
    int sessionCount() const;
    QList<ConnectRecord> connects() const { return connects_; }
    QList<PlayRecord> plays() const { return plays_; }
    QList<quint32> closedStreams() const { return closedStreams_; }
    QList<quint32> deletedStreams() const { return deletedStreams_; }
    QStringList sharedObjectUses() const { return uses_; }
    QStringList sharedObjectReleases() const { return releases_; }
    QList<quint32> acknowledgements() const { return acks_; }
    QList<quint32> pingResponses() const { return pingResponses_; }
    QList<BufferLengthRecord> bufferLengths() const { return bufferLengths_; }
    QList<quint32> clientWindowAckSizes() const { return clientWindows_; }
    quint64 bytesSentAfterHandshake() const;  // by the newest session

    // The synthetic media bodies: FLV tag bodies that name their stream and frame index.
    static QByteArray videoBody(const QString& streamName, int index, int bytes);
    static QByteArray audioBody(const QString& streamName, int index, int bytes);
    struct MediaMark {
        QString streamName;
        int index = -1;
    };
    static std::optional<MediaMark> parseBody(const QByteArray& body);

signals:
    void sessionOpened();
    void sessionClosed();
    void connectReceived();
    void playReceived();
    void closeStreamReceived();
    void deleteStreamReceived();
    void sharedObjectUsed(const QString& name);
    void sharedObjectReleased(const QString& name);
    void acknowledgementReceived(quint32 sequence);
    void pingResponseReceived(quint32 timestamp);

private:
    friend class TestRtmpSession;

    struct SharedObjectState {
        quint32 version = 0;
        QList<QPair<QString, QVariant>> data;
        QSet<TestRtmpSession*> members;
    };

    QList<TestRtmpSession*> liveSessions() const;
    void sendSharedObjectEvents(const QString& name, const QList<SharedObjectEvent>& events);

    QTcpServer* server_ = nullptr;
    QList<QPointer<TestRtmpSession>> sessions_;
    ConnectReply connectReply_ = ConnectReply::Accept;
    bool silent_ = false;
    quint32 chunkSize_ = DefaultChunkSize;
    quint32 ackWindow_ = 2500000;
    QSet<QString> streams_;
    int framesPerPlay_ = 3;
    int frameBytes_ = 300;
    quint32 timestampBase_ = 0;
    QHash<QString, SharedObjectState> sharedObjects_;
    QStringList applications_;
    JoinHandler joinHandler_;

    QList<ConnectRecord> connects_;
    QList<PlayRecord> plays_;
    QList<quint32> closedStreams_;
    QList<quint32> deletedStreams_;
    QStringList uses_;
    QStringList releases_;
    QList<quint32> acks_;
    QList<quint32> pingResponses_;
    QList<BufferLengthRecord> bufferLengths_;
    QList<quint32> clientWindows_;
};

}  // namespace lt::rtmp::test
