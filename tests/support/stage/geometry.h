#pragma once
// Geometry checks for table screens, on plain shapes in screen coordinates: stakes drawn at their own
// spots, and refusal notices that nothing covers.
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

class QGraphicsItem;

namespace lt::test {

// A bet spot: its name (the overlay's area) and the outline a player sees and clicks.
struct SpotArea {
    QString area;
    QPainterPath outline;
};

// What an overlay drew for one spot: its amount label and the bottom chip of its stack (a stack may
// rise above its spot; only its bottom must stand in it). An empty rect is not drawn.
struct StakeDrawing {
    QString area;
    QRectF label;
    QRectF bottomChip;
};

// One line per drawn rect that lies outside its own spot or reaches into another one, e.g.
// "Small label (118,417 52x14) outside Small" or "Tiger bottom chip ... inside DragonEven".
// Empty when every stake stands at its own spot.
QStringList misplacedStakes(const QList<SpotArea>& spots, const QList<StakeDrawing>& drawn);

// A layer of the screen in stacking order (bottom first) and the rect it draws.
struct Layer {
    QString name;
    QRectF drawn;
};

// One line per layer above the notice (layers after it in the list) that covers part of the notice's
// drawn rect. The notice is named by noticeName and must be in the list.
QStringList coveredNotice(const QList<Layer>& layers, const QString& noticeName);

// Helpers to read shapes off the stage: an item's outline (its shape()) and drawn rect in the
// coordinates of root (an ancestor or any item of the same scene; nullptr: the scene's, which for an
// item without parent or scene is its parent's frame).
QPainterPath outlineIn(const QGraphicsItem* item, const QGraphicsItem* root);
QRectF drawnIn(const QGraphicsItem* item, const QGraphicsItem* root);

}  // namespace lt::test
