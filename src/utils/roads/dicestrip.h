#pragma once
// The dice of the sic bo road strip: the newest throws of a road answer, newest first, three faces
// each. A face is 1..6, or 0 for an empty die.
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace lt::roads {

inline constexpr int kDiceSlots = 22;
using DiceFaces = std::array<int, 3>;

// The first three characters of a point as faces, die 1 first, in the order received; a missing
// character or one that is not a digit 1..6 gives 0.
DiceFaces diceOfPoint(const QString& point);

// All 22 slots of an "ok" road answer (placeholders removed, records cut, points read): slot 0 the
// newest record; slots past the last record and records without a point are empty. Nothing for an
// answer that is not "ok" or has no road part.
std::optional<std::array<DiceFaces, kDiceSlots>> diceStrip(const QString& results);

}  // namespace lt::roads
