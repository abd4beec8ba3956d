#pragma once
// The game-server simulator: an HTTP server on 127.0.0.1 that answers form POSTs to
// "/Marendel/<endpoint>" with a body "Results=<percent-encoded text>". Endpoints are registered by
// name; switches let tests make any endpoint fail in the ways a real server can, and every request is
// recorded with its decoded form variables.
#include "platform/net/codepage.h"
#include "platform/text/form.h"
#include "sim/world.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

class QHttpServer;
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpSocket;

namespace lt::sim {

struct SimSettings {
    quint64 seed = 1;
    QString videoServer = "127.0.0.1:1935";     // host:port of the local streaming server
    QString fmsUri = "rtmp://127.0.0.1:1936/";  // base address of the card channel
    QString videoLine = "HongKong";
    QString version = "1.0.8";
    QString downloadUrl;  // empty: http://127.0.0.1:<port>/download.html
    QString exchangeRate = "1";
    AnswerDecoding::Mode encoding = AnswerDecoding::Mode::LegacyCodePage;
    bool shuffleClosures = true;  // card tables close now and then between shoes
    int voidEvery = 0;            // roulette and sic bo rounds whose id is a multiple of it are void; 0 none
    TimeSource time;              // empty: wall clock from construction
};

// One received request.
struct SimRequest {
    QString endpoint;
    QByteArray body;
    FormBytes fields;  // percent-decoded bytes, in order

    bool has(const QString& name) const;
    QByteArray raw(const QString& name) const;  // the value's bytes
    QString value(const QString& name) const;   // the value as UTF-8
};

// What an endpoint answers: a Results text, or a bare HTTP status.
struct SimAnswer {
    SimAnswer(const QString& text) : results(text) {}
    SimAnswer(const char* text) : results(QString::fromUtf8(text)) {}
    static SimAnswer status(int code);

    QString results;
    int httpStatus = 200;
};

enum class Fault {
    None,
    AnswerNo,    // Results "no"
    HttpStatus,  // the given status, no body
    NoResults,   // a 200 body without a Results variable
    Truncated,   // the endpoint's own answer cut in half
    Hold,        // never answer: the request stays open until released or the client gives up
};

class Simulator : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<SimAnswer(const SimRequest&)>;

    explicit Simulator(SimSettings settings = {}, QObject* parent = nullptr);
    ~Simulator() override;

    // Listens on 127.0.0.1; port 0 takes a free one. False when the port cannot be had.
    bool listen(quint16 port = 0);
    quint16 port() const { return port_; }
    QUrl baseUrl() const;  // http://127.0.0.1:<port>/Marendel/
    QUrl url(const QString& endpoint) const;

    // Endpoint registry. A later registration under the same name replaces the earlier one.
    void addEndpoint(const QString& name, Handler handler);
    bool hasEndpoint(const QString& name) const { return handlers_.contains(name); }
    QStringList endpoints() const;

    // World, time and accounts.
    SimSettings& settings() { return settings_; }
    const SimSettings& settings() const { return settings_; }
    qint64 now() const;
    World& world();  // moved on to now()
    Account* account(const QString& id);
    void addAccount(const Account& account);
    void openSession(const QString& usid);  // as a good login does
    bool hasSession(const QString& usid) const { return sessions_.contains(usid); }

    // Switches. An empty endpoint name sets the fault of every endpoint without a fault of its own.
    void setFault(const QString& endpoint, Fault fault, int httpStatus = 500);
    void clearFaults();
    void overrideNext(const QString& endpoint, const QString& resultsText);  // one answer, verbatim
    void setRefuseLogin(bool refuse) { refuseLogin_ = refuse; }
    bool refusesLogin() const { return refuseLogin_; }
    void setVersion(const QString& version) { settings_.version = version; }
    void setAnswerEncoding(AnswerDecoding::Mode mode) { settings_.encoding = mode; }

    // Test hook: a confirmed stake of the account on a spot of the round in play, as an accepted bet
    // leaves it: the balance is debited. A card spot goes by its form name, a roulette or sic bo spot
    // by its board name (board.h). False when the account, the spot or an open round before Result is
    // missing, the amount is negative or the balance short.
    bool placeConfirmedStake(const QString& account, int table, const QString& spot, qint64 amount);

    // Held requests (Fault::Hold).
    enum class ReleaseOrder { Received, NewestFirst };
    int heldCount() const;
    // Answers them now, as the endpoints would at this moment, written oldest or newest first (each
    // on its own connection, so a client may still see them in either order).
    void releaseHeld(ReleaseOrder order = ReleaseOrder::Received);
    // Answers one of them, the oldest or the newest still open; false when none is held. Tests that
    // need a strict order release one, wait for it, then the next.
    bool releaseOne(ReleaseOrder order);
    void dropHeld();  // closes their connections without an answer

    // Record of received requests, oldest first.
    const QList<SimRequest>& received() const { return received_; }
    QList<SimRequest> received(const QString& endpoint) const;
    void clearReceived() { received_.clear(); }

    // The body that carries a Results text in the current encoding.
    QByteArray resultsBody(const QString& text) const;

signals:
    void requestReceived(const lt::sim::SimRequest& request);

private:
    struct FaultSetting {
        Fault fault = Fault::None;
        int status = 500;
    };
    struct Held {
        SimRequest request;
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
    };
    void handle(const QString& endpoint, const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void answer(const SimRequest& request, Fault fault, QHttpServerResponder& responder);
    FaultSetting faultFor(const QString& endpoint) const;

    SimSettings settings_;
    QElapsedTimer wallClock_;
    World world_;
    QMap<QString, Account> accounts_;
    QSet<QString> sessions_;
    QMap<QString, Handler> handlers_;
    QHash<QString, FaultSetting> faults_;
    QHash<QString, std::deque<QString>> overrides_;
    bool refuseLogin_ = false;
    QList<SimRequest> received_;
    std::vector<Held> held_;
    std::unique_ptr<QHttpServer> server_;
    quint16 port_ = 0;
};

// Registers every endpoint the simulator knows (endpoints.cpp).
void installEndpoints(Simulator& sim);

}  // namespace lt::sim
