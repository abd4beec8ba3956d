/*
 * Decodes the dealt cards from text into a CardHand with sums, places and states. decodeCardString
 * splits the text at its dashes, checks each token with cardNumber and stops at the first bad one
 * with an error. Cards are dealt alternately, player first, and bnum and pnum later turn the sums
 * into display text.
 */
#include "tables/card/rules/cardstring.h"

namespace lt {

int cardNumber(QStringView token) {
    if (token.size() < 2 || token.size() > 3) return 0;
    for (QChar c : token)
        if (c < u'0' || c > u'9') return 0;
    const int suit = token.at(0).unicode() - '0';
    int rank = 0;
    for (QChar c : token.sliced(1)) rank = rank * 10 + (c.unicode() - '0');
    if (suit > 3 || rank < 1 || rank > 13) return 0;
    // Numbers run from 1 to 52, which leaves 0 free for an invalid token: "313" gives 13 * 3 + 13
    // = 52.
    return 13 * suit + rank;
}

int cardPoints(int n) {
    // Remainders 10, 11, 12 and 0 are ten, jack, queen and king, all worth nothing.
    const int q = n % 13;
    return q < 10 ? q : 0;
}

int maxCards(Game game) { return game == Game::Baccarat ? 6 : 2; }

namespace {
QString rankText(int value) {
    if (value == 0) return QStringLiteral(" ");
    const int r = value % 13;
    return r == 0 ? QStringLiteral("13") : QString::number(r);
}
}  // namespace

QString CardHand::bnum(Game game) const {
    if (clear) return QString();
    return game == Game::Baccarat ? QString::number(pk_BankerSum % 10) : rankText(pk_BankerSum);
}

QString CardHand::pnum(Game game) const {
    if (clear) return QString();
    return game == Game::Baccarat ? QString::number(pk_PlayerSum % 10) : rankText(pk_PlayerSum);
}

Parsed<CardHand> decodeCardString(Game game, const QString& text) {
    CardHand h;
    if (text == u"0") {
        h.clear = true;
        return h;
    }
    if (!text.endsWith(u'-')) return ParseError{QStringLiteral("card text without its closing \"-\"")};
    const QStringList parts = text.split(u'-');
    // The closing dash leaves an empty last part, so "101-205-" splits into three parts and holds
    // two cards.
    const int c = int(parts.size()) - 1;
    if (c > maxCards(game)) return ParseError{QStringLiteral("%1 cards, more than a hand holds").arg(c)};

    const bool bjl = game == Game::Baccarat;
    int firstTwo = 0;  // points of the player's first two cards
    h.count = c;
    for (int i = 0; i < c; ++i) {
        const int n = cardNumber(parts.at(i));
        if (n == 0) return ParseError{QStringLiteral("token \"%1\" is not a card").arg(parts.at(i))};
        const int q = n % 13;
        int s = i + 1;
        if (i == 0 || i == 2) {
            if (bjl) {
                firstTwo += cardPoints(n);
                h.pk_PlayerSum += cardPoints(n);
            } else {
                h.pk_PlayerSum = q == 0 ? 13 : q;
            }
        } else if (i == 1 || i == 3) {
            if (bjl)
                h.pk_BankerSum += cardPoints(n);
            else
                h.pk_BankerSum = q == 0 ? 13 : q;
        } else if (i == 4) {
            // A player with 6 or 7 stands, so the fifth card is the banker's and goes to place 6,
            // leaving place 5 empty.
            if (firstTwo % 10 > 5) {
                h.pk_BankerSum += cardPoints(n);
                s = 6;
                h.bankerDrew = true;
            } else {
                h.pk_PlayerSum += cardPoints(n);
            }
        } else {
            h.pk_BankerSum += cardPoints(n);
            s = 6;
        }
        // Not an equality test: a banker's fifth card has place 6 while c is 5.
        const bool newest = s >= c;
        if (newest) h.pknum = n;
        h.cards.append({s, n, newest});
    }
    if (c == 4) {
        h.pPK_state = h.bPK_state = 3;
    } else if (c == 5) {
        h.bPK_state = h.bankerDrew ? 2 : 3;
        h.pPK_state = h.bankerDrew ? 3 : 2;
    } else if (c == 6 || (!bjl && c == 2)) {
        h.pPK_state = h.bPK_state = 2;
    }
    return h;
}

}  // namespace lt
