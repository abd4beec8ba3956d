/*
 * Sends one form POST and reports its end through one of several handlers: results, no results,
 * HTTP status, transport failure or timeout. start() sets the transfer and a FrameClock timer
 * going, and whichever ends first calls detachReply(), which clears reply_ and so shuts out the
 * other. The request then schedules its own deletion and calls the handler last, because the
 * handler may delete the owner and this object with it.
 */
#include "platform/net/formrequest.h"

#include "platform/clock/guard.h"
#include "platform/net/codepage.h"

#include "platform/net/httppost.h"
#include <QCoreApplication>
#include <QDebug>
#include <QLoggingCategory>

#include <utility>

// Off unless enabled, e.g. QT_LOGGING_RULES="lt.net*.debug=true".
Q_LOGGING_CATEGORY(lcNet, "lt.net", QtWarningMsg)

namespace lt {
namespace {

int g_defaultTimeout = 15000;

template <typename F, typename... A>
void deliver(const QString& endpoint, F& handler, A&&... args) {
    if (!handler) return;
    // The label is built before the call, so it does not depend on the endpoint string, which
    // belongs to a request the handler may delete.
    const QByteArray where = "net answer of " + endpoint.toUtf8();
    guarded(where.constData(), [&] { handler(std::forward<A>(args)...); });
}

}  // namespace

int FormRequest::defaultTimeout() { return g_defaultTimeout; }
void FormRequest::setDefaultTimeout(int ms) { g_defaultTimeout = ms; }

FormRequest* FormRequest::post(QObject* owner, const QUrl& url, const FormFields& fields,
                               FormHandlers handlers, int timeoutMs, qsizetype maxBodyBytes) {
    auto* request = new FormRequest(owner, url, std::move(handlers));
    // A negative timeout selects the default, while 0 is passed on as given. For the body limit, 0
    // and negative values both select the default.
    request->start(fields, timeoutMs < 0 ? g_defaultTimeout : timeoutMs,
                   maxBodyBytes > 0 ? maxBodyBytes : kDefaultMaxBodyBytes);
    return request;
}

FormRequest::FormRequest(QObject* owner, const QUrl& url, FormHandlers handlers)
    : QObject(owner), url_(url), endpoint_(url.fileName()), handlers_(std::move(handlers)) {
    // A path ending in a slash has no file name. The URL then serves as the name, without user
    // info and query, which keeps those out of the traces.
    if (endpoint_.isEmpty()) endpoint_ = url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    if (!owner) qCDebug(lcNet) << endpoint_ << "sent without an owner";
}

FormRequest::~FormRequest() {
    // Each ending sets outcome_ before its handler runs, so Pending here means that no handler was
    // called and the transfer has to be aborted.
    if (outcome_ == Outcome::Pending) {
        qCDebug(lcNet) << endpoint_ << "dropped: its owner is gone";
        detachReply(true);
    }
}

void FormRequest::start(const FormFields& fields, int timeoutMs, qsizetype maxBodyBytes) {
    // As a child of this request, the transfer is destroyed with it until detachReply() releases
    // it.
    auto* post = new HttpPost(this);
    post->setMaxBodyBytes(maxBodyBytes);
    reply_ = post;
    connect(post, &HttpPost::finished, this,
            [this](const HttpPost::Answer& a) { onReplyFinished(a.complete, a.status, a.body, a.error); });
    post->post(url_, "application/x-www-form-urlencoded", encodeForm(fields));
    timeoutMs_ = timeoutMs;
    timeout_ = FrameClock::instance().after(this, timeoutMs, [this] { onTimeout(); });
    qCDebug(lcNet) << endpoint_ << "sent";
}

void FormRequest::detachReply(bool abort) {
    // Clears the id along with cancelling, as 0 stands for no running timer.
    if (timeout_) FrameClock::instance().cancel(std::exchange(timeout_, 0));
    HttpPost* reply = reply_.data();
    reply_ = nullptr;
    if (!reply) return;
    // Disconnected before the abort, so that a finished signal raised by aborting cannot come back
    // as a transport failure.
    reply->disconnect(this);
    if (abort) reply->abort();
    // Not our child any more: a handler that deletes our owner (and so this request) must not take
    // the reply with it while the reply is still emitting.
    reply->setParent(nullptr);
    reply->deleteLater();
}

void FormRequest::onReplyFinished(bool complete, int status, const QByteArray& body, const QString& reason) {
    // An empty reply_ means the request has already ended, so a second handler is not called.
    if (!reply_) return;
    detachReply(false);
    // Scheduled before the handler runs, since afterwards this object may no longer exist.
    deleteLater();

    // A status counts only for a complete answer: a finished 404 goes to httpStatus, but one cut
    // off midway goes to transportFailure.
    if (complete && status >= 400) {
        outcome_ = Outcome::HttpStatus;
        qCDebug(lcNet) << endpoint_ << "HTTP status" << status;
        // Moved into a local so that the callable outlives this request if it deletes the owner
        // while running.
        auto handler = std::move(handlers_.httpStatus);
        deliver(endpoint_, handler, status);
        return;
    }
    if (!complete) {
        outcome_ = Outcome::TransportFailure;
        qCDebug(lcNet) << endpoint_ << "transport failure:" << reason;
        auto handler = std::move(handlers_.transportFailure);
        deliver(endpoint_, handler, reason);
        return;
    }
    const std::optional<QByteArray> results = formValue(body, "Results");
    // Tests for a missing field only; a Results value that is present but empty is still delivered
    // as results.
    if (!results) {
        outcome_ = Outcome::NoResults;
        qCDebug(lcNet) << endpoint_ << "answer without Results," << body.size() << "bytes";
        auto handler = std::move(handlers_.noResults);
        deliver(endpoint_, handler);
        return;
    }
    outcome_ = Outcome::Results;
    const QString text = AnswerDecoding::decode(*results);
    qCDebug(lcNet) << endpoint_ << "Results," << text.size() << "characters";
    // The handler may delete the owner and with it this request: nothing of this is used after it.
    auto handler = std::move(handlers_.results);
    deliver(endpoint_, handler, text);
}

void FormRequest::onTimeout() {
    // The timer has just fired, so its id is cleared first and detachReply() does not try to
    // cancel it.
    timeout_ = 0;
    if (!reply_) return;
    detachReply(true);
    deleteLater();
    outcome_ = Outcome::TimedOut;
    qCDebug(lcNet) << endpoint_ << "timed out after" << timeoutMs_ << "ms";
    auto handler = std::move(handlers_.timedOut);
    deliver(endpoint_, handler);
}

}  // namespace lt
