#pragma once
// Bet-list windows: the round's confirmed bets of the table screen (dataArr, one row per spot) under
// the caption and the confirmed total (xz_current). The window holds no rows of its own: setLng
// translates the screen's row titles in place and binds the grid to them. While open it also rebinds
// on the screen's betListSignal, which the screen sends after every change of its rows or total.
//
// Art: the frame "XZInfoMC" with the close button "bt_enter_per", the caption "total_txt" and the
// total "totalMoney"; the grid "dataGrid" at (10, 40). A press on the frame drags the whole window.
#include "platform/stage/clip.h"
#include "utils/tablemain.h"

namespace lt {

class DataGrid;
class TextField;

// "总下注金额:" for "cn", "總下注金額:" for "tw", "Total bet:" for any other code.
QString betTotalCaption(const QString& lng);
// A row title in the language of lng: Chinese for "cn" and "tw", English otherwise. Each word of the
// name table replaces its first occurrence only, in the table's order; sic bo first spells out the
// group keys. A title already in that language stays as it is.
QString translateBetTitle(Game kind, const QString& title, const QString& lng);

class BetInfo : public Clip {
    Q_OBJECT
public:
    ~BetInfo() override;

    // Caption for lng, titles of the screen's dataArr rewritten in place, total shown, grid rebound.
    void setLng(const QString& lng);

    Game kind() const { return kind_; }
    QString fieldName() const { return fieldName_; }  // the screen's field and removeWindow name
    Clip* frame() const { return frame_; }            // XZInfoMC
    DataGrid* grid() const { return grid_; }
    void closeHandler();  // what bt_enter_per does

    // Dragging, as the frame's pointer events drive it (scene coordinates).
    void startDrag(const QPointF& scenePos);
    void dragTo(const QPointF& scenePos);
    void stopDrag();
    bool isDragging() const { return dragging_; }

protected:
    struct Look {
        QSizeF grid;
        qreal titleWidth;
        qreal moneyWidth;
        QColor text;
    };
    BetInfo(TableMain& screen, Game kind, const QString& fieldName, const Look& look);

private:
    TableMain& screen_;
    const Game kind_;
    const QString fieldName_;
    Clip* frame_ = nullptr;
    DataGrid* grid_ = nullptr;
    TextField* caption_ = nullptr;
    TextField* total_ = nullptr;
    bool dragging_ = false;
    QPointF dragOffset_;  // window position minus the press point, in the parent's coordinates
};

// Baccarat and dragon tiger ("bjlBetInfo").
class BJLBetInfo : public BetInfo {
    Q_OBJECT
public:
    explicit BJLBetInfo(TableMain& screen);
};

// Roulette ("lpBetInfo").
class LPBetInfo : public BetInfo {
    Q_OBJECT
public:
    explicit LPBetInfo(TableMain& screen);
};

// Sic bo ("sbBetInfo").
class SBBetInfo : public BetInfo {
    Q_OBJECT
public:
    explicit SBBetInfo(TableMain& screen);
};

}  // namespace lt
