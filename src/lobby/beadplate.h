#pragma once
// One lobby bead plate as data: 90 cells, column-major (cell i is column i / 6, row i % 6), each showing
// the codeLabel of its hand, and the banker, player and tie counts under the plate.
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
    QStringList labels;   // all 90 cells; cells past the road's end show "ling"
    QList<int> changed;   // cells whose label differs from before the draw, ascending
    int drawn = 0;        // cells 0 .. drawn-1 were set from the road (their language look is due)
    int firstColumn = 0;  // the road's column shown in the plate's first column
    PlateCounts counts;
};

class BeadPlate {
public:
    static constexpr int kColumns = 15;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;

    static int column(int cell) { return cell / kRows; }
    static int row(int cell) { return cell % kRows; }

    // Banker (codes 1-4), player (5-8) and tie (9-12) hands of a road; any other text counts nothing.
    static PlateCounts countRoad(const QStringList& codes);

    BeadPlate();

    // clear_zban: every cell "ling", the counts 0.
    void clear();

    // mysw_snake3: the plate shows the road's newest whole columns of six (codes compared as text, oldest
    // first), so the latest hand is always in view; cells past the road's end are emptied so a shorter
    // road leaves no stale results. Every hand is counted.
    PlateDraw draw(const QStringList& codes);

    const QStringList& labels() const { return labels_; }
    const PlateCounts& counts() const { return counts_; }

private:
    QStringList labels_;
    PlateCounts counts_;
};

}  // namespace lt
