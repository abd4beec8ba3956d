#pragma once
// The table catalogue: every fact about a table id in one row. The lobby, the limit chooser, the
// table entry (selectLimit), the change-table windows and the session key sets read it.
#include "games/game.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lt {

struct TableRow {
    int id = 0;
    std::optional<Game> game;  // nullopt: a table whose game none of our screens plays
    QString module;            // the screen module entered
    QString multiModule;       // the module entered under multiFlag; "" for none
    int limitBase = -1;        // the lobby chooser offers limit sets limitBase + 1..4; -1: no chooser
    int defaultSet = 0;        // set taken on entry when none was applied yet; 0 for none
    QString keepField;         // chosen-limit field that is not 0 once a set was applied; "" for none
    QStringList limitFields;   // chosen-limit fields filled from a set, index 0 first; empty: no limits
    int lobbyTile = -1;        // slot of the table's tile in the lobby grid (0..5, row by row); -1: none
    int plate = 0;             // the lobby bead plate of a card table, 1..4; 0: none
    bool carried = false;      // this client carries the screen module
    bool opensFlag = false;    // has a tbFlag<id> (open or closed, from the lobby poll)
    bool hasLines =
        false;  // has the per-table limit and video-line fields (TableLimit<id>, BenDi_D<id>, ...)
    bool hasSecondLine = false;  // also BenDi_X<id>, DianXin_X<id>
    bool multiRoom = false;      // the change-table windows enter it under multiFlag
    bool tableButton = false;    // the card toolbar has a table button for it (zt_btn_<id>)
    QString phone;               // the contact telephone shown in the pool panel; "" for none

    // The module entered for this row.
    QString entryModule(bool multiFlag) const {
        return multiFlag && !multiModule.isEmpty() ? multiModule : module;
    }
};

// Every row, by ascending table id.
const std::vector<TableRow>& tableCatalogue();

// The row of a table id, or nullptr.
const TableRow* tableRow(int id);

// The game a table id plays, or nullopt.
std::optional<Game> gameOfTable(int id);

// The ids of the rows that pass, in catalogue order.
template <typename Pred>
QList<int> tableIdsWhere(Pred pred) {
    QList<int> ids;
    for (const TableRow& r : tableCatalogue())
        if (pred(r)) ids << r.id;
    return ids;
}

// The first lobby table of a game (sic bo: 31), or 0.
int lobbyTableOf(Game game);

// The lobby's tiles in slot order (1, 2, 3, 21, 31, 5).
const QList<int>& lobbyTables();

// The screen modules this client carries, each once, in catalogue order.
QStringList carriedModules();

// The table of a lobby bead plate (1..4), or 0.
int plateTable(int plate);

// The multi-table room entered under multiFlag, or 0.
int multiTableId();

// Whether the card toolbar has a table button for this table id.
bool hasTableButton(int id);

// The contact telephone of a table ("" for none).
QString tablePhone(int id);

}  // namespace lt
