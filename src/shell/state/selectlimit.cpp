#include "shell/state/selectlimit.h"

#include "games/catalogue.h"
#include "platform/text/numbers.h"
#include "shell/state/session.h"

#include <QDebug>
#include <cmath>

namespace lt {

std::optional<EntryRow> entryRow(int tbId, bool multiFlag) {
    const TableRow* r = tableRow(tbId);
    if (!r) return std::nullopt;
    return EntryRow{r->entryModule(multiFlag), r->keepField, r->defaultSet, r->limitFields};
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

    // A set too short for its game, or with a value that is no finite number, is treated as missing: NaN
    // bounds would let every bet through the checks that compare against them, infinite ones too.
    if (set.size() < row->fields.size()) {
        qWarning() << "selectLimit: set" << n << "has" << set.size() << "values," << row->module << "needs"
                   << row->fields.size();
        return std::nullopt;
    }
    QList<double> values;
    for (int i = 0; i < row->fields.size(); ++i) {
        const std::optional<double> v = toFinite(set.at(i));
        if (!v) {
            qWarning() << "selectLimit: set" << n << "value" << i << set.at(i).left(24)
                       << "is not a finite number";
            return std::nullopt;
        }
        values << *v;
    }
    for (int i = 0; i < row->fields.size(); ++i) s.limit(row->fields.at(i)) = values.at(i);
    s._moduleName = row->module;
    return s._moduleName;
}

}  // namespace lt
