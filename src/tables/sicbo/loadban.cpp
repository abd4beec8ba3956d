/*
 * Builds two grids of dice cells and fills the background's road strip from the server's answer.
 * Gaining a parent triggers build(), which creates the grids and ends with connBan(); the answer
 * then goes through banCompleteHandler() into the slots of luzi_mc. The grids and the strip are
 * separate: an answer writes no cell, and the cells only drive the two result views through their
 * over and out handlers. initFlag and removed_ decide whether building, requests and answers still
 * count.
 */
#include "tables/sicbo/loadban.h"

#include "games/answerbounds.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "utils/roads/board/boardart.h"
#include "utils/roads/dicestrip.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>

namespace lt::sicbo {

namespace {
// A missing die is skipped. Faces 1 to 6 double as frame numbers, and any other value selects the
// empty die by its label.
void showFace(Clip* die, int face) {
    if (!die) return;
    if (face >= 1 && face <= 6)
        die->gotoAndStop(face);
    else
        die->gotoAndStop(QString::fromLatin1(boardart::kEmptyDie));
}

// Clip names count from 1 and the array from 0, so dice1 shows faces[0]. The holder must not be
// null; both callers test it first.
void showFaces(Clip* holder, const roads::DiceFaces& faces) {
    for (int i = 0; i < 3; ++i)
        showFace(holder->child(QStringLiteral("dice%1").arg(i + 1)), faces[size_t(i)]);
}
}  // namespace

LoadBan::LoadBan(TableMain& screen, Menu& menu)
    : Clip(QStringLiteral("loadBan")), screen_(screen), menu_(menu) {}

LoadBan::~LoadBan() = default;

// The first parent builds the clip, and losing the parent after that sets removed_ for good. A
// direct move from one parent to another does neither, since parentItem() is set and initFlag is
// already true.
QVariant LoadBan::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemParentHasChanged && !removed_) {
        if (parentItem() && !initFlag)
            guarded("sic bo LoadBan build", [this] { build(); });
        else if (!parentItem() && initFlag)
            removed_ = true;
    }
    return Clip::itemChange(change, value);
}

void LoadBan::makeGrid(Clip* holder, const QString& kind,
                       std::vector<std::vector<sbroadart::DiceCell*>>& cells) {
    const QPointF p1 = holder->child("pos1")->pos(), p2 = holder->child("pos2")->pos();
    // The two markers span the whole grid, so 40 columns have 39 gaps and 6 rows have 5.
    const double dx = (p2.x() - p1.x()) / (kColumns - 1), dy = (p2.y() - p1.y()) / (kRows - 1);
    const bool first = kind == QLatin1String("dban");
    cells.assign(kColumns, {});
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {  // addChildLu
            auto* cell = dynamic_cast<sbroadart::DiceCell*>(sbroadart::library().create(kind));
            if (!cell) throw std::runtime_error("no cell symbol");
            holder->child("mc")->addChild(cell);
            cell->gotoAndStop("ling");
            // Cells of kind "dban" drive sbresult1; those of any other kind drive sbresult2.
            if (first) {
                cell->over = [this](sbroadart::DiceCell* d) { luziBetOverHandler(d); };
                cell->out = [this](sbroadart::DiceCell* d) { luziBetOutHandler(d); };
            } else {
                cell->over = [this](sbroadart::DiceCell* d) { luziBetOver2Handler(d); };
                cell->out = [this](sbroadart::DiceCell* d) { luziBetOut2Handler(d); };
            }
            // With markers 390 apart, dx is 10, the column step 7.75, and column 39 lands at x =
            // 305.25.
            cell->setPos(c * dx * 0.775 + 3, r * dy * 1.45 + 3);
            // The outer index is the column and the inner one the row, because r runs inside c.
            cells[size_t(c)].push_back(cell);
        }
}

void LoadBan::build() {
    if (initFlag) return;
    // Set before the work starts, so a build that throws partway is not tried again when the
    // parent changes.
    initFlag = true;
    SymbolLibrary& lib = sbroadart::library();
    container1 = addChild(lib.create("Container"));
    container1->setPos(2, 2);
    container2 = addChild(lib.create("Container"));
    container2->setPos(609, 2);
    makeGrid(container1, "dban", dban_mc_array);
    makeGrid(container2, "dban2", dban2_mc_array);
    connBan();
}

void LoadBan::hideView(const char* name) {
    if (Clip* v = screen_.sbbg ? screen_.sbbg->child(QLatin1String(name)) : nullptr) v->setVisible(false);
}

void LoadBan::showDice(Clip* cell, const char* name) {
    Clip* v = screen_.sbbg ? screen_.sbbg->child(QLatin1String(name)) : nullptr;
    if (!v || !cell) return;
    // Hidden before the cell is read, so a cell without text does not leave the dice of the
    // previous one on view.
    v->setVisible(false);
    const QString text = cell->textField("gang.num2") ? cell->textField("gang.num2")->text() : QString();
    if (text.isEmpty()) return;
    v->setVisible(true);
    if (Clip* dice = v->child("cardViewMc")) showFaces(dice, roads::diceOfPoint(text));
}

void LoadBan::connBan() {
    if (removed_) return;
    const QUrl url = menu_.serverUrl(QLatin1String(kEndpoint));
    // A relative address can be valid for QUrl and still have no scheme, hence the second test.
    if (!url.isValid() || url.scheme().isEmpty()) {
        qWarning() << "sic bo LoadBan:" << kEndpoint << "cannot be sent: no server address";
        return;
    }
    const FormFields fields{{QStringLiteral("Usid"), menu_.usid},
                            {QStringLiteral("GameType"), menu_.GAMETYPE},
                            {QStringLiteral("Tbid"), QString::number(screen_.tbid)}};
    net::post(
        this, url, fields,
        [this](const QString& results) {
            guarded("sic bo LoadBan answer", [&] { banCompleteHandler(results); });
        },
        QStringLiteral("sic bo LoadBan"), {}, answerbound::kRoad);
}

void LoadBan::banCompleteHandler(const QString& results) {
    // An answer may arrive after the clip has left the screen, so the state is tested here as well
    // as before sending.
    if (removed_ || !initFlag) return;
    const auto strip = roads::diceStrip(results);
    if (!strip) {
        // A refused answer leaves the strip as it was.
        qDebug() << "sic bo LoadBan: answer not accepted:" << results.left(40);
        return;
    }
    Clip* luzi = screen_.sbbg ? screen_.sbbg->child("luzi_mc") : nullptr;
    if (!luzi) {
        qWarning() << "sic bo LoadBan: the background has no luzi_mc";
        return;
    }
    for (int n = 0; n < roads::kDiceSlots; ++n) {
        Clip* slot = luzi->child(QStringLiteral("luzi%1_mc").arg(n));
        if (!slot) {
            qWarning() << "sic bo LoadBan: no slot" << n;
            // One missing slot does not stop the others from being filled.
            continue;
        }
        showFaces(slot, (*strip)[size_t(n)]);
    }
}

}  // namespace lt::sicbo
