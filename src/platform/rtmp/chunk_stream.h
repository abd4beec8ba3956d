#pragma once
// The RTMP chunk stream: messages cut into chunks with one of four header formats, interleaved
// over chunk stream ids, with 32-bit timestamps carried in an extended field when they do not fit
// in 24 bits.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace lt::rtmp {

struct RtmpMessage {
    quint32 chunkStreamId = 3;
    quint8 type = 0;
    quint32 streamId = 0;
    quint32 timestamp = 0;
    QByteArray payload;
};

inline constexpr quint32 DefaultChunkSize = 128;
inline constexpr quint32 MaxMessageLength = 0xFFFFFF;
inline constexpr quint32 MinChunkStreamId = 2;
inline constexpr quint32 MaxChunkStreamId = 65599;

// Reassembles messages from received bytes. Set Chunk Size and Abort messages take effect at the
// point of the stream where they end, and are returned like any other message.
class ChunkDecoder {
public:
    enum class Result { Message, NeedMore, Error };

    // Bytes held in unfinished messages beyond which the stream is taken as broken.
    static constexpr qsizetype MaxPendingBytes = 64 * 1024 * 1024;

    void feed(QByteArrayView bytes);
    // The next complete message, or NeedMore. After Error the decoder stays in error.
    Result next(RtmpMessage& out);

    quint32 chunkSize() const { return chunkSize_; }
    void setChunkSize(quint32 size);
    QString error() const { return error_; }
    qsizetype buffered() const { return buffer_.size() - pos_; }
    void reset();

private:
    struct ChunkStream {
        bool hasHeader = false;
        bool extended = false;       // the last full header carried an extended timestamp
        quint32 timestamp = 0;       // of the current message
        quint32 timestampField = 0;  // last timestamp or delta read, extended value if extended
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
        QByteArray partial;
        bool inMessage = false;
    };

    enum class Step { Chunk, NeedMore, Error };
    Step readChunk(quint32& completedCsid);
    Result fail(const QString& why);
    void afterMessage(const RtmpMessage& m);

    QByteArray buffer_;
    qsizetype pos_ = 0;
    quint32 chunkSize_ = DefaultChunkSize;
    QHash<quint32, ChunkStream> streams_;
    qsizetype pending_ = 0;
    QString error_;
};

// Cuts messages into chunks, choosing for each message the shortest header its chunk stream
// allows: format 0 for the first message or a change of message stream or a timestamp that goes
// back, 1 when the length or type changes, 2 when only the delta changes, 3 when the delta repeats.
class ChunkEncoder {
public:
    QByteArray encode(const RtmpMessage& message);
    void encode(const RtmpMessage& message, QByteArray& out);

    quint32 chunkSize() const { return chunkSize_; }
    // Takes effect for the next message; the peer must be told with a Set Chunk Size first.
    void setChunkSize(quint32 size);
    // The header format used for the first chunk of the last message encoded.
    int lastFormat() const { return lastFormat_; }
    void reset();

private:
    struct Last {
        bool valid = false;
        bool hasDelta = false;
        quint32 timestamp = 0;
        quint32 delta = 0;
        quint32 length = 0;
        quint8 type = 0;
        quint32 streamId = 0;
    };

    quint32 chunkSize_ = DefaultChunkSize;
    QHash<quint32, Last> last_;
    int lastFormat_ = -1;
};

}  // namespace lt::rtmp
