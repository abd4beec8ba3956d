/*
 * Fills the roulette screen's history strip and its panel of limits and pools. Both panels wait
 * for a parent item before creating their library art, and reuse that art afterwards. The strip
 * posts a request, parses the answer and drives clips that belong to the screen's background, not
 * to itself. The limits are written once, when the art is created, while the pool totals are
 * copied from the screen on each showPools call.
 */
#include "tables/roulette/screen/lppanels.h"

#include "games/gamefacts.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/symbollibrary.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "tables/roulette/art/lpart.h"
#include "tables/roulette/rules/lpround.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <QUrl>

namespace lt {

LPluzi::LPluzi(TableMain& screen, Menu& menu) : Clip("lpluzi"), screen_(screen), menu_(menu) {}

QVariant LPluzi::itemChange(GraphicsItemChange change, const QVariant& value) {
    // The parent also changes on removal, when parentItem() is null, so only an attachment creates
    // the mark; a later attachment finds mark_ set and adds no second one.
    if (change == ItemParentHasChanged && parentItem() && !mark_) {
        mark_ = lpart::library().create("LuziPoistion");
        if (mark_) {
            mark_->setPos(lpart::luziMarkPlace());
            addChild(mark_);
        }
    }
    return Clip::itemChange(change, value);
}

void LPluzi::connLu() {
    // The answer may arrive after the strip has been deleted, so the handler tests a QPointer
    // instead of trusting this.
    QPointer<LPluzi> self(this);
    const LpHead head{menu_.usid, menu_.GAMETYPE, screen_.tbid};
    net::post(
        this, menu_.serverUrl(gameFacts(Game::Roulette).endpoints.road), lpluzi::request(head),
        [self](const QString& r) {
            if (self) guarded("history strip", [&] { self->apply(r); });
        },
        QStringLiteral("history strip"));
}

void LPluzi::apply(const QString& results) {
    const Parsed<QStringList> numbers = lpluzi::parse(results);
    if (!numbers) {
        qDebug().noquote() << "history strip:" << numbers.error();
        return;
    }
    Clip* holder = screen_.lpbg ? screen_.lpbg->child("luzi_mc") : nullptr;
    if (!holder) return;
    // All 22 slots are cleared first, so an answer with 5 numbers leaves slots 5 to 21 hidden
    // instead of showing older results.
    for (int j = 0; j < 22; ++j)
        if (Clip* s = holder->child(QStringLiteral("luzi%1_mc").arg(j))) s->gotoAndStop("hide");
    for (int j = 0; j < 22 && j < numbers->size(); ++j) {
        const QString label = lpluzi::slotLabel(numbers->at(j));
        if (label.isEmpty()) {
            qDebug().noquote() << "history strip: number" << numbers->at(j) << "is not on the wheel; slot"
                               << j << "stays empty";
            continue;
        }
        if (Clip* s = holder->child(QStringLiteral("luzi%1_mc").arg(j))) s->gotoAndStop(label);
    }
}

LPLimit::LPLimit(TableMain& screen, Menu& menu) : Clip("lpLimit"), screen_(screen), menu_(menu) {}

QVariant LPLimit::itemChange(GraphicsItemChange change, const QVariant& value) {
    // loop_ must exist before writeLimits, which uses it unchecked; showPools makes its own check
    // because it can be called before the panel is attached.
    if (change == ItemParentHasChanged && parentItem() && !loop_) {
        loop_ = lpart::library().create("LimitLoopMC");
        if (loop_) {
            addChild(loop_);
            writeLimits();
            showPools();
        }
    }
    return Clip::itemChange(change, value);
}

void LPLimit::writeLimits() {
    static const char* kinds[9] = {"lpLimit",   "lpLimit_35", "lpLimit_18", "lpLimit_12", "lpLimit_9",
                                   "lpLimit_6", "lpLimit_2",  "lpLimit_2",  "lpLimit_1"};
    // Row i fills lPool(i+1) from the kind's "_down" and "_up" limits, so i = 1 writes lPool2 from
    // lpLimit_35_down and lpLimit_35_up. Each row has its own guard, so one failing row does not
    // stop the others.
    for (int i = 0; i < 9; ++i)
        guarded("limits panel", [&] {
            const QString k = QString::fromLatin1(kinds[i]);
            loop_->setTextOf(QStringLiteral("lPool%1").arg(i + 1),
                             numberText(menu_.limit(k + "_down")) + "-" + numberText(menu_.limit(k + "_up")));
        });
}

void LPLimit::showPools() {
    if (!loop_) return;
    const TableMain& s = screen_;
    // The order is the caption order: cPool1 takes the total of all users and cPool2 to cPool9
    // take betAll1st to betAll8st.
    const double pools[9] = {s.allUserBetMoney, s.betAll1st, s.betAll2st, s.betAll3st, s.betAll4st,
                             s.betAll5st,       s.betAll6st, s.betAll7st, s.betAll8st};
    for (int i = 0; i < 9; ++i) loop_->setTextOf(QStringLiteral("cPool%1").arg(i + 1), numberText(pools[i]));
}

}  // namespace lt
