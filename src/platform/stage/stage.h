#pragma once
// Stage: the scene holding the fixed 1000 x 700 design surface and its root clip.
// StageView: shows the whole design surface scaled uniformly to the window, aligned to the top and
// centred across; no context menu; tab-key focus moving can be switched off.
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QRegion>

namespace lt {

class Clip;

class Stage : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr qreal kWidth = 1000;
    static constexpr qreal kHeight = 700;
    static QRectF designRect() { return QRectF(0, 0, kWidth, kHeight); }

    explicit Stage(QObject* parent = nullptr);
    ~Stage() override;
    Clip* root() const { return m_root; }

    void setSurfaceColor(const QColor& c);  // the design surface's fill (outside it: black)
    void setTabFocusEnabled(bool on) { m_tabFocus = on; }
    bool tabFocusEnabled() const { return m_tabFocus; }

    // Clips whose opaque drawing hides what lies beneath (Clip::setCoversBeneath keeps this list).
    void addCover(Clip* clip);
    void removeCover(Clip* clip);
    // The device pixels that the covers paint opaque as things are now, under that scene-to-device
    // transform: those of a shown cover, seen whole (no mask, effect or transparency on the way) and
    // neither turned nor skewed.
    QRegion coveredRegion(const QTransform& sceneToDevice) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    Clip* m_root;
    QList<QPointer<Clip>> m_covers;
    QColor m_surface = QColor(0, 0, 0);
    bool m_tabFocus = true;
};

class StageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit StageView(Stage* stage, QWidget* parent = nullptr);
    Stage* stage() const { return m_stage; }

    void setTabFocusEnabled(bool on);
    bool tabFocusEnabled() const;

    // Uniform scale and horizontal offset for a viewport of that size.
    static qreal fitScale(const QSize& viewport);
    static QTransform fitTransform(const QSize& viewport);  // design -> viewport pixels
    void refit();                                           // called on every resize

    // Full screen of the window holding the view.
    void setFullScreen(bool on);
    bool windowFullScreen() const;

protected:
    // The background only where no cover paints over it.
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Stage* m_stage;
};

}  // namespace lt
