#pragma once
// The sic bo screen's art as data, registered in the "tb_sb" symbol library beside the road strip's
// (sbroadart):
//  - "SBBg": the background: a look per language; sbbetarea (the board picture: "hide", "move3", and
//    "move2" which dims it), betAreaLang (the board's words), hd (the stream look, frames 1 to 4),
//    the sliding panels info1 (move01: usid, gameid, bet, win, balance, gametime.num, the banner
//    play_or_stop) and pool1 (pool: caichi1 .. caichi8), btnPool, smallvideo (the close-up's frame),
//    luzi_mc, sbresult1, sbresult2, the money texts win, balance, betamount and the looks of the
//    betting buttons ("enable", "disable"). The banner needs its screen, so newBg() builds it.
//  - "AllButtons": the 17 toolbar buttons (the faces and their words are the background's).
//  - "BetArea": btn_<spot>, xiaoguo_<spot> ("show", "hide") and the chip anchors dot_<spot>.
//  - "Sbresult": dice<k>_<v> for place k 1..3 and face v 1..6, labels "hide" and "play".
//  - "TableInfo", "PoolLimit", "VolomOption" (stop_sound: "play", "notPlay"), "GameTime".
//  - "LuZiPoistion" and "ShowLu": the layout and the cells of the dice road list.
#include "platform/stage/clip.h"

#include <QPointF>
#include <QRectF>

namespace lt {
class SymbolLibrary;
class TableMain;
}  // namespace lt

namespace lt::sbart {

SymbolLibrary& library();
Clip* newBg(TableMain& screen);

// Places in the screen.
inline constexpr QPointF kBetAreaPlace{82, 308};
inline constexpr QPointF kLoadBanPlace{7.5, 592};
inline constexpr QPointF kLoadBarPlace{914.15, -964.05};
inline constexpr QPointF kParked{0, -1000};      // 1000 above the visible area
inline constexpr QPointF kParkedBelow{0, 1700};  // 1000 below it
inline constexpr QPointF kMarqueePlace{576, 1};  // its width is kMarqueeWidth
inline constexpr int kMarqueeWidth = 220;
inline constexpr QPointF kChipSelectorPlace{818, 410};
inline constexpr qreal kChipSelectorScale = 0.5;
inline constexpr QPointF kNoticePlace{395, 112};  // notices are centred on their origin
inline constexpr QPointF kSbresultPlace{222, 214};
inline constexpr QPointF kGameTimePlace{4, 470};
inline constexpr QPointF kWindowPlace{300, 150};
inline constexpr QRectF kCloseUp{498, 195, 240, 150};  // the close-up picture on the screen

// A spot's rectangle in the board's coordinates (empty for a name that is no spot).
QRectF spotRect(const QString& spot);

// Dice road list layout: rows of LuZiPoistion.
inline constexpr int kLuziRows = 10;

}  // namespace lt::sbart
