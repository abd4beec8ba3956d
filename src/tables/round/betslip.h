#pragma once
// The stakes of one board: per spot its amount (confirmed plus pending, what the chip stack draws) and
// its confirmed amount `<areaName>_add`. The spots are kept in AllBetArray order, which Cancel, Repeat
// and the bet list use. A name outside the board throws std::out_of_range.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace lt {

struct SlipRow {
    QString title;  // the areaName
    int money = 0;  // its confirmed amount
    bool operator==(const SlipRow&) const = default;
};

class BetSlip {
public:
    explicit BetSlip(QStringList spots);

    const QStringList& spots() const { return spots_; }
    bool has(const QString& areaName) const { return spots_.contains(areaName); }

    int amount(const QString& areaName) const;
    int confirmed(const QString& areaName) const;
    // Amount minus confirmed amount (may be negative only if set so by hand).
    qint64 pending(const QString& areaName) const;
    void setAmount(const QString& areaName, int amount);

    qint64 total() const;           // T
    qint64 confirmedTotal() const;  // C
    qint64 pendingTotal() const;    // P = T - C

    // Which answer sets the confirmed amounts: a confirmed-bets answer keeps every pending stake pending
    // on top of the new confirmed amount (chips placed while it was out stay); a bet answer keeps what
    // is pending beyond what that bet sent (markSent), since its confirmed amounts include the stakes
    // sent.
    enum class Answer { ConfirmedBets, Bet };
    // Every spot's confirmed amount takes its value (a spot the function does not know gives 0).
    // Returns the spots whose amount changed. A throwing lookup changes nothing.
    QStringList setConfirmed(const std::function<int(const QString&)>& confirmedOf,
                             Answer answer = Answer::ConfirmedBets);
    // The same for an answer that names only some spots: a spot for which confirmedOf gives nothing
    // keeps its confirmed amount.
    QStringList setConfirmedWhereNamed(const std::function<std::optional<int>(const QString&)>& confirmedOf,
                                       Answer answer = Answer::ConfirmedBets);
    // A bet leaves with every pending stake: the bet answer's confirmed amounts include them.
    void markSent();

    // re_tip: every spot back to its confirmed amount (nothing pending, nothing sent). Returns every spot
    // (all are redrawn).
    QStringList re_tip();
    // re_tip_one: one spot back to its confirmed amount; true when it changed (and must be redrawn).
    bool re_tip_one(const QString& areaName);

    // What Confirm stores in the repeat memory: every spot's whole amount.
    QHash<QString, int> wholeAmounts() const;
    // re_tip_tmp: every spot set (not added) from the repeat memory, but never above upOf(spot) (its
    // group's maximum, cut to an integer; a bound that is not a number allows nothing new) and never
    // below its confirmed amount. Returns every spot (all are redrawn).
    QStringList re_tip_tmp(const std::function<int(const QString&)>& memoryOf,
                           const std::function<double(const QString&)>& upOf);

    // The pending stakes in the given order, never negative: what a bet sends.
    QList<int> pendingStakes(const QStringList& order) const;

    // addBetInfo: one row per spot with a confirmed amount above 0, in AllBetArray order.
    QList<SlipRow> betRows() const;

private:
    struct Stake {
        int amount = 0;
        int confirmed = 0;
        int sent = 0;  // the pending stake the bet in flight carries
    };
    Stake& at(const QString& areaName);
    const Stake& at(const QString& areaName) const;

    QStringList spots_;
    QList<Stake> stakes_;
};

// A limit or balance stored into a whole-number stake: cut toward zero, NaN 0, clamped to 32 bits.
int stakeOf(double value);

}  // namespace lt
