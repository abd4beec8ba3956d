#pragma once
// The card channel's text: "0" clears; otherwise the hand dealt so far, one token per card each
// followed by "-" (baccarat: player, banker, player, banker, then the third cards as dealt; dragon
// tiger: dragon, tiger). A token is the suit digit (0 to 3) and the rank (1 to 13, with or without a
// leading zero); its card number is 13 * suit + rank.
#include "tables/card/rules/cardwire.h"
#include "tables/round/answer.h"

#include <QList>
#include <QString>

namespace lt {

struct CardSlot {
    int slot = 0;        // 1 to 6 (pk_poker<slot>); baccarat 1, 3, 5 player, 2, 4, 6 banker
    int card = 0;        // 1 to 52: the face "pk_" + card
    bool flips = false;  // the newest card: its clip plays from "waitbegin"; the others show the face
    bool operator==(const CardSlot&) const = default;
};

struct CardHand {
    bool clear = false;     // "0": everything hidden, the totals fields emptied
    int count = 0;          // cards in the text
    QList<CardSlot> cards;  // in dealing order
    int pknum = 0;          // the newest card's number
    int pPK_state = 0;      // 3 two cards, 2 three cards (dragon tiger 2 once both are out), 0 else
    int bPK_state = 0;
    int pk_PlayerSum = 0;  // baccarat: points; dragon tiger: rank 1 to 13
    int pk_BankerSum = 0;
    bool bankerDrew = false;  // baccarat five cards: the fifth is the banker's

    // The totals the box shows once the newest card's flip ends: baccarat the sum mod 10; dragon tiger
    // the rank ("13" for a king), " " while the side has no card. "" for the clear.
    QString bnum(Game game) const;
    QString pnum(Game game) const;
};

// The card number of one token, or 0 when it is not a card.
int cardNumber(QStringView token);
// Baccarat points: n mod 13 below 10, else 0.
int cardPoints(int cardNumber);
// Cards a hand of the game holds at most: baccarat 6, dragon tiger 2.
int maxCards(Game game);

// A text outside the format (no closing "-", more cards than the game holds, a token that is not a
// card) gives an error: the display keeps what it shows and does not remember the text.
Parsed<CardHand> decodeCardString(Game game, const QString& text);

}  // namespace lt
