#pragma once
// One POST of form variables and its one outcome; the POST goes out once on the wire, and an answer
// cut short is a transport failure. The request is a child of its owner: when the owner
// goes, the request is aborted and nothing is delivered. Handlers run on the event loop, never inside
// post(), under lt::guarded(). The time-out runs on the frame clock's millisecond timers, so a test in
// manual mode moves it with advanceMs(). Traces name the endpoint and the outcome, never a form value.
#include "platform/clock/frameclock.h"
#include "platform/text/form.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

namespace lt {

class HttpPost;

struct FormHandlers {
    std::function<void(const QString& results)> results;          // answer with a Results variable
    std::function<void()> noResults;                              // answer without one
    std::function<void(int status)> httpStatus;                   // HTTP status 400 or more
    std::function<void(const QString& reason)> transportFailure;  // no status: refused, reset, ...
    std::function<void()> timedOut;                               // no end within the time-out
};

class FormRequest final : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Pending, Results, NoResults, HttpStatus, TransportFailure, TimedOut };
    Q_ENUM(Outcome)

    // Sends at once. timeoutMs < 0 takes defaultTimeout(). A null owner leaves the request unbound. An
    // answer whose body is over maxBodyBytes (0: kDefaultMaxBodyBytes) is a transport failure.
    static FormRequest* post(QObject* owner, const QUrl& url, const FormFields& fields, FormHandlers handlers,
                             int timeoutMs = -1, qsizetype maxBodyBytes = 0);

    // No answer of this client comes near it; each answer kind has its own, smaller bound.
    static constexpr qsizetype kDefaultMaxBodyBytes = 1024 * 1024;

    static int defaultTimeout();  // 15000 ms unless set
    static void setDefaultTimeout(int ms);

    ~FormRequest() override;

    QString endpoint() const { return endpoint_; }
    Outcome outcome() const { return outcome_; }

private:
    FormRequest(QObject* owner, const QUrl& url, FormHandlers handlers);
    void start(const FormFields& fields, int timeoutMs, qsizetype maxBodyBytes);
    void onReplyFinished(bool complete, int status, const QByteArray& body, const QString& reason);
    void onTimeout();
    void detachReply(bool abort);

    QUrl url_;
    QString endpoint_;
    FormHandlers handlers_;
    QPointer<HttpPost> reply_;
    TimerId timeout_ = 0;
    int timeoutMs_ = 0;
    Outcome outcome_ = Outcome::Pending;
};

}  // namespace lt
