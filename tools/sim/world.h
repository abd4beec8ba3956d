#pragma once
// The simulated casino: accounts, limit sets and the live tables, whose rounds and shoes move on with
// the simulator's clock. Everything is a function of the seed and the time, so two worlds with the same
// seed asked at the same times answer the same.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace lt::sim {

// Milliseconds on a monotonic clock; the simulator starts counting at 0.
using TimeSource = std::function<qint64()>;

// A clock that tests move by hand.
class ManualTime {
public:
    qint64 now() const { return now_; }
    void set(qint64 ms) { now_ = ms; }
    void advance(qint64 ms) { now_ += ms; }
    TimeSource source() { return [this] { return now_; }; }

private:
    qint64 now_ = 0;
};

enum class Game { Baccarat, DragonTiger, Roulette, SicBo };

struct Account {
    QString id;          // as the client sends it (upper case)
    QString password;    // compared byte for byte
    QString currency = "USD";
    double balance = 0;
    int bettingRight = 1;
};

struct Table {
    int id = 0;
    Game game = Game::Baccarat;
    QString stream;          // the table's video application name on the streaming server ("live<id>")
    double totalLimit = 0;
    int shoe = 0;
    int round = 0;           // the round in play; at the card tables the hand number in the shoe
    // Card tables: the road codes (1-12) of the shoe so far, oldest first. Roulette: the winning numbers.
    // Sic bo: the throws as three sorted dice in one number (136 for 1, 3, 6). The last 100 are kept
    // for roulette and sic bo.
    QList<int> history;
    int current = 0;         // result of the round in play, drawn when it starts (same form as history)
    qint64 roundStart = 0;   // when the round in play began
    qint64 roundLength = 0;
    qint64 closedUntil = -1; // >= 0 while the table is closed between shoes
    std::optional<bool> forcedOpen;   // set by tests

    bool isOpen() const { return forcedOpen.value_or(closedUntil < 0); }
    bool isCardTable() const { return game == Game::Baccarat || game == Game::DragonTiger; }
};

class World {
public:
    explicit World(quint64 seed, bool shuffleClosures = true);

    // Moves every table on to the given time (never backward).
    void advanceTo(qint64 now);
    qint64 time() const { return time_; }

    // Tables in the order the table list sends them: 1, 2, 3, 5, 21, 31.
    const QList<int> &tableIds() const { return order_; }
    Table *table(int id);
    const Table *table(int id) const;

    // The 16 limit sets: 1-4 baccarat (12 values), 5-8 dragon tiger (6), 9-12 roulette (16),
    // 13-16 sic bo (24); upper then lower bound per bet kind.
    const QList<QStringList> &limitSets() const { return limitSets_; }

    static qint64 roundLengthOf(Game game);

private:
    struct Dice {
        quint64 state;
        quint32 next(quint32 bound);
    };
    void endRound(Table &t, Dice &dice);
    void newShoe(Table &t, Dice &dice, qint64 at);
    int draw(const Table &t, Dice &dice) const;

    bool closures_;
    qint64 time_ = 0;
    QList<int> order_;
    QMap<int, Table> tables_;
    QMap<int, Dice> dice_;
    QMap<int, int> shoeLength_;
    QList<QStringList> limitSets_;
};

} // namespace lt::sim
