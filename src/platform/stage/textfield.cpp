/*
 * Draws plain text as a clip. Setters that affect size or line breaks store their value and go
 * through relayout(), which measures the text, lays it out and tells the scene if the bounds
 * moved. Painting then only draws the finished layout, so a colour change needs just a repaint.
 */
#include "platform/stage/textfield.h"

#include <QDebug>
#include <QFontMetricsF>
#include <QPainter>

namespace lt {

TextField::TextField(const QString& name, Clip* parent) : Clip(name, parent), m_font(kDefaultFontFamily) {
    m_font.setPixelSize(12);
    // Qt does not call paint() on an item that has this flag.
    setFlag(ItemHasNoContents, false);
    relayout();
}

void TextField::setText(const QString& text) {
    QString t = text;
    // The pair goes first: "a\r\nb" must become one line break, not two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t == m_text) return;
    m_text = t;
    relayout();
}

bool TextField::setColor(const QString& rgb) {
    QString s = rgb.trimmed();
    // "0xFF8800" becomes "#FF8800", a form QColor can parse.
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) s = QLatin1Char('#') + s.mid(2);
    const QColor c(s);
    if (!c.isValid()) {
        qWarning() << "TextField::setColor: not a colour:" << rgb << "in" << name();
        return false;
    }
    setColor(c);
    return true;
}

void TextField::setColor(const QColor& c) {
    m_color = c;
    update();
}

void TextField::setFontFamily(const QString& family) {
    m_font.setFamily(family);
    relayout();
}

void TextField::setFontSize(int pixels) {
    m_font.setPixelSize(qMax(1, pixels));
    relayout();
}

void TextField::setBold(bool on) {
    m_font.setBold(on);
    relayout();
}

void TextField::setAlignment(Qt::Alignment a) {
    // Fills in a missing direction, so AlignRight alone is kept as right and top.
    if (!(a & Qt::AlignVertical_Mask)) a |= Qt::AlignTop;
    if (!(a & Qt::AlignHorizontal_Mask)) a |= Qt::AlignLeft;
    m_align = a;
    relayout();
}

void TextField::setFieldWidth(qreal w) {
    m_width = qMax<qreal>(0, w);
    relayout();
}

void TextField::setFieldHeight(qreal h) {
    m_height = qMax<qreal>(0, h);
    relayout();
}

void TextField::setWordWrap(bool on) {
    m_wrap = on;
    relayout();
}

void TextField::setStyle(const QString& rgb, int pixels, bool bold, Qt::Alignment a, qreal width) {
    // A bad colour leaves the old one in place, and the other settings still apply.
    setColor(rgb);
    m_font.setPixelSize(qMax(1, pixels));
    m_font.setBold(bold);
    m_width = qMax<qreal>(0, width);
    setAlignment(a);
    relayout();
}

QSizeF TextField::textSize() const {
    const QFontMetricsF fm(m_font);
    const int flags = (m_wrap && m_width > 0) ? Qt::TextWordWrap : 0;
    // An empty text is measured as a space: it keeps the height of one line but reports width 0.
    const QString t = m_text.isEmpty() ? QStringLiteral(" ") : m_text;
    const QRectF r =
        fm.boundingRect(QRectF(0, 0, m_width > 0 ? m_width : 1e6, 1e6), flags | Qt::AlignLeft, t);
    return QSizeF(m_text.isEmpty() ? 0 : r.width(), r.height());
}

void TextField::relayout() {
    const QSizeF s = textSize();
    const QRectF r(0, 0, m_width > 0 ? m_width : s.width(), m_height > 0 ? m_height : s.height());
    LaidText laid;
    laid.lay(r, m_text, m_font, m_align, m_wrap);
    // The ink is compared too, since it can change inside a field of fixed size, for example when
    // a longer text overflows it.
    if (r != m_rect || laid.inkRect() != m_laid.inkRect()) {
        // Must come before m_rect and m_laid change, because boundingRect() reads both and the
        // scene needs the old bounds to clear them.
        prepareGeometryChange();
        m_rect = r;
        m_laid = laid;
        ownGeometryChanged();
    } else {
        m_laid = laid;
        update();
    }
    updateCache();
}

QRectF TextField::boundingRect() const {
    QRectF r = Clip::boundingRect();
    // Overflowing text counts towards the bounds, or its edges would be left behind on a partial
    // repaint. A field clipped to its shape cannot draw there.
    if (!m_laid.isEmpty() && !(flags() & ItemClipsToShape)) r |= m_laid.inkRect();
    return r;
}

QRectF TextField::ownRect() const { return m_rect; }

bool TextField::paintsFromCache() const {
    // Text asks for the cache on its own account, except when clipped or under an effect; then the
    // base class alone decides.
    return Clip::paintsFromCache() ||
           (!m_text.isEmpty() && !(flags() & ItemClipsToShape) && !graphicsEffect());
}

void TextField::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    Clip::paint(painter, option, widget);
    if (m_text.isEmpty()) return;
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_laid.draw(painter, m_color);
}

}  // namespace lt
