/*
 * Lays text out once and keeps the static text, its origin and the area its glyphs may reach, so
 * that drawing needs no measuring. lay() must run again after a change of box, text, font or
 * alignment.
 */
#include "platform/stage/textlayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

namespace lt {

void LaidText::lay(const QRectF& box, const QString& text, const QFont& font, Qt::Alignment align,
                   bool wrap) {
    m_empty = text.isEmpty();
    m_font = font;
    if (m_empty) {
        m_text = QStaticText();
        m_ink = QRectF();
        return;
    }
    const bool wraps = wrap && box.width() > 0;
    QString t = text;
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    m_text = QStaticText(t);
    m_text.setTextFormat(Qt::PlainText);
    QTextOption opt(align & Qt::AlignHorizontal_Mask);
    opt.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::NoWrap);
    m_text.setTextOption(opt);
    // Lines are aligned across the box; without a box width, across the widest line.
    const QFontMetricsF fm(font);
    // Measured separately, because the widest line is needed both as the line width of a box
    // without one and to find overflow. The 1e6 stands for no limit.
    const QRectF natural = fm.boundingRect(QRectF(0, 0, wraps ? box.width() : 1e6, 1e6),
                                           Qt::AlignLeft | (wraps ? Qt::TextWordWrap : 0), text);
    const qreal lineBox = box.width() > 0 ? box.width() : natural.width();
    m_text.setTextWidth(lineBox);
    m_text.prepare(QTransform(), font);
    const QSizeF size(lineBox, m_text.size().height());
    qreal y = box.top();
    // Text taller than the box starts above its top when aligned to the bottom or centre.
    if (align & Qt::AlignBottom)
        y = box.bottom() - size.height();
    else if (align & Qt::AlignVCenter)
        y = box.top() + (box.height() - size.height()) / 2;
    m_origin = QPointF(box.left(), y);
    // Text wider than the box overflows it on the side(s) the alignment leaves open.
    qreal x0 = box.left(), x1 = box.left() + lineBox;
    // A line of 130 in a box of 100 is 30 over: right alignment moves the left edge out by 30,
    // centring moves both edges by 15, and left alignment moves the right edge by 30.
    const qreal over = natural.width() - lineBox;
    if (over > 0) {
        if (align & Qt::AlignRight)
            x0 -= over;
        else if (align & Qt::AlignHCenter)
            x0 -= over / 2, x1 += over / 2;
        else
            x1 += over;
    }
    const qreal m = 1 + fm.height() / 4;  // italic and bold overhang, anti-aliasing
    m_ink =
        QRectF(QPointF(x0, y), QPointF(x1, y + qMax(size.height(), natural.height()))).adjusted(-m, -m, m, m);
}

void LaidText::draw(QPainter* painter, const QColor& color) const {
    if (m_empty) return;
    painter->setFont(m_font);
    painter->setPen(color);
    painter->drawStaticText(m_origin, m_text);
}

}  // namespace lt
