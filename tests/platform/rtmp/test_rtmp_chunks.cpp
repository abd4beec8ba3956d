/*
 * Drives the RTMP chunk encoder and decoder against one another, with no socket involved. A
 * typical test builds messages with message(), encodes them in turn into one byte array, replays
 * that array through decodeAll() and compares the results in order. Other tests cut encoder output
 * into pieces or write chunk bytes by hand, to reach states that plain encoding does not produce.
 * Later headers are shortened by referring to earlier ones on the same chunk stream, so the order
 * of encode() and feed() calls matters throughout.
 */
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"

#include <QTest>

using lt::rtmp::ChunkDecoder;
using lt::rtmp::ChunkEncoder;
using lt::rtmp::RtmpMessage;

namespace {

// The payload cycles through seven consecutive characters starting at fill. Since 128 is not a
// multiple of 7, neighbouring default-size chunks start at different characters, so a swapped or
// repeated chunk changes the payload. A length of 0 gives an empty payload.
RtmpMessage message(quint32 csid, quint8 type, quint32 streamId, quint32 timestamp, int length,
                    char fill = 'p') {
    RtmpMessage m;
    m.chunkStreamId = csid;
    m.type = type;
    m.streamId = streamId;
    m.timestamp = timestamp;
    m.payload = QByteArray(length, fill);
    for (int i = 0; i < length; ++i) m.payload[i] = char(fill + i % 7);
    return m;
}

// Stops draining at the first result that is not a message, so an error looks the same here as a
// need for more bytes. Callers notice a break by comparing the number of messages. Feeding single
// bytes forces the decoder to stop and resume inside headers as well as payloads.
QList<RtmpMessage> decodeAll(ChunkDecoder& d, const QByteArray& bytes, bool byteByByte) {
    QList<RtmpMessage> out;
    const auto drain = [&] {
        RtmpMessage m;
        while (d.next(m) == ChunkDecoder::Result::Message) out.append(m);
    };
    if (byteByByte) {
        for (char c : bytes) {
            // The view covers the loop's own copy of the byte, which ends with this pass, so the
            // test relies on the decoder not keeping the view.
            d.feed(QByteArrayView(&c, 1));
            drain();
        }
    } else {
        d.feed(bytes);
        drain();
    }
    return out;
}

// By default a failing QCOMPARE returns from this helper and not from the test that called it.
// Callers therefore compare the list sizes themselves before they index into the lists.
void compareMessage(const RtmpMessage& got, const RtmpMessage& want) {
    QCOMPARE(got.chunkStreamId, want.chunkStreamId);
    QCOMPARE(got.type, want.type);
    QCOMPARE(got.streamId, want.streamId);
    QCOMPARE(got.timestamp, want.timestamp);
    QCOMPARE(got.payload, want.payload);
}

}  // namespace

// A slot with a matching _data slot runs once per row. Encoders and decoders are local to the
// slots, so no header state passes from one row to the next.
class TestRtmpChunks : public QObject {
    Q_OBJECT
private slots:
    void publishedExamples();
    void headerFormats_data();
    void headerFormats();
    void extendedTimestamps_data();
    void extendedTimestamps();
    void continuationChunksRepeatExtendedTimestamp();
    void chunkSizeChangesMidStream_data();
    void chunkSizeChangesMidStream();
    void interleavedChunkStreams();
    void abortDropsPartialMessage();
    void chunkStreamIds_data();
    void chunkStreamIds();
    void brokenStreams_data();
    void brokenStreams();
    void newHeaderInsideMessageStartsOver();
};

void TestRtmpChunks::publishedExamples() {
    // Audio at a steady 20 ms: one full header, one delta, then header-less chunks.
    ChunkEncoder enc;
    QByteArray bytes;
    QList<RtmpMessage> sent;
    QList<int> formats;
    for (int i = 0; i < 4; ++i) {
        sent.append(message(3, lt::rtmp::MessageType::Audio, 12345, 1000 + 20 * i, 32));
        const QByteArray b = enc.encode(sent.last());
        // The header format sits in the top two bits of a chunk's first byte.
        formats.append(quint8(b[0]) >> 6);
        bytes += b;
    }
    // The second message needs format 2 because it is the first to state the delta of 20. The
    // later two repeat length, type and delta, which leaves nothing to send but format 3.
    QCOMPARE(formats, (QList<int>{0, 2, 3, 3}));
    // A full header is 1 basic byte plus 11 message header bytes, a format 2 header is 1 plus 3
    // for the delta, and format 3 is the basic byte alone.
    QCOMPARE(bytes.size(), (12 + 32) + (4 + 32) + (1 + 32) + (1 + 32));

    // One video message of 307 bytes at chunk size 128: three chunks, the last two of format 3.
    const RtmpMessage video = message(4, lt::rtmp::MessageType::Video, 12346, 1000, 307);
    const QByteArray v = enc.encode(video);
    // The payload splits as 128 + 128 + 51 = 307. Chunk stream 4 is new to this encoder, so the
    // message starts with a full header although stream 3 is already in use.
    QCOMPARE(v.size(), (12 + 128) + (1 + 128) + (1 + 51));
    // Format 3 on chunk stream 4 gives (3 << 6) | 4 = 0xC4.
    QCOMPARE(quint8(v[12 + 128]), quint8(0xC4));
    QCOMPARE(quint8(v[12 + 128 + 1 + 128]), quint8(0xC4));
    sent.append(video);
    bytes += v;

    for (bool byteByByte : {false, true}) {
        ChunkDecoder dec;
        const QList<RtmpMessage> got = decodeAll(dec, bytes, byteByByte);
        QCOMPARE(got.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) compareMessage(got[i], sent[i]);
        QCOMPARE(dec.buffered(), 0);
    }
}

void TestRtmpChunks::headerFormats_data() {
    // Messages on one chunk stream as "timestamp,length,type,stream" and the format each gets.
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QString>("formats");
    QTest::newRow("steady clock") << "1000,32,8,1 1020,32,8,1 1040,32,8,1"
                                  << "023";
    // A new length forces format 1, which carries the delta of 40 too. The third message repeats
    // both and gets 3, and the step from 80 to 130 changes just the delta, hence 2.
    QTest::newRow("length changes") << "0,10,9,1 40,20,9,1 80,20,9,1 130,20,9,1"
                                    << "0132";
    QTest::newRow("type changes") << "0,10,8,1 0,10,9,1"
                                  << "01";
    QTest::newRow("delta changes") << "0,5,8,1 10,5,8,1 30,5,8,1 50,5,8,1"
                                   << "0223";
    QTest::newRow("message stream changes") << "0,5,8,1 10,5,8,2 20,5,8,2"
                                            << "002";
    // Going from 100 to 50 cannot be written as a forward delta, so a full header restates the
    // absolute time. The next step of 10 is then the first delta after it and takes format 2.
    QTest::newRow("clock goes back") << "100,5,8,1 50,5,8,1 60,5,8,1"
                                     << "002";
    QTest::newRow("same timestamp") << "0,5,20,0 0,5,20,0 0,5,20,0"
                                    << "023";
    QTest::newRow("empty messages") << "0,0,20,0 5,0,20,0 10,0,20,0"
                                    << "023";
    // Continuation chunks are format 3 as well, but the digits here describe the first chunk of
    // each message. The last one keeps the delta of 33 but grows to 301 bytes, so it needs format
    // 1.
    QTest::newRow("spanning chunks") << "0,300,9,1 33,300,9,1 66,300,9,1 99,301,9,1"
                                     << "0231";
}

void TestRtmpChunks::headerFormats() {
    QFETCH(QString, messages);
    QFETCH(QString, formats);
    ChunkEncoder enc;
    QByteArray bytes;
    QList<RtmpMessage> sent;
    QString got;
    for (const QString& item : messages.split(QLatin1Char(' '))) {
        const QStringList f = item.split(QLatin1Char(','));
        // The row lists timestamp, length, type and message stream, while message() takes type,
        // stream, timestamp and length, hence the jumbled indexes.
        sent.append(message(7, quint8(f[2].toUInt()), f[3].toUInt(), f[0].toUInt(), f[1].toInt()));
        const QByteArray b = enc.encode(sent.last());
        QCOMPARE(enc.lastFormat(), quint8(b[0]) >> 6);
        got += QString::number(enc.lastFormat());
        bytes += b;
    }
    QCOMPARE(got, formats);
    ChunkDecoder dec;
    const QList<RtmpMessage> back = decodeAll(dec, bytes, false);
    QCOMPARE(back.size(), sent.size());
    for (int i = 0; i < sent.size(); ++i) compareMessage(back[i], sent[i]);
}

void TestRtmpChunks::extendedTimestamps_data() {
    QTest::addColumn<QList<quint32>>("timestamps");
    QTest::addColumn<int>("length");
    QTest::newRow("just below the mark") << QList<quint32>{0xFFFFFE, 0xFFFFFE} << 10;
    // 0xFFFFFF in the 24-bit field announces an extended timestamp, so that value cannot stand for
    // itself there. The second message has a large absolute time but a delta of just 40.
    QTest::newRow("at the mark") << QList<quint32>{0xFFFFFF, 0xFFFFFF + 40} << 10;
    QTest::newRow("beyond 24 bits, steady")
        << QList<quint32>{0x01000000, 0x01000010, 0x01000020, 0x01000030} << 10;
    // Here the delta itself is 0xFFFFFF, three times in a row, so the extended field is needed for
    // a delta and not just for an absolute time.
    QTest::newRow("delta at the mark, repeated") << QList<quint32>{0, 0xFFFFFF, 0x1FFFFFE, 0x2FFFFFD} << 10;
    // 0xFFFFFFF0 + 0x20 wraps to 0x10, so the timestamps keep a steady delta of 0x20 in 32-bit
    // arithmetic.
    QTest::newRow("across the 32-bit wrap") << QList<quint32>{0xFFFFFFF0, 0x10, 0x30, 0x50} << 10;
    QTest::newRow("many chunks per message")
        << QList<quint32>{0x12345678, 0x12345678 + 33, 0x12345678 + 66} << 1000;
}

void TestRtmpChunks::extendedTimestamps() {
    QFETCH(QList<quint32>, timestamps);
    QFETCH(int, length);
    ChunkEncoder enc;
    QByteArray bytes;
    QList<RtmpMessage> sent;
    for (quint32 ts : timestamps) {
        sent.append(message(5, lt::rtmp::MessageType::Video, 1, ts, length));
        bytes += enc.encode(sent.last());
    }
    for (bool byteByByte : {false, true}) {
        ChunkDecoder dec;
        const QList<RtmpMessage> back = decodeAll(dec, bytes, byteByByte);
        QCOMPARE(back.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) compareMessage(back[i], sent[i]);
    }
}

void TestRtmpChunks::continuationChunksRepeatExtendedTimestamp() {
    // A timestamp of 0x01000000 in three chunks of 128, 128 and 44 bytes: every chunk carries
    // the four extended bytes, the first after its full header.
    const RtmpMessage m = message(3, lt::rtmp::MessageType::Video, 1, 0x01000000, 300);
    const QByteArray b = ChunkEncoder().encode(m);
    QCOMPARE(b.size(), (12 + 4 + 128) + (1 + 4 + 128) + (1 + 4 + 44));
    QCOMPARE(b.mid(1, 3).toHex(), QByteArray("ffffff"));
    QCOMPARE(b.mid(12, 4).toHex(), QByteArray("01000000"));
    // The first chunk takes 12 + 4 + 128 bytes and the second starts with a one-byte basic header,
    // so its extended field begins at offset 145.
    QCOMPARE(b.mid(12 + 4 + 128 + 1, 4).toHex(), QByteArray("01000000"));
}

void TestRtmpChunks::chunkSizeChangesMidStream_data() {
    QTest::addColumn<quint32>("size");
    QTest::addColumn<quint32>("effective");
    QTest::newRow("1") << 1u << 1u;
    QTest::newRow("77") << 77u << 77u;
    QTest::newRow("4096") << 4096u << 4096u;
    QTest::newRow("65536") << 65536u << 65536u;
    QTest::newRow("largest message length") << 0xFFFFFFu << 0xFFFFFFu;
    // Message lengths are 24-bit, so a chunk size above 0xFFFFFF makes no difference to the
    // cutting, and the decoder is expected to report the capped value.
    QTest::newRow("beyond any message") << 0x7FFFFFFFu << 0xFFFFFFu;
}

void TestRtmpChunks::chunkSizeChangesMidStream() {
    QFETCH(quint32, size);
    QFETCH(quint32, effective);
    ChunkEncoder enc;
    QList<RtmpMessage> sent;
    QByteArray bytes;
    sent.append(message(3, 20, 0, 0, 300));
    bytes += enc.encode(sent.last());
    sent.append(lt::rtmp::makeSetChunkSize(size));
    bytes += enc.encode(sent.last());
    // The new size applies after the message that announces it. Switching the encoder any earlier
    // would cut that message by a size the decoder has not heard of yet.
    enc.setChunkSize(size);
    sent.append(message(4, 9, 1, 40, 5000));
    bytes += enc.encode(sent.last());
    // Chunk stream 3 was last used before the size change, so its remembered header has to survive
    // the change.
    sent.append(message(3, 20, 0, 80, 300));
    bytes += enc.encode(sent.last());
    for (bool byteByByte : {false, true}) {
        ChunkDecoder dec;
        const QList<RtmpMessage> back = decodeAll(dec, bytes, byteByByte);
        QCOMPARE(back.size(), sent.size());
        for (int i = 0; i < sent.size(); ++i) compareMessage(back[i], sent[i]);
        // The test never sets a size on the decoder; it learns the size from the stream, and still
        // hands the control message out like the others.
        QCOMPARE(dec.chunkSize(), effective);
    }
}

void TestRtmpChunks::interleavedChunkStreams() {
    // Two messages cut into chunks of 128 and sent alternately: X1 Y1 X2 Y2 X3.
    const RtmpMessage x = message(4, 9, 1, 100, 300, 'x');
    const RtmpMessage y = message(5, 8, 1, 90, 200, 'y');
    // Separate encoders will do, because the two messages use different chunk streams and share no
    // header state.
    const QByteArray xb = ChunkEncoder().encode(x);
    const QByteArray yb = ChunkEncoder().encode(y);
    const QList<QByteArray> xs{xb.first(12 + 128), xb.mid(12 + 128, 1 + 128), xb.mid(12 + 128 + 1 + 128)};
    const QList<QByteArray> ys{yb.first(12 + 128), yb.mid(12 + 128)};
    QCOMPARE(xs[2].size(), 1 + 44);
    QCOMPARE(ys[1].size(), 1 + 72);
    ChunkDecoder dec;
    const QList<RtmpMessage> back = decodeAll(dec, xs[0] + ys[0] + xs[1] + ys[1] + xs[2], false);
    QCOMPARE(back.size(), 2);
    // Y completes with its second chunk, before X3 arrives, so it comes out first although X was
    // started first.
    compareMessage(back[0], y);
    compareMessage(back[1], x);
}

void TestRtmpChunks::abortDropsPartialMessage() {
    // After the abort, header-less chunks on that chunk stream begin a new message instead of
    // finishing the one that was cut.
    const QByteArray first = ChunkEncoder().encode(message(6, 9, 1, 0, 300, 'x')).first(12 + 128);
    QByteArray bytes = first + ChunkEncoder().encode(lt::rtmp::makeAbort(6));
    // 0xC6 is format 3 on chunk stream 6. The chunks add up to 300 bytes, the length remembered
    // from the header of the aborted message.
    for (int n : {128, 128, 44}) bytes += QByteArray(1, char(0xC6)) + QByteArray(n, 'z');
    ChunkDecoder dec;
    const QList<RtmpMessage> back = decodeAll(dec, bytes, false);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back[0].type, lt::rtmp::MessageType::Abort);
    RtmpMessage want = message(6, 9, 1, 0, 0);
    want.payload = QByteArray(300, 'z');
    compareMessage(back[1], want);
}

// The rows sit on the edges of the three basic header forms: one byte up to 63, two bytes up to 64
// + 255 = 319, three bytes up to 64 + 65535 = 65599.
void TestRtmpChunks::chunkStreamIds_data() {
    QTest::addColumn<quint32>("csid");
    QTest::addColumn<int>("basicHeaderBytes");
    QTest::newRow("2") << 2u << 1;
    QTest::newRow("63") << 63u << 1;
    QTest::newRow("64") << 64u << 2;
    QTest::newRow("319") << 319u << 2;
    QTest::newRow("320") << 320u << 3;
    QTest::newRow("65599") << 65599u << 3;
}

void TestRtmpChunks::chunkStreamIds() {
    QFETCH(quint32, csid);
    QFETCH(int, basicHeaderBytes);
    ChunkEncoder enc;
    const RtmpMessage a = message(csid, 9, 1, 0, 200);
    const RtmpMessage b = message(csid, 9, 1, 40, 200);
    const QByteArray ab = enc.encode(a);
    // The 200 bytes split into 128 + 72, and the continuation chunk repeats the basic header at
    // its full width but not the 11 bytes of message header.
    QCOMPARE(ab.size(), basicHeaderBytes + 11 + 128 + basicHeaderBytes + 72);
    const QByteArray bb = enc.encode(b);
    ChunkDecoder dec;
    const QList<RtmpMessage> back = decodeAll(dec, ab + bb, true);
    QCOMPARE(back.size(), 2);
    compareMessage(back[0], a);
    compareMessage(back[1], b);
}

void TestRtmpChunks::brokenStreams_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("format 1 before any full header")
        << QByteArray::fromHex("4300000000000108") + QByteArray(1, 'a');
    QTest::newRow("format 2 before any full header") << QByteArray::fromHex("83000000") + QByteArray(8, 'a');
    QTest::newRow("format 3 before any full header") << QByteArray::fromHex("c3") + QByteArray(8, 'a');
    QTest::newRow("Set Chunk Size 0") << QByteArray::fromHex("02000000000004010000000000000000");
}

void TestRtmpChunks::brokenStreams() {
    QFETCH(QByteArray, bytes);
    ChunkDecoder dec;
    dec.feed(bytes);
    RtmpMessage m;
    ChunkDecoder::Result r;
    // Complete messages ahead of the break may still be handed out, so the loop runs until the
    // decoder reports something else.
    while ((r = dec.next(m)) == ChunkDecoder::Result::Message) {}
    QCOMPARE(r, ChunkDecoder::Result::Error);
    QVERIFY(!dec.error().isEmpty());
    // Nothing after the break is trusted.
    dec.feed(ChunkEncoder().encode(message(3, 20, 0, 0, 10)));
    QCOMPARE(dec.next(m), ChunkDecoder::Result::Error);
}

// A full header on a chunk stream with 128 of 300 bytes received discards those bytes. One message
// comes out, with none of the old payload in it.
void TestRtmpChunks::newHeaderInsideMessageStartsOver() {
    const QByteArray cut = ChunkEncoder().encode(message(3, 9, 1, 0, 300)).first(12 + 128);
    const RtmpMessage whole = message(3, 9, 1, 1000, 20, 'w');
    ChunkDecoder dec;
    const QList<RtmpMessage> back = decodeAll(dec, cut + ChunkEncoder().encode(whole), false);
    QCOMPARE(back.size(), 1);
    compareMessage(back[0], whole);
}

// Runs on QCoreApplication, so no display is needed. The moc include below is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRtmpChunks)
#include "test_rtmp_chunks.moc"
