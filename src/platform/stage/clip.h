#pragma once
// Clip: a display-list node with a name, ordered named children, its own flat drawing, a timeline
// (frames from 1, labels, playhead, frame actions, frame looks), a mask, a colour transform and a glow.
//
// Timeline rules:
// - A new clip stands stopped at frame 1 and has 1 frame. addLabel/addFrameAction/look spans extend
//   totalFrames to the highest frame they name; setTotalFrames sets it outright.
// - While playing, the playhead moves one frame per clock tick and wraps from the last frame to 1. A
//   one-frame clip does not move. Only a playing clip is registered with the clock.
// - Every goto (and every tick) ENTERS its frame: the frame's look is applied, then its actions run in
//   the order they were added. A goto to the frame whose actions are running, made by one of those
//   actions, only changes play/stop. An action that moves the playhead elsewhere cuts the remaining
//   actions of the old frame.
// - An unknown label or a frame out of 1..totalFrames is traced with qWarning; a bad label changes
//   nothing, a bad frame number is clamped.
// - To remove a screen from inside one of its actions, use destroyChild()/lt::destroyLater().
#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QHash>
#include <QMap>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include "platform/clock/frameclock.h"
#include "platform/stage/textlayout.h"

namespace lt {

class TextField;

// Default font of every text on the stage.
inline constexpr const char* kDefaultFontFamily = "WenQuanYi Micro Hei";

struct ColorTransform {
    qreal redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    qreal redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;  // -255..255
    bool isIdentity() const;
    QRgb apply(QRgb straight) const;  // on a non-premultiplied pixel
    bool operator==(const ColorTransform&) const = default;
};

struct Glow {
    QColor color = QColor(255, 255, 0);
    qreal blur = 6;      // radius in design units
    qreal strength = 2;  // alpha multiplier of the halo
};

class Clip : public QGraphicsObject {
    Q_OBJECT
public:
    explicit Clip(const QString& name = QString(), Clip* parent = nullptr);
    ~Clip() override;

    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }

    // ---- children (index 0 is the bottom) ----
    Clip* addChild(Clip* child);               // on top; an existing child moves to the top
    Clip* addChildAt(Clip* child, int index);  // index clamped to 0..numChildren()
    Clip* removeChild(Clip* child);            // detaches; the caller owns it afterwards
    void destroyChild(Clip* child);            // detaches now, deletes after the current event
    void destroyChildren();                    // destroyChild for every child
    QList<Clip*> children() const;             // bottom to top
    int numChildren() const;
    Clip* childAt(int index) const;        // nullptr when out of range
    int indexOf(const Clip* child) const;  // -1 when not a child
    void setChildIndex(Clip* child, int index);
    Clip* parentClip() const;

    Clip* child(const QString& name) const;  // first direct child of that name, or nullptr
    // Dotted path of child names ("info1.info2.play_or_stop"); nullptr when a step is missing or the
    // clip found is not a T.
    template <class T = Clip>
    T* find(const QString& path) const {
        return qobject_cast<T*>(findClip(path));
    }
    Clip* findClip(const QString& path) const;
    TextField* textField(const QString& path) const;
    // Sets the text of the TextField at path; false (with a trace) when there is none.
    bool setTextOf(const QString& path, const QString& text);

    // ---- placement and look ----
    // x(), y(), setX(), setY(), setPos(), isVisible(), setVisible() come from QGraphicsItem.
    qreal scaleX() const { return m_scaleX; }
    qreal scaleY() const { return m_scaleY; }
    void setScaleX(qreal sx);
    void setScaleY(qreal sy);
    void setScaleXY(qreal sx, qreal sy);
    qreal alpha() const { return opacity(); }
    void setAlpha(qreal a) { setOpacity(a); }
    // Bounds of the own drawing and all children, in this clip's coordinates / in the parent's.
    QRectF contentRect() const;
    QRectF shownRect() const;  // contentRect of the shown parts only (hidden descendants left out)
    qreal width() const;       // of the bounds in the parent's coordinates (scale included)
    qreal height() const;

    // Mouse: by default a clip lets clicks through to what lies beneath; a blocking clip swallows
    // clicks on its drawing (pop-ups, panels).
    void setBlocksMouse(bool on);
    bool blocksMouse() const { return m_blocksMouse; }

    // ---- own drawing (flat shapes, drawn beneath the children, in the order added) ----
    // Colours may be given as "#RRGGBB"; an invalid QColor means "none" (no fill / no outline).
    int drawRect(const QRectF& r, const QColor& fill, const QColor& line = QColor(), qreal lineWidth = 1);
    int drawRoundRect(const QRectF& r, qreal radius, const QColor& fill, const QColor& line = QColor(),
                      qreal lineWidth = 1);
    int drawEllipse(const QRectF& r, const QColor& fill, const QColor& line = QColor(), qreal lineWidth = 1);
    int drawPath(const QPainterPath& p, const QColor& fill, const QColor& line = QColor(),
                 qreal lineWidth = 1);
    int drawLine(const QPointF& a, const QPointF& b, const QColor& color, qreal lineWidth = 1);
    int drawPixmap(const QPointF& topLeft, const QPixmap& pm, const QSizeF& size = QSizeF());
    // Static text of the art (for changing text use a TextField child).
    int drawText(const QRectF& r, const QString& text, const QColor& color, int pixelSize, bool bold = false,
                 Qt::Alignment align = Qt::AlignCenter);
    void clearDrawing();
    int shapeCount() const { return int(m_shapes.size()); }

    // ---- mask, colour, glow ----
    void setMaskRect(const QRectF& r);  // in this clip's coordinates
    void setMask(Clip* maskClip);       // the mask clip's drawn area; the mask clip itself is hidden
    void clearMask();
    Clip* maskClip() const { return m_maskClip; }
    std::optional<QRectF> maskRect() const { return m_maskRect; }
    QPainterPath drawnArea() const;  // own shapes and all descendants' shapes, this clip's coords

    void setColorTransform(const ColorTransform& ct);
    ColorTransform colorTransform() const { return m_colorTransform; }
    void setGlow(const Glow& g);
    void clearGlow();
    std::optional<Glow> glow() const { return m_glow; }

    // ---- timeline ----
    int totalFrames() const { return m_totalFrames; }
    void setTotalFrames(int n);  // at least 1; the playhead is clamped into range
    int currentFrame() const { return m_frame; }
    QString currentLabel() const;       // label of the current frame, or the latest one before it, or ""
    QString currentFrameLabel() const;  // label of exactly the current frame, or ""
    void addLabel(const QString& label, int frame);  // one frame per label; re-adding moves it
    int frameOf(const QString& label) const;         // 0 when unknown
    bool hasLabel(const QString& label) const { return frameOf(label) > 0; }
    QStringList labels() const;  // in frame order

    bool isPlaying() const { return m_playing; }
    void play();
    void stop();
    void gotoAndPlay(int frame);
    void gotoAndPlay(const QString& label);
    void gotoAndStop(int frame);
    void gotoAndStop(const QString& label);
    void nextFrame();  // go to the next frame and stop (no wrap)
    void prevFrame();  // go to the previous frame and stop

    using Action = std::function<void()>;
    void addFrameAction(int frame, Action fn);
    void addFrameAction(const QString& label, Action fn);  // at the label's frame (qWarning if unknown)
    void addStop(int frame);                               // the most common action: hold here
    void clearFrameActions(int frame);

    // Frame looks: what the frames show. Applied on entering each frame, before its actions; a span
    // registered later wins over an earlier one for the same child and property.
    // The child at path is visible at the frames of its spans and hidden at every other frame.
    // (Children never named in showOn are left alone by the timeline.)
    void showOn(const QString& childPath, int from, int to);
    // The TextField at path shows text at frames from..to (elsewhere it is left as it is).
    void textOn(const QString& childPath, int from, int to, const QString& text);
    // The child moves linearly from `start` (frame from) to `end` (frame to); elsewhere left as it is.
    void moveOn(const QString& childPath, int from, int to, const QPointF& start, const QPointF& end);
    // The child's alpha goes linearly from a0 to a1 over from..to.
    void fadeOn(const QString& childPath, int from, int to, qreal a0, qreal a1);
    // General look: fn(frame) runs when a frame in from..to is entered.
    void lookOn(int from, int to, std::function<void(int frame)> fn);
    void applyLook();  // re-applies the current frame's look

    // The part of the own drawing, in this clip's coordinates, that is painted opaque as things are
    // now (nothing beneath it shows through); empty by default. Read by the stage for the clips that
    // said setCoversBeneath().
    virtual QRectF opaqueRect() const { return QRectF(); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void frameEntered(int frame);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    virtual QRectF ownRect() const;  // bounds of the own drawing
    void ownGeometryChanged();       // subclasses call this when their own drawing changes
    // The own drawing is painted from a picture in device pixels, made again only when the look
    // changes (a move keeps it), when this says so: a clip with drawn shapes other than pictures, and
    // no mask, colour transform or glow of its own. A subclass whose drawing changes on every paint
    // (video) says no; one that draws more (text) says so too.
    virtual bool paintsFromCache() const;
    void updateCache();  // after anything that paintsFromCache() reads
    // The stage leaves the view's background out beneath this clip's opaqueRect() (the video).
    void setCoversBeneath(bool on);

private:
    struct DrawnShape {
        enum Kind { Rect, RoundRect, Ellipse, Path, Line, Pixmap, Text } kind = Rect;
        QRectF rect;
        qreal radius = 0;
        QPainterPath path;
        QColor fill, line;
        qreal lineWidth = 1;
        QPointF a, b;
        QPixmap pixmap;
        QString text;
        QFont font;
        Qt::Alignment align;
        LaidText laid;
        QRectF bounds;  // all it may touch, pen, text ink and antialiasing included
    };
    struct LookSpan {
        enum Kind { Show, Text, Move, Fade, Fn } kind = Show;
        QString path;
        int from = 1, to = 1;
        QString text;
        QPointF start, end;
        qreal a0 = 1, a1 = 1;
        std::function<void(int)> fn;
        bool warned = false;
        QPointer<Clip> target;
    };

    int addShape(DrawnShape s);
    void updateTransform();
    void updateEffect();
    void enterFrame(int frame);
    void doGoto(int frame, bool play);
    int clampFrame(int frame, const char* what) const;
    void tick();
    void setPlaying(bool on);
    void extendTo(int frame);
    Clip* spanTarget(LookSpan& s, bool warn);
    void applySpans(int frame, bool warn);
    void addSpan(LookSpan s);
    void maskChanged();
    void touchMaskUsers();  // this clip's look changed: the clips that it or an ancestor masks
    void watchForMask();    // geometry changes of this subtree reach touchMaskUsers
    void moving(const QPointF& to);

    qreal m_scaleX = 1, m_scaleY = 1;
    bool m_blocksMouse = false;
    std::vector<DrawnShape> m_shapes;
    QRectF m_ownRect;
    QRectF m_inkRect;  // where drawn text may spill beyond its box

    std::optional<QRectF> m_maskRect;
    QPointer<Clip> m_maskClip;
    QPointer<Clip> m_maskedBy;  // the clip that this one masks
    // The mask clip's drawn area in its own coordinates, and mapped into this clip's under m_maskXf.
    mutable std::optional<QPainterPath> m_maskArea;
    mutable std::optional<QTransform> m_maskXf;
    mutable QPainterPath m_maskShape;
    ColorTransform m_colorTransform;
    std::optional<Glow> m_glow;
    bool m_watchedForMask = false;  // a mask clip or inside one: its geometry changes reach its user
    bool m_coversBeneath = false;

    int m_totalFrames = 1;
    int m_frame = 1;
    bool m_playing = false;
    TimerId m_tickId = 0;
    QMap<int, QString> m_frameLabels;   // frame -> label
    QHash<QString, int> m_labelFrames;  // label -> frame
    QMap<int, std::vector<Action>> m_actions;
    std::vector<LookSpan> m_spans;
    quint64 m_enterSerial = 0;
    int m_dispatchingFrame = 0;  // frame whose actions are running (0: none)
    int m_enterDepth = 0;
};

// True when the item and all its ancestors are visible.
bool isShown(const QGraphicsItem* item);

}  // namespace lt
