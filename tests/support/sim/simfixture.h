#pragma once
// The game-server simulator started in-process on a free loopback port, on a manual clock unless the
// settings bring their own time source.
#include "sim/simulator.h"

namespace lt::test {

class SimFixture {
public:
    explicit SimFixture(sim::SimSettings settings = {});

    sim::Simulator &sim() { return *sim_; }
    sim::ManualTime &time() { return time_; }
    QUrl baseUrl() const { return sim_->baseUrl(); }           // ends in "/"
    QUrl url(const QString &endpoint) const { return sim_->url(endpoint); }

private:
    sim::ManualTime time_;
    std::unique_ptr<sim::Simulator> sim_;
};

} // namespace lt::test
