#pragma once
// The four games this client plays, and the screen module of each.
#include <QString>

namespace lt {

enum class Game { Baccarat, DragonTiger, Roulette, SicBo };

// "tb_bjl", "tb_lh", "tb_lp", "tb_sb".
QString gameModule(Game game);

// Baccarat and dragon tiger: the two card games (one video pane, one bet list, one chip memory).
constexpr bool isCardGame(Game game) { return game == Game::Baccarat || game == Game::DragonTiger; }

}  // namespace lt
