#pragma once
// Art of the road panel: the holders "Container", "Container0", "Container00" (children mc, pos1,
// pos2) and the cells "zban", "z_d_ban", "z_dx_ban", "dban", "d_o_ban", "dyban", "xban", "Gaban",
// registered in the library of the card-table module. Every cell draws its own square of the board, so
// a hidden cell hides its square too. The six ask-road icons are the screen's art; askIcon() makes one.
#include <QString>

namespace lt {

class Clip;
class SymbolLibrary;
enum class Game;

namespace roadart {

// Pitch of the cells laid by the builders, in pixels.
inline constexpr double kBeadDx = 21.2, kBeadDy = 21;
inline constexpr double kBigDx = 11.5, kBigDy = 11;
inline constexpr double kDerivedDx = 5.6, kDerivedDy = 5.6;

// Registers the panel's symbols in the module's library (once) and returns it. The bead letters
// follow the game: banker/player/tie at baccarat, dragon/tiger/tie at dragon tiger.
SymbolLibrary& library(Game kind);

// A ground for a bead plate of columns x rows cells that stands on the live picture: a dark framed
// plate under the holder's cells, child "ground" of the holder, below its "mc".
void addPlateGround(Clip* holder, int columns, int rows);

// Icon banker0<k> (k 1..6) of a screen's background: frames "hong" (red) and "lan" (blue) in the look
// of its road (k 1-2 big eye ring, 3-4 small road dot, 5-6 cockroach slash).
Clip* askIcon(int k);

}  // namespace roadart
}  // namespace lt
