#pragma once
// What each game's table screen configures rather than writes: its endpoints (whole names: they fit no
// one prefix), its rules page, the round loop's timing, the idle warning and its limit fields.
#include "games/game.h"

#include <QString>

namespace lt {

enum class PollPolicy {
    EveryMs,            // a request every period ms, answered or not; answers in request order
    FramesAfterAnswer,  // one request in flight; the next on the period-th frame after its outcome
    EveryFrames,        // a request every period frames, answered or not; answers in request order
};

enum class CountdownUnit { Ms, Frames };

struct GameEndpoints {
    QString state;     // the round state poll
    QString roundIds;  // shoe and round ids
    QString bet;
    QString betMoney;  // the round's confirmed bets
    QString wonMoney;  // the round's winnings
    QString road;      // the road or history strip
};

struct GameFacts {
    Game game = Game::Baccarat;
    GameEndpoints endpoints;
    QString rulesPagePrefix;  // + lng + ".html", beside the executable

    PollPolicy poll = PollPolicy::EveryMs;
    int pollPeriod = 0;      // ms or frames, by the policy
    int pollStartCount = 0;  // FramesAfterAnswer: the frame counter at entry
    // A poll answer neither "ok" nor "no" opens the poll gate again; a failure without an HTTP status of
    // 400 or more stops the poll silently.
    bool unreadableReopens = true;
    bool onlyStatusFails = false;

    CountdownUnit countdownUnit = CountdownUnit::Ms;
    int countdownPeriod = 0;  // ms, or frames per second
    int dongFrom = 1;         // the shown seconds that play the tick sound
    int dongTo = 9;
    bool countdownRunsOutAfterRefusal = true;  // after "no"

    int idleWarnAt = 4;
    int sumEvery = 36;       // frames between settlement attempts
    int roundIdRefresh = 0;  // frames between round-id requests after a result; 0: none
    bool hasShoe = true;     // the round-id answer carries a shoe id

    // Before the first state answer (roulette: as in Betting with 30 seconds).
    int initialStateId = 0;
    int initialRealTime = 0;

    QString capField;      // Xh of the requests; the board cap at the card tables
    QString totalUpField;  // the round's limits on the board total
    QString totalDownField;
};

const GameFacts& gameFacts(Game game);

}  // namespace lt
