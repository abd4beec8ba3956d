/*
 * Groups codes into runs, derives the colour roads from the run lengths and folds either kind into
 * six rows. toS makes the Snake, derivedEntries compares its column lengths, and layEntries groups
 * the colours into a new Snake that StoS_tmp can lay out like the big road. StoSuper2 runs the two
 * derived steps on a road with one hand appended and splits off the final entry.
 */
#include "utils/roads/roadgrid.h"

#include "utils/roads/roadcode.h"
#include "utils/roads/roadrecord.h"

#include <algorithm>

namespace lt::roads {

Cell DisplayGrid::at(int column, int row) const {
    if (column < 0 || column >= width() || row < 0 || row >= kDisplayRows) return {};
    return columns_[size_t(column)][size_t(row)];
}

void DisplayGrid::put(int column, int row, const Cell& cell) {
    if (column < 0 || row < 0 || row >= kDisplayRows) return;
    if (column >= width()) columns_.resize(size_t(column) + 1);
    columns_[size_t(column)][size_t(row)] = cell;
    lastColumn_ = column;
    lastRow_ = row;
}

int DisplayGrid::firstVisible(int visible) const {
    if (visible <= 0) return width();
    const int newest = std::max(0, width() - visible);
    // An older tail can reach further right than the newest entry: width 20, 5 visible and the
    // last entry in column 12 give 12, not 15.
    return std::max(0, std::min(newest, lastColumn_));
}

Snake toS(const std::vector<int>& codes) {
    Snake g;
    int s = 1;
    for (int x : codes) {
        const int d = roadSide(x);
        if (d == 0) {
            if (!g.empty()) ++g.back().back().h;  // ties count on the hand before them
            continue;
        }
        if (g.empty() || d != s) g.emplace_back();
        g.back().push_back({x, 0});
        s = d;
    }
    return g;
}

Snake toS(const QList<QString>& codes) {
    std::vector<int> n;
    n.reserve(size_t(codes.size()));
    for (const QString& c : codes) n.push_back(numericCode(c));
    return toS(n);
}

DisplayGrid StoS_tmp(const Snake& snake) {
    DisplayGrid d;
    int start = -1;
    for (const SnakeColumn& run : snake) {
        if (run.empty()) continue;
        // The search begins beside the previous run's first cell, not beyond its tail, so a new
        // run can stand above that tail.
        int c = start + 1;
        while (d.taken(c, 0)) ++c;
        start = c;
        bool turned = false;
        int tailRow = 0;
        int col = c;
        for (size_t r = 0; r < run.size(); ++r) {
            if (!turned && r < size_t(kDisplayRows) && !d.taken(c, int(r))) {
                d.put(c, int(r), run[r]);
                continue;
            }
            if (!turned) {
                turned = true;
                // A blocked run turns on the last row it filled; r is at least 1 here because the
                // top cell of column c was free. Eight hands on an empty grid fill rows 0 to 5,
                // then row 5 of the next two columns.
                tailRow = r < size_t(kDisplayRows) ? int(r) - 1 : kDisplayRows - 1;
                col = c;
            }
            ++col;
            while (d.taken(col, tailRow)) ++col;  // a tail never lands on an entry
            d.put(col, tailRow, run[r]);
        }
    }
    return d;
}

std::vector<int> runLengths(const Snake& snake) {
    std::vector<int> n;
    n.reserve(snake.size());
    for (const SnakeColumn& c : snake) n.push_back(int(c.size()));
    return n;
}

std::vector<int> derivedEntries(const Snake& bigRoad, int k) {
    std::vector<int> e;
    const std::vector<int> len = runLengths(bigRoad);
    for (int q = k; q < int(len.size()); ++q) {
        for (int p = 0; p < len[size_t(q)]; ++p) {
            if (p == 0) {
                if (q == k) continue;  // the road starts at row 1 of column k
                // The skip above also keeps the second index from becoming -1.
                e.push_back(len[size_t(q - 1)] == len[size_t(q - 1 - k)] ? 1 : -1);
            } else {
                // Beside a column of 2 hands, p = 1 is red, p = 2 blue and p = 3 red again.
                e.push_back(len[size_t(q - k)] == p ? -1 : 1);
            }
        }
    }
    return e;
}

Snake layEntries(const std::vector<int>& entries) {
    Snake t;
    int s = 1;
    for (int e : entries) {
        if (t.empty() || e != s) t.emplace_back();
        // Maps +1 to 3 and -1 to 1; both are above 0, as taken() needs.
        t.back().push_back({e + 2, 0});
        s = e;
    }
    return t;
}

DerivedStep StoSuper2(const Snake& bigRoadWithNext, int k) {
    DerivedStep out{layEntries(derivedEntries(bigRoadWithNext, k)), {}};
    if (out.road.empty()) return out;
    const int c = int(out.road.size()) - 1;
    const int r = int(out.road.back().size()) - 1;
    out.last = {c, r, out.road.back().back().o};
    // The place was noted first, since this can empty the column, which then has to go as well.
    out.road.back().pop_back();
    if (out.road.back().empty()) out.road.pop_back();
    return out;
}

}  // namespace lt::roads
