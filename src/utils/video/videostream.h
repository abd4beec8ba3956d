#pragma once
// One live video stream played into a picture: the RTMP stream made on a connection, its decoder
// (a worker thread that scales every picture to the picture size) and its buffer accounting.
//
// Every play starts a new generation: pictures and buffer events of an earlier play or stream never
// come out. Buffer events come from the buffer meter on the real clock, since media arrive in real
// time: BufferFull once the pictures received since the play (or since the last empty) span the
// buffer time, BufferEmpty when playback reaches the end of what arrived; above the maximum buffer
// time the decoder catches up to the newest keyframe. A jump in the timestamps (a publisher that
// started again) begins a new timeline, buffered afresh. Audio is not played: the table screens play
// their own voice cues, so audio messages are dropped. Metadata is ignored.
#include "platform/media/buffer_meter.h"
#include "platform/media/stream_decoder.h"
#include "platform/rtmp/connection.h"  // stream.h needs it complete
#include "platform/rtmp/stream.h"
#include "platform/stage/clip.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace lt {

// The picture that shows a stream: the newest decoded frame drawn at the picture's size; nothing
// (transparent) before the first frame.
class VideoPicture : public Clip {
    Q_OBJECT
public:
    explicit VideoPicture(QSizeF size, const QString& name = QStringLiteral("video"));

    QSizeF size() const { return size_; }
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    int frameCount() const { return frames_; }  // frames shown so far

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    QRectF opaqueRect() const override;  // the whole picture once one without alpha has come

protected:
    QRectF ownRect() const override;
    bool paintsFromCache() const override { return false; }  // a new picture every time

private:
    QSizeF size_;
    QImage image_;
    int frames_ = 0;
};

class LiveVideoStream : public QObject {
    Q_OBJECT
public:
    enum class Event {
        Reset,                  // NetStream.Play.Reset
        Failed,                 // the play failed, the stream was not found, or the stream could not be made
        InsufficientBandwidth,  // NetStream.Play.InsufficientBW
        BufferFull,
        BufferEmpty,
    };
    Q_ENUM(Event)

    explicit LiveVideoStream(QObject* parent = nullptr);
    ~LiveVideoStream() override;

    void setPictureSize(QSize size);
    // Seconds; a maximum of 0 sets none.
    void setBufferTimes(double bufferTime, double maxBufferTime);

    // Makes a stream on the connection and plays name on it; an open stream is closed first.
    void open(rtmp::Connection* connection, const QString& name);
    // Closes the playing name and plays another on the same stream; nothing when no stream is open.
    void play(const QString& name);
    // Closes the stream and forgets it; nothing of it comes out afterwards.
    void close();

    bool isOpen() const { return stream_ != nullptr; }
    QString name() const { return name_; }
    // The buffer has been full since the last play.
    bool hasFilled() const { return filled_; }
    quint64 generation() const { return generation_; }
    double bufferLength() const;
    const media::BufferMeter& meter() const { return meter_; }
    int catchUps() const { return catchUps_; }

signals:
    void event(lt::LiveVideoStream::Event event);
    void picture(const QImage& image);

private:
    void begin(const QString& name);
    void onStatus(const rtmp::Status& status);
    void onVideo(quint32 timestamp, const QByteArray& body);
    void onFrame(const QImage& frame, quint32 timestamp, quint64 generation);
    void onDry();
    void deliver(const media::BufferMeter::Events& events);
    void armDryTimer();
    qint64 now() const { return clock_.elapsed(); }

    static constexpr qint32 kTimelineJumpBackMs = 1000;
    static constexpr qint32 kTimelineJumpAheadMs = 5000;

    media::StreamDecoder decoder_;
    media::BufferMeter meter_;
    QElapsedTimer clock_;
    QTimer dryTimer_;
    QPointer<rtmp::Stream> stream_;
    QString name_;
    quint64 generation_ = 0;
    bool filled_ = false;
    bool haveTimestamp_ = false;
    quint32 lastTimestamp_ = 0;
    int catchUps_ = 0;
};

}  // namespace lt
