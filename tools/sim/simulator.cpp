/*
 * Serves POST requests under /Marendel/ on the local host and lets a caller replace, delay or
 * spoil the answers. Each request is decoded, recorded and signalled before its answer is picked:
 * a queued override first, then a fault, then the endpoint's registered handler. A held request
 * keeps its responder and runs its handler only on release, so it is answered from the state of
 * that later time. The tables have no timer here: world() advances them to now() whenever someone
 * asks.
 */
#include "sim/simulator.h"
#include "sim/stakes.h"

#include <QDebug>
#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <algorithm>

Q_LOGGING_CATEGORY(lcSim, "lt.sim")

namespace lt::sim {

// Tells a field sent empty from one not sent; raw() returns empty bytes for both.
bool SimRequest::has(const QString& name) const {
    const QByteArray key = name.toUtf8();
    for (const auto& f : fields)
        if (f.first == key) return true;
    return false;
}

QByteArray SimRequest::raw(const QString& name) const {
    const QByteArray key = name.toUtf8();
    // If a name occurs twice, the first one counts.
    for (const auto& f : fields)
        if (f.first == key) return f.second;
    return {};
}

QString SimRequest::value(const QString& name) const { return QString::fromUtf8(raw(name)); }

SimAnswer SimAnswer::status(int code) {
    SimAnswer a{QString()};
    a.httpStatus = code;
    return a;
}

// The world is built from settings_, not from the moved-from parameter, so settings_ must be
// declared before world_ in the class.
Simulator::Simulator(SimSettings settings, QObject* parent)
    : QObject(parent),
      settings_(std::move(settings)),
      world_(settings_.seed, settings_.shuffleClosures, settings_.voidEvery) {
    wallClock_.start();
    addAccount({"DEMO1", "demo1", "USD", 100000, 1});
    addAccount({"DEMO2", "demo2", "CNY", 5000.5, 1});
    // This password holds a plus, a space, an ampersand and a percent sign, all of which a form
    // must escape.
    addAccount({"DEMO3", "a+b &c%", "USD", 2500, 1});
    // Credits from the world reach the balance here; one for an unknown account is dropped.
    world_.setCreditHandler([this](const QString& id, double amount) {
        if (Account* a = account(id)) a->balance += amount;
    });
    installEndpoints(*this);
}

// Held responders go first, while the server whose connections they answer on still exists.
Simulator::~Simulator() {
    held_.clear();
    server_.reset();
}

bool Simulator::listen(quint16 port) {
    // A second call keeps the first port and ignores the new one. After a failure server_ is empty
    // again, so listening can be retried.
    if (server_) return port_ != 0;
    server_ = std::make_unique<QHttpServer>();
    server_->route("/Marendel/<arg>", [this](const QString& endpoint, const QHttpServerRequest& request,
                                             QHttpServerResponder&& responder) {
        handle(endpoint, request, std::move(responder));
    });
    server_->setMissingHandler([](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        qCDebug(lcSim) << "no route for" << request.url().path();
        responder.write(QHttpServerResponder::StatusCode::NotFound);
    });
    // With port 0 the system picks a free one, and port_ holds the real number for baseUrl().
    port_ = server_->listen(QHostAddress::LocalHost, port);
    if (port_ == 0) {
        qCWarning(lcSim) << "cannot listen on 127.0.0.1 port" << port;
        server_.reset();
        return false;
    }
    return true;
}

QUrl Simulator::baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/Marendel/").arg(port_)); }

QUrl Simulator::url(const QString& endpoint) const { return QUrl(baseUrl().toString() + endpoint); }

// A second handler under the same name replaces the first.
void Simulator::addEndpoint(const QString& name, Handler handler) {
    handlers_.insert(name, std::move(handler));
}

QStringList Simulator::endpoints() const { return handlers_.keys(); }

qint64 Simulator::now() const { return settings_.time ? settings_.time() : wallClock_.elapsed(); }

// Read tables through this, not through world_, or they stand at the time of the last call.
World& Simulator::world() {
    world_.advanceTo(now());
    return world_;
}

Account* Simulator::account(const QString& id) {
    auto it = accounts_.find(id);
    // Points at the stored account, so changes through it are lasting.
    return it == accounts_.end() ? nullptr : &*it;
}

void Simulator::addAccount(const Account& account) { accounts_.insert(account.id, account); }

void Simulator::openSession(const QString& usid) { sessions_.insert(usid); }

// Fault::None only removes the endpoint's own entry; a default set under a null name then applies
// to it again.
void Simulator::setFault(const QString& endpoint, Fault fault, int httpStatus) {
    if (fault == Fault::None)
        faults_.remove(endpoint);
    else
        faults_.insert(endpoint, {fault, httpStatus});
}

void Simulator::clearFaults() { faults_.clear(); }

// Overrides queue per endpoint, and each serves one request, in the order added.
void Simulator::overrideNext(const QString& endpoint, const QString& resultsText) {
    overrides_[endpoint].push_back(resultsText);
}

Simulator::FaultSetting Simulator::faultFor(const QString& endpoint) const {
    auto it = faults_.constFind(endpoint);
    if (it != faults_.constEnd()) return *it;
    return faults_.value(QString());
}

// Requests whose client has gone may still be in the list, so only live connections count.
int Simulator::heldCount() const {
    int n = 0;
    for (const Held& h : held_)
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState) ++n;
    return n;
}

bool Simulator::placeConfirmedStake(const QString& id, int tableId, const QString& spot, qint64 amount) {
    World& w = world();
    Account* a = account(id);
    const Table* t = w.table(tableId);
    if (!a || !t || amount < 0 || double(amount) > a->balance) return false;
    // The world may still refuse the stake, so the balance is reduced only after it has accepted.
    if (!w.addStake(id, tableId, spotIndex(t->game, spot), amount)) return false;
    a->balance -= double(amount);
    return true;
}

void Simulator::releaseHeld(ReleaseOrder order) {
    // Taken out of the member first, so the loop works on its own list and requests held from now
    // on start a new one.
    std::vector<Held> held = std::move(held_);
    held_.clear();
    if (order == ReleaseOrder::NewestFirst) std::reverse(held.begin(), held.end());
    for (Held& h : held) {
        if (h.socket && h.socket->state() == QAbstractSocket::ConnectedState) {
            // Fault::None, because the endpoint may still be set to Hold and the released request
            // must get its normal answer.
            answer(h.request, Fault::None, *h.responder);
            h.socket->flush();
        }
    }
}

bool Simulator::releaseOne(ReleaseOrder order) {
    // Dead connections are dropped first, so that a release is not spent on a client that has
    // gone.
    std::erase_if(held_, [](const Held& h) {
        return !h.socket || h.socket->state() != QAbstractSocket::ConnectedState;
    });
    if (held_.empty()) return false;
    // handle() appends, so the last entry is the newest.
    auto it = order == ReleaseOrder::NewestFirst ? held_.end() - 1 : held_.begin();
    Held h = std::move(*it);
    held_.erase(it);
    answer(h.request, Fault::None, *h.responder);
    if (h.socket) h.socket->flush();
    return true;
}

void Simulator::dropHeld() {
    std::vector<Held> held = std::move(held_);
    held_.clear();
    for (Held& h : held) {
        // Cuts the connection without an answer, so the client sees a network failure.
        if (h.socket) h.socket->abort();
    }
}

QList<SimRequest> Simulator::received(const QString& endpoint) const {
    QList<SimRequest> out;
    for (const SimRequest& r : received_)
        if (r.endpoint == endpoint) out << r;
    return out;
}

QByteArray Simulator::resultsBody(const QString& text) const {
    // Encoded to the answer's character set first, then percent-encoded: "ok|1" becomes
    // "Results=ok%7C1".
    return "Results=" + AnswerDecoding::encode(text, settings_.encoding).toPercentEncoding();
}

void Simulator::handle(const QString& endpoint, const QHttpServerRequest& request,
                       QHttpServerResponder&& responder) {
    if (request.method() != QHttpServerRequest::Method::Post) {
        qCDebug(lcSim) << endpoint << "refused: not a POST";
        responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
        return;
    }
    SimRequest r;
    r.endpoint = endpoint;
    r.body = request.body();
    r.fields = decodeForm(r.body);
    received_.append(r);
    // Slots run before the answer is made, so one that switches the encoding already affects this
    // answer.
    emit requestReceived(r);

    auto queued = overrides_.find(endpoint);
    // An override goes ahead of any fault, even Hold, and the handler does not run. A used-up
    // queue stays in the map, hence the test for empty.
    if (queued != overrides_.end() && !queued->empty()) {
        const QString text = queued->front();
        queued->pop_front();
        qCDebug(lcSim) << endpoint << "answers an overridden text";
        responder.write(resultsBody(text), "text/plain");
        return;
    }
    const FaultSetting fault = faultFor(endpoint);
    if (fault.fault == Fault::Hold) {
        qCDebug(lcSim) << endpoint << "held open";
        // Read before the responder is moved away. The QPointer turns null once the socket is
        // deleted, which the release code checks.
        QPointer<QTcpSocket> socket = responder.socket();
        held_.push_back({r, std::make_unique<QHttpServerResponder>(std::move(responder)), socket});
        return;
    }
    if (fault.fault == Fault::HttpStatus) {
        responder.write(QHttpServerResponder::StatusCode(fault.status));
        return;
    }
    answer(r, fault.fault, responder);
}

void Simulator::answer(const SimRequest& r, Fault fault, QHttpServerResponder& responder) {
    using Status = QHttpServerResponder::StatusCode;
    const QByteArray type = "text/plain";
    // These two answer without running the handler, so the request changes nothing; Truncated runs
    // it, so its effects stand although the answer is cut.
    switch (fault) {
    case Fault::AnswerNo: responder.write(resultsBody("no"), type); return;
    case Fault::NoResults: responder.write(QByteArray("Error=busy"), type); return;
    default: break;
    }
    auto handler = handlers_.constFind(r.endpoint);
    if (handler == handlers_.constEnd()) {
        qCDebug(lcSim) << r.endpoint << "unknown endpoint";
        responder.write(Status::NotFound);
        return;
    }
    SimAnswer answer{QString()};
    // A handler's exception becomes a 500 answer instead of leaving the request callback.
    try {
        answer = (*handler)(r);
    } catch (const std::exception& e) {
        qCWarning(lcSim) << r.endpoint << "handler failed:" << e.what();
        answer = SimAnswer::status(500);
    }
    if (answer.httpStatus != 200) {
        responder.write(Status(answer.httpStatus));
        return;
    }
    // Cut before encoding, so no percent escape is split: "ok|123" leaves "ok|".
    if (fault == Fault::Truncated) answer.results.truncate(answer.results.size() / 2);
    responder.write(resultsBody(answer.results), type);
}

}  // namespace lt::sim
