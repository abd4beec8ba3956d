#pragma once
// RTMP message kinds above the chunk stream: protocol control, user control events, AMF0 commands
// and data, shared-object messages, and the plain handshake. Used by the client and by test peers.
#include "platform/rtmp/amf0.h"
#include "platform/rtmp/chunk_stream.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace lt::rtmp {

namespace MessageType {
inline constexpr quint8 SetChunkSize = 1;
inline constexpr quint8 Abort = 2;
inline constexpr quint8 Acknowledgement = 3;
inline constexpr quint8 UserControl = 4;
inline constexpr quint8 WindowAckSize = 5;
inline constexpr quint8 SetPeerBandwidth = 6;
inline constexpr quint8 Audio = 8;
inline constexpr quint8 Video = 9;
inline constexpr quint8 DataAmf3 = 15;
inline constexpr quint8 SharedObjectAmf3 = 16;
inline constexpr quint8 CommandAmf3 = 17;
inline constexpr quint8 DataAmf0 = 18;
inline constexpr quint8 SharedObjectAmf0 = 19;
inline constexpr quint8 CommandAmf0 = 20;
inline constexpr quint8 Aggregate = 22;
}  // namespace MessageType

enum class UserControlEvent : quint16 {
    StreamBegin = 0,
    StreamEof = 1,
    StreamDry = 2,
    SetBufferLength = 3,
    StreamIsRecorded = 4,
    PingRequest = 6,
    PingResponse = 7,
};

inline constexpr quint32 ControlChunkStream = 2;
inline constexpr quint8 RtmpVersion = 3;
inline constexpr int HandshakeSize = 1536;

bool parseU32(QByteArrayView payload, quint32& out);

RtmpMessage makeSetChunkSize(quint32 size);
RtmpMessage makeAbort(quint32 chunkStreamId);
RtmpMessage makeAcknowledgement(quint32 sequenceNumber);
RtmpMessage makeWindowAckSize(quint32 window);
RtmpMessage makeSetPeerBandwidth(quint32 window, quint8 limitType);
// Ping events carry a timestamp, Set Buffer Length a stream id and a length in ms, the others a stream id.
RtmpMessage makeUserControl(UserControlEvent event, quint32 value,
                            std::optional<quint32> second = std::nullopt);

struct UserControl {
    UserControlEvent event = UserControlEvent::StreamBegin;
    quint32 value = 0;
    quint32 second = 0;  // Set Buffer Length only
};
std::optional<UserControl> parseUserControl(QByteArrayView payload);

struct PeerBandwidth {
    quint32 window = 0;
    quint8 limitType = 0;  // 0 hard, 1 soft, 2 dynamic
};
std::optional<PeerBandwidth> parsePeerBandwidth(QByteArrayView payload);

// A command message: its name, transaction id, command object (or null) and further arguments.
struct Command {
    QString name;
    double transactionId = 0;
    AmfList args;  // args[0] is the command object, or null
};
RtmpMessage makeCommand(const Command& command, quint32 streamId, quint32 chunkStreamId);
std::optional<Command> parseCommand(QByteArrayView payload, QString* error = nullptr);

// A data message: a handler name and its values ("onMetaData", object).
struct DataMessage {
    QString handler;
    AmfList args;
};
RtmpMessage makeData(const DataMessage& data, quint32 streamId, quint32 chunkStreamId, quint32 timestamp = 0);
std::optional<DataMessage> parseData(QByteArrayView payload, QString* error = nullptr);

// Remote shared objects: a message names the object and carries a list of events.
enum class SharedObjectEventType : quint8 {
    Use = 1,
    Release = 2,
    RequestChange = 3,
    Change = 4,
    Success = 5,
    SendMessage = 6,
    Status = 7,
    Clear = 8,
    Remove = 9,
    RequestRemove = 10,
    UseSuccess = 11,
};

struct SharedObjectEvent {
    SharedObjectEventType type = SharedObjectEventType::Use;
    // Change, RequestChange, Success, Remove, RequestRemove: the property name.
    // SendMessage: the method name. Status: the code.
    QString name;
    AmfValue value;  // Change, RequestChange: the new value. Status: the level (a string).
    AmfList args;    // SendMessage: the arguments
};

struct SharedObjectMessage {
    QString name;
    quint32 version = 0;
    bool persistent = false;
    QList<SharedObjectEvent> events;
    int refused = 0;  // decoding only: events left out for a string over the cap
};
QByteArray encodeSharedObject(const SharedObjectMessage& message);
// Events read from one message at most (pairs of a change count one each); the rest is dropped.
inline constexpr int MaxSharedObjectEvents = 4096;
// maxStringBytes: an event holding a longer string is left out unread (counted in refused; the
// pairs of a change read before it stay); the other events are read on. Amf0Reader::NoStringCap: none.
std::optional<SharedObjectMessage> decodeSharedObject(QByteArrayView payload, QString* error = nullptr,
                                                      int maxEvents = MaxSharedObjectEvents,
                                                      qsizetype maxStringBytes = Amf0Reader::NoStringCap);
// The object's name alone, read without the events.
std::optional<QString> peekSharedObjectName(QByteArrayView payload);

// Plain handshake: C1/S1 and C2/S2 are 1536 bytes: time, a zero or echoed time, random bytes.
QByteArray makeHandshakePacket(quint32 time);
QByteArray makeHandshakeEcho(QByteArrayView peerPacket, quint32 time);

// One side of the plain handshake, fed with what the peer sent. The server answers C0 C1 with S0 S1 S2;
// the client answers S0 S1 with C2 (its C0 C1 go out first, from start()). Once the peer's last packet
// is in, feed() returns Done and leaves in `data` the chunk-stream bytes that followed it.
class HandshakeReader {
public:
    enum class Side { Client, Server };
    enum class Result { NeedMore, Done, BadVersion };

    explicit HandshakeReader(Side side) : side_(side) {}
    static QByteArray start(quint32 time);  // C0 C1
    Result feed(QByteArray& data, QByteArray& reply, quint32 time);
    bool isDone() const { return stage_ == Stage::Done; }
    quint8 peerVersion() const { return peerVersion_; }
    void reset();

private:
    enum class Stage { WaitFirst, WaitEcho, Done };
    Side side_;
    Stage stage_ = Stage::WaitFirst;
    QByteArray buffer_;
    quint8 peerVersion_ = 0;
};

}  // namespace lt::rtmp
