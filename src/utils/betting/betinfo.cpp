/*
 * Builds the bet-list window and translates its row titles between English and Chinese. The rows
 * belong to the screen: setLng rewrites the titles in its dataArr, then hands them to the grid
 * together with the confirmed total. The constructor calls it once, and each betListSignal calls
 * it again with the screen's current language. Because translated titles are stored back, the name
 * tables have to accept either language and leave a finished title alone. The frame's pointer
 * events move the window through startDrag, dragTo and stopDrag.
 */
#include "utils/betting/betinfo.h"

#include "platform/stage/button.h"
#include "platform/stage/datagrid.h"
#include "platform/stage/textfield.h"
#include "platform/text/numbertext.h"

#include <QGraphicsSceneMouseEvent>
#include <QtNumeric>
#include <utility>

namespace lt {

namespace {

using Pairs = QList<std::pair<QString, QString>>;  // English, Chinese

// Used from English to Chinese only; the way back has its own table. Short and long pair names
// meet in one Chinese word: "Pd" and "P Pair" both give "闲对".
const Pairs& cardNames() {
    static const Pairs p{{"Pd", "闲对"},     {"Bd", "庄对"},   {"P Pair", "闲对"},
                         {"B Pair", "庄对"}, {"Banker", "庄"}, {"Tie", "和"},
                         {"Player", "闲"},   {"Big", "大"},    {"Small", "小"}};
    return p;
}

// Back to English: the short pair names become the long ones too.
const Pairs& cardNamesToEnglish() {
    // The pair entries must stay ahead of the single ones: with "闲" first, "闲对" would become
    // "Player对" instead of "P Pair".
    static const Pairs p{{"Pd", "P Pair"},   {"Bd", "B Pair"}, {"闲对", "P Pair"},
                         {"庄对", "B Pair"}, {"庄", "Banker"}, {"和", "Tie"},
                         {"闲", "Player"},   {"大", "Big"},    {"小", "Small"}};
    return p;
}

// Read in both directions, so no Chinese word may appear twice here.
const Pairs& rouletteNames() {
    static const Pairs p{{"Column1", "列一"},  {"Column2", "列二"},  {"Column3", "列三"},
                         {"Dozen1", "第一打"}, {"Dozen2", "第二打"}, {"Dozen3", "第三打"},
                         {"Red", "红"},        {"Black", "黑"},      {"Even", "双"},
                         {"Odd", "单"},        {"Big", "大"},        {"Small", "小"}};
    return p;
}

const Pairs& sicboNames() {
    static const Pairs p{{"Big", "大"},
                         {"Small", "小"},
                         {"Odd", "单"},
                         {"Even", "双"},
                         {"All Dices", "全围"},
                         {"Three forces", "三军"},
                         {"Nine way cards", "短牌"},
                         {"Pairs", "长牌"},
                         {"Wai dice", "围骰"},
                         {"Combination", "点数"}};
    return p;
}

// The match is case-sensitive and the keys are lower case, so no expanded name contains a key and
// a second pass changes nothing. "All Dices" is not hit by "dices" for the same reason.
const Pairs& sicboGroupKeys() {
    static const Pairs p{{"three", "Three forces"},
                         {"short", "Nine way cards"},
                         {"long", "Pairs"},
                         {"dices", "Wai dice"},
                         {"points", "Combination"}};
    return p;
}

void replaceFirst(QString& text, const QString& word, const QString& by) {
    const qsizetype i = text.indexOf(word);
    if (i >= 0) text.replace(i, word.size(), by);
}

// "tw" shares the name tables of "cn"; only the caption of the total differs between them.
bool isChinese(const QString& lng) { return lng == QLatin1String("cn") || lng == QLatin1String("tw"); }

// The window's frame: a press anywhere on it drags the window.
class DragFrame : public Clip {
public:
    DragFrame(BetInfo& window) : Clip(QStringLiteral("XZInfoMC")), window_(window) {
        setAcceptedMouseButtons(Qt::LeftButton);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        window_.startDrag(e->scenePos());
        // Accepting the press makes the frame the mouse grabber, so the moves and the release
        // arrive here even when the pointer runs off the frame.
        e->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override { window_.dragTo(e->scenePos()); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent*) override { window_.stopDrag(); }

private:
    BetInfo& window_;
};

}  // namespace

QString betTotalCaption(const QString& lng) {
    if (lng == QLatin1String("cn")) return QStringLiteral("总下注金额:");
    if (lng == QLatin1String("tw")) return QStringLiteral("總下注金額:");
    return QStringLiteral("Total bet:");
}

QString translateBetTitle(Game kind, const QString& title, const QString& lng) {
    QString t = title;
    const bool chinese = isChinese(lng);
    // Keys are spelled out in English whatever the target language, because the name table below
    // knows only the full names. "short 12" becomes "Nine way cards 12", and for "cn" then "短牌
    // 12".
    if (kind == Game::SicBo)
        for (const auto& [key, name] : sicboGroupKeys()) replaceFirst(t, key, name);
    if (isCardGame(kind)) {
        for (const auto& [from, to] : chinese ? cardNames() : cardNamesToEnglish()) replaceFirst(t, from, to);
        return t;
    }
    const Pairs& names = kind == Game::Roulette ? rouletteNames() : sicboNames();
    for (const auto& [english, chineseName] : names) {
        if (chinese)
            replaceFirst(t, english, chineseName);
        else
            replaceFirst(t, chineseName, english);
    }
    return t;
}

// ---------------------------------------------------------------- BetInfo

BetInfo::BetInfo(TableMain& screen, Game kind, const QString& fieldName, const Look& look)
    : Clip(fieldName), screen_(screen), kind_(kind), fieldName_(fieldName) {
    // The grid sits at (10, 40), which leaves a margin of 10 at the sides and below it: a 250 by
    // 270 grid gives a 270 by 320 window.
    const QSizeF size(look.grid.width() + 20, look.grid.height() + 50);

    frame_ = new DragFrame(*this);
    frame_->drawRoundRect(QRectF(QPointF(0, 0), size), 8, QColor(20, 14, 6, 230), QColor("#c9a040"), 2);
    frame_->drawLine(QPointF(8, 34), QPointF(size.width() - 8, 34), QColor("#c9a040"), 1);

    caption_ = new TextField(QStringLiteral("total_txt"));
    caption_->setStyle(QStringLiteral("#ffffff"), 14, true);
    caption_->setPos(10, 9);
    frame_->addChild(caption_);

    total_ = new TextField(QStringLiteral("totalMoney"));
    total_->setStyle(QStringLiteral("#ffcc00"), 14, true, Qt::AlignRight, size.width() - 150);
    total_->setPos(110, 9);
    frame_->addChild(total_);

    auto* close = new Button(QStringLiteral("bt_enter_per"));
    close->drawRoundRect(QRectF(0, 0, 20, 20), 4, QColor("#7a1010"), QColor("#e0c070"), 1);
    close->drawLine(QPointF(6, 6), QPointF(14, 14), QColor("#ffffff"), 2);
    close->drawLine(QPointF(14, 6), QPointF(6, 14), QColor("#ffffff"), 2);
    close->setPos(size.width() - 26, 7);
    frame_->addChild(close);
    addChild(frame_);

    grid_ = new DataGrid(QStringLiteral("dataGrid"));
    grid_->setColumns(
        {{QStringLiteral("Title"), look.titleWidth}, {QStringLiteral("Money"), look.moneyWidth}});
    grid_->setSize(look.grid.width(), look.grid.height());
    grid_->setHeaderVisible(false);
    grid_->setRowHeight(20);
    grid_->setRowsSelectable(false);
    grid_->setTransparent(true);
    grid_->setCellFont(QStringLiteral("Verdana"), 12);
    grid_->setTextColor(look.text);
    grid_->setPos(10, 40);
    addChild(grid_);

    close->onClick([this] { closeHandler(); });
    // The language is read when the signal arrives, not when the window opens. With this as
    // context object, the connection ends with the window.
    connect(&screen_.betListSignal, &BetListSignal::changed, this, [this] { setLng(screen_.lng); });

    setLng(screen_.lng);
}

BetInfo::~BetInfo() = default;

// The grid gets a copy of the rows, so a later change in dataArr shows only after another call. A
// language passed in that differs from the screen's lasts until the next betListSignal.
void BetInfo::setLng(const QString& lng) {
    caption_->setText(betTotalCaption(lng));
    for (BetInfoRow& row : screen_.dataArr) row.Title = translateBetTitle(kind_, row.Title, lng);
    total_->setText(numberText(screen_.xz_current));
    QList<DataGrid::Row> rows;
    rows.reserve(screen_.dataArr.size());
    for (const BetInfoRow& r : std::as_const(screen_.dataArr))
        rows.append({{QStringLiteral("Title"), r.Title}, {QStringLiteral("Money"), r.Money}});
    grid_->setRows(rows);
}

// The window does not remove itself; the screen does it by name, so each subclass must pass the
// name that removeWindow expects.
void BetInfo::closeHandler() { screen_.removeWindow(fieldName_); }

// The offset is kept in the parent's coordinates because setPos works in them; without a parent
// those are the scene's. A window at (100, 80) pressed at (130, 90) stores (-30, -10), and a drag
// to (150, 120) then puts it at (120, 110).
void BetInfo::startDrag(const QPointF& scenePos) {
    dragging_ = true;
    const QPointF press = parentItem() ? parentItem()->mapFromScene(scenePos) : scenePos;
    dragOffset_ = pos() - press;
}

void BetInfo::dragTo(const QPointF& scenePos) {
    if (!dragging_) return;
    const QPointF at = parentItem() ? parentItem()->mapFromScene(scenePos) : scenePos;
    setPos(at + dragOffset_);
}

void BetInfo::stopDrag() { dragging_ = false; }

// In each of these looks the two column widths add up to the grid width, here 160 + 70 = 230.
BJLBetInfo::BJLBetInfo(TableMain& screen)
    : BetInfo(screen, Game::Baccarat, QStringLiteral("bjlBetInfo"),
              Look{{230, 150}, 160, 70, QColor("#ffcc00")}) {}

LPBetInfo::LPBetInfo(TableMain& screen)
    : BetInfo(screen, Game::Roulette, QStringLiteral("lpBetInfo"),
              Look{{250, 270}, 180, 70, QColor("#ffcc00")}) {}

SBBetInfo::SBBetInfo(TableMain& screen)
    : BetInfo(screen, Game::SicBo, QStringLiteral("sbBetInfo"),
              Look{{250, 270}, 180, 70, QColor("#ffffff")}) {}

}  // namespace lt
