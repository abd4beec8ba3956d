#pragma once
// The racetrack and the call-bet strip only compose inside keys; each key then goes through the
// board's click rule on its own (LpBoard::quckBets).
#include <QList>
#include <QString>
#include <QStringList>

namespace lt::lpcall {

// The position of n on the wheel (spots::allHM_arr), 100 when n is not on it.
int getAllHM(int n);
// n as two digits for 0 to 9 ("07"), else in decimal.
QString buZero(int n);
// The keys of n with its two neighbours each side: positions p-1, p-2, p, p+1, p+2 round the wheel;
// none when n is not on the wheel.
QStringList neighbourBet(int n);
// The call bet "xz_" + word: big, small, orph, zero (the strip), red, blank, les, tiers, voisins (the
// racetrack); its keys in order, each placed once. None for another word.
QStringList callBet(const QString& word);
// The numbers a racetrack call bet covers (redArray ... voisinsArray); none for another word.
QList<int> highlightArray(const QString& word);

// The racetrack's button words after "bet_": "00" ... "36", red, blank, les, tiers, voisins.
const QStringList& quckAllArr();
// The strip's button words after "btn_": "00" ... "36", big, small, orph, zero.
const QStringList& quckAllArr2();

// A click on a racetrack button ("bet_07", "bet_tiers"): the keys it places.
QStringList racetrackKeys(const QString& button);
// A click on a strip button ("btn_orph"): the keys of its call bet; a number places nothing.
QStringList stripKeys(const QString& button);
// Pointer over a racetrack button: the highlights shown ("xiaoguo_07", ..., "xiaoguo_tiers").
QStringList racetrackHighlights(const QString& button);

}  // namespace lt::lpcall
