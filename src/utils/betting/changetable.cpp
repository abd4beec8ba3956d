/*
 * Shows the window for moving to another table and carries the choice into the menu. A click is
 * turned into a table id by targetOf, and that table must be flagged in tbFlag. enter() then sets
 * the menu's fields and calls selectLimit(), either at once or, for ids below 4 in a window that
 * chooses tables, after the server has accepted the table and a short timer has run. Until the
 * timer fires the accepted ids stay in the window, so removing it earlier leaves the menu
 * unchanged. Subclasses pick the buttons and call build().
 */
#include "utils/betting/changetable.h"

#include "games/answerbounds.h"
#include "games/catalogue.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "utils/betting/singletable.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <QUrl>

namespace lt {

namespace {

// Segments of Change_bg, one per language code, in frame order.
const QStringList& segments() {
    // The position in this list is also the column in the text table below, and one less than the
    // frame number, so the orders must change together.
    static const QStringList s{"cn", "tw", "en", "kn", "vn", "vnn"};
    return s;
}

// The window's texts by key and segment (cn, tw, en, kn, vn, vnn).
QString text(const QString& key, const QString& lng) {
    static const QHash<QString, QStringList> t{
        {"title", {"换桌", "換桌", "Change table", "테이블 변경", "Đổi bàn", "Đổi bàn"}},
        {"bjl", {"百家乐", "百家樂", "Baccarat", "바카라", "Baccarat", "Baccarat"}},
        {"5", {"龙虎", "龍虎", "Dragon Tiger", "드래곤 타이거", "Rồng Hổ", "Rồng Hổ"}},
        {"8",
         {"多台百家乐", "多台百家樂", "Multi Baccarat", "멀티 바카라", "Baccarat nhiều bàn",
          "Baccarat nhiều bàn"}},
        {"21", {"轮盘", "輪盤", "Roulette", "룰렛", "Roulette", "Roulette"}},
        {"31", {"骰宝", "骰寶", "Sic Bo", "식보", "Tài Xỉu", "Tài Xỉu"}},
    };
    const QStringList& row = t.value(key);
    const qsizetype i = segments().indexOf(lng);
    // A language outside the list falls back to index 2, English. An unknown key has an empty row
    // and gives an empty string.
    return row.value(i < 0 ? 2 : i);
}

constexpr qreal kButtonW = 112, kButtonH = 38, kGapX = 8, kGapY = 8, kLeft = 12, kTop = 44;

QSizeF windowSize(int buttons) {
    // Rounds up to full rows of three: 5 buttons give (5 + 2) / 3 = 2 rows, so the window is 376
    // wide and 44 + 2 * 46 + 6 = 142 high.
    const int rows = (buttons + 2) / 3;
    return {kLeft * 2 + 3 * kButtonW + 2 * kGapX, kTop + rows * (kButtonH + kGapY) + 6};
}

}  // namespace

// build() is left to the subclass constructors because it calls the virtual buttonText, and from
// here an override in a subclass would not be reached yet.
ChangeTableWindow::ChangeTableWindow(TableMain& screen, Menu& menu, QList<int> buttons, bool choosesTable)
    : Clip(QStringLiteral("changeTable")),
      screen_(screen),
      menu_(menu),
      buttons_(std::move(buttons)),
      choosesTable_(choosesTable) {}

ChangeTableWindow::~ChangeTableWindow() { FrameClock::instance().cancel(timer_); }

QString ChangeTableWindow::buttonText(int n, const QString& lng) const {
    if (n >= 1 && n <= 3) return text(QStringLiteral("bjl"), lng) + ' ' + QString::number(n);
    return text(QString::number(n), lng);
}

void ChangeTableWindow::build() {
    bg_ = new Clip(QStringLiteral("Change_bg"));
    const QSizeF size = windowSize(int(buttons_.size()));
    bg_->drawRoundRect(QRectF(QPointF(0, 0), size), 10, QColor(18, 12, 4, 235), QColor("#c9a040"), 2);
    bg_->setBlocksMouse(true);

    auto* title = new TextField(QStringLiteral("title"));
    title->setStyle(QStringLiteral("#ffd700"), 16, true, Qt::AlignLeft);
    title->setPos(kLeft, 12);
    bg_->addChild(title);

    auto* close = new Button(QStringLiteral("bt_close"));
    close->drawRoundRect(QRectF(0, 0, 22, 22), 4, QColor("#7a1010"), QColor("#e0c070"), 1);
    close->drawLine(QPointF(7, 7), QPointF(15, 15), QColor("#ffffff"), 2);
    close->drawLine(QPointF(15, 7), QPointF(7, 15), QColor("#ffffff"), 2);
    close->setPos(size.width() - 30, 10);
    bg_->addChild(close);

    for (int i = 0; i < buttons_.size(); ++i) {
        const int n = buttons_[i];
        auto* b = new Button(QStringLiteral("select_%1").arg(n));
        b->drawRoundRect(QRectF(0, 0, kButtonW, kButtonH), 6, QColor("#2d5a27"), QColor("#e0c070"), 1.5);
        auto* label = new TextField(QStringLiteral("label"));
        label->setStyle(QStringLiteral("#ffffff"), 13, true, Qt::AlignHCenter, kButtonW - 8);
        label->setPos(4, 10);
        b->addChild(label);
        // Fills left to right, then down: the fifth button (i = 4) lands in column 1, row 1, at
        // (132, 90).
        b->setPos(kLeft + (i % 3) * (kButtonW + kGapX), kTop + (i / 3) * (kButtonH + kGapY));
        bg_->addChild(b);
        b->onClick([this, n] { selectMCHandler(n); });
    }

    // One frame per language, labelled with its code, so switching language is only a jump to a
    // label. The text paths rely on the child names "title", "select_N" and "label" given above.
    bg_->setTotalFrames(int(segments().size()));
    for (int f = 1; f <= segments().size(); ++f) {
        const QString& lng = segments().at(f - 1);
        bg_->addLabel(lng, f);
        bg_->textOn(QStringLiteral("title"), f, f, text(QStringLiteral("title"), lng));
        for (int n : buttons_)
            bg_->textOn(QStringLiteral("select_%1.label").arg(n), f, f, buttonText(n, lng));
    }
    addChild(bg_);
    bg_->gotoAndStop(screen_.lng);

    close->onClick([this] { closeHandler(); });
}

// A window can outlive its removal from the stage, so late answers and timers ask here whether it
// still hangs somewhere below the menu.
bool ChangeTableWindow::attached() const {
    const QGraphicsItem* root = &menu_;
    for (const QGraphicsItem* p = parentItem(); p; p = p->parentItem())
        if (p == root) return true;
    return false;
}

QVariant ChangeTableWindow::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Losing its direct parent stops a pending entry. If an ancestor is taken off instead, this
    // does not fire, and the attached() test in timeStateHandle catches it.
    if (change == ItemParentHasChanged && !parentItem()) {
        FrameClock::instance().cancel(timer_);
        timer_ = 0;
    }
    return Clip::itemChange(change, value);
}

bool ChangeTableWindow::timerRunning() const { return FrameClock::instance().isActive(timer_); }

void ChangeTableWindow::selectMCHandler(int n) {
    const int t = targetOf(n);
    if (!menu_.tbFlag.contains(t)) {
        qWarning() << "change table: no table" << t;
        return;
    }
    if (!menu_.tbFlag.at(t)) return;
    // Only these tables need the server's consent and its ids first; all others are entered
    // directly.
    if (choosesTable_ && t < 4) {
        selectMulti(t);
        return;
    }
    enter(t);
}

// selectLimit() takes no arguments, so the menu's fields have to be set before it is called. A
// table without a row counts as not multi-room.
void ChangeTableWindow::enter(int t) {
    const TableRow* row = tableRow(t);
    menu_.multiFlag = row && row->multiRoom;
    menu_.tb_id = t;
    menu_.selectLimit();
}

void ChangeTableWindow::selectMulti(int t) {
    // The table id travels with the request, so an answer is matched to its own click even when
    // another button was pressed meanwhile.
    net::post(
        this, menu_.serverUrl(QLatin1String(kSingleTableEndpoint)), selectMultiFields(t),
        [this, t](const QString& results) { choicemulTableCompleteHandlerTime(t, results); },
        QStringLiteral("ChangeTable"), {}, answerbound::kTableChoice);
}

void ChangeTableWindow::choicemulTableCompleteHandlerTime(int t, const QString& results) {
    if (!attached()) return;
    const std::optional<SingleTableIds> ids = readSingleTableSecondForm(results);
    if (!ids) {
        qDebug() << "choice_single_tb.jsp: table" << t << "not accepted";
        return;
    }
    // A later accepted answer replaces the ids and restarts the wait, so only the last one is
    // entered. A refused answer returns above and leaves an earlier accepted choice running.
    areaId_ = ids->areaId;
    serialId_ = ids->serialId;
    acceptedTable_ = t;
    FrameClock::instance().cancel(timer_);
    timer_ = FrameClock::instance().after(this, 100, [this] { timeStateHandle(); });
}

void ChangeTableWindow::timeStateHandle() {
    // The timer has fired, so its id is dropped before anything can cancel it again.
    timer_ = 0;
    if (!attached() || acceptedTable_ == 0) return;
    menu_.tb_areaid = areaId_;
    menu_.tb_serialid = serialId_;
    enter(acceptedTable_);
}

void ChangeTableWindow::closeHandler() { screen_.removeWindow(QStringLiteral("changeTable")); }

// ---------------------------------------------------------------- variants

namespace {
bool isDragonTiger(const TableMain& s) { return s.tableKind() == Game::DragonTiger; }
}  // namespace

BJLChangeTable::BJLChangeTable(TableMain& screen, Menu& menu)
    : ChangeTableWindow(screen, menu,
                        isDragonTiger(screen) ? QList<int>{1, 2, 3, 8, 21, 31} : QList<int>{1, 2, 8, 21, 31},
                        isDragonTiger(screen)) {
    // tableInfo() must come before the number fields read tbid1 and tbid2, and build() before they
    // look up the buttons they are placed on.
    if (!choosesTable()) tableInfo();
    build();
    if (!choosesTable()) {
        for (int i : {1, 2}) {
            auto* field = new TextField(QStringLiteral("table%1").arg(i));
            field->setStyle(QStringLiteral("#ffd700"), 14, true);
            field->setText(QString::number(i == 1 ? tbid1 : tbid2));
            const Clip* button = changeBg()->child(QStringLiteral("select_%1").arg(i));
            field->setPos(button->x() + kButtonW - 22, button->y() + 9);
            changeBg()->addChild(field);
        }
    }
}

// The first two other baccarat tables of the lobby.
void BJLChangeTable::tableInfo() {
    QList<int> others;
    for (int id : lobbyTables())
        if (id != screen_.tbid && gameOfTable(id) == Game::Baccarat) others << id;
    // With baccarat tables 1, 2 and 3 in the lobby and this screen on table 2, tbid1 is 1 and
    // tbid2 is 3. A missing entry gives 0.
    tbid1 = others.value(0);
    tbid2 = others.value(1);
}

// Here buttons 1 and 2 are places in the window, not table ids; the other numbers are ids already.
int BJLChangeTable::targetOf(int n) const {
    if (choosesTable()) return n;
    if (n == 1) return tbid1;
    if (n == 2) return tbid2;
    return n;
}

QString BJLChangeTable::buttonText(int n, const QString& lng) const {
    // The baccarat window's first two buttons carry their number in table1 and table2.
    if (!choosesTable() && (n == 1 || n == 2)) return text(QStringLiteral("bjl"), lng);
    return ChangeTableWindow::buttonText(n, lng);
}

// One button for each table row with opensFlag set, and ids below 4 go through the server's
// acceptance.
ChangeTable::ChangeTable(TableMain& screen, Menu& menu)
    : ChangeTableWindow(screen, menu, tableIdsWhere([](const TableRow& r) { return r.opensFlag; }), true) {
    build();
}

}  // namespace lt
