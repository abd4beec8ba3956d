#pragma once
// The lobby's limit-set chooser: drives the panel XianHongBg (texts num<k>_2 upper and num<k>_1 lower
// bound of row k, buttons selectLimitBtn1..4 and bt_exit, caption bg_tip with a segment per language).
// A tile click opens it over the tile with the four limit sets of the table's game; a row click enters
// the table with that set through the root screen's selectLimit.
//
// A row whose set selectLimit cannot apply (missing, empty first value, shorter than the game needs, or
// holding a value that is no number) does nothing when clicked: the panel stays open and selectLimit
// writes the trace.
#include <QObject>
#include <QPointF>
#include <optional>

namespace lt {

class Clip;
class Menu;

class LimitSetChooser : public QObject {
    Q_OBJECT
public:
    static constexpr QPointF kParked{-300, -400};
    static constexpr qreal kWidth = 250;
    static constexpr qreal kHeight = 180;

    // Wires the panel's row and close buttons. The chooser lives as long as the panel (its QObject
    // child).
    LimitSetChooser(Menu& menu, Clip& panel);

    // Tile click (come_in_<id>): tb_id = tableId, multiFlag = false, rows filled from the game's four
    // sets, the panel moved over the tile. An id without a tile is traced and ignored.
    void enterBjlHandler(int tableId);
    // Row k (1..4) clicked.
    void selectLimitBtnHandler(int k);
    // Shows the panel over the tile of tb_id, or parks it.
    void move_bg(bool show);

    // The set number of row k is base + k: baccarat 0, dragon tiger 4, roulette 8, sic bo 12.
    static std::optional<int> base(int tableId);
    // Where the panel's origin goes for the tile of that table.
    static std::optional<QPointF> anchor(int tableId);

    Clip& panel() const { return panel_; }

private:
    void fillRows();
    void giveSize();

    Menu& m_;
    Clip& panel_;
};

}  // namespace lt
