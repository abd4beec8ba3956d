/*
 * Sends one POST over a plain or TLS socket and cuts the answer out of the bytes that come back.
 * post() builds the request and opens the socket, onConnected() writes it, and onReadyRead() and
 * onClosed() gather bytes in in_ and run parse() over them. fail() and done() both go to end(),
 * which sets ended_, lets the socket go and emits finished(). abort() does the same without the
 * signal, and ended_ turns away whatever arrives later.
 */
#include "platform/net/httppost.h"

#include <QMetaObject>
#include <QSslSocket>
#include <QTcpSocket>
#include <algorithm>

namespace lt {

namespace {

// Strips the line's CR and folds case for header names.
QByteArray lowerName(QByteArrayView line, qsizetype colon) {
    return line.first(colon).trimmed().toByteArray().toLower();
}

}  // namespace

HttpPost::HttpPost(QObject* parent) : QObject(parent) {}

HttpPost::~HttpPost() { abort(); }

void HttpPost::abort() {
    // Also silences a fail() that post() has queued: when it runs, it finds the flag set and emits
    // nothing.
    ended_ = true;
    if (QTcpSocket* s = std::exchange(socket_, nullptr)) {
        // Cut first, since aborting a connected socket emits disconnected(), which would call
        // onClosed().
        s->disconnect(this);
        s->abort();
        s->setParent(nullptr);  // outlives this post when a handler deletes it inside the socket's signal
        s->deleteLater();
    }
}

// A bound of 0 or less becomes 1, and one over kMaxBodyBytes becomes kMaxBodyBytes.
void HttpPost::setMaxBodyBytes(qsizetype bytes) { maxBody_ = std::clamp<qsizetype>(bytes, 1, kMaxBodyBytes); }

void HttpPost::post(const QUrl& url, const QByteArray& contentType, const QByteArray& body) {
    const bool https = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const bool http = url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    if ((!http && !https) || url.host().isEmpty()) {
        // Queued so that finished() does not fire inside post(), where the caller may not have
        // connected to it yet. With this as the context, the call is dropped if the post is
        // deleted first.
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("not an http address")); }, Qt::QueuedConnection);
        return;
    }
    if (https && !QSslSocket::supportsSsl()) {
        QMetaObject::invokeMethod(
            this, [this] { fail(QStringLiteral("no TLS support")); }, Qt::QueuedConnection);
        return;
    }
    const int port = url.port(https ? 443 : 80);
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // QUrl gives an IPv6 host without its brackets; the Host header needs them to tell address
    // from port, so ::1 becomes [::1].
    if (host.contains(':')) host = '[' + host + ']';
    // port() without a default is -1 when the URL names no port: host h with port 8080 gives
    // "h:8080", without one just "h".
    if (url.port() != -1) host += ':' + QByteArray::number(port);
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();

    // "Connection: close" lets an answer without a length end with the connection, and "identity"
    // asks for a body without compression, as nothing here unpacks one.
    request_ = "POST " + target + " HTTP/1.1\r\nHost: " + host + "\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\nAccept-Encoding: identity\r\n\r\n" + body;

    if (https) {
        auto* ssl = new QSslSocket(this);
        socket_ = ssl;
        // With TLS the request waits for encrypted(), the end of the handshake, not for
        // connected().
        connect(ssl, &QSslSocket::encrypted, this, &HttpPost::onConnected);
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &HttpPost::onConnected);
    }
    connect(socket_, &QTcpSocket::readyRead, this, &HttpPost::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &HttpPost::onClosed);
    // The server's close is a normal end for a body without a length, so it goes to onClosed() and
    // is judged there by what has come in.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            onClosed();
        else if (socket_)
            fail(socket_->errorString());
    });
    if (auto* ssl = qobject_cast<QSslSocket*>(socket_))
        ssl->connectToHostEncrypted(url.host(), quint16(port));
    else
        socket_->connectToHost(url.host(), quint16(port));
}

void HttpPost::onConnected() {
    if (socket_) socket_->write(std::exchange(request_, {}));  // once: there is no second write
}

void HttpPost::onReadyRead() {
    if (!socket_ || ended_) return;
    in_ += socket_->readAll();
    if (parse()) done();
}

void HttpPost::onClosed() {
    if (!socket_ || ended_) return;
    // Bytes may still sit in the socket's buffer at the close; without this read the tail of the
    // answer would be lost.
    in_ += socket_->readAll();
    if (parse()) {
        done();
        return;
    }
    // Here the close itself marks the end of the body, so all that is left in in_ belongs to it.
    if (headDone_ && bodyKind_ == Body::UntilClose) {
        answer_.body = std::move(in_);
        done();
        return;
    }
    fail(headDone_       ? QStringLiteral("connection closed inside the answer's body")
         : in_.isEmpty() ? QStringLiteral("connection closed without an answer")
                         : QStringLiteral("connection closed inside the answer's head"));
}

bool HttpPost::parse() {
    if (ended_) return false;
    // parseHead() returns true with headDone_ still false after an interim answer, so the loop
    // goes on to the next head: a 100 and then a 200 take two rounds.
    while (!headDone_) {
        if (!parseHead()) return false;
    }
    switch (bodyKind_) {
    case Body::Length:
        if (in_.size() < length_) return false;  // length_ is within the bound
        answer_.body = in_.left(length_);
        return true;
    case Body::Chunked:
        // Chunk framing around a body within its bound stays well inside this.
        if (in_.size() > 4 * maxBody_ + 4096) {
            fail(overBound());
            return false;
        }
        return parseChunks();
    case Body::UntilClose:
        // Stays false even with bytes in hand, as just the close can end this body; onClosed()
        // completes it.
        if (in_.size() > maxBody_) fail(overBound());
        return false;
    case Body::Unknown: return false;
    }
    return false;
}

bool HttpPost::parseHead() {
    const qsizetype end = in_.indexOf("\r\n\r\n");
    if (end < 0) {
        // Checked while the blank line is missing, so a head without an end cannot grow in_ for
        // ever.
        if (in_.size() > kMaxHeaderBytes) fail(QStringLiteral("answer head too large"));
        return false;
    }
    const QByteArray head = in_.left(end);
    // From here in_ starts at the first byte after the blank line: the body, or the next head
    // after an interim answer.
    in_.remove(0, end + 4);
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    // "HTTP/1.1 200 OK"
    const QList<QByteArray> parts = statusLine.split(' ');
    bool ok = false;
    const int status = parts.size() >= 2 ? parts.at(1).toInt(&ok) : 0;
    if (!statusLine.startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
        fail(QStringLiteral("not an HTTP answer"));
        return false;
    }
    bool chunked = false;
    qsizetype length = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = lowerName(line, colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            chunked = value.toLower().contains("chunked");
        } else if (name == "content-length") {
            bool lok = false;
            const qlonglong n = value.toLongLong(&lok);
            // A repeated Content-Length passes if it says the same again; two different lengths
            // leave the end of the body unclear and fail.
            if (!lok || n < 0 || (length >= 0 && n != length)) {
                fail(QStringLiteral("bad Content-Length"));
                return false;
            }
            length = qsizetype(n);
        }
    }
    if (status < 200) {
        return true;  // an interim answer (100 Continue): the real head follows
    }
    headDone_ = true;
    answer_.status = status;
    // HTTP gives these two statuses no body, whatever their headers say, so a length of 0
    // completes the answer at once.
    if (status == 204 || status == 304) {
        bodyKind_ = Body::Length;
        length_ = 0;
    } else if (chunked) {
        // Tested before the length, so chunked framing wins when an answer carries both headers.
        bodyKind_ = Body::Chunked;
    } else if (length >= 0) {
        // Refused on the announced length, without waiting for the body.
        if (length > maxBody_) {
            fail(overBound());
            return false;
        }
        bodyKind_ = Body::Length;
        length_ = length;
    } else {
        bodyKind_ = Body::UntilClose;
    }
    return true;
}

// Walks in_ from its start without consuming it, so a false for missing bytes costs nothing but a
// new walk. For "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, the data starts at 3, and
// pos moves to 3 + 5 + 2 = 10; there size 0 is read and the empty line at 13 ends the body.
bool HttpPost::parseChunks() {
    // Decoded as a whole each time: answers are small, and this keeps the state simple.
    QByteArray body;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype eol = in_.indexOf("\r\n", pos);
        if (eol < 0) {
            if (in_.size() - pos > 1024) fail(QStringLiteral("bad chunk size line"));
            return false;
        }
        QByteArray sizeText = in_.mid(pos, eol - pos);
        // A chunk extension after the semicolon is ignored: "1a;x=y" is read as hex 1a, 26 bytes.
        if (const qsizetype semi = sizeText.indexOf(';'); semi >= 0) sizeText.truncate(semi);
        bool ok = false;
        const qlonglong size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            fail(QStringLiteral("bad chunk size"));
            return false;
        }
        // The first test keeps the sum in the second from overflowing on a huge size.
        if (size > maxBody_ || body.size() + size > maxBody_) {
            fail(overBound());
            return false;
        }
        pos = eol + 2;
        if (size == 0) {
            // Trailers, then an empty line.
            for (;;) {
                const qsizetype t = in_.indexOf("\r\n", pos);
                if (t < 0) return false;
                if (t == pos) {
                    answer_.body = std::move(body);
                    return true;
                }
                pos = t + 2;
            }
        }
        // The 2 is the line end after the chunk's data; a chunk is taken when all of it is in.
        if (in_.size() < pos + size + 2) return false;
        body += in_.mid(pos, size);
        pos += size + 2;
    }
}

QString HttpPost::overBound() const {
    return QStringLiteral("answer over its bound of %1 bytes").arg(maxBody_);
}

void HttpPost::fail(const QString& why) {
    if (ended_) return;
    // A fresh Answer, so a status or part of a body already taken into answer_ does not reach the
    // receiver.
    Answer a;
    a.error = why;
    end(std::move(a));
}

void HttpPost::done() {
    if (ended_) return;
    Answer a = std::move(answer_);
    a.complete = true;
    end(std::move(a));
}

// The emit comes last because a handler may delete this post; the state is settled by then, and
// answer is a local copy that does not depend on the object.
void HttpPost::end(Answer answer) {
    ended_ = true;
    if (QTcpSocket* s = std::exchange(socket_, nullptr)) {
        s->disconnect(this);
        s->abort();
        s->setParent(nullptr);  // outlives this post when a handler deletes it inside the socket's signal
        s->deleteLater();
    }
    emit finished(answer);
}

}  // namespace lt
