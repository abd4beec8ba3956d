#pragma once
// The bet-limit notices the roulette and sic bo boards share, each a list in the order cn, tw, en, kn, vn
// (selectLng picks one).
#include <QStringList>

namespace lt {

// Over the round maximum, under the round minimum: what the screens keep in strBArray and strSArray.
const QStringList& strBArray();
const QStringList& strSArray();

}  // namespace lt
