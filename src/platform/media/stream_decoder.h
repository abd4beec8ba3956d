#pragma once
// Decodes one live video stream on a worker thread and hands the pictures, already scaled to the
// output size, to the thread that owns this object. Each reset() starts a new generation: packets
// queued before it are dropped and pictures decoded from them are never delivered.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>

namespace lt::media {

class StreamDecoder : public QObject {
    Q_OBJECT
public:
    explicit StreamDecoder(QObject* parent = nullptr);
    ~StreamDecoder() override;  // stops and joins the worker

    // For a new connection or stream: drops what is queued, makes the decoder start afresh at the
    // next decoder configuration and keyframe, and returns the new generation number.
    quint64 reset();
    quint64 generation() const { return generation_; }

    // Pictures decoded from now on have this size; an empty size keeps the source size.
    void setOutputSize(QSize size);
    QSize outputSize() const;

    // Bound of the packet queue (see PacketQueue); past it the queue catches up by itself.
    void setQueueCapacity(int packets);
    void setQueueMaxBytes(qint64 bytes);

    // One FLV video tag body (the payload of an RTMP video message) and its timestamp in ms.
    void push(const QByteArray& tagBody, quint32 timestamp);

    // Drops the queued packets up to the newest keyframe (PacketQueue::catchUpToKeyframe).
    int catchUpToKeyframe();
    int queuedPackets() const;
    qint64 queuedBytes() const;
    // The most bytes queued at once since the decoder was made.
    qint64 peakQueuedBytes() const;

signals:
    // On the owner's thread; generation is always the current one. When the owner's thread is busy,
    // pictures that a newer one overtook before delivery are skipped.
    void frameReady(const QImage& frame, quint32 timestamp, quint64 generation);

private:
    void takePicture();

    struct Worker;
    std::unique_ptr<Worker> worker_;
    quint64 generation_ = 1;
};

}  // namespace lt::media
