// Writes a starting corpus for the fuzz targets: real-looking messages of every kind.
#include "platform/rtmp/chunk_stream.h"
#include "platform/rtmp/protocol.h"

#include <QFile>
#include <cstdio>

using namespace lt::rtmp;

namespace {

// Opening for writing replaces an older seed of that name but does not create a missing directory.
// A failed or short write is reported, and the run goes on with the next seed.
void write(const char* dir, const char* name, const QByteArray& bytes) {
    QFile f(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s/%s\n", dir, name);
}

AmfValue info(const char* code) {
    AmfValue o = AmfValue::object();
    o.append(QStringLiteral("level"), "status");
    o.append(QStringLiteral("code"), code);
    o.append(QStringLiteral("description"), "seed");
    return o;
}

}  // namespace

// Without the optional third directory the `soDir` block is skipped; one shared-object message
// still goes to the AMF corpus and into the chunk session.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: make_seeds <chunk corpus dir> <amf corpus dir> [<shared-object corpus dir>]\n");
        return 2;
    }
    const char* chunkDir = argv[1];
    const char* amfDir = argv[2];
    const char* soDir = argc == 4 ? argv[3] : nullptr;

    const RtmpMessage result = makeCommand(
        Command{QStringLiteral("_result"), 1, {AmfValue::object(), info("NetConnection.Connect.Success")}}, 0,
        3);
    const RtmpMessage status = makeCommand(
        Command{QStringLiteral("onStatus"), 0, {AmfValue::null(), info("NetStream.Play.Start")}}, 1, 5);
    AmfValue meta =
        AmfValue::ecmaArray({{QStringLiteral("width"), 800.0}, {QStringLiteral("height"), 480.0}});
    const RtmpMessage data = makeData(DataMessage{QStringLiteral("onMetaData"), {meta}}, 1, 5);
    SharedObjectMessage so{QStringLiteral("users_so"), 1, false, {}};
    so.events.append({SharedObjectEventType::UseSuccess, {}, {}, {}});
    so.events.append({SharedObjectEventType::Change, QStringLiteral("k"), AmfValue(1.0), {}});
    so.events.append({SharedObjectEventType::SendMessage,
                      QStringLiteral("msgFromSrvr"),
                      {},
                      {AmfValue("03-112-08-205-")}});
    RtmpMessage soMessage;
    soMessage.type = MessageType::SharedObjectAmf0;
    soMessage.payload = encodeSharedObject(so);

    write(amfDir, "result", result.payload);
    write(amfDir, "status", status.payload);
    write(amfDir, "metadata", data.payload);
    write(amfDir, "shared_object", soMessage.payload);
    if (soDir) {
        write(soDir, "mixed", soMessage.payload);
        // 43 events: a clear, 40 changes for t0 to t39, the removal of t3, which one of those
        // changes set, and a status.
        SharedObjectMessage many{QStringLiteral("tables"), 7, true, {}};
        many.events.append({SharedObjectEventType::Clear, {}, {}, {}});
        for (int i = 0; i < 40; ++i)
            many.events.append(
                {SharedObjectEventType::Change, QStringLiteral("t%1").arg(i), AmfValue(double(i)), {}});
        many.events.append({SharedObjectEventType::Remove, QStringLiteral("t3"), {}, {}});
        many.events.append({SharedObjectEventType::Status,
                            QStringLiteral("SharedObject.BadPersistence"),
                            AmfValue("error"),
                            {}});
        write(soDir, "many", encodeSharedObject(many));
        // One change event that holds several pairs.
        QByteArray pairs = encodeSharedObject({QStringLiteral("p"), 1, false, {}});
        // The body is 12 + 7 = 19 bytes. Its name hides the metadata message inside this block
        // only; the chunk session below encodes the outer `data`.
        QByteArray data =
            QByteArray::fromHex("000161000000000000000000") + QByteArray::fromHex("00016202000178");
        // The event is put together by hand behind a message encoded without events: type byte,
        // four-byte length with the high byte first, body. The upper three length bytes are fixed
        // at 0, so the body must stay under 256 bytes.
        pairs.append(char(SharedObjectEventType::Change));
        pairs.append(char(0)).append(char(0)).append(char(0)).append(char(data.size()));
        pairs.append(data);
        write(soDir, "pairs", pairs);
    }
    write(amfDir, "strict_array_date",
          encodeAmf0({AmfValue::strictArray({AmfValue::date(1.0, 60), AmfValue(), AmfValue(true)})}));

    ChunkEncoder enc;
    // The chunk target turns this byte into 16 % 64 + 1 = 17 and feeds what follows it in pieces
    // of 17 bytes.
    QByteArray stream(1, '\x10');  // piece size for the target
    enc.encode(makeSetChunkSize(200), stream);
    // Switched only after the announcement is encoded, since a receiver applies the new size to
    // the chunks that follow it.
    enc.setChunkSize(200);
    enc.encode(makeWindowAckSize(2500000), stream);
    enc.encode(makeSetPeerBandwidth(2500000, 2), stream);
    enc.encode(makeUserControl(UserControlEvent::StreamBegin, 1), stream);
    enc.encode(result, stream);
    enc.encode(status, stream);
    enc.encode(data, stream);
    enc.encode(soMessage, stream);
    for (int i = 0; i < 4; ++i) {
        RtmpMessage v;
        v.chunkStreamId = 6;
        v.type = MessageType::Video;
        v.streamId = 1;
        // The times run 16777200, 16777240, 16777280, 16777320: from the second on they exceed
        // 0xFFFFFF (16777215), the most that a 24-bit RTMP timestamp field can hold.
        v.timestamp = 0xFFFFF0u + quint32(i) * 40;
        // At chunk size 200, 300 bytes split into 200 and 100; the last message has 305, so its
        // length differs from the one before.
        v.payload = QByteArray(300 + (i == 3 ? 5 : 0), char(0x17));
        enc.encode(v, stream);
    }
    // The video messages are complete by now, so this abort has no partial message to drop on
    // chunk stream 6.
    enc.encode(makeAbort(6), stream);
    write(chunkDir, "session", stream);
    return 0;
}
