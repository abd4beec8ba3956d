#pragma once
// Picking a language's entry from a list of texts.
#include <QString>
#include <QStringList>

namespace lt {

// The entry of texts (cn, tw, en, kn, vn, vnn) for a language code: "cn" 0, "tw" 1, "en" 2, "kn" 3,
// "vn" 4, "vnn" 5; any other code, and a code whose entry the list lacks, gives entry 2; "" (with a
// trace) when even that is missing.
QString selectLng(const QString& lng, const QStringList& texts);

}  // namespace lt
