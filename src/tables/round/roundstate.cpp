/*
 * Turns server state ids, frames, seconds and answers into decisions for a round. A changed id
 * selects the actions, and settlement becomes ready once round ids and then a confirmed total for
 * those ids have arrived. The objects hold no timers, so whoever owns them must call them once per
 * frame, second or answer.
 */
#include "tables/round/roundstate.h"

namespace lt {

std::optional<RoundState> roundStateOf(int id) {
    switch (id) {
    case 1: return RoundState::Betting;
    case 2: return RoundState::NoMoreBets;
    case 3: return RoundState::Vail;
    case 5: return RoundState::Result;
    default: return std::nullopt;
    }
}

std::optional<RoundState> RoundStateTracker::onState(int id) {
    state_id = id;
    // Both ids start at 0, so a first answer of 0 is no change.
    if (id == old_state_id) return std::nullopt;
    old_state_id = id;
    const auto s = roundStateOf(id);
    if (!s || *s == RoundState::Vail) return std::nullopt;
    return s;
}

IdleKick::Notice IdleKick::enterBetting() {
    ++killNum;
    if (killNum == warnAt_) return Notice::Warning;
    if (killNum > warnAt_) return Notice::Kick;
    return Notice::None;
}

void Countdown::start(int seconds) {
    txtTime = realTime = seconds;
    timeFlag = true;
}

Countdown::Tick Countdown::tick(int state_id) {
    Tick t;
    if (!timeFlag) return t;
    t.ran = true;
    --txtTime;
    --realTime;
    t.shown = txtTime;
    t.tenLeft = txtTime == 10;
    // Judged before the reset below: leaving Betting with 6 left still gives dong true while shown
    // becomes 0.
    t.dong = txtTime >= dongFrom && txtTime <= dongTo;
    if (txtTime <= 0 || state_id != 1) {
        txtTime = realTime = 0;
        t.shown = 0;
        t.ended = true;
        timeFlag = false;
    }
    return t;
}

bool PollGate::frame() {
    if (dead_ || !stateComplotFlag) return false;
    // Frames count only while the gate is open.
    if (++ljqNum < frames_) return false;
    ljqNum = 0;
    stateComplotFlag = false;
    return true;
}

void PollGate::reopen() {
    if (!dead_) stateComplotFlag = true;
}

void PollGate::closeForGood() {
    dead_ = true;
    stateComplotFlag = false;
}

void SettlementGate::bettingOpened() {
    idsKnown_ = betsKnown_ = false;
    confirmedTotal_ = 0;
}

void SettlementGate::roundIds(int xhid, int blid) {
    // A repeat of the same ids keeps the confirmed bets.
    if (xhid != xhid_ || blid != blid_ || !idsKnown_) {
        betsKnown_ = false;
        confirmedTotal_ = 0;
    }
    xhid_ = xhid;
    blid_ = blid;
    idsKnown_ = form_ == Form::RoundOnly ? blid != 0 : xhid != 0;
}

void SettlementGate::confirmedBets(int sentXhid, int sentBlid, double confirmedTotal) {
    // Drops an answer that belongs to an earlier round.
    if (!idsKnown_ || sentXhid != xhid_ || sentBlid != blid_) return;
    betsKnown_ = true;
    confirmedTotal_ = confirmedTotal;
}

}  // namespace lt
