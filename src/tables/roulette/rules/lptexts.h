#pragma once
// The roulette board's own texts, each a list in the order cn, tw, en, kn, vn (selectLng picks one).
#include <QString>
#include <QStringList>

namespace lt::lptexts {

// Over the round maximum, under the round minimum: what the screen keeps in strBArray and strSArray.
const QStringList& strBArray();
const QStringList& strSArray();
// The message of the exclusion set at that place of spots::lpExclusionSets (columns, dozens,
// red/black, odd/even, big/small).
const QStringList& exclusion(qsizetype set);

}  // namespace lt::lptexts
