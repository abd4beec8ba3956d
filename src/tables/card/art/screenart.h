#pragma once
// Internal: the screen symbols and the card display symbols of one module's library.
#include "utils/tablemain.h"

#include <QStringList>

namespace lt {
class SymbolLibrary;
namespace cardart {

void addScreenSymbols(SymbolLibrary& lib, TableKind kind);
void addCardSymbols(SymbolLibrary& lib, TableKind kind);
// The toolbar's button names.
QStringList toolbarButtons(TableKind kind);

}  // namespace cardart
}  // namespace lt
