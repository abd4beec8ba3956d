#pragma once
// A loopback RTMP server in front of the streaming peer that plays every stream a client opens over
// its own upstream connection, so that one client connection can play several streams at once as
// the table's streaming server does (nginx-rtmp plays one stream per connection). The client's
// message stream ids, commands and statuses are kept; media pass unchanged. When an upstream
// connection fails or closes, the client's connection is closed too.
#include <QObject>
#include <QString>
#include <QTcpServer>

namespace lt::streaming {

class StreamRelay : public QObject {
    Q_OBJECT
public:
    // upstream: the peer's base address, "rtmp://<host>:<port>/"; the client's application is
    // appended to it.
    explicit StreamRelay(QString upstream, QObject* parent = nullptr);
    ~StreamRelay() override;

    // On 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    QString errorString() const { return server_.errorString(); }
    quint16 port() const { return server_.serverPort(); }
    QString baseUrl() const;                // "rtmp://127.0.0.1:<relay port>/"
    QString url(const QString& app) const;  // "rtmp://127.0.0.1:<relay port>/<app>"
    QString upstream() const { return upstream_; }

    int clientConnections() const { return clients_; }  // accepted so far

    // A base address as the relay takes it ("rtmp://host:port/"), or empty when text is none.
    static QString normalisedUpstream(const QString& text);

signals:
    // Clients are numbered from 1 as accepted; a client counts as connected at its connect command.
    void clientConnected(int client, const QString& app);
    void played(int client, const QString& app, const QString& stream);
    void upstreamLost(int client, const QString& app, const QString& stream, const QString& code);

private:
    class Session;
    friend class Session;

    QString upstream_;
    QTcpServer server_;
    int clients_ = 0;
};

}  // namespace lt::streaming
