/*
 * Turns RTMP messages into bytes and back, and runs the plain handshake that precedes them.
 * Builders fill an RtmpMessage with a big-endian or AMF0 payload and leave sending to the caller.
 * Parsers refuse a payload that is too short or malformed, and those for AMF0 and shared objects
 * can also give the reason through an optional string. The free functions keep no state of their
 * own; HandshakeReader does, buffering input until a whole packet is in and then handing back the
 * bytes where the chunk stream begins.
 */
#include "platform/rtmp/protocol.h"

#include "platform/rtmp/logging.h"
#include <QRandomGenerator>

#include <QtDebug>
#include <QtEndian>
#include <cstring>

namespace lt::rtmp {

namespace {

QByteArray u32Bytes(quint32 v) {
    QByteArray b(4, Qt::Uninitialized);
    qToBigEndian(v, b.data());
    return b;
}

// Stream id and timestamp stay at RtmpMessage's defaults; only the chunk stream, type and payload
// are set.
RtmpMessage control(quint8 type, QByteArray payload) {
    RtmpMessage m;
    m.chunkStreamId = ControlChunkStream;
    m.type = type;
    m.payload = std::move(payload);
    return m;
}

void setError(QString* error, const QString& why) {
    if (error) *error = why;
}

}  // namespace

// Leaves out untouched when it returns false; bytes after the fourth are ignored.
bool parseU32(QByteArrayView payload, quint32& out) {
    if (payload.size() < 4) return false;
    out = qFromBigEndian<quint32>(payload.data());
    return true;
}

RtmpMessage makeSetChunkSize(quint32 size) {
    // The top bit of this field must be zero on the wire, so 0x80000080 goes out as 0x80, that is
    // 128.
    return control(MessageType::SetChunkSize, u32Bytes(size & 0x7FFFFFFF));
}
RtmpMessage makeAbort(quint32 chunkStreamId) { return control(MessageType::Abort, u32Bytes(chunkStreamId)); }
RtmpMessage makeAcknowledgement(quint32 sequenceNumber) {
    return control(MessageType::Acknowledgement, u32Bytes(sequenceNumber));
}
RtmpMessage makeWindowAckSize(quint32 window) {
    return control(MessageType::WindowAckSize, u32Bytes(window));
}

RtmpMessage makeSetPeerBandwidth(quint32 window, quint8 limitType) {
    QByteArray b = u32Bytes(window);
    b.append(char(limitType));
    return control(MessageType::SetPeerBandwidth, b);
}

// The payload is 6 bytes, or 10 with second. SetBufferLength needs second, or parseUserControl
// refuses the result: stream 1 with 3000 ms gives 00 03, 00 00 00 01, 00 00 0B B8.
RtmpMessage makeUserControl(UserControlEvent event, quint32 value, std::optional<quint32> second) {
    QByteArray b(2, Qt::Uninitialized);
    qToBigEndian(quint16(event), b.data());
    b.append(u32Bytes(value));
    if (second) b.append(u32Bytes(*second));
    return control(MessageType::UserControl, b);
}

std::optional<UserControl> parseUserControl(QByteArrayView payload) {
    if (payload.size() < 6) return std::nullopt;
    UserControl u;
    // Event numbers outside the enum are kept as they are, so a switch over the result needs to
    // cope with unlisted values.
    u.event = UserControlEvent(qFromBigEndian<quint16>(payload.data()));
    u.value = qFromBigEndian<quint32>(payload.data() + 2);
    if (u.event == UserControlEvent::SetBufferLength) {
        if (payload.size() < 10) return std::nullopt;
        u.second = qFromBigEndian<quint32>(payload.data() + 6);
    }
    return u;
}

std::optional<PeerBandwidth> parsePeerBandwidth(QByteArrayView payload) {
    if (payload.size() < 5) return std::nullopt;
    return PeerBandwidth{qFromBigEndian<quint32>(payload.data()), quint8(payload[4])};
}

// The arguments are laid out flat after the name and transaction id, so the caller must put the
// command object or a null first in args.
RtmpMessage makeCommand(const Command& command, quint32 streamId, quint32 chunkStreamId) {
    AmfList values;
    values.reserve(command.args.size() + 2);
    values.append(AmfValue(command.name));
    values.append(AmfValue(command.transactionId));
    values.append(command.args);
    RtmpMessage m;
    m.chunkStreamId = chunkStreamId;
    m.type = MessageType::CommandAmf0;
    m.streamId = streamId;
    m.payload = encodeAmf0(values);
    return m;
}

std::optional<Command> parseCommand(QByteArrayView payload, QString* error) {
    AmfList values;
    if (!decodeAmf0(payload, values, error)) return std::nullopt;
    // Two values are enough, so args can come back empty; check its size before reading args[0].
    if (values.size() < 2 || !values[0].isString() || !values[1].isNumber()) {
        setError(error, QStringLiteral("command without a name and a transaction id"));
        return std::nullopt;
    }
    Command c;
    c.name = values[0].toString();
    c.transactionId = values[1].toNumber();
    c.args = values.mid(2);
    return c;
}

// Unlike a command, a data message has no transaction id: the arguments follow the handler name
// directly.
RtmpMessage makeData(const DataMessage& data, quint32 streamId, quint32 chunkStreamId, quint32 timestamp) {
    AmfList values;
    values.append(AmfValue(data.handler));
    values.append(data.args);
    RtmpMessage m;
    m.chunkStreamId = chunkStreamId;
    m.type = MessageType::DataAmf0;
    m.streamId = streamId;
    m.timestamp = timestamp;
    m.payload = encodeAmf0(values);
    return m;
}

std::optional<DataMessage> parseData(QByteArrayView payload, QString* error) {
    AmfList values;
    if (!decodeAmf0(payload, values, error)) return std::nullopt;
    if (values.isEmpty() || !values[0].isString()) {
        setError(error, QStringLiteral("data message without a handler name"));
        return std::nullopt;
    }
    return DataMessage{values[0].toString(), values.mid(1)};
}

// Writes the header, then each event as a type byte, a 32-bit body length and the body. The
// refused count is not sent.
QByteArray encodeSharedObject(const SharedObjectMessage& message) {
    Amf0Writer w;
    w.writeShortString(message.name);
    w.writeU32(message.version);
    // Persistence is written as 2, while decodeSharedObject takes any nonzero flags as persistent.
    w.writeU32(message.persistent ? 2 : 0);
    w.writeU32(0);
    QByteArray out = w.data();
    for (const SharedObjectEvent& e : message.events) {
        // Each body gets its own writer because its length goes out before it. A Change of "x" to
        // a number takes 3 bytes for the name and 9 for the value, so the length is 12.
        Amf0Writer d;
        switch (e.type) {
        case SharedObjectEventType::Change:
        case SharedObjectEventType::RequestChange:
            d.writeShortString(e.name);
            d.write(e.value);
            break;
        case SharedObjectEventType::Success:
        case SharedObjectEventType::Remove:
        case SharedObjectEventType::RequestRemove: d.writeShortString(e.name); break;
        case SharedObjectEventType::SendMessage:
            // The method name is a full AMF0 value with a type marker, unlike the bare short
            // strings used for property names.
            d.write(AmfValue(e.name));
            for (const AmfValue& a : e.args) d.write(a);
            break;
        case SharedObjectEventType::Status:
            d.writeShortString(e.name);
            d.writeShortString(e.value.toString());
            break;
        case SharedObjectEventType::Use:
        case SharedObjectEventType::Release:
        case SharedObjectEventType::Clear:
        case SharedObjectEventType::UseSuccess: break;
        }
        out.append(char(e.type));
        out.append(u32Bytes(quint32(d.data().size())));
        out.append(d.data());
    }
    return out;
}

// Success says only that the name could be read; the rest of the header may still be cut short.
std::optional<QString> peekSharedObjectName(QByteArrayView payload) {
    Amf0Reader r(payload);
    QString name;
    if (!r.readShortString(name)) return std::nullopt;
    return name;
}

// Returns nullopt for a broken header or a malformed event, losing the events already read.
// Reaching maxEvents or the string cap only leaves events out and still returns the message.
std::optional<SharedObjectMessage> decodeSharedObject(QByteArrayView payload, QString* error, int maxEvents,
                                                      qsizetype maxStringBytes) {
    Amf0Reader r(payload);
    SharedObjectMessage m;
    quint32 flags = 0;
    quint32 reserved = 0;
    if (!r.readShortString(m.name) || !r.readU32(m.version) || !r.readU32(flags) || !r.readU32(reserved)) {
        setError(error, QStringLiteral("shared-object header: ") + r.error());
        return std::nullopt;
    }
    m.persistent = flags != 0;
    int read = 0;  // event headers and change pairs, kept or skipped
    const auto full = [&] { return read >= maxEvents; };
    while (!r.atEnd()) {
        if (full()) {
            qWarning("rtmp: shared object %s: more than %d events in one message; %lld bytes dropped",
                     qUtf8Printable(m.name), maxEvents, qlonglong(r.remaining()));
            break;
        }
        ++read;
        quint8 type = 0;
        quint32 length = 0;
        if (!r.readU8(type) || !r.readU32(length)) {
            setError(error, QStringLiteral("shared-object event header: ") + r.error());
            return std::nullopt;
        }
        // Must come before sliced(), which requires the range to lie inside the payload.
        if (length > quint32(r.remaining())) {
            setError(error, QStringLiteral("shared-object event of %1 bytes with %2 left")
                                .arg(length)
                                .arg(r.remaining()));
            return std::nullopt;
        }
        const QByteArrayView data = payload.sliced(r.position(), qsizetype(length));
        // The outer reader moves past the whole body before it is parsed, so unread bytes or a
        // failure inside cannot shift the start of the next event.
        r.skip(qsizetype(length));
        Amf0Reader d(data);
        // The cap applies to strings inside the event; the object name was read by the outer
        // reader without it.
        d.setMaxStringBytes(maxStringBytes);
        SharedObjectEvent e;
        e.type = SharedObjectEventType(type);
        bool ok = true;
        switch (e.type) {
        case SharedObjectEventType::Change:
        case SharedObjectEventType::RequestChange:
            // One event may hold several name-value pairs.
            for (bool first = true; ok && !d.atEnd() && (first || !full()); first = false) {
                // The first pair was already counted with the event header. With maxEvents 4 and 2
                // counted so far, the header makes 3, the second pair makes 4, and further pairs
                // are dropped.
                if (!first) ++read;
                SharedObjectEvent pair;
                pair.type = e.type;
                ok = d.readShortString(pair.name) && d.read(pair.value);
                if (ok) m.events.append(pair);
            }
            break;
        case SharedObjectEventType::Success:
        case SharedObjectEventType::Remove:
        case SharedObjectEventType::RequestRemove:
            ok = d.readShortString(e.name);
            if (ok) m.events.append(e);
            break;
        case SharedObjectEventType::SendMessage: {
            AmfValue method;
            ok = d.read(method) && method.isString();
            while (ok && !d.atEnd()) {
                AmfValue a;
                ok = d.read(a);
                // A value that failed to read may be appended here, but the event is then never
                // added to the message.
                e.args.append(a);
            }
            if (ok) {
                e.name = method.toString();
                m.events.append(e);
            }
            break;
        }
        case SharedObjectEventType::Status: {
            QString level;
            ok = d.readShortString(e.name) && d.readShortString(level);
            if (ok) {
                e.value = AmfValue(level);
                m.events.append(e);
            }
            break;
        }
        case SharedObjectEventType::Use:
        case SharedObjectEventType::Release:
        case SharedObjectEventType::Clear:
        case SharedObjectEventType::UseSuccess: m.events.append(e); break;
        default:
            // An unknown type is no error, since its length was enough to step over it. The limit
            // keeps a message full of them from flooding the log.
            if (read <= 16)
                qCDebug(lcRtmp, "rtmp: shared object %s: event type %u skipped", qUtf8Printable(m.name),
                        type);
            break;
        }
        // Must be tested before the general failure below, which would discard the whole message.
        if (!ok && d.isRefused()) {
            ++m.refused;  // its own length framed it: the next event is read on
            continue;
        }
        if (!ok) {
            setError(error, QStringLiteral("shared-object event %1: %2")
                                .arg(type)
                                .arg(d.error().isEmpty() ? QStringLiteral("malformed") : d.error()));
            return std::nullopt;
        }
    }
    return m;
}

QByteArray makeHandshakePacket(quint32 time) {
    QByteArray p(HandshakeSize, Qt::Uninitialized);
    qToBigEndian(time, p.data());
    qToBigEndian(quint32(0), p.data() + 4);
    QRandomGenerator* rng = QRandomGenerator::global();
    // Fills the 1528 bytes after the two time fields, 382 words of 4; qMin keeps the last copy
    // inside the packet should the size stop being a multiple of 4.
    for (int i = 8; i < HandshakeSize; i += 4) {
        const quint32 v = rng->generate();
        std::memcpy(p.data() + i, &v, qMin(4, HandshakeSize - i));
    }
    return p;
}

// Keeps the peer's own time in the first 4 bytes and its random bytes from offset 8, and puts our
// time between them. Works on a copy, zero-filled if the peer's packet is short.
QByteArray makeHandshakeEcho(QByteArrayView peerPacket, quint32 time) {
    QByteArray p = peerPacket.first(qMin<qsizetype>(peerPacket.size(), HandshakeSize)).toByteArray();
    p.resize(HandshakeSize, '\0');
    qToBigEndian(time, p.data() + 4);
    return p;
}

QByteArray HandshakeReader::start(quint32 time) {
    QByteArray c0c1(1, char(RtmpVersion));
    c0c1.append(makeHandshakePacket(time));
    return c0c1;
}

// Takes all of data on each call, so input may arrive in pieces of any size. Once done it leaves
// data alone. After BadVersion the stage and buffer stay as they were, so further calls give
// BadVersion until reset().
HandshakeReader::Result HandshakeReader::feed(QByteArray& data, QByteArray& reply, quint32 time) {
    reply.clear();
    if (stage_ == Stage::Done) return Result::Done;
    buffer_.append(data);
    data.clear();
    if (stage_ == Stage::WaitFirst) {
        if (buffer_.size() < 1 + HandshakeSize) return Result::NeedMore;
        peerVersion_ = quint8(buffer_[0]);
        if (peerVersion_ != RtmpVersion) return Result::BadVersion;
        // A view into buffer_, valid only until the remove() below, so the echo has to be built
        // first.
        const QByteArrayView peerPacket = QByteArrayView(buffer_).sliced(1, HandshakeSize);
        // A client has already sent its first packet through start(), so its reply is the echo
        // alone.
        if (side_ == Side::Server) {
            reply.append(char(RtmpVersion));
            reply.append(makeHandshakePacket(time));
        }
        reply.append(makeHandshakeEcho(peerPacket, time));
        buffer_.remove(0, 1 + HandshakeSize);
        stage_ = Stage::WaitEcho;
    }
    // Also reached right after the first packet, so one call can finish both. A client fed 3100
    // bytes uses 1537 and then 1536, and leaves 27 in data.
    if (buffer_.size() < HandshakeSize) return Result::NeedMore;
    data = buffer_.mid(HandshakeSize);
    buffer_.clear();
    stage_ = Stage::Done;
    return Result::Done;
}

// Makes the reader ready for a new connection; the side it plays is kept.
void HandshakeReader::reset() {
    stage_ = Stage::WaitFirst;
    buffer_.clear();
    peerVersion_ = 0;
}

}  // namespace lt::rtmp
