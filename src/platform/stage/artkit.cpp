/*
 * Builds ready-made stage pieces: text boxes, captioned faces and hit areas that are placed at the
 * rectangle's top left, drawn from their own origin and handed to the parent clip. Language
 * switching works through the timeline: one labelled frame per language, whose look fills in the
 * captions.
 */
#include "platform/stage/artkit.h"

#include "platform/text/texttable.h"

namespace lt::artkit {

TextField* addText(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color, bool bold,
                   Qt::Alignment align, const QString& text) {
    auto* t = new TextField(name);
    t->setStyle(color.name(), px, bold, align, r.width());
    if (r.height() > 0) t->setFieldHeight(r.height());
    t->setPos(r.topLeft());
    t->setText(text);
    parent->addChild(t);
    return t;
}

void addLanguageFrames(Clip* c, const TextTable& texts, const QList<Caption>& captions,
                       std::function<void(const QString&)> more) {
    const QStringList& langs = TextTable::languages();
    // Frame numbers start at 1 and list positions at 0: the third language (i = 2) gets frame 3,
    // and the look reads it back with at(3 - 1).
    for (int i = 0; i < langs.size(); ++i) c->addLabel(langs.at(i), i + 1);
    // lookOn() runs the look at once if the current frame is in range, so the captioned text
    // fields must already exist.
    c->lookOn(1, int(langs.size()), [c, &texts, captions, more](int frame) {
        const QString lng = TextTable::languages().at(frame - 1);
        for (const Caption& cap : captions)
            c->setTextOf(cap.path, cap.prefix + texts.text(cap.label, lng) + cap.suffix);
        if (more) more(lng);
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
    b->addChild(new Clip("up"));
    auto* over = new Clip("over");
    over->drawRoundRect(local, 5, QColor(255, 255, 255, 45), QColor(255, 255, 255, 150), 1);
    b->addChild(over);
    auto* down = new Clip("down");
    down->drawRoundRect(local, 5, QColor(0, 0, 0, 70), QColor(255, 255, 255, 150), 1);
    b->addChild(down);
    // The pointer looks start hidden by hand, since the button updates them only on a later
    // pointer or enabled change.
    over->setVisible(false);
    down->setVisible(false);
    parent->addChild(b);
    return b;
}

}  // namespace lt::artkit
