#pragma once
// The texts of the card tables' art, one table keyed by label and language code ("cn", "tw", "en",
// "kn", "vn").
#include <QString>
#include <QStringList>

namespace lt {
class TextTable;
}

namespace lt::cardart {

// The table itself, for the art kit's language segments.
const TextTable& textTable();

// The language codes the art has segments for, in segment order (frames 1 to 5).
const QStringList& languages();

// "en" for a code the art has no segment for.
QString language(const QString& lng);

// The text of label in lng; English when lng has none, the label itself (with a trace) when the
// label is unknown.
QString text(const QString& label, const QString& lng);

// Every label of the table (for tests).
QStringList labels();

}  // namespace lt::cardart
