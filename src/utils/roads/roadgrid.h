#pragma once
// The big road and the derived roads as logical grids without a column or row limit, and their drawn
// layout in six rows with dragon tails.
//
// A Snake is one column per run (banker or player runs of the big road, red or blue runs of a derived
// road), row 0 first. A DisplayGrid is the road folded into six rows: a run that passes the sixth row,
// or meets a cell an earlier run already took, turns right and goes on along one row. A run whose
// first cell an earlier tail took starts in the next column with a free first cell; every later run
// starts one column after the one before. Nothing is ever placed over another entry.
#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace lt::roads {

struct Cell {
    int o = 0;  // big road: the hand's road code (1..8); derived road: 3 red, 1 blue; 0 empty
    int h = 0;  // big road: ties after the hand
    bool operator==(const Cell&) const = default;
};

using SnakeColumn = std::vector<Cell>;
using Snake = std::vector<SnakeColumn>;

inline constexpr int kDisplayRows = 6;
inline constexpr int kRed = 3;
inline constexpr int kBlue = 1;
inline constexpr int kNoColour = 12;

class DisplayGrid {
public:
    int width() const { return int(columns_.size()); }  // columns in use
    // The cell at (column, row); an empty cell outside the grid.
    Cell at(int column, int row) const;
    bool taken(int column, int row) const { return at(column, row).o > 0; }
    void put(int column, int row, const Cell& cell);  // grows the grid; row must be 0..5

    // The entry placed last (the newest hand or entry); -1, -1 when empty.
    int lastColumn() const { return lastColumn_; }
    int lastRow() const { return lastRow_; }

    // First column of a window of `visible` columns that shows the newest columns with the newest
    // entry in view.
    int firstVisible(int visible) const;

private:
    std::vector<std::array<Cell, kDisplayRows>> columns_;
    int lastColumn_ = -1;
    int lastRow_ = -1;
};

// Big road: runs of one side, ties counted on the hand before them; ties before the first banker or
// player hand are dropped. Codes are read as numbers.
Snake toS(const QList<QString>& codes);
Snake toS(const std::vector<int>& codes);

// Dragon-tail layout of a snake (big road or derived road) into six rows.
DisplayGrid StoS_tmp(const Snake& snake);
inline DisplayGrid StoS(const Snake& work) { return StoS_tmp(work); }

// Lengths of the runs of a snake.
std::vector<int> runLengths(const Snake& snake);

// Entries of derived road k (1 big eye, 2 small, 3 cockroach) of a big road, +1 red, -1 blue:
// - the first hand of a column q (q > k) is red when columns q-1 and q-1-k have the same length;
// - any other hand at row p of a column q (q >= k) is blue when column q-k has exactly p hands, red
//   otherwise.
std::vector<int> derivedEntries(const Snake& bigRoad, int k);

// Entries laid out in colour runs (o = 3 red, 1 blue).
Snake layEntries(const std::vector<int>& entries);

struct Prediction {
    int column = -1;
    int row = -1;
    int o = kNoColour;  // 3 red, 1 blue, 12 none
    bool operator==(const Prediction&) const = default;
};

struct DerivedStep {
    Snake road;       // derived road of the big road without its last hand
    Prediction last;  // the last entry, taken out of road; none when the road had no entry
};

// Derived road k of a big road whose last hand is an appended one: the road without that hand's entry
// and the entry (its place in the logical road and its colour).
DerivedStep StoSuper2(const Snake& bigRoadWithNext, int k);

}  // namespace lt::roads
