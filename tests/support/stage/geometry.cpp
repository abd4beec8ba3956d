#include "support/stage/geometry.h"

#include "platform/stage/clip.h"

#include <QGraphicsItem>

namespace lt::test {

namespace {

QString rectText(const QRectF& r) {
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x(), 0, 'f', 0)
        .arg(r.y(), 0, 'f', 0)
        .arg(r.width(), 0, 'f', 0)
        .arg(r.height(), 0, 'f', 0);
}

// The rect shrunk by a hair, so that a rect sharing an edge with a spot is not inside it.
QPainterPath inner(const QRectF& r) {
    QPainterPath p;
    p.addRect(r.adjusted(0.25, 0.25, -0.25, -0.25));
    return p;
}

}  // namespace

QStringList misplacedStakes(const QList<SpotArea>& spots, const QList<StakeDrawing>& drawn) {
    QStringList out;
    for (const StakeDrawing& d : drawn) {
        const SpotArea* own = nullptr;
        for (const SpotArea& s : spots)
            if (s.area == d.area) own = &s;
        for (const auto& [what, rect] : {std::pair{QStringLiteral("label"), d.label},
                                         std::pair{QStringLiteral("bottom chip"), d.bottomChip}}) {
            if (rect.isEmpty()) continue;
            const QString head = d.area + ' ' + what + ' ' + rectText(rect);
            if (!own)
                out << head + QStringLiteral(" has no spot");
            else if (!own->outline.contains(rect))
                out << head + QStringLiteral(" outside ") + d.area;
            for (const SpotArea& s : spots)
                if (&s != own && s.outline.intersects(inner(rect)))
                    out << head + QStringLiteral(" inside ") + s.area;
        }
    }
    return out;
}

QStringList coveredNotice(const QList<Layer>& layers, const QString& noticeName) {
    QStringList out;
    qsizetype at = -1;
    for (qsizetype i = 0; i < layers.size(); ++i)
        if (layers.at(i).name == noticeName) at = i;
    if (at < 0) return {noticeName + QStringLiteral(" is not a layer")};
    const QRectF notice = layers.at(at).drawn;
    for (qsizetype i = at + 1; i < layers.size(); ++i) {
        const QRectF over = layers.at(i).drawn & notice;
        if (over.width() > 0.5 && over.height() > 0.5)
            out << noticeName + QStringLiteral(" covered by ") + layers.at(i).name + ' ' + rectText(over);
    }
    return out;
}

QPainterPath outlineIn(const QGraphicsItem* item, const QGraphicsItem* root) {
    return root ? item->mapToItem(root, item->shape()) : item->mapToScene(item->shape());
}

QRectF drawnIn(const QGraphicsItem* item, const QGraphicsItem* root) {
    // A clip's layout boxes of its shown parts (text without its paint margins); any other item's
    // painted bounds.
    const auto* clip = dynamic_cast<const Clip*>(item);
    const QRectF r = clip ? clip->shownRect() : item->boundingRect() | item->childrenBoundingRect();
    return root ? item->mapRectToItem(root, r) : item->mapRectToScene(r);
}

}  // namespace lt::test
