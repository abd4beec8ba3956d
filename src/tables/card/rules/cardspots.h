#pragma once
// The bet spots of the two card boards: board child, areaName (amount field, request variable and
// bet-list title), limitGroup, whether it takes clicks, and its highlight clip.
#include "tables/round/cardwire.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

struct CardSpot {
    QString board;       // "a_1"
    QString areaName;    // "Player"
    QString limitGroup;  // "money_zx": bounded by money_zx_up / money_zx_down
    bool clickable = true;
    QString highlight;  // "a1_kuang"
};

namespace cardspots {

// Board order (a_1 ... a_7, then a_42 ... a_72 at dragon tiger).
const QList<CardSpot>& board(CardGame game);
// AllBetArray: the order of Cancel, Repeat and the bet list.
const QStringList& allBetArray(CardGame game);
// The spot of an areaName; throws std::out_of_range for a name not on the board.
const CardSpot& spot(CardGame game, const QString& areaName);
// The board cap field: money_zx_up at baccarat, lhLimit_lh_up at dragon tiger.
QString capField(CardGame game);
// The round's limits on the total: money_up / money_down, lhLimit_up / lhLimit_down.
QString totalUpField(CardGame game);
QString totalDownField(CardGame game);

}  // namespace cardspots
}  // namespace lt
