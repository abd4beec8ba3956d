#pragma once
// What a settled result code shows: the winner's letter, highlight, tray side and voice cue, the side
// bets' highlights, the winning spots, and the win / lose / tie message of the winnings answer.
#include "tables/card/rules/cardwire.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace lt {

enum class TraySide { Banker, Player, Tie };  // banker side: banker / tiger; player side: player / dragon
enum class WinCue { None, Bwin, Pwin, Hj };   // getBwin, getPwin, getHj

struct Settlement {
    QString resultLetter;     // ns_str_vn: "b", "p" or "t"
    QString winnerHighlight;  // plays from "flash"
    TraySide tray = TraySide::Tie;
    WinCue cue = WinCue::None;
    QStringList sideHighlights;  // each plays from "flash", in the table's order
    QStringList winningSpots;    // areaNames of every spot that wins
    // The status clip's label after settlement: "rs_" + letter + "_" + lng.
    QString bannerLabel(const QString& lng) const { return "rs_" + resultLetter + "_" + lng; }
};

// Nothing while character 0 is not "1", "2" or "3" (the round is not settled). Missing characters
// count as "" (neither "1" nor "2").
std::optional<Settlement> settle(Game game, const QString& resultCode);

// The language segment of the tray's win banners: "cn" for "cn" and "tw", else "en".
QString bannerSegment(const QString& lng);

// The winnings message: kind 1 win (#33FF00), 2 lose (#FF0000), 3 tie (#00CC00).
struct WinMessage {
    int kind = 2;
    QString colour;
};
WinMessage winMessage(double winnings, const QString& resultCode);
// setYinCurrentTxt: the message text by kind and lng; nothing for a language without one ("kn").
std::optional<QString> yinCurrentText(Game game, int kind, const QString& lng);

}  // namespace lt
