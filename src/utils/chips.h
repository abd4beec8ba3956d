#pragma once
// Chip values, the split of an amount into chips, and the chip pictures that the selector and the
// chip-stack overlays draw. The pictures are painted once per value and kept (a pixmap cache).
#include <QList>
#include <QPixmap>
#include <QString>
#include <array>

namespace lt {

class Clip;
class SymbolLibrary;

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

// Perspective chip of a stack, natural size kStackChipWidth x kStackChipHeight; its registration
// point is the middle of its bottom edge, so a stack grows upward from where its chips are placed.
inline constexpr qreal kStackChipWidth = 60;
inline constexpr qreal kStackChipHeight = 40;
QPixmap stackChipPixmap(int value);

// Flat chip face for the selector, kFaceChipSize across, top-left registration. value 0: the max chip.
inline constexpr qreal kFaceChipSize = 52;
QPixmap faceChipPixmap(int value);

// Symbol names of the stack chips: "b1_fixed" ... "b1000000_fixed".
QString chipSymbolName(int value);
// Adds the ten stack-chip symbols to a library that lacks them (a module's own art wins).
void addChipSymbols(SymbolLibrary& library);
// A new stack chip of that value, named by its symbol (owned by the caller).
Clip* newStackChip(int value);

}  // namespace lt
