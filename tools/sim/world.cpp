/*
 * Runs the simulated tables along a clock that the caller moves forward. Each table has its own
 * seeded dice, and advanceTo replays every result, round end and new shoe that fell due, so the
 * course of play follows from the seed and not from how often the clock is moved. Queries such as
 * phase, cardString and pools derive their answers from the current time and the table's state
 * without changing either. Stakes are filed under account, table, shoe and round, and are settled
 * once, when that round reaches its result.
 */
#include "sim/world.h"
#include "sim/board.h"
#include "sim/stakes.h"

#include <algorithm>

namespace lt::sim {
namespace {

// Moves the caller's state on by a fixed step and returns a scrambled copy of it, so equal
// starting states give equal sequences.
quint64 splitmix(quint64& s) {
    quint64 z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The base list alternates upper and lower limits, so even positions take one factor and odd
// positions the other: 5000, 10 with factors 4 and 5 becomes 20000, 50.
QStringList scaled(const QList<int>& base, int upper, int lower) {
    QStringList out;
    for (qsizetype i = 0; i < base.size(); ++i)
        out << QString::number(qint64(base[i]) * (i % 2 == 0 ? upper : lower));
    return out;
}

QList<QStringList> makeLimitSets() {
    // Set 1 of each game; sets 2-4 scale it.
    const QList<int> baccarat{5000, 10, 5000, 10, 500, 10, 450, 10, 5000, 10, 5000, 10};
    const QList<int> dragonTiger{3000, 10, 3000, 10, 300, 10};
    const QList<int> roulette{4000, 10, 100, 5, 200, 5, 300, 5, 400, 5, 600, 5, 2000, 10, 4000, 10};
    const QList<int> sicBo{6000, 10, 2000, 10, 100, 5, 500, 10, 300, 10, 50,  5,
                           50,   5,  100,  5,  200, 5, 300, 5,  400, 5,  600, 5};
    const int upper[4] = {1, 4, 10, 40};
    const int lower[4] = {1, 5, 10, 50};
    QList<QStringList> sets;
    // Four sets per game are appended in this order, so baccarat has indexes 0 to 3, dragon tiger
    // 4 to 7, roulette 8 to 11 and sic bo 12 to 15.
    for (const QList<int>* game : {&baccarat, &dragonTiger, &roulette, &sicBo})
        for (int k = 0; k < 4; ++k) sets << scaled(*game, upper[k], lower[k]);
    return sets;
}

}  // namespace

// Gives 0 to bound - 1; bound must not be 0. Each call changes the state, so an added or dropped
// draw shifts everything the table does afterwards.
quint32 World::Dice::next(quint32 bound) { return quint32(splitmix(state) % bound); }

Phases World::phasesOf(Game game) {
    // NoMoreBets of the card tables leaves room for six (two) cards at the client's flip pace.
    switch (game) {
    case Game::Baccarat: return {25000, 40000, 7000};
    case Game::DragonTiger: return {20000, 17000, 6000};
    case Game::Roulette: return {30000, 15000, 5000};
    case Game::SicBo: return {25000, 15000, 5000};
    }
    return {25000, 40000, 7000};
}

// Milliseconds per card. The division drops the fraction and the 1 makes up for it: 6417 at
// baccarat and 7667 at dragon tiger. Six baccarat cards need 38502 of the 40000 in NoMoreBets, two
// dragon tiger cards 15334 of 17000, so a slower pace needs longer phases.
qint64 World::cardPace(Game game) {
    // The flip shows the face at frame 77 (baccarat) or 92 (dragon tiger) at 12 frames a second.
    return game == Game::DragonTiger ? 92 * 1000 / 12 + 1 : 77 * 1000 / 12 + 1;
}

World::World(quint64 seed, bool shuffleClosures, int voidEvery)
    : closures_(shuffleClosures),
      voidEvery_(voidEvery > 0 ? voidEvery : 0),
      stacked_(seed == kLongRoadSeed),
      limitSets_(makeLimitSets()) {
    struct Spec {
        int id;
        Game game;
        const char* stream;
        double limit;
    };
    const Spec specs[] = {
        {1, Game::Baccarat, "live1", 500000},   {2, Game::Baccarat, "live2", 300000},
        {3, Game::Baccarat, "live3", 200000},   {5, Game::DragonTiger, "live5", 200000},
        {21, Game::Roulette, "live21", 100000}, {31, Game::SicBo, "live31", 100000},
    };
    for (const Spec& s : specs) {
        // Mixing the id into the seed gives each table its own sequence, so draws at one table
        // leave the others alone.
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
            const bool stack = stacked_ && (s.id == 1 || s.id == 5);
            t.hands = stack ? stackedShoe(s.game, dice) : dealShoe(s.game, dice);
            // A stacked shoe starts with all but its last three hands played, so a long road and
            // the change of shoe are soon reached. An ordinary one starts after 0 to 39 hands,
            // always within the 70 that dealShoe guarantees.
            const int played = stack ? int(t.hands.size()) - 3 : int(dice.next(40));
            for (int i = 0; i < played; ++i) t.history << t.hands[i].roadCode();
            t.round = played + 1;
            t.current = t.hands[played].roadCode();
        } else {
            t.shoe = 1;
            t.round = 1000 + int(dice.next(5000));
            for (int i = 0; i < 20; ++i) {
                // The past rounds are the 20 numbers just before the current one: round 1500 gets
                // 1480 to 1499. Void rounds are drawn too but leave no history, as in reachResult.
                const int result = draw(t, dice), round = t.round - 20 + i;
                if (voidEvery_ == 0 || round % voidEvery_ != 0) {
                    t.history << result;
                    t.historyRounds << round;
                }
            }
            t.current = draw(t, dice);
        }
        t.poolSeed = splitmix(dice.state);
        // The round began at or before time 0, so this brings the table to its proper phase. It
        // must precede the inserts, which store copies of the table and its dice.
        advanceTable(t, dice, 0);
        order_ << s.id;
        tables_.insert(s.id, t);
        dice_.insert(s.id, dice);
    }
}

Table* World::table(int id) {
    auto it = tables_.find(id);
    return it == tables_.end() ? nullptr : &*it;
}

const Table* World::table(int id) const {
    auto it = tables_.constFind(id);
    return it == tables_.constEnd() ? nullptr : &*it;
}

// Roulette gives 0 to 36. Sic bo packs its dice into three digits, so 3, 5 and 1 become 351.
int World::draw(const Table& t, Dice& dice) const {
    switch (t.game) {
    case Game::Roulette: return int(dice.next(37));
    case Game::SicBo: {
        // die 1 first, in the order thrown
        const int a = 1 + int(dice.next(6)), b = 1 + int(dice.next(6)), c = 1 + int(dice.next(6));
        return a * 100 + b * 10 + c;
    }
    default: return 0;  // card tables deal their shoes
    }
}

QList<Hand> World::dealShoe(Game game, Dice& dice) const {
    const bool dt = game == Game::DragonTiger;
    for (;;) {
        QList<Card> cards = eightDecks();
        // Shuffles from the back, swapping each card with one at or before its own place.
        for (qsizetype i = cards.size() - 1; i > 0; --i)
            std::swap(cards[i], cards[dice.next(quint32(i + 1))]);
        // Aims for 70 to 90 hands.
        const int length = 70 + int(dice.next(21));
        QList<Hand> hands;
        int pos = 0;
        // The shoe ends after its hands or when a hand might not be completed.
        while (hands.size() < length && cards.size() - pos >= (dt ? 2 : 6)) {
            int used = 0;
            hands << (dt ? dealDragonTiger(cards, pos, &used) : dealBaccarat(cards, pos, &used));
            pos += used;
        }
        // Long baccarat hands can use up the cards before 70 hands; the shoe is then dealt afresh
        // with the dice where they stand.
        if (hands.size() >= 70) return hands;
    }
}

QList<Hand> World::stackedShoe(Game game, Dice& dice) const {
    // Two ties, a run of 20 banker hands with a tie in it, 46 single-hand runs with ties among them,
    // then runs of 2, 3 and 2: 81 hands, 50 runs.
    QString pattern = "TT" + QString("B").repeated(10) + "T" + QString("B").repeated(10);
    for (int i = 0; i < 5; ++i) pattern += "PBPBPBPBT";
    pattern +=
        "PBPBPB"
        "PPBBBPP";
    const bool dt = game == Game::DragonTiger;
    QList<Card> pool = eightDecks();
    QList<Hand> hands;
    for (QChar want : std::as_const(pattern)) {
        const Outcome outcome = want == 'B' ? Outcome::Banker : want == 'P' ? Outcome::Player : Outcome::Tie;
        // Of the first three matching draws from what is left, the one with the fewest cards, so that
        // the shoe's cards last.
        std::optional<Hand> best;
        int bestUsed = 0;
        for (int tries = 0, found = 0; tries < 20000 && found < 3 && pool.size() >= 6; ++tries) {
            // Shuffles just the front six places, each filled from the cards at or behind it. That
            // is enough for one hand and much cheaper than shuffling the whole pool on every try.
            for (int k = 0; k < 6; ++k) std::swap(pool[k], pool[k + dice.next(quint32(pool.size() - k))]);
            int used = 0;
            const Hand h = dt ? dealDragonTiger(pool, 0, &used) : dealBaccarat(pool, 0, &used);
            if (h.outcome() != outcome) continue;
            ++found;
            if (!best || used < bestUsed) {
                best = h;
                bestUsed = used;
            }
        }
        // When no draw fits the wanted outcome, the shoe ends early with the hands found so far.
        if (!best) break;
        // Takes out one copy per card dealt, so the shoe never holds more of a card than eight
        // decks do.
        for (const Card& c : std::as_const(best->cards)) pool.removeOne(c);
        hands << *best;
    }
    return hands;
}

// Callers set the round number, its start and any new hands first, because the card result is read
// from them. The result is fixed here, before betting, and resultCode holds it back until the
// result phase.
void World::startRound(Table& t, Dice& dice) {
    t.resultIn = false;
    t.current = t.isCardTable() ? t.hand().roadCode() : draw(t, dice);
    t.poolSeed = splitmix(dice.state);
}

// The history must be emptied along with the new deal, since endRound compares its length with the
// number of hands to see that the shoe is finished.
void World::newShoe(Table& t, Dice& dice, qint64 at) {
    t.closedUntil = -1;
    t.shoe += 1;
    t.round = 1;
    t.history.clear();
    t.hands = dealShoe(t.game, dice);
    t.roundStart = at;
    startRound(t, dice);
}

// With voidEvery_ at 5, board rounds 1000 and 1005 are void. Card rounds never are.
bool World::isVoid(const Table& t) const {
    return !t.isCardTable() && voidEvery_ > 0 && t.round % voidEvery_ == 0;
}

// Must run once per round, or the history would gain a second entry and accounts would be paid
// twice; advanceTable ensures it through resultIn.
void World::reachResult(Table& t) {
    t.resultIn = true;
    const bool isVoidRound = isVoid(t);
    if (t.isCardTable()) {
        t.history << t.current;
    } else if (!isVoidRound) {
        t.history << t.current;
        t.historyRounds << t.round;
        // Both lists are trimmed together, so a result and its round number keep the same
        // position.
        if (t.history.size() > 100) {
            t.history.removeFirst();
            t.historyRounds.removeFirst();
        }
    }
    const Hand hand = t.isCardTable() ? t.hand() : Hand{};
    for (const auto& [key, amounts] : stakes_) {
        const auto& [account, table, shoe, round] = key;
        // Stakes of earlier rounds remain in the map, so only those of this table, shoe and round
        // are settled.
        if (table != t.id || shoe != t.shoe || round != t.round) continue;
        double staked = 0, back = 0;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            staked += double(amounts[i]);
            if (t.isCardTable())
                back += returnOf(t.game, int(i), hand, double(amounts[i]));
            else
                back += isVoidRound ? double(amounts[i])
                                    : boardReturn(t.game, int(i), t.current, double(amounts[i]));
        }
        // The net goes on record while the account is credited the full return. With 100 on Player
        // and 50 on Banker and a Player win, 200 is credited and the net is 50.
        settled_[key] = back - staked;
        if (credit_ && back > 0) credit_(account, back);
    }
}

void World::endRound(Table& t, Dice& dice) {
    const qint64 end = t.roundStart + t.roundLength;
    if (t.isCardTable() && t.history.size() >= t.hands.size()) {
        // A new shoe; now and then the table closes for two rounds to shuffle.
        if (closures_ && dice.next(4) == 0) {
            // The old shoe and round stay in place until advanceTable deals the new shoe at the
            // end of the closure.
            t.closedUntil = end + 2 * t.roundLength;
            return;
        }
        newShoe(t, dice, end);
        return;
    }
    t.round += 1;
    // Starts at the scheduled end of the last round and not at the current time, so late calls
    // cause no drift.
    t.roundStart = end;
    startRound(t, dice);
}

void World::advanceTable(Table& t, Dice& dice, qint64 now) {
    const Phases p = phasesOf(t.game);
    // Each pass makes one transition, so a long jump in time plays through every missed round in
    // order. The result is tested before the round's end, so no round ends unsettled.
    for (;;) {
        if (t.closedUntil >= 0) {
            if (now < t.closedUntil) break;
            newShoe(t, dice, t.closedUntil);
        } else if (!t.resultIn && now >= t.roundStart + p.betting + p.noMoreBets) {
            reachResult(t);
        } else if (now >= t.roundStart + t.roundLength) {
            endRound(t, dice);
        } else {
            break;
        }
    }
}

void World::advanceTo(qint64 now) {
    // The clock never runs back; an earlier or equal time changes nothing.
    if (now <= time_) return;
    time_ = now;
    for (int id : std::as_const(order_)) advanceTable(tables_[id], dice_[id], now);
}

Phase World::phase(int id) const {
    const Table* t = table(id);
    if (!t || !t->isOpen() || t->closedUntil >= 0) return Phase::Closed;
    const Phases p = phasesOf(t->game);
    const qint64 in = time_ - t->roundStart;
    // Bounds belong to the later phase: baccarat betting covers 0 to 24999 ms and NoMoreBets
    // begins at 25000. A void round shows Result first and turns to Vail after kVoidDelay.
    if (t->resultIn || in >= p.betting + p.noMoreBets)
        return isVoid(*t) && in >= p.betting + p.noMoreBets + kVoidDelay ? Phase::Vail : Phase::Result;
    return in < p.betting ? Phase::Betting : Phase::NoMoreBets;
}

int World::secondsLeft(int id) const {
    if (phase(id) != Phase::Betting) return 0;
    const Table& t = *table(id);
    const qint64 left = t.roundStart + phasesOf(t.game).betting - time_;
    // Rounds up, so 24001 ms left reads 25 and the count does not reach 0 while bets are open.
    return int((left + 999) / 1000);
}

QString World::resultCode(int id) const {
    const Table* t = table(id);
    if (!t) return QStringLiteral("0000");
    const Phase ph = phase(id);
    // Before the result each game answers with its own placeholder, so the outcome already stored
    // in the table does not leak.
    const bool shown = ph == Phase::Result || ph == Phase::Vail;
    switch (t->game) {
    case Game::Roulette: return shown ? QString::number(t->current) : QStringLiteral("100");
    case Game::SicBo: return shown ? QString::number(t->current) : QStringLiteral("0");
    case Game::DragonTiger: return shown ? t->hand().resultCode() : QStringLiteral("00000");
    case Game::Baccarat: break;
    }
    return shown ? t->hand().resultCode() : QStringLiteral("0000");
}

QString World::cardString(int id) const {
    const Phase ph = phase(id);
    const Table* t = table(id);
    if (!t || !t->isCardTable() || ph == Phase::Closed || ph == Phase::Betting) return QStringLiteral("0");
    const Hand hand = t->hand();
    if (ph == Phase::Result) return hand.cardString();
    // Counts the cards turned so far: none before kFirstCardDelay has passed, then one at once and
    // another per cardPace. At baccarat the second shows 6417 ms after the first.
    const qint64 dealing = time_ - t->roundStart - phasesOf(t->game).betting - kFirstCardDelay;
    return hand.cardString(dealing < 0 ? 0 : int(dealing / cardPace(t->game)) + 1);
}

// An unknown id counts as Closed, so the table pointer is not followed when null.
int World::roundId(int id) const { return phase(id) == Phase::Closed ? 0 : table(id)->round; }

bool World::isVoidRound(int id) const {
    const Table* t = table(id);
    return t && isVoid(*t);
}

QList<qint64> World::pools(int id, double exchangeRate) const {
    const Table* t = table(id);
    if (!t) return {};
    const bool board = !t->isCardTable();
    // Card tables get a value per spot, which is 11 at dragon tiger and more than poolCount. Spots
    // past the end of the scale list hold account stakes alone.
    QList<qint64> out(board ? poolCount(t->game) : spotCount(t->game), 0);
    const Phase ph = phase(id);
    if (ph == Phase::Closed) return out;
    // What the simulated players stake in the whole round; they place it evenly through Betting.
    static const QList<int> baccaratScale{40000, 40000, 4000, 2000, 2000, 10000, 10000};
    static const QList<int> dragonTigerScale{30000, 30000, 3000};
    static const QList<int> rouletteScale{3000, 4000, 3000, 3000, 2000, 6000, 6000, 30000};
    static const QList<int> sicBoScale{30000, 4000, 6000, 3000, 1000, 2000, 6000};
    const QList<int>& scale = t->game == Game::Baccarat      ? baccaratScale
                              : t->game == Game::DragonTiger ? dragonTigerScale
                              : t->game == Game::Roulette    ? rouletteScale
                                                             : sicBoScale;
    const qint64 betting = phasesOf(t->game).betting;
    const double share = ph == Phase::Betting ? double(time_ - t->roundStart) / double(betting) : 1.0;
    // Works on a copy of the seed, so repeated calls in a round find the same full amounts and the
    // pools only grow as betting goes on.
    quint64 s = t->poolSeed;
    for (qsizetype i = 0; i < out.size() && i < scale.size(); ++i) {
        const double full = double(scale[i]) * double(splitmix(s) % 1000) / 1000.0;
        // Cut down to a multiple of ten: a full amount of 1332 halfway through Betting gives 666,
        // shown as 660.
        out[i] = qint64(full * qBound(0.0, share, 1.0) / 10) * 10;
    }
    const double rate = exchangeRate > 0 ? exchangeRate : 1;
    QList<double> accounts(out.size(), 0);
    // Adds the accounts' own stakes on this round, divided by the exchange rate. Several board
    // spots can share a pool, so those are summed first and converted once, which avoids losing a
    // fraction per spot.
    for (const auto& [key, amounts] : stakes_) {
        if (std::get<1>(key) != id || std::get<2>(key) != t->shoe || std::get<3>(key) != t->round) continue;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            if (!board && i < out.size()) out[i] += qint64(double(amounts[i]) / rate);
            if (board) accounts[boardOf(t->game).spots[i].pool] += double(amounts[i]);
        }
    }
    if (board)
        for (qsizetype i = 0; i < out.size(); ++i) out[i] += qint64(accounts[i] / rate);
    return out;
}

// Accepts stakes during NoMoreBets as well as Betting, and an amount of 0. It only records the
// stake; the balance is the caller's concern.
bool World::addStake(const QString& account, int id, int spot, qint64 amount) {
    const Table* t = table(id);
    const Phase ph = phase(id);
    if (!t || ph == Phase::Closed || ph == Phase::Result || ph == Phase::Vail || amount < 0 || spot < 0 ||
        spot >= spotCount(t->game))
        return false;
    QList<qint64>& amounts = stakes_[{account, id, t->shoe, t->round}];
    // The first stake of a round creates an empty list, which is filled with zeros here. Later
    // stakes add to what is on the spot.
    amounts.resize(spotCount(t->game), 0);
    amounts[spot] += amount;
    return true;
}

// Has one entry per spot, all zero if nothing was staked, and is empty for an unknown table.
QList<qint64> World::stakes(const QString& account, int id, int shoe, int round) const {
    const Table* t = table(id);
    QList<qint64> out(t ? spotCount(t->game) : 0, 0);
    auto it = stakes_.find({account, id, shoe, round});
    if (it != stakes_.end())
        for (qsizetype i = 0; i < out.size() && i < it->second.size(); ++i) out[i] = it->second[i];
    return out;
}

// No value means the round is not settled or the account had no stake in it, which differs from a
// settled net of 0.
std::optional<double> World::netWinnings(const QString& account, int id, int shoe, int round) const {
    auto it = settled_.find({account, id, shoe, round});
    if (it == settled_.end()) return std::nullopt;
    return it->second;
}

}  // namespace lt::sim
