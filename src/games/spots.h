#pragma once
// Each game's bet spots: names in board order and in wire order, limit groups and the wire keys, and
// the chosen-limit fields that a limit set fills.
#include "games/game.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lt::spots {

// One spot of a card-table board.
struct CardSpot {
    QString art;         // the board's child, "a_<n>"
    QString areaName;    // "Player", "TigerOdd"
    QString limitGroup;  // <limitGroup>_up / _down are the spot's bounds
    bool takesClicks = true;
    QString highlight() const;  // "a<n>_kuang"
};

// The card boards in board order (a_1 first); empty for roulette and sic bo.
const QList<CardSpot>& cardBoard(Game game);

// The card tables' spot order of the bet request, the bet list, Cancel and Repeat: baccarat Player,
// Banker, Tie, Big, Small, Pd, Bd; dragon tiger Tiger, Dragon, Tie, TigerOdd, ... DragonBlack.
const QStringList& cardBetOrder(Game game);
// The order of the confirmed amounts in a card table's bet answer: baccarat Player, Banker, Tie, Bd,
// Pd, Big, Small; dragon tiger as cardBetOrder.
const QStringList& cardAnswerOrder(Game game);
// The board cap of a card table: "money_zx_up", "lhLimit_lh_up".
QString cardCap(Game game);

// Roulette's 145 inside keys ("07", "0710", "000102", ...), in board order: singles, pairs, streets,
// trios, corners, first four, lines.
const QStringList& rouletteInsideKeys();
// Roulette's 12 outside spots: row1st ... big_bet.
const QStringList& rouletteOutsideNames();
// The 52 sic bo spots: big, small, even, odd, long_11.., short_12.., dices_111.., dices_all,
// points_4..17, three_1..6.
const QStringList& sicboNames();

// The spot names that key a game's repeat-bet memory (without table id and "_tmp"): the card spots
// in answer order, roulette "zm_" + inside key then the outside names, the 52 sic bo names.
const QStringList& repeatNames(Game game);

// Chosen-limit fields of a game, in limit-set order.
const QStringList& limitFields(Game game);

}  // namespace lt::spots
