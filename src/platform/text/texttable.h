#pragma once
// A module's texts, one table keyed by label and language code ("cn", "tw", "en", "kn", "vn"): the one
// lookup that every module's art uses, so a missing translation shows in one place.
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <utility>

namespace lt {

class TextTable {
public:
    using Row = std::array<const char*, 5>;  // in the order of languages()

    // owner names the table in the trace of an unknown label.
    TextTable(const char* owner, std::initializer_list<std::pair<const char*, Row>> rows);

    // The language codes, in segment order (frames 1 to 5 of a clip with language segments).
    static const QStringList& languages();
    // "en" for a code the tables have no column for.
    static QString language(const QString& lng);

    // The text of label in lng; English when lng has none, the label itself (with a trace) when the
    // label is unknown.
    QString text(const QString& label, const QString& lng) const;
    bool contains(const QString& label) const { return rows_.contains(label); }
    QStringList labels() const;  // sorted

private:
    const char* owner_;
    QHash<QString, Row> rows_;
};

}  // namespace lt
