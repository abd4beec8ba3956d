#pragma once
// Internal: the screen symbols and the card display symbols of one module's library.
#include "utils/tablemain.h"

#include <QStringList>

namespace lt {
class SymbolLibrary;
namespace cardart {

void addScreenSymbols(SymbolLibrary& lib, Game kind);
void addCardSymbols(SymbolLibrary& lib, Game kind);
// The toolbar's button names.
QStringList toolbarButtons(Game kind);

}  // namespace cardart
}  // namespace lt
