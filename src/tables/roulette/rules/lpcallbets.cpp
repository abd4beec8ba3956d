/*
 * Turns the name of a racetrack or strip button into the bet keys it places and the highlights it
 * shows. The prefix is cut off, the rest is checked against that row's own word list, and then a
 * two-digit number goes to its wheel neighbours and a named word to the fixed lists. No bet is
 * placed here, and the only state is constant tables built on first use.
 */
#include "tables/roulette/rules/lpcallbets.h"

#include "games/spots.h"

#include <QHash>

namespace lt::lpcall {

namespace {

QStringList words(const char* text) { return QString::fromLatin1(text).split(u' '); }

QStringList wordsWithNumbers(const char* text) {
    QStringList out;
    for (int n = 0; n <= 36; ++n) out << buZero(n);
    return out + words(text);
}

// The word after the button's prefix, or "" when the name does not start with it.
QString wordOf(const QString& button, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    return button.startsWith(p) ? button.mid(p.size()) : QString();
}

// "07" -> 7 for a two-digit word, -1 otherwise.
int numberOf(const QString& word) {
    if (word.size() != 2 || !word.at(0).isDigit() || !word.at(1).isDigit()) return -1;
    return word.toInt();
}

}  // namespace

int getAllHM(int n) {
    const qsizetype p = spots::allHM_arr().indexOf(n);
    // 100 stands for "not found", and neighbourBet() tests for exactly that value, so the two must
    // change together.
    return p < 0 ? 100 : int(p);
}

QString buZero(int n) { return n >= 0 && n <= 9 ? "0" + QString::number(n) : QString::number(n); }

QStringList neighbourBet(int n) {
    const int p = getAllHM(n);
    if (p == 100) return {};
    const QList<int>& wheel = spots::allHM_arr();
    const int size = int(wheel.size());
    QStringList keys;
    // The second + size is needed because % keeps the sign: with 37 numbers, p = 0 and d = -2 give
    // -2, then 35, two places back round the wheel.
    for (int d : {-1, -2, 0, 1, 2}) keys << buZero(wheel.at(((p + d) % size + size) % size));
    return keys;
}

QStringList callBet(const QString& word) {
    // A key is one or more two-digit numbers run together, so "0912" covers 9 and 12.
    static const QHash<QString, QStringList> lists{
        {"big", words("22 18 29 07 28 12 35 03 26 00 32 15 19 04 21 02 25")},
        {"small", words("27 13 36 11 30 08 23 10 05 24 16 33")},
        {"orph", words("17 34 06 01 20 14 31 09")},
        {"zero", words("35 03 26 00 32 15 19")},
        {"red", words("0912 1619 1821 2730")},
        {"blank", words("1011 0811 1013 1720 2629 2829 2831")},
        {"les", words("01 0609 1417 1720 3134")},
        {"tiers", words("0508 1011 1316 2324 2730 3336")},
        {"voisins", words("000203 0407 1215 1821 1922 25262829 3235")},
    };
    return lists.value(word);
}

QList<int> highlightArray(const QString& word) {
    // Holds the numbers in the callBet() keys of the same word, once each: for blank, 10 is in two
    // keys there but has one entry here. A change to those keys needs the same change here, or the
    // highlight no longer shows what is placed.
    static const QHash<QString, QList<int>> lists{
        {"red", {9, 12, 16, 18, 19, 21, 27, 30}},
        {"blank", {8, 10, 11, 13, 17, 20, 26, 28, 29, 31}},
        {"les", {1, 6, 9, 14, 17, 20, 31, 34}},
        {"tiers", {5, 8, 10, 11, 13, 16, 23, 24, 27, 30, 33, 36}},
        {"voisins", {0, 2, 3, 4, 7, 12, 15, 18, 19, 21, 22, 25, 26, 28, 29, 32, 35}},
    };
    return lists.value(word);
}

const QStringList& quckAllArr() {
    static const QStringList a = wordsWithNumbers("red blank les tiers voisins");
    return a;
}

const QStringList& quckAllArr2() {
    static const QStringList a = wordsWithNumbers("big small orph zero");
    return a;
}

QStringList racetrackKeys(const QString& button) {
    const QString w = wordOf(button, "bet_");
    // callBet() also knows the strip's words, so this test is what keeps "bet_big" from placing
    // anything; it stops "bet_37" and a name without the prefix too.
    if (!quckAllArr().contains(w)) return {};
    const int n = numberOf(w);
    return n >= 0 ? neighbourBet(n) : callBet(w);
}

QStringList stripKeys(const QString& button) {
    const QString w = wordOf(button, "btn_");
    if (!quckAllArr2().contains(w) || numberOf(w) >= 0) return {};
    return callBet(w);
}

QStringList racetrackHighlights(const QString& button) {
    const QString w = wordOf(button, "bet_");
    if (!quckAllArr().contains(w)) return {};
    QStringList out;
    const int n = numberOf(w);
    if (n >= 0) {
        for (const QString& k : neighbourBet(n)) out << "xiaoguo_" + k;
        return out;
    }
    for (int m : highlightArray(w)) out << "xiaoguo_" + buZero(m);
    out << "xiaoguo_" + w;
    return out;
}

}  // namespace lt::lpcall
