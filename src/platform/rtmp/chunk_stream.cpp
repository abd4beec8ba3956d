#include "platform/rtmp/chunk_stream.h"

#include "platform/rtmp/protocol.h"

#include <QtDebug>
#include <QtEndian>

namespace lt::rtmp {

namespace {

constexpr int headerSizes[4] = {11, 7, 3, 0};
constexpr quint32 extendedMark = 0xFFFFFF;

quint32 u24(const char* p) {
    const auto* b = reinterpret_cast<const uchar*>(p);
    return (quint32(b[0]) << 16) | (quint32(b[1]) << 8) | quint32(b[2]);
}

void putU24(QByteArray& out, quint32 v) {
    out.append(char((v >> 16) & 0xFF));
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void putU32(QByteArray& out, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

void putBasicHeader(QByteArray& out, int fmt, quint32 csid) {
    const char f = char(fmt << 6);
    if (csid < 64) {
        out.append(char(f | char(csid)));
    } else if (csid < 320) {
        out.append(f);
        out.append(char(csid - 64));
    } else {
        out.append(char(f | 1));
        out.append(char((csid - 64) & 0xFF));
        out.append(char((csid - 64) >> 8));
    }
}

}  // namespace

// ---- decoder

void ChunkDecoder::feed(QByteArrayView bytes) {
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    buffer_.append(bytes.data(), bytes.size());
}

void ChunkDecoder::setChunkSize(quint32 size) { chunkSize_ = qBound<quint32>(1, size, MaxMessageLength); }

void ChunkDecoder::reset() { *this = ChunkDecoder(); }

ChunkDecoder::Result ChunkDecoder::fail(const QString& why) {
    if (error_.isEmpty()) error_ = why;
    return Result::Error;
}

ChunkDecoder::Step ChunkDecoder::readChunk(quint32& completedCsid) {
    completedCsid = 0;
    const char* p = buffer_.constData() + pos_;
    const qsizetype avail = buffer_.size() - pos_;
    if (avail < 1) return Step::NeedMore;

    const auto* u = reinterpret_cast<const uchar*>(p);
    const int fmt = u[0] >> 6;
    quint32 csid = u[0] & 0x3F;
    qsizetype i = 1;
    if (csid == 0) {
        if (avail < 2) return Step::NeedMore;
        csid = 64 + u[1];
        i = 2;
    } else if (csid == 1) {
        if (avail < 3) return Step::NeedMore;
        csid = 64 + u[1] + quint32(u[2]) * 256;
        i = 3;
    }
    if (avail < i + headerSizes[fmt]) return Step::NeedMore;

    const auto it = streams_.constFind(csid);
    const ChunkStream* prev = it != streams_.cend() && it->hasHeader ? &*it : nullptr;
    if (fmt != 0 && !prev) {
        fail(
            QStringLiteral("header format %1 on chunk stream %2 that has no message yet").arg(fmt).arg(csid));
        return Step::Error;
    }

    quint32 field = 0;
    quint32 length = 0;
    quint8 type = 0;
    quint32 streamId = 0;
    if (fmt == 0) {
        field = u24(p + i);
        length = u24(p + i + 3);
        type = u[i + 6];
        streamId = qFromLittleEndian<quint32>(p + i + 7);
    } else if (fmt == 1) {
        field = u24(p + i);
        length = u24(p + i + 3);
        type = u[i + 6];
        streamId = prev->streamId;
    } else {
        if (fmt == 2) field = u24(p + i);
        length = prev->length;
        type = prev->type;
        streamId = prev->streamId;
    }
    i += headerSizes[fmt];

    const bool extended = fmt < 3 ? field == extendedMark : prev->extended;
    if (extended) {
        if (avail < i + 4) return Step::NeedMore;
        if (fmt < 3) field = qFromBigEndian<quint32>(p + i);
        i += 4;
    }

    const bool continuing = fmt == 3 && prev->inMessage;
    const quint32 have = continuing ? quint32(prev->partial.size()) : 0;
    const quint32 want = qMin(chunkSize_, length - have);
    if (avail < i + qsizetype(want)) return Step::NeedMore;

    ChunkStream& cs = streams_[csid];
    if (!continuing) {
        if (cs.inMessage) {
            qWarning("rtmp: chunk stream %u: new header inside a message of %u bytes; %lld bytes dropped",
                     csid, cs.length, qlonglong(cs.partial.size()));
            pending_ -= cs.partial.size();
            cs.partial.clear();
        }
        if (fmt == 0)
            cs.timestamp = field;
        else if (fmt < 3)
            cs.timestamp += field;
        else
            cs.timestamp += cs.timestampField;
        if (fmt < 3) {
            cs.timestampField = field;
            cs.extended = extended;
        }
        cs.hasHeader = true;
        cs.length = length;
        cs.type = type;
        cs.streamId = streamId;
        cs.inMessage = true;
        cs.partial = QByteArray();
    }
    cs.partial.append(p + i, want);
    pending_ += want;
    pos_ += i + want;
    if (pending_ > MaxPendingBytes) {
        fail(QStringLiteral("more than %1 bytes in unfinished messages").arg(MaxPendingBytes));
        return Step::Error;
    }
    if (quint32(cs.partial.size()) == cs.length) completedCsid = csid;
    return Step::Chunk;
}

ChunkDecoder::Result ChunkDecoder::next(RtmpMessage& out) {
    if (!error_.isEmpty()) return Result::Error;
    for (;;) {
        quint32 csid = 0;
        switch (readChunk(csid)) {
        case Step::NeedMore:
            if (pos_ > 64 * 1024 && pos_ * 2 > buffer_.size()) {
                buffer_.remove(0, pos_);
                pos_ = 0;
            }
            return Result::NeedMore;
        case Step::Error: return Result::Error;
        case Step::Chunk: break;
        }
        if (csid == 0) continue;
        ChunkStream& cs = streams_[csid];
        out.chunkStreamId = csid;
        out.type = cs.type;
        out.streamId = cs.streamId;
        out.timestamp = cs.timestamp;
        out.payload = std::move(cs.partial);
        cs.partial = QByteArray();
        cs.inMessage = false;
        pending_ -= out.payload.size();
        afterMessage(out);
        return error_.isEmpty() ? Result::Message : Result::Error;
    }
}

void ChunkDecoder::afterMessage(const RtmpMessage& m) {
    if (m.streamId != 0) return;
    if (m.type == MessageType::SetChunkSize) {
        quint32 size = 0;
        if (!parseU32(m.payload, size)) {
            qWarning("rtmp: Set Chunk Size of %lld bytes ignored", qlonglong(m.payload.size()));
            return;
        }
        size &= 0x7FFFFFFF;
        if (size == 0) {
            fail(QStringLiteral("Set Chunk Size 0"));
            return;
        }
        setChunkSize(size);
    } else if (m.type == MessageType::Abort) {
        quint32 csid = 0;
        if (!parseU32(m.payload, csid)) return;
        auto it = streams_.find(csid);
        if (it != streams_.end() && it->inMessage) {
            pending_ -= it->partial.size();
            it->partial = QByteArray();
            it->inMessage = false;
        }
    }
}

// ---- encoder

void ChunkEncoder::setChunkSize(quint32 size) { chunkSize_ = qBound<quint32>(1, size, MaxMessageLength); }

void ChunkEncoder::reset() { *this = ChunkEncoder(); }

QByteArray ChunkEncoder::encode(const RtmpMessage& message) {
    QByteArray out;
    encode(message, out);
    return out;
}

void ChunkEncoder::encode(const RtmpMessage& m, QByteArray& out) {
    if (m.payload.size() > qsizetype(MaxMessageLength)) {
        qWarning("rtmp: message of %lld bytes not sent", qlonglong(m.payload.size()));
        return;
    }
    quint32 csid = m.chunkStreamId;
    if (csid < MinChunkStreamId || csid > MaxChunkStreamId) {
        qWarning("rtmp: chunk stream id %u out of range, 3 used", csid);
        csid = 3;
    }
    const quint32 length = quint32(m.payload.size());
    Last& l = last_[csid];
    const quint32 delta = m.timestamp - l.timestamp;
    int fmt;
    quint32 field;
    if (!l.valid || l.streamId != m.streamId || delta >= 0x80000000u) {
        fmt = 0;
        field = m.timestamp;
    } else if (l.length != length || l.type != m.type) {
        fmt = 1;
        field = delta;
    } else if (!l.hasDelta || l.delta != delta) {
        fmt = 2;
        field = delta;
    } else {
        fmt = 3;
        field = delta;
    }
    const bool extended = field >= extendedMark;
    l.valid = true;
    l.timestamp = m.timestamp;
    l.length = length;
    l.type = m.type;
    l.streamId = m.streamId;
    if (fmt == 0) {
        l.hasDelta = false;
        l.delta = 0;
    } else {
        l.hasDelta = true;
        l.delta = delta;
    }
    lastFormat_ = fmt;

    putBasicHeader(out, fmt, csid);
    if (fmt <= 2) putU24(out, extended ? extendedMark : field);
    if (fmt <= 1) {
        putU24(out, length);
        out.append(char(m.type));
    }
    if (fmt == 0) {
        char b[4];
        qToLittleEndian(m.streamId, b);
        out.append(b, 4);
    }
    if (extended) putU32(out, field);

    qsizetype sent = 0;
    for (;;) {
        const qsizetype n = qMin<qsizetype>(chunkSize_, length - sent);
        out.append(m.payload.constData() + sent, n);
        sent += n;
        if (sent >= qsizetype(length)) break;
        putBasicHeader(out, 3, csid);
        if (extended) putU32(out, field);
    }
}

}  // namespace lt::rtmp
