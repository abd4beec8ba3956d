/*
 * Builds the small pieces of the card art: text fields, captions by language, plates and hit
 * areas. addText, addFace and addHit take a rectangle in the parent's coordinates, make its corner
 * the item's position and lay out the content from (0, 0), then hand back the item already added
 * to the parent.
 */
#include "tables/card/art/artkit.h"

#include "tables/card/art/cardtexts.h"

namespace lt::cardart::kit {

TextField* addText(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color, bool bold,
                   Qt::Alignment align, const QString& text) {
    auto* t = new TextField(name);
    t->setStyle(color.name(), px, bold, align, r.width());
    t->setFieldHeight(r.height());
    t->setPos(r.topLeft());
    t->setText(text);
    parent->addChild(t);
    return t;
}

void addLanguageFrames(Clip* c, const QList<Caption>& captions) {
    const QStringList& langs = languages();
    for (int i = 0; i < langs.size(); ++i) c->addLabel(langs.at(i), i + 1);
    // The callback can run after this function returns, so it holds its own copy of captions.
    // Frames count from 1 and the list from 0: frame 3 reads index 2, "en".
    c->lookOn(1, int(langs.size()), [c, captions](int frame) {
        const QString lng = languages().at(frame - 1);
        for (const Caption& cap : captions)
            c->setTextOf(cap.path, cap.prefix + text(cap.label, lng) + cap.suffix);
    });
}

Clip* addFace(Clip* parent, const QString& name, const QRectF& r, const QColor& fill, const QColor& line,
              int px) {
    auto* f = new Clip(name);
    f->setPos(r.topLeft());
    f->drawRoundRect(QRectF(0, 0, r.width(), r.height()), 5, fill, line, 1.2);
    addText(f, "txt", QRectF(0, 0, r.width(), r.height()), px, kCream, true);
    parent->addChild(f);
    return f;
}

Button* addHit(Clip* parent, const QString& name, const QRectF& r) {
    auto* b = new Button(name);
    b->setPos(r.topLeft());
    const QRectF local(0, 0, r.width(), r.height());
    b->setHitRect(local);
    // "up" stays empty, so at rest the button draws nothing and the art beneath shows through;
    // setHitRect gives its area.
    b->addChild(new Clip("up"));
    auto* over = new Clip("over");
    over->drawRoundRect(local, 5, QColor(255, 255, 255, 45), QColor(255, 255, 255, 150), 1);
    b->addChild(over);
    auto* down = new Clip("down");
    down->drawRoundRect(local, 5, QColor(0, 0, 0, 70), QColor(255, 255, 255, 150), 1);
    b->addChild(down);
    over->setVisible(false);
    down->setVisible(false);
    parent->addChild(b);
    return b;
}

}  // namespace lt::cardart::kit
