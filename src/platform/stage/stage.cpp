/*
 * Holds the design surface as a graphics scene and shows it scaled to the window. Clips hang under
 * one root clip, which the scene owns. On a background paint the view asks the scene which device
 * pixels opaque covers will fill, and puts its brush only on the rest. A resize of the view
 * recomputes the scale. Whether Tab may move focus is one flag kept in the stage, which both view
 * and scene test before they pass a key on.
 */
#include "platform/stage/stage.h"

#include "platform/stage/clip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace lt {

namespace {
bool isTabKey(QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Tab || k == Qt::Key_Backtab;
}
}  // namespace

Stage::Stage(QObject* parent) : QGraphicsScene(parent) {
    setSceneRect(designRect());
    setItemIndexMethod(QGraphicsScene::NoIndex);  // clips move and animate all the time
    m_root = new Clip(QStringLiteral("root"));
    addItem(m_root);
}

Stage::~Stage() {
    // The scene deletes its items; the root (and the whole display list) goes with it.
}

void Stage::setSurfaceColor(const QColor& c) {
    m_surface = c;
    update();
}

bool Stage::event(QEvent* e) {
    // Taken ahead of the base class, press and release alike, so that neither its focus handling
    // nor an item sees the key.
    if (!m_tabFocus && isTabKey(e)) {
        e->accept();
        return true;
    }
    return QGraphicsScene::event(e);
}

void Stage::keyPressEvent(QKeyEvent* e) {
    if (!m_tabFocus && isTabKey(e)) {
        e->accept();
        return;
    }
    QGraphicsScene::keyPressEvent(e);
}

void Stage::addCover(Clip* clip) {
    // The list holds weak pointers: a clip deleted without removeCover() leaves a null entry,
    // which is dropped here. Adding a clip twice keeps one entry.
    m_covers.removeAll(nullptr);
    if (clip && !m_covers.contains(clip)) m_covers.append(clip);
}

void Stage::removeCover(Clip* clip) {
    m_covers.removeAll(clip);
    m_covers.removeAll(nullptr);
}

// Adds up the covers one by one. A doubtful cover is left out, which costs only some extra
// background fill; counting it wrongly would leave pixels unpainted.
QRegion Stage::coveredRegion(const QTransform& sceneToDevice) const {
    QRegion covered;
    for (const QPointer<Clip>& c : m_covers) {
        if (!c || c->scene() != this || (c->flags() & QGraphicsItem::ItemClipsToShape)) continue;
        const QRectF own = c->opaqueRect();
        if (own.isEmpty() || c->effectiveOpacity() < 1) continue;
        bool whole = true;
        // Walks from the cover up to its topmost ancestor. Clipping children is allowed on the
        // cover itself, since that does not cut its own drawing, but on an ancestor it might.
        for (const QGraphicsItem* p = c; p && whole; p = p->parentItem())
            whole = p->isVisible() && !p->graphicsEffect() &&
                    (p == c || !(p->flags() & QGraphicsItem::ItemClipsChildrenToShape));
        if (!whole) continue;
        const QTransform xf = c->sceneTransform() * sceneToDevice;
        // Move and scale keep a rectangle a rectangle; with rotation or shear, mapRect() would
        // give a bounding box larger than what is painted.
        if (xf.type() > QTransform::TxScale) continue;
        // Only the pixels it covers whole.
        const QRectF r = xf.mapRect(own);
        // Edges round inwards. A span from 10.3 to 20.7 gives 11 and 20, so pixels 11 to 19 count
        // as covered and the two partly painted ones do not.
        const QPoint tl(int(std::ceil(r.left())), int(std::ceil(r.top())));
        const QPoint br(int(std::floor(r.right())), int(std::floor(r.bottom())));
        // QRect takes its bottom right corner as inclusive, hence the step back by one. A cover
        // less than a whole pixel wide or high adds nothing.
        if (br.x() > tl.x() && br.y() > tl.y()) covered += QRect(tl, br - QPoint(1, 1));
    }
    return covered;
}

void Stage::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, Qt::black);
    painter->fillRect(rect & designRect(), m_surface);
}

StageView::StageView(Stage* stage, QWidget* parent) : QGraphicsView(stage, parent), m_stage(stage) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // With an anchor the view would scroll by itself when the transform changes; here its position
    // comes from the alignment alone.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Only what changed is painted again; every item's bounds cover all it draws.
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setContextMenuPolicy(Qt::NoContextMenu);
    setBackgroundBrush(Qt::black);
    // The view fills what it shows itself (background, then items): the widget's own fill beneath
    // it would only be painted over.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setSceneRect(Stage::designRect());
    refit();
}

void StageView::drawBackground(QPainter* painter, const QRectF& rect) {
    // Without a brush the base class hands the background to the scene, so covers are left out of
    // account only when the view fills it itself.
    const QRegion covered = m_stage && backgroundBrush().style() != Qt::NoBrush
                                ? m_stage->coveredRegion(painter->worldTransform())
                                : QRegion();
    if (covered.isEmpty()) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // The exposed area rounds outwards while covers round inwards, so no pixel on a border is
    // missed by both.
    const QRegion bare = QRegion(painter->worldTransform().mapRect(rect).toAlignedRect()) - covered;
    painter->save();
    // The region is already in device pixels; the painter's transform would scale it a second
    // time.
    painter->resetTransform();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& r : bare) painter->fillRect(r, backgroundBrush());
    painter->restore();
}

qreal StageView::fitScale(const QSize& viewport) {
    const qreal s = qMin(viewport.width() / Stage::kWidth, viewport.height() / Stage::kHeight);
    // An empty viewport would give scale 0, a transform that cannot be inverted to map points back
    // to the scene.
    return s > 0 ? s : 1e-3;
}

QTransform StageView::fitTransform(const QSize& viewport) {
    const qreal s = fitScale(viewport);
    const qreal dx = (viewport.width() - Stage::kWidth * s) / 2;
    // A 1400 x 700 viewport has scale 1 and offset 200; an 800 x 700 one has scale 0.8 and offset
    // 0. The lower bound matters for a viewport of no width, where the fallback scale gives -0.5.
    return QTransform(s, 0, 0, s, qMax<qreal>(0, dx), 0);
}

void StageView::refit() {
    const qreal s = fitScale(viewport()->size());
    // Scale only: the view's own alignment does the centring, and the offset of fitTransform()
    // would come on top of it.
    setTransform(QTransform::fromScale(s, s));
}

void StageView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    refit();
}

void StageView::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();  // no menu of our own, and none of the widgets on the stage
}

void StageView::setTabFocusEnabled(bool on) {
    if (m_stage) m_stage->setTabFocusEnabled(on);
}

bool StageView::tabFocusEnabled() const { return !m_stage || m_stage->tabFocusEnabled(); }

bool StageView::focusNextPrevChild(bool next) {
    if (!tabFocusEnabled()) return true;  // swallowed: focus stays where it is
    return QGraphicsView::focusNextPrevChild(next);
}

void StageView::keyPressEvent(QKeyEvent* event) {
    if (!tabFocusEnabled() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void StageView::setFullScreen(bool on) {
    QWidget* w = window();
    if (on)
        w->showFullScreen();
    else
        w->showNormal();
}

bool StageView::windowFullScreen() const { return window()->isFullScreen(); }

}  // namespace lt
