/*
 * Plays the server side of RTMP for local clients, with behaviour scripted by its owner and a
 * record of what clients sent. Each accepted socket gets a session, which passes bytes through the
 * handshake reader, then the chunk decoder, then a handler chosen by message type. The server
 * object holds the settings, the shared objects and the records, and sessions read and write these
 * directly. Actions on the server run over the sessions still open and send through each session's
 * own encoder. Nothing is sent through that encoder until the handshake is done, so actions called
 * earlier have no effect on that client.
 */
#include "rtmppeer/rtmp_peer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtDebug>

namespace lt::rtmp::test {

namespace {

// Chunk stream ids for outgoing messages. Audio and video have separate ones, so each keeps its
// own chunk header state; RTMP reserves id 2 for protocol control.
constexpr quint32 CommandCsid = 3;
constexpr quint32 AudioCsid = 4;
constexpr quint32 StatusCsid = 5;
constexpr quint32 VideoCsid = 6;
// Timestamp step between frames, equal to 25 frames a second. It only sets timestamps: frames are
// written in one burst, not paced.
constexpr int FrameSpacingMs = 40;

// Takes the code before the level, like sendStatus, though the object lists the level first. Both
// are strings, so swapped arguments would compile.
AmfValue info(const QString& code, const QString& level, const QString& description) {
    AmfValue o = AmfValue::object();
    o.append(QStringLiteral("level"), level);
    o.append(QStringLiteral("code"), code);
    o.append(QStringLiteral("description"), description);
    return o;
}

// Puts "@name#index#" after the codec header and pads with 'x' up to bytes, header included. For
// stream "cam", index 2 and 300 bytes, a 5-byte head grows to 12 and gets 288 bytes of padding. A
// body already longer than bytes is left whole, so the mark is never cut.
QByteArray markedBody(QByteArray head, const QString& streamName, int index, int bytes) {
    head.append("@" + streamName.toUtf8() + "#" + QByteArray::number(index) + "#");
    if (head.size() < bytes) head.append(QByteArray(bytes - head.size(), 'x'));
    return head;
}

}  // namespace

// The server's end of one client connection. It is a child of the server and owns its socket; the
// server keeps only a guarded pointer to it, because a session deletes itself after its socket
// disconnects.
class TestRtmpSession : public QObject {
public:
    struct StreamState {
        QString name;
        bool playing = false;
        // Index of the next video and audio pair. It runs on across sendFrames calls and returns
        // to 0 with each play.
        int nextFrame = 0;
    };

    TestRtmpSession(TestRtmpServer* server, QTcpSocket* socket)
        : QObject(server), server_(server), socket_(socket) {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        // The session leaves the shared objects before sessionClosed is emitted, so slots no
        // longer find it among the members. Deletion is deferred because this can run inside
        // abort(), called from onReadyRead with the session's own code still on the stack.
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] {
            forget();
            emit server_->sessionClosed();
            deleteLater();
        });
    }

    ~TestRtmpSession() override { forget(); }

    // The member sets hold raw session pointers, so a session must be out of them before it dies.
    // Calling this twice is harmless: the disconnect handler and the destructor both do.
    void forget() {
        for (auto& so : server_->sharedObjects_) so.members.remove(this);
    }

    bool isOpen() const { return socket_->state() == QAbstractSocket::ConnectedState; }

    // Messages are dropped, not queued, before the handshake ends or once the socket is no longer
    // connected. The check comes before encoding, so the encoder and bytesSent_ see only messages
    // that are written.
    void send(const RtmpMessage& m) {
        if (!handshake_.isDone() || !isOpen()) return;
        const QByteArray bytes = encoder_.encode(m);
        bytesSent_ += quint64(bytes.size());
        socket_->write(bytes);
    }

    void sendCommand(const QString& name, double txn, const AmfList& args, quint32 streamId, quint32 csid) {
        send(makeCommand(Command{name, txn, args}, streamId, csid));
    }

    // Stream 0 stands for the connection itself, so its status goes out on the command chunk
    // stream; a status for a media stream uses StatusCsid.
    void sendStatus(quint32 streamId, const QString& code, const QString& level, const QString& description) {
        sendCommand(QStringLiteral("onStatus"), 0, {AmfValue::null(), info(code, level, description)},
                    streamId, streamId == 0 ? CommandCsid : StatusCsid);
    }

    // Sends count pairs of video and audio, both frames of a pair with the same timestamp. With a
    // base of 1000, indexes 0, 1 and 2 get 1000, 1040 and 1080, and a later call goes on at 1120.
    // Whether the stream is playing is left to the caller to check.
    void sendFrames(quint32 streamId, int count) {
        StreamState& st = streams_[streamId];
        for (int i = 0; i < count; ++i) {
            const int index = st.nextFrame++;
            const quint32 ts = server_->timestampBase_ + quint32(index * FrameSpacingMs);
            RtmpMessage v;
            v.chunkStreamId = VideoCsid;
            v.type = MessageType::Video;
            v.streamId = streamId;
            v.timestamp = ts;
            v.payload = TestRtmpServer::videoBody(st.name, index, server_->frameBytes_);
            send(v);
            RtmpMessage a = v;
            a.chunkStreamId = AudioCsid;
            a.type = MessageType::Audio;
            // Audio bodies aim at a quarter of the video size: 75 bytes for the default 300.
            a.payload = TestRtmpServer::audioBody(st.name, index, server_->frameBytes_ / 4);
            send(a);
        }
    }

    // Streams by message stream id. An entry outlives closeStream and goes with deleteStream.
    QHash<quint32, StreamState> streams_;
    // Encoded chunk bytes only; handshake replies are written straight to the socket and not
    // counted.
    quint64 bytesSent_ = 0;
    QString app_;  // the application of the connect
    bool accepted_ = false;

private:
    void onReadyRead() {
        QByteArray data = socket_->readAll();
        // Checked on each read, after the data has been taken from the socket, so silence also
        // covers sessions already open and what they send meanwhile is lost.
        if (server_->silent_) return;
        if (!handshake_.isDone()) {
            QByteArray reply;
            const auto r = handshake_.feed(data, reply, 0);
            if (!reply.isEmpty()) socket_->write(reply);
            // Once the handshake is done, control falls through to the decoder in the same call,
            // since a client's first chunks may arrive together with its last handshake bytes.
            if (r != HandshakeReader::Result::Done) return;
        }
        decoder_.feed(data);
        // handle() emits signals whose slots may destroy the server, and this session with it. The
        // guard is tested before any member is touched again; isOpen() also ends the loop after a
        // rejected connect or an abort, leaving later messages unhandled.
        QPointer<TestRtmpSession> self(this);
        while (self && isOpen()) {
            RtmpMessage m;
            const auto r = decoder_.next(m);
            if (r == ChunkDecoder::Result::NeedMore) break;
            if (r == ChunkDecoder::Result::Error) {
                qWarning("test rtmp server: client chunk stream broken: %s",
                         qUtf8Printable(decoder_.error()));
                socket_->abort();
                break;
            }
            handle(m);
        }
    }

    // Records what the client sent before emitting the matching signal, so a waiting test finds
    // the record in place. Payloads that do not parse are ignored, and window sizes and buffer
    // lengths are recorded without a signal.
    void handle(const RtmpMessage& m) {
        switch (m.type) {
        case MessageType::Acknowledgement: {
            quint32 seq = 0;
            if (parseU32(m.payload, seq)) {
                server_->acks_.append(seq);
                emit server_->acknowledgementReceived(seq);
            }
            return;
        }
        case MessageType::WindowAckSize: {
            quint32 w = 0;
            if (parseU32(m.payload, w)) server_->clientWindows_.append(w);
            return;
        }
        case MessageType::UserControl: {
            const auto uc = parseUserControl(m.payload);
            if (!uc) return;
            if (uc->event == UserControlEvent::PingResponse) {
                server_->pingResponses_.append(uc->value);
                emit server_->pingResponseReceived(uc->value);
            } else if (uc->event == UserControlEvent::SetBufferLength) {
                server_->bufferLengths_.append({uc->value, uc->second});
            }
            return;
        }
        case MessageType::CommandAmf0: {
            const auto c = parseCommand(m.payload);
            if (c) handleCommand(m, *c);
            return;
        }
        case MessageType::SharedObjectAmf0: {
            const auto so = decodeSharedObject(m.payload);
            if (so) handleSharedObject(*so);
            return;
        }
        default: return;
        }
    }

    // In connect the first argument is the command object. In the other commands that slot is only
    // a placeholder, so their own arguments start at index 1. Unknown commands get no answer.
    void handleCommand(const RtmpMessage& m, const Command& c) {
        if (c.name == QLatin1String("connect")) {
            TestRtmpServer::ConnectRecord r;
            const AmfValue object = c.args.value(0);
            r.app = object.property(u"app").toString();
            r.tcUrl = object.property(u"tcUrl").toString();
            r.commandObject = object.toVariantMap();
            r.extraArgs = toVariantList(c.args.mid(1));
            server_->connects_.append(r);
            app_ = r.app;
            // Emitted before the answer is chosen, so a directly connected slot can still change
            // the connect reply or the application list for this client.
            emit server_->connectReceived();
            answerConnect(c.transactionId);
        } else if (c.name == QLatin1String("createStream")) {
            // Ids count up from 1 within each session, because stream 0 is the connection. Two
            // clients can therefore both have a stream 1.
            const quint32 id = nextStreamId_++;
            streams_.insert(id, {});
            sendCommand(QStringLiteral("_result"), c.transactionId, {AmfValue::null(), AmfValue(double(id))},
                        0, CommandCsid);
        } else if (c.name == QLatin1String("play")) {
            TestRtmpServer::PlayRecord r{m.streamId, c.args.value(1).toString(),
                                         c.args.value(2).toNumber(-2)};
            server_->plays_.append(r);
            startPlay(m.streamId, r.name);
            // Comes after startPlay, so the statuses and first frames have already been handed to
            // the socket when a slot runs.
            emit server_->playReceived();
        } else if (c.name == QLatin1String("closeStream")) {
            // The entry keeps its name: sendMedia now skips the stream, while sendStreamStatus and
            // sendStreamEvent still reach it.
            streams_[m.streamId].playing = false;
            server_->closedStreams_.append(m.streamId);
            emit server_->closeStreamReceived();
        } else if (c.name == QLatin1String("deleteStream")) {
            // The stream to delete is named by the argument, not by the stream id of the message
            // that carries the command.
            const quint32 id = quint32(c.args.value(1).toNumber());
            streams_.remove(id);
            server_->deletedStreams_.append(id);
            emit server_->deleteStreamReceived();
        }
    }

    void answerConnect(double txn) {
        TestRtmpServer::ConnectReply reply = server_->connectReply_;
        // The application list outranks the configured reply: with a list set, an unlisted
        // application is rejected even when the reply is Ignore.
        if (!server_->applications_.isEmpty() && !server_->applications_.contains(app_))
            reply = TestRtmpServer::ConnectReply::Reject;
        switch (reply) {
        case TestRtmpServer::ConnectReply::Ignore: return;
        case TestRtmpServer::ConnectReply::Reject:
            sendCommand(QStringLiteral("_error"), txn,
                        {AmfValue::null(),
                         info(QStringLiteral("NetConnection.Connect.Rejected"), QStringLiteral("error"),
                              QStringLiteral("rejected by the test server"))},
                        0, CommandCsid);
            // Unlike abort(), this lets pending data go out before closing, so the client can
            // receive the _error.
            socket_->disconnectFromHost();
            return;
        case TestRtmpServer::ConnectReply::Accept: break;
        }
        accepted_ = true;
        send(makeWindowAckSize(server_->ackWindow_));
        send(makeSetPeerBandwidth(server_->ackWindow_, 2));
        send(makeUserControl(UserControlEvent::StreamBegin, 0));
        if (server_->chunkSize_ != encoder_.chunkSize()) {
            // The announcement must be encoded with the old chunk size and the encoder switched
            // straight after. The client applies the new size from the next message on, so the
            // reverse order would garble its decoding. The connect result below already uses the
            // new size.
            send(makeSetChunkSize(server_->chunkSize_));
            encoder_.setChunkSize(server_->chunkSize_);
        }
        AmfValue props = AmfValue::object();
        props.append(QStringLiteral("fmsVer"), "FMS/3,5,7,7009");
        props.append(QStringLiteral("capabilities"), 31.0);
        AmfValue result = info(QStringLiteral("NetConnection.Connect.Success"), QStringLiteral("status"),
                               QStringLiteral("Connection succeeded."));
        result.append(QStringLiteral("objectEncoding"), 0.0);
        sendCommand(QStringLiteral("_result"), txn, {props, result}, 0, CommandCsid);
    }

    // Starts or restarts a stream from frame 0, so its timestamps begin again at the base. A known
    // name gets stream begin, reset, start, metadata and then the first frames, in that order. An
    // unknown name gets only an error status but is still stored, so later statuses for that name
    // reach the stream.
    void startPlay(quint32 streamId, const QString& name) {
        StreamState& st = streams_[streamId];
        st.name = name;
        st.nextFrame = 0;
        if (!server_->streams_.contains(name)) {
            st.playing = false;
            sendStatus(streamId, QStringLiteral("NetStream.Play.StreamNotFound"), QStringLiteral("error"),
                       QStringLiteral("Failed to play ") + name);
            return;
        }
        st.playing = true;
        send(makeUserControl(UserControlEvent::StreamBegin, streamId));
        sendStatus(streamId, QStringLiteral("NetStream.Play.Reset"), QStringLiteral("status"),
                   QStringLiteral("Playing and resetting ") + name);
        sendStatus(streamId, QStringLiteral("NetStream.Play.Start"), QStringLiteral("status"),
                   QStringLiteral("Started playing ") + name);
        AmfValue meta = AmfValue::ecmaArray();
        meta.append(QStringLiteral("name"), name);
        meta.append(QStringLiteral("width"), 320.0);
        meta.append(QStringLiteral("height"), 240.0);
        send(makeData(DataMessage{QStringLiteral("onMetaData"), {meta}}, streamId, StatusCsid));
        sendFrames(streamId, server_->framesPerPlay_);
    }

    // Handles the joins and leaves in a message in order; other event types from clients are
    // ignored.
    void handleSharedObject(const SharedObjectMessage& so) {
        for (const SharedObjectEvent& e : so.events) {
            if (e.type == SharedObjectEventType::Use) {
                auto& state = server_->sharedObjects_[so.name];
                state.members.insert(this);
                server_->uses_.append(so.name);
                SharedObjectMessage reply{so.name, state.version, false, {}};
                // The join reply is a full snapshot in one message: success, a clear to drop
                // anything the client held, then one change for each stored property. With two
                // properties that makes four events.
                reply.events.append({SharedObjectEventType::UseSuccess, {}, {}, {}});
                reply.events.append({SharedObjectEventType::Clear, {}, {}, {}});
                for (const auto& kv : std::as_const(state.data))
                    reply.events.append(
                        {SharedObjectEventType::Change, kv.first, AmfValue::fromVariant(kv.second), {}});
                sendSharedObject(reply);
                if (server_->joinHandler_) {
                    // Runs after the snapshot is sent, so the client has the current properties
                    // before the message made for it arrives.
                    if (const auto msg = server_->joinHandler_(app_, so.name)) {
                        SharedObjectMessage out{so.name, state.version, false, {}};
                        out.events.append({SharedObjectEventType::SendMessage,
                                           msg->method,
                                           {},
                                           fromVariantList(msg->args)});
                        sendSharedObject(out);
                    }
                }
                emit server_->sharedObjectUsed(so.name);
            } else if (e.type == SharedObjectEventType::Release) {
                server_->sharedObjects_[so.name].members.remove(this);
                server_->releases_.append(so.name);
                emit server_->sharedObjectReleased(so.name);
            }
        }
    }

public:
    void sendSharedObject(const SharedObjectMessage& so) {
        RtmpMessage m;
        m.chunkStreamId = CommandCsid;
        m.type = MessageType::SharedObjectAmf0;
        m.payload = encodeSharedObject(so);
        send(m);
    }

    void abort() { socket_->abort(); }

private:
    // Stays valid for the session's whole life, since the server deletes its sessions in its own
    // destructor.
    TestRtmpServer* server_;
    QTcpSocket* socket_;
    HandshakeReader handshake_{HandshakeReader::Side::Server};
    // Decoder and encoder are kept per session, because chunk size and header state belong to one
    // direction of one connection.
    ChunkDecoder decoder_;
    ChunkEncoder encoder_;
    quint32 nextStreamId_ = 1;
};

TestRtmpServer::TestRtmpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
    QObject::connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) {
            sessions_.append(new TestRtmpSession(this, s));
            emit sessionOpened();
        }
    });
}

// Sessions are deleted here rather than left to QObject's child cleanup, which runs after this
// class's members are gone: a session's destructor still reaches into sharedObjects_. Sessions
// already deleted are null pointers here, and deleting null does nothing.
TestRtmpServer::~TestRtmpServer() {
    for (const QPointer<TestRtmpSession>& s : std::as_const(sessions_)) delete s.data();
}

// Port 0 lets the system choose a free port, so port() and url() are meaningful only after this
// has succeeded.
bool TestRtmpServer::listen() { return server_->listen(QHostAddress::LocalHost, 0); }

bool TestRtmpServer::listenOn(quint16 port) { return server_->listen(QHostAddress::LocalHost, port); }

quint16 TestRtmpServer::port() const { return server_->serverPort(); }

QString TestRtmpServer::url(const QString& app) const {
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(port()).arg(app);
}

// sessions_ only grows, so entries may be null or belong to a closed session still awaiting
// deletion; both are left out. The result is a separate list, so callers can loop over it while
// sessions close.
QList<TestRtmpSession*> TestRtmpServer::liveSessions() const {
    QList<TestRtmpSession*> out;
    for (const QPointer<TestRtmpSession>& s : sessions_)
        if (s && s->isOpen()) out.append(s.data());
    return out;
}

int TestRtmpServer::sessionCount() const { return int(liveSessions().size()); }

// Looks back from the newest session to the first that still exists, which may be closed already
// but not yet deleted. The result is 0 when none is left.
quint64 TestRtmpServer::bytesSentAfterHandshake() const {
    for (auto it = sessions_.crbegin(); it != sessions_.crend(); ++it)
        if (*it) return (*it)->bytesSent_;
    return 0;
}

// Continues the frame count of each matching stream, per client. sendFrames looks up a key that is
// already there, so it inserts nothing and the loop's iterator stays valid.
void TestRtmpServer::sendMedia(const QString& streamName, int frames) {
    for (TestRtmpSession* s : liveSessions())
        for (auto it = s->streams_.cbegin(); it != s->streams_.cend(); ++it)
            if (it->playing && it->name == streamName) s->sendFrames(it.key(), frames);
}

// Does not ask whether the stream is playing, so closed streams and those refused as not found are
// reached too. The code also serves as the description.
void TestRtmpServer::sendStreamStatus(const QString& streamName, const QString& code, const QString& level) {
    for (TestRtmpSession* s : liveSessions())
        for (auto it = s->streams_.cbegin(); it != s->streams_.cend(); ++it)
            if (it->name == streamName) s->sendStatus(it.key(), code, level, code);
}

void TestRtmpServer::sendStreamEvent(const QString& streamName, UserControlEvent event) {
    for (TestRtmpSession* s : liveSessions())
        for (auto it = s->streams_.cbegin(); it != s->streams_.cend(); ++it)
            if (it->name == streamName) s->send(makeUserControl(event, it.key()));
}

// Sends one message with the object's current version to its open members. Callers that change
// data must raise the version first. An unknown name creates an empty object with no members, so
// nothing is sent.
void TestRtmpServer::sendSharedObjectEvents(const QString& name, const QList<SharedObjectEvent>& events) {
    const SharedObjectState& state = sharedObjects_[name];
    const SharedObjectMessage m{name, state.version, false, events};
    for (TestRtmpSession* s : liveSessions())
        if (state.members.contains(s)) s->sendSharedObject(m);
}

// A message changes no stored data, so the version stays as it is and later joiners do not receive
// it.
void TestRtmpServer::sendToSharedObject(const QString& name, const QString& method,
                                        const QVariantList& args) {
    sendSharedObjectEvents(name, {{SharedObjectEventType::SendMessage, method, {}, fromVariantList(args)}});
}

void TestRtmpServer::sendToSharedObject(const QString& app, const QString& name, const QString& method,
                                        const QVariantList& args) {
    // Shared objects are keyed by name alone, so clients of different applications share one state
    // under the same name. The application is therefore checked for each session below.
    const SharedObjectState& state = sharedObjects_[name];
    const SharedObjectMessage m{name,
                                state.version,
                                false,
                                {{SharedObjectEventType::SendMessage, method, {}, fromVariantList(args)}}};
    for (TestRtmpSession* s : liveSessions())
        if (s->app_ == app && state.members.contains(s)) s->sendSharedObject(m);
}

// Stores the value for later joiners and sends the change to current members. Setting "a" to 1 and
// then to 2 on a new object gives version 2 with a single pair, so a later joiner sees only a = 2.
// The version rises even if the value is the same.
void TestRtmpServer::setSharedObjectProperty(const QString& name, const QString& key, const QVariant& value) {
    SharedObjectState& state = sharedObjects_[name];
    ++state.version;
    bool found = false;
    for (auto& kv : state.data)
        if (kv.first == key) {
            kv.second = value;
            found = true;
        }
    if (!found) state.data.append({key, value});
    sendSharedObjectEvents(name, {{SharedObjectEventType::Change, key, AmfValue::fromVariant(value), {}}});
}

// Raises the version and sends the removal even when the key was not stored.
void TestRtmpServer::removeSharedObjectProperty(const QString& name, const QString& key) {
    SharedObjectState& state = sharedObjects_[name];
    ++state.version;
    state.data.removeIf([&](const QPair<QString, QVariant>& kv) { return kv.first == key; });
    sendSharedObjectEvents(name, {{SharedObjectEventType::Remove, key, {}, {}}});
}

// Drops the properties but keeps the members and the version count, so clients stay joined and the
// version never goes back.
void TestRtmpServer::clearSharedObject(const QString& name) {
    SharedObjectState& state = sharedObjects_[name];
    ++state.version;
    state.data.clear();
    sendSharedObjectEvents(name, {{SharedObjectEventType::Clear, {}, {}, {}}});
}

void TestRtmpServer::sendSharedObjectStatus(const QString& name, const QString& code, const QString& level) {
    // The status event carries the code in its name field and the level as its value; properties
    // and version are untouched.
    sendSharedObjectEvents(name, {{SharedObjectEventType::Status, code, AmfValue(level), {}}});
}

void TestRtmpServer::callClient(const QString& method, const QVariantList& args) {
    // The leading null takes the place of the command object, so the caller's arguments start at
    // index 1. Transaction id 0 means that no reply is expected.
    AmfList values{AmfValue::null()};
    values.append(fromVariantList(args));
    for (TestRtmpSession* s : liveSessions()) s->sendCommand(method, 0, values, 0, CommandCsid);
}

// Stream 0 makes this a status of the whole connection, whatever streams the client has open.
void TestRtmpServer::sendConnectionStatus(const QString& code, const QString& level) {
    for (TestRtmpSession* s : liveSessions()) s->sendStatus(0, code, level, code);
}

// A client that answers adds the value it returns to pingResponses_, where it can be compared with
// the timestamp sent.
void TestRtmpServer::sendPing(quint32 timestamp) {
    for (TestRtmpSession* s : liveSessions())
        s->send(makeUserControl(UserControlEvent::PingRequest, timestamp));
}

void TestRtmpServer::sendMessage(const RtmpMessage& message) {
    for (TestRtmpSession* s : liveSessions()) s->send(message);
}

// Aborting drops unsent data and closes at once, which to the client looks like a lost connection
// rather than an orderly end.
void TestRtmpServer::disconnectClients() {
    for (TestRtmpSession* s : liveSessions()) s->abort();
}

// Here bytes is the wanted length of the whole body, including the 5 header bytes and the mark.
QByteArray TestRtmpServer::videoBody(const QString& streamName, int index, int bytes) {
    // A key frame of AVC video, NAL units (not a sequence header), composition time 0.
    return markedBody(QByteArray("\x17\x01\x00\x00\x00", 5), streamName, index, bytes);
}

QByteArray TestRtmpServer::audioBody(const QString& streamName, int index, int bytes) {
    // AAC raw frame.
    return markedBody(QByteArray("\xAF\x01", 2), streamName, index, bytes);
}

// Reads back the mark written by markedBody: "@cam#2#xxx" splits into "cam", "2" and the padding.
// Neither header contains '@', so the first one found starts the mark. Stream names must not
// contain '#', as the index is taken from the second part. A missing mark or an index that is not
// a number gives nullopt.
std::optional<TestRtmpServer::MediaMark> TestRtmpServer::parseBody(const QByteArray& body) {
    const qsizetype at = body.indexOf('@');
    if (at < 0) return std::nullopt;
    const QList<QByteArray> parts = body.mid(at + 1).split('#');
    if (parts.size() < 3) return std::nullopt;
    bool ok = false;
    const int index = parts[1].toInt(&ok);
    if (!ok) return std::nullopt;
    return MediaMark{QString::fromUtf8(parts[0]), index};
}

}  // namespace lt::rtmp::test
