#pragma once
// Status events of connections and streams, with the codes the streaming server and the client use.
#include <QMetaType>
#include <QString>
#include <QVariantMap>

namespace lt::rtmp {

struct Status {
    QString code;   // "NetConnection.Connect.Success", "NetStream.Play.Start", ...
    QString level;  // "status", "warning" or "error"
    QString description;
    QVariantMap info;        // the info object as the server sent it (empty for client-made events)
    quint64 generation = 0;  // the connection attempt that this event belongs to
};

namespace StatusCode {
inline constexpr char ConnectSuccess[] = "NetConnection.Connect.Success";
inline constexpr char ConnectFailed[] = "NetConnection.Connect.Failed";
inline constexpr char ConnectRejected[] = "NetConnection.Connect.Rejected";
inline constexpr char ConnectClosed[] = "NetConnection.Connect.Closed";
inline constexpr char PlayStart[] = "NetStream.Play.Start";
inline constexpr char PlayReset[] = "NetStream.Play.Reset";
inline constexpr char PlayStop[] = "NetStream.Play.Stop";
inline constexpr char PlayFailed[] = "NetStream.Play.Failed";
inline constexpr char PlayStreamNotFound[] = "NetStream.Play.StreamNotFound";
inline constexpr char PlayUnpublishNotify[] = "NetStream.Play.UnpublishNotify";
inline constexpr char PlayInsufficientBW[] = "NetStream.Play.InsufficientBW";
inline constexpr char BufferFull[] = "NetStream.Buffer.Full";
inline constexpr char BufferEmpty[] = "NetStream.Buffer.Empty";
inline constexpr char StreamFailed[] = "NetStream.Failed";
}  // namespace StatusCode

}  // namespace lt::rtmp

Q_DECLARE_METATYPE(lt::rtmp::Status)
