/*
 * Maps each game to its screen module's name; a value outside the enum falls through to a null
 * QString.
 */
#include "games/game.h"

namespace lt {

QString gameModule(Game game) {
    switch (game) {
    case Game::Baccarat: return QStringLiteral("tb_bjl");
    case Game::DragonTiger: return QStringLiteral("tb_lh");
    case Game::Roulette: return QStringLiteral("tb_lp");
    case Game::SicBo: return QStringLiteral("tb_sb");
    }
    return QString();
}

}  // namespace lt
