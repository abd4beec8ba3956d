#include "shell/selectlimit.h"

#include "platform/net/numbers.h"
#include "shell/session.h"

#include <QDebug>
#include <cmath>

namespace lt {

std::optional<EntryRow> entryRow(int tbId, bool multiFlag) {
    const QStringList& bjl = SessionState::baccaratLimitFields();
    switch (tbId) {
    case 1: case 2: case 3: case 4: case 8:
        return EntryRow{multiFlag ? "tb_bjl_multi" : "tb_bjl", "money_zx_up", 1, bjl};
    case 5: return EntryRow{"tb_lh", "lhLimit_up", 5, SessionState::dragonTigerLimitFields()};
    case 21: return EntryRow{"tb_lp", "lpLimit_35_up", 9, SessionState::rouletteLimitFields()};
    case 31: return EntryRow{"tb_sb", "sbLimit_up", 13, SessionState::sicboLimitFields()};
    case 51: return EntryRow{"tb_fish", "money_zx_up", 17, bjl};
    case 52: return EntryRow{"tb_sedie", "money_zx_up", 21, bjl};
    case 53: return EntryRow{"tb_sedie2", "money_zx_up", 25, bjl};
    case 54: return EntryRow{"tb_douji", "money_zx_up", 29, bjl.mid(0, 4)};
    case 80: case 81: case 82: case 83: case 85: case 86: case 87: case 88: case 89: case 90:
        return EntryRow{"tb_bjlvip", {}, 0, {}};
    default: return std::nullopt;
    }
}

std::optional<QString> selectLimit(SessionState& s, int n) {
    const std::optional<EntryRow> row = entryRow(s.tb_id, s.multiFlag);
    if (!row) return s._moduleName;
    if (row->fields.isEmpty()) {
        s._moduleName = row->module;
        return s._moduleName;
    }
    if (n == 0) {
        if (s.limit(row->keepField) != 0) {
            s._moduleName = row->module;
            return s._moduleName;
        }
        n = row->defaultSet;
    }
    const QStringList& set = s.root_taihong_array.at(n);
    if (set.isEmpty() || set.first().isEmpty()) return std::nullopt;

    // A set too short for its game, or with a value that is no number, is treated as missing: NaN bounds
    // would let every bet through the checks that compare against them.
    if (set.size() < row->fields.size()) {
        qWarning() << "selectLimit: set" << n << "has" << set.size() << "values," << row->module << "needs"
                   << row->fields.size();
        return std::nullopt;
    }
    QList<double> values;
    for (int i = 0; i < row->fields.size(); ++i) {
        values << toNumber(set.at(i));
        if (std::isnan(values.last())) {
            qWarning() << "selectLimit: set" << n << "value" << i << set.at(i) << "is not a number";
            return std::nullopt;
        }
    }
    for (int i = 0; i < row->fields.size(); ++i) s.limit(row->fields.at(i)) = values.at(i);
    s._moduleName = row->module;
    return s._moduleName;
}

}  // namespace lt
