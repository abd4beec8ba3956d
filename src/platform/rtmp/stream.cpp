#include "platform/rtmp/stream.h"

#include "platform/rtmp/connection.h"
#include "platform/rtmp/protocol.h"

#include "platform/rtmp/logging.h"

#include <QtDebug>

namespace lt::rtmp {

Stream::Stream(Connection* connection, QObject* parent) : QObject(parent), connection_(connection) {
    generation_ = connection ? connection->generation() : 0;
    if (!connection || !connection->isConnected()) {
        phase_ = Phase::Dead;
        qWarning("rtmp: stream made on a connection that is not connected");
        const Status s = makeStatus(StatusCode::StreamFailed, "error", QStringLiteral("connection not open"));
        QMetaObject::invokeMethod(
            this, [this, s] { emit status(s); }, Qt::QueuedConnection);
        return;
    }
    connection->requestStream(this);
}

Stream::~Stream() {
    if (!connection_ || phase_ == Phase::Dead) return;
    if (phase_ == Phase::Ready) {
        if (playing_) connection_->sendStreamCommand(id_, QStringLiteral("closeStream"), {});
        connection_->sendDeleteStream(id_);
    }
    connection_->forgetStream(this);
}

Status Stream::makeStatus(const char* code, const char* level, const QString& description) const {
    Status s;
    s.code = QString::fromLatin1(code);
    s.level = QString::fromLatin1(level);
    s.description = description;
    s.generation = generation_;
    return s;
}

void Stream::play(const QString& name, double start) {
    if (phase_ == Phase::Dead) {
        qCDebug(lcRtmp, "rtmp: play of %s on a dead stream ignored", qUtf8Printable(name));
        return;
    }
    if (phase_ == Phase::Ready && playing_)
        connection_->sendStreamCommand(id_, QStringLiteral("closeStream"), {});
    name_ = name;
    start_ = start;
    playing_ = true;
    acceptMedia_ = false;
    bufferFull_ = false;
    haveFirst_ = false;
    if (phase_ == Phase::Ready) sendPlay();
}

void Stream::sendPlay() {
    connection_->sendBufferLength(id_, quint32(bufferMs_));
    // The first play on this id has nothing before it; after a switch, media still in flight
    // belong to the last play until the server marks the beginning of this one.
    acceptMedia_ = !switched_;
    switched_ = true;
    connection_->sendStreamCommand(id_, QStringLiteral("play"), {AmfValue(name_), AmfValue(start_)});
}

void Stream::close() {
    if (!playing_) return;
    playing_ = false;
    acceptMedia_ = false;
    bufferFull_ = false;
    haveFirst_ = false;
    if (phase_ == Phase::Ready && connection_)
        connection_->sendStreamCommand(id_, QStringLiteral("closeStream"), {});
}

void Stream::setBufferTime(int ms) {
    bufferMs_ = qMax(0, ms);
    if (phase_ == Phase::Ready && connection_) connection_->sendBufferLength(id_, quint32(bufferMs_));
}

void Stream::onCreated(quint32 id) {
    phase_ = Phase::Ready;
    id_ = id;
    if (playing_) sendPlay();
}

void Stream::onCreateFailed(const Status& s) {
    phase_ = Phase::Dead;
    playing_ = false;
    emit status(s);
}

void Stream::onDetached() {
    phase_ = Phase::Dead;
    playing_ = false;
    acceptMedia_ = false;
}

void Stream::onStatus(const Status& s) {
    if (playing_ &&
        (s.code == QLatin1String(StatusCode::PlayStart) || s.code == QLatin1String(StatusCode::PlayReset)))
        acceptMedia_ = true;
    QPointer<Stream> self(this);
    emit status(s);
    if (!self) return;
    if (s.code == QLatin1String(StatusCode::PlayStop) ||
        s.code == QLatin1String(StatusCode::PlayUnpublishNotify))
        emptied();
}

void Stream::onStreamEvent(quint16 event) {
    switch (UserControlEvent(event)) {
    case UserControlEvent::StreamBegin:
        if (playing_) acceptMedia_ = true;
        break;
    case UserControlEvent::StreamEof:
    case UserControlEvent::StreamDry: emptied(); break;
    default: break;
    }
}

void Stream::onMedia(quint8 type, quint32 timestamp, const QByteArray& payload) {
    if (!playing_ || !acceptMedia_) return;
    QPointer<Stream> self(this);
    if (type == MessageType::Video)
        emit videoMessage(timestamp, payload);
    else
        emit audioMessage(timestamp, payload);
    if (self) noteMedia(timestamp);
}

void Stream::noteMedia(quint32 timestamp) {
    if (!haveFirst_) {
        haveFirst_ = true;
        firstTimestamp_ = timestamp;
    }
    // Audio and video may interleave slightly out of order: compare as a signed span.
    if (!bufferFull_ && qint32(timestamp - firstTimestamp_) >= bufferMs_) {
        bufferFull_ = true;
        emit status(makeStatus(StatusCode::BufferFull, "status", QStringLiteral("buffer full")));
    }
}

void Stream::emptied() {
    haveFirst_ = false;
    if (!bufferFull_) return;
    bufferFull_ = false;
    emit status(makeStatus(StatusCode::BufferEmpty, "status", QStringLiteral("buffer empty")));
}

void Stream::onData(const QString& handler, const QVariantList& args) {
    if (!playing_ || !acceptMedia_) return;
    QString name = handler;
    QVariantList values = args;
    if (name == QLatin1String("@setDataFrame") && !values.isEmpty()) {
        name = values.takeFirst().toString();
    }
    if (name == QLatin1String("onMetaData")) {
        emit metaData(values.value(0).toMap());
        return;
    }
    qCDebug(lcRtmp, "rtmp: data %s on stream %u ignored", qUtf8Printable(name), id_);
}

}  // namespace lt::rtmp
