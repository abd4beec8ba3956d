#pragma once
// The simulated casino: limit sets, the live tables, whose rounds and shoes move on with the
// simulator's clock, and the record of confirmed stakes. Everything is a function of the seed, the
// time and the stakes placed, so two worlds with the same seed asked at the same times answer the same.
//
// A round runs Betting, NoMoreBets and Result. At roulette and sic bo a void round (every Nth round id,
// when asked for) turns to Vail a second into its Result: its result is still shown, it joins no road
// and every stake of it is paid back. The card tables deal real cards from a shuffled
// eight-deck shoe: the whole shoe is dealt when it starts, its cards come out one by one during
// NoMoreBets, and the hand joins the road (and is settled) when Result begins.
#include "sim/cards.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace lt::sim {

// Milliseconds on a monotonic clock; the simulator starts counting at 0.
using TimeSource = std::function<qint64()>;

// A clock that tests move by hand.
class ManualTime {
public:
    qint64 now() const { return now_; }
    void set(qint64 ms) { now_ = ms; }
    void advance(qint64 ms) { now_ += ms; }
    TimeSource source() {
        return [this] { return now_; };
    }

private:
    qint64 now_ = 0;
};

enum class Game { Baccarat, DragonTiger, Roulette, SicBo };

// Round states as the state answers number them; Closed answers a state without actions.
enum class Phase { Closed = 0, Betting = 1, NoMoreBets = 2, Vail = 3, Result = 5 };

struct Phases {
    qint64 betting = 0;
    qint64 noMoreBets = 0;
    qint64 result = 0;
    qint64 total() const { return betting + noMoreBets + result; }
};

struct Account {
    QString id;        // as the client sends it (upper case)
    QString password;  // compared byte for byte
    QString currency = "USD";
    double balance = 0;
    int bettingRight = 1;
};

struct Table {
    int id = 0;
    Game game = Game::Baccarat;
    QString stream;  // the table's video application name on the streaming server ("live<id>")
    double totalLimit = 0;
    int shoe = 0;
    int round = 0;  // the round in play; at the card tables the hand number in the shoe
    // Card tables: the road codes (1-12) of the shoe so far, oldest first. Roulette: the winning numbers.
    // Sic bo: the throws as three dice in one number, die 1 first (136 for 1, 3, 6). The last 100 are
    // kept for roulette and sic bo. A round's result joins it when the round reaches Result; a void
    // round's does not.
    QList<int> history;
    QList<int> historyRounds;  // roulette and sic bo: the round id of each history entry
    int current = 0;           // result of the round in play, drawn when it starts (same form as history)
    QList<Hand> hands;         // card tables: every hand of the current shoe, in order
    qint64 roundStart = 0;     // when the round in play began
    qint64 roundLength = 0;
    bool resultIn = false;           // the round in play has reached Result (and is settled)
    qint64 closedUntil = -1;         // >= 0 while the table is closed between shoes
    quint64 poolSeed = 0;            // the simulated players' stakes of the round in play
    std::optional<bool> forcedOpen;  // set by tests

    bool isOpen() const { return forcedOpen.value_or(closedUntil < 0); }
    bool isCardTable() const { return game == Game::Baccarat || game == Game::DragonTiger; }
    // The hand of the round in play (card tables; empty while closed).
    Hand hand() const { return hands.value(round - 1); }
};

class World {
public:
    // Under this seed table 1 and table 5 start near the end of a stacked shoe whose big road holds a
    // run of 20 and more than 40 runs. lt-sim takes it as --seed long-road.
    static constexpr quint64 kLongRoadSeed = 2040;

    // voidEvery: at roulette and sic bo the rounds whose id is a multiple of it are void (0: none).
    explicit World(quint64 seed, bool shuffleClosures = true, int voidEvery = 0);

    // Moves every table on to the given time (never backward).
    void advanceTo(qint64 now);
    qint64 time() const { return time_; }

    // Tables in the order the table list sends them: 1, 2, 3, 5, 21, 31.
    const QList<int>& tableIds() const { return order_; }
    Table* table(int id);
    const Table* table(int id) const;

    // The 16 limit sets: 1-4 baccarat (12 values), 5-8 dragon tiger (6), 9-12 roulette (16),
    // 13-16 sic bo (24); upper then lower bound per bet kind.
    const QList<QStringList>& limitSets() const { return limitSets_; }

    static Phases phasesOf(Game game);
    static qint64 roundLengthOf(Game game) { return phasesOf(game).total(); }
    // Card tables: the time between two cards dealt in NoMoreBets (the client's card flip at 12 fps),
    // and the wait before the first.
    static qint64 cardPace(Game game);
    static constexpr qint64 kFirstCardDelay = 1000;
    // How long a void round shows Result before it turns to Vail.
    static constexpr qint64 kVoidDelay = 1000;

    // The round in play at time(), as the state answers show it.
    Phase phase(int table) const;
    int secondsLeft(int table) const;  // of betting; 0 outside Betting
    // "0000" ("00000" at dragon tiger, "100" at roulette, "0" at sic bo) until Result; then the card
    // table's code, the winning number without a leading zero, or the three dice in the order thrown.
    QString resultCode(int table) const;
    QString cardString(int table) const;  // "0" in Betting, the cards dealt so far, the whole hand in Result
    int roundId(int table) const;         // 0 while no round is open
    bool isVoidRound(int table) const;    // the round in play is void (roulette and sic bo)
    // The stakes of all players this round, in the unit of the table limit: the simulated players'
    // (growing through Betting) and the confirmed stakes of the accounts divided by the exchange rate.
    // Card tables: per spot in the game's spot order; roulette and sic bo: per pool (board.h).
    QList<qint64> pools(int table, double exchangeRate = 1) const;

    // Confirmed stakes of the round in play, per account and spot (the game's spot order). False when
    // no round is open or the round has reached Result.
    bool addStake(const QString& account, int table, int spot, qint64 amount);
    QList<qint64> stakes(const QString& account, int table, int shoe, int round) const;
    // The net winnings of a settled round with stakes of the account; nothing for a round not settled
    // or without stakes.
    std::optional<double> netWinnings(const QString& account, int table, int shoe, int round) const;
    // Called at settlement with what the account gets back, stakes included.
    void setCreditHandler(std::function<void(const QString& account, double amount)> handler) {
        credit_ = std::move(handler);
    }

private:
    struct Dice {
        quint64 state;
        quint32 next(quint32 bound);
    };
    using StakeKey = std::tuple<QString, int, int, int>;  // account, table, shoe, round

    void advanceTable(Table& t, Dice& dice, qint64 now);
    bool isVoid(const Table& t) const;
    void reachResult(Table& t);
    void endRound(Table& t, Dice& dice);
    void newShoe(Table& t, Dice& dice, qint64 at);
    void startRound(Table& t, Dice& dice);
    QList<Hand> dealShoe(Game game, Dice& dice) const;
    QList<Hand> stackedShoe(Game game, Dice& dice) const;
    int draw(const Table& t, Dice& dice) const;

    bool closures_;
    int voidEvery_;
    bool stacked_;
    qint64 time_ = 0;
    QList<int> order_;
    QMap<int, Table> tables_;
    QMap<int, Dice> dice_;
    QList<QStringList> limitSets_;
    std::map<StakeKey, QList<qint64>> stakes_;
    std::map<StakeKey, double> settled_;
    std::function<void(const QString&, double)> credit_;
};

}  // namespace lt::sim
