#pragma once
// Each game's bet spots: names in board order and in wire order, limit groups and the wire keys, and
// the chosen-limit fields that a limit set fills.
#include "games/game.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <utility>

namespace lt::spots {

// One spot of a card-table board.
struct CardSpot {
    QString art;         // the board's child, "a_<n>"
    QString areaName;    // "Player", "TigerOdd"
    QString limitGroup;  // <limitGroup>_up / _down are the spot's bounds
    bool takesClicks = true;
    QString highlight() const;  // "a<n>_kuang"
};

// The card boards in board order (a_1 first); empty for roulette and sic bo.
const QList<CardSpot>& cardBoard(Game game);

// The card tables' spot order of the bet request, the bet list, Cancel and Repeat: baccarat Player,
// Banker, Tie, Big, Small, Pd, Bd; dragon tiger Tiger, Dragon, Tie, TigerOdd, ... DragonBlack.
const QStringList& cardBetOrder(Game game);
// The order of the confirmed amounts in a card table's bet answer: baccarat Player, Banker, Tie, Bd,
// Pd, Big, Small; dragon tiger as cardBetOrder.
const QStringList& cardAnswerOrder(Game game);
// The board cap of a card table: "money_zx_up", "lhLimit_lh_up".
QString cardCap(Game game);

// Roulette's 145 inside keys ("07", "0710", "000102", ...), in board order: singles, pairs, streets,
// trios, corners, first four, lines.
const QStringList& rouletteInsideKeys();
// Roulette's 12 outside spots: row1st ... big_bet.
const QStringList& rouletteOutsideNames();
// ---- roulette ----

// The six list groups' keys ("17", "0102", ...), each in its wire order.
const QStringList& direct_area_array();  // "00" ... "36"
const QStringList& part_area_array();    // splits: "0001" ... "3536" (0508 before 0506)
const QStringList& line_area_array();    // three-number streets
const QStringList& three_area_array();   // trios "000102", "000203"
const QStringList& four_area_array();    // corners
const QStringList& street_area_array();  // six-number lines

// One roulette bet group: its spots (amount-field names: "zm_" + key, or the outside name) in wire
// order, the limitGroup whose _up / _down bound one spot, the request variable and the answer field.
struct LpBetGroup {
    QStringList spots;
    QString limitGroup;  // "lpLimit_35"
    QString variable;    // "DirectBet"
    bool list = false;   // sent as a betGroupList; else as one amount
    int answerField = 0;
};
// The 19 groups in request order (straight-ups, splits, streets, corners, lines, trios, first four,
// the columns, the dozens, red, black, odd, even, small, big); answer fields 3 to 21 in this order.
const QList<LpBetGroup>& lpBetGroups();
// The group of an amount-field name; throws std::out_of_range for a name that is no spot.
const LpBetGroup& lpGroupOf(const QString& field);
// The 157 amount-field names: "zm_" + the inside keys, then the outside names.
const QStringList& lpFields();
bool isLpField(const QString& field);
// The bet-list title: a key's numbers without leading zeros joined by "&" ("1&2", "0"), an outside
// spot's English title ("Column1", "Red"). Throws std::out_of_range for a name that is no spot.
QString lpTitle(const QString& field);
// The numbers a spot covers, ascending; throws std::out_of_range for a name that is no spot.
QList<int> lpNumbersOf(const QString& field);

const QList<int>& red_array();
const QList<int>& blank_array();
// The single-zero wheel from position 0 (zero) clockwise.
const QList<int>& allHM_arr();
// Outside spots that may not all hold an amount in one round, in the order they are tested.
const QList<QStringList>& lpExclusionSets();
// The result marker's place on the board for each number: "x:y".
const QStringList& logoPostionArray();

// The 52 sic bo spots: big, small, even, odd, long_11.., short_12.., dices_111.., dices_all,
// points_4..17, three_1..6.
const QStringList& sicboNames();

// A sic bo bet kind: a single spot sent in a variable of its own, or a list group (its spots share a
// variable and travel as a betGroupList).
struct SicboGroup {
    QString word;         // list groups "three", "short", "long", "dices", "points"; a single: its spot
    QString variable;     // request variable ("Big", "ThreeForces")
    int answerField = 0;  // the field of the bet answer that holds it
    QStringList spots;    // board order; threeArray, shortArray, longArray, dicesArray, pointsArray
    bool isList = false;
    QString title;  // a single's bet-list title ("Big", "All Dices"); "" for a list group
};

// The ten kinds in request order: Big, Small, Even, Odd, AllDices, then ThreeForces, NineWayGards,
// Pairs, SurroundDices, Points. (The answer holds the singles as big, small, odd, even, dices_all.)
const QList<SicboGroup>& sicboGroups();
// The kind of a spot; throws std::out_of_range for a name that is no sic bo spot.
const SicboGroup& sicboGroupOf(const QString& spot);
// The limitGroup whose _up and _down fields bound a spot ("sbLimit_1", "sbLimit_150", the points by
// total); throws std::out_of_range for a name that is no sic bo spot.
QString sicboLimitGroup(const QString& spot);
// A list spot's wire key: the name after "_" with a "," between every two characters ("1,2", "3,3,3",
// "5"), the points their total ("10"); "" for a single spot.
QString sicboWireKey(const QString& spot);
// The spot of a list group that an answer key names, every "," dropped (1,2 and 12 both give
// short_12); nothing when the key names no spot of that group ("21" at short).
std::optional<QString> sicboSpotOfKey(const SicboGroup& group, QStringView key);
// The pairs of spots that may not both hold an amount: odd with even, then big with small.
const QList<std::pair<QString, QString>>& sicboExclusions();
// A spot's bet-list title: a single's title, or group word + " | " + key without commas
// ("short | 12").
QString sicboTitle(const QString& spot);

// The spot names that key a game's repeat-bet memory (without table id and "_tmp"): the card spots
// in answer order, roulette "zm_" + inside key then the outside names, the 52 sic bo names.
const QStringList& repeatNames(Game game);

// Chosen-limit fields of a game, in limit-set order.
const QStringList& limitFields(Game game);

}  // namespace lt::spots
