#pragma once
// Round bookkeeping shared by the table screens: which state's actions run, the idle kick, and the
// order of answers that may overtake each other.
#include <QtGlobal>
#include <optional>

namespace lt {

enum class RoundState { Betting = 1, NoMoreBets = 2, Vail = 3, Result = 5 };

// The state id with actions, or nothing for the ids that have none (0, 4, 6 and above; Vail has no
// actions either but is a state).
std::optional<RoundState> roundStateOf(int id);

// state_id / old_state_id: actions run only when the id changes; an id without actions is still
// remembered, so 1, 4, 1 opens betting twice.
class RoundStateTracker {
public:
    int state_id = 0;
    int old_state_id = 0;

    // An accepted state answer's id. Returns the state whose actions run now (Betting, NoMoreBets,
    // Result), or nothing (same id, Vail, or an id without actions).
    std::optional<RoundState> onState(int id);
};

// idleKick: entries into Betting since the last bet request (killNum). The warning plays at warnAt
// (baccarat 4, dragon tiger 5), the kick at every entry above it.
class IdleKick {
public:
    enum class Notice { None, Warning, Kick };

    explicit IdleKick(int warnAt) : warnAt_(warnAt) {}

    int killNum = 0;

    Notice enterBetting();
    void betSent() { killNum = 0; }
    int warnAt() const { return warnAt_; }

private:
    int warnAt_;
};

// Requests whose answers can overtake each other. Every request takes a ticket when it is sent; an
// answer is applied only if its request was sent after the one whose answer was applied last, and a
// failure of a request sent before that one plays nothing.
class RequestOrder {
public:
    using Ticket = quint64;

    Ticket sent() { return ++last_; }
    // An answer to the request with this ticket: true (and remembered) when it may be applied.
    bool accept(Ticket t);
    // A failure of the request with this ticket: true when it may show its failure.
    bool failureCounts(Ticket t) const { return t > applied_; }
    Ticket lastApplied() const { return applied_; }

private:
    Ticket last_ = 0;
    Ticket applied_ = 0;
};

// Answers that must not undo a later event: an answer counts only if its request left after the last
// event (for example, a confirmed-bets answer whose request left before the last accepted bet answer
// arrived changes nothing).
class AnswerAfter {
public:
    using Ticket = quint64;

    Ticket sent() { return ++clock_; }
    void event() { eventAt_ = ++clock_; }
    bool counts(Ticket t) const { return t > eventAt_; }

private:
    Ticket clock_ = 0;
    Ticket eventAt_ = 0;
};

}  // namespace lt
