#pragma once
// The texts of the sic bo art, one table keyed by label and language code ("cn", "tw", "en", "kn",
// "vn").
#include <QString>
#include <QStringList>

namespace lt::sbart {

// The language codes the art has segments for, in segment order (frames 1 to 5).
const QStringList& languages();
// "en" for a code the art has no segment for.
QString language(const QString& lng);
// The text of label in lng; English when lng has none, the label itself (with a trace) when unknown.
QString text(const QString& label, const QString& lng);
QStringList labels();

}  // namespace lt::sbart
