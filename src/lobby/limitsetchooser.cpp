#include "lobby/limitsetchooser.h"

#include "games/catalogue.h"
#include "lobby/lobbyart.h"
#include "platform/stage/button.h"
#include "platform/stage/clip.h"
#include "platform/stage/textfield.h"
#include "platform/text/numbers.h"
#include "shell/menu.h"

#include <QDebug>
#include <iterator>

namespace lt {

namespace {

QString row(const char* part, int k) { return QString(part).arg(k); }

}  // namespace

LimitSetChooser::LimitSetChooser(Menu& menu, Clip& panel) : QObject(&panel), m_(menu), panel_(panel) {
    for (int k = 1; k <= 4; ++k) {
        if (auto* b = panel_.find<Button>(row("selectLimitBtn%1", k)))
            b->onClick([this, k] { selectLimitBtnHandler(k); });
        else
            qWarning() << "chooser: no button selectLimitBtn" << k;
    }
    if (auto* close = panel_.find<Button>("bt_exit"))
        close->onClick([this] { move_bg(false); });
    else
        qWarning() << "chooser: no close button bt_exit";
}

std::optional<int> LimitSetChooser::base(int tableId) {
    const TableRow* r = tableRow(tableId);
    if (!r || r->limitBase < 0) return std::nullopt;
    return r->limitBase;
}

// The panel opens over the tile it was called from, by lobby slot.
std::optional<QPointF> LimitSetChooser::anchor(int tableId) {
    static const QPointF kAnchors[] = {{8.6, 87.6},  {272.7, 87.6}, {530.8, 87.6},
                                       {9.6, 277.1}, {273, 277.1},  {529.7, 277.1}};
    const TableRow* r = tableRow(tableId);
    if (!r || r->limitBase < 0 || r->lobbyTile < 0 || r->lobbyTile >= int(std::size(kAnchors)))
        return std::nullopt;
    return kAnchors[r->lobbyTile];
}

void LimitSetChooser::enterBjlHandler(int tableId) {
    if (!base(tableId)) {
        qWarning() << "chooser: table" << tableId << "has no tile";
        return;
    }
    m_.tb_id = tableId;
    m_.multiFlag = false;
    fillRows();
    move_bg(true);
}

void LimitSetChooser::fillRows() {
    const int b = *base(m_.tb_id);
    for (int k = 1; k <= 4; ++k) {
        const QStringList& set = m_.root_taihong_array.at(b + k);
        const bool both = set.size() >= 2;
        panel_.setTextOf(row("num%1_2", k), both ? set.at(0) : QStringLiteral("0"));
        panel_.setTextOf(row("num%1_1", k), both ? set.at(1) : QStringLiteral("0"));
    }
}

void LimitSetChooser::selectLimitBtnHandler(int k) {
    if (!m_.tbFlag.at(m_.tb_id)) {
        move_bg(false);
        return;
    }
    const std::optional<int> b = base(m_.tb_id);
    if (!b) {
        qWarning() << "chooser: row" << k << "clicked for table" << m_.tb_id << "without a tile";
        return;
    }
    auto shown = [this, k](const char* part) {
        const TextField* t = panel_.textField(row(part, k));
        return t ? toNumber(t->text()) : 0.0;
    };
    // Written as "not greater" so that a bound that is no number (NaN) stops here too.
    if (!(shown("num%1_2") > 0) || !(shown("num%1_1") > 0)) return;
    m_.selectLimit(*b + k);
}

void LimitSetChooser::move_bg(bool show) {
    if (Clip* tip = panel_.child("bg_tip")) {
        tip->gotoAndStop(m_.root_lng);
        // The heading names the table the sets are for.
        const QString title = show ? lobbyart::tableTitle(m_.tb_id, m_.root_lng) : QString();
        if (TextField* txt = tip->textField("txt"); txt && !title.isEmpty()) {
            txt->setText(title + QStringLiteral("  ") + txt->text());
            if (txt->fieldWidth() > 0 && txt->textSize().width() > txt->fieldWidth())
                txt->setText(title);  // the heading alone when both do not fit
        }
    }
    const std::optional<QPointF> at = show ? anchor(m_.tb_id) : std::nullopt;
    if (show && !at) qWarning() << "chooser: no place for table" << m_.tb_id;
    panel_.setPos(at.value_or(kParked));
    giveSize();
}

// The panel's drawing scaled to 250 by 180.
void LimitSetChooser::giveSize() {
    const QRectF r = panel_.contentRect();
    if (r.width() <= 0 || r.height() <= 0) return;
    panel_.setScaleXY(kWidth / r.width(), kHeight / r.height());
}

}  // namespace lt
