#include "support/sim/simboard.h"

#include "sim/board.h"

namespace lt::test {

int simSpotOfAmount(sim::Game game, const QString& variable) {
    const sim::Board& board = sim::boardOf(game);
    int found = -1;
    for (int i = 0; i < board.spots.size(); ++i)
        if (board.spots[i].variable == variable) {
            if (found >= 0 || !board.spots[i].key.isEmpty()) return -1;
            found = i;
        }
    return found;
}

}  // namespace lt::test
