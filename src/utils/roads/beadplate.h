#pragma once
// A bead plate as data, of any size (the lobby's 15 by 6, the road panel's 14 by 6): cells column-major
// (cell i is column i / rows, row i % rows), each showing the codeLabel of its hand, and the banker,
// player and tie counts under the plate.
#include <QList>
#include <QString>
#include <QStringList>

namespace lt {

struct PlateCounts {
    int banker = 0;
    int player = 0;
    int tie = 0;
    bool operator==(const PlateCounts&) const = default;
};

// What one road draw leaves on a plate: every cell's label, the cells that changed, and the counts.
struct PlateDraw {
    QStringList labels;  // every cell; cells past the road's end show "ling"
    QList<int> changed;  // cells whose label differs from before the draw, ascending
    int drawn = 0;       // cells 0 .. drawn-1 were set from the road (their language look is due)
    PlateCounts counts;
};

class BeadPlate {
public:
    BeadPlate(int columns, int rows);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cells() const { return columns_ * rows_; }
    int column(int cell) const { return cell / rows_; }
    int row(int cell) const { return cell % rows_; }

    // Banker (codes 1-4), player (5-8) and tie (9-12) hands of a road; any other text counts nothing.
    static PlateCounts countRoad(const QStringList& codes);

    // clear_zban: every cell "ling", the counts 0.
    void clear();

    // mysw_snake3: cell i shows the label of code i (codes compared as text, oldest first); cells past the
    // road's end are emptied so a shorter road leaves no stale results. A road longer than the plate draws
    // as many hands as the plate has cells and counts every hand of it.
    PlateDraw draw(const QStringList& codes);

    const QStringList& labels() const { return labels_; }
    const PlateCounts& counts() const { return counts_; }

private:
    int columns_;
    int rows_;
    QStringList labels_;
    PlateCounts counts_;
};

}  // namespace lt
