/*
 * Maps the characters of a result code to what the table shows and plays, and picks the winnings
 * message. Character 0 names the winner; the later characters choose side spots, and their
 * positions mean different things in the two games. Everything depends on the arguments alone, so
 * calling it again with the same code gives the same answer.
 */
#include "tables/card/rules/settlement.h"

namespace lt {

namespace {
// An index past the end gives an empty string, so a short code falls into the else branches below
// instead of reading out of range.
QString charAt(const QString& s, int i) { return i < s.size() ? QString(s.at(i)) : QString(); }
}  // namespace

std::optional<Settlement> settle(Game game, const QString& code) {
    const QString c0 = charAt(code, 0);
    if (c0 != u"1" && c0 != u"2" && c0 != u"3") return std::nullopt;
    Settlement s;
    const bool bjl = game == Game::Baccarat;
    if (c0 == u"3") {
        s = {"t", "a3_kuang", TraySide::Tie, WinCue::Hj, {}, {"Tie"}};
    } else if (bjl) {
        if (c0 == u"1")
            s = {"b", "a2_kuang", TraySide::Banker, WinCue::Bwin, {}, {"Banker"}};
        else
            s = {"p", "a1_kuang", TraySide::Player, WinCue::Pwin, {}, {"Player"}};
    } else {
        // Tiger is the banker side of the tray and shows as "p"; Dragon the player side as "b".
        if (c0 == u"2")
            s = {"p", "a1_kuang", TraySide::Banker, WinCue::None, {}, {"Tiger"}};
        else
            s = {"b", "a2_kuang", TraySide::Player, WinCue::None, {}, {"Dragon"}};
    }
    const auto side = [&](const QString& highlight, const QString& spot) {
        s.sideHighlights.append(highlight);
        s.winningSpots.append(spot);
    };
    // "1102" gives Banker, then Big (character 3 is "2") and Bd (character 1 is "1"). The pair
    // spots have no else branch, so a code without pairs adds just Big or Small.
    if (bjl) {
        if (charAt(code, 3) == u"2")
            side("a5_kuang", "Big");
        else
            side("a4_kuang", "Small");
        if (charAt(code, 1) == u"1") side("a7_kuang", "Bd");
        if (charAt(code, 2) == u"1") side("a6_kuang", "Pd");
    } else {
        // Each of the four tests has an else, so dragon tiger adds four side spots even on a tie.
        // Note that "1" means odd for the dragon at position 1 but even for the tiger at position
        // 3.
        if (charAt(code, 1) == u"1")
            side("a6_kuang", "DragonOdd");
        else
            side("a62_kuang", "DragonEven");
        if (charAt(code, 2) == u"1")
            side("a4_kuang", "DragonRed");
        else
            side("a42_kuang", "DragonBlack");
        if (charAt(code, 3) == u"1")
            side("a72_kuang", "TigerEven");
        else
            side("a7_kuang", "TigerOdd");
        if (charAt(code, 4) == u"1")
            side("a52_kuang", "TigerBlack");
        else
            side("a5_kuang", "TigerRed");
    }
    return s;
}

QString bannerSegment(const QString& lng) {
    return (lng == u"cn" || lng == u"tw") ? QStringLiteral("cn") : QStringLiteral("en");
}

WinMessage winMessage(double winnings, const QString& code) {
    if (winnings > 0) return {1, QStringLiteral("#33FF00")};
    // Zero winnings count as a tie only when the code starts with "3"; zero on another result
    // falls through to kind 2.
    if (winnings == 0 && charAt(code, 0) == u"3") return {3, QStringLiteral("#00CC00")};
    return {2, QStringLiteral("#FF0000")};
}

std::optional<QString> yinCurrentText(Game game, int kind, const QString& lng) {
    if (kind < 1 || kind > 3) return std::nullopt;
    const int k = kind - 1;
    static const char* const cn[] = {"您赢了", "您输了", "和局"};
    static const char* const tw[] = {"您赢了", "您輸了", "和局"};
    static const char* const en[] = {"You have won", "You have lost", "Tie"};
    static const char* const vn[] = {"Bạn đã chiến thắng", "Bạn đã mất", "Hòa"};
    if (lng == u"cn") return QString::fromUtf8(cn[k]);
    if (lng == u"tw") return QString::fromUtf8(tw[k]);
    if (lng == u"en") return QString::fromUtf8(en[k]);
    // Only dragon tiger has the Vietnamese wording; baccarat shows the English text here.
    if (lng == u"vn") return QString::fromUtf8(game == Game::DragonTiger ? vn[k] : en[k]);
    return std::nullopt;
}

}  // namespace lt
