#include "support/stage/stagefixture.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

namespace lt::test {

namespace {
const QString kMissing = QStringLiteral("<missing>");
}

ManualClock::ManualClock() {
    clock().setManual(true);
    clock().clear();
}

ManualClock::~ManualClock() {
    clock().runLater();
    clock().clear();
}

Clip* clipAt(const Clip* root, const QString& path) {
    Clip* c = root ? root->findClip(path) : nullptr;
    if (!c)
        qWarning() << "stage fixture: no clip" << path << "under" << (root ? root->name() : QString("null"));
    return c;
}

QString labelAt(const Clip* root, const QString& path) {
    const Clip* c = clipAt(root, path);
    return c ? c->currentLabel() : kMissing;
}

int frameAt(const Clip* root, const QString& path) {
    const Clip* c = clipAt(root, path);
    return c ? c->currentFrame() : 0;
}

QString textAt(const Clip* root, const QString& path) {
    const Clip* c = clipAt(root, path);
    if (!c) return kMissing;
    if (auto* t = qobject_cast<const TextField*>(c)) return t->text();
    if (auto* l = qobject_cast<const Label*>(c)) return l->text();
    if (auto* i = qobject_cast<const TextInput*>(c)) return i->text();
    if (auto* b = qobject_cast<const PushButton*>(c)) return b->label();
    if (auto* cb = qobject_cast<const ComboBox*>(c)) return cb->selectedLabel();
    return shownTexts(c).join(QLatin1Char(' '));
}

bool shownAt(const Clip* root, const QString& path) {
    const Clip* c = root ? root->findClip(path) : nullptr;
    return c && isShown(c);
}

static void collectTexts(const Clip* c, QStringList& out) {
    if (!c->isVisible()) return;
    if (auto* t = qobject_cast<const TextField*>(c))
        if (!t->text().isEmpty()) out.append(t->text());
    for (const Clip* k : c->children()) collectTexts(k, out);
}

QStringList shownTexts(const Clip* clip) {
    QStringList out;
    if (clip && isShown(clip)) collectTexts(clip, out);
    return out;
}

bool clickAt(const Clip* root, const QString& path) {
    Clip* c = clipAt(root, path);
    if (auto* b = qobject_cast<Button*>(c)) return b->click();
    if (auto* p = qobject_cast<PushButton*>(c)) return p->click();
    if (c) qWarning() << "stage fixture:" << path << "is not a button";
    return false;
}

void mouseClick(StageView* view, const QPointF& designPoint) {
    const QPoint p = view->mapFromScene(designPoint);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
}

QImage renderStage(Stage* stage, qreal scale) {
    const QSize size(qRound(Stage::kWidth * scale), qRound(Stage::kHeight * scale));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    stage->render(&p, QRectF(QPointF(0, 0), QSizeF(size)), Stage::designRect());
    return img;
}

QImage renderClip(Clip* clip) {
    if (!clip) return QImage();
    QGraphicsScene temp;
    QGraphicsScene* scene = clip->scene();
    QGraphicsItem* oldParent = clip->parentItem();
    const bool borrowed = !scene;
    if (borrowed) {
        temp.addItem(clip);
        scene = &temp;
    }
    const QRectF r = clip->mapRectToScene(clip->contentRect()).adjusted(-2, -2, 2, 2);
    QImage img(r.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        scene->render(&p, QRectF(QPointF(0, 0), QSizeF(img.size())), r);
    }
    if (borrowed) {
        temp.removeItem(clip);
        if (oldParent) clip->setParentItem(oldParent);
    }
    return img;
}

QString savePng(const QImage& image, const QString& name) {
    QString path = name;
    if (!QFileInfo(name).isAbsolute()) path = QStringLiteral(LT_BINARY_DIR "/shots/") + name;
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) path += QLatin1String(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        qWarning() << "stage fixture: could not save" << path;
        return QString();
    }
    return path;
}

bool PaintCounter::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::Paint) {
        ++paints;
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += qint64(r.width()) * r.height();
    }
    return false;
}

}  // namespace lt::test
