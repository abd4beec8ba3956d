#pragma once
// The roulette table's art, drawn by us: the symbols of the "tb_lp" library, created by name.
//
// "LPBG" (frames by language code: cn tw en kn vn vnn; lpbetarea "hide" / "move2" / "move3",
// sound_setting, stop_sound "play" / "noplay", full_mc, luzi_mc with luzi0_mc .. luzi21_mc ("hide",
// "r_0" .. "r_36"), bet_mc.betover_mc with btn_00 .. btn_36, btn_big, btn_small, btn_orph, btn_zero, and
// the faces of the toolbar), "LPButtons" (the toolbar's buttons over those faces), "LpTableInfo"
// (_user_name .. _money_won, each with a text num), "GameTime" (num), "videoZZ" (the video's mask),
// "LPBetArea" (lpBet with bet_<key> / bet_<name> and xiaoguo_<n> / xiaoguo_<name>; dot_<key> /
// dot_<name> on the board itself), "LPQuckBet" (the racetrack: bet_<w> and xiaoguo_<w>),
// "LogoPostion" (the result marker), "LimitLoopMC" (lPool1..9, cPool1..9), "LuziPoistion" (the mark of
// the newest history slot).
//
// Places are the screen's (design units on the 1000 x 700 surface).
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace lt {

class SymbolLibrary;

namespace lpart {

SymbolLibrary& library();

// The language segments of LPBG; "en" for a code the art has no segment for.
const QStringList& languages();
QString language(const QString& lng);
// A text of the module's table by label and language (English where a language lacks it).
QString text(const QString& label, const QString& lng);
// Whether the table holds the label in that language.
bool hasText(const QString& label, const QString& lng);

inline constexpr QPointF kBetAreaPlace{-32, -108};
inline constexpr QPointF kSelectChipPlace{410, 374};
inline constexpr QRectF kVideoRect{0, 0, 800, 370};
inline constexpr QPointF kVideoPanePlace{-3, 0};  // in the holder
QPointF tableInfoPlace();
QPointF limitPlace();
QPointF gameTimePlace();
QPointF buttonsPlace();
QPointF quckBetPlace();
QPointF noticePlace();
QPointF bannerPlace();
QPointF marqueePlace();
QPointF betInfoPlace();
QPointF windowPlace();
QPointF luziMarkPlace();  // LuziPoistion within LPluzi (at the screen's origin)

// The drawn area of a spot (amount-field name: "zm_" + key or the outside name), of a number's cell,
// and of a racetrack button (its word after "bet_"), in screen coordinates; empty when unknown.
QRectF spotRect(const QString& field);
QRectF numberCell(int n);
QRectF racetrackRect(const QString& word);
// Where the marker's picture is centred, relative to the marker's origin.
QPointF markerCentre();
// The history slots' places in screen coordinates.
QRectF slotRect(int j);

}  // namespace lpart
}  // namespace lt
