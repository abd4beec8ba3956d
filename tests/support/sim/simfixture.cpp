#include "support/sim/simfixture.h"

namespace lt::test {

SimFixture::SimFixture(sim::SimSettings settings)
{
    if (!settings.time)
        settings.time = time_.source();
    sim_ = std::make_unique<sim::Simulator>(std::move(settings));
    if (!sim_->listen(0))
        qFatal("simulator: no free loopback port");
}

} // namespace lt::test
