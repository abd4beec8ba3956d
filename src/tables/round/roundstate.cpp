#include "tables/round/roundstate.h"

namespace lt {

std::optional<RoundState> roundStateOf(int id)
{
    switch (id) {
    case 1: return RoundState::Betting;
    case 2: return RoundState::NoMoreBets;
    case 3: return RoundState::Vail;
    case 5: return RoundState::Result;
    default: return std::nullopt;
    }
}

std::optional<RoundState> RoundStateTracker::onState(int id)
{
    state_id = id;
    if (id == old_state_id)
        return std::nullopt;
    old_state_id = id;
    const auto s = roundStateOf(id);
    if (!s || *s == RoundState::Vail)
        return std::nullopt;
    return s;
}

IdleKick::Notice IdleKick::enterBetting()
{
    ++killNum;
    if (killNum == warnAt_)
        return Notice::Warning;
    if (killNum > warnAt_)
        return Notice::Kick;
    return Notice::None;
}

bool RequestOrder::accept(Ticket t)
{
    if (t <= applied_)
        return false;
    applied_ = t;
    return true;
}

}  // namespace lt
