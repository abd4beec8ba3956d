#pragma once
// Round bookkeeping shared by the table screens: which state's actions run, the idle kick, and the
// order of answers that may overtake each other (RequestOrder, beside the request helper).
#include "platform/net/requestorder.h"

#include <QString>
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

// The betting countdown (daoJiShi): one second off per tick while it runs. The tick sound plays for
// the shown seconds dongFrom..dongTo (card tables 1 to 9; roulette everything below 10, 0 and below
// included; sic bo 9 to 0).
class Countdown {
public:
    int txtTime = 0;   // seconds shown
    int realTime = 0;  // seconds of betting left
    bool timeFlag = false;

    int dongFrom = 1;
    int dongTo = 9;
    QString startColour = QStringLiteral("#FFFFFF");  // the text's colour when betting opens
    QString tenColour = QStringLiteral("#FF0000");    // from ten seconds left

    struct Tick {
        bool ran = false;      // the countdown was running
        int shown = 0;         // the text shown ("0" once it ended)
        bool tenLeft = false;  // 10: the ten-seconds cue, text turns tenColour
        bool dong = false;     // dongFrom to dongTo: the tick
        bool ended = false;    // at 0 or once the state left Betting: stop label, drop pending stakes
    };

    // Betting opens with the seconds of the answer.
    void start(int seconds);
    // NoMoreBets and Result stop it.
    void stop() { timeFlag = false; }
    Tick tick(int state_id);
};

// The dragon-tiger poll: at most one state request in flight; the next goes out on the 12th frame after
// the answer or failure that opened the gate. "no" closes it for good.
class PollGate {
public:
    explicit PollGate(int frames = 12) : frames_(frames) {}

    bool stateComplotFlag = true;  // open: no request in flight
    int ljqNum = 0;

    // One frame: true when a request must be sent now (the gate closes).
    bool frame();
    // Every outcome but "no": an accepted or unreadable answer, a failure, a time-out.
    void reopen();
    // "no": nothing opens the gate again.
    void closeForGood();
    bool closedForGood() const { return dead_; }

private:
    int frames_;
    bool dead_ = false;
};

// What settlement waits for, kept as state rather than read from the info texts: this round's
// round-id answer and an accepted confirmed-bets or bet answer whose request carried the current shoe
// and round ids. Both are forgotten when betting opens. Winnings are asked for only when that answer's
// confirmed total is not 0. Tables without a shoe id (RoundOnly) pass 0 for it; their ids are known
// once the round id is not 0.
class SettlementGate {
public:
    enum class Form { ShoeAndRound, RoundOnly };

    explicit SettlementGate(Form form = Form::ShoeAndRound) : form_(form) {}

    Form form() const { return form_; }
    void bettingOpened();
    // An accepted round-id answer.
    void roundIds(int xhid, int blid);
    // An accepted confirmed-bets or bet answer to a request sent with these ids.
    void confirmedBets(int sentXhid, int sentBlid, double confirmedTotal);

    bool idsKnown() const { return idsKnown_; }
    bool ready() const { return idsKnown_ && betsKnown_; }
    bool asksWinnings() const { return ready() && confirmedTotal_ != 0; }
    double confirmedTotal() const { return confirmedTotal_; }

private:
    Form form_;
    bool idsKnown_ = false;
    bool betsKnown_ = false;
    int xhid_ = 0;
    int blid_ = 0;
    double confirmedTotal_ = 0;
};

}  // namespace lt
