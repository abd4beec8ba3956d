#pragma once
// Art of the road board and of the dice that the road widgets fill.
//  - "dbans": the board's big-road cell, one look per road-code label ("ling" empty), with the tie
//    badge "gang" (looks "hide" and "show", text field "num"); registered in the card module's library
//    beside the road panel's "Container".
//  - dieClip(): a die, face n at frame n (labels "1".."6"), and an empty look at kEmptyDieFrame.
//  - overviewClip(): the overview that holds a board: the holder "bans_mc" for the board, the roulette
//    slots luzi1_mc..luzi18_mc (looks "hide" and "r_0".."r_36") and the sic bo slots
//    sbluzi1_mc..sbluzi6_mc with their dice sb_0, sb_1, sb_2.
#include <QPointF>
#include <QString>

namespace lt {

class Clip;
class SymbolLibrary;
enum class Game;

namespace boardart {

inline constexpr double kCellDx = 21.3;
inline constexpr int kEmptyDieFrame = 7;
inline constexpr char kEmptyDie[] = "empty";
inline constexpr char kEmptySlot[] = "hide";

SymbolLibrary& library(Game kind);

Clip* dieClip(const QString& name, double size);

// Where the overview places the board's holder.
inline constexpr QPointF kBoardPos{8, 46};
Clip* overviewClip();

}  // namespace boardart
}  // namespace lt
