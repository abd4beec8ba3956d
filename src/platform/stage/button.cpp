/*
 * Turns pointer input on a clip into clicks. A left press arms the button, and a release inside
 * its shape goes through click(), which also serves calls from code and emits the signal that the
 * onClick() handlers listen to. The pressed and hover flags are shared by the event handlers,
 * which call updateStateLook() after changing them.
 */
#include "platform/stage/button.h"

#include "platform/clock/guard.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

namespace lt {

Button::Button(const QString& name, Clip* parent) : Clip(name, parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

void Button::onClick(std::function<void()> fn) {
    if (!fn) return;
    connect(this, &Button::clicked, this, [this, fn = std::move(fn)] {
        const QByteArray where = "click of " + name().toUtf8();
        guarded(where.constData(), fn);
    });
}

bool Button::click() {
    if (!isEnabled() || !isShown(this)) return false;
    emit clicked();
    return true;
}

void Button::setHitRect(const QRectF& r) {
    prepareGeometryChange();
    m_hitRect = r;
    // hitShape() prefers a non-empty path, so an old one would hide the new rectangle.
    m_hitShape = QPainterPath();
}

void Button::setHitShape(const QPainterPath& p) {
    prepareGeometryChange();
    m_hitShape = p;
    // The rectangle keeps boundingRect() large enough to hold the outline.
    m_hitRect = p.boundingRect();
}

void Button::clearHitRect() {
    prepareGeometryChange();
    m_hitRect.reset();
    m_hitShape = QPainterPath();
}

QPainterPath Button::hitShape() const {
    if (!m_hitShape.isEmpty()) return m_hitShape;
    QPainterPath p;
    p.addRect(m_hitRect ? *m_hitRect : boundingRect());
    return p;
}

QRectF Button::boundingRect() const {
    if (m_hitRect) return *m_hitRect | Clip::boundingRect();
    return Clip::boundingRect() | childrenBoundingRect();
}

QPainterPath Button::shape() const {
    // Qt clips the painting of a masked clip to shape(), so the mask must win over the hit area
    // here.
    if (maskRect() || maskClip()) return Clip::shape();
    return hitShape();
}

void Button::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    m_pressed = true;
    updateStateLook();
}

void Button::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    const bool wasPressed = m_pressed;
    m_pressed = false;
    updateStateLook();
    // Releasing outside cancels the click. It comes last, so handlers find the button already
    // released.
    if (wasPressed && event->button() == Qt::LeftButton && shape().contains(event->pos())) click();
}

void Button::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    m_hover = true;
    updateStateLook();
}

void Button::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    m_hover = false;
    updateStateLook();
}

QVariant Button::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Without a hit rect the bounds include the children, so Qt must hear of a change in them.
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) prepareGeometryChange();
    if (change == ItemEnabledHasChanged) {
        if (!isEnabled()) m_pressed = false;
        updateStateLook();
    }
    return Clip::itemChange(change, value);
}

void Button::updateStateLook() {
    if (Clip* off = child(QStringLiteral("off"))) off->setVisible(!isEnabled());
    Clip* up = child(QStringLiteral("up"));
    Clip* over = child(QStringLiteral("over"));
    Clip* down = child(QStringLiteral("down"));
    if (!over && !down) return;
    // The pressed look wins over the hover look. Without a "down" child, a pressed button under
    // the pointer keeps showing "over".
    const bool showDown = down && m_pressed;
    const bool showOver = over && !showDown && m_hover && isEnabled();
    if (down) down->setVisible(showDown);
    if (over) over->setVisible(showOver);
    if (up) up->setVisible(!showDown && !showOver);
}

}  // namespace lt
