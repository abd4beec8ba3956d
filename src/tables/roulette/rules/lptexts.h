#pragma once
// The roulette board's own texts, each a list in the order cn, tw, en, kn, vn (selectLng picks one).
#include "tables/round/limittexts.h"

#include <QString>
#include <QStringList>

namespace lt::lptexts {

// Over the round maximum, under the round minimum (shared with sic bo).
using lt::strBArray;
using lt::strSArray;
// The message of the exclusion set at that place of spots::lpExclusionSets (columns, dozens,
// red/black, odd/even, big/small).
const QStringList& exclusion(qsizetype set);

}  // namespace lt::lptexts
