#pragma once
// The lobby's art, drawn by us: the symbols of the "select_tb" library and where the tiles lie.
//
// Symbols: "SelectBg" (segments named by language code; tile pictures come_in_<id> at "enable" and
// "disable"), "MaskMC" (frame round the tiles), "MemberInfo" (account and balance texts, five buttons;
// segments by language), "TableInfo" (per table Ju<id>, the tile button come_in_<id>; per card table
// Xue<id> and the plate holder container<id> with mc, pos1, pos2; counts Zhuang<k>, Xian<k>, He<k>),
// "XianHongBg" (limit-set chooser panel, 250 x 180), the bead cells "a_ban" to "d_ban" (one segment per
// codeLabel, a child tip at "cn", "tw" or "en").
#include <QList>
#include <QPointF>
#include <QString>

namespace lt {

class SymbolLibrary;

namespace lobbyart {

inline constexpr qreal kTileWidth = 310;
inline constexpr qreal kTileHeight = 200;

// Top-left of the table's tile in TableInfo's coordinates (tiles in the order of lobbyTables()).
QPointF tileOrigin(int tableId);
// The name the table's tile shows ("Baccarat 2", "Roulette"), in the language; "" for no tile.
QString tableTitle(int tableId, const QString& lng);
// Cell symbol of plate k: "a_ban" .. "d_ban".
QString cellSymbol(int plate);

// The "select_tb" library, filled on first use.
SymbolLibrary& library();

}  // namespace lobbyart
}  // namespace lt
