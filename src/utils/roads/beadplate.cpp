/*
 * Turns a list of road codes into the labels and counts of a bead plate. draw() compares each new
 * label with the one kept from the draw before, so a caller needs to repaint just the cells it
 * reports as changed.
 */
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

// At least one column and one row, so column() and row() never divide by zero. clear() sizes
// labels_, which draw() indexes.
BeadPlate::BeadPlate(int columns, int rows) : columns_(qMax(columns, 1)), rows_(qMax(rows, 1)) { clear(); }

void BeadPlate::clear() {
    labels_ = QStringList(cells(), codeLabel(0));
    counts_ = {};
}

PlateDraw BeadPlate::draw(const QStringList& codes) {
    if (codes.size() > cells())
        qWarning() << "bead plate: road of" << codes.size() << "hands, drawing the first" << cells();
    PlateDraw d;
    d.drawn = qMin<int>(codes.size(), cells());
    for (int i = 0; i < cells(); ++i) {
        const QString label = i < d.drawn ? codeLabel(roadCode(codes.at(i))) : codeLabel(0);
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
