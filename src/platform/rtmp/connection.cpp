#include "platform/rtmp/connection.h"

#include "platform/rtmp/shared_object.h"
#include "platform/rtmp/stream.h"

#include "platform/rtmp/logging.h"
#include <QTcpSocket>
#include <QUrl>

#include <QtDebug>
#include <QtEndian>

namespace lt::rtmp {

namespace {

constexpr quint32 CommandChunkStream = 3;
constexpr double ConnectTransaction = 1;

Status clientStatus(const char* code, const char* level, const QString& description) {
    Status s;
    s.code = QString::fromLatin1(code);
    s.level = QString::fromLatin1(level);
    s.description = description;
    return s;
}

Status statusFromInfo(const AmfValue& info) {
    Status s;
    s.info = info.toVariantMap();
    s.code = info.property(u"code").toString();
    s.level = info.property(u"level").toString();
    s.description = info.property(u"description").toString();
    return s;
}

bool isTerminalCode(const QString& code) {
    return code == QLatin1String(StatusCode::ConnectClosed) ||
           code == QLatin1String(StatusCode::ConnectFailed) ||
           code == QLatin1String(StatusCode::ConnectRejected);
}

}  // namespace

Connection::Connection(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, &Connection::onTimeout);
    epoch_.start();
}

Connection::~Connection() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
    for (const QPointer<Stream>& s : std::as_const(creating_))
        if (s) s->onDetached();
    for (const QPointer<Stream>& s : std::as_const(streams_))
        if (s) s->onDetached();
    for (const QPointer<SharedObject>& so : std::as_const(sharedObjects_))
        if (so) so->onDetached();
}

std::optional<Connection::Address> Connection::parseUrl(const QString& url) {
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().compare(QLatin1String("rtmp"), Qt::CaseInsensitive) != 0 ||
        u.host().isEmpty())
        return std::nullopt;
    Address a;
    a.host = u.host();
    const int port = u.port(DefaultPort);
    if (port <= 0 || port > 65535) return std::nullopt;
    a.port = quint16(port);
    QString path = u.path();
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (path.isEmpty()) return std::nullopt;
    a.app = path;
    if (u.hasQuery()) a.app += QLatin1Char('?') + u.query();
    return a;
}

void Connection::connectTo(const QString& url, const QVariantList& args) {
    CallGuard guard(this);
    if (state_ != State::Idle) close();
    ++generation_;
    url_ = url.trimmed();
    connectArgs_ = args;
    const auto address = parseUrl(url_);
    if (!address) {
        qWarning("rtmp: not an rtmp address: %s", qUtf8Printable(url_));
        Status s = clientStatus(StatusCode::ConnectFailed, "error", QStringLiteral("not an rtmp address"));
        s.generation = generation_;
        report(s);
        return;
    }
    address_ = *address;
    state_ = State::Connecting;
    handshake_.reset();
    decoder_.reset();
    encoder_.reset();
    bytesIn_ = lastAck_ = 0;
    ackWindow_ = sentAckWindow_ = 0;
    answeredWindows_.clear();
    peakBacklog_ = 0;
    writeBroken_ = false;
    readPosted_ = false;
    soEventsDecoded_ = 0;
    soEventsRefused_ = 0;
    nextTransaction_ = 2;

    socket_ = new QTcpSocket(this);
    socket_->setReadBufferSize(ReadBufferSize);
    QObject::connect(socket_, &QTcpSocket::connected, this, &Connection::onSocketConnected);
    QObject::connect(socket_, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    QObject::connect(socket_, &QTcpSocket::errorOccurred, this, &Connection::onSocketFailed);
    QObject::connect(socket_, &QTcpSocket::disconnected, this, &Connection::onSocketFailed);
    timer_.start(qMax(0, connectTimeoutMs_));
    qCDebug(lcRtmp, "rtmp: connecting to %s (attempt %llu)", qUtf8Printable(url_), qulonglong(generation_));
    socket_->connectToHost(address_.host, address_.port);
}

void Connection::close() {
    CallGuard guard(this);
    if (state_ == State::Idle) return;
    finish(clientStatus(StatusCode::ConnectClosed, "status", QStringLiteral("closed by the client")));
}

void Connection::report(const Status& s) {
    if (inCall_ > 0) {
        QMetaObject::invokeMethod(
            this, [this, s] { emit status(s); }, Qt::QueuedConnection);
    } else {
        emit status(s);
    }
}

void Connection::finish(Status s) {
    timer_.stop();
    if (QTcpSocket* sock = std::exchange(socket_, nullptr)) {
        // The old socket lives on its own until it is gone, whatever happens to this connection.
        sock->disconnect(this);
        sock->setParent(nullptr);
        if (sock->state() == QAbstractSocket::ConnectedState) {
            // Let what was written (a deleteStream, a release) go out before the socket closes.
            sock->disconnectFromHost();
            if (sock->state() != QAbstractSocket::UnconnectedState) {
                QObject::connect(sock, &QTcpSocket::disconnected, sock, &QObject::deleteLater);
                QTimer::singleShot(5000, sock, [sock] {
                    sock->abort();
                    sock->deleteLater();
                });
            } else {
                sock->deleteLater();
            }
        } else {
            sock->abort();
            sock->deleteLater();
        }
    }
    state_ = State::Idle;
    handshake_.reset();
    decoder_.reset();
    encoder_.reset();

    const auto creating = std::exchange(creating_, {});
    const auto streams = std::exchange(streams_, {});
    const auto sharedObjects = std::exchange(sharedObjects_, {});
    for (const QPointer<Stream>& st : creating)
        if (st) st->onDetached();
    for (const QPointer<Stream>& st : streams)
        if (st) st->onDetached();
    for (const QPointer<SharedObject>& so : sharedObjects)
        if (so) so->onDetached();

    s.generation = generation_;
    qCDebug(lcRtmp, "rtmp: %s: %s (%s)", qUtf8Printable(url_), qUtf8Printable(s.code),
            qUtf8Printable(s.description));
    report(s);
}

void Connection::onTimeout() {
    if (state_ != State::Connecting) return;
    finish(clientStatus(StatusCode::ConnectFailed, "error",
                        QStringLiteral("no answer within %1 ms").arg(connectTimeoutMs_)));
}

void Connection::onSocketFailed() {
    if (!socket_) return;
    const QString why = socket_->error() == QAbstractSocket::UnknownSocketError ||
                                socket_->error() == QAbstractSocket::RemoteHostClosedError
                            ? QStringLiteral("closed by the server")
                            : socket_->errorString();
    if (state_ == State::Connected)
        finish(clientStatus(StatusCode::ConnectClosed, "status", why));
    else
        finish(clientStatus(StatusCode::ConnectFailed, "error", why));
}

void Connection::onSocketConnected() {
    // Small command messages wait for an answer; Nagle plus a delayed ack would hold each one back.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_->write(HandshakeReader::start(quint32(epoch_.elapsed())));
}

qint64 Connection::writeBacklog() const { return socket_ ? socket_->bytesToWrite() : 0; }

void Connection::onReadyRead() {
    if (!readPosted_) readSome();
}

void Connection::readSome() {
    readPosted_ = false;
    if (!socket_ || writeBroken_) return;
    QPointer<Connection> self(this);
    const quint64 generation = generation_;
    readOnce();
    // What is left waits for the next turn, so that one flood cannot hold the display thread.
    if (self && generation_ == generation && socket_ && !writeBroken_ && !readPosted_ &&
        socket_->bytesAvailable() > 0) {
        readPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation_ == generation)
                    readSome();
                else
                    readPosted_ = false;
            },
            Qt::QueuedConnection);
    }
}

void Connection::readOnce() {
    QPointer<Connection> self(this);
    const quint64 generation = generation_;
    QByteArray data = socket_->read(MaxReadPerTurn);
    if (!handshake_.isDone()) {
        QByteArray reply;
        const auto r = handshake_.feed(data, reply, quint32(epoch_.elapsed()));
        if (r == HandshakeReader::Result::BadVersion) {
            finish(clientStatus(StatusCode::ConnectFailed, "error",
                                QStringLiteral("server answered the handshake with version %1")
                                    .arg(handshake_.peerVersion())));
            return;
        }
        if (!reply.isEmpty()) socket_->write(reply);
        if (r == HandshakeReader::Result::NeedMore) return;
        sendConnect();
    }
    if (data.isEmpty()) return;
    bytesIn_ += quint64(data.size());
    decoder_.feed(data);
    maybeAcknowledge();
    while (self && generation_ == generation && state_ != State::Idle) {
        RtmpMessage m;
        const ChunkDecoder::Result r = decoder_.next(m);
        if (r == ChunkDecoder::Result::NeedMore) break;
        if (r == ChunkDecoder::Result::Error) {
            qWarning("rtmp: %s: chunk stream broken: %s", qUtf8Printable(url_),
                     qUtf8Printable(decoder_.error()));
            const QString why = QStringLiteral("chunk stream broken: ") + decoder_.error();
            if (state_ == State::Connected)
                finish(clientStatus(StatusCode::ConnectClosed, "status", why));
            else
                finish(clientStatus(StatusCode::ConnectFailed, "error", why));
            break;
        }
        handleMessage(m);
    }
}

void Connection::maybeAcknowledge() {
    if (ackWindow_ == 0 || bytesIn_ - lastAck_ < ackWindow_) return;
    lastAck_ = bytesIn_;
    send(makeAcknowledgement(quint32(bytesIn_)));
}

void Connection::send(const RtmpMessage& m) {
    if (!socket_ || !handshake_.isDone() || writeBroken_) return;
    QByteArray out;
    encoder_.encode(m, out);
    socket_->write(out);
    const qint64 backlog = socket_->bytesToWrite();
    peakBacklog_ = qMax(peakBacklog_, backlog);
    if (backlog <= MaxWriteBacklog) return;
    // The peer takes nothing: write no more and end the attempt from the event loop, since a
    // caller (a stream, a shared object) may be in the middle of its work.
    writeBroken_ = true;
    qWarning("rtmp: %s: %lld bytes wait to be written; the peer is taken as gone", qUtf8Printable(url_),
             qlonglong(backlog));
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation_ != generation || state_ == State::Idle) return;
            const QString why = QStringLiteral("the peer does not read what is sent");
            if (state_ == State::Connected)
                finish(clientStatus(StatusCode::ConnectClosed, "status", why));
            else
                finish(clientStatus(StatusCode::ConnectFailed, "error", why));
        },
        Qt::QueuedConnection);
}

void Connection::sendConnect() {
    AmfValue object = AmfValue::object();
    object.append(QStringLiteral("app"), address_.app);
    object.append(QStringLiteral("flashVer"), "LNX 11,2,202,644");
    object.append(QStringLiteral("tcUrl"), url_);
    object.append(QStringLiteral("fpad"), false);
    object.append(QStringLiteral("capabilities"), 15.0);
    object.append(QStringLiteral("audioCodecs"), 3575.0);
    object.append(QStringLiteral("videoCodecs"), 252.0);
    object.append(QStringLiteral("videoFunction"), 1.0);
    object.append(QStringLiteral("objectEncoding"), 0.0);
    Command c{QStringLiteral("connect"), ConnectTransaction, {object}};
    c.args.append(fromVariantList(connectArgs_));
    send(makeCommand(c, 0, CommandChunkStream));
}

void Connection::handleMessage(const RtmpMessage& m) {
    switch (m.type) {
    case MessageType::SetChunkSize:
    case MessageType::Abort:
    case MessageType::Acknowledgement:
        return;  // the decoder applied the first two; acknowledgements of our bytes need nothing
    case MessageType::WindowAckSize: {
        quint32 window = 0;
        if (parseU32(m.payload, window)) ackWindow_ = window;
        return;
    }
    case MessageType::SetPeerBandwidth: {
        const auto bw = parsePeerBandwidth(m.payload);
        // Each window is answered once, so that a peer switching back and forth gets no flood back.
        if (bw && bw->window != sentAckWindow_ && !answeredWindows_.contains(bw->window)) {
            answeredWindows_.insert(bw->window);
            sentAckWindow_ = bw->window;
            send(makeWindowAckSize(bw->window));
        }
        return;
    }
    case MessageType::UserControl: {
        const auto uc = parseUserControl(m.payload);
        if (!uc) {
            qWarning("rtmp: user control message of %lld bytes dropped", qlonglong(m.payload.size()));
            return;
        }
        switch (uc->event) {
        case UserControlEvent::PingRequest:
            send(makeUserControl(UserControlEvent::PingResponse, uc->value));
            return;
        case UserControlEvent::StreamBegin:
        case UserControlEvent::StreamEof:
        case UserControlEvent::StreamDry:
        case UserControlEvent::StreamIsRecorded:
            if (Stream* st = streams_.value(uc->value)) st->onStreamEvent(quint16(uc->event));
            return;
        default: return;
        }
    }
    case MessageType::Audio:
    case MessageType::Video:
        if (Stream* st = streams_.value(m.streamId)) st->onMedia(m.type, m.timestamp, m.payload);
        return;
    case MessageType::DataAmf0: {
        QString error;
        const auto data = parseData(m.payload, &error);
        if (!data) {
            qWarning("rtmp: data message dropped: %s", qUtf8Printable(error));
            return;
        }
        if (Stream* st = streams_.value(m.streamId)) st->onData(data->handler, toVariantList(data->args));
        return;
    }
    case MessageType::SharedObjectAmf0: {
        // The name first: a message for an object not in use is dropped unread.
        const auto name = peekSharedObjectName(m.payload);
        if (!name) {
            qWarning("rtmp: shared-object message of %lld bytes without a name dropped",
                     qlonglong(m.payload.size()));
            return;
        }
        SharedObject* target = sharedObjects_.value(*name);
        if (!target) {
            qCDebug(lcRtmp, "rtmp: message for shared object %s that is not joined", qUtf8Printable(*name));
            return;
        }
        QString error;
        const auto so =
            decodeSharedObject(m.payload, &error, MaxSharedObjectEvents, target->maxStringBytes());
        if (!so) {
            qWarning("rtmp: shared-object message dropped: %s", qUtf8Printable(error));
            return;
        }
        if (so->refused > 0)
            qCDebug(lcRtmp, "rtmp: shared object %s: %d events with a string over %lld bytes left out",
                    qUtf8Printable(*name), so->refused, qlonglong(target->maxStringBytes()));
        soEventsRefused_ += quint64(so->refused);
        soEventsDecoded_ += quint64(so->events.size());
        target->onMessage(*so);
        return;
    }
    case MessageType::CommandAmf0: {
        QString error;
        const auto c = parseCommand(m.payload, &error);
        if (!c) {
            qWarning("rtmp: command dropped: %s", qUtf8Printable(error));
            return;
        }
        handleCommand(m, *c);
        return;
    }
    case MessageType::Aggregate: handleAggregate(m); return;
    default: qCDebug(lcRtmp, "rtmp: message type %u on stream %u ignored", m.type, m.streamId); return;
    }
}

void Connection::handleCommand(const RtmpMessage& m, const Command& c) {
    const bool isResult = c.name == QLatin1String("_result");
    if (isResult || c.name == QLatin1String("_error")) {
        const AmfValue info = c.args.value(1);
        if (c.transactionId == ConnectTransaction && state_ == State::Connecting) {
            Status s = statusFromInfo(info);
            if (!isResult) {
                if (!s.code.startsWith(QLatin1String("NetConnection.Connect.")) ||
                    s.code == QLatin1String(StatusCode::ConnectSuccess) ||
                    s.code == QLatin1String(StatusCode::ConnectClosed))
                    s.code = QString::fromLatin1(StatusCode::ConnectRejected);
                if (s.level.isEmpty()) s.level = QStringLiteral("error");
                finish(s);
                return;
            }
            s.code = QString::fromLatin1(StatusCode::ConnectSuccess);
            if (s.level.isEmpty()) s.level = QStringLiteral("status");
            s.generation = generation_;
            state_ = State::Connected;
            timer_.stop();
            qCDebug(lcRtmp, "rtmp: %s: connected", qUtf8Printable(url_));
            for (const QPointer<SharedObject>& so : std::as_const(sharedObjects_))
                if (so) so->sendUse();
            emit status(s);
            return;
        }
        const qint64 txn = qint64(c.transactionId);
        if (creating_.contains(txn)) {
            const QPointer<Stream> st = creating_.take(txn);
            const double id = info.toNumber(-1);
            if (isResult && id >= 1 && id <= double(0xFFFFFFFFu)) {
                if (st) {
                    streams_.insert(quint32(id), st);
                    st->onCreated(quint32(id));
                } else {
                    sendDeleteStream(quint32(id));
                }
            } else if (st) {
                Status s = statusFromInfo(info);
                s.code = QString::fromLatin1(StatusCode::StreamFailed);
                s.level = QStringLiteral("error");
                if (s.description.isEmpty()) s.description = QStringLiteral("createStream refused");
                s.generation = generation_;
                st->onCreateFailed(s);
            }
            return;
        }
        qCDebug(lcRtmp, "rtmp: %s for unknown transaction %g", qUtf8Printable(c.name), c.transactionId);
        return;
    }
    if (c.name == QLatin1String("onStatus")) {
        // The info object follows the command object; some servers leave the null out.
        AmfValue info = c.args.value(1);
        if (!info.isMap()) info = c.args.value(0);
        Status s = statusFromInfo(info);
        s.generation = generation_;
        if (m.streamId == 0) {
            if (isTerminalCode(s.code))
                finish(s);
            else if (s.code != QLatin1String(StatusCode::ConnectSuccess))  // success comes as _result only
                emit status(s);
        } else if (Stream* st = streams_.value(m.streamId)) {
            st->onStatus(s);
        }
        return;
    }
    if (m.streamId == 0) {
        emit serverCall(c.name, toVariantList(c.args.mid(1)));
        return;
    }
    qCDebug(lcRtmp, "rtmp: command %s on stream %u ignored", qUtf8Printable(c.name), m.streamId);
}

void Connection::handleAggregate(const RtmpMessage& m) {
    // A run of FLV tags: type, size (24), timestamp (24 + 8 high), stream id (24), body, back pointer.
    QPointer<Connection> self(this);
    const quint64 generation = generation_;
    const QByteArray& p = m.payload;
    qsizetype pos = 0;
    bool first = true;
    quint32 base = 0;
    while (pos + 11 <= p.size()) {
        const auto* h = reinterpret_cast<const uchar*>(p.constData() + pos);
        const quint8 type = h[0] & 0x1F;
        const qsizetype size = (qsizetype(h[1]) << 16) | (qsizetype(h[2]) << 8) | h[3];
        const quint32 ts = (quint32(h[7]) << 24) | (quint32(h[4]) << 16) | (quint32(h[5]) << 8) | h[6];
        if (pos + 11 + size > p.size()) {
            qWarning("rtmp: aggregate message cut short; rest dropped");
            return;
        }
        if (first) {
            base = ts;
            first = false;
        }
        RtmpMessage sub;
        sub.type = type;
        sub.streamId = m.streamId;
        sub.timestamp = m.timestamp + (ts - base);
        sub.payload = p.mid(pos + 11, size);
        if (type == MessageType::Audio || type == MessageType::Video || type == MessageType::DataAmf0)
            handleMessage(sub);
        if (!self || generation_ != generation) return;
        pos += 11 + size + 4;
    }
}

void Connection::requestStream(Stream* stream) {
    const double txn = nextTransaction();
    creating_.insert(qint64(txn), stream);
    send(
        makeCommand(Command{QStringLiteral("createStream"), txn, {AmfValue::null()}}, 0, CommandChunkStream));
}

void Connection::forgetStream(Stream* stream) {
    // A createStream still unanswered stays listed: its stream is deleted when the answer comes.
    for (QPointer<Stream>& p : creating_)
        if (p == stream) p = nullptr;
    auto it = streams_.find(stream->streamId());
    if (it != streams_.end() && it.value() == stream) streams_.erase(it);
}

void Connection::sendStreamCommand(quint32 streamId, const QString& name, const AmfList& args) {
    Command c{name, 0, {AmfValue::null()}};
    c.args.append(args);
    send(makeCommand(c, streamId, 8));
}

void Connection::sendDeleteStream(quint32 streamId) {
    send(makeCommand(
        Command{QStringLiteral("deleteStream"), 0, {AmfValue::null(), AmfValue(double(streamId))}}, 0,
        CommandChunkStream));
}

void Connection::sendBufferLength(quint32 streamId, quint32 ms) {
    send(makeUserControl(UserControlEvent::SetBufferLength, streamId, ms));
}

bool Connection::attachSharedObject(SharedObject* so) {
    const QPointer<SharedObject> existing = sharedObjects_.value(so->name());
    if (existing && existing != so) return false;
    sharedObjects_.insert(so->name(), so);
    return true;
}

void Connection::detachSharedObject(SharedObject* so) {
    auto it = sharedObjects_.find(so->name());
    if (it != sharedObjects_.end() && (it.value() == so || !it.value())) sharedObjects_.erase(it);
}

void Connection::sendSharedObject(const SharedObjectMessage& message) {
    RtmpMessage m;
    m.chunkStreamId = CommandChunkStream;
    m.type = MessageType::SharedObjectAmf0;
    m.payload = encodeSharedObject(message);
    send(m);
}

}  // namespace lt::rtmp
