#pragma once
// The art kit that every module's drawn art shares: one palette, texts in a box, captions that a
// clip's language segments set from a text table, flat button faces and hit areas.
#include "platform/stage/button.h"
#include "platform/stage/clip.h"
#include "platform/stage/textfield.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace lt {

class TextTable;

namespace artkit {

// Grounds and lines.
inline const QColor kFelt("#0b3d2a");
inline const QColor kSurface("#0d1b2a");
inline const QColor kHeader("#08131f");
inline const QColor kPanel("#10222f");
inline const QColor kPanelLine("#34506a");
inline const QColor kButton("#1c3a55");
inline const QColor kButtonLine("#4d7396");
// Inks.
inline const QColor kGold("#d9b44a");
inline const QColor kCream("#f4ead0");
inline const QColor kMuted("#a9bccd");
// The sides of a hand: banker (dragon), player (tiger), tie; the same on boards, roads and plates.
inline const QColor kBanker("#c8282d");
inline const QColor kPlayer("#1d64c8");
inline const QColor kTie("#22914a");

// A text field in the box r (a height of 0 leaves the field its text's height).
TextField* addText(Clip* parent, const QString& name, const QRectF& r, int px, const QColor& color,
                   bool bold = false, Qt::Alignment align = Qt::AlignCenter, const QString& text = QString());

// A caption that the language segments of a clip set: the text of label, with a prefix and a suffix.
struct Caption {
    QString path;
    QString label;
    QString prefix = QString();
    QString suffix = QString();
};

// One segment per language code of the text table (frames 1..5, labelled by code); each sets the
// captions in it from texts (a table that outlives the clip), then calls more with the code when given.
void addLanguageFrames(Clip* c, const TextTable& texts, const QList<Caption>& captions,
                       std::function<void(const QString&)> more = {});

// A flat button face: a clip at r.topLeft() with a rounded rectangle and a centred text "txt".
Clip* addFace(Clip* parent, const QString& name, const QRectF& r, const QColor& fill, const QColor& line,
              int px = 12);

// A button with a hit rect of r's size and a light "over" and "down" look (no face of its own).
Button* addHit(Clip* parent, const QString& name, const QRectF& r);

}  // namespace artkit
}  // namespace lt
