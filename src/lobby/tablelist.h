#pragma once
// The table-list answer (select_tb_info.jsp): turns one Results text into the session writes and the
// lobby's tile and plate draws, in the answer's order. Pure: the lobby screen implements LobbyView.
#include "utils/roads/beadplate.h"

#include <QString>
#include <array>
#include <vector>

namespace lt {

class SessionState;

// What applying an answer draws on the lobby screen, called in the order of the writes.
class LobbyView {
public:
    virtual ~LobbyView() = default;
    // A good answer first: request gate open, poll counter 0, notice clip at "hide", notice latch armed.
    virtual void resetPollState() = 0;
    virtual void setUserName(const QString& text) = 0;            // _tb_select_user_name
    virtual void setBalance(const QString& text) = 0;             // _tb_select_left_money, exactly as sent
    virtual void setRound(int tableId, const QString& text) = 0;  // Ju<id>
    // come_in_<id>: background picture at "enable" / "disable"; the tile button answers clicks when open.
    virtual void setTableOpen(int tableId, bool open) = 0;
    virtual void setShoe(int tableId, const QString& text) = 0;    // Xue<id>
    virtual void clearPlate(int plate) = 0;                        // clear_zban, plate 1..4
    virtual void drawPlate(int plate, const PlateDraw& draw) = 0;  // mysw_snake3, plate 1..4
};

class TableList {
public:
    enum class Status {
        Applied,  // a good answer, wholly applied
        NotOk,    // first field not "ok": nothing applied, nothing to report
        No,       // exactly "no": the login is no longer valid
        Failed,   // an error while applying; what was written before it stays
    };
    struct Result {
        Status status = Status::NotOk;
        QString error;  // for Failed: what stopped the answer
    };

    static constexpr int kCardPlates = 4;
    // The lobby's bead plates: 15 columns of 6.
    static constexpr int kPlateColumns = 15;
    static constexpr int kPlateRows = 6;
    static constexpr int kPlateCells = kPlateColumns * kPlateRows;

    TableList(SessionState& session, LobbyView& view);

    // LoadConnInfo. Never throws.
    Result apply(const QString& results);

    // What the lobby shows now: shoe text of a card table (1, 2, 3, 5; "" before any answer), plate 1..4.
    QString shoe(int tableId) const;
    const BeadPlate& plate(int k) const;

    static bool isTable(int tableId);      // 1 2 3 5 21 31
    static bool isCardTable(int tableId);  // 1 2 3 5

private:
    void applyGood(const QStringList& sections);

    SessionState& s_;
    LobbyView& view_;
    std::array<QString, 4> shoes_;  // tables 1, 2, 3, 5
    std::vector<BeadPlate> plates_;
};

}  // namespace lt
