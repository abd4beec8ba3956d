#pragma once
// Cards of the card tables and what a hand gives: baccarat drawing rules, dragon tiger, result codes,
// road codes and the card text of the card channel. Plain arithmetic, no state.
#include <QList>
#include <QString>

namespace lt::sim {

// Suits as the card text numbers them: 0 spades, 1 hearts, 2 clubs, 3 diamonds. Hearts and diamonds
// are red. This is the one place that decides it; the client's card faces follow it.
enum Suit { Spades = 0, Hearts = 1, Clubs = 2, Diamonds = 3 };
inline bool isRedSuit(int suit) { return suit == Hearts || suit == Diamonds; }

struct Card {
    int suit = 0;  // 0-3
    int rank = 1;  // 1 ace .. 13 king
    bool operator==(const Card&) const = default;
};

// "<suit><rank>", for example "03" is the three of spades and "112" the queen of hearts.
QString cardToken(const Card& c);
// Baccarat points: ace 1, two to nine their face, ten and the faces 0.
int cardPoints(const Card& c);

enum class Outcome { Banker = 0, Player = 1, Tie = 2 };  // at dragon tiger: Dragon, Tiger, Tie

// One hand, its cards in dealing order. Baccarat: player, banker, player, banker, then the third cards
// as dealt (the player's first). Dragon tiger: the dragon's card, then the tiger's.
struct Hand {
    QList<Card> cards;
    bool dragonTiger = false;

    bool operator==(const Hand&) const = default;

    // Baccarat sides (player cards at 0 and 2, banker at 1 and 3, third cards after).
    QList<Card> playerCards() const;
    QList<Card> bankerCards() const;
    int playerTotal() const;
    int bankerTotal() const;
    bool bankerPair() const;
    bool playerPair() const;
    bool big() const { return cards.size() >= 5; }

    Outcome outcome() const;
    // The road code: 1 + 4 x outcome + pairs (1 banker pair, 2 player pair); dragon tiger: 1, 5, 9.
    int roadCode() const;
    // The result code of the state answer: four characters at baccarat, five at dragon tiger.
    QString resultCode() const;
    // The card text of the first `count` cards: tokens each followed by "-", or "0" for none.
    QString cardString(int count) const;
    QString cardString() const { return cardString(int(cards.size())); }
};

// Deals one baccarat hand from the front of `cards` by the drawing rules; `used` gets the number of
// cards taken. Needs at least six cards.
Hand dealBaccarat(const QList<Card>& cards, int from, int* used);
Hand dealDragonTiger(const QList<Card>& cards, int from, int* used);

// An eight-deck shoe in new-pack order.
QList<Card> eightDecks();

}  // namespace lt::sim
