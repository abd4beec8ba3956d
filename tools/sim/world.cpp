#include "sim/world.h"

#include <algorithm>

namespace lt::sim {
namespace {

quint64 splitmix(quint64 &s)
{
    quint64 z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

QStringList scaled(const QList<int> &base, int upper, int lower)
{
    QStringList out;
    for (qsizetype i = 0; i < base.size(); ++i)
        out << QString::number(qint64(base[i]) * (i % 2 == 0 ? upper : lower));
    return out;
}

QList<QStringList> makeLimitSets()
{
    // Set 1 of each game; sets 2-4 scale it.
    const QList<int> baccarat{5000, 10, 5000, 10, 500, 10, 450, 10, 5000, 10, 5000, 10};
    const QList<int> dragonTiger{3000, 10, 3000, 10, 300, 10};
    const QList<int> roulette{4000, 10, 100, 5, 200, 5, 300, 5, 400, 5, 600, 5, 2000, 10, 4000, 10};
    const QList<int> sicBo{6000, 10, 2000, 10, 100, 5, 500, 10, 300, 10, 50, 5,
                           50, 5, 100, 5, 200, 5, 300, 5, 400, 5, 600, 5};
    const int upper[4] = {1, 4, 10, 40};
    const int lower[4] = {1, 5, 10, 50};
    QList<QStringList> sets;
    for (const QList<int> *game : {&baccarat, &dragonTiger, &roulette, &sicBo})
        for (int k = 0; k < 4; ++k)
            sets << scaled(*game, upper[k], lower[k]);
    return sets;
}

} // namespace

quint32 World::Dice::next(quint32 bound)
{
    return quint32(splitmix(state) % bound);
}

qint64 World::roundLengthOf(Game game)
{
    switch (game) {
    case Game::Baccarat: return 40000;
    case Game::DragonTiger: return 30000;
    case Game::Roulette: return 50000;
    case Game::SicBo: return 45000;
    }
    return 40000;
}

World::World(quint64 seed, bool shuffleClosures)
    : closures_(shuffleClosures), limitSets_(makeLimitSets())
{
    struct Spec { int id; Game game; const char *stream; double limit; };
    const Spec specs[] = {
        {1, Game::Baccarat, "live1", 500000}, {2, Game::Baccarat, "live2", 300000},
        {3, Game::Baccarat, "live3", 200000}, {5, Game::DragonTiger, "live5", 200000},
        {21, Game::Roulette, "live21", 100000}, {31, Game::SicBo, "live31", 100000},
    };
    for (const Spec &s : specs) {
        Dice dice{seed ^ (quint64(s.id) * 0xD1B54A32D192ED03ull)};
        splitmix(dice.state);
        Table t;
        t.id = s.id;
        t.game = s.game;
        t.stream = QString::fromLatin1(s.stream);
        t.totalLimit = s.limit;
        t.roundLength = roundLengthOf(s.game);
        // The rounds of the tables are out of step with each other.
        t.roundStart = -qint64(dice.next(quint32(t.roundLength)));
        if (t.isCardTable()) {
            t.shoe = 100 + int(dice.next(400));
            shoeLength_[s.id] = 56 + int(dice.next(20));
            const int played = int(dice.next(40));
            for (int i = 0; i < played; ++i)
                t.history << draw(t, dice);
            t.round = played + 1;
        } else {
            t.shoe = 1;
            t.round = 1000 + int(dice.next(5000));
            for (int i = 0; i < 20; ++i)
                t.history << draw(t, dice);
        }
        t.current = draw(t, dice);
        order_ << s.id;
        tables_.insert(s.id, t);
        dice_.insert(s.id, dice);
    }
}

Table *World::table(int id)
{
    auto it = tables_.find(id);
    return it == tables_.end() ? nullptr : &*it;
}

const Table *World::table(int id) const
{
    auto it = tables_.constFind(id);
    return it == tables_.constEnd() ? nullptr : &*it;
}

int World::draw(const Table &t, Dice &dice) const
{
    switch (t.game) {
    case Game::Baccarat: {
        // banker 45.9 %, player 44.6 %, tie 9.5 %; each pair 7.5 %
        const quint32 r = dice.next(1000);
        const int outcome = r < 459 ? 0 : r < 905 ? 1 : 2;
        const int pairs = (dice.next(1000) < 75 ? 1 : 0) + (dice.next(1000) < 75 ? 2 : 0);
        return 1 + 4 * outcome + pairs;
    }
    case Game::DragonTiger: {
        const quint32 r = dice.next(1000);
        return 1 + 4 * (r < 460 ? 0 : r < 920 ? 1 : 2);
    }
    case Game::Roulette:
        return int(dice.next(37));
    case Game::SicBo: {
        int d[3] = {1 + int(dice.next(6)), 1 + int(dice.next(6)), 1 + int(dice.next(6))};
        std::sort(d, d + 3);
        return d[0] * 100 + d[1] * 10 + d[2];
    }
    }
    return 0;
}

void World::newShoe(Table &t, Dice &dice, qint64 at)
{
    t.closedUntil = -1;
    t.shoe += 1;
    t.round = 1;
    t.history.clear();
    shoeLength_[t.id] = 56 + int(dice.next(20));
    t.roundStart = at;
    t.current = draw(t, dice);
}

void World::endRound(Table &t, Dice &dice)
{
    const qint64 end = t.roundStart + t.roundLength;
    t.history << t.current;
    if (t.isCardTable()) {
        if (t.history.size() >= shoeLength_.value(t.id)) {
            // A new shoe; now and then the table closes for two rounds to shuffle.
            if (closures_ && dice.next(4) == 0) {
                t.closedUntil = end + 2 * t.roundLength;
                return;
            }
            newShoe(t, dice, end);
            return;
        }
    } else if (t.history.size() > 100) {
        t.history.removeFirst();
    }
    t.round += 1;
    t.roundStart = end;
    t.current = draw(t, dice);
}

void World::advanceTo(qint64 now)
{
    if (now <= time_)
        return;
    time_ = now;
    for (int id : std::as_const(order_)) {
        Table &t = tables_[id];
        Dice &dice = dice_[id];
        for (;;) {
            if (t.closedUntil >= 0) {
                if (now < t.closedUntil)
                    break;
                newShoe(t, dice, t.closedUntil);
            } else if (now >= t.roundStart + t.roundLength) {
                endRound(t, dice);
            } else {
                break;
            }
        }
    }
}

} // namespace lt::sim
