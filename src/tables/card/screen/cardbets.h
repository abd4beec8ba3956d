#pragma once
// The bets of a card table screen: spot clicks, Confirm with its bet request, Repeat and Cancel, the bet
// and confirmed-bets answers, the chips drawn on the spots and the bet controls. The pending and
// confirmed amounts are the screen's slip; the art is the screen's.
#include "tables/card/rules/betanswer.h"
#include "tables/card/rules/checks.h"
#include "tables/round/betflow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

class CardTable;
struct ConfirmedBets;
struct Verdict;

class CardBets {
public:
    explicit CardBets(CardTable& screen);

    // A click on the spot of that areaName (the spots that take clicks are wired to it).
    void betAreaHandler(const QString& areaName);
    void bt_enter_preHandler();  // Confirm
    void bt_repeatHandler();     // Repeat
    void bt_cancelHandler();     // Cancel
    // The round's confirmed bets (after each round id).
    void connGetXZ();

    void re_tip();  // every spot back to its confirmed amount
    void hideBetXG();
    void addBetInfo();
    void enable_bt();
    void disable_bt();
    bool controlsEnabled() const { return controlsEnabled_; }
    bool betInFlight() const { return flow_.inFlight(); }

private:
    // The bet request with the pending stakes in request order. It is owned by the session state, so
    // leaving the table does not abort it; its answer is dropped once the screen is gone.
    void connXZ(const QList<int>& stakes);
    void betAnswered(const BetReply& reply);
    void betFailed(const QString& why);
    void applyConfirmed(const ConfirmedBets& bets);
    void re_tip_tmp();
    void re_tip_one(const QString& areaName);
    void redraw(const QStringList& areas);
    void playVerdict(const Verdict& v);
    CardLimits limits() const;
    BetContext betContext() const;

    CardTable& t_;
    BetFlow flow_;  // one bet in flight; confirmed-bets answers ordered against bet answers
    bool controlsEnabled_ = false;
};

}  // namespace lt
