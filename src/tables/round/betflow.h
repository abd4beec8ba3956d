#pragma once
// What every table's bet does alike. One bet request in flight at a time; it is posted with the
// session state (Menu) as its owner, so leaving the table does not abort it, and its outcome reaches
// the screen only while the screen lives and has not been removed. A confirmed-bets answer whose
// request left before the last accepted bet answer changes nothing (AnswerAfter).
#include "tables/round/roundstate.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <utility>

namespace lt {

class BetFlow {
public:
    // screen: the table screen; stopped: true once it is being removed.
    BetFlow(QObject& screen, std::function<bool()> stopped)
        : screen_(&screen), stopped_(std::move(stopped)) {}

    bool inFlight() const { return inFlight_; }
    // The bet request leaves (false, and nothing changes, while one is in flight).
    bool send() {
        if (inFlight_) return false;
        inFlight_ = true;
        return true;
    }
    // Its outcome arrived, whatever it is.
    void outcome() { inFlight_ = false; }
    // An accepted bet answer: confirmed-bets answers to earlier requests no longer count.
    void accepted() { after_.event(); }

    // A confirmed-bets request leaves; its answer counts while confirmedCounts(ticket).
    AnswerAfter::Ticket confirmedSent() { return after_.sent(); }
    bool confirmedCounts(AnswerAfter::Ticket t) const { return after_.counts(t); }

    // Whether the screen can still take an outcome.
    bool live() const { return !screen_.isNull() && !stopped_(); }

    // fn wrapped to run only while the screen lives (for the handlers of a request the session owns).
    template <class F>
    auto whileLive(F fn) const {
        return [screen = screen_, stopped = stopped_, fn = std::move(fn)](auto&&... args) {
            if (!screen.isNull() && !stopped()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    QPointer<QObject> screen_;
    std::function<bool()> stopped_;
    bool inFlight_ = false;
    AnswerAfter after_;
};

}  // namespace lt
