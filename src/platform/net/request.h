#pragma once
// The one way a screen or widget sends a request: post(owner, url, fields, on results, trace name).
// Every failure (an answer without Results, HTTP status 400 or more, transport failure, time-out)
// writes "<trace name>: <endpoint> <what went wrong>" to the debug trace; the handlers in Failures run
// after that, when given. The request lives and dies with its owner (FormRequest).
#include "platform/net/formrequest.h"

#include <QString>
#include <QUrl>
#include <functional>

namespace lt::net {

struct Failures {
    std::function<void()> noResults;
    std::function<void(int status)> httpStatus;
    std::function<void(const QString& reason)> transportFailure;
    std::function<void()> timedOut;
    // Every failure form, after its own handler, with the text the trace gives: "an answer without
    // Results", "HTTP status 500", "no answer: <reason>", "no answer in time".
    std::function<void(const QString& why)> any;
};

// bound: the answer kind's bound on its percent-encoded body (games/answerbounds.h); an answer over it
// is refused as its bytes arrive, before anything of it is decoded, and takes the transport-failure
// path. 0: FormRequest's default.
FormRequest* post(QObject* owner, const QUrl& url, const FormFields& fields,
                  std::function<void(const QString& results)> onResults, const QString& traceName,
                  Failures failures = {}, qsizetype bound = 0, int timeoutMs = -1);

}  // namespace lt::net
