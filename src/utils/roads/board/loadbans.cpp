/*
 * Fills the road board from one server answer. Being added to a parent triggers build(), which
 * makes four holders with their grids of cells and then calls connBan() to send the request. The
 * answer goes to banCompleteHandler(), which draws the four roads through drawRoad() and paint()
 * and then sets the roulette and sic bo slots of the overview clip, which the board does not
 * create itself. Missing symbols, slots or answer parts are raised as exceptions inside guarded()
 * calls.
 */
#include "utils/roads/board/loadbans.h"

#include "games/answerbounds.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/symbollibrary.h"
#include "shell/menu.h"
#include "utils/roads/board/boardart.h"
#include "utils/roads/roadcode.h"
#include "utils/roads/tablesroad.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>

namespace lt {

using namespace roads;

namespace {
Clip* need(Clip* c, const char* what) {
    if (!c) throw std::runtime_error(what);
    return c;
}

// Throws on an unknown label, so a value from the answer that has no look ends the update.
// runtime_error copies the message, so the temporary string behind qPrintable may go.
void gotoLabel(Clip* c, const QString& label) {
    if (!c->hasLabel(label)) throw std::runtime_error(qPrintable(c->name() + " has no frame " + label));
    c->gotoAndStop(label);
}
}  // namespace

LoadBans::LoadBans(Menu& menu, TableMain& screen, Clip& overview)
    : Clip(QStringLiteral("loadBans")), menu_(menu), screen_(screen), overview_(overview) {}

// The holders in detached_ were taken off the board and have no parent to delete them, so the
// board does it.
LoadBans::~LoadBans() { qDeleteAll(detached_); }

QVariant LoadBans::itemChange(GraphicsItemChange change, const QVariant& value) {
    // removed_ is set for good on the first removal, so a board added again neither builds nor
    // detaches a second time.
    if (change == ItemParentHasChanged && !removed_) {
        if (parentItem() && !initFlag)
            guarded("LoadBans build", [this] { build(); });
        else if (!parentItem() && initFlag) {
            removed_ = true;
            for (Clip* h : {container1.data(), container2.data(), container3.data(), container5.data()})
                if (h) detached_.push_back(removeChild(h));
        }
    }
    return Clip::itemChange(change, value);
}

Clip* LoadBans::addHolder(QPointF pos) {
    Clip* h = need(boardart::library(screen_.tableKind()).create("Container"), "no holder symbol");
    addChild(h);
    h->setPos(pos);
    return h;
}

void LoadBans::build() {
    if (initFlag) return;
    // Set before the work starts, so a build that throws halfway is not tried again on the next
    // change of parent.
    initFlag = true;
    ++builds_;
    const bool dt = screen_.tableKind() == Game::DragonTiger;
    container1 = addHolder({0, 0});
    container2 = addHolder({0, dt ? 163.0 : 162.0});
    container3 = addHolder({0, dt ? 331.0 : 330.0});
    container5 = addHolder({0, dt ? 505.0 : 503.0});
    SymbolLibrary& lib = boardart::library(screen_.tableKind());
    const std::pair<Clip*, std::vector<std::vector<Clip*>>*> grids[] = {
        {container1, &dbans}, {container2, &dbans2}, {container3, &dbans3}, {container5, &dbans5}};
    for (const auto& [holder, cells] : grids) {  // make_xban_sup1
        Clip* mc = need(holder->child("mc"), "holder without mc");
        // The markers pos1 and pos2 stand for the first and the last row, so their distance spans
        // kDisplayRows - 1 steps. With dy = 12.5, row 5 lands at 5 * 12.5 * 1.74 + 3 = 111.75.
        const double dy =
            (need(holder->child("pos2"), "no pos2")->y() - need(holder->child("pos1"), "no pos1")->y()) /
            (kDisplayRows - 1);
        cells->assign(kColumns, {});
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kDisplayRows; ++r) {
                Clip* cell = need(lib.create("dbans"), "no cell symbol");
                mc->addChild(cell);
                cell->gotoAndStop("ling");
                cell->setPos(c * boardart::kCellDx + 3, r * dy * 1.74 + 3);
                (*cells)[size_t(c)].push_back(cell);
            }
    }
    // Comes last, when all four grids are complete and can take an answer.
    connBan();
}

void LoadBans::clear_zban() {
    for (auto* grid : {&dbans, &dbans2, &dbans3, &dbans5})
        for (auto& col : *grid)
            for (Clip* c : col) {
                c->gotoAndStop("ling");
                if (Clip* g = c->child("gang")) g->gotoAndStop("hide");
                c->setTextOf("gang.num", QString());
            }
}

void LoadBans::paint(std::vector<std::vector<Clip*>>& cells, const DisplayGrid& grid, int column) {
    for (int r = 0; r < kDisplayRows; ++r) {
        const Cell cell = grid.at(column, r);
        Clip* d = cells.at(size_t(column)).at(size_t(r));
        // A code outside 0 to kMaxRoadCode empties the cell instead of leaving the old result in
        // it, so each call overwrites the whole column.
        d->gotoAndStop(cell.o >= 0 && cell.o <= kMaxRoadCode ? codeLabel(cell.o) : QStringLiteral("ling"));
        if (Clip* g = d->child("gang")) g->gotoAndStop("hide");  // the board never shows tie badges
        d->setTextOf("gang.num", cell.h > 0 ? QString::number(cell.h) : QString());
    }
}

// Part is the position in the answer, 1 to 4, not the table number: part 4 falls to the default
// branch and fills the grid of table 5. All 40 columns are painted each time, including the empty
// ones, so nothing of a longer road stays.
void LoadBans::drawRoad(int part, const QList<QString>& codes) {
    // The grids end at 40 columns; a wider window shows its oldest 40.
    const DisplayGrid grid = StoS_tmp(toS(roadWindow(codes)));
    for (int c = 0; c < kColumns; ++c) {
        switch (part) {
        case 1: mysw_snake(grid, c); break;
        case 2: mysw_snakes2(grid, c); break;
        case 3: mysw_snakes3(grid, c); break;
        default: mysw_snakes5(grid, c); break;
        }
    }
}

void LoadBans::connBan() {
    const QUrl url = menu_.serverUrl(QLatin1String(kEndpoint));
    // An address without a scheme is relative and cannot be requested; the board then stays as it
    // is and requestsSent_ does not move.
    if (!url.isValid() || url.scheme().isEmpty()) {
        qWarning() << "LoadBans:" << kEndpoint << "cannot be sent: no server address";
        return;
    }
    const FormFields fields{{QStringLiteral("Usid"), menu_.usid},
                            {QStringLiteral("GameType"), menu_.GAMETYPE},
                            {QStringLiteral("Tbid"), QString::number(screen_.tbid)}};
    ++requestsSent_;
    net::post(
        this, url, fields, [this](const QString& results) { banCompleteHandler(results); },
        QStringLiteral("LoadBans"), {}, answerbound::kRoad);
}

void LoadBans::banCompleteHandler(const QString& results) {
    if (!initFlag) return;
    const std::optional<TablesRoadAnswer> a = parseTablesRoadAnswer(results);
    if (!a) {
        qDebug() << "LoadBans: answer not accepted:" << results.left(40);
        return;
    }
    // Must run before loadStr takes the new road. Table 1 alone decides: if its road came back
    // shorter, as after a new shoe, all four grids are emptied.
    if (loadStr.size() > a->road1Received) clear_zban();
    // The parts are drawn in the order of the answer, and a missing one throws at that point. If
    // the roulette part is missing, the four roads are already drawn and the sic bo slots keep
    // their old faces.
    guarded("LoadBans banCompleteHandler", [this, &a] {
        for (int p = 1; p <= 4; ++p) {
            if (p > a->roads.size()) throw std::runtime_error("road part missing");
            if (p == 1) loadStr = a->road1;
            drawRoad(p, a->roads[p - 1]);
        }
        if (!a->roulette) throw std::runtime_error("roulette part missing");
        gotoLabel(need(overview_.child("luzi1_mc"), "no luzi1_mc"), "r_0");  // element 0 is shown nowhere
        for (int k = 2; k <= kRouletteSlots; ++k) {
            // Slot k shows element k - 1, so slot 18 needs element 17 and the list needs at least
            // 18 numbers.
            if (k - 1 >= a->roulette->size()) throw std::runtime_error("roulette number missing");
            Clip* slot = need(overview_.child(QStringLiteral("luzi%1_mc").arg(k)), "no roulette slot");
            gotoLabel(slot, "r_" + a->roulette->at(k - 1));
        }
        if (!a->throws) throw std::runtime_error("sic bo part missing");
        for (int k = 1; k <= kSicBoSlots; ++k) {
            if (k - 1 >= a->throws->size()) throw std::runtime_error("sic bo throw missing");
            const QStringList& faces = a->throws->at(k - 1);
            Clip* slot = need(overview_.child(QStringLiteral("sbluzi%1_mc").arg(k)), "no sic bo slot");
            // value() gives an empty string for a missing face. That is not a label of a die, so
            // gotoLabel() throws.
            for (int i = 0; i < 3; ++i)
                gotoLabel(need(slot->child(QStringLiteral("sb_%1").arg(i)), "no die"), faces.value(i));
        }
    });
}

}  // namespace lt
