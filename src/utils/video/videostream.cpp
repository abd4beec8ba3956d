/*
 * Turns the messages of a live stream into pictures and buffer events, and draws the pictures.
 * open makes the stream, and begin starts a play with decoder, meter and flags cleared. onVideo
 * hands messages to the decoder, whose frames come back through onFrame, and counts pictures in
 * the meter, whose events go out through deliver. A timer notices a buffer that runs out while no
 * messages arrive. generation_ is taken afresh from the decoder at each play and close, so that
 * leftovers of an earlier play can be told apart and dropped.
 */
#include "utils/video/videostream.h"

#include "platform/media/flv_video.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/status.h"
#include "platform/rtmp/stream.h"

#include <QPainter>
#include <QtDebug>
#include <cmath>

namespace lt {

VideoPicture::VideoPicture(QSizeF size, const QString& name) : Clip(name), size_(size) {
    // Qt does not call paint on an item that has this flag set.
    setFlag(ItemHasNoContents, false);
    setCoversBeneath(true);
}

QRectF VideoPicture::opaqueRect() const {
    // Reports no opaque area until there is an image without an alpha channel, since until then
    // whatever lies beneath can show through.
    return image_.isNull() || image_.hasAlphaChannel() ? QRectF() : ownRect();
}

void VideoPicture::setImage(const QImage& image) {
    image_ = image;
    ++frames_;
    update();
}

QRectF VideoPicture::ownRect() const { return QRectF(QPointF(0, 0), size_); }

void VideoPicture::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    Clip::paint(painter, option, widget);
    if (image_.isNull()) return;
    const QTransform& xf = painter->worldTransform();
    if (xf.type() <= QTransform::TxTranslate && QSizeF(image_.size()) == size_) {
        // Pixel for pixel: a plain copy at the nearest device pixel, not a filtered draw.
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The painter adds its own offset, so only the difference to the rounded position is
        // passed: at dx = 10.4 the point is -0.4 and the image lands on pixel 10.
        painter->drawImage(QPointF(std::round(xf.dx()), std::round(xf.dy())) - QPointF(xf.dx(), xf.dy()),
                           image_);
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(ownRect(), image_);
}

LiveVideoStream::LiveVideoStream(QObject* parent) : QObject(parent) {
    clock_.start();
    dryTimer_.setSingleShot(true);
    dryTimer_.setTimerType(Qt::PreciseTimer);
    connect(&dryTimer_, &QTimer::timeout, this, &LiveVideoStream::onDry);
    connect(&decoder_, &media::StreamDecoder::frameReady, this, &LiveVideoStream::onFrame);
}

LiveVideoStream::~LiveVideoStream() { close(); }

void LiveVideoStream::setPictureSize(QSize size) { decoder_.setOutputSize(size); }

void LiveVideoStream::setBufferTimes(double bufferTime, double maxBufferTime) {
    meter_.setBufferTime(bufferTime);
    meter_.setMaxBufferTime(maxBufferTime);
    // The stream takes milliseconds while the meter works in seconds, so 0.3 becomes 300. A stream
    // opened later gets the same value in open.
    if (stream_) stream_->setBufferTime(int(std::lround(meter_.bufferTime() * 1000)));
}

double LiveVideoStream::bufferLength() const { return meter_.bufferLength(now()); }

void LiveVideoStream::open(rtmp::Connection* connection, const QString& name) {
    close();
    auto* st = new rtmp::Stream(connection, this);
    stream_ = st;
    st->setBufferTime(int(std::lround(meter_.bufferTime() * 1000)));
    connect(st, &rtmp::Stream::status, this, [this, st](const rtmp::Status& s) {
        // A signal from a stream that has since been replaced or closed is ignored.
        if (st == stream_) onStatus(s);
    });
    connect(st, &rtmp::Stream::videoMessage, this, [this, st](quint32 timestamp, const QByteArray& body) {
        if (st == stream_) onVideo(timestamp, body);
    });
    begin(name);
}

void LiveVideoStream::play(const QString& name) {
    if (!stream_) return;
    begin(name);
}

void LiveVideoStream::begin(const QString& name) {
    name_ = name;
    // Everything is cleared before the play is sent, so that whatever it brings counts for the new
    // play. Without this, play on an open stream would carry over the old buffer state and
    // timestamps.
    generation_ = decoder_.reset();
    meter_.reset();
    haveTimestamp_ = false;
    filled_ = false;
    dryTimer_.stop();
    stream_->play(name);
}

void LiveVideoStream::close() {
    if (!stream_) return;
    rtmp::Stream* st = stream_;
    // Cleared before the stream is closed, so that code reached from here already sees no open
    // stream; the signals are cut next, so the close itself reports nothing.
    stream_ = nullptr;
    st->disconnect(this);
    st->close();
    st->deleteLater();  // may be inside one of its own signals
    generation_ = decoder_.reset();
    meter_.reset();
    haveTimestamp_ = false;
    filled_ = false;
    dryTimer_.stop();
}

void LiveVideoStream::onStatus(const rtmp::Status& s) {
    using namespace rtmp::StatusCode;
    const QString& c = s.code;
    if (c == QLatin1String(PlayReset)) {
        emit event(Event::Reset);
    } else if (c == QLatin1String(PlayFailed) || c == QLatin1String(PlayStreamNotFound) ||
               c == QLatin1String(StreamFailed)) {
        qDebug("video: stream %s failed: %s (%s)", qUtf8Printable(name_), qUtf8Printable(c),
               qUtf8Printable(s.description));
        emit event(Event::Failed);
    } else if (c == QLatin1String(PlayInsufficientBW)) {
        emit event(Event::InsufficientBandwidth);
    }
    // Buffer events are the meter's; the other codes change nothing here.
}

void LiveVideoStream::onVideo(quint32 timestamp, const QByteArray& body) {
    const auto header = media::parseVideoTagHeader(body);
    if (!header) {
        qDebug("video: video message of %lld bytes on %s dropped", qlonglong(body.size()),
               qUtf8Printable(name_));
        return;
    }
    decoder_.push(body, timestamp);
    // Messages without a picture still go to the decoder above, but they neither count as buffered
    // time nor move the timeline.
    if (!header->isPicture()) return;
    // A publisher that starts again starts its timestamps again: the meter begins a new timeline.
    if (haveTimestamp_) {
        // Unsigned subtraction read as a signed number survives the wrap of the 32-bit timestamp:
        // from 4294967290 to 4 the step is 10, not a huge jump back.
        const qint32 step = qint32(timestamp - lastTimestamp_);
        if (step < -kTimelineJumpBackMs || step > kTimelineJumpAheadMs) {
            qDebug("video: %s: timestamps jumped by %d ms; buffering afresh", qUtf8Printable(name_), step);
            meter_.reset();
        }
    }
    haveTimestamp_ = true;
    lastTimestamp_ = timestamp;
    const quint64 generation = generation_;
    deliver(meter_.onMedia(timestamp, header->isKeyframe(), now()));
    // A receiver of these events may have closed or restarted the stream. The meter then belongs
    // to another play, and the steps below must not touch it.
    if (generation != generation_) return;
    if (meter_.needsCatchUp(now())) {
        // Decoder and meter have to move on together, or the measured buffer would no longer match
        // the pictures still waiting.
        decoder_.catchUpToKeyframe();
        meter_.catchUp(now());
        ++catchUps_;
    }
    armDryTimer();
}

void LiveVideoStream::onFrame(const QImage& frame, quint32, quint64 generation) {
    // Drops a frame that was decoded for a play that has since ended or been replaced.
    if (generation != generation_) return;
    emit picture(frame);
}

void LiveVideoStream::onDry() {
    const quint64 generation = generation_;
    // Moves the meter on to the present without new media, which lets it report that the buffer
    // has run out. If it is still playing, the timer is set again.
    deliver(meter_.advance(now()));
    if (generation == generation_) armDryTimer();
}

void LiveVideoStream::deliver(const media::BufferMeter::Events& events) {
    const quint64 generation = generation_;
    for (media::BufferMeter::Event e : events) {
        if (generation != generation_) return;
        if (e == media::BufferMeter::Event::Full) {
            // Stays true when the buffer runs empty later; only begin and close clear it. It
            // therefore tells whether this play has ever filled its buffer.
            filled_ = true;
            emit event(Event::BufferFull);
        } else {
            emit event(Event::BufferEmpty);
        }
    }
}

void LiveVideoStream::armDryTimer() {
    if (!stream_ || !meter_.isPlaying()) {
        dryTimer_.stop();
        return;
    }
    // Rounded up with 1 ms added, so that the timer fires just after the buffered time has passed:
    // 0.25 s gives 251 ms. Each new picture sets it again with the new length, so it runs out only
    // when pictures stop coming in time.
    dryTimer_.start(int(std::ceil(meter_.bufferLength(now()) * 1000)) + 1);
}

}  // namespace lt
