#include "support/sim/simfixture.h"

#include "platform/net/formrequest.h"

#include <QTest>
#include <memory>

namespace lt::test {

PostAnswer postAndWait(const QUrl& url, const FormFields& fields) {
    auto a = std::make_shared<PostAnswer>();
    FormHandlers h;
    h.results = [a](const QString& r) {
        a->done = true;
        a->hasResults = true;
        a->results = r;
    };
    h.noResults = [a] { a->done = true; };
    h.httpStatus = [a](int s) {
        a->done = true;
        a->status = s;
    };
    h.transportFailure = [a](const QString&) {
        a->done = true;
        a->status = -1;
    };
    h.timedOut = [a] {
        a->done = true;
        a->status = -2;
    };
    FormRequest::post(nullptr, url, fields, h, 5000);
    if (!QTest::qWaitFor([&] { return a->done; }, 6000)) qWarning("no outcome");
    return *a;
}

SimFixture::SimFixture(sim::SimSettings settings) {
    if (!settings.time) settings.time = time_.source();
    sim_ = std::make_unique<sim::Simulator>(std::move(settings));
    if (!sim_->listen(0)) qFatal("simulator: no free loopback port");
}

}  // namespace lt::test
