/*
 * Wraps FormRequest::post() so that each of its four failure outcomes is written to the debug
 * trace before the caller's handlers hear of it. The results handler is passed through untouched.
 */
#include "platform/net/request.h"

#include <QDebug>
#include <memory>

namespace lt::net {

FormRequest* post(QObject* owner, const QUrl& url, const FormFields& fields,
                  std::function<void(const QString& results)> onResults, const QString& traceName,
                  Failures failures, qsizetype bound, int timeoutMs) {
    // The file name leaves out the query; a path ending in a slash has none, so the URL is shown
    // instead, without user info and query.
    const QString endpoint = url.fileName().isEmpty()
                                 ? url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                                 : url.fileName();
    // Shared because four handlers use the same Failures after this call has returned.
    auto f = std::make_shared<Failures>(std::move(failures));
    auto trace = [traceName, endpoint](const QString& why) {
        qDebug().noquote() << traceName + ":" << endpoint << why;
    };
    FormHandlers h;
    h.results = std::move(onResults);
    h.noResults = [trace, f] {
        trace(QStringLiteral("an answer without Results"));
        if (f->noResults) f->noResults();
        if (f->any) f->any(QStringLiteral("an answer without Results"));
    };
    h.httpStatus = [trace, f](int status) {
        const QString why = QStringLiteral("HTTP status %1").arg(status);
        trace(why);
        if (f->httpStatus) f->httpStatus(status);
        if (f->any) f->any(why);
    };
    h.transportFailure = [trace, f](const QString& reason) {
        const QString why = QStringLiteral("no answer: ") + reason;
        trace(why);
        if (f->transportFailure) f->transportFailure(reason);
        if (f->any) f->any(why);
    };
    h.timedOut = [trace, f] {
        trace(QStringLiteral("no answer in time"));
        if (f->timedOut) f->timedOut();
        if (f->any) f->any(QStringLiteral("no answer in time"));
    };
    // The last two arguments swap places: FormRequest takes the time-out before the bound.
    return FormRequest::post(owner, url, fields, std::move(h), timeoutMs, bound);
}

}  // namespace lt::net
