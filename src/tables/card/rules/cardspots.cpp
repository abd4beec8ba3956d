#include "tables/card/rules/cardspots.h"

#include <stdexcept>

namespace lt::cardspots {

const QList<CardSpot>& board(CardGame game)
{
    static const QList<CardSpot> bjl{
        {"a_1", "Player", "money_zx", true, "a1_kuang"},  {"a_2", "Banker", "money_zx", true, "a2_kuang"},
        {"a_3", "Tie", "money_he", true, "a3_kuang"},     {"a_4", "Small", "money_x", false, "a4_kuang"},
        {"a_5", "Big", "money_d", false, "a5_kuang"},     {"a_6", "Pd", "money_dui_zi", true, "a6_kuang"},
        {"a_7", "Bd", "money_dui_zi", true, "a7_kuang"},
    };
    static const QList<CardSpot> lh{
        {"a_1", "Tiger", "lhLimit_lh", true, "a1_kuang"},         {"a_2", "Dragon", "lhLimit_lh", true, "a2_kuang"},
        {"a_3", "Tie", "lhLimit_he", true, "a3_kuang"},           {"a_4", "DragonRed", "lhLimit_lh", true, "a4_kuang"},
        {"a_5", "TigerRed", "lhLimit_lh", true, "a5_kuang"},      {"a_6", "DragonOdd", "lhLimit_lh", true, "a6_kuang"},
        {"a_7", "TigerOdd", "lhLimit_lh", true, "a7_kuang"},      {"a_42", "DragonBlack", "lhLimit_lh", true, "a42_kuang"},
        {"a_52", "TigerBlack", "lhLimit_lh", true, "a52_kuang"},  {"a_62", "DragonEven", "lhLimit_lh", true, "a62_kuang"},
        {"a_72", "TigerEven", "lhLimit_lh", true, "a72_kuang"},
    };
    return game == CardGame::Baccarat ? bjl : lh;
}

const QStringList& allBetArray(CardGame game)
{
    // The same order as the bet request's stakes.
    return cardwire::betRequestSpots(game);
}

const CardSpot& spot(CardGame game, const QString& areaName)
{
    for (const CardSpot& s : board(game))
        if (s.areaName == areaName)
            return s;
    throw std::out_of_range("no bet spot " + areaName.toStdString());
}

QString capField(CardGame game)
{
    return game == CardGame::Baccarat ? QStringLiteral("money_zx_up") : QStringLiteral("lhLimit_lh_up");
}

QString totalUpField(CardGame game)
{
    return game == CardGame::Baccarat ? QStringLiteral("money_up") : QStringLiteral("lhLimit_up");
}

QString totalDownField(CardGame game)
{
    return game == CardGame::Baccarat ? QStringLiteral("money_down") : QStringLiteral("lhLimit_down");
}

}  // namespace lt::cardspots
