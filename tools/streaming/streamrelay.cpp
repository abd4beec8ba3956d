/*
 * Accepts RTMP clients on the loopback address and gives each one a Session, which deletes itself
 * when its socket closes. Client bytes pass through the handshake, then the chunk decoder, and the
 * commands found there are answered locally or, for play, open a Connection to the upstream.
 * Statuses and media from that upstream go back through the session's one encoder, relabelled with
 * the message stream id the client played on. That id is also the key under which the upstream is
 * kept until the stream is closed, played again or the client leaves.
 */
#include "streaming/streamrelay.h"

#include "platform/rtmp/connection.h"
#include "platform/rtmp/protocol.h"
#include "platform/rtmp/status.h"
#include "platform/rtmp/stream.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTcpSocket>
#include <QUrl>
#include <QtDebug>

namespace lt::streaming {

using namespace lt::rtmp;

class StreamRelay::Session : public QObject {
public:
    Session(StreamRelay* relay, QTcpSocket* socket, int number)
        : QObject(relay), relay_(relay), socket_(socket), number_(number) {
        // Takes the socket over from the server, so that it is deleted together with the session.
        socket->setParent(this);
        clock_.start();
        connect(socket, &QTcpSocket::readyRead, this, &Session::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &Session::end);
    }

private:
    // One played stream's upstream side. The stream stays null until the connection reports
    // success.
    struct Upstream {
        Connection* connection = nullptr;
        Stream* stream = nullptr;
    };

    // Upstream media can still arrive while the client's socket is closing; such messages are
    // dropped before they reach the encoder.
    void send(const RtmpMessage& m) {
        if (socket_->state() == QAbstractSocket::ConnectedState) socket_->write(encoder_.encode(m));
    }
    void reply(const QString& name, double txn, const AmfList& args, quint32 streamId = 0) {
        send(makeCommand(Command{name, txn, args}, streamId, streamId == 0 ? 3 : 5));
    }
    static AmfValue info(const QString& code, const QString& level, const QString& description) {
        AmfValue o = AmfValue::object();
        o.append(QStringLiteral("level"), level);
        o.append(QStringLiteral("code"), code);
        o.append(QStringLiteral("description"), description);
        return o;
    }

    void onReadyRead() {
        QByteArray data = socket_->readAll();
        if (!handshake_.isDone()) {
            QByteArray reply;
            const auto r = handshake_.feed(data, reply, quint32(clock_.elapsed()));
            if (!reply.isEmpty()) socket_->write(reply);
            // Once the handshake is done control falls through instead of returning, because the
            // same read may already carry the client's first chunks.
            if (r != HandshakeReader::Result::Done) return;
        }
        decoder_.feed(data);
        RtmpMessage m;
        // One read can hold several messages or only part of one, so messages are taken until the
        // decoder asks for more; the rest waits for the next readyRead.
        for (;;) {
            const ChunkDecoder::Result r = decoder_.next(m);
            if (r == ChunkDecoder::Result::NeedMore) return;
            if (r == ChunkDecoder::Result::Error) {
                qWarning("relay: chunk stream broken: %s", qUtf8Printable(decoder_.error()));
                // Message boundaries cannot be found again after a framing error. Aborting emits
                // disconnected, which runs end().
                socket_->abort();
                return;
            }
            if (m.type == MessageType::CommandAmf0)
                if (const auto c = parseCommand(m.payload)) onCommand(m.streamId, *c);
        }
    }

    void onCommand(quint32 msid, const Command& c) {
        if (c.name == QLatin1String("connect")) {
            app_ = c.args.value(0).property(u"app").toString();
            emit relay_->clientConnected(number_, app_);
            // The announcement must leave before the encoder switches: the client has to know of
            // 4096-byte chunks before it receives one.
            send(makeSetChunkSize(4096));
            encoder_.setChunkSize(4096);
            AmfValue props = AmfValue::object();
            props.append(QStringLiteral("fmsVer"), QStringLiteral("FMS/3,0,1,123"));
            reply(QStringLiteral("_result"), c.transactionId,
                  {props, info(QStringLiteral("NetConnection.Connect.Success"), QStringLiteral("status"),
                               QStringLiteral("Connection succeeded."))});
        } else if (c.name == QLatin1String("createStream")) {
            // Ids count up from 1 and are not reused within a session; 0 stands for the connection
            // itself. Two createStream commands get 1 and 2.
            reply(QStringLiteral("_result"), c.transactionId,
                  {AmfValue::null(), AmfValue(double(nextStreamId_++))});
        } else if (c.name == QLatin1String("play")) {
            play(msid, c.args.value(1).toString());
        } else if (c.name == QLatin1String("closeStream")) {
            // closeStream means the stream it arrives on, while deleteStream names its target in
            // the argument after the command object.
            drop(msid);
        } else if (c.name == QLatin1String("deleteStream")) {
            drop(quint32(c.args.value(1).toNumber()));
        }
    }

    // Starts an upstream connection for one client stream. A second play on the same id replaces
    // the first, whose upstream is dropped. Relies on connect having set app_, which becomes part
    // of the upstream address.
    void play(quint32 msid, const QString& name) {
        drop(msid);
        emit relay_->played(number_, app_, name);
        Upstream up;
        up.connection = new Connection(this);
        // Entered before connecting, since the status handler looks its entry up by id.
        ups_.insert(msid, up);
        connect(up.connection, &Connection::status, this, [this, msid, name](const Status& s) {
            Upstream& u = ups_[msid];
            if (s.code == QLatin1String(StatusCode::ConnectSuccess)) {
                u.stream = new Stream(u.connection, u.connection);
                connect(u.stream, &Stream::status, this, [this, msid](const Status& st) {
                    if (!st.info.isEmpty())  // the server's own, not the client's buffer events
                        reply(QStringLiteral("onStatus"), 0,
                              {AmfValue::null(), AmfValue::fromVariant(st.info)}, msid);
                });
                // The stream's signals are connected before its play() call below, so that its
                // first statuses and frames are not missed.
                connect(u.stream, &Stream::videoMessage, this,
                        [this, msid](quint32 ts, const QByteArray& body) {
                            // Gives each stream's video and audio their own chunk stream: 8 and 9
                            // for id 1, 10 and 11 for id 2. Starting at 6 keeps them clear of the
                            // 3 and 5 used by reply().
                            send(RtmpMessage{6 + 2 * msid, MessageType::Video, msid, ts, body});
                        });
                connect(u.stream, &Stream::audioMessage, this,
                        [this, msid](quint32 ts, const QByteArray& body) {
                            send(RtmpMessage{7 + 2 * msid, MessageType::Audio, msid, ts, body});
                        });
                u.stream->play(name);
            } else {
                emit relay_->upstreamLost(number_, app_, name, s.code);
                // Any connection status other than success ends up here. The socket may close at
                // once and run end() inside this handler, so the objects involved are released
                // with deleteLater().
                socket_->disconnectFromHost();  // the upstream went: so does the client
            }
        });
        up.connection->connectTo(relay_->upstream_ + app_);
    }

    // Does nothing for an id without an upstream, because take() then yields a null connection.
    // Disconnecting first keeps the status handler from running later and re-creating the entry
    // through ups_[msid].
    void drop(quint32 msid) {
        const Upstream up = ups_.take(msid);
        if (up.connection) {
            up.connection->disconnect(this);
            up.connection->deleteLater();
        }
    }

    void end() {
        // keys() returns a copy, so drop() can remove entries during the loop.
        for (quint32 id : ups_.keys()) drop(id);
        deleteLater();
    }

    StreamRelay* relay_;
    QTcpSocket* socket_;
    int number_;
    QElapsedTimer clock_;
    HandshakeReader handshake_{HandshakeReader::Side::Server};
    ChunkDecoder decoder_;
    ChunkEncoder encoder_;
    QString app_;
    quint32 nextStreamId_ = 1;
    QHash<quint32, Upstream> ups_;
};

StreamRelay::StreamRelay(QString upstream, QObject* parent)
    : QObject(parent), upstream_(std::move(upstream)) {
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal may stand for several waiting sockets, so the queue is emptied.
        // The session needs no pointer here, being a child of the relay.
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            new Session(this, s, ++clients_);
        }
    });
}

StreamRelay::~StreamRelay() = default;

bool StreamRelay::listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

QString StreamRelay::baseUrl() const {
    return QStringLiteral("rtmp://127.0.0.1:%1/").arg(server_.serverPort());
}

QString StreamRelay::url(const QString& app) const { return baseUrl() + app; }

// Port 0 and a missing port, which QUrl reports as -1, are both refused. So is a path beyond a
// single slash, as the application name is appended to the result.
QString StreamRelay::normalisedUpstream(const QString& text) {
    const QUrl u(text, QUrl::StrictMode);
    if (!u.isValid() || u.scheme() != QLatin1String("rtmp") || u.host().isEmpty() || u.port() <= 0 ||
        !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment() ||
        (!u.path().isEmpty() && u.path() != QLatin1String("/")))
        return {};
    return QStringLiteral("rtmp://%1:%2/").arg(u.host()).arg(u.port());
}

}  // namespace lt::streaming
