/*
 * Builds one fixed settings record per game and hands it out by reference. A builder starts from
 * the defaults in GameFacts and assigns its game's values over them, so a field it leaves out
 * keeps the header's value. The four records are built together on the first gameFacts call and
 * stay unchanged for the rest of the run.
 */
#include "games/gamefacts.h"

#include <limits>

namespace lt {

namespace {

// Six parameters of one type fill GameEndpoints by position, so a swapped pair still compiles and
// sends requests to the wrong page.
GameEndpoints endpoints(const char* state, const char* roundIds, const char* bet, const char* betMoney,
                        const char* wonMoney, const char* road) {
    return GameEndpoints{state, roundIds, bet, betMoney, wonMoney, road};
}

GameFacts baccarat() {
    GameFacts f;
    f.game = Game::Baccarat;
    f.endpoints = endpoints("bjl_state_Mobile.jsp", "bjl_gamenum.jsp", "bjl_bet.jsp", "bjl_bet_money.jsp",
                            "bjl_won_money.jsp", "luzi.jsp");
    f.rulesPagePrefix = "help/help_b_";
    f.poll = PollPolicy::EveryMs;
    f.pollPeriod = 2000;
    f.countdownPeriod = 850;
    f.idleWarnAt = 4;
    f.roundIdRefresh = 240;
    f.capField = "money_zx_up";
    f.totalUpField = "money_up";
    f.totalDownField = "money_down";
    return f;
}

GameFacts dragonTiger() {
    GameFacts f;
    f.game = Game::DragonTiger;
    f.endpoints = endpoints("lh_state.jsp", "lh_gamenum.jsp", "lh_bet.jsp", "lh_bet_money.jsp",
                            "lh_won_money.jsp", "lh_luzi.jsp");
    f.rulesPagePrefix = "help/help_d_";
    f.poll = PollPolicy::FramesAfterAnswer;
    // Counted in frames, because the policy above is not EveryMs; the same field holds ms for
    // baccarat.
    f.pollPeriod = 12;
    f.countdownPeriod = 950;
    f.idleWarnAt = 5;
    f.roundIdRefresh = 240;
    f.capField = "lhLimit_lh_up";
    f.totalUpField = "lhLimit_up";
    f.totalDownField = "lhLimit_down";
    return f;
}

GameFacts roulette() {
    GameFacts f;
    f.game = Game::Roulette;
    f.endpoints = endpoints("lp_state.jsp", "lp_gamenum.jsp", "lp_bet.jsp", "lp_bet_money.jsp",
                            "lp_won_money.jsp", "lp_luzi.jsp");
    f.rulesPagePrefix = "help/help_r_";
    f.poll = PollPolicy::EveryFrames;
    f.pollPeriod = 24;
    f.countdownPeriod = 1000;
    f.dongFrom = std::numeric_limits<int>::min();  // below 10, 0 and below included
    f.idleWarnAt = 4;
    // roundIdRefresh also stays at 0 here, so no round-id requests repeat after a result.
    f.hasShoe = false;
    f.initialStateId = 1;
    f.initialRealTime = 30;
    f.capField = "lpLimit_up";
    f.totalUpField = "lpLimit_up";
    f.totalDownField = "lpLimit_down";
    return f;
}

GameFacts sicBo() {
    GameFacts f;
    f.game = Game::SicBo;
    f.endpoints = endpoints("sb_state.jsp", "sb_gamenum.jsp", "sb_bet.jsp", "sb_bet_money.jsp",
                            "sb_won_money.jsp", "sbluzi.jsp");
    f.rulesPagePrefix = "help/help_s_";
    f.poll = PollPolicy::FramesAfterAnswer;
    f.pollPeriod = 12;
    // From 5 the counter needs 7 more frames to reach the period of 12.
    f.pollStartCount = 5;  // the first request on the 7th frame; every outcome but "no" opens it again
    f.countdownUnit = CountdownUnit::Frames;
    f.countdownPeriod = 11;
    f.dongFrom = 0;
    f.countdownRunsOutAfterRefusal = false;  // the frame callback that counts it is gone
    f.idleWarnAt = 4;
    f.sumEvery = 24;
    f.hasShoe = false;
    f.capField = "sbLimit_up";
    f.totalUpField = "sbLimit_up";
    f.totalDownField = "sbLimit_down";
    return f;
}

}  // namespace

const GameFacts& gameFacts(Game game) {
    // The order must match the indices in the switch below.
    static const GameFacts facts[] = {baccarat(), dragonTiger(), roulette(), sicBo()};
    switch (game) {
    case Game::Baccarat: return facts[0];
    case Game::DragonTiger: return facts[1];
    case Game::Roulette: return facts[2];
    case Game::SicBo: return facts[3];
    }
    // A value outside the enum gets baccarat's facts, since a reference has to refer to something.
    return facts[0];
}

}  // namespace lt
