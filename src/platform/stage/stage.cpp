#include "platform/stage/stage.h"

#include "platform/stage/clip.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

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

void Stage::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, Qt::black);
    painter->fillRect(rect & designRect(), m_surface);
}

StageView::StageView(Stage* stage, QWidget* parent) : QGraphicsView(stage, parent), m_stage(stage) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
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

qreal StageView::fitScale(const QSize& viewport) {
    const qreal s = qMin(viewport.width() / Stage::kWidth, viewport.height() / Stage::kHeight);
    return s > 0 ? s : 1e-3;
}

QTransform StageView::fitTransform(const QSize& viewport) {
    const qreal s = fitScale(viewport);
    const qreal dx = (viewport.width() - Stage::kWidth * s) / 2;
    return QTransform(s, 0, 0, s, qMax<qreal>(0, dx), 0);
}

void StageView::refit() {
    const qreal s = fitScale(viewport()->size());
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
