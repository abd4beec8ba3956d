/*
 * Drives a table's round from timers and server answers, and reports each step through RoundHooks.
 * A poll posts a state request; its answer is decoded, checked against newer ones and applied, and
 * a state change starts or stops the countdown, the round-id refresh and the settlement attempts.
 * Round ids arrive by a separate request and, together with the confirmed bets, feed the
 * settlement gate. Two flags end work: refused_ stops polling for good, and stopped_ silences
 * everything. Calls to hooks and codecs run inside guards, so an error in one does not break the
 * loop.
 */
#include "tables/round/roundloop.h"

#include "platform/clock/guard.h"

#include <QDebug>
#include <QPointer>
#include <utility>

namespace lt {

RoundLoopConfig roundLoopConfig(const GameFacts& f) {
    RoundLoopConfig c;
    c.poll = f.poll;
    c.pollPeriod = f.pollPeriod;
    c.pollStartCount = f.pollStartCount;
    c.countdown.unit = f.countdownUnit;
    c.countdown.period = f.countdownPeriod;
    c.countdown.dongFrom = f.dongFrom;
    c.countdown.dongTo = f.dongTo;
    c.countdown.runsOutAfterRefusal = f.countdownRunsOutAfterRefusal;
    c.idleWarnAt = f.idleWarnAt;
    c.sumEvery = f.sumEvery;
    c.roundIdRefresh = f.roundIdRefresh;
    // Tables with a shoe match a settlement on shoe and round, the others on the round alone.
    c.settlement = f.hasShoe ? SettlementGate::Form::ShoeAndRound : SettlementGate::Form::RoundOnly;
    c.unreadableReopens = f.unreadableReopens;
    c.onlyStatusFails = f.onlyStatusFails;
    c.initialStateId = f.initialStateId;
    c.initialRealTime = f.initialRealTime;
    return c;
}

RoundLoop::RoundLoop(const RoundLoopConfig& config, StateCodec stateCodec, RoundIdCodec idCodec,
                     RoundHooks& hooks, QObject* parent)
    : QObject(parent),
      config_(config),
      stateCodec_(std::move(stateCodec)),
      idCodec_(std::move(idCodec)),
      hooks_(hooks),
      idle_(config.idleWarnAt),
      gate_(config.pollPeriod),
      settlement_(config.settlement) {
    gate_.ljqNum = config.pollStartCount;
    tracker_.state_id = config.initialStateId;
    countdown_.realTime = config.initialRealTime;
    countdown_.dongFrom = config.countdown.dongFrom;
    countdown_.dongTo = config.countdown.dongTo;
    countdown_.startColour = config.countdown.startColour;
    countdown_.tenColour = config.countdown.tenColour;
}

RoundLoop::~RoundLoop() {
    // Set before the timers go, so anything still reaching the loop during teardown returns at
    // once.
    stopped_ = true;
    FrameClock& clock = FrameClock::instance();
    for (TimerId id : {frameTimer_, countdownTimer_, pollTimer_}) clock.cancel(id);
}

void RoundLoop::start() {
    // A second start is ignored, and a loop that was stopped cannot be started again.
    if (started_ || stopped_) return;
    started_ = true;
    FrameClock& clock = FrameClock::instance();
    frameTimer_ = clock.onFrame(this, [this] { frame(); });
    // Only a countdown in milliseconds gets its own timer; one measured in frames is counted in
    // frame(). Polling is divided the same way below.
    if (config_.countdown.unit == CountdownUnit::Ms)
        countdownTimer_ = clock.every(this, config_.countdown.period, [this] { countdownSecond(); });
    if (config_.poll == PollPolicy::EveryMs)
        pollTimer_ = clock.every(this, config_.pollPeriod, [this] { pollNow(); });
    askRoundIds();
}

void RoundLoop::stop() {
    stopped_ = true;
    FrameClock& clock = FrameClock::instance();
    // exchange zeroes the stored id as it cancels, so a repeated stop does not cancel an old id
    // again.
    clock.cancel(std::exchange(frameTimer_, 0));
    clock.cancel(std::exchange(countdownTimer_, 0));
    clock.cancel(std::exchange(pollTimer_, 0));
}

void RoundLoop::frame() {
    if (stopped_) return;
    // After a refusal the countdown may run on if the table is configured so, while polling, id
    // refresh and settlement end.
    const bool countdownOn = !refused_ || config_.countdown.runsOutAfterRefusal;
    if (!refused_) {
        switch (config_.poll) {
        case PollPolicy::FramesAfterAnswer:
            if (gate_.frame()) pollNow();
            break;
        case PollPolicy::EveryFrames:
            // Counts frames whether or not an answer has come: with a period of 3, every third
            // frame polls. FramesAfterAnswer asks the gate instead.
            if (++stateNum_ >= config_.pollPeriod) {
                stateNum_ = 0;
                pollNow();
            }
            break;
        case PollPolicy::EveryMs: break;
        }
    }
    // timeFlag is tested before the increment, so frames passing while the countdown is off are
    // not counted.
    if (countdownOn && config_.countdown.unit == CountdownUnit::Frames && countdown_.timeFlag &&
        ++timeNum_ >= config_.countdown.period) {
        timeNum_ = 0;
        countdownSecond();
    }
    // Tested again because the refused case was let through above for the countdown alone.
    if (refused_) return;
    if (refreshFlag_ && ++refreshNum_ >= config_.roundIdRefresh) {
        refreshNum_ = 0;
        askRoundIds();
    }
    if (sumFlag_ && ++sumNum_ >= config_.sumEvery) {
        sumNum_ = 0;
        guarded("round loop: settlement", [&] { trySettle(); });
    }
}

void RoundLoop::countdownSecond() {
    if (stopped_) return;
    const Countdown::Tick t = countdown_.tick(tracker_.state_id);
    if (t.ran) guarded("round loop: countdown", [&] { hooks_.tick(t); });
}

void RoundLoop::pollNow() {
    if (stopped_ || refused_) return;
    const RequestOrder::Ticket t = order_.sent();
    // Marks a request as out; the answer and failure paths reopen the gate.
    gate_.stateComplotFlag = false;
    QPointer<RoundLoop> self(this);
    RoundReply reply;
    reply.results = [self, t](const QString& r) {
        if (self) self->stateAnswered(t, r);
    };
    reply.failed = [self, t](RequestFailure kind, const QString& why) {
        if (self) self->stateFailed(t, kind, why);
    };
    // A request that could not be posted gets no reply, so the failure is reported here. Sending
    // is not one of the silent kinds, so the gate reopens under onlyStatusFails too.
    if (!guarded("round loop: state request", [&] { hooks_.postState(std::move(reply)); }))
        stateFailed(t, RequestFailure::Sending, "the state request could not be sent");
}

void RoundLoop::stateAnswered(RequestOrder::Ticket t, const QString& results) {
    if (stopped_ || refused_) return;
    RoundStateReading r;
    if (!guarded("round loop: state codec", [&] { r = stateCodec_(results); })) {
        stateFailed(t, RequestFailure::Handling, "the state answer could not be read");
        return;
    }
    switch (r.kind) {
    case RoundStateReading::Kind::Refused: refuse(); return;
    case RoundStateReading::Kind::Unreadable:
        qDebug().noquote() << "round loop: unreadable state answer:" << r.error;
        // An unreadable answer does not count as a failed poll: pollFailed is not called, and the
        // configuration decides whether the gate reopens.
        if (config_.unreadableReopens) gate_.reopen();
        return;
    case RoundStateReading::Kind::Broken: stateFailed(t, RequestFailure::Handling, r.error); return;
    case RoundStateReading::Kind::Accepted: break;
    }
    // Reopened before the order check, so that an answer dropped as overtaken still lets the next
    // poll go.
    gate_.reopen();
    if (!order_.accept(t)) {
        qDebug() << "round loop: state answer overtaken by a newer one, dropped";
        return;
    }
    // The ticket is already accepted here, so an error goes straight to pollFailure and skips the
    // checks in stateFailed.
    if (!guarded("round loop: state answer", [&] { apply(r); })) pollFailure("the state answer failed");
}

void RoundLoop::stateFailed(RequestOrder::Ticket t, RequestFailure kind, const QString& why) {
    if (stopped_ || refused_) return;
    qDebug().noquote() << "round loop: state request failed:" << why;
    const bool silent = kind == RequestFailure::NoResults || kind == RequestFailure::Transport ||
                        kind == RequestFailure::TimedOut;
    if (config_.onlyStatusFails && silent) return;  // the gate stays closed
    gate_.reopen();
    // The gate is open again by now; the ticket only decides whether this failure is still worth
    // reporting to the hooks.
    if (!order_.failureCounts(t)) return;
    pollFailure(why);
}

void RoundLoop::pollFailure(const QString& why) {
    gate_.reopen();
    guarded("round loop: poll failure", [&] { hooks_.pollFailed(why); });
}

void RoundLoop::refuse() {
    // Set before the hook runs, so a poll asked for from within refused() is turned away.
    refused_ = true;
    gate_.closeForGood();
    FrameClock& clock = FrameClock::instance();
    clock.cancel(std::exchange(pollTimer_, 0));
    if (!config_.countdown.runsOutAfterRefusal) clock.cancel(std::exchange(countdownTimer_, 0));
    guarded("round loop: refused", [&] { hooks_.refused(); });
}

void RoundLoop::apply(const RoundStateReading& r) {
    // Stored on every accepted answer, even without a state change, because the result may come in
    // a later answer than the Result state and trySettle waits for it.
    hasResult_ = r.hasResult;
    hooks_.stateLoaded(r);
    const auto act = tracker_.onState(r.stateId);
    // Without a new state to act on, the answer has only refreshed the screen through stateLoaded.
    if (!act) return;
    switch (*act) {
    case RoundState::Betting: enterBetting(r); break;
    case RoundState::NoMoreBets:
        refreshFlag_ = false;
        refreshNum_ = 0;
        countdown_.stop();
        hooks_.noMoreBets(r);
        break;
    case RoundState::Result:
        countdown_.stop();
        // A period of 0 means no refresh; with the flag set it would ask for ids on every frame.
        refreshFlag_ = config_.roundIdRefresh > 0;
        sumFlag_ = true;
        hooks_.result(r);
        break;
    case RoundState::Vail: break;
    }
}

// An error ends the remaining actions, silently: the state is remembered all the same.
void RoundLoop::enterBetting(const RoundStateReading& r) {
    guarded("round loop: Betting actions", [&] {
        // The idle count advances first but its notice goes out last, when the ids have been
        // requested and the countdown is running.
        const IdleKick::Notice kick = idle_.enterBetting();
        refreshFlag_ = false;
        refreshNum_ = 0;
        // The gate is reset before the ids are asked for, so the answer counts for the new round.
        settlement_.bettingOpened();
        hooks_.bettingOpened(r);
        askRoundIds();
        countdown_.start(r.seconds);
        if (kick == IdleKick::Notice::Warning)
            hooks_.idleWarning();
        else if (kick == IdleKick::Notice::Kick)
            hooks_.idleKick();
    });
}

void RoundLoop::askRoundIds() {
    // Only stopped_ is tested, not refused_; after a refusal the refresh ends because frame()
    // returns before reaching it.
    if (stopped_) return;
    QPointer<RoundLoop> self(this);
    RoundReply reply;
    reply.results = [self](const QString& r) {
        if (self) self->roundIdsAnswered(r);
    };
    reply.failed = [](RequestFailure, const QString& why) {
        qDebug().noquote() << "round loop: round ids failed:" << why;
    };
    guarded("round loop: round-id request", [&] { hooks_.postRoundIds(std::move(reply)); });
}

void RoundLoop::roundIdsAnswered(const QString& results) {
    if (stopped_) return;
    guarded("round loop: round ids", [&] {
        const Parsed<RoundIds> ids = idCodec_(results);
        if (!ids) {
            qDebug().noquote() << "round loop: round-id answer:" << ids.error();
            return;
        }
        // Compared before xhid_ is overwritten, otherwise no shoe would ever look new.
        const bool newShoe = ids->xhid != xhid_;
        xhid_ = ids->xhid;
        blid_ = ids->blid;
        settlement_.roundIds(xhid_, blid_);
        hooks_.roundIds(*ids, newShoe);
    });
}

void RoundLoop::confirmedBets(int sentXhid, int sentBlid, double confirmedTotal) {
    // Totals requested for an earlier shoe or round are ignored, so they cannot settle the current
    // one.
    if (sentXhid == xhid_ && sentBlid == blid_) settlement_.confirmedBets(sentXhid, sentBlid, confirmedTotal);
}

// A result waits for this round's ids and confirmed bets, and for the answer to carry it.
void RoundLoop::trySettle() {
    if (!settlement_.ready() || !hasResult_) return;
    SettlementCall call;
    call.stateId = tracker_.state_id;
    call.asksWinnings = settlement_.asksWinnings();
    call.confirmedTotal = settlement_.confirmedTotal();
    // Attempts end before the hook is called. If it returns false they resume, and since sumNum_
    // is 0 the next one comes a full sumEvery frames later.
    sumFlag_ = false;
    sumNum_ = 0;
    if (!hooks_.settlementReady(call)) sumFlag_ = true;
}

}  // namespace lt
