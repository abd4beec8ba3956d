#pragma once
// The game-server simulator started in-process on a free loopback port, on a manual clock unless the
// settings bring their own time source.
#include "platform/text/form.h"
#include "sim/simulator.h"

namespace lt::test {

class SimFixture {
public:
    explicit SimFixture(sim::SimSettings settings = {});

    sim::Simulator& sim() { return *sim_; }
    sim::ManualTime& time() { return time_; }
    QUrl baseUrl() const { return sim_->baseUrl(); }  // ends in "/"
    QUrl url(const QString& endpoint) const { return sim_->url(endpoint); }

private:
    sim::ManualTime time_;
    std::unique_ptr<sim::Simulator> sim_;
};

// The outcome of one form post: status 0 with or without Results, an HTTP status, -1 transport
// failure, -2 time-out.
struct PostAnswer {
    bool done = false;
    int status = 0;
    bool hasResults = false;
    QString results;
};

// Posts through the client's own request and waits (at most 6 s) for the outcome.
PostAnswer postAndWait(const QUrl& url, const FormFields& fields);

}  // namespace lt::test
