#pragma once
// Looking up the simulator's own bet spots from the tests that hold the client's rules against them.
#include <QString>

namespace lt::sim {
enum class Game;
}

namespace lt::test {

// The one simulator spot that a request variable carries as an amount alone (no list key); -1 when
// the board has none, more than one, or that variable carries keyed items.
int simSpotOfAmount(sim::Game game, const QString& variable);

}  // namespace lt::test
