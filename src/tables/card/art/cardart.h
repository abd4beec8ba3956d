#pragma once
// The card tables' art, drawn by us: the symbols of the "tb_bjl" (baccarat) and "tb_lh" (dragon tiger)
// libraries, created by name.
//
// Screen art: "BjlBg" / "LhBg" (segments by language code; info1, pool1, btnPool, Masked_mc,
// banker01..06, btnLngMc, hd, confirmBtn, repeatBtn, cancelBtn, bt_zt1..3 or bbb), "BtnOKVideoBen"
// (the toolbar's buttons; their faces are the background's), "BetArea" (spot buttons a_<n>, each with
// its chip anchor dot_<area>), "BetXG" (a<n>_kuang at "hide", "show", "flash"), "UserInfo",
// "PoolLimit" (road counts), "VolomOption" (dragon tiger).
// Card display art: "PKMC_Small" (pk_poker1..6, pk_jgshow_b/p, pk_bankerwin, pk_playwin, pk_tiewin),
// "Showpkbg1" ("hide", "show"; bnum/pnum or bnum1/pnum1), the card clip "PK_Card".
// Places of the holders below are the screen's (design units on the 1000 x 700 surface).
#include "utils/tablemain.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace lt {

class Clip;
class SymbolLibrary;

namespace cardart {

// The module's library (baccarat or dragon tiger), filled on first use.
SymbolLibrary& library(Game kind);
// "BjlBg" or "LhBg".
QString bgSymbol(Game kind);
// The background from the library with the round banner: a Play_or_stop of the table put in the
// place of the art's slot info1.info2.play_or_stop.
Clip* newBg(TableMain& table);

// Where the screen puts each holder.
QPointF bgPlace(Game kind);
QPointF toolbarPlace();
QPointF betAreaPlace(Game kind);
QPointF betXGPlace(Game kind);
QPointF userInfoPlace(Game kind);
QPointF poolLimitPlace(Game kind);
QPointF volomOptionPlace();
QPointF trayPlace();    // PKMC_Small
QPointF totalsPlace();  // Showpkbg1
QPointF chipSelectorPlace(Game kind);
QPointF videoPlace();               // BJLVideoMC
QPointF roadPanelPlace(Game kind);  // LoadBan
QPointF noticePlace();              // StopInfo, Killyou, Xz_ok_big, Syjg
QPointF marqueePlace(Game kind);    // the GGShow
QPointF loadBarPlace();             // dragon tiger's bet-fill gauge
QPointF popupPlace();               // the video-line and change-table windows
QPointF betListPlace(Game kind);    // the bet list window
// The road area: Masked_mc's origin in the background's coordinates, and the strip it serves on the
// surface (the road holders hang at negative y from that origin).
QPointF maskedPlace(Game kind);
QRectF roadStrip();

// A spot's drawn outline and its bounding rect, in screen coordinates.
QPainterPath spotOutline(Game kind, const QString& button);
QRectF spotRect(Game kind, const QString& button);

// Cards: number n = 13 * suit + rank, 1..52 (rank 13, the king, is n mod 13 == 0 of the suit before).
// Suits: 0 spades, 1 hearts, 2 clubs, 3 diamonds.
int suitOf(int n);
int rankOf(int n);        // 1 (ace) .. 13 (king)
bool isRed(int n);        // hearts and diamonds
QString rankText(int n);  // "A", "2".."10", "J", "Q", "K"
// The frame of the card clip at which the flip reaches its end (baccarat 77, dragon tiger 92).
int flipEndFrame(Game kind);
// Bytes of the card-side pictures held now (made on first paint, freed with the last card clip).
qint64 cardPictureBytes();

}  // namespace cardart
}  // namespace lt
