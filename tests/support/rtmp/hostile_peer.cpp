/*
 * Plays the server side of an RTMP session on loopback and misbehaves in the way mode_ selects.
 * Incoming bytes pass through the handshake reader and chunk decoder to handle(), which answers
 * the client's connect, createStream, play and shared-object Use. At the step a mode needs,
 * handle() calls startMode(), which sends one huge message or starts the flood_ timer that drives
 * floodTick(). Messages leave through sendRaw(), where DropAtRandom can cut the connection
 * partway. Only socket_ is served, and its session state starts afresh with each connection.
 */
#include "support/rtmp/hostile_peer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <sys/socket.h>

namespace lt::rtmp::test {

namespace {
constexpr quint32 kChunkSize = 60000;
constexpr int kFloodBatch = 10000;
}  // namespace

HostileRtmpPeer::HostileRtmpPeer(QObject* parent) : QObject(parent) {
    flood_.setInterval(1);
    connect(&flood_, &QTimer::timeout, this, &HostileRtmpPeer::floodTick);
}

// The signals are cut first, since abort() would otherwise call onGone() and emit sessionEnded()
// from a half-destroyed object.
HostileRtmpPeer::~HostileRtmpPeer() {
    flood_.stop();
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
    }
}

bool HostileRtmpPeer::listen() {
    server_ = new QTcpServer(this);
    connect(server_, &QTcpServer::newConnection, this, &HostileRtmpPeer::onConnection);
    if (!server_->listen(QHostAddress::LocalHost, 0)) return false;
    // Small receive buffers, inherited by the connections, so that a peer that does not read
    // pushes back on the client soon.
    const int small = 4096;
    ::setsockopt(int(server_->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    return true;
}

QString HostileRtmpPeer::url(const QString& app) const {
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(server_->serverPort()).arg(app);
}

void HostileRtmpPeer::onConnection() {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
        if (socket_) {  // one client at a time: the old one goes
            // Disconnecting before the abort keeps onGone() from running for the replaced client,
            // so sessionEnded() is not emitted for it.
            socket_->disconnect(this);
            socket_->abort();
            socket_->deleteLater();
        }
        socket_ = s;
        ++sessions_;
        // The handshake, both chunk codecs and the send counters belong to one connection; state
        // left from the previous one would garble the new stream.
        handshake_.reset();
        decoder_.reset();
        encoder_.reset();
        flood_.stop();
        floodSent_ = 0;
        callsSent_ = 0;
        hugeSent_ = false;
        keyframesSent_ = 0;
        sentInSession_ = 0;
        // The upper bound is exclusive, so the cut falls after 1 to 3999 bytes sent, which may be
        // inside the handshake.
        if (mode_ == Mode::DropAtRandom) dropAfter_ = rng_.bounded(1, 4000);
        // Without a limit Qt would go on draining the kernel buffer into its own memory, and the
        // client would never feel that nobody reads.
        if (!reads_) s->setReadBufferSize(16 * 1024);
        connect(s, &QTcpSocket::readyRead, this, &HostileRtmpPeer::onReadyRead);
        connect(s, &QTcpSocket::disconnected, this, &HostileRtmpPeer::onGone);
    }
}

void HostileRtmpPeer::onGone() {
    auto* s = qobject_cast<QTcpSocket*>(sender());
    if (s) s->deleteLater();
    // Only the loss of the current socket ends the session.
    if (s == socket_) {
        socket_ = nullptr;
        flood_.stop();
        emit sessionEnded();
    }
}

// Does nothing without a client, so callers may send several messages in a row even if the first
// one triggers the drop. Example for DropAtRandom: with dropAfter_ at 100 and 80 bytes already
// sent, a 50-byte write sends 20 bytes and then closes.
void HostileRtmpPeer::sendRaw(const QByteArray& bytes) {
    if (!socket_) return;
    if (mode_ == Mode::DropAtRandom && dropAfter_ >= 0 && sentInSession_ + bytes.size() >= dropAfter_) {
        socket_->write(bytes.left(dropAfter_ - sentInSession_));
        socket_->flush();
        QTcpSocket* s = socket_;
        // Cleared before closing, so that later sends in the same handler are ignored and
        // sessionEnded() is emitted once.
        socket_ = nullptr;
        s->disconnect(this);
        s->disconnectFromHost();
        s->deleteLater();
        emit sessionEnded();
        return;
    }
    sentInSession_ += bytes.size();
    socket_->write(bytes);
}

void HostileRtmpPeer::send(const RtmpMessage& m) { sendRaw(encoder_.encode(m)); }

void HostileRtmpPeer::onReadyRead() {
    if (!socket_) return;
    // A peer that stops reading once connected takes nothing more off the socket.
    if (!reads_ && handshake_.isDone() && floodSent_ > 0) return;
    // Handling a message can drop or delete the socket. The loop below therefore checks before
    // each message that this socket still exists and is still the current one.
    QPointer<QTcpSocket> s = socket_;
    QByteArray data = socket_->readAll();
    if (!handshake_.isDone()) {
        QByteArray reply;
        if (handshake_.feed(data, reply, 0) == HandshakeReader::Result::BadVersion) {
            socket_->abort();
            return;
        }
        sendRaw(reply);
        // The reply itself may have reached the drop point, hence the check of socket_. Once the
        // handshake is done, the same buffer goes on to the chunk decoder in this call.
        if (!handshake_.isDone() || !socket_) return;
    }
    decoder_.feed(data);
    RtmpMessage m;
    while (s && s == socket_ && decoder_.next(m) == ChunkDecoder::Result::Message) handle(m);
}

void HostileRtmpPeer::handle(const RtmpMessage& m) {
    switch (m.type) {
    case MessageType::WindowAckSize: ++windowAcks_; return;
    case MessageType::Acknowledgement: ++acks_; return;
    case MessageType::UserControl: {
        const auto uc = parseUserControl(m.payload);
        if (uc && uc->event == UserControlEvent::PingResponse) ++pings_;
        return;
    }
    case MessageType::SharedObjectAmf0: {
        const auto so = decodeSharedObject(m.payload);
        // Only the first event is looked at. The Use is confirmed before the shared-object modes
        // start, so the client has joined the object when the large or repeated messages arrive.
        if (so && !so->events.isEmpty() && so->events.first().type == SharedObjectEventType::Use) {
            send(RtmpMessage{
                3, MessageType::SharedObjectAmf0, 0, 0,
                encodeSharedObject({so->name, 1, false, {{SharedObjectEventType::UseSuccess, {}, {}, {}}}})});
            if (mode_ == Mode::HugeSharedObject || mode_ == Mode::CallFlood) startMode();
        }
        return;
    }
    case MessageType::CommandAmf0: break;
    default: return;
    }
    const auto c = parseCommand(m.payload);
    if (!c) return;
    if (c->name == QLatin1String("connect")) {
        send(makeWindowAckSize(2500000));
        send(makeSetPeerBandwidth(2500000, 2));
        // The announcement must go out under the old chunk size. The encoder switches only
        // afterwards, or the client would split the message at the wrong places.
        send(makeSetChunkSize(kChunkSize));
        encoder_.setChunkSize(kChunkSize);
        AmfValue props = AmfValue::object();
        props.append(QStringLiteral("fmsVer"), QStringLiteral("FMS/3,5,7,7009"));
        AmfValue info = AmfValue::object();
        info.append(QStringLiteral("level"), QStringLiteral("status"));
        info.append(QStringLiteral("code"), QStringLiteral("NetConnection.Connect.Success"));
        info.append(QStringLiteral("description"), QStringLiteral("Connection succeeded."));
        // The reply repeats the client's transaction id, by which it matches a _result to its
        // call.
        send(makeCommand(Command{QStringLiteral("_result"), c->transactionId, {props, info}}, 0, 3));
        if (mode_ == Mode::PingFlood || mode_ == Mode::AckFlood || mode_ == Mode::BandwidthFlood) startMode();
        if (mode_ == Mode::DropAtRandom && socket_) {
            // Still up after the whole reply: drop a moment later.
            const QPointer<QTcpSocket> s = socket_;
            // Waits 0 to 29 ms. The client may have gone or been replaced by then, so the captured
            // socket is compared with socket_ before it is dropped.
            QTimer::singleShot(int(rng_.bounded(0, 30)), this, [this, s] {
                if (s && s == socket_) {
                    socket_ = nullptr;
                    s->disconnect(this);
                    s->abort();
                    s->deleteLater();
                    emit sessionEnded();
                }
            });
        }
        return;
    }
    if (c->name == QLatin1String("createStream")) {
        // Gives out stream id 1, the same id that floodTick() uses for the keyframes.
        send(makeCommand(
            Command{QStringLiteral("_result"), c->transactionId, {AmfValue::null(), AmfValue(1.0)}}, 0, 3));
        return;
    }
    if (c->name == QLatin1String("play")) {
        AmfValue info = AmfValue::object();
        info.append(QStringLiteral("level"), QStringLiteral("status"));
        info.append(QStringLiteral("code"), QStringLiteral("NetStream.Play.Start"));
        send(makeUserControl(UserControlEvent::StreamBegin, m.streamId));
        send(makeCommand(Command{QStringLiteral("onStatus"), 0, {AmfValue::null(), info}}, m.streamId, 5));
        if (mode_ == Mode::HugeKeyframes) startMode();
        return;
    }
}

void HostileRtmpPeer::startMode() {
    switch (mode_) {
    case Mode::PingFlood:
    case Mode::AckFlood:
    case Mode::BandwidthFlood:
        if (mode_ == Mode::AckFlood) send(makeWindowAckSize(1));
        flood_.start();
        return;
    case Mode::HugeSharedObject: {
        // A repeated Use within one session does not send the huge message again.
        if (hugeSent_) return;
        hugeSent_ = true;
        SharedObjectMessage head{soName_, 2, false, {}};
        QByteArray payload = encodeSharedObject(head);
        // Each Clear event takes 5 bytes, and the payload is filled up to soBytes_ without passing
        // it: a 20-byte head and a limit of 33 give two events and 30 bytes.
        const QByteArray clear = QByteArray::fromHex("0800000000");  // Clear, no data
        payload.reserve(soBytes_);
        while (payload.size() + clear.size() <= soBytes_) payload += clear;
        send(RtmpMessage{3, MessageType::SharedObjectAmf0, 0, 0, payload});
        return;
    }
    case Mode::HugeKeyframes:
        flood_.start();  // paced by what the client takes, so that the peer's own memory stays small
        return;
    case Mode::CallFlood:
        flood_.setInterval(callPeriodMs_);
        flood_.start();
        return;
    default: return;
    }
}

void HostileRtmpPeer::floodTick() {
    if (mode_ == Mode::HugeKeyframes) {
        if (!socket_ || keyframesSent_ >= keyframes_) {
            flood_.stop();
            return;
        }
        // A new frame is queued only while at most two frames' worth of bytes wait, which bounds
        // the backlog at about three.
        if (socket_->bytesToWrite() > 2 * qint64(keyframeBytes_)) return;
        // keyframeBytes_ must be at least 2, as the first two bytes are overwritten below.
        QByteArray body(keyframeBytes_, char(0));
        body[0] = char(0x17);  // keyframe, AVC
        body[1] = char(0x01);  // a picture, not a configuration
        // Timestamps advance by 40 ms per frame: 0, 40, 80.
        send(RtmpMessage{6, MessageType::Video, 1, quint32(keyframesSent_ * 40), body});
        ++keyframesSent_;
        return;
    }
    // For the floods floodSent_ counts messages, not bytes, and the timer stops itself at the
    // limit.
    if (!socket_ || floodSent_ >= floodLimit_) {
        flood_.stop();
        return;
    }
    if (mode_ == Mode::CallFlood) {
        // No new message while the last is still being written: a slow client is not buried.
        if (socket_->bytesToWrite() > 0) return;
        // callsSent_ runs on across messages: with three calls per message, callText_ gets 0 to 2,
        // then 3 to 5. Without callText_ the texts are empty.
        QStringList texts;
        texts.reserve(callsPerMessage_);
        for (int i = 0; i < callsPerMessage_; ++i)
            texts.append(callText_ ? callText_(callsSent_++) : QString());
        sendCalls(callMethod_, texts);
        ++floodSent_;
        return;
    }
    QByteArray batch;
    // Up to 10000 messages are gathered into one write per tick; a limit of 25000 goes out as
    // 10000, 10000 and 5000.
    const int n = qMin(kFloodBatch, floodLimit_ - floodSent_);
    for (int i = 0; i < n; ++i, ++floodSent_) {
        switch (mode_) {
        case Mode::PingFlood:
            encoder_.encode(makeUserControl(UserControlEvent::PingRequest, quint32(floodSent_)), batch);
            break;
        case Mode::AckFlood: encoder_.encode(makeAcknowledgement(quint32(floodSent_)), batch); break;
        case Mode::BandwidthFlood:
            // Even messages carry 2000000 and odd ones 1000000, so each differs from the one
            // before.
            encoder_.encode(makeSetPeerBandwidth(floodSent_ % 2 ? 1000000 : 2000000, 2), batch);
            break;
        default: break;
        }
    }
    sendRaw(batch);
}

// Packs all the texts into a single shared-object message, one SendMessage event per text, in list
// order.
void HostileRtmpPeer::sendCalls(const QString& method, const QStringList& texts) {
    SharedObjectMessage m{soName_, 2, false, {}};
    m.events.reserve(texts.size());
    for (const QString& t : texts)
        m.events.append({SharedObjectEventType::SendMessage, method, {}, {AmfValue(t)}});
    send(RtmpMessage{3, MessageType::SharedObjectAmf0, 0, 0, encodeSharedObject(m)});
}

void HostileRtmpPeer::callClient(const QString& method) {
    // Transaction id 0 marks a call that expects no reply.
    send(makeCommand(Command{method, 0, {AmfValue::null()}}, 0, 3));
}

}  // namespace lt::rtmp::test
