/*
 * Shows a pop-up with four video lines and passes a new choice on to the table screen. The
 * constructor labels the library artwork, lights the session's current line and connects the
 * buttons. Clicks on a line go through pick, which may reconnect the video and then has the table
 * remove the pop-up. The table and session are held as references, so both must outlive it.
 */
#include "utils/video/allvideoselect.h"

#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/state/session.h"
#include "utils/tablemain.h"
#include "utils/video/videoart.h"

#include <QtDebug>

namespace lt {

// These names are stored in the session and compared exactly, including case, so they are kept
// apart from the captions.
const QStringList& AllVideoSelect::lines() {
    static const QStringList l{QStringLiteral("HongKong"), QStringLiteral("Thailand"),
                               QStringLiteral("telecom"), QStringLiteral("netcom")};
    return l;
}

AllVideoSelect::AllVideoSelect(TableMain& table, SessionState& session)
    : Clip(QStringLiteral("videoSelect")), table_(table), session_(session) {
    setBlocksMouse(true);
    art_ = videoart::library(table.moduleName()).create(QStringLiteral("VideoSelect"));
    // Without artwork the pop-up stays empty, and the lookups below return null.
    if (!art_) return;
    addChild(art_);

    const bool chinese = table.lng == QLatin1String("cn") || table.lng == QLatin1String("tw");
    static const QStringList cn{QStringLiteral("香港"), QStringLiteral("泰国"), QStringLiteral("电信"),
                                QStringLiteral("网通")};
    // Captions are picked by k - 1 just as lines() is, so all the lists must keep the same order.
    static const QStringList en{QStringLiteral("HongKong"), QStringLiteral("Thailand"),
                                QStringLiteral("Telecom"), QStringLiteral("Netcom")};
    art_->setTextOf(QStringLiteral("title"),
                    chinese ? QStringLiteral("视频线路") : QStringLiteral("Video line"));

    darkenAll();
    // An unknown host name gives -1 and leaves the four marks dark; index 0 belongs to mark 1.
    const int current = int(lines().indexOf(session.videoHostName));
    if (current >= 0)
        if (Clip* m = mark(current + 1)) m->gotoAndStop(1);

    const bool noFocus = table.tableKind() != Game::DragonTiger;
    for (int k = 1; k <= 4; ++k) {
        Button* b = lineButton(k);
        if (!b) continue;
        b->setTextOf(QStringLiteral("label"), (chinese ? cn : en).at(k - 1));
        if (noFocus) b->setFlag(ItemIsFocusable, false);
        // k is captured by value, so each button keeps its own number after the loop.
        b->onClick([this, k] { pick(k); });
    }
    if (Button* close = closeButton()) {
        if (noFocus) close->setFlag(ItemIsFocusable, false);
        close->onClick([this] { table_.removeWindow(QStringLiteral("videoSelect")); });
    }
}

Button* AllVideoSelect::lineButton(int k) const {
    return art_ ? art_->find<Button>(QStringLiteral("b_select%1").arg(k)) : nullptr;
}

Button* AllVideoSelect::closeButton() const {
    return art_ ? art_->find<Button>(QStringLiteral("bt_close")) : nullptr;
}

Clip* AllVideoSelect::mark(int k) const {
    return art_ ? art_->child(QStringLiteral("anniu_%1").arg(k)) : nullptr;
}

bool AllVideoSelect::isLit(int k) const {
    const Clip* m = mark(k);
    return m && m->currentFrame() == 1;
}

void AllVideoSelect::darkenAll() {
    for (int k = 1; k <= 4; ++k)
        if (Clip* m = mark(k)) m->gotoAndStop(2);
}

void AllVideoSelect::pick(int k) {
    if (k < 1 || k > 4) {
        qDebug("AllVideoSelect: no line button %d", k);
        return;
    }
    darkenAll();
    if (Clip* m = mark(k)) m->gotoAndStop(1);
    const QString line = lines().at(k - 1);
    if (line != session_.videoHostName) {
        // Stored before connVideo, so the session already names the new line when the screen
        // reconnects.
        session_.videoHostName = line;
        table_.connVideo();
    }
    // Kept last because it starts the removal of this object; picking the current line gets here
    // too, without a reconnect.
    table_.removeWindow(QStringLiteral("videoSelect"));
}

}  // namespace lt
