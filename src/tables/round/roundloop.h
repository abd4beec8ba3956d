#pragma once
// The round loop every table screen configures: the state poll by a policy, the round-state actions,
// the betting countdown, the idle kick, the round ids and their refresh, and the settlement gate. It
// reads answers through the game's codecs and calls the screen through RoundHooks; the screen sends
// the requests (RoundHooks::postState / postRoundIds), so a test drives the loop with fake answers.
//
// Everything runs on the frame clock: the frame callback, the millisecond timers and the answers are
// bound to the loop, and nothing runs once it is stopped or destroyed.
#include "games/gamefacts.h"
#include "platform/clock/frameclock.h"
#include "tables/round/answer.h"
#include "tables/round/roundstate.h"

#include <QObject>
#include <QString>
#include <any>
#include <functional>

namespace lt {

// PollPolicy and CountdownUnit are the catalogue's (games/gamefacts.h).

struct CountdownForm {
    CountdownUnit unit = CountdownUnit::Ms;
    int period = 1000;  // ms, or frames per second of the countdown
    int dongFrom = 1;   // the shown seconds that play the tick sound
    int dongTo = 9;
    QString startColour = QStringLiteral("#FFFFFF");
    QString tenColour = QStringLiteral("#FF0000");
    // After "no": a running countdown still runs out, or stops where it stands.
    bool runsOutAfterRefusal = true;
};

struct RoundLoopConfig {
    PollPolicy poll = PollPolicy::EveryMs;
    int pollPeriod = 2000;    // ms or frames, by the policy
    int pollStartCount = 0;   // FramesAfterAnswer: the frame counter's value at start
    CountdownForm countdown;  // its seconds
    int idleWarnAt = 4;       // the Betting entry without a bet that warns; every later one kicks
    int sumEvery = 36;        // frames between settlement attempts once a result is pending
    int roundIdRefresh = 0;   // frames between round-id requests after a Result until betting; 0: none
    SettlementGate::Form settlement = SettlementGate::Form::ShoeAndRound;
    // FramesAfterAnswer: an answer that is neither "ok" nor "no" opens the gate again (else it stays
    // closed), and a failure without an HTTP status of 400 or more closes it silently for the visit.
    bool unreadableReopens = true;
    bool onlyStatusFails = false;
    // Before the first accepted answer (roulette: as in Betting with 30 seconds).
    int initialStateId = 0;
    int initialRealTime = 0;
};

// A game's loop as the catalogue gives it.
RoundLoopConfig roundLoopConfig(const GameFacts& facts);

// One state answer as the game's codec read it.
struct RoundStateReading {
    enum class Kind {
        Accepted,    // "ok": apply it
        Refused,     // exactly "no": the server no longer takes the player at this table
        Unreadable,  // any other answer: nothing applied, no notice
        Broken,      // accepted but unreadable where it matters: a failed poll
    };
    Kind kind = Kind::Unreadable;
    int stateId = 0;
    int seconds = 0;         // betting seconds as a whole number
    QString secondsText;     // as received
    bool hasResult = false;  // the answer carries this round's result
    std::any value;          // the game's own reading of the answer
    QString error;           // why, when Broken or Unreadable

    template <class T>
    const T* as() const {
        return std::any_cast<T>(&value);
    }
};

using StateCodec = std::function<RoundStateReading(const QString& results)>;

// A round-id answer. xhid is 0 at tables without a shoe id.
struct RoundIds {
    int xhid = 0;
    int blid = 0;  // 0: no round is open
    QString shoeText;
    QString roundText;
};

using RoundIdCodec = std::function<Parsed<RoundIds>(const QString& results)>;

enum class RequestFailure {
    HttpStatus,  // 400 or more
    NoResults,   // an answer without Results
    Transport,   // refused, reset, ...
    TimedOut,
    Sending,   // posting it failed
    Handling,  // the answer could not be used
};

// The outcome handlers of one request the loop asks the screen to send.
struct RoundReply {
    std::function<void(const QString& results)> results;
    std::function<void(RequestFailure kind, const QString& why)> failed;
};

// The settlement attempt of a pending result whose ids and confirmed bets have arrived.
struct SettlementCall {
    int stateId = 0;            // the state of the last accepted answer
    bool asksWinnings = false;  // the confirmed total of the round is not 0
    double confirmedTotal = 0;
};

class RoundHooks {
public:
    virtual ~RoundHooks() = default;

    // Requests: send them and report the outcome through the reply (its handlers may outlive the loop).
    virtual void postState(RoundReply reply) = 0;
    virtual void postRoundIds(RoundReply reply) = 0;

    // Every accepted state answer, before its state's actions.
    virtual void stateLoaded(const RoundStateReading&) {}
    // The state actions, on a change of state. The loop has already started (betting) or stopped the
    // countdown; betting asks for the round ids after bettingOpened.
    virtual void bettingOpened(const RoundStateReading&) {}
    virtual void noMoreBets(const RoundStateReading&) {}
    virtual void result(const RoundStateReading&) {}
    // One second of the countdown.
    virtual void tick(const Countdown::Tick&) {}
    // The idle kick, at the end of the Betting actions.
    virtual void idleWarning() {}
    virtual void idleKick() {}
    // An accepted round-id answer; newShoe: the shoe id changed.
    virtual void roundIds(const RoundIds&, bool /*newShoe*/) {}
    // Settle the round: false when the result cannot be settled yet (tried again sumEvery frames later).
    virtual bool settlementReady(const SettlementCall&) { return true; }
    // A failed poll (shown once until the next accepted answer, by the screen's latch).
    virtual void pollFailed(const QString& /*why*/) {}
    // "no": the poll has stopped for good.
    virtual void refused() {}
};

class RoundLoop : public QObject {
    Q_OBJECT
public:
    RoundLoop(const RoundLoopConfig& config, StateCodec stateCodec, RoundIdCodec idCodec, RoundHooks& hooks,
              QObject* parent = nullptr);
    ~RoundLoop() override;

    // The frame callback and timers, and the first round-id request.
    void start();
    // Everything stops; answers that arrive later change nothing.
    void stop();

    void pollNow();      // a state request now (the policy's own timing calls it)
    void askRoundIds();  // the round-id request (connXueInfo)
    void betSent() { idle_.betSent(); }
    // An accepted confirmed-bets or bet answer to a request sent with these ids.
    void confirmedBets(int sentXhid, int sentBlid, double confirmedTotal);

    const RoundLoopConfig& config() const { return config_; }
    const RoundStateTracker& tracker() const { return tracker_; }
    const Countdown& countdown() const { return countdown_; }
    const IdleKick& idle() const { return idle_; }
    const PollGate& gate() const { return gate_; }
    const SettlementGate& settlement() const { return settlement_; }
    const int& xhid() const { return xhid_; }
    const int& blid() const { return blid_; }
    const bool& settlementPending() const { return sumFlag_; }  // sumFlag
    bool refusedForGood() const { return refused_; }
    bool started() const { return started_; }
    bool stopped() const { return stopped_; }

private:
    void frame();
    void countdownSecond();
    void stateAnswered(RequestOrder::Ticket t, const QString& results);
    void stateFailed(RequestOrder::Ticket t, RequestFailure kind, const QString& why);
    void pollFailure(const QString& why);
    void refuse();
    void apply(const RoundStateReading& r);
    void enterBetting(const RoundStateReading& r);
    void roundIdsAnswered(const QString& results);
    void trySettle();

    RoundLoopConfig config_;
    StateCodec stateCodec_;
    RoundIdCodec idCodec_;
    RoundHooks& hooks_;

    RoundStateTracker tracker_;
    Countdown countdown_;
    IdleKick idle_;
    PollGate gate_;
    SettlementGate settlement_;
    RequestOrder order_;

    int xhid_ = 0, blid_ = 0;
    bool hasResult_ = false;  // the last accepted answer carried a result
    int stateNum_ = 0;        // EveryFrames counter
    int timeNum_ = 0;         // countdown frames
    bool sumFlag_ = false;
    int sumNum_ = 0;
    bool refreshFlag_ = false;  // xhEndFlag
    int refreshNum_ = 0;
    bool refused_ = false;
    bool started_ = false, stopped_ = false;
    TimerId frameTimer_ = 0, countdownTimer_ = 0, pollTimer_ = 0;
};

}  // namespace lt
