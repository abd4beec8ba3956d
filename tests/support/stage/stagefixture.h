#pragma once
// Test helpers for screens built on the stage: look things up by dotted path, read what they show,
// click them, put the clock in manual mode, and render to PNG for a look.
#include "platform/clock/frameclock.h"
#include "platform/stage/button.h"
#include "platform/stage/clip.h"
#include "platform/stage/stage.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"

#include <QImage>
#include <QObject>
#include <QStringList>

namespace lt::test {

// Manual clock for the lifetime of the object; every callback is dropped on entry and exit.
class ManualClock {
public:
    ManualClock();
    ~ManualClock();
    FrameClock& clock() { return FrameClock::instance(); }
    void frames(int n) { clock().stepFrames(n); }
    void ms(qint64 n) { clock().advanceMs(n); }
};

// The clip at path under root (root itself for ""); nullptr with a qWarning when missing.
Clip* clipAt(const Clip* root, const QString& path);
// Current label of the clip at path ("<missing>" when there is none).
QString labelAt(const Clip* root, const QString& path);
int frameAt(const Clip* root, const QString& path);  // 0 when missing
// Text of the TextField, Label, TextInput or PushButton at path ("<missing>" when there is none).
QString textAt(const Clip* root, const QString& path);
// True when the clip at path exists and it and all its ancestors are visible.
bool shownAt(const Clip* root, const QString& path);
// Texts of every shown TextField in the subtree, bottom to top, depth first (empty texts skipped).
QStringList shownTexts(const Clip* clip);
// Clicks the Button or PushButton at path; false when missing, disabled or hidden.
bool clickAt(const Clip* root, const QString& path);
// Real mouse click (press + release) at a design point through a view of the stage.
void mouseClick(StageView* view, const QPointF& designPoint);

// Counts the paint events of the widget it filters and the area they covered.
class PaintCounter : public QObject {
public:
    int paints = 0;
    qint64 area = 0;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

// Rendering for a look at a screen. The scene at design size times scale; a clip at its own size.
QImage renderStage(Stage* stage, qreal scale = 1.0);
QImage renderClip(Clip* clip);
// Saves under LT_BINARY_DIR/shots/<name>.png (or the given absolute path); returns the path or "".
QString savePng(const QImage& image, const QString& name);

}  // namespace lt::test
