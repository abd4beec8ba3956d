#pragma once
// Chip values and the split of an amount into chips.
#include <QList>
#include <QString>
#include <array>

namespace lt {

// The ten chip values, smallest first.
inline constexpr std::array<int, 10> chipNumArr{1, 10, 100, 500, 1000, 10000, 50000, 100000, 500000, 1000000};
// The same, largest first: the order in which a stack is drawn.
inline constexpr std::array<int, 10> real_ban_d_array{1000000, 500000, 100000, 50000, 10000,
                                                      1000,    500,    100,    10,    1};

// The most chips of one value in a stack.
inline constexpr int kMaxChipsPerValue = 49;

bool isChipValue(int value);

// chipStack: the chips of an amount in drawing order (largest value first, each value's count in a
// row). 0 or less gives none. A count above kMaxChipsPerValue (only the million chips can get there)
// is held at that cap, so a huge stake shows a full stack rather than losing its largest part.
QList<int> chipStack(qint32 amount);

// Short text of a value on its chip: "1", "500", "10K", "1M".
QString chipText(int value);

}  // namespace lt
