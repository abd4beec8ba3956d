/*
 * Implements a tree of named display clips on top of Qt's graphics items, with retained drawing,
 * masks, colour effects and a frame timeline. Drawing calls append to a shape list from which the
 * bounds, hit shape, mask outline and painting are derived, so a change to it also refreshes the
 * cache mode and the clip masked by it. The timeline is driven by the frame clock or by explicit
 * jumps. Both end in enterFrame(), which applies the frame's looks, emits its signal and then runs
 * its actions, any of which may move the playhead or delete the clip.
 */
#include "platform/stage/clip.h"

#include "platform/clock/guard.h"
#include "platform/stage/stage.h"
#include "platform/stage/textfield.h"

#include <QDebug>
#include <QGraphicsEffect>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <cmath>

namespace lt {

// ---------------------------------------------------------------- colour transform and glow effect

bool ColorTransform::isIdentity() const { return *this == ColorTransform(); }

// Each channel becomes value * multiplier + offset, rounded and held to 0..255: 200 with
// multiplier 0.5 and offset 30 gives 130, and 200 with multiplier 1.5 and offset 0 stops at 255.
// The channels must not be premultiplied by alpha, or colour and alpha would be mixed.
QRgb ColorTransform::apply(QRgb p) const {
    auto ch = [](int v, qreal m, qreal o) { return qBound(0, int(std::lround(v * m + o)), 255); };
    return qRgba(ch(qRed(p), redMultiplier, redOffset), ch(qGreen(p), greenMultiplier, greenOffset),
                 ch(qBlue(p), blueMultiplier, blueOffset), ch(qAlpha(p), alphaMultiplier, alphaOffset));
}

namespace {

// Three box-blur passes over one channel of w x h bytes.
void blurChannel(std::vector<int>& a, int w, int h, int r) {
    // A radius of 0 leaves the channel as it is. The sizes w and h must be at least 1, as the
    // clamps below index the last row and column.
    if (r <= 0) return;
    // Rows are blurred from a into tmp and columns from tmp back into a, so no sum reads values
    // already overwritten, and each pass ends with its result in a.
    std::vector<int> tmp(a.size());
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            int sum = 0;
            // The window holds 2r + 1 samples, with the edge pixel repeated outside the row. It
            // then slides by adding one sample and dropping one, so the cost per pixel does not
            // grow with r. With r = 1, the row 0 0 9 0 0 becomes 0 3 3 3 0.
            for (int x = -r; x <= r; ++x) sum += a[y * w + qBound(0, x, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[y * w + x] = sum / (2 * r + 1);
                sum += a[y * w + qMin(x + r + 1, w - 1)] - a[y * w + qMax(x - r, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int y = -r; y <= r; ++y) sum += tmp[qBound(0, y, h - 1) * w + x];
            for (int y = 0; y < h; ++y) {
                a[y * w + x] = sum / (2 * r + 1);
                sum += tmp[qMin(y + r + 1, h - 1) * w + x] - tmp[qMax(y - r, 0) * w + x];
            }
        }
    }
}

// Paints a clip through its colour transform, with a glow behind it. The finished pictures are
// kept between draws; whoever sets ct or glow must call changed() afterwards, or the old pictures
// and bounds stay in use.
class ClipEffect : public QGraphicsEffect {
public:
    ColorTransform ct;
    std::optional<Glow> glow;
    void changed() {
        made_ = {};
        updateBoundingRect();
        update();
    }

    QRectF boundingRectFor(const QRectF& rect) const override {
        if (!glow) return rect;
        // Room for the halo around the clip: a blur of 6 adds 14 on each side. At scale 1 it is
        // blurred with radius 3 in three passes, which reach 9.
        const qreal b = glow->blur * 2 + 2;
        return rect.adjusted(-b, -b, b, b);
    }

protected:
    void draw(QPainter* painter) override {
        // The determinant is the factor by which areas grow, so its root is the length factor: a
        // view at double size has determinant 4 and scale 2. The blur needs it because it works on
        // device pixels.
        const qreal scale = std::sqrt(std::abs(painter->worldTransform().determinant()));
        QPoint offset;
        const QPixmap px =
            sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        if (px.isNull()) return;
        // The source picture stays the same until the clip's look changes: so do the pictures made from it.
        if (made_.source != px.cacheKey() || made_.scale != scale) make(px, scale);
        painter->save();
        // The picture and its offset are already in device coordinates, so the painter's own
        // transform would be applied twice.
        painter->setWorldTransform(QTransform());
        // The halo goes first, to lie behind the clip.
        if (!made_.halo.isNull()) painter->drawImage(offset, made_.halo);
        painter->drawImage(offset, made_.image);
        painter->restore();
    }

private:
    // The last result with what it was made from: the key of the source pixmap and the scale. A
    // change in either makes draw() build it again.
    struct Made {
        qint64 source = 0;
        qreal scale = 0;
        QImage image, halo;
    };
    Made made_;

    void make(const QPixmap& px, qreal scale) {
        made_.source = px.cacheKey();
        made_.scale = scale;
        // Plain ARGB, since the colour transform and the alpha reading below need unpremultiplied
        // channels.
        QImage img = px.toImage().convertToFormat(QImage::Format_ARGB32);
        if (!ct.isIdentity()) {
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x) line[x] = ct.apply(line[x]);
            }
        }
        // Dropped first, so that no old halo remains when the glow has been taken away.
        made_.halo = QImage();
        if (glow) {
            const int w = img.width(), h = img.height();
            std::vector<int> a(size_t(w) * h);
            for (int y = 0; y < h; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
                // The halo grows from the alpha left after the colour transform, so a clip faded
                // by the transform also gets a fainter glow.
                for (int x = 0; x < w; ++x) a[size_t(y) * w + x] = qAlpha(line[x]);
            }
            // The radius is half the blur in device pixels, at least 1: a blur of 8 at scale 1.5
            // gives 6.
            blurChannel(a, w, h, qMax(1, int(std::lround(glow->blur * scale / 2))));
            QImage halo(w, h, QImage::Format_ARGB32);
            const QColor c = glow->color;
            for (int y = 0; y < h; ++y) {
                auto* line = reinterpret_cast<QRgb*>(halo.scanLine(y));
                for (int x = 0; x < w; ++x) {
                    // Strength may push the blurred alpha beyond its range, hence the clamp. An
                    // alpha of 100 with strength 2 and a half transparent glow colour stays 100.
                    const int al = qBound(0, int(a[size_t(y) * w + x] * glow->strength * c.alphaF()), 255);
                    line[x] = qRgba(c.red(), c.green(), c.blue(), al);
                }
            }
            made_.halo = halo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        made_.image = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
};

QPainterPath shapePath(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
}

}  // namespace

// ---------------------------------------------------------------- construction and children

Clip::Clip(const QString& name, Clip* parent) {
    setObjectName(name);
    // An empty clip is never painted; addShape() and the mask setters clear this flag.
    setFlag(ItemHasNoContents, true);
    setFlag(ItemSendsGeometryChanges, true);  // a move may make device pictures again
    if (parent) parent->addChild(this);
}

Clip::~Clip() {
    // The clock's callback holds a bare pointer to this clip, so it must not outlive it.
    if (m_tickId) FrameClock::instance().cancel(m_tickId);
}

// Gives null when the direct parent is not a clip, even if one lies further up.
Clip* Clip::parentClip() const {
    QGraphicsItem* p = parentItem();
    return p ? qobject_cast<Clip*>(p->toGraphicsObject()) : nullptr;
}

// Tests the item and its ancestors. A null item is not shown, while an item outside any scene can
// still count as shown.
bool isShown(const QGraphicsItem* item) {
    for (const QGraphicsItem* p = item; p; p = p->parentItem())
        if (!p->isVisible()) return false;
    return item != nullptr;
}

// Lists the direct child clips from bottom to top, skipping other kinds of item, so the indexes
// used by childAt() and setChildIndex() count clips alone. The list is a copy: children may be
// removed while it is walked.
QList<Clip*> Clip::children() const {
    QList<Clip*> out;
    const auto items = childItems();
    out.reserve(items.size());
    for (QGraphicsItem* i : items)
        if (QGraphicsObject* o = i->toGraphicsObject())
            if (Clip* c = qobject_cast<Clip*>(o)) out.append(c);
    return out;
}

int Clip::numChildren() const { return int(children().size()); }

Clip* Clip::childAt(int index) const {
    const auto cs = children();
    return index >= 0 && index < cs.size() ? cs.at(index) : nullptr;
}

int Clip::indexOf(const Clip* child) const { return int(children().indexOf(const_cast<Clip*>(child))); }

// The largest index is cut down to the last place by setChildIndex(), which puts the child on top.
Clip* Clip::addChild(Clip* child) { return addChildAt(child, std::numeric_limits<int>::max()); }

Clip* Clip::addChildAt(Clip* child, int index) {
    if (!child) return nullptr;
    // A clip placed inside itself or its own descendant would make the parent chain a loop.
    if (child == this || child->isAncestorOf(this)) {
        qWarning() << "Clip::addChild: cannot add" << child->name() << "into its own subtree" << name();
        return nullptr;
    }
    // A clip that is already a child is only restacked, so adding it again brings it to the top.
    if (child->parentItem() != this) {
        if (child->scene() && child->scene() != scene() && !child->parentItem())
            child->scene()->removeItem(child);
        child->setParentItem(this);  // on top, keeps its local position
    }
    setChildIndex(child, index);
    return child;
}

void Clip::setChildIndex(Clip* child, int index) {
    QList<Clip*> cs = children();
    const int from = int(cs.indexOf(child));
    if (from < 0) {
        qWarning() << "Clip::setChildIndex:" << (child ? child->name() : QString("null"))
                   << "is not a child of" << name();
        return;
    }
    // An index out of range goes to the nearest end.
    const int to = qBound(0, index, int(cs.size()) - 1);
    if (to < from) {
        child->stackBefore(cs.at(to));
    } else {
        // Qt can only stack an item before a sibling, so moving up means putting every clip passed
        // on the way beneath the child. Moving A to index 2 in A B C D gives B A C D, then B C A
        // D.
        for (int i = from + 1; i <= to; ++i) cs.at(i)->stackBefore(child);
    }
}

// Hands the child back to the caller, who owns it from then on. Null, or a clip with another
// parent, is refused with a warning.
Clip* Clip::removeChild(Clip* child) {
    if (!child || child->parentItem() != this) {
        qWarning() << "Clip::removeChild:" << (child ? child->name() : QString("null")) << "is not a child of"
                   << name();
        return nullptr;
    }
    child->setParentItem(nullptr);
    // Losing its parent leaves the clip in the scene as a top-level item, so it has to be taken
    // out separately.
    if (child->scene()) child->scene()->removeItem(child);
    return child;
}

void Clip::destroyChild(Clip* child) {
    // The child leaves the tree at once and is destroyed later. A clip that is not a child here is
    // left alone.
    if (removeChild(child)) destroyLater(child);
}

void Clip::destroyChildren() {
    for (Clip* c : children()) destroyChild(c);
}

// Looks at direct children only. When names repeat, the lowest in the stacking order wins.
Clip* Clip::child(const QString& name) const {
    for (QGraphicsItem* i : childItems())
        if (QGraphicsObject* o = i->toGraphicsObject())
            if (o->objectName() == name)
                if (Clip* c = qobject_cast<Clip*>(o)) return c;
    return nullptr;
}

// Follows names separated by dots: "a.b" is the child b of the child a. An empty path is the clip
// itself, a missing step gives null, and a name containing a dot cannot be reached.
Clip* Clip::findClip(const QString& path) const {
    Clip* c = const_cast<Clip*>(this);
    if (path.isEmpty()) return c;
    for (const QString& step : path.split('.')) {
        c = c->child(step);
        if (!c) return nullptr;
    }
    return c;
}

TextField* Clip::textField(const QString& path) const { return find<TextField>(path); }

bool Clip::setTextOf(const QString& path, const QString& text) {
    if (TextField* t = textField(path)) {
        t->setText(text);
        return true;
    }
    qWarning() << "Clip::setTextOf: no text field" << path << "in" << name();
    return false;
}

// ---------------------------------------------------------------- placement

void Clip::setScaleX(qreal sx) { setScaleXY(sx, m_scaleY); }
void Clip::setScaleY(qreal sy) { setScaleXY(m_scaleX, sy); }

// The two factors are kept apart from the transform, so that setting one axis leaves the other as
// it was.
void Clip::setScaleXY(qreal sx, qreal sy) {
    m_scaleX = sx;
    m_scaleY = sy;
    updateTransform();
}

// Replaces the whole transform: one set directly on the item is lost at the next scale change.
void Clip::updateTransform() { setTransform(QTransform::fromScale(m_scaleX, m_scaleY)); }

// Hidden children count too; shownRect() is the variant that leaves them out.
QRectF Clip::contentRect() const {
    // Layout size: the boxes of the clip and its descendants, without the paint margins that text
    // adds to its bounding rect.
    QRectF r = ownRect();
    for (const QGraphicsItem* c : childItems()) {
        const auto* clip = dynamic_cast<const Clip*>(c);
        const QRectF cr = clip ? clip->contentRect() : c->boundingRect() | c->childrenBoundingRect();
        // Maps through the child's position and scale. A child without content has a null
        // rectangle, which adds nothing to the union.
        r |= c->mapRectToParent(cr);
    }
    return r;
}

QRectF Clip::shownRect() const {
    QRectF r = ownRect();
    for (const QGraphicsItem* c : childItems()) {
        // A hidden child takes everything inside it out of the result.
        if (!c->isVisible()) continue;
        const auto* clip = dynamic_cast<const Clip*>(c);
        const QRectF cr = clip ? clip->shownRect() : c->boundingRect() | c->childrenBoundingRect();
        r |= c->mapRectToParent(cr);
    }
    return r;
}

// Measured in the parent's coordinates, so the clip's own scale counts: content 100 wide at scale
// 0.5 gives 50.
qreal Clip::width() const { return mapRectToParent(contentRect()).width(); }

qreal Clip::height() const { return mapRectToParent(contentRect()).height(); }

void Clip::setBlocksMouse(bool on) { m_blocksMouse = on; }

// An accepted press stops here; an ignored one goes on to the items beneath.
void Clip::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (m_blocksMouse)
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------- drawing

int Clip::addShape(DrawnShape s) {
    // Must come before the rectangles change, because the scene still files the clip under its old
    // bounds. The steps after the switch also depend on order: updateCache() reads the shape list
    // and the contents flag, so both are set before it.
    prepareGeometryChange();
    QRectF r;
    switch (s.kind) {
    case DrawnShape::Path: r = s.path.boundingRect(); break;
    case DrawnShape::Line: r = QRectF(s.a, s.b).normalized(); break;
    case DrawnShape::Pixmap:
        // A pixmap given no size is drawn at its own.
        if (s.rect.size().isEmpty()) s.rect.setSize(s.pixmap.size());
        r = s.rect;
        break;
    default: r = s.rect.normalized(); break;
    }
    if (s.line.isValid() || s.kind == DrawnShape::Line) {
        // A pen paints half its width outside the outline: a width of 4 adds 2 on each side. It
        // also gives a level line some height.
        const qreal h = s.lineWidth / 2;
        r.adjust(-h, -h, h, h);
    }
    m_ownRect = m_ownRect.isNull() ? r : (m_ownRect | r);
    s.bounds = r;
    if (s.kind == DrawnShape::Text) {
        // The text is laid out once, here, and paint() reuses the result. Its ink may reach beyond
        // the box: that widens the painted bounds but not m_ownRect, so the layout size stays that
        // of the box.
        s.laid.lay(s.rect, s.text, s.font, s.align, true);
        m_inkRect |= s.laid.inkRect();
        s.bounds |= s.laid.inkRect();
    }
    s.bounds.adjust(-1, -1, 1, 1);  // antialiasing
    // A cosmetic pen paints a device pixel whatever the bounds say.
    if ((s.line.isValid() || s.kind == DrawnShape::Line) && s.lineWidth <= 0) s.bounds = QRectF();
    m_shapes.push_back(std::move(s));
    setFlag(ItemHasNoContents, false);
    updateCache();
    touchMaskUsers();
    update();
    return int(m_shapes.size()) - 1;
}

int Clip::drawRect(const QRectF& r, const QColor& fill, const QColor& line, qreal lw) {
    DrawnShape s;
    s.kind = DrawnShape::Rect;
    s.rect = r;
    s.fill = fill;
    s.line = line;
    s.lineWidth = lw;
    return addShape(std::move(s));
}

int Clip::drawRoundRect(const QRectF& r, qreal radius, const QColor& fill, const QColor& line, qreal lw) {
    DrawnShape s;
    s.kind = DrawnShape::RoundRect;
    s.rect = r;
    s.radius = radius;
    s.fill = fill;
    s.line = line;
    s.lineWidth = lw;
    return addShape(std::move(s));
}

int Clip::drawEllipse(const QRectF& r, const QColor& fill, const QColor& line, qreal lw) {
    DrawnShape s;
    s.kind = DrawnShape::Ellipse;
    s.rect = r;
    s.fill = fill;
    s.line = line;
    s.lineWidth = lw;
    return addShape(std::move(s));
}

int Clip::drawPath(const QPainterPath& p, const QColor& fill, const QColor& line, qreal lw) {
    DrawnShape s;
    s.kind = DrawnShape::Path;
    s.path = p;
    s.fill = fill;
    s.line = line;
    s.lineWidth = lw;
    return addShape(std::move(s));
}

// A line has no fill; its colour is that of the pen.
int Clip::drawLine(const QPointF& a, const QPointF& b, const QColor& color, qreal lw) {
    DrawnShape s;
    s.kind = DrawnShape::Line;
    s.a = a;
    s.b = b;
    s.line = color;
    s.lineWidth = lw;
    return addShape(std::move(s));
}

int Clip::drawPixmap(const QPointF& topLeft, const QPixmap& pm, const QSizeF& size) {
    DrawnShape s;
    s.kind = DrawnShape::Pixmap;
    s.pixmap = pm;
    // An empty size is replaced by the pixmap's own in addShape().
    s.rect = QRectF(topLeft, size);
    return addShape(std::move(s));
}

int Clip::drawText(const QRectF& r, const QString& text, const QColor& color, int pixelSize, bool bold,
                   Qt::Alignment align) {
    DrawnShape s;
    s.kind = DrawnShape::Text;
    s.rect = r;
    s.text = text;
    // For text, fill is the ink colour: paint() passes it to the layout and sets no brush.
    s.fill = color;
    s.align = align;
    s.font = QFont(kDefaultFontFamily);
    // QFont does not accept a pixel size of 0 or less.
    s.font.setPixelSize(qMax(1, pixelSize));
    s.font.setBold(bold);
    return addShape(std::move(s));
}

// Removes the clip's own shapes and leaves its children. Indexes returned by earlier drawing calls
// no longer refer to anything.
void Clip::clearDrawing() {
    prepareGeometryChange();
    m_shapes.clear();
    m_ownRect = QRectF();
    m_inkRect = QRectF();
    setFlag(ItemHasNoContents, true);
    updateCache();
    touchMaskUsers();
    update();
}

QRectF Clip::ownRect() const { return m_ownRect; }

void Clip::ownGeometryChanged() {
    prepareGeometryChange();
    updateCache();
    touchMaskUsers();
    update();
}

// A cache pays off for outlines and text, which are costly to draw. A clip made of pixmaps alone,
// or one with a mask or an effect, goes without, so a change in any of these has to be followed by
// updateCache().
bool Clip::paintsFromCache() const {
    if (m_maskRect || m_maskClip || graphicsEffect()) return false;
    return std::any_of(m_shapes.begin(), m_shapes.end(),
                       [](const DrawnShape& s) { return s.kind != DrawnShape::Pixmap; });
}

void Clip::updateCache() {
    // Qt paints a cached item larger than the view afresh every time: such a clip keeps no cache.
    const QRectF b = boundingRect();
    const bool cached = !(flags() & ItemHasNoContents) && paintsFromCache() && b.width() <= Stage::kWidth &&
                        b.height() <= Stage::kHeight;
    const CacheMode mode = cached ? DeviceCoordinateCache : NoCache;
    // Set only on a real change, as switching the mode throws the cached picture away.
    if (cacheMode() != mode) setCacheMode(mode);
    // A clip painted afresh each time paints only the shapes that reach the exposed area (the
    // painter clips to it anyway): the rest would be laid out and stroked for nothing.
    const bool skips = mode == NoCache && m_shapes.size() > 1;
    // This flag makes Qt fill in the exact exposed area that paint() tests the shapes against.
    if (bool(flags() & ItemUsesExtendedStyleOption) != skips) setFlag(ItemUsesExtendedStyleOption, skips);
}

void Clip::setCoversBeneath(bool on) {
    if (m_coversBeneath == on) return;
    m_coversBeneath = on;
    // Outside a stage only the flag is kept; itemChange() registers the clip when it enters one.
    if (auto* s = qobject_cast<Stage*>(scene())) {
        if (on)
            s->addCover(this);
        else
            s->removeCover(this);
    }
}

namespace {

// Allows for rounding errors: 3.0004 counts as whole, 2.5 does not.
bool wholePixels(qreal v) { return std::abs(v - std::round(v)) < 1e-3; }

// Walks the whole subtree, since each cached item below has a picture of its own.
void remakePictures(QGraphicsItem* item) {
    if (item->cacheMode() != QGraphicsItem::NoCache) item->update();
    for (QGraphicsItem* c : item->childItems()) remakePictures(c);
}

}  // namespace

// Runs before the position changes, so pos() is still the old place.
void Clip::moving(const QPointF& to) {
    // A device picture moves by whole device pixels; a move by a fraction makes the pictures of this
    // clip and of what it holds again, drawn at the new place.
    const QGraphicsScene* s = scene();
    if (!s || s->views().isEmpty()) return;
    // The difference of two places needs only the scaling and rotating part of the transform; the
    // translation cancels out. At a view scale of 1.5, a move by 2 is 3 device pixels and keeps
    // the pictures, while a move by 1 is 1.5 and makes them again. The first view decides.
    const QPointF d = to - pos();
    const QTransform xf =
        (parentItem() ? parentItem()->sceneTransform() : QTransform()) * s->views().constFirst()->transform();
    if (!wholePixels(d.x() * xf.m11() + d.y() * xf.m21()) ||
        !wholePixels(d.x() * xf.m12() + d.y() * xf.m22()))
        remakePictures(this);
}

QRectF Clip::boundingRect() const {
    QRectF r = ownRect();
    // Ink outside the text box matters only without a mask, which would cut it off.
    if (!m_inkRect.isNull() && !m_maskRect && !m_maskClip) r |= m_inkRect;
    if (m_maskRect || m_maskClip) r |= shape().boundingRect();
    return r;
}

// Serves both as the area that takes the mouse and, with a mask set, as the outline Qt clips this
// clip and its children to. Without a mask it is the plain rectangle around the drawing.
QPainterPath Clip::shape() const {
    if (m_maskRect) return shapePath(*m_maskRect);
    if (m_maskClip) {
        // Made once per change of the mask's look or of where it lies against this clip.
        if (!m_maskArea) m_maskArea = m_maskClip->drawnArea();
        // The mask may sit elsewhere in the tree, so its outline is carried from its own
        // coordinates into this clip's.
        const QTransform xf = m_maskClip->itemTransform(this);
        if (!m_maskXf || *m_maskXf != xf) {
            m_maskShape = xf.map(*m_maskArea);
            m_maskXf = xf;
        }
        return m_maskShape;
    }
    return shapePath(ownRect());
}

void Clip::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool skip = option && (flags() & ItemUsesExtendedStyleOption);
    for (const DrawnShape& s : m_shapes) {
        // Null bounds mark a shape that must be painted whatever is exposed. The exposed area is
        // exact only while the extended option flag is set, hence the test on skip.
        if (skip && !s.bounds.isNull() && !s.bounds.intersects(option->exposedRect)) continue;
        painter->setBrush(s.fill.isValid() && s.kind != DrawnShape::Text ? QBrush(s.fill) : Qt::NoBrush);
        painter->setPen(s.line.isValid() ? QPen(s.line, s.lineWidth) : QPen(Qt::NoPen));
        switch (s.kind) {
        case DrawnShape::Rect: painter->drawRect(s.rect); break;
        case DrawnShape::RoundRect: painter->drawRoundedRect(s.rect, s.radius, s.radius); break;
        case DrawnShape::Ellipse: painter->drawEllipse(s.rect); break;
        case DrawnShape::Path: painter->drawPath(s.path); break;
        case DrawnShape::Line: painter->drawLine(s.a, s.b); break;
        case DrawnShape::Pixmap: painter->drawPixmap(s.rect, s.pixmap, QRectF(s.pixmap.rect())); break;
        case DrawnShape::Text: s.laid.draw(painter, s.fill); break;
        }
    }
}

// The outline this clip gives when used as a mask, in its own coordinates.
QPainterPath Clip::drawnArea() const {
    QPainterPath p;
    // With the default odd-even rule, places where two shapes overlap would become holes in the
    // mask.
    p.setFillRule(Qt::WindingFill);
    // With no shapes listed, the clip's own rectangle stands for its area.
    if (m_shapes.empty()) {
        const QRectF r = ownRect();
        if (!r.isEmpty()) p.addRect(r);
    }
    for (const DrawnShape& s : m_shapes) {
        switch (s.kind) {
        case DrawnShape::RoundRect: p.addRoundedRect(s.rect, s.radius, s.radius); break;
        case DrawnShape::Ellipse: p.addEllipse(s.rect); break;
        case DrawnShape::Path: p.addPath(s.path); break;
        // A line encloses no area.
        case DrawnShape::Line: break;
        case DrawnShape::Pixmap:
            p.addRect(
                QRectF(s.rect.topLeft(), s.rect.size().isEmpty() ? QSizeF(s.pixmap.size()) : s.rect.size()));
            break;
        default: p.addRect(s.rect); break;
        }
    }
    // Hidden children are included: setMask() hides the mask clip and with it all it holds, so
    // visibility says nothing here.
    for (Clip* c : children()) p.addPath(c->mapToParent(c->drawnArea()));
    return p;
}

// ---------------------------------------------------------------- mask, colour, glow

void Clip::maskChanged() {
    // Runs on the masked clip. Dropping both values makes shape() build the outline again, and the
    // bounds follow because they include that shape.
    m_maskArea.reset();
    m_maskXf.reset();
    prepareGeometryChange();
    update();
}

void Clip::setMaskRect(const QRectF& r) {
    // A clip has one mask at a time, a rectangle or another clip.
    clearMask();
    prepareGeometryChange();
    m_maskRect = r;
    setFlag(ItemClipsToShape, true);
    setFlag(ItemClipsChildrenToShape, true);
    // Cleared even when nothing has been drawn; clearMask() puts it back for an empty clip.
    setFlag(ItemHasNoContents, false);
    updateCache();
    update();
}

void Clip::setMask(Clip* maskClip) {
    // The previous mask goes first, so passing null just removes it.
    clearMask();
    if (!maskClip) return;
    if (maskClip == this) {
        qWarning() << "Clip::setMask: a clip cannot mask itself:" << name();
        return;
    }
    prepareGeometryChange();
    m_maskClip = maskClip;
    // The link back lets changes inside the mask reach this clip. It has room for one masked clip.
    maskClip->m_maskedBy = this;
    maskClip->watchForMask();
    // The mask lends its outline and is not painted itself.
    maskClip->setVisible(false);
    setFlag(ItemClipsToShape, true);
    setFlag(ItemClipsChildrenToShape, true);
    setFlag(ItemHasNoContents, false);
    updateCache();
    update();
}

void Clip::clearMask() {
    if (!m_maskRect && !m_maskClip) return;
    prepareGeometryChange();
    if (m_maskClip) {
        m_maskClip->m_maskedBy = nullptr;
        // The former mask becomes visible again, whatever it was before it was used.
        m_maskClip->setVisible(true);
    }
    m_maskClip = nullptr;
    m_maskRect.reset();
    setFlag(ItemClipsToShape, false);
    setFlag(ItemClipsChildrenToShape, false);
    setFlag(ItemHasNoContents, m_shapes.empty() && ownRect().isNull());
    updateCache();
    update();
}

// A change deep inside a mask alters the outline of the mask above it, so the whole chain of
// parent clips is searched for masks.
void Clip::touchMaskUsers() {
    for (Clip* c = this; c; c = c->parentClip())
        if (c->m_maskedBy) c->m_maskedBy->maskChanged();
}

// Marks the subtree so that moves, scaling and child changes in it are reported. Other clips are
// spared the walk up their parents on each move.
void Clip::watchForMask() {
    m_watchedForMask = true;
    for (Clip* c : children()) c->watchForMask();
}

QVariant Clip::itemChange(GraphicsItemChange change, const QVariant& value) {
    switch (change) {
    case ItemPositionChange: moving(value.toPointF()); break;
    case ItemSceneChange:
        // At this point scene() is still the old scene, so the clip leaves the stage it is
        // registered with. The new scene arrives below, as the value of the later notification.
        if (m_coversBeneath)
            if (auto* s = qobject_cast<Stage*>(scene())) s->removeCover(this);
        break;
    case ItemSceneHasChanged:
        if (m_coversBeneath)
            if (auto* s = qobject_cast<Stage*>(value.value<QGraphicsScene*>())) s->addCover(this);
        break;
    case ItemPositionHasChanged:
    case ItemTransformHasChanged:
        if (m_watchedForMask) touchMaskUsers();
        break;
    case ItemChildAddedChange:
    case ItemChildRemovedChange:
        if (m_watchedForMask) {
            // A child added after setMask() has not been marked yet, nor has anything inside it.
            if (change == ItemChildAddedChange)
                if (auto* c = dynamic_cast<Clip*>(value.value<QGraphicsItem*>())) c->watchForMask();
            touchMaskUsers();
        }
        break;
    default: break;
    }
    return QGraphicsObject::itemChange(change, value);
}

void Clip::setColorTransform(const ColorTransform& ct) {
    m_colorTransform = ct;
    updateEffect();
}

void Clip::setGlow(const Glow& g) {
    m_glow = g;
    updateEffect();
}

void Clip::clearGlow() {
    m_glow.reset();
    updateEffect();
}

void Clip::updateEffect() {
    // The effect exists only while there is something for it to do, since a clip with one loses
    // its cache. Setting null also deletes the old effect.
    if (m_colorTransform.isIdentity() && !m_glow) {
        setGraphicsEffect(nullptr);
        updateCache();
        return;
    }
    auto* e = dynamic_cast<ClipEffect*>(graphicsEffect());
    if (!e) {
        e = new ClipEffect;
        setGraphicsEffect(e);  // the item owns it
    }
    e->ct = m_colorTransform;
    e->glow = m_glow;
    e->changed();
    // The cache mode depends on whether an effect is present, so it is worked out after the effect
    // is set.
    updateCache();
}

// ---------------------------------------------------------------- timeline

void Clip::extendTo(int frame) {
    // The timeline only grows here; setTotalFrames() can shorten it.
    if (frame > m_totalFrames) m_totalFrames = frame;
}

void Clip::setTotalFrames(int n) {
    m_totalFrames = qMax(1, n);
    // The playhead is pulled back silently: no look is applied and no action runs.
    if (m_frame > m_totalFrames) m_frame = m_totalFrames;
}

// The label of the segment the playhead is in, the last one at or before the frame. With "a" at 1
// and "b" at 5, frame 3 gives "a". Before the first label it is empty.
QString Clip::currentLabel() const {
    auto it = m_frameLabels.upperBound(m_frame);
    if (it == m_frameLabels.begin()) return QString();
    --it;
    return it.value();
}

QString Clip::currentFrameLabel() const { return m_frameLabels.value(m_frame); }

void Clip::addLabel(const QString& label, int frame) {
    if (frame < 1 || label.isEmpty()) {
        qWarning() << "Clip::addLabel: bad label" << label << "at frame" << frame << "in" << name();
        return;
    }
    // Frames start at 1, so 0 means the label is new. A label given again moves, and its old frame
    // is cleared unless another label has taken that frame since. Two labels may share a frame:
    // both can be jumped to, but the later one is reported as current.
    const int old = m_labelFrames.value(label);
    if (old && m_frameLabels.value(old) == label) m_frameLabels.remove(old);
    m_labelFrames.insert(label, frame);
    m_frameLabels.insert(frame, label);
    extendTo(frame);
}

// Returns 0 for an unknown label, which the callers test for.
int Clip::frameOf(const QString& label) const { return m_labelFrames.value(label); }

QStringList Clip::labels() const {
    QList<QPair<int, QString>> all;
    for (auto it = m_labelFrames.cbegin(); it != m_labelFrames.cend(); ++it)
        all.append({it.value(), it.key()});
    // Sorts by frame, then by name for labels on the same frame.
    std::sort(all.begin(), all.end());
    QStringList out;
    for (const auto& p : all) out.append(p.second);
    return out;
}

void Clip::setPlaying(bool on) {
    m_playing = on;
    FrameClock& clock = FrameClock::instance();
    // The id guards against a second subscription, so repeated play() calls do not speed the clip
    // up. A stopped clip costs the clock nothing.
    if (on && !m_tickId) {
        m_tickId = clock.onFrame(this, [this] { tick(); });
    } else if (!on && m_tickId) {
        clock.cancel(m_tickId);
        m_tickId = 0;
    }
}

void Clip::play() { setPlaying(true); }
void Clip::stop() { setPlaying(false); }

// With 10 frames, 0 becomes 1 and 12 becomes 10, each with a warning that names the caller.
int Clip::clampFrame(int frame, const char* what) const {
    if (frame < 1 || frame > m_totalFrames) {
        qWarning("Clip::%s: frame %d outside 1..%d in %s", what, frame, m_totalFrames, qPrintable(name()));
        return qBound(1, frame, m_totalFrames);
    }
    return frame;
}

void Clip::gotoAndPlay(int frame) { doGoto(clampFrame(frame, "gotoAndPlay"), true); }
void Clip::gotoAndStop(int frame) { doGoto(clampFrame(frame, "gotoAndStop"), false); }

// An unknown label changes neither the frame nor whether the clip plays.
void Clip::gotoAndPlay(const QString& label) {
    if (const int f = frameOf(label))
        doGoto(f, true);
    else
        qWarning() << "Clip::gotoAndPlay: no label" << label << "in" << name();
}

void Clip::gotoAndStop(const QString& label) {
    if (const int f = frameOf(label))
        doGoto(f, false);
    else
        qWarning() << "Clip::gotoAndStop: no label" << label << "in" << name();
}

// Stepping also stops the clip. At the last frame it enters that frame again, actions included.
void Clip::nextFrame() { doGoto(qMin(m_frame + 1, m_totalFrames), false); }

void Clip::prevFrame() { doGoto(qMax(m_frame - 1, 1), false); }

void Clip::doGoto(int frame, bool play) {
    // Set before the frame is entered, so that an action there has the last word: gotoAndPlay()
    // onto a frame with addStop() ends up stopped.
    setPlaying(play);
    if (m_dispatchingFrame == frame && m_frame == frame) return;  // asked for by an action of this very frame
    enterFrame(frame);
}

void Clip::tick() {
    // A clip of one frame does not enter it again on each tick; longer clips wrap from the last
    // frame to 1.
    if (!m_playing || m_totalFrames <= 1) return;
    enterFrame(m_frame >= m_totalFrames ? 1 : m_frame + 1);
}

void Clip::enterFrame(int frame) {
    // Actions that jump to frames whose actions jump again nest these calls. The limit ends an
    // endless chain by stopping the clip on the requested frame, without its looks or actions.
    if (m_enterDepth > 32) {
        qWarning() << "Clip: frame actions of" << name() << "keep jumping; stopped at frame" << frame;
        m_frame = frame;
        setPlaying(false);
        return;
    }
    // Looks, signal receivers and actions can delete the clip, and a bare this could not tell.
    QPointer<Clip> self(this);
    m_frame = frame;
    // Every entry takes a new number, so a caller further out can see that a nested jump has
    // replaced its frame. If an action on frame 5 jumps to 9, frame 9 is handled in full inside
    // that call, and the remaining actions of frame 5 are dropped.
    const quint64 serial = ++m_enterSerial;
    // Looks come first, so signal receivers and actions find the children as the frame shows them.
    applySpans(frame, true);
    emit frameEntered(frame);
    if (!self || serial != m_enterSerial) return;
    auto it = m_actions.constFind(frame);
    if (it == m_actions.cend()) return;
    // A copy, because an action may add or clear actions while the list is being run.
    const std::vector<Action> actions = it.value();
    // Kept and put back afterwards, since a nested jump sets it to its own frame. doGoto() uses it
    // to recognise a jump to the frame whose actions are running.
    const int outer = m_dispatchingFrame;
    m_dispatchingFrame = frame;
    ++m_enterDepth;
    const QByteArray where = "frame action of " + name().toUtf8() + " at " + QByteArray::number(frame);
    for (const Action& a : actions) {
        guarded(where.constData(), a);
        if (!self) return;                   // deleted by its own action
        if (serial != m_enterSerial) break;  // the action moved the playhead
    }
    --m_enterDepth;
    m_dispatchingFrame = outer;
}

void Clip::addFrameAction(int frame, Action fn) {
    if (frame < 1 || !fn) {
        qWarning() << "Clip::addFrameAction: bad frame" << frame << "in" << name();
        return;
    }
    // Actions on one frame run in the order they were added. Adding one to the current frame does
    // not run it; it waits for the next entry.
    m_actions[frame].push_back(std::move(fn));
    extendTo(frame);
}

void Clip::addFrameAction(const QString& label, Action fn) {
    if (const int f = frameOf(label))
        addFrameAction(f, std::move(fn));
    else
        qWarning() << "Clip::addFrameAction: no label" << label << "in" << name();
}

void Clip::addStop(int frame) {
    addFrameAction(frame, [this] { stop(); });
}

// Forgets the actions but keeps the timeline's length.
void Clip::clearFrameActions(int frame) { m_actions.remove(frame); }

// ---------------------------------------------------------------- frame looks

Clip* Clip::spanTarget(LookSpan& s, bool warn) {
    // The clip found last time is used again while it is alive, still inside this clip and still
    // named like the last step of the path: "b" for "a.b". A replaced or renamed child is thus
    // looked up afresh.
    Clip* t = s.target.data();
    if (!t || !isAncestorOf(t) || t->objectName() != QStringView(s.path).mid(s.path.lastIndexOf(u'.') + 1)) {
        t = findClip(s.path);
        s.target = t;
    }
    // A missing child is reported once per span, not on every frame.
    if (!t && warn && !s.warned) {
        s.warned = true;
        qWarning() << "Clip: frame look of" << name() << "names a missing child" << s.path;
    }
    return t;
}

void Clip::applySpans(int frame, bool warn) {
    if (m_spans.empty()) return;
    // Visibility: shown when any show span of the child covers the frame.
    QHash<Clip*, bool> shown;
    for (LookSpan& s : m_spans) {
        if (s.kind != LookSpan::Show) continue;
        if (Clip* t = spanTarget(s, warn)) {
            bool& v = shown[t];
            // Spans of the same child add up: with 1..3 and 7..9 it is hidden on frame 5 and shown
            // on frame 8. A child without a show span keeps its visibility.
            v = v || (frame >= s.from && frame <= s.to);
        }
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) it.key()->setVisible(it.value());
    for (LookSpan& s : m_spans) {
        // Outside their span the other looks do nothing, so text, place and opacity stay as last
        // set. Where spans overlap, the one added later wins.
        if (s.kind == LookSpan::Show || frame < s.from || frame > s.to) continue;
        // Progress runs from 0 on the first frame to 1 on the last: frame 15 of 10..20 gives 0.5.
        // A span of one frame stays at 0 and shows the start value, which also avoids a division
        // by zero.
        const qreal t = s.to > s.from ? qreal(frame - s.from) / (s.to - s.from) : 0.0;
        if (s.kind == LookSpan::Fn) {
            guarded("frame look", [&] { s.fn(frame); });
            continue;
        }
        Clip* c = spanTarget(s, warn);
        if (!c) continue;
        switch (s.kind) {
        case LookSpan::Text:
            if (auto* tf = qobject_cast<TextField*>(c))
                tf->setText(s.text);
            else if (warn && !s.warned) {
                s.warned = true;
                qWarning() << "Clip: frame look of" << name() << ":" << s.path << "is not a text field";
            }
            break;
        case LookSpan::Move: c->setPos(s.start + (s.end - s.start) * t); break;
        case LookSpan::Fade: c->setOpacity(s.a0 + (s.a1 - s.a0) * t); break;
        default: break;
        }
    }
}

void Clip::addSpan(LookSpan s) {
    if (s.from < 1 || s.to < s.from) {
        qWarning() << "Clip: bad frame span" << s.from << "-" << s.to << "for" << s.path << "in" << name();
        return;
    }
    extendTo(s.to);
    m_spans.push_back(std::move(s));
    // Takes effect at once if it covers the current frame, without waiting for it to be entered.
    // Missing children are not reported yet, as they may be added later.
    applySpans(m_frame, false);
}

void Clip::showOn(const QString& path, int from, int to) {
    LookSpan s;
    s.kind = LookSpan::Show;
    s.path = path;
    s.from = from;
    s.to = to;
    addSpan(std::move(s));
}

void Clip::textOn(const QString& path, int from, int to, const QString& text) {
    LookSpan s;
    s.kind = LookSpan::Text;
    s.path = path;
    s.from = from;
    s.to = to;
    s.text = text;
    addSpan(std::move(s));
}

void Clip::moveOn(const QString& path, int from, int to, const QPointF& start, const QPointF& end) {
    LookSpan s;
    s.kind = LookSpan::Move;
    s.path = path;
    s.from = from;
    s.to = to;
    s.start = start;
    s.end = end;
    addSpan(std::move(s));
}

void Clip::fadeOn(const QString& path, int from, int to, qreal a0, qreal a1) {
    LookSpan s;
    s.kind = LookSpan::Fade;
    s.path = path;
    s.from = from;
    s.to = to;
    s.a0 = a0;
    s.a1 = a1;
    addSpan(std::move(s));
}

// The function receives the frame number and may run within this very call. It has no target path,
// so it finds its own children.
void Clip::lookOn(int from, int to, std::function<void(int)> fn) {
    if (!fn) return;
    LookSpan s;
    s.kind = LookSpan::Fn;
    s.from = from;
    s.to = to;
    s.fn = std::move(fn);
    addSpan(std::move(s));
}

// Sets the current frame's looks again, for instance after children were replaced, without
// emitting the signal or running actions.
void Clip::applyLook() { applySpans(m_frame, true); }

}  // namespace lt
