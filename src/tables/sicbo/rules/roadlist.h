#pragma once
// The dice road list ("sb_luzi.jsp"): the throws of the answer, and how each row reads. Results:
// "ok|" then the throws, each its dice as digit characters followed by "#"; further parts unread.
#include <QString>
#include <QStringList>
#include <optional>

namespace lt::sicbo {

// The throws of an "ok" answer with a second part (the text behind the final "#" dropped), or nothing.
std::optional<QStringList> roadListThrows(const QString& results);

struct RoadListRow {
    QString dice;    // the throw as received
    QString sum;     // of its first three dice
    QString mark;    // "围"/"T" triple, "大"/"B" big, "小"/"S" small
    QString colour;  // #FFFFFF, #FF0000, #00FFFF
};

// A throw of at least three dice, every character a die 1 to 6; anything else leaves its row empty.
std::optional<RoadListRow> roadListRow(const QString& throwText, const QString& lng);

}  // namespace lt::sicbo
