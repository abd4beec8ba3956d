/*
 * Turns a list of records into the data for drawing its roads. makeSnapshot counts each record,
 * builds the big road from the numeric codes, then appends a trial hand to get the derived roads
 * and predictions. The counts match codes as text, unlike the roads.
 */
#include "utils/roads/roadsnapshot.h"

#include "utils/roads/roadcode.h"

#include <algorithm>

namespace lt::roads {

QString beadLabel(const QString& code) { return codeLabel(roadCode(code)); }

bool isBigHand(const QString& point) { return toNumber(point) == 5; }

void countRecord(const RoadRecord& r, RoadCounts& n) {
    const int code = roadCode(r.code);  // as text
    switch (outcome(code)) {
    case Outcome::Banker: ++n.banker; break;
    case Outcome::Player: ++n.player; break;
    case Outcome::Tie: ++n.tie; break;
    case Outcome::None: break;
    }
    if (hasBankerPair(code)) ++n.bankerPair;
    if (hasPlayerPair(code)) ++n.playerPair;
    if (isBigHand(r.point))
        ++n.big;
    else
        ++n.small;
}

int RoadSnapshot::beadFirstColumn(int columns) const {
    // Rounds up: 13 records use 18 / 6 = 3 columns, so a plate of 2 columns starts at column 1.
    const int used = int((records.size() + kDisplayRows - 1) / kDisplayRows);
    return std::max(0, used - columns);
}

RoadSnapshot makeSnapshot(const QList<RoadRecord>& records) {
    RoadSnapshot s;
    s.records = records;
    std::vector<int> codes;
    codes.reserve(size_t(records.size()) + 1);
    for (const RoadRecord& r : records) {
        countRecord(r, s.counts);
        codes.push_back(numericCode(r.code));
    }
    s.bigSnake = toS(codes);
    s.bigRoad = StoS_tmp(s.bigSnake);

    // The trial hand is 1, a banker without pairs, then 5, a player without pairs, in the same
    // slot. bigSnake is already built and stays free of it.
    codes.push_back(1);
    const Snake withBanker = toS(codes);
    codes.back() = 5;
    const Snake withPlayer = toS(codes);
    for (int k = 1; k <= 3; ++k) {
        DerivedStep b = StoSuper2(withBanker, k);
        const DerivedStep p = StoSuper2(withPlayer, k);
        s.predictions[size_t(2 * (k - 1))] = b.last;
        s.predictions[size_t(2 * (k - 1) + 1)] = p.last;
        // The trial entry has been taken out, so b and p hold the same road and either would
        // serve.
        s.derivedSnake[size_t(k - 1)] = std::move(b.road);
        s.derivedRoad[size_t(k - 1)] = StoS(s.derivedSnake[size_t(k - 1)]);
    }
    return s;
}

}  // namespace lt::roads
