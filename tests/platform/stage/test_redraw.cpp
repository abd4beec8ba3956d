// The view paints only what changed. After each change the window as painted (grabbed from the
// screen, so marks left by a partial paint stay visible) must equal the same scene painted afresh,
// every item's device picture made again.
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

// Checks partial repaints in two ways: by pixels and by the amount of painting done. For the
// pixels, a scene is built, one change at a time is applied, the window is grabbed as it stands,
// then everything is painted again and grabbed as the reference. The first grab has to come before
// the fresh paint, which would wipe out the marks being looked for. For the amount, a clip counts
// its own paint calls and an event filter adds up the painted area. Each change needs its events
// run before anything is grabbed or counted.
void settle() {
    // Handling one event can post another, such as an item's update that leads to a paint of the
    // viewport, so a single pass could return before the window is up to date.
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

QImage painted(StageView& view) {
    settle();
    // Grabbing the window does not make the view paint, unlike render. RGB32 gives four bytes a
    // pixel, which the comparison relies on when it reads rows as QRgb.
    return view.screen()->grabWindow(view.window()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Painted again whole, every item's device picture (and every glow) made again from its look.
QImage paintedAfresh(StageView& view) {
    for (QGraphicsItem* i : view.scene()->items()) {
        // For an item with a cache mode, update() marks its whole cached picture as out of date,
        // so the next paint draws it again.
        i->update();
        // Setting the clip's own glow once more has it made anew. Items that are not Clips give a
        // null cast and are passed over.
        if (auto* c = qobject_cast<Clip*>(i->toGraphicsObject()); c && c->glow()) c->setGlow(*c->glow());
    }
    settle();
    // The settle before this lets the queued updates take effect; repaint() then paints the whole
    // viewport at once, without waiting for the event loop.
    view.viewport()->repaint();
    return painted(view);
}

// Counts the pixels that differ and puts their bounding box in where: differences at 3,4 and 10,6
// give 3,4 8x3. Images of unequal size give -1 and leave where untouched, so callers must test for
// a result other than 0, not above 0.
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
                // The box starts as a null rectangle, which a union ignores, so the first
                // differing pixel alone sets it.
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    *where = box;
    return n;
}

// A picture that changes on every arrival and is painted afresh each time, as the video is.
class Picture : public Clip {
public:
    Picture(QSize size, Clip* parent) : Clip("picture", parent), size_(size) {
        // Qt does not call paint() for an item that has this flag, so it must be off for the image
        // to appear.
        setFlag(ItemHasNoContents, false);
        setCoversBeneath(true);
        // Gives image_ its content before the first paint.
        arrive(0);
    }
    // A picture with see-through parts when translucent.
    void arrive(int n, bool translucent = false) {
        // The format also decides what opaqueRect() reports: RGB32 has no alpha channel and counts
        // as opaque, the premultiplied format does not.
        QImage img(size_, translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            // Red moves by 7 and green by 13 with each n, so no pixel keeps its colour from one
            // arrival to the next: the top left goes from 0,0,0 to 7,13,40. When translucent,
            // every other 16-pixel square is empty, the one at 0,0 being filled and the one at
            // 16,0 clear.
            for (int x = 0; x < img.width(); ++x)
                line[x] = translucent && (x / 16 + y / 16) % 2
                              ? qRgba(0, 0, 0, 0)
                              : qRgb((x + 7 * n) & 255, (y + 13 * n) & 255, 40 * n & 255);
        }
        image_ = img;
        update();
    }
    // The image goes on last, over whatever the base class paints.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
        Clip::paint(painter, option, widget);
        painter->drawImage(ownRect(), image_);
    }
    // The area in which nothing beneath can show. It must be empty once the image has see-through
    // parts, or the background behind the clear squares could be left out.
    QRectF opaqueRect() const override { return image_.hasAlphaChannel() ? QRectF() : ownRect(); }

protected:
    QRectF ownRect() const override { return QRectF(QPointF(0, 0), QSizeF(size_)); }
    // Each arrival replaces the whole image, so a kept copy would be out of date by the next one.
    bool paintsFromCache() const override { return false; }

private:
    QSize size_;
    QImage image_;
};

// Drawn art that counts how often its drawing is painted.
class CountedArt : public Clip {
public:
    using Clip::Clip;
    int paints = 0;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override {
        // A paint served from the item's cached picture does not come through here, so the count
        // rises just when the drawing itself is run.
        ++paints;
        Clip::paint(painter, option, widget);
    }
};

// Compares the window as painted with a fresh paint after each step; fails naming the step.
void checkSteps(StageView& view, const std::vector<std::pair<const char*, std::function<void()>>>& steps) {
    for (const auto& [what, change] : steps) {
        change();
        // Taken before the fresh paint, which also leaves a clean window behind, so a mark is
        // blamed on the step that made it and not on a later one.
        const QImage now = painted(view);
        const QImage fresh = paintedAfresh(view);
        QRect where;
        const int n = differingPixels(now, fresh, &where);
        // Saved ahead of the check because QVERIFY2 returns from this function on failure and the
        // remaining steps are not run.
        if (n != 0) {
            test::savePng(now, QStringLiteral("redraw-painted"));
            test::savePng(fresh, QStringLiteral("redraw-fresh"));
        }
        QVERIFY2(n == 0, qPrintable(QStringLiteral("after \"%1\": %2 stale pixels in %3,%4 %5x%6")
                                        .arg(what)
                                        .arg(n)
                                        .arg(where.x())
                                        .arg(where.y())
                                        .arg(where.width())
                                        .arg(where.height())));
        // Painted into a marked image, the view leaves no pixel out (a cover that hides the background
        // only where it paints).
        QImage marked(view.viewport()->size(), QImage::Format_RGB32);
        // Magenta stands in for old content: a pixel the view fails to paint keeps it and differs
        // from the fresh grab.
        marked.fill(QColor(255, 0, 255));
        view.viewport()->render(&marked);
        // The fresh grab serves as reference again, so the viewport and the window must be the
        // same size; otherwise the comparison gives -1 and the step fails.
        const int m = differingPixels(marked, fresh, &where);
        if (m != 0) test::savePng(marked, QStringLiteral("redraw-marked"));
        QVERIFY2(m == 0, qPrintable(QStringLiteral("after \"%1\": %2 pixels left unpainted in %3,%4 %5x%6")
                                        .arg(what)
                                        .arg(m)
                                        .arg(where.x())
                                        .arg(where.y())
                                        .arg(where.width())
                                        .arg(where.height())));
    }
}

}  // namespace

class TestRedraw : public QObject {
    Q_OBJECT
private slots:
    void noStaleMarks();
    void pictureUnderArt();
    void artPaintsFromItsPicture();
    void smallChangePaintsLittle();
};

// Builds one scene with a clip or text for each kind of change, then runs the changes in order on
// that same scene. Each step starts from what the earlier ones left.
void TestRedraw::noStaleMarks() {
    test::ManualClock clock;
    Stage stage;
    stage.setSurfaceColor(QColor("#1d3b2a"));
    // Locals are destroyed in reverse order, so the view goes before the stage it shows.
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    // The comparison reads the screen, which has nothing of the view to offer until the window is
    // exposed.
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
    // The text is longer than its 60 by 20 box, so the box alone does not tell how far its marks
    // may reach.
    art->drawText(QRectF(0, 0, 60, 20), QStringLiteral("漏出的靜態文字 static text"), QColor("#88ff88"), 18,
                  true, Qt::AlignLeft | Qt::AlignTop);
    art->setPos(600, 300);
    auto* masked = new Clip("masked", root);
    masked->drawRect(QRectF(0, 0, 200, 120), QColor("#aa66cc"));
    // Half the width and height show at first. Later steps open the mask to the full 200 by 120,
    // then cut it to a 20 by 20 square, so art must both appear and vanish without being redrawn.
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
    // The mask is a sibling of the scroller, not its child, so it stays in place while the text
    // slides from x 60 to 20 and on to -20.
    scroller->setMask(stripMask);
    // A plate that clips its cells to its grid.
    auto* plate = new Clip("plate", root);
    plate->drawRect(QRectF(0, 0, 120, 60), QColor("#f7f3e8"), QColor("#cfc6ae"), 1);
    plate->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    plate->setPos(520, 180);
    auto* cell = new Clip("cell", plate);
    // The cell has no drawing yet. The step that gives it one makes it grow from nothing.
    cell->setPos(10, 10);

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The order matters: the step that removes the note deletes it, so no later step may touch
    // note. The lambdas hold the scene's pointers by reference and must run while these locals
    // exist.
    const std::vector<Step> steps = {
        {"first paint", [] {}},
        {"text grows",
         [&] { title->setText(QStringLiteral("百家樂 Baccarat table 12 — 最低 10 最高 5000")); }},
        {"text shrinks", [&] { title->setText(QStringLiteral("B")); }},
        {"lines drop", [&] { note->setText(QStringLiteral("one")); }},
        {"alignment",
         [&] {
             // Text and alignment change within one step, so a single settle has to clear the old
             // extent and paint the new one.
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
             // The new square is much narrower than the old text, and the space the text leaves
             // has to be painted too.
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
             // The radius shrinks from 8 to 6 and the outline goes, so a ring of the plate must
             // show again around the smaller circle.
             cell->drawEllipse(QRectF(-6, -6, 12, 12), QColor("#1f6fd0"));
         }},
        {"cell moves", [&] { cell->setPos(60, 30); }},
    };
    // The same comparison as checkSteps, without its second check on a marked image.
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

// New pictures arrive under a highlighted spot, a flashing spot, a chip stack and a notice, while each
// of those changes too.
void TestRedraw::pictureUnderArt() {
    // Alternates changes to the art with new pictures beneath it, so art kept from an earlier
    // paint has to be laid correctly over pixels that have all changed.
    test::ManualClock clock;
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    Clip* root = stage.root();
    auto* picture = new Picture(QSize(800, 480), root);
    // The picture spans 1.9 to 481.9 down, so it covers a tenth of pixel row 1 and nine tenths of
    // row 481. What lies beneath must still be painted in such rows.
    picture->setPos(-2, 1.9);  // where the card tables put their pane
    auto spot = [&](const char* name, QRectF r, const char* fill) {
        auto* c = new Clip(name, root);
        // The fills passed in start with alpha 80 in hex, about half, so the picture shows through
        // the spot and stale pixels beneath it would be seen.
        c->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 8, QColor(fill), QColor(255, 236, 170, 220),
                         1.5);
        auto* label = new TextField("label", c);
        label->setStyle("#ffffff", 18, true, Qt::AlignCenter, r.width());
        label->setText(QStringLiteral("莊 Banker"));
        // The label's name is what a later step uses to change the text through the spot.
        label->setPos(0, r.height() / 2 - 12);
        c->setPos(r.topLeft());
        return c;
    };
    // Backdrops beyond the view, over the picture and beside it: painted shape by shape, only those
    // that meet what is painted.
    auto* backdrop = new Clip("backdrop", root);
    backdrop->drawRect(QRectF(0, 0, 516, 30), QColor(0, 0, 0, 150));
    backdrop->drawLine(QPointF(516, 0), QPointF(516, 121), QColor("#d4af37"), 1);
    backdrop->drawRect(QRectF(800, 0, 200, 480), QColor("#10202c"));
    backdrop->drawLine(QPointF(0, 480), QPointF(1000, 480), QColor("#d4af37"), 1);
    // Runs from -0.5 to 1000.5 across and down to 700.5, past the view's left, right and bottom
    // edges, and overlaps the last rows of the picture.
    backdrop->drawRect(QRectF(-0.5, 480.5, 1001, 220), QColor("#0c1a26"));
    backdrop->drawText(QRectF(300, 470, 200, 20), QStringLiteral("百家樂 Baccarat"), QColor("#d4af37"), 14,
                       true);
    // One spot lies at a fraction of a pixel and the other on whole pixels, so both placements are
    // compared.
    Clip* highlighted = spot("highlighted", QRectF(40.5, 300.25, 140, 80), "#803a6ea5");
    Clip* flashing = spot("flashing", QRectF(200, 300, 140, 80), "#80a53a3a");
    auto* ring = new Clip("ring", flashing);
    // The ring starts 1 pixel outside the 140 by 80 spot on each side, so hiding it must also
    // repaint beyond the spot's own rectangle.
    ring->drawRoundRect(QRectF(-1, -1, 142, 82), 9, QColor(), QColor("#ffd84a"), 3.5);
    auto* stack = new Clip("stack", root);
    stack->setPos(420, 330);
    // Chip i sits 4.5 higher than the one before and shows 100 * (i + 1). The loop makes 100, 200
    // and 300; a later step adds chip 3, with 400 at y -13.5.
    auto addChip = [&](int i) {
        auto* chip = new Clip(QStringLiteral("chip%1").arg(i), stack);
        chip->drawEllipse(QRectF(-16, -8, 32, 16), QColor("#c0392b"), QColor("#ffffff"), 1.5);
        auto* t = new TextField("value", chip);
        t->setStyle("#ffffff", 10, true, Qt::AlignCenter, 32);
        t->setText(QString::number(100 * (i + 1)));
        t->setPos(-16, -7);
        chip->setPos(0, -4.5 * i);
    };
    for (int i = 0; i < 3; ++i) addChip(i);
    auto* notice = new Clip("notice", root);
    // Drawn around its own origin, so at 400,200 it covers 210 to 590 across and 145 to 255 down,
    // wholly over the picture.
    notice->drawRoundRect(QRectF(-190, -55, 380, 110), 14, QColor("#0d4d2a"), QColor("#7dffb0"), 2);
    auto* message = new TextField("message", notice);
    message->setStyle("#ffffff", 20, true, Qt::AlignHCenter, 352);
    message->setText(QStringLiteral("下注成功 Bet accepted"));
    message->setPos(-176, -14);
    notice->setPos(400, 200);
    // Hidden for the first steps, so its first paint comes when a step shows it.
    notice->setVisible(false);

    int n = 0;
    // Every copy of this lambda in the steps shares n by reference, so each arrival gets a new
    // number and a different image.
    auto arrive = [&] { picture->arrive(++n); };
    // Removing the picture must stay the last step, as it deletes the clip that arrive and the
    // other picture steps use.
    checkSteps(view, {
                         {"first paint", [] {}},
                         {"picture", arrive},
                         {"spot highlighted",
                          [&] {
                              highlighted->setGlow(Glow{QColor(255, 230, 110), 6, 2});
                          }},
                         {"picture under the highlight", arrive},
                         {"picture under the highlight again", arrive},
                         {"highlight's text", [&] { highlighted->setTextOf("label", "閒 Player"); }},
                         {"picture under the new text", arrive},
                         {"flash off", [&] { ring->setVisible(false); }},
                         {"picture under the flash", arrive},
                         {"flash on", [&] { ring->setVisible(true); }},
                         {"flash dims", [&] { flashing->setAlpha(0.5); }},
                         {"picture under the dimmed flash", arrive},
                         {"chip added", [&] { addChip(3); }},
                         {"picture under the stack", arrive},
                         {"stack moves", [&] { stack->setPos(430.5, 335.25); }},
                         {"picture under the moved stack", arrive},
                         {"notice shows", [&] { notice->setVisible(true); }},
                         {"picture under the notice", arrive},
                         {"notice fades", [&] { notice->setAlpha(0.4); }},
                         {"picture under the fading notice", arrive},
                         {"notice text", [&] { message->setText(QStringLiteral("本局無效 Round void")); }},
                         {"picture under the new notice text", arrive},
                         {"highlight off", [&] { highlighted->clearGlow(); }},
                         {"picture after the highlight", arrive},
                         {"notice hides", [&] { notice->setVisible(false); }},
                         {"picture alone", arrive},
                         {"backdrop's ground changes",
                          [&] { backdrop->drawRect(QRectF(0, 440, 300, 20), QColor("#335577")); }},
                         {"picture over the new ground", arrive},
                         // The background shows again wherever the picture stops hiding it.
                         {"picture moves by a fraction", [&] { picture->setPos(37.3, 20.6); }},
                         {"picture scaled", [&] { picture->setScaleXY(0.75, 0.5); }},
                         {"picture with see-through parts", [&] { picture->arrive(++n, true); }},
                         {"opaque picture again", arrive},
                         {"picture dims", [&] { picture->setAlpha(0.5); }},
                         {"picture whole again", [&] { picture->setAlpha(1); }},
                         {"picture masked", [&] { picture->setMaskRect(QRectF(0, 0, 300, 200)); }},
                         {"picture unmasked", [&] { picture->clearMask(); }},
                         {"picture hidden", [&] { picture->setVisible(false); }},
                         {"picture shown", [&] { picture->setVisible(true); }},
                         {"picture removed", [&] { delete root->removeChild(picture); }},
                     });
}

// Drawn art over a changing picture is painted from a picture of its own, made again only when its
// look changes; a move keeps it.
void TestRedraw::artPaintsFromItsPicture() {
    test::ManualClock clock;
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    auto* picture = new Picture(QSize(400, 300), stage.root());
    auto* art = new CountedArt("art", stage.root());
    art->drawRoundRect(QRectF(0, 0, 120, 60), 8, QColor(40, 90, 160, 128), QColor("#ffffff"), 1.5);
    art->setPos(50, 50);
    settle();
    // How often the art is painted while the window comes up is not fixed, so later counts are
    // measured from here. The check for at least one paint keeps the comparisons from passing on
    // art that was never drawn.
    const int first = art->paints;
    QVERIFY(first >= 1);
    for (int i = 1; i <= 5; ++i) {
        picture->arrive(i);
        // Settling inside the loop gives each arrival its own paint; otherwise the five could
        // merge into one.
        settle();
    }
    QCOMPARE(art->paints, first);
    // The art still lies wholly over the picture after the move, so it is the move alone that is
    // tested.
    art->setPos(60, 70);
    settle();
    QCOMPARE(art->paints, first);
    art->drawEllipse(QRectF(10, 10, 20, 20), QColor("#ff0000"));
    settle();
    // Exactly one more paint: the new ellipse makes the kept picture out of date once, and the
    // arrival that follows uses the remade one.
    QCOMPARE(art->paints, first + 1);
    picture->arrive(6);
    settle();
    QCOMPARE(art->paints, first + 1);
    // A glow is made from the clip as it is drawn: the clip paints without a picture of its own then.
    art->setGlow(Glow{});
    // The test sets no cache mode itself; the clip switches it when the glow comes and goes.
    QCOMPARE(art->cacheMode(), QGraphicsItem::NoCache);
    art->clearGlow();
    QCOMPARE(art->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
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
    // The first paints, which cover the whole window, must be over before the counter is attached.
    settle();
    test::PaintCounter counter;
    // A graphics view gets its paint events on the viewport, so the filter has to sit there and
    // not on the view.
    view.viewport()->installEventFilter(&counter);
    field->setText("1");
    settle();
    // Without a paint the area would be 0 and the limit below would pass with nothing shown.
    QVERIFY(counter.paints >= 1);
    // The limit is 14000 pixels, a fiftieth of the 1000 by 700 window, so a full repaint for one
    // digit fails by far.
    QVERIFY2(counter.area < 1000 * 700 / 50, qPrintable(QString::number(counter.area)));
}

QTEST_MAIN(TestRedraw)
#include "test_redraw.moc"
