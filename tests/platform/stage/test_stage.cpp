#include "support/stage/stagefixture.h"

#include "platform/stage/button.h"
#include "platform/stage/clip.h"
#include "platform/stage/stage.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace lt;

namespace {

QString order(const Clip* c) {
    QStringList names;
    for (const Clip* k : c->children()) names << k->name();
    return names.join(' ');
}

// A tree: root { info1 { info2 { play_or_stop, txt }, info2 (second) }, btn, dup, dup }
std::unique_ptr<Clip> sampleTree() {
    auto root = std::make_unique<Clip>("root");
    auto* info1 = new Clip("info1", root.get());
    auto* info2 = new Clip("info2", info1);
    new Clip("play_or_stop", info2);
    new TextField("txt", info2);
    new Clip("info2", info1);
    new Button("btn", root.get());
    auto* d1 = new Clip("dup", root.get());
    new Clip("first", d1);
    new Clip("dup", root.get());
    return root;
}

QColor pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

}  // namespace

class TestStage : public QObject {
    Q_OBJECT
private slots:
    void init() { m_clock = std::make_unique<test::ManualClock>(); }
    void cleanup() { m_clock.reset(); }

    void findByPath_data();
    void findByPath();
    void childOrder_data();
    void childOrder();
    void removeAndDestroy();
    void stackingPaints();
    void scaleAndBounds();
    void masks_data();
    void masks();
    void maskFollowsItsParts_data();
    void maskFollowsItsParts();
    void colourTransformAndGlow();
    void textField_data();
    void textField();
    void textRendersChinese();
    void buttonClicks_data();
    void buttonClicks();
    void mouseClicksThroughTheView_data();
    void mouseClicksThroughTheView();
    void symbols();
    void viewFits_data();
    void viewFits();
    void tabFocusSwitch_data();
    void tabFocusSwitch();
    void uiKit();
    void comboBox();
    void fixtures();

private:
    std::unique_ptr<test::ManualClock> m_clock;
};

void TestStage::findByPath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expectParent");  // name of the found clip's parent, "" for not found
    QTest::addColumn<QString>("expectName");
    QTest::newRow("direct child") << "btn"
                                  << "root"
                                  << "btn";
    QTest::newRow("three steps") << "info1.info2.play_or_stop"
                                 << "info2"
                                 << "play_or_stop";
    QTest::newRow("first of two names") << "dup.first"
                                        << "dup"
                                        << "first";
    QTest::newRow("first info2 is taken") << "info1.info2.txt"
                                          << "info2"
                                          << "txt";
    QTest::newRow("empty path is the clip itself") << ""
                                                   << ""
                                                   << "root";
    QTest::newRow("missing last step") << "info1.info2.nope"
                                       << ""
                                       << "";
    QTest::newRow("missing middle step") << "info1.nope.txt"
                                         << ""
                                         << "";
    QTest::newRow("trailing dot") << "info1."
                                  << ""
                                  << "";
    QTest::newRow("leading dot") << ".info1"
                                 << ""
                                 << "";
    QTest::newRow("not from the middle") << "info2"
                                         << ""
                                         << "";
}

void TestStage::findByPath() {
    QFETCH(QString, path);
    QFETCH(QString, expectParent);
    QFETCH(QString, expectName);
    auto root = sampleTree();
    Clip* c = root->findClip(path);
    if (expectName.isEmpty()) {
        QVERIFY(!c);
        return;
    }
    QVERIFY(c);
    QCOMPARE(c->name(), expectName);
    QCOMPARE(c->parentClip() ? c->parentClip()->name() : QString(), expectParent);
    QCOMPARE(root->find<TextField>("info1.info2.txt") != nullptr, true);
    QVERIFY(!root->find<TextField>("btn"));  // wrong kind
    QVERIFY(root->find<Button>("btn"));
}

void TestStage::childOrder_data() {
    QTest::addColumn<QStringList>("ops");
    QTest::addColumn<QString>("expected");
    QTest::newRow("added on top") << QStringList{"add a", "add b", "add c"} << "a b c";
    QTest::newRow("added at the bottom") << QStringList{"add a", "add b", "at c 0"} << "c a b";
    QTest::newRow("added in the middle") << QStringList{"add a", "add b", "at c 1"} << "a c b";
    QTest::newRow("index beyond the end is the top") << QStringList{"add a", "at b 9"} << "a b";
    QTest::newRow("re-adding moves to the top") << QStringList{"add a", "add b", "add c", "add a"} << "b c a";
    QTest::newRow("move down") << QStringList{"add a", "add b", "add c", "index c 0"} << "c a b";
    QTest::newRow("move up") << QStringList{"add a", "add b", "add c", "add d", "index a 2"} << "b c a d";
    QTest::newRow("remove") << QStringList{"add a", "add b", "add c", "remove b"} << "a c";
    QTest::newRow("remove then add again") << QStringList{"add a", "add b", "remove a", "add a"} << "b a";
    QTest::newRow("re-adding at its place") << QStringList{"add a", "add b", "at b 0", "at b 0"} << "b a";
}

void TestStage::childOrder() {
    QFETCH(QStringList, ops);
    QFETCH(QString, expected);
    Stage stage;
    Clip* root = stage.root();
    QHash<QString, Clip*> made;
    auto get = [&](const QString& n) {
        Clip*& c = made[n];
        if (!c) c = new Clip(n);
        return c;
    };
    for (const QString& op : ops) {
        const QStringList p = op.split(' ');
        if (p[0] == "add")
            root->addChild(get(p[1]));
        else if (p[0] == "at")
            root->addChildAt(get(p[1]), p[2].toInt());
        else if (p[0] == "index")
            root->setChildIndex(get(p[1]), p[2].toInt());
        else if (p[0] == "remove")
            root->removeChild(get(p[1]));
    }
    QCOMPARE(order(root), expected);
    for (Clip* c : made) {
        const bool attached = root->indexOf(c) >= 0;
        QCOMPARE(c->scene() == &stage, attached);
        QCOMPARE(c->parentClip() == root, attached);
        if (!attached) delete c;
    }
}

void TestStage::removeAndDestroy() {
    Stage stage;
    QPointer<Clip> a = stage.root()->addChild(new Clip("a"));
    new Clip("inner", a);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot add"));
    QVERIFY(!stage.root()->addChild(stage.root()));  // never into itself
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot add"));
    QVERIFY(!a->child("inner")->addChild(a));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a child of"));
    QVERIFY(!a->removeChild(stage.root()));
    stage.root()->destroyChild(a);
    QVERIFY(!a.isNull());  // still alive during the event
    QCOMPARE(stage.root()->numChildren(), 0);
    m_clock->clock().runLater();
    QVERIFY(a.isNull());
}

void TestStage::stackingPaints() {
    Stage stage;
    auto* red = new Clip("red", stage.root());
    red->drawRect(QRectF(0, 0, 100, 100), "#ff0000");
    auto* blue = new Clip("blue", stage.root());
    blue->drawRect(QRectF(50, 50, 100, 100), "#0000ff");
    QCOMPARE(pixel(test::renderStage(&stage), 75, 75), QColor("#0000ff"));
    stage.root()->setChildIndex(blue, 0);
    QCOMPARE(pixel(test::renderStage(&stage), 75, 75), QColor("#ff0000"));
    red->setVisible(false);
    QCOMPARE(pixel(test::renderStage(&stage), 75, 75), QColor("#0000ff"));
}

void TestStage::scaleAndBounds() {
    Stage stage;
    auto* chip = new Clip("chip", stage.root());
    chip->drawEllipse(QRectF(-10, -10, 20, 20), "#00ff00");
    chip->setPos(200, 300);
    chip->setScaleXY(0.66, 0.5);
    QCOMPARE(chip->width(), 20 * 0.66);
    QCOMPARE(chip->height(), 10.0);
    const QImage img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 200, 300), QColor("#00ff00"));  // registration point stays put
    QCOMPARE(pixel(img, 200, 308), QColor(Qt::black));  // squashed vertically
    QCOMPARE(pixel(img, 205, 300), QColor("#00ff00"));
    chip->setAlpha(0.5);
    const QColor half = pixel(test::renderStage(&stage), 200, 300);
    QVERIFY(qAbs(half.green() - 128) <= 2);
}

void TestStage::masks_data() {
    QTest::addColumn<bool>("byClip");
    QTest::newRow("rect mask") << false;
    QTest::newRow("clip mask") << true;
}

void TestStage::masks() {
    QFETCH(bool, byClip);
    Stage stage;
    auto* pane = new Clip("pane", stage.root());
    pane->setPos(100, 100);
    auto* holder = new Clip("displayMC2", pane);
    auto* video = new Clip("picture", holder);
    video->drawRect(QRectF(0, 0, 300, 200), "#ffffff");
    if (byClip) {
        auto* mask = new Clip("maskbbc", pane);
        mask->drawEllipse(QRectF(0, 0, 100, 100), "#000000");
        mask->setPos(50, 50);
        holder->setMask(mask);
        QVERIFY(!mask->isVisible());
    } else {
        holder->setMaskRect(QRectF(50, 50, 100, 100));
    }
    QImage img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 200, 200), QColor(Qt::white));  // inside the mask
    QCOMPARE(pixel(img, 120, 120), QColor(Qt::black));  // outside
    QCOMPARE(pixel(img, 350, 250), QColor(Qt::black));
    if (byClip) {
        holder->maskClip()->setPos(150, 0);  // the mask moves, the hole follows
        img = test::renderStage(&stage);
        QCOMPARE(pixel(img, 300, 150), QColor(Qt::white));
        QCOMPARE(pixel(img, 200, 200), QColor(Qt::black));
    }
    holder->clearMask();
    img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 120, 120), QColor(Qt::white));
}

// The masked area is kept between changes: every change to the mask's own drawing or to the parts inside
// it shows at once, as does a move of the masked clip against the mask.
void TestStage::maskFollowsItsParts_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QPoint>("nowShown");
    QTest::newRow("part drawn") << "draw" << QPoint(320, 150);
    QTest::newRow("part moves") << "move" << QPoint(170, 320);
    QTest::newRow("part added") << "add" << QPoint(350, 350);
    QTest::newRow("nested part added") << "nested" << QPoint(380, 120);
}

void TestStage::maskFollowsItsParts() {
    QFETCH(QString, change);
    QFETCH(QPoint, nowShown);
    Stage stage;
    auto* holder = new Clip("holder", stage.root());
    auto* picture = new Clip("picture", holder);
    picture->drawRect(QRectF(0, 0, 500, 500), "#ffffff");
    auto* mask = new Clip("mask", stage.root());
    auto* part = new Clip("part", mask);
    part->drawRect(QRectF(150, 150, 40, 40), "#000000");
    auto* group = new Clip("group", mask);
    holder->setMask(mask);
    QImage img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 170, 170), QColor(Qt::white));
    QCOMPARE(pixel(img, nowShown.x(), nowShown.y()), QColor(Qt::black));
    QCOMPARE(holder->shape().boundingRect(), QRectF(150, 150, 40, 40));

    if (change == "draw") {
        part->drawRect(QRectF(300, 130, 40, 40), "#000000");
    } else if (change == "move") {
        part->setPos(0, 150);
    } else if (change == "add") {
        (new Clip("more", mask))->drawRect(QRectF(330, 330, 40, 40), "#000000");
    } else if (change == "nested") {
        auto* inner = new Clip("inner", group);
        inner->setPos(360, 100);
        inner->drawRect(QRectF(0, 0, 40, 40), "#000000");
    }
    img = test::renderStage(&stage);
    QCOMPARE(pixel(img, nowShown.x(), nowShown.y()), QColor(Qt::white));
    QVERIFY(holder->mapToScene(holder->shape()).boundingRect().contains(nowShown));
    QCOMPARE(pixel(img, 175, 175), QColor(change == "move" ? Qt::black : Qt::white));

    // The masked clip moves under the mask: the hole stays where the mask is.
    holder->setPos(-300, -300);
    img = test::renderStage(&stage);
    QCOMPARE(pixel(img, nowShown.x(), nowShown.y()), QColor(Qt::black));
    QVERIFY(holder->mapToScene(holder->shape()).boundingRect().contains(nowShown));

    holder->setPos(0, 0);
    part->clearDrawing();
    group->destroyChildren();
    img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 170, 170), QColor(Qt::black));
}

void TestStage::colourTransformAndGlow() {
    Stage stage;
    auto* spot = new Clip("spot", stage.root());
    spot->drawRect(QRectF(100, 100, 50, 50), "#808080");
    ColorTransform ct;
    ct.redMultiplier = 2.0;
    ct.blueMultiplier = 0.0;
    ct.greenOffset = 20;
    spot->setColorTransform(ct);
    QImage img = test::renderStage(&stage);
    const QColor c = pixel(img, 125, 125);
    QVERIFY2(qAbs(c.red() - 255) <= 1 && qAbs(c.green() - 148) <= 2 && c.blue() <= 1, qPrintable(c.name()));
    spot->setColorTransform(ColorTransform());
    spot->setGlow(Glow{QColor("#ffff00"), 8, 2});
    img = test::renderStage(&stage);
    QCOMPARE(pixel(img, 125, 125), QColor("#808080"));
    const QColor halo = pixel(img, 153, 125);
    QVERIFY2(halo.red() > 60 && halo.green() > 60 && halo.blue() < 20, qPrintable(halo.name()));
    QCOMPARE(pixel(img, 190, 125), QColor(Qt::black));
    spot->clearGlow();
    QVERIFY(!spot->graphicsEffect());
}

void TestStage::textField_data() {
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored");
    QTest::newRow("#RRGGBB") << "#FFCC00" << true << "#ffcc00";
    QTest::newRow("0x form") << "0x00ff00" << true << "#00ff00";
    QTest::newRow("not a colour") << "#GG0000" << false << "#000000";
    QTest::newRow("empty") << "" << false << "#000000";
}

void TestStage::textField() {
    QFETCH(QString, colour);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    TextField t("num");
    QCOMPARE(t.fontFamily(), QString(kDefaultFontFamily));
    if (!ok) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a colour"));
    QCOMPARE(t.setColor(colour), ok);
    QCOMPARE(t.color(), stored);
    t.setFontSize(20);
    t.setText("1234567");
    const qreal natural = t.contentRect().width();
    QVERIFY(natural > 40);
    t.setText("1234567\r89");
    QCOMPARE(t.text(), QString("1234567\n89"));
    QVERIFY(t.contentRect().height() > t.textSize().height() / 2 * 1.5);  // two lines
    t.setFieldWidth(300);
    t.setAlignment(Qt::AlignRight);
    QCOMPARE(t.contentRect().width(), 300.0);
}

void TestStage::textRendersChinese() {
    Stage stage;
    const QFontInfo info{QFont(kDefaultFontFamily)};
    QCOMPARE(info.family(), QString(kDefaultFontFamily));
    const QStringList samples{"连接成功！", "연결", "Kết nối"};
    for (int i = 0; i < samples.size(); ++i) {
        auto* t = new TextField(QString("t%1").arg(i), stage.root());
        t->setStyle("#ffffff", 30, false, Qt::AlignLeft, 300);
        t->setText(samples[i]);
        t->setPos(10, 10 + 50 * i);
    }
    const QImage img = test::renderStage(&stage);
    for (int i = 0; i < samples.size(); ++i) {
        int lit = 0;
        for (int y = 10 + 50 * i; y < 45 + 50 * i; ++y)
            for (int x = 10; x < 160; ++x) lit += img.pixelColor(x, y).lightness() > 128 ? 1 : 0;
        QVERIFY2(lit > 60, qPrintable(samples[i]));
    }
    test::savePng(img, "stage_text_samples");
}

void TestStage::buttonClicks_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("parentShown");
    QTest::addColumn<int>("clicks");
    QTest::newRow("enabled") << true << true << true << 1;
    QTest::newRow("disabled") << false << true << true << 0;
    QTest::newRow("hidden") << true << false << true << 0;
    QTest::newRow("parent hidden") << true << true << false << 0;
}

void TestStage::buttonClicks() {
    QFETCH(bool, enabled);
    QFETCH(bool, shown);
    QFETCH(bool, parentShown);
    QFETCH(int, clicks);
    Stage stage;
    auto* bar = new Clip("bar", stage.root());
    auto* b = new Button("btnLogin", bar);
    int n = 0;
    b->onClick([&] { ++n; });
    QSignalSpy spy(b, &Button::clicked);
    b->setEnabled(enabled);
    b->setVisible(shown);
    bar->setVisible(parentShown);
    QCOMPARE(test::clickAt(stage.root(), "bar.btnLogin"), clicks == 1);
    QCOMPARE(n, clicks);
    QCOMPARE(spy.count(), clicks);
}

void TestStage::mouseClicksThroughTheView_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("cover");      // a blocking panel over the button
    QTest::addColumn<bool>("passCover");  // a non-blocking drawing over the button
    QTest::addColumn<int>("clicks");
    QTest::newRow("design size") << QSize(1000, 700) << true << false << false << 1;
    QTest::newRow("scaled and banded") << QSize(1600, 700) << true << false << false << 1;
    QTest::newRow("disabled") << QSize(1000, 700) << false << false << false << 0;
    QTest::newRow("under a blocking panel") << QSize(1000, 700) << true << true << false << 0;
    QTest::newRow("under a plain drawing") << QSize(800, 900) << true << false << true << 1;
}

void TestStage::mouseClicksThroughTheView() {
    QFETCH(QSize, window);
    QFETCH(bool, enabled);
    QFETCH(bool, cover);
    QFETCH(bool, passCover);
    QFETCH(int, clicks);
    Stage stage;
    StageView view(&stage);
    view.resize(window);
    view.show();
    auto* b = new Button("ok", stage.root());
    b->setPos(400, 300);
    auto* face = new Clip("up", b);  // hit area from the children's drawing
    face->drawRoundRect(QRectF(0, 0, 120, 40), 8, "#336699");
    auto* label = new TextField("label", b);
    label->setText("OK");
    int n = 0;
    b->onClick([&] { ++n; });
    b->setEnabled(enabled);
    if (cover || passCover) {
        auto* panel = new Clip("panel", stage.root());
        panel->drawRect(QRectF(350, 250, 300, 200), "#202020");
        panel->setBlocksMouse(cover);
    }
    test::mouseClick(&view, QPointF(460, 320));
    QCOMPARE(n, clicks);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not accepted by receiving widget"));
    test::mouseClick(&view, QPointF(300, 320));  // beside it
    QCOMPARE(n, clicks);
}

void TestStage::symbols() {
    SymbolLibrary& lib = SymbolLibrary::named("tb_test");
    lib.add("Killyou", [] {
        auto* c = new Clip("killyou");
        c->addLabel("hide", 2);
        return c;
    });
    lib.add("MoneyNumTxt", [] {
        auto* c = new Clip;
        new TextField("num", c);
        return c;
    });
    lib.add("Broken", []() -> Clip* { throw std::runtime_error("no art"); });
    QCOMPARE(lib.symbols(), (QStringList{"Broken", "Killyou", "MoneyNumTxt"}));
    QCOMPARE(&SymbolLibrary::named("tb_test"), &lib);
    QVERIFY(!SymbolLibrary::named("tb_other").contains("Killyou"));  // variants per module

    std::unique_ptr<Clip> a(lib.create("Killyou")), b(lib.create("Killyou"));
    QVERIFY(a && b && a != b);  // a new instance each time
    QCOMPARE(a->frameOf("hide"), 2);
    std::unique_ptr<Clip> m(lib.create("MoneyNumTxt"));
    QVERIFY(m->textField("num"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no symbol \"Nope\""));
    QVERIFY(!lib.create("Nope"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("exception: no art"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be made"));
    QVERIFY(!lib.create("Broken"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not a lt::TextField"));
    QVERIFY(!lib.createAs<TextField>("Killyou"));

    SymbolLibrary::global().add("Dot", [] { return new Clip("dot"); });
    std::unique_ptr<Clip> d(SymbolLibrary::global().create("Dot"));
    QCOMPARE(d->name(), QString("dot"));
}

void TestStage::viewFits_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("left");  // offset of the design surface's left edge
    QTest::newRow("design size") << QSize(1000, 700) << 1.0 << 0.0;
    QTest::newRow("twice") << QSize(2000, 1400) << 2.0 << 0.0;
    QTest::newRow("wide: bands left and right") << QSize(1500, 700) << 1.0 << 250.0;
    QTest::newRow("narrow: band below") << QSize(800, 700) << 0.8 << 0.0;
    QTest::newRow("square") << QSize(1000, 1000) << 1.0 << 0.0;
    QTest::newRow("full HD") << QSize(1920, 1080) << 1080.0 / 700 << (1920 - 1000 * 1080.0 / 700) / 2;
    QTest::newRow("small 4:3") << QSize(640, 480) << 0.64 << 0.0;
    QTest::newRow("tall phone") << QSize(400, 900) << 0.4 << 0.0;
}

void TestStage::viewFits() {
    QFETCH(QSize, window);
    QFETCH(qreal, scale);
    QFETCH(qreal, left);
    Stage stage;
    StageView view(&stage);
    view.resize(window);
    view.show();
    QCOMPARE(view.viewport()->size(), window);  // no frame, no scroll bars
    QCOMPARE(StageView::fitScale(window), scale);
    QCOMPARE(view.transform().m11(), scale);
    QCOMPARE(view.transform().m22(), scale);
    const QPoint tl = view.mapFromScene(QPointF(0, 0));
    const QPoint br = view.mapFromScene(QPointF(Stage::kWidth, Stage::kHeight));
    QVERIFY2(qAbs(tl.x() - left) <= 1, qPrintable(QString::number(tl.x())));
    QCOMPARE(tl.y(), 0);                                                                // aligned to the top
    QVERIFY(br.x() <= window.width() && br.y() <= window.height());                     // all of it visible
    QVERIFY(window.width() - br.x() <= 1 + 2 * left || window.height() - br.y() <= 1);  // touches an edge
    QVERIFY(qAbs((window.width() - br.x()) - tl.x()) <= 1);                             // centred across
    QCOMPARE(view.contextMenuPolicy(), Qt::NoContextMenu);
    const QTransform t = StageView::fitTransform(window);
    QCOMPARE(t.map(QPointF(0, 0)), QPointF(left, 0));
}

void TestStage::tabFocusSwitch_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("tab moves focus") << true;
    QTest::newRow("tab switched off") << false;
}

void TestStage::tabFocusSwitch() {
    QFETCH(bool, enabled);
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    auto* user = new TextInput("txtUsername", stage.root());
    auto* pwd = new PasswordInput("txtPwd", stage.root());
    pwd->setPos(0, 50);
    view.setTabFocusEnabled(enabled);
    view.show();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    user->lineEdit()->setFocus();
    QTRY_VERIFY(user->lineEdit()->hasFocus());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &view, Qt::Key_Tab);
    QCOMPARE(pwd->lineEdit()->hasFocus(), enabled);
    QCOMPARE(user->lineEdit()->hasFocus(), !enabled);
    QCOMPARE(user->text(), QString());  // no tab typed either
}

void TestStage::uiKit() {
    Stage stage;
    auto* form = new Clip("Logintest", stage.root());
    auto* user = new TextInput("txtUsername", form);
    auto* pwd = new PasswordInput("txtPwd", form);
    auto* btn = new PushButton("btnLogin", "Login", form);
    auto* cap = new Label("loginen", "Login", form);
    QCOMPARE(form->find<TextInput>("txtUsername"), user);
    QCOMPARE(form->find<TextInput>("txtPwd"), pwd);  // a password input is a text input
    QCOMPARE(pwd->lineEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(user->lineEdit()->echoMode(), QLineEdit::Normal);
    QSignalSpy typed(user, &TextInput::textChanged);
    QTest::keyClicks(user->lineEdit(), "abc");
    QCOMPARE(user->text(), QString("abc"));
    QCOMPARE(typed.count(), 3);
    user->setFontSize(20);
    QCOMPARE(user->fontSize(), 20);
    QCOMPARE(user->widget()->font().family(), QString(kDefaultFontFamily));
    user->setSize(200, 30);
    user->setPos(100, 50);
    QCOMPARE(user->size(), QSizeF(200, 30));
    QCOMPARE(user->mapRectToScene(user->contentRect()), QRectF(100, 50, 200, 30));

    int n = 0;
    btn->onClick([&] { ++n; });
    QVERIFY(test::clickAt(form, "btnLogin"));
    QTest::mouseClick(btn->pushButton(), Qt::LeftButton);
    QCOMPARE(n, 2);
    form->setEnabled(false);  // reaches the widgets
    QVERIFY(!btn->pushButton()->isEnabled());
    QVERIFY(!user->lineEdit()->isEnabled());
    QVERIFY(!test::clickAt(form, "btnLogin"));
    QCOMPARE(n, 2);
    QCOMPARE(test::textAt(form, "loginen"), QString("Login"));
    cap->setText("登录");
    QCOMPARE(cap->text(), QString("登录"));
    QCOMPARE(test::textAt(form, "txtUsername"), QString("abc"));
}

void TestStage::comboBox() {
    ComboBox cb("eng");
    cb.setItems({{"English", "en"}, {"中文", "cn"}});
    QCOMPARE(cb.count(), 2);
    QCOMPARE(cb.selectedValue(), QString("en"));
    QSignalSpy spy(&cb, &ComboBox::changed);
    QStringList seen;
    cb.onChange([&] { seen << cb.selectedValue(); });
    cb.setSelectedIndex(1);  // programmatic: no change event
    QCOMPARE(spy.count(), 0);
    QCOMPARE(cb.selectedLabel(), QString("中文"));
    cb.choose(0);  // as the user
    QCOMPARE(seen, QStringList{"en"});
    QVERIFY(cb.setSelectedValue("cn"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no item with value \"kn\""));
    QVERIFY(!cb.setSelectedValue("kn"));
    QCOMPARE(cb.selectedValue(), QString("cn"));
    cb.comboBox()->activated(0);  // what the widget emits on a user pick
    QCOMPARE(seen, (QStringList{"en", "cn"}));
    QCOMPARE(cb.itemAt(5).value, QString());
    cb.setFontSize(20);
    QCOMPARE(cb.comboBox()->font().pixelSize(), 20);
}

void TestStage::fixtures() {
    Stage stage;
    auto* notice = new Clip("killyou", stage.root());
    notice->addLabel("hide", 2);
    notice->addLabel("kill2_en", 10);
    notice->setTotalFrames(20);
    auto* info = new Clip("info", notice);
    auto* a = new TextField("a", info);
    a->setText("Connection lost");
    auto* b = new TextField("b", info);
    b->setText("hidden");
    b->setVisible(false);
    notice->gotoAndStop(12);
    QCOMPARE(test::labelAt(stage.root(), "killyou"), QString("kill2_en"));
    QCOMPARE(test::frameAt(stage.root(), "killyou"), 12);
    QCOMPARE(test::textAt(stage.root(), "killyou.info.a"), QString("Connection lost"));
    QCOMPARE(test::shownTexts(notice), QStringList{"Connection lost"});
    QCOMPARE(test::textAt(stage.root(), "killyou"), QString("Connection lost"));
    QVERIFY(test::shownAt(stage.root(), "killyou.info.a"));
    QVERIFY(!test::shownAt(stage.root(), "killyou.info.b"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no clip \"killyou.nope\""));
    QCOMPARE(test::labelAt(stage.root(), "killyou.nope"), QString("<missing>"));

    a->setStyle("#ffffff", 24);
    const QString path = test::savePng(test::renderStage(&stage, 0.5), "stage_fixture");
    QVERIFY(!path.isEmpty());
    QCOMPARE(QImage(path).size(), QSize(500, 350));
    std::unique_ptr<Clip> loose(new Clip("loose"));
    loose->drawRect(QRectF(0, 0, 40, 30), "#ff00ff");
    const QImage li = test::renderClip(loose.get());
    QVERIFY(li.width() >= 40 && li.height() >= 30);
    QCOMPARE(li.pixelColor(li.width() / 2, li.height() / 2), QColor("#ff00ff"));
    QVERIFY(!loose->scene());
}

QTEST_MAIN(TestStage)
#include "test_stage.moc"
