/*
 * Keeps, for every spot of a board, the drawn amount, the confirmed part of it and the part a bet
 * in flight carries. The spot names and the stakes are parallel lists, joined by index. A bet
 * calls markSent when it leaves, and its answer then goes to setConfirmed with Answer::Bet, which
 * takes the sent part out of what is pending. Cancel and repeat rewrite amounts but never the
 * confirmed part.
 */
#include "tables/round/betslip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace lt {

int stakeOf(double value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(value);
    // Both bounds are handled before the cast, because converting an out-of-range double to int is
    // undefined.
    if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(t);
}

BetSlip::BetSlip(QStringList spots) : spots_(std::move(spots)), stakes_(spots_.size()) {}

BetSlip::Stake& BetSlip::at(const QString& areaName) {
    const qsizetype i = spots_.indexOf(areaName);
    if (i < 0) throw std::out_of_range("no bet spot " + areaName.toStdString());
    return stakes_[i];
}

const BetSlip::Stake& BetSlip::at(const QString& areaName) const {
    // Shares the one lookup; the cast changes nothing, since the result is handed on as const.
    return const_cast<BetSlip*>(this)->at(areaName);
}

int BetSlip::amount(const QString& areaName) const { return at(areaName).amount; }
int BetSlip::confirmed(const QString& areaName) const { return at(areaName).confirmed; }

qint64 BetSlip::pending(const QString& areaName) const {
    const Stake& s = at(areaName);
    // Widened before subtracting, so two extreme int values cannot overflow.
    return qint64(s.amount) - s.confirmed;
}

void BetSlip::setAmount(const QString& areaName, int amount) { at(areaName).amount = amount; }

qint64 BetSlip::total() const {
    qint64 sum = 0;
    for (const Stake& s : stakes_) sum += s.amount;
    return sum;
}

qint64 BetSlip::confirmedTotal() const {
    qint64 sum = 0;
    for (const Stake& s : stakes_) sum += s.confirmed;
    return sum;
}

qint64 BetSlip::pendingTotal() const { return total() - confirmedTotal(); }

QStringList BetSlip::setConfirmed(const std::function<int(const QString&)>& confirmedOf, Answer answer) {
    return setConfirmedWhereNamed(
        [&](const QString& spot) -> std::optional<int> { return confirmedOf(spot); }, answer);
}

// With amount 150, confirmed 50 and sent 100, the player adds 30, making 180. The bet answer
// confirms 150: 130 is pending, less 100 sent keeps 30, and the amount stays 180, so the spot is
// not reported as changed. Under ConfirmedBets nothing is subtracted, and all 130 would stay on
// top of the new confirmed amount.
QStringList BetSlip::setConfirmedWhereNamed(
    const std::function<std::optional<int>(const QString&)>& confirmedOf, Answer answer) {
    // Read every value first, so that a throwing lookup changes nothing.
    QList<std::optional<int>> values;
    for (const QString& spot : spots_) values.append(confirmedOf(spot));
    QStringList changed;
    for (qsizetype i = 0; i < spots_.size(); ++i) {
        Stake& s = stakes_[i];
        qint64 kept = std::max<qint64>(0, qint64(s.amount) - s.confirmed);
        if (answer == Answer::Bet) {
            kept = std::max<qint64>(0, kept - s.sent);
            s.sent = 0;
        }
        kept = std::min<qint64>(kept, std::numeric_limits<int>::max());
        // If the pending stake has shrunk below what was marked as sent, sent follows it down.
        // After a bet answer it is already 0.
        s.sent = int(std::min<qint64>(s.sent, kept));
        if (values[i]) s.confirmed = *values[i];
        const int amount = int(std::clamp<qint64>(qint64(s.confirmed) + kept, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
        if (s.amount != amount) changed.append(spots_[i]);
        s.amount = amount;
    }
    return changed;
}

void BetSlip::markSent() {
    // Marks the whole pending part, replacing any earlier mark; a negative difference counts as 0.
    for (Stake& s : stakes_)
        s.sent = int(std::clamp<qint64>(qint64(s.amount) - s.confirmed, 0, std::numeric_limits<int>::max()));
}

QStringList BetSlip::re_tip() {
    for (Stake& s : stakes_) {
        s.amount = s.confirmed;
        s.sent = 0;
    }
    return spots_;
}

bool BetSlip::re_tip_one(const QString& areaName) {
    Stake& s = at(areaName);
    // Cleared even when the amount already equals the confirmed one, so no old mark is subtracted
    // from a later bet answer.
    s.sent = 0;
    if (s.amount == s.confirmed) return false;
    s.amount = s.confirmed;
    return true;
}

QHash<QString, int> BetSlip::wholeAmounts() const {
    QHash<QString, int> m;
    for (qsizetype i = 0; i < spots_.size(); ++i) m.insert(spots_[i], stakes_[i].amount);
    return m;
}

QStringList BetSlip::re_tip_tmp(const std::function<int(const QString&)>& memoryOf,
                                const std::function<double(const QString&)>& upOf) {
    // New amounts are collected before any is stored, so a callback that throws leaves the slip as
    // it was.
    QList<int> values;
    for (qsizetype i = 0; i < spots_.size(); ++i) {
        const double up = upOf(spots_[i]);
        int v = memoryOf(spots_[i]);
        if (std::isnan(up))
            v = stakes_[i].confirmed;
        else if (v > up)
            v = stakeOf(up);
        // The confirmed amount wins over the maximum. With memory 500 and confirmed 100, a bound
        // of 300.9 gives 300, but a bound of 50 is raised back to 100.
        if (v < stakes_[i].confirmed) v = stakes_[i].confirmed;
        values.append(v);
    }
    for (qsizetype i = 0; i < spots_.size(); ++i) stakes_[i].amount = values[i];
    return spots_;
}

QList<int> BetSlip::pendingStakes(const QStringList& order) const {
    QList<int> out;
    for (const QString& spot : order) {
        const qint64 p = pending(spot);
        // The output keeps one entry per name in order, zeros included, so positions match the
        // caller's list.
        out.append(p < 0 ? 0 : int(std::min<qint64>(p, std::numeric_limits<int>::max())));
    }
    return out;
}

QList<SlipRow> BetSlip::betRows() const {
    QList<SlipRow> rows;
    for (qsizetype i = 0; i < spots_.size(); ++i)
        if (stakes_[i].confirmed > 0) rows.append({spots_[i], stakes_[i].confirmed});
    return rows;
}

}  // namespace lt
