#pragma once
// The board and the bet exchange of the roulette screen: spot, racetrack and call-bet strip clicks and
// their highlights, Confirm, Repeat, Cancel and cancel-one through the board's rules (rules/lpboard.h),
// the chip stacks, the board switched on and off, the bet request (owned by Menu, so leaving never
// aborts it; its answer is dropped once the screen is gone), the confirmed-bets request (an answer sent
// before the last accepted bet answer changes nothing) and the bet list.
#include "platform/net/request.h"
#include "tables/roulette/rules/lpboard.h"
#include "tables/roulette/rules/lpwire.h"
#include "tables/round/roundstate.h"

#include <QString>
#include <QStringList>

namespace lt {

class LP_Main;

class LpBets {
public:
    explicit LpBets(LP_Main& screen);
    LpBets(const LpBets&) = delete;
    LpBets& operator=(const LpBets&) = delete;

    const LpBoard& board() const { return board_; }
    bool controlsEnabled() const { return controlsEnabled_; }
    bool betInFlight() const { return betInFlight_; }
    LpRound round() const;

    void spotClick(const QString& field);  // bet_<key> ("zm_" + key) or bet_<name>
    void spotOver(const QString& field, bool over);
    void racetrackClick(const QString& button);  // "bet_07", "bet_tiers"
    void racetrackOver(const QString& button, bool over);
    void stripClick(const QString& button);  // "btn_orph"
    void bt_enter_pre();
    void bt_repeat();
    void bt_cancel();
    void bt_cancel_one();

    void liveFromEntry() { controlsEnabled_ = true; }  // Betting with 30 seconds assumed
    void clearMoney();                                 // a new round: no chip on the board
    void re_tip();
    void enable_bt();
    void disable_bt();
    void hideBetXG();
    void hideQuckBet();
    void light(const QString& name, bool on);  // a highlight of the board ("xiaoguo_17")
    void connGetBetMoney();

private:
    void play(const LpOutcome& o);
    void redraw(const QStringList& fields);
    void connXZ(const FormFields& request);
    void betAnswered(const QString& results, int sentBlid);
    void betFailed(const QString& why);
    void showBets(const QList<LpBetRow>& rows, double total);
    void addBetInfo();

    LP_Main& t_;
    LpBoard board_;
    AnswerAfter betAfter_;  // a confirmed-bets answer sent before the last bet answer changes nothing
    bool controlsEnabled_ = false;
    bool betInFlight_ = false;
};

}  // namespace lt
