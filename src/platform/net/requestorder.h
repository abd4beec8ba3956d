#pragma once
// Requests whose answers can overtake each other. Every request takes a ticket when it is sent; an
// answer is applied only if its request was sent after the one whose answer was applied last, and a
// failure of a request sent before that one plays nothing.
#include <QtGlobal>

namespace lt {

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

}  // namespace lt
