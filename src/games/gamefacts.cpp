#include "games/gamefacts.h"

#include <limits>

namespace lt {

const GameFacts& gameFacts(Game game) {
    // Each game names only what differs from the defaults of GameFacts.
    static const GameFacts kFacts[] = {
        {
            .game = Game::Baccarat,
            .endpoints = {"bjl_state_Mobile.jsp", "bjl_gamenum.jsp", "bjl_bet.jsp", "bjl_bet_money.jsp",
                          "bjl_won_money.jsp", "luzi.jsp"},
            .rulesPagePrefix = "help/help_b_",
            .poll = PollPolicy::EveryMs,
            .pollPeriod = 2000,
            .countdownPeriod = 850,
            .idleWarnAt = 4,
            .roundIdRefresh = 240,
            .capField = "money_zx_up",
            .totalUpField = "money_up",
            .totalDownField = "money_down",
        },
        {
            .game = Game::DragonTiger,
            .endpoints = {"lh_state.jsp", "lh_gamenum.jsp", "lh_bet.jsp", "lh_bet_money.jsp",
                          "lh_won_money.jsp", "lh_luzi.jsp"},
            .rulesPagePrefix = "help/help_d_",
            .poll = PollPolicy::FramesAfterAnswer,
            .pollPeriod = 12,
            .countdownPeriod = 950,
            .idleWarnAt = 5,
            .roundIdRefresh = 240,
            .capField = "lhLimit_lh_up",
            .totalUpField = "lhLimit_up",
            .totalDownField = "lhLimit_down",
        },
        {
            .game = Game::Roulette,
            .endpoints = {"lp_state.jsp", "lp_gamenum.jsp", "lp_bet.jsp", "lp_bet_money.jsp",
                          "lp_won_money.jsp", "lp_luzi.jsp"},
            .rulesPagePrefix = "help/help_r_",
            .poll = PollPolicy::EveryFrames,
            .pollPeriod = 24,
            .countdownPeriod = 1000,
            .dongFrom = std::numeric_limits<int>::min(),  // below 10, 0 and below included
            .idleWarnAt = 4,
            .hasShoe = false,
            .initialStateId = 1,
            .initialRealTime = 30,
            .capField = "lpLimit_up",
            .totalUpField = "lpLimit_up",
            .totalDownField = "lpLimit_down",
        },
        {
            .game = Game::SicBo,
            .endpoints = {"sb_state.jsp", "sb_gamenum.jsp", "sb_bet.jsp", "sb_bet_money.jsp",
                          "sb_won_money.jsp", "sbluzi.jsp"},
            .rulesPagePrefix = "help/help_s_",
            .poll = PollPolicy::FramesAfterAnswer,
            .pollPeriod = 12,
            .pollStartCount = 5,  // the first request on the 7th frame; every outcome but "no" opens it again
            .countdownUnit = CountdownUnit::Frames,
            .countdownPeriod = 11,
            .dongFrom = 0,
            .countdownRunsOutAfterRefusal = false,  // the frame callback that counts it is gone
            .idleWarnAt = 4,
            .sumEvery = 24,
            .hasShoe = false,
            .capField = "sbLimit_up",
            .totalUpField = "sbLimit_up",
            .totalDownField = "sbLimit_down",
        },
    };
    for (const GameFacts& f : kFacts)
        if (f.game == game) return f;
    return kFacts[0];
}

}  // namespace lt
