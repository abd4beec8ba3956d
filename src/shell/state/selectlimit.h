#pragma once
// Table entry: turns tb_id (and multiFlag) and a limit-set number into the game's chosen limits and the
// screen module to load. The rows come from the table catalogue (games/catalogue.h).
#include <QString>
#include <QStringList>
#include <optional>

namespace lt {

class SessionState;

struct EntryRow {
    QString module;      // the module to load
    QString keepField;   // chosen-limit field that is not 0 once a set was applied; "" for none
    int defaultSet = 0;  // limit set taken when none is given and none was applied; 0 for none
    QStringList fields;  // chosen-limit fields filled from the set, index 0 first; empty: no limits
};

// The entry row of a table id (multiFlag picks "tb_bjl_multi" for the baccarat ids); nullopt when the id
// has no row.
std::optional<EntryRow> entryRow(int tbId, bool multiFlag);

// selectLimit(n): n = 0 keeps the game's chosen limits, or takes the row's default set when none was
// applied yet; n = 1..33 applies root_taihong_array<n>. Writes the chosen limits and _moduleName.
// Returns the module to switch to (for an id without a row: _moduleName unchanged), or nullopt when
// nothing is to be done (the set is missing, empty, or unfit: see the .cpp). A set number outside 1..33
// throws UnknownField before anything is written.
std::optional<QString> selectLimit(SessionState& s, int n = 0);

}  // namespace lt
