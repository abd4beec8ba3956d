/*
 * Runs the road panel of one table: bead plate, big road and three derived roads. The first time
 * it gets a parent, build() creates the holders and cells, and connBan() asks the server for the
 * road. An answer passes the ticket check in onRoadAnswer(), then banCompleteHandler() stores it
 * in loadStr and redraw() turns its records into labels, counts and predictions. askWin() uses the
 * same redraw() to preview one more result for a moment and then goes back to loadStr. Several
 * looks of the same road are kept filled side by side, and hideContainer() chooses which are
 * visible.
 */
#include "utils/roads/panel/loadban.h"

#include "games/answerbounds.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "utils/roads/panel/roadart.h"
#include "utils/roads/roadcode.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <QUrl>

namespace lt {

using namespace roads;

namespace {
// The tips have one Chinese look for each of "cn" and "tw" and share "en" for the other known
// languages. An unknown language gives an empty string, and set_zban() then leaves the tips alone.
QString tipFor(const QString& lng) {
    if (lng == "cn" || lng == "tw") return lng;
    if (lng == "en" || lng == "vn" || lng == "th" || lng == "kn") return QStringLiteral("en");
    return {};
}

// Accepts null, so callers can pass the result of child() for parts that not every cell has.
void showLabel(Clip* c, const QString& label) {
    if (c) c->gotoAndStop(label);
}
}  // namespace

LoadBan::LoadBan(TableMain& screen, Menu& menu)
    : Clip(QStringLiteral("loadBan")), screen_(screen), menu_(menu) {}

LoadBan::~LoadBan() = default;

QString LoadBan::endpoint() const {
    return screen_.tableKind() == Game::DragonTiger ? QStringLiteral("lh_luzi.jsp")
                                                    : QStringLiteral("luzi.jsp");
}

int LoadBan::visibleColumns(const QString& kind) {
    if (kind == "zban" || kind == "z_d_ban" || kind == "z_dx_ban") return kBeadColumns;
    // The small road has 140 pixels before the cockroach road.
    if (kind == "xban") return int(140 / roadart::kDerivedDx + 1e-9);
    return kRoadColumns;
}

// Index 0 is the big road, whose two looks scroll together; 1 to 3 are the derived roads in the
// order in which redraw() fills them.
int LoadBan::roadFirstColumn(const QString& kind) const {
    if (kind == "dban" || kind == "d_o_ban") return roadFirst_[0];
    if (kind == "dyban") return roadFirst_[1];
    if (kind == "xban") return roadFirst_[2];
    if (kind == "Gaban") return roadFirst_[3];
    return 0;
}

Clip* LoadBan::background() const {
    return screen_.tableKind() == Game::DragonTiger ? screen_.lhBg.data() : screen_.bjlBg.data();
}

QVariant LoadBan::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemParentHasChanged) {
        if (parentItem() && !initFlag)
            guarded("LoadBan build", [this] { build(); });
        else if (!parentItem() && initFlag) {
            // From here on requests, answers and previews are turned away. The pending preview
            // timer is cancelled so that it does not redraw a panel that is off the screen.
            removed_ = true;
            FrameClock::instance().cancel(previewTimer_);
        }
    }
    return Clip::itemChange(change, value);
}

// ---------------------------------------------------------------- build

Clip* LoadBan::addHolder(const QString& symbol, Clip* to, QPointF pos) {
    Clip* h = roadart::library(screen_.tableKind()).create(symbol);
    if (!h) throw std::runtime_error("no holder symbol");
    to->addChild(h);
    h->setPos(pos);
    return h;
}

Clip* LoadBan::addChildLu(Clip* holder, const QString& kind) {
    Clip* cell = roadart::library(screen_.tableKind()).create(kind);
    if (!cell) throw std::runtime_error("no cell symbol");
    holder->child("mc")->addChild(cell);
    cell->gotoAndStop("ling");
    return cell;
}

namespace {

// The cells stay on their grid: the grid clips to itself, with a cell to spare on every side, so that a
// paint elsewhere (every video picture) passes the whole road by without visiting its cells.
void clipToGrid(Clip* holder, QSizeF pitch) {
    Clip* mc = holder->child("mc");
    QRectF grid;
    // Takes the union of the cells' places, so it has to run after they are positioned.
    for (Clip* cell : mc->children()) grid |= QRectF(cell->pos(), pitch);
    mc->setMaskRect(grid.adjusted(-pitch.width(), -pitch.height(), pitch.width(), pitch.height()));
}

}  // namespace

// The list is filled column by column, so cell i is column i / kDisplayRows and row i %
// kDisplayRows. set_zban() relies on this order when it turns a record number into a cell.
void LoadBan::make_xban_sup_for_zban(Clip* holder, const QString& kind, std::vector<Clip*>& cells) {
    cells.reserve(kBeadCells);
    for (int c = 0; c < kBeadColumns; ++c)
        for (int r = 0; r < kDisplayRows; ++r) {
            Clip* cell = addChildLu(holder, kind);
            cell->setPos(c * roadart::kBeadDx + 0, r * roadart::kBeadDy - 2);
            cells.push_back(cell);
        }
    clipToGrid(holder, QSizeF(roadart::kBeadDx, roadart::kBeadDy));
}

void LoadBan::make_road_cells(Clip* holder, const QString& kind, double fx, double fy, QPointF fix,
                              std::vector<std::vector<Clip*>>& cells) {
    const QPointF p1 = holder->child("pos1")->pos(), p2 = holder->child("pos2")->pos();
    // The markers pos1 and pos2 stand at the first and the last cell, so the distance is divided
    // by the number of steps, one less than the number of cells.
    const double dx = (p2.x() - p1.x()) / (kRoadColumns - 1), dy = (p2.y() - p1.y()) / (kDisplayRows - 1);
    const int visible = visibleColumns(kind);
    cells.assign(kRoadColumns, {});
    for (int c = 0; c < kRoadColumns; ++c)
        for (int r = 0; r < kDisplayRows; ++r) {
            Clip* cell = addChildLu(holder, kind);
            cell->setPos(c * dx * fx + fix.x(), r * dy * fy + fix.y());
            // Columns past the visible width are made but hidden. Every road thus has kRoadColumns
            // columns, and redraw() can write to all of them without a range check for each kind.
            if (c >= visible) cell->setVisible(false);
            cells[size_t(c)].push_back(cell);
        }
    clipToGrid(holder, QSizeF(dx * fx, dy * fy));
}

void LoadBan::build() {
    if (initFlag) return;
    initFlag = true;
    Clip* bg = background();
    Clip* masked = bg ? bg->child("Masked_mc") : nullptr;
    if (!masked) {
        qWarning() << "LoadBan: the screen's background has no Masked_mc; the roads hang in the panel";
        // Without the mask clip the panel itself becomes the parent, so the roads still exist and
        // the rest of the code needs no special case.
        masked = this;
    }
    // The numbered bead plate hangs below the road strip where the labelled look hangs: only one bead
    // look shows at a time, so it takes that look's place and stays on screen.
    container0 = addHolder("Container0", masked, {9, -114.45});
    container00 = addHolder("Container0", masked, {9, -114.45});
    container000 = addHolder("Container0", this, {9, 14});
    roadart::addPlateGround(container000, kBeadColumns, kDisplayRows);  // it stands on the picture
    container1 = addHolder("Container", masked, {522, -128.45});
    container11 = addHolder("Container", this, {500, 0});
    container2 = addHolder("Container00", masked, {522, -62.45});
    // Starts at 662, 140 pixels right of container3 at 522 on the same line. visibleColumns()
    // limits "xban" to that width so the two roads do not overlap; change both together.
    container4 = addHolder("Container00", masked, {662, -28.45});
    container3 = addHolder("Container00", masked, {522, -28.45});

    make_road_cells(container1, "dban", 0.77, 0.88, {3, 3}, dban_mc_array);        // make_xban_sup1
    make_road_cells(container11, "d_o_ban", 0.78, 0.9, {5, 5}, d_o_ban_mc_array);  // make_xban_sup
    make_road_cells(container2, "dyban", 0.78, 0.9, {0, 0}, dyban_mc_array);
    make_road_cells(container3, "xban", 0.78, 0.9, {0, 0}, xban_mc_array);
    make_road_cells(container4, "Gaban", 0.78, 0.9, {0, 0}, Gaban_mc_array);
    make_xban_sup_for_zban(container0, "zban", zban_mc_array);
    make_xban_sup_for_zban(container00, "z_d_ban", z_d_ban_mc_array);
    make_xban_sup_for_zban(container000, "z_dx_ban", z_dx_ban_mc_array);

    // Needs all the cell lists to be filled, since it reads them with at(). Run before the
    // request, it leaves one bead look and one big-road look showing before the first answer
    // arrives.
    hideContainer();
    connBan();
}

// ---------------------------------------------------------------- looks

void LoadBan::hideContainer() {
    guarded("LoadBan hideContainer", [this] {
        // Exactly one bead look shows: container0Flag wins over container00Flag, and with neither
        // set the big and small look appears.
        const int look = container0Flag ? 0 : container00Flag ? 1 : 2;
        for (int i = 0; i < int(zban_mc_array.size()); ++i) {
            zban_mc_array[size_t(i)]->setVisible(look == 0);
            z_d_ban_mc_array.at(size_t(i))->setVisible(look == 1);
            z_dx_ban_mc_array.at(size_t(i))->setVisible(look == 2);
        }
        if (Clip* ground = container000 ? container000->child("ground") : nullptr)
            ground->setVisible(look == 2);
        // The two looks of the big road exclude each other through the single flag container1Flag.
        for (auto& col : dban_mc_array)
            for (Clip* c : col) c->setVisible(container1Flag);
        for (auto& col : d_o_ban_mc_array)
            for (Clip* c : col) c->setVisible(!container1Flag);
    });
}

void LoadBan::clear_zban() {
    for (auto* list : {&zban_mc_array, &z_d_ban_mc_array, &z_dx_ban_mc_array})
        for (Clip* c : *list) c->gotoAndStop("ling");
    for (auto& col : dban_mc_array)
        for (Clip* c : col) {
            c->gotoAndStop("ling");
            c->setTextOf("gang.num", QString());
            showLabel(c->child("gang"), "hide");
        }
    for (auto* road : {&d_o_ban_mc_array, &dyban_mc_array, &xban_mc_array, &Gaban_mc_array})
        for (auto& col : *road)
            for (Clip* c : col) c->gotoAndStop("ling");
}

// Handles record n: adds it to the running totals and, if it lies in the visible part of the
// plate, sets its bead in all three looks. redraw() must have filled zlu_point and zban_num_array,
// reset the totals and set beadFirst_ before.
void LoadBan::set_zban(const QList<QString>& codes, int n) {
    const QString code = codes.value(n);
    const QString label = beadLabel(code);
    RoadCounts add;
    countRecord({code, zlu_point.value(n), {}}, add);
    zy_num += add.banker, xy_num += add.player, hy_num += add.tie;
    bp_num += add.bankerPair, pp_num += add.playerPair;
    big_num += add.big, small_num += add.small;

    // The totals above cover the whole road, also the records scrolled off. With beadFirst_ = 2
    // and 6 rows, record 13 goes to cell 1, while record 11 gives -1 and sets no bead.
    const int cell = n - beadFirst_ * kDisplayRows;
    if (cell < 0 || cell >= int(zban_mc_array.size())) return;  // scrolled out of the plate
    Clip* numbered = zban_mc_array[size_t(cell)];
    numbered->setTextOf("num", zban_num_array.value(n));
    numbered->gotoAndStop(label);
    z_d_ban_mc_array[size_t(cell)]->gotoAndStop(label);
    Clip* bigSmall = z_dx_ban_mc_array[size_t(cell)];
    bigSmall->gotoAndStop(add.big ? "yi" : "wu");
    const QString tip = tipFor(screen_.lng);
    if (!tip.isEmpty()) {
        showLabel(z_d_ban_mc_array[size_t(cell)]->child("tip"), tip);
        showLabel(bigSmall->child("tip"), tip);
    }
}

// Draws one screen column of the big road in both looks, so switching container1Flag needs no
// redraw. Screen column 0 shows grid column first: with first = 5, column 3 shows grid column 8.
void LoadBan::mysw_snake(const DisplayGrid& grid, int column, int first) {
    for (int r = 0; r < kDisplayRows; ++r) {
        const Cell cell = grid.at(first + column, r);
        // A code outside the known range leaves the cell with its previous look.
        if (cell.o < 0 || cell.o > kMaxRoadCode) continue;
        const QString label = codeLabel(cell.o);
        Clip* d = dban_mc_array.at(size_t(column)).at(size_t(r));
        d->gotoAndStop(label);
        d_o_ban_mc_array.at(size_t(column)).at(size_t(r))->gotoAndStop(label);
        // Only the "dban" look carries the tie badge. The else branch has to hide it, because the
        // same cell may have shown a tie count in the draw before.
        if (cell.h > 0) {
            showLabel(d->child("gang"), "show");
            d->setTextOf("gang.num", QString::number(cell.h));
        } else {
            d->setTextOf("gang.num", QString());
            showLabel(d->child("gang"), "hide");
        }
    }
}

void LoadBan::mysw_snake2(const DisplayGrid& grid, int column, int first,
                          std::vector<std::vector<Clip*>>& cells) {
    for (int r = 0; r < kDisplayRows; ++r) {
        const int o = grid.at(first + column, r).o;
        // A value other than empty, red or blue gives no label, and the cell keeps its look.
        const char* label = o == 0 ? "ling" : o == kRed ? "hong" : o == kBlue ? "lan" : nullptr;
        if (label) cells.at(size_t(column)).at(size_t(r))->gotoAndStop(QString::fromLatin1(label));
    }
}

// Draws the given records from scratch. The order matters: the point and number lists feed
// set_zban(), and the snapshot gives the first visible columns and the predictions. handOver is
// false for a preview, so a result that was only asked about does not reach the table screen's
// totals.
void LoadBan::redraw(const QList<RoadRecord>& records, bool handOver) {
    QList<QString> codes;
    zlu_point.clear();
    zban_num_array.clear();
    for (const RoadRecord& r : records) {
        codes << r.code;
        zlu_point << r.point;
        zban_num_array << r.num;
    }
    shown_ = makeSnapshot(records);
    // set_zban() only adds to these, so without the reset each redraw would count the whole road
    // again.
    zy_num = xy_num = hy_num = bp_num = pp_num = big_num = small_num = 0;
    beadFirst_ = shown_.beadFirstColumn(kBeadColumns);
    for (int n = 0; n < int(records.size()); ++n) set_zban(codes, n);
    // Every bead after the last record is emptied, so no bead of an older road stays.
    for (int cell = std::max(0, int(records.size()) - beadFirst_ * kDisplayRows);
         cell < int(zban_mc_array.size()); ++cell) {
        // The loop starts at the cell after the last record: with 80 records, beadFirst_ = 2 and 6
        // rows, that is 80 - 12 = 68.
        zban_mc_array[size_t(cell)]->gotoAndStop("ling");
        z_d_ban_mc_array[size_t(cell)]->gotoAndStop("ling");
        z_dx_ban_mc_array[size_t(cell)]->gotoAndStop("ling");
    }
    if (handOver) screen_.setZXHnum(zy_num, xy_num, hy_num, big_num, small_num, bp_num, pp_num);

    roadFirst_[0] = shown_.bigRoad.firstVisible(visibleColumns("dban"));
    for (int c = 0; c < int(dban_mc_array.size()); ++c) mysw_snake(shown_.bigRoad, c, roadFirst_[0]);

    all_fla_array.clear();
    const char* kinds[3] = {"dyban", "xban", "Gaban"};
    std::vector<std::vector<Clip*>>* cells[3] = {&dyban_mc_array, &xban_mc_array, &Gaban_mc_array};
    for (int k = 0; k < 3; ++k) {
        // Two predictions per derived road, in the order "dyban", "xban", "Gaban". setIcons()
        // numbers its icons by this order, so entries 0 and 1 go to banker01 and banker02.
        all_fla_array.push_back(shown_.predictions[size_t(2 * k)]);
        all_fla_array.push_back(shown_.predictions[size_t(2 * k + 1)]);
        const DisplayGrid& g = shown_.derivedRoad[size_t(k)];
        roadFirst_[size_t(k + 1)] = g.firstVisible(visibleColumns(kinds[k]));
        for (int c = 0; c < int(cells[k]->size()); ++c)
            mysw_snake2(g, c, roadFirst_[size_t(k + 1)], *cells[k]);
    }
}

// Runs after an answer, not after askWin(), so during a preview the icons keep the predictions of
// the stored road.
void LoadBan::setIcons() {
    Clip* bg = background();
    for (int k = 1; k <= int(all_fla_array.size()); ++k) {
        Clip* icon = bg ? bg->child(QStringLiteral("banker0%1").arg(k)) : nullptr;
        if (!icon) {
            qWarning() << "LoadBan: no ask-road icon banker0" << k;
            continue;
        }
        // Hidden first, so a prediction that is neither red nor blue leaves no icon from the last
        // answer.
        icon->setVisible(false);
        const int o = all_fla_array[size_t(k - 1)].o;
        if (o == kRed || o == kBlue) {
            icon->gotoAndStop(o == kRed ? "hong" : "lan");
            icon->setVisible(true);
        }
    }
}

// ---------------------------------------------------------------- requests

void LoadBan::connBan() {
    if (removed_) return;
    const QUrl url = menu_.serverUrl(endpoint());
    if (!url.isValid() || url.scheme().isEmpty()) {
        qWarning() << "LoadBan:" << endpoint() << "cannot be sent: no server address";
        return;
    }
    // The ticket is taken after the address check, so a request that is not sent uses none. It
    // travels in the callback and tells onRoadAnswer() which request the answer belongs to.
    const RequestOrder::Ticket ticket = order_.sent();
    const FormFields fields{{QStringLiteral("Usid"), menu_.usid},
                            {QStringLiteral("GameType"), menu_.GAMETYPE},
                            {QStringLiteral("Tbid"), QString::number(screen_.tbid)}};
    net::post(
        this, url, fields, [this, ticket](const QString& results) { onRoadAnswer(ticket, results); },
        QStringLiteral("LoadBan"), {}, answerbound::kRoad);
}

void LoadBan::onRoadAnswer(RequestOrder::Ticket ticket, const QString& results) {
    if (removed_) return;
    // Answers can arrive out of order. If the answer to request 5 is drawn and the one to request
    // 4 comes later, drawing it would put back an older road.
    if (!order_.accept(ticket)) {
        qDebug() << "LoadBan:" << endpoint() << "answer" << ticket << "is older than the one drawn; dropped";
        return;
    }
    banCompleteHandler(results);
}

void LoadBan::banCompleteHandler(const QString& results) {
    if (removed_ || !initFlag) return;
    const std::optional<QString> road = parseRoadAnswer(results);
    if (!road) {
        qDebug() << "LoadBan:" << endpoint() << "answer not accepted:" << results.left(40);
        return;
    }
    // Compares with the previous road, so it must run before loadStr is replaced. A shorter road
    // means a fresh start, and the cells are emptied first.
    if (loadStr.size() > road->size()) clear_zban();
    guarded("LoadBan banCompleteHandler", [this, &road] {
        loadStr = removePlaceholders(*road);
        // The stored text, not the raw answer, is cut into records, so askWin() later works from
        // the same text as this draw.
        redraw(cutRecords(loadStr), true);
    });
    setIcons();
}

// With a result in ban it previews the road with that record added; with an empty ban it draws the
// stored road again. askBanflag is false while a preview runs, so a second request in that time is
// ignored. loadStr is not changed in either case.
void LoadBan::askWin(const QString& ban) {
    if (!askBanflag || removed_ || !initFlag) return;
    if (ban.isEmpty())
        clear_zban();
    else
        askBanflag = false;
    guarded("LoadBan askWin", [this, &ban] {
        // The ask record goes after the stored records, even when the stored text lacks its last "#".
        redraw(cutRecords(loadStr) + cutRecords(ban), false);
    });
    if (!ban.isEmpty())
        previewTimer_ = FrameClock::instance().after(this, kPreviewMs, [this] {
            // Must be set before the call, since askWin() returns at once while the flag is false;
            // the preview would then stay on screen.
            askBanflag = true;
            askWin();
        });
}

}  // namespace lt
