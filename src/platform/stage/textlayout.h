#pragma once
// Text laid out once per change and drawn from the cached layout on every paint.
#include <QFont>
#include <QRectF>
#include <QStaticText>
#include <QString>

namespace lt {

class LaidText {
public:
    // The text inside box: horizontal and vertical alignment as for QPainter::drawText; lines break
    // at "\n", and at the box width when wrap is on (a box of width 0 does not wrap).
    void lay(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment align, bool wrap);
    void clear() { *this = LaidText(); }
    bool isEmpty() const { return m_empty; }
    // Where the glyphs may land (with a small margin for anti-aliasing), in the box's coordinates.
    QRectF inkRect() const { return m_ink; }
    void draw(QPainter* painter, const QColor& color) const;

private:
    QStaticText m_text;
    QFont m_font;
    QPointF m_origin;
    QRectF m_ink;
    bool m_empty = true;
};

}  // namespace lt
