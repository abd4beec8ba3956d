#pragma once
// One HTTP/1.1 POST over its own connection ("Connection: close"), written once and never sent
// again: a connection that closes before the whole answer is in ends in a failure, not in a retry.
// The answer's body is taken by Content-Length, chunks, or the close of the connection. A body over its
// bound ends in a failure as soon as that is known (a Content-Length over it, or the bytes in so far):
// it is never held whole.
#include <QByteArray>
#include <QObject>
#include <QUrl>

class QTcpSocket;

namespace lt {

class HttpPost final : public QObject {
    Q_OBJECT
public:
    // Answers larger than this are taken as broken; a post may set a smaller body bound.
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024 * 1024;

    struct Answer {
        bool complete = false;  // a whole answer came in
        int status = 0;         // its status, when complete
        QByteArray body;
        QString error;  // why not, when not complete
    };

    explicit HttpPost(QObject* parent = nullptr);
    ~HttpPost() override;  // aborts; emits nothing

    // Sends at once; finished() follows on the event loop, once.
    void post(const QUrl& url, const QByteArray& contentType, const QByteArray& body);
    void abort();  // no finished() after it
    // The body's bound in bytes (1 .. kMaxBodyBytes), before post().
    void setMaxBodyBytes(qsizetype bytes);

signals:
    void finished(const lt::HttpPost::Answer& answer);

private:
    enum class Body { Unknown, Length, Chunked, UntilClose };

    void onConnected();
    void onReadyRead();
    void onClosed();
    void fail(const QString& why);
    QString overBound() const;
    void done();
    bool parse();  // false: wait for more
    bool parseHead();
    bool parseChunks();
    void end(Answer answer);

    QTcpSocket* socket_ = nullptr;
    QByteArray request_;
    QByteArray in_;
    bool headDone_ = false;
    bool ended_ = false;
    Body bodyKind_ = Body::Unknown;
    qsizetype length_ = 0;
    qsizetype maxBody_ = kMaxBodyBytes;
    Answer answer_;
};

}  // namespace lt
