#pragma once
// Road fixture folders: one shoe (shoe.txt, a road text) and its hand-worked grids per folder.
//   big.txt      six rows, one character per column: the big road's code (1..8) or "."
//   ties.txt     six rows: the tie count of each big-road cell, "." for none
//   bigeye.txt, small.txt, roach.txt   six rows of R (red), B (blue), "."; a single "-" for no entry
//   predict.txt  six of R, B, "-": big eye after banker, after player, small, cockroach likewise
//   counts.txt   banker player tie big small bankerPair playerPair
// A grid file that is missing is not checked.
#include "utils/roads/roadgrid.h"

#include <QDir>
#include <QStringList>
#include <optional>

namespace lt::test {

struct RoadFixture {
    QString name;
    QString shoe;
    std::optional<QStringList> big, ties, bigeye, small, roach;
    std::optional<QString> predict;
    std::optional<QList<int>> counts;
};

QList<RoadFixture> loadRoadFixtures(const QString& dir);

// A drawn road as six rows of text, each as wide as the grid.
QStringList codeRows(const roads::DisplayGrid& g);
QStringList tieRows(const roads::DisplayGrid& g);
QStringList colourRows(const roads::DisplayGrid& g);
QString predictionText(const std::array<roads::Prediction, 6>& p);

}  // namespace lt::test
