#pragma once
// A stream on a connected Connection (createStream), played by name. Media arrive as the bodies of
// FLV tags with their timestamps in ms. The stream belongs to the connection attempt it was made
// on: when that attempt ends the stream is dead and a new one must be made.
//
// Buffer events are derived here: NetStream.Buffer.Full once the media received since the play
// (or since the last empty) span bufferTime() ms (at the first media message when it is 0);
// NetStream.Buffer.Empty, after a full, when the server reports the stream dry or ended
// (Stream Dry, Stream EOF, NetStream.Play.Stop, NetStream.Play.UnpublishNotify).
#include "platform/rtmp/connection.h"
#include "platform/rtmp/status.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace lt::rtmp {

class Connection;

class Stream : public QObject {
    Q_OBJECT
public:
    enum class Phase { Creating, Ready, Dead };

    // Asks the server for a stream; on a connection that is not connected the stream is dead at
    // once and reports NetStream.Failed.
    explicit Stream(Connection* connection, QObject* parent = nullptr);
    ~Stream() override;  // closes and deletes the stream on the server when it is still open

    // start: -2 live or recorded, -1 live only, >= 0 a recorded stream from that second.
    // On a stream that plays already, the playing one is closed first; the stream id stays.
    // Before the server has answered createStream the play is sent once it has.
    void play(const QString& name, double start = -2);
    // Stops playing (closeStream); the stream can play again.
    void close();

    // Sent to the server as Set Buffer Length; also the span that makes the buffer full.
    void setBufferTime(int ms);
    int bufferTime() const { return bufferMs_; }

    Phase phase() const { return phase_; }
    quint32 streamId() const { return id_; }
    QString name() const { return name_; }
    bool isPlaying() const { return playing_; }
    Connection* connection() const { return connection_; }
    quint64 generation() const { return generation_; }

signals:
    void status(const lt::rtmp::Status& status);
    void videoMessage(quint32 timestampMs, const QByteArray& flvVideoTagBody);
    void audioMessage(quint32 timestampMs, const QByteArray& flvAudioTagBody);
    void metaData(const QVariantMap& info);

private:
    friend class Connection;

    void onCreated(quint32 id);
    void onCreateFailed(const Status& s);
    void onDetached();
    void onStatus(const Status& s);
    void onStreamEvent(quint16 event);
    void onMedia(quint8 type, quint32 timestamp, const QByteArray& payload);
    void onData(const QString& handler, const QVariantList& args);
    void sendPlay();
    void noteMedia(quint32 timestamp);
    void emptied();
    Status makeStatus(const char* code, const char* level, const QString& description) const;

    QPointer<Connection> connection_;
    quint64 generation_ = 0;
    Phase phase_ = Phase::Creating;
    quint32 id_ = 0;
    QString name_;
    double start_ = -2;
    bool playing_ = false;      // a play was sent (or waits for the stream id) and not closed
    bool acceptMedia_ = false;  // the current play has begun: earlier media are of the last play
    bool switched_ = false;     // played before on this stream id
    int bufferMs_ = 0;
    bool bufferFull_ = false;
    bool haveFirst_ = false;
    quint32 firstTimestamp_ = 0;
};

}  // namespace lt::rtmp
