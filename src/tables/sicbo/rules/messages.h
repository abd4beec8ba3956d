#pragma once
// The sic bo board's texts, five per message in the order cn, tw, en, kn, vn, and the limit ranges of
// the limits panel.
#include "tables/round/limittexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace lt {
class SessionState;
}

namespace lt::sicbo {

// strBArray (over the round maximum, shown at "sb_up") and strSArray (under the round minimum, shown at
// "sb_down") are the shared ones of tables/round/limittexts.h.
using lt::strBArray;
using lt::strSArray;
// The message of an exclusion pair (spots::sicboExclusions: odd with even, big with small).
const QStringList& exclusionTexts(const QString& spotA, const QString& spotB);

// setGameLimit: the seven ranges of the limits panel as (text field, minimum + "-" + maximum):
// taihong1 the round, then sbLimit_1, _threeForces, _short, _long, _dices and _150.
QList<std::pair<QString, QString>> gameLimits(const SessionState& session);

}  // namespace lt::sicbo
