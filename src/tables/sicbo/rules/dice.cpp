/*
 * Turns three dice into a sorted Throw with its kind, and a Throw into the list of board spots it
 * wins. readThrow checks the digit text and hands the faces to throwOf, whose ascending order both
 * the kind test and the spot names built in litSpots depend on. No state is kept between calls.
 */
#include "tables/sicbo/rules/dice.h"

#include "games/spots.h"

#include <QSet>
#include <algorithm>

namespace lt::sicbo {

std::optional<Throw> throwOf(int a, int b, int c) {
    Throw t;
    t.dice = {a, b, c};
    for (int d : t.dice)
        if (d < 1 || d > 6) return std::nullopt;
    // Once sorted, d0 == d2 alone proves a triple, and a pair can only sit at the low or the high
    // end: 5, 1, 5 becomes 1, 5, 5, a HighPair.
    std::sort(t.dice.begin(), t.dice.end());
    const auto [d0, d1, d2] = t.dice;
    if (d0 == d2)
        t.kind = ThrowKind::Triple;
    else if (d0 == d1)
        t.kind = ThrowKind::LowPair;
    else if (d1 == d2)
        t.kind = ThrowKind::HighPair;
    else
        t.kind = ThrowKind::ThreeDifferent;
    return t;
}

std::optional<Throw> readThrow(QStringView win_haoma) {
    if (win_haoma.size() != 3) return std::nullopt;
    int d[3];
    for (int i = 0; i < 3; ++i) {
        const char16_t c = win_haoma[i].unicode();
        if (c < u'1' || c > u'6') return std::nullopt;
        d[i] = c - u'0';
    }
    return throwOf(d[0], d[1], d[2]);
}

QStringList litSpots(const Throw& t) {
    const auto [d0, d1, d2] = t.dice;
    const int s = t.sum();
    QSet<QString> lit;
    const auto pairName = [](const char* word, int a, int b) {
        return QString("%1_%2%3").arg(word).arg(a).arg(b);
    };
    if (t.kind == ThrowKind::Triple) {
        lit << "dices_all" << QString("dices_%1%1%1").arg(d0) << QString("three_%1").arg(d0)
            << pairName("long", d0, d0);
    } else {
        lit << (s > 10 ? "big" : "small") << (s % 2 == 0 ? "even" : "odd") << QString("points_%1").arg(s);
        for (int d : t.dice) lit << QString("three_%1").arg(d);
        if (t.kind == ThrowKind::ThreeDifferent) {
            lit << pairName("short", d0, d1) << pairName("short", d1, d2) << pairName("short", d0, d2);
        } else {
            // The middle die belongs to the pair in both pair kinds. For 2, 5, 5 the pair is 5 and
            // the single d0 = 2, which lights long_55 and short_25, lower face first.
            const int pair = d1;  // the face shown twice
            const int single = t.kind == ThrowKind::LowPair ? d2 : d0;
            lit << pairName("long", pair, pair)
                << pairName("short", std::min(pair, single), std::max(pair, single));
        }
    }
    QStringList out;
    // The set has no order of its own, so walking the board's names gives the result its order.
    for (const QString& n : spots::sicboNames())
        if (lit.contains(n)) out << n;
    return out;
}

}  // namespace lt::sicbo
