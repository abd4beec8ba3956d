// The view paints only what changed. After each change the window as painted (grabbed from the
// screen, so marks left by a partial paint stay visible) must equal the same scene painted afresh.
#include "support/stage/stagefixture.h"

#include "platform/stage/clip.h"
#include "platform/stage/stage.h"
#include "platform/stage/textfield.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace lt;

namespace {

// Counts paints of the viewport and the area they covered.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 area = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                area += qint64(r.width()) * r.height();
        }
        return false;
    }
};

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

QImage painted(StageView& view) {
    settle();
    return view.screen()->grabWindow(view.window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paintedAfresh(StageView& view) {
    view.viewport()->repaint();
    return painted(view);
}

int differingPixels(const QImage& a, const QImage& b, QRect* where) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] != lb[x]) {
                ++n;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    *where = box;
    return n;
}

}  // namespace

class TestRedraw : public QObject {
    Q_OBJECT
private slots:
    void noStaleMarks();
    void smallChangePaintsLittle();
};

void TestRedraw::noStaleMarks() {
    test::ManualClock clock;
    Stage stage;
    stage.setSurfaceColor(QColor("#1d3b2a"));
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    Clip* root = stage.root();
    auto* panel = new Clip("panel", root);
    panel->drawRoundRect(QRectF(0, 0, 400, 220), 12, QColor("#2b4d7a"), QColor("#ffffff"), 3);
    panel->setPos(40, 40);
    auto* title = new TextField("title", panel);
    title->setStyle("#ffee88", 22, true, Qt::AlignCenter, 120);  // overflows its box on both sides
    title->setText(QStringLiteral("百家樂 Baccarat table 12"));
    title->setPos(140, 10);
    auto* note = new TextField("note", root);
    note->setStyle("#ffffff", 16);
    note->setText(QStringLiteral("first line\nsecond, longer line"));
    note->setPos(520, 60);
    auto* mover = new Clip("mover", root);
    mover->drawEllipse(QRectF(-20, -20, 40, 40), QColor("#cc3333"), QColor("#000000"), 4);
    mover->setPos(100, 400);
    auto* art = new Clip("art", root);
    art->drawText(QRectF(0, 0, 60, 20), QStringLiteral("漏出的靜態文字 static text"), QColor("#88ff88"), 18,
                  true, Qt::AlignLeft | Qt::AlignTop);
    art->setPos(600, 300);
    auto* masked = new Clip("masked", root);
    masked->drawRect(QRectF(0, 0, 200, 120), QColor("#aa66cc"));
    masked->setMaskRect(QRectF(0, 0, 100, 60));
    masked->setPos(700, 450);
    auto* glowing = new Clip("glowing", root);
    glowing->drawRect(QRectF(0, 0, 80, 30), QColor("#ffaa00"));
    glowing->setPos(300, 550);
    // Art painted from a device cache, with a text of its own that changes.
    auto* cached = new Clip("cached", root);
    cached->drawRoundRect(QRectF(0, 0, 220, 90), 10, QColor("#335533"), QColor("#ddddaa"), 2);
    cached->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    cached->setPos(760, 120);
    auto* cachedText = new TextField("cachedText", cached);
    cachedText->setStyle("#ffffff", 18);
    cachedText->setText(QStringLiteral("Round 12"));
    cachedText->setPos(10, 30);
    // A strip whose text scrolls under a mask clip made of parts, as the marquee does.
    auto* stripMask = new Clip("stripMask", root);
    (new Clip("left", stripMask))->drawRect(QRectF(0, 0, 150, 30), QColor("#ffffff"));
    stripMask->setPos(60, 300);
    auto* scroller = new Clip("scroller", root);
    auto* scrolled = new TextField("scrolled", scroller);
    scrolled->setStyle("#f2d479", 18);
    scrolled->setText(QStringLiteral("歡迎 welcome to the tables, a long line that runs beyond the strip"));
    scroller->setPos(60, 302);
    scroller->setMask(stripMask);
    // A plate that clips its cells to its grid.
    auto* plate = new Clip("plate", root);
    plate->drawRect(QRectF(0, 0, 120, 60), QColor("#f7f3e8"), QColor("#cfc6ae"), 1);
    plate->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    plate->setPos(520, 180);
    auto* cell = new Clip("cell", plate);
    cell->setPos(10, 10);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"first paint", [] {}},
        {"text grows",
         [&] { title->setText(QStringLiteral("百家樂 Baccarat table 12 — 最低 10 最高 5000")); }},
        {"text shrinks", [&] { title->setText(QStringLiteral("B")); }},
        {"lines drop", [&] { note->setText(QStringLiteral("one")); }},
        {"alignment",
         [&] {
             title->setText(QStringLiteral("wider than the box"));
             title->setAlignment(Qt::AlignRight);
         }},
        {"colour", [&] { note->setColor("#ff0000"); }},
        {"font size", [&] { note->setFontSize(30); }},
        {"move", [&] { mover->setPos(420, 620); }},
        {"move again", [&] { mover->setPos(430, 625); }},
        {"scale", [&] { mover->setScaleXY(2.5, 0.5); }},
        {"parent moves", [&] { panel->setPos(60, 200); }},
        {"hide", [&] { panel->setVisible(false); }},
        {"show", [&] { panel->setVisible(true); }},
        {"alpha", [&] { panel->setAlpha(0.4); }},
        {"redraw art",
         [&] {
             art->clearDrawing();
             art->drawRect(QRectF(0, 0, 30, 30), QColor("#ffffff"));
         }},
        {"mask grows", [&] { masked->setMaskRect(QRectF(0, 0, 200, 120)); }},
        {"mask shrinks", [&] { masked->setMaskRect(QRectF(50, 50, 20, 20)); }},
        {"unmask", [&] { masked->clearMask(); }},
        {"glow on",
         [&] {
             glowing->setGlow(Glow{QColor(255, 255, 0), 8, 2});
         }},
        {"glow moves", [&] { glowing->setPos(320, 500); }},
        {"glow off", [&] { glowing->clearGlow(); }},
        {"restack", [&] { root->setChildIndex(mover, 0); }},
        {"remove", [&] { delete root->removeChild(note); }},
        {"surface", [&] { stage.setSurfaceColor(QColor("#402020")); }},
        {"cached art's text", [&] { cachedText->setText(QStringLiteral("局 13, a longer text")); }},
        {"cached art moves", [&] { cached->setPos(740, 140); }},
        {"masked text scrolls", [&] { scroller->setX(scroller->x() - 40); }},
        {"masked text scrolls on", [&] { scroller->setX(scroller->x() - 40); }},
        {"mask gains a part",
         [&] { (new Clip("right", stripMask))->drawRect(QRectF(200, 0, 120, 30), QColor("#fff")); }},
        {"mask part moves", [&] { stripMask->child("left")->setPos(30, 0); }},
        {"masked text scrolls back", [&] { scroller->setX(60); }},
        {"cell drawn",
         [&] { cell->drawEllipse(QRectF(-8, -8, 16, 16), QColor("#d0312d"), QColor("#ffffff"), 1); }},
        {"cell redrawn",
         [&] {
             cell->clearDrawing();
             cell->drawEllipse(QRectF(-6, -6, 12, 12), QColor("#1f6fd0"));
         }},
        {"cell moves", [&] { cell->setPos(60, 30); }},
    };
    for (const Step& s : steps) {
        s.change();
        const QImage now = painted(view);
        const QImage fresh = paintedAfresh(view);
        QRect where;
        const int n = differingPixels(now, fresh, &where);
        if (n != 0) {
            test::savePng(now, QStringLiteral("redraw-painted"));
            test::savePng(fresh, QStringLiteral("redraw-fresh"));
        }
        QVERIFY2(n == 0, qPrintable(QStringLiteral("after \"%1\": %2 stale pixels in %3,%4 %5x%6")
                                        .arg(s.what)
                                        .arg(n)
                                        .arg(where.x())
                                        .arg(where.y())
                                        .arg(where.width())
                                        .arg(where.height())));
    }
}

void TestRedraw::smallChangePaintsLittle() {
    test::ManualClock clock;
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* field = new TextField("field", stage.root());
    field->setStyle("#ffffff", 14);
    field->setText("0");
    field->setPos(10, 10);
    settle();
    PaintCounter counter;
    view.viewport()->installEventFilter(&counter);
    field->setText("1");
    settle();
    QVERIFY(counter.paints >= 1);
    QVERIFY2(counter.area < 1000 * 700 / 50, qPrintable(QString::number(counter.area)));
}

QTEST_MAIN(TestRedraw)
#include "test_redraw.moc"
