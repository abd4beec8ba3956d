#pragma once
// The board and the bet exchange of the sic bo screen: spot clicks, Cancel, remove-one, Repeat and
// Confirm through the board's rules, the chip stacks, the board switched on and off, the bet request
// (posted once, owned by the session state, its answer dropped once the screen is gone) and the
// confirmed-bets request (an answer to a request sent before the last accepted bet answer changes
// nothing; chips placed while it was out stay).
#include "tables/round/roundstate.h"
#include "tables/sicbo/rules/board.h"

#include <QString>
#include <QStringList>

namespace lt {

class SB_Main;

class SbBetting {
public:
    explicit SbBetting(SB_Main& screen) : t_(screen) {}
    SbBetting(const SbBetting&) = delete;
    SbBetting& operator=(const SbBetting&) = delete;

    const sicbo::Board& board() const { return board_; }
    const QStringList& spots() const { return board_.slip().spots(); }
    bool boardOn() const { return boardOn_; }
    bool betInFlight() const { return betInFlight_; }

    void sbBetClickHandler(const QString& spot);
    void bt_cancelHandler(bool one);
    void bt_repeatHandler();
    void bt_enter_preHandler();
    void connXZ();
    void connGetXZ();
    void re_tip();
    void re_tip_one(const QString& spot);
    void hideBetXG();
    void enable_bt();
    void disable_bt();

private:
    sicbo::Round round() const;
    void redraw(const QStringList& spots);
    void play(const sicbo::Outcome& o);
    void playClip(sicbo::NoticeClip clip, const QString& label);
    void showMoney();
    void applyBets(const sicbo::SbBets& bets);
    void betAnswered(int sentBlid, const Parsed<sicbo::sbbet::Reply>& reply);
    void betFailed(const QString& why);

    SB_Main& t_;
    sicbo::Board board_;
    AnswerAfter betAfter_;  // a bet-money answer sent before the last bet answer changes nothing
    bool boardOn_ = false;
    bool betInFlight_ = false;
};

}  // namespace lt
