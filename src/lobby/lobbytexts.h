#pragma once
// The lobby's texts, one table keyed by label and language code ("cn", "tw", "en", "kn", "vn").
#include <QString>
#include <QStringList>

namespace lt {

class TextTable;
const TextTable& lobbyTexts();  // the table itself, for the art kit's language segments

// The text of label in lng; English when lng has none, the label itself (with a trace) when the label
// is unknown.
QString lobbyText(const QString& label, const QString& lng);

// The language codes the lobby's art has segments for, in segment order.
const QStringList& lobbyLanguages();

// "en" for a code the lobby has no texts for.
QString lobbyLanguage(const QString& lng);

}  // namespace lt
