#pragma once
// TextField: plain text on the stage. Size in pixels (design units), colour "#RRGGBB".
// With width 0 the field sizes itself to its text (left edge at x); with a width the text is aligned
// inside it. Line breaks ("\n" or "\r") start new lines; wordWrap breaks long lines at the width.
#include "platform/stage/clip.h"
#include "platform/stage/textlayout.h"

namespace lt {

class TextField : public Clip {
    Q_OBJECT
public:
    explicit TextField(const QString& name = QString(), Clip* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QString color() const { return m_color.name(); }  // "#rrggbb"
    bool setColor(const QString& rgb);                // false (and a trace) when not a colour
    bool setColor(const char* rgb) { return setColor(QString::fromLatin1(rgb)); }
    void setColor(const QColor& c);
    QString fontFamily() const { return m_font.family(); }
    void setFontFamily(const QString& family);
    int fontSize() const { return m_font.pixelSize(); }
    void setFontSize(int pixels);
    bool bold() const { return m_font.bold(); }
    void setBold(bool on);
    Qt::Alignment alignment() const { return m_align; }
    void setAlignment(Qt::Alignment a);  // horizontal part used: left, centre, right
    qreal fieldWidth() const { return m_width; }
    void setFieldWidth(qreal w);  // 0: fit the text
    qreal fieldHeight() const { return m_height; }
    void setFieldHeight(qreal h);  // 0: fit the text
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool on);

    QSizeF textSize() const;  // laid-out size of the text
    QFont font() const { return m_font; }

    // Convenience: all at once.
    void setStyle(const QString& rgb, int pixels, bool bold = false, Qt::Alignment a = Qt::AlignLeft,
                  qreal width = 0);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QRectF ownRect() const override;
    bool paintsFromCache() const override;

private:
    void relayout();
    QString m_text;
    QColor m_color = QColor(0, 0, 0);
    QFont m_font;
    Qt::Alignment m_align = Qt::AlignLeft;
    qreal m_width = 0, m_height = 0;
    bool m_wrap = false;
    QRectF m_rect;
    LaidText m_laid;
};

}  // namespace lt
