#include "utils/roads/beadplate.h"

#include "utils/roads/roadcode.h"

#include <QDebug>

namespace lt {

PlateCounts BeadPlate::countRoad(const QStringList& codes) {
    PlateCounts c;
    for (const QString& text : codes) {
        switch (outcome(roadCode(text))) {
        case Outcome::Banker: ++c.banker; break;
        case Outcome::Player: ++c.player; break;
        case Outcome::Tie: ++c.tie; break;
        case Outcome::None: break;
        }
    }
    return c;
}

BeadPlate::BeadPlate(int columns, int rows) : columns_(qMax(columns, 1)), rows_(qMax(rows, 1)) { clear(); }

void BeadPlate::clear() {
    labels_ = QStringList(cells(), codeLabel(0));
    counts_ = {};
}

PlateDraw BeadPlate::draw(const QStringList& codes) {
    PlateDraw d;
    // The newest whole columns: the latest hand is always on the plate.
    const int columns = int((codes.size() + rows_ - 1) / rows_);
    d.firstColumn = qMax(0, columns - columns_);
    const int first = d.firstColumn * rows_;
    d.drawn = qMin<int>(int(codes.size()) - first, cells());
    for (int i = 0; i < cells(); ++i) {
        const QString label = i < d.drawn ? codeLabel(roadCode(codes.at(first + i))) : codeLabel(0);
        if (labels_.at(i) != label) {
            labels_[i] = label;
            d.changed << i;
        }
    }
    counts_ = countRoad(codes);
    d.labels = labels_;
    d.counts = counts_;
    return d;
}

}  // namespace lt
