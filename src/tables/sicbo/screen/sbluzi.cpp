/*
 * Shows the table's last throws as rows of text placed on the markers of a layout clip. Getting a
 * parent triggers build(), which makes the layout and the holder; connLu() then asks for the list,
 * and answered() refills the holder through setLu(). Losing the parent after that is final:
 * removed_ stops new requests and makes late answers do nothing.
 */
#include "tables/sicbo/screen/sbluzi.h"

#include "games/answerbounds.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "tables/sicbo/art/sbart.h"
#include "tables/sicbo/rules/roadlist.h"
#include "utils/tablemain.h"

namespace lt {

SBluzi::SBluzi(TableMain& screen, Menu& menu)
    : Clip(QStringLiteral("SBluzi")), screen_(screen), menu_(menu) {}

QVariant SBluzi::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Qt sends this change after the parent is set, so parentItem() is already the new one, or
    // null on removal.
    if (change == ItemParentHasChanged && !removed_) {
        if (parentItem() && !initFlag)
            guarded("sic bo road list build", [this] { build(); });
        else if (!parentItem() && initFlag)
            removed_ = true;
    }
    return Clip::itemChange(change, value);
}

void SBluzi::build() {
    // Set before the work, so a later change of parent never builds a second layout, even if this
    // build fails midway.
    initFlag = true;
    Clip* layout = sbart::library().create(QStringLiteral("LuZiPoistion"));
    layout->setPos(luziPoistionPoint);
    addChild(layout);
    luziPoistion = layout;
    auto* holder = new Clip(QStringLiteral("contior"));
    addChild(holder);
    contior = holder;
}

void SBluzi::connLu() {
    if (removed_) return;
    const FormFields fields{{QStringLiteral("Usid"), menu_.usid},
                            {QStringLiteral("GameType"), menu_.GAMETYPE},
                            {QStringLiteral("Tbid"), QString::number(screen_.tbid)}};
    net::post(
        this, QUrl(menu_.androidUrl + QString::fromLatin1(kEndpoint)), fields,
        [this](const QString& r) {
            if (!removed_) guarded("sic bo road list", [&] { answered(r); });
        },
        QStringLiteral("sic bo road list"), {}, answerbound::kRoad);
}

void SBluzi::answered(const QString& results) {
    const std::optional<QStringList> throws = sicbo::roadListThrows(results);
    // An answer that gives no list leaves the old rows standing.
    if (!throws || !contior) return;
    contior->destroyChildren();
    // Marker rows count from 1, so the first throw goes to luxy_1_1 to luxy_1_3.
    for (int k = 0; k < throws->size(); ++k) setLu(k + 1, throws->at(k));
}

void SBluzi::setLu(int row, const QString& throwText) {
    const std::optional<sicbo::RoadListRow> r = sicbo::roadListRow(throwText, screen_.lng);
    // A throw that can't be read leaves its row empty; the others keep their places.
    if (!r) return;
    const QString texts[3] = {r->dice, r->sum, r->mark};
    for (int c = 1; c <= 3; ++c) {
        Clip* marker =
            luziPoistion ? luziPoistion->child(QStringLiteral("luxy_%1_%2").arg(row).arg(c)) : nullptr;
        if (!marker) return;  // more throws than rows
        Clip* cell = sbart::library().create(QStringLiteral("ShowLu"));
        // Markers are placed relative to the layout, cells relative to the holder at the origin,
        // so the layout's offset is added: a marker at (10, 20) gives a cell at (10, 376.3).
        cell->setPos(luziPoistionPoint + marker->pos());
        TextField* t = cell->textField(QStringLiteral("infoLu"));
        t->setText(texts[c - 1]);
        t->setColor(r->colour);
        contior->addChild(cell);
    }
}

}  // namespace lt
