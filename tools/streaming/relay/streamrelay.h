#pragma once
// A loopback RTMP server in front of the streaming peer that plays every stream a client opens over
// its own upstream connection, so that one client connection can play several streams at once as
// the table's streaming server does (nginx-rtmp plays one stream per connection). The client's
// message stream ids, commands and statuses are kept; media pass unchanged. When an upstream
// connection fails or closes, the client's connection is closed too.
#include "platform/rtmp/chunk_stream.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace lt::rtmp {
class Connection;
class Stream;
}  // namespace lt::rtmp

namespace lt::streaming {

class StreamRelay : public QObject {
    Q_OBJECT
public:
    // upstream: the peer's base address, "rtmp://127.0.0.1:<port>/".
    explicit StreamRelay(QString upstream, QObject* parent = nullptr);
    ~StreamRelay() override;

    // On 127.0.0.1; port 0 takes a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& app) const;  // "rtmp://127.0.0.1:<relay port>/<app>"

    int clientConnections() const { return clients_; }  // accepted so far
    QStringList plays() const { return plays_; }        // stream names played, in order

private:
    class Session;
    friend class Session;

    QString upstream_;
    QTcpServer server_;
    QList<QPointer<Session>> sessions_;
    int clients_ = 0;
    QStringList plays_;
};

}  // namespace lt::streaming
