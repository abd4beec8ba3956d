/*
 * Deals hands from a card list and derives everything else from the flat, dealing-order list each
 * hand keeps. The dealers append cards without noting whose they are; the side of a fifth card is
 * worked out again from the player's first two cards whenever a side is asked for. Totals build on
 * those sides, the outcome on the totals, and the road and result codes on outcome and pairs. So
 * the drawing rule in dealBaccarat and the split in playerCards and bankerCards must change
 * together.
 */
#include "sim/cards.h"

namespace lt::sim {
namespace {

// For a missing index value() gives a default card, an ace worth 1, so callers check the hand's
// size first.
int playerTotalOfTwo(const Hand& h) {
    return (cardPoints(h.cards.value(0)) + cardPoints(h.cards.value(2))) % 10;
}

}  // namespace

QString cardToken(const Card& c) { return QString::number(c.suit) + QString::number(c.rank); }

int cardPoints(const Card& c) { return c.rank < 10 ? c.rank : 0; }

QList<Card> Hand::playerCards() const {
    QList<Card> out;
    for (int i : {0, 2})
        if (i < cards.size()) out << cards[i];
    // The player draws on 0 to 5: with 4 and 9 (total 3) the fifth card is the player's, with 6
    // and a king (total 6) the banker's.
    if (cards.size() >= 5 && playerTotalOfTwo(*this) <= 5) out << cards[4];
    return out;
}

QList<Card> Hand::bankerCards() const {
    QList<Card> out;
    for (int i : {1, 3})
        if (i < cards.size()) out << cards[i];
    // Six cards mean both sides drew, the player first, so the last one is the banker's.
    if (cards.size() == 6)
        out << cards[5];
    else if (cards.size() == 5 && playerTotalOfTwo(*this) > 5)
        out << cards[4];
    return out;
}

int Hand::playerTotal() const {
    int sum = 0;
    for (const Card& c : playerCards()) sum += cardPoints(c);
    return sum % 10;
}

int Hand::bankerTotal() const {
    int sum = 0;
    for (const Card& c : bankerCards()) sum += cardPoints(c);
    return sum % 10;
}

// Pairs go by rank, not points: a king and a queen both count 0 but are no pair.
bool Hand::bankerPair() const { return !dragonTiger && cards.size() >= 4 && cards[1].rank == cards[3].rank; }

bool Hand::playerPair() const { return !dragonTiger && cards.size() >= 4 && cards[0].rank == cards[2].rank; }

Outcome Hand::outcome() const {
    if (dragonTiger) {
        // Bare ranks decide, ace lowest and king highest; suits do not break a tie.
        const int dragon = cards.value(0).rank, tiger = cards.value(1).rank;
        return dragon > tiger ? Outcome::Banker : dragon < tiger ? Outcome::Player : Outcome::Tie;
    }
    const int b = bankerTotal(), p = playerTotal();
    return b > p ? Outcome::Banker : b < p ? Outcome::Player : Outcome::Tie;
}

int Hand::roadCode() const {
    // Both pairs can fall together: a player win with both gives 1 + 4 + 3 = 8.
    const int pairs = (bankerPair() ? 1 : 0) + (playerPair() ? 2 : 0);
    return 1 + 4 * int(outcome()) + pairs;
}

QString Hand::resultCode() const {
    const QChar winner = QChar(u'1' + int(outcome()));  // 1 banker/dragon, 2 player/tiger, 3 tie
    auto flag = [](bool on) { return on ? QChar(u'1') : QChar(u'0'); };
    if (dragonTiger) {
        const Card dragon = cards.value(0), tiger = cards.value(1);
        // The flags are dragon odd, dragon red, tiger even, tiger black. A six of hearts against a
        // nine of clubs gives "20101".
        return QString(winner) + flag(dragon.rank % 2 == 1) + flag(isRedSuit(dragon.suit)) +
               flag(tiger.rank % 2 == 0) + flag(!isRedSuit(tiger.suit));
    }
    return QString(winner) + flag(bankerPair()) + flag(playerPair()) + (big() ? u'2' : u'1');
}

QString Hand::cardString(int count) const {
    // A negative count becomes 0 and one beyond the hand becomes its size, so the loop stays
    // within the list.
    count = qBound(0, count, int(cards.size()));
    if (count == 0) return QStringLiteral("0");
    QString out;
    for (int i = 0; i < count; ++i) out += cardToken(cards[i]) + '-';
    return out;
}

Hand dealBaccarat(const QList<Card>& cards, int from, int* used) {
    Hand h;
    int next = from;
    auto take = [&] { h.cards << cards.at(next++); };
    for (int i = 0; i < 4; ++i) take();
    const int p2 = (cardPoints(h.cards[0]) + cardPoints(h.cards[2])) % 10;
    const int b2 = (cardPoints(h.cards[1]) + cardPoints(h.cards[3])) % 10;
    // An 8 or 9 on either side ends the hand with four cards.
    if (p2 < 8 && b2 < 8) {
        if (p2 <= 5) {
            take();
            const int third = cardPoints(h.cards[4]);
            bool bankerDraws = false;
            // The banker's draw depends on the points of the player's third card: on 3 the banker
            // stands only against an 8, on 7 against everything.
            switch (b2) {
            case 0:
            case 1:
            case 2: bankerDraws = true; break;
            case 3: bankerDraws = third != 8; break;
            case 4: bankerDraws = third >= 2 && third <= 7; break;
            case 5: bankerDraws = third >= 4 && third <= 7; break;
            case 6: bankerDraws = third == 6 || third == 7; break;
            default: break;
            }
            if (bankerDraws) take();
        } else if (b2 <= 5) {
            take();  // the player stands on 6 or 7: the fifth card is the banker's
        }
    }
    if (used) *used = next - from;
    return h;
}

Hand dealDragonTiger(const QList<Card>& cards, int from, int* used) {
    Hand h;
    h.dragonTiger = true;
    h.cards << cards.at(from) << cards.at(from + 1);
    if (used) *used = 2;
    return h;
}

QList<Card> eightDecks() {
    QList<Card> out;
    out.reserve(8 * 52);
    for (int deck = 0; deck < 8; ++deck)
        for (int s = 0; s < 4; ++s)
            for (int r = 1; r <= 13; ++r) out << Card{s, r};
    return out;
}

}  // namespace lt::sim
