#pragma once
// One road as the panel paints it: the records, the seven counts, the bead plate's labels, the big road
// and the three derived roads in six rows, and the six ask-road predictions. Made afresh from the
// records of every answer and every preview.
#include "utils/roads/roadgrid.h"
#include "utils/roads/roadrecord.h"

#include <array>

namespace lt::roads {

struct RoadCounts {
    int banker = 0, player = 0, tie = 0, big = 0, small = 0, bankerPair = 0, playerPair = 0;
    bool operator==(const RoadCounts&) const = default;
};

// The bead plate's label of a code, compared as text ("1" .. "12"; anything else "ling").
QString beadLabel(const QString& code);
// Big when the point read as a number is 5.
bool isBigHand(const QString& point);
// The counts that drawing the record adds: banker/player/tie and pairs by the code as text, big or small
// by the point.
void countRecord(const RoadRecord& r, RoadCounts& counts);

inline constexpr int kBigEye = 0, kSmall = 1, kCockroach = 2;

struct RoadSnapshot {
    QList<RoadRecord> records;
    RoadCounts counts;
    Snake bigSnake;  // runs of the real hands
    DisplayGrid bigRoad;
    std::array<Snake, 3> derivedSnake;  // big eye, small, cockroach
    std::array<DisplayGrid, 3> derivedRoad;
    // Big eye after banker, after player; small after banker, after player; cockroach likewise.
    std::array<Prediction, 6> predictions;

    // First column of a bead plate of `columns` columns of six that shows the newest records.
    int beadFirstColumn(int columns) const;
};

RoadSnapshot makeSnapshot(const QList<RoadRecord>& records);

}  // namespace lt::roads
