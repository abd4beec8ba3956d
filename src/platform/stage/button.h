#pragma once
// Button: a clip that can be clicked. Its hit area is its own drawing plus its children's (or an
// explicit hit rect). A disabled or hidden button ignores clicks. Optional look by children named
// "up", "over" and "down": when present, the one matching the pointer state is shown; a child named
// "off" shows while the button is disabled.
#include "platform/stage/clip.h"

namespace lt {

class Button : public Clip {
    Q_OBJECT
public:
    explicit Button(const QString& name = QString(), Clip* parent = nullptr);

    // setEnabled()/isEnabled() come from QGraphicsItem (a disabled button also swallows the clicks
    // that fall on it).
    void onClick(std::function<void()> fn);   // adds a handler; runs under lt::guarded
    bool click();                             // programmatic click: false when disabled or not shown
    void setHitRect(const QRectF& r);         // in this clip's coordinates
    void setHitShape(const QPainterPath& p);  // a hit area of any outline, in this clip's coordinates
    void clearHitRect();
    QPainterPath hitShape() const;  // the hit area, in this clip's coordinates

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

signals:
    void clicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void updateStateLook();
    std::optional<QRectF> m_hitRect;
    QPainterPath m_hitShape;  // empty: the hit rect
    bool m_hover = false;
    bool m_pressed = false;
};

}  // namespace lt
