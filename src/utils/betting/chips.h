#pragma once
// The chip pictures that the selector and the chip-stack overlays draw. The pictures are painted once
// per value and kept (a pixmap cache).
#include "utils/betting/chipstack.h"

#include <QPixmap>
#include <QSizeF>
#include <QString>

namespace lt {

class Clip;
class SymbolLibrary;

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
// Adds the ten stack-chip symbols, drawn at size, to a library that lacks them (a module's own art
// wins: a module that wants smaller chips adds them first).
void addChipSymbols(SymbolLibrary& library, QSizeF size = QSizeF(kStackChipWidth, kStackChipHeight));
// A new stack chip of that value, named by its symbol (owned by the caller).
Clip* newStackChip(int value);

}  // namespace lt
