#pragma once
// Road answers ("ok|" + road text) and road records (code "-" point "-" num "#").
#include "platform/text/numbers.h"

#include <QList>
#include <QString>
#include <optional>

namespace lt::roads {

struct RoadRecord {
    QString code;   // compared as text by the bead plate, as a number by the roads
    QString point;  // 5: a big hand
    QString num;    // shown on the numbered bead; may be empty
    bool operator==(const RoadRecord&) const = default;
};

// The four characters that may stand anywhere in a road text and take no cell.
inline constexpr char kPlaceholder[] = "--0#";

// The road text of an accepted answer, as received: Results split at "|", "ok" first and a road part
// present. Anything else (including "no" and "ok" alone) gives nothing.
std::optional<QString> parseRoadAnswer(const QString& results);

// Removes every placeholder, again and again until the text holds none.
QString removePlaceholders(QString text);

// Split at "#" with the last piece dropped (a record without its final "#" is lost), each piece at "-":
// code, point, num; further pieces ignored, missing ones empty.
QList<RoadRecord> cutRecords(const QString& text);

// Whole records written back as road text.
QString joinRecords(const QList<RoadRecord>& records);

// A code or point read as a number: the answers' one text-to-number rule.
using lt::toNumber;

// The road code of a record as the roads read it (a number, so "05" is 5); 0 when it is no hand.
int numericCode(const QString& code);
// roadSide of each code read as a number (+1 banker, -1 player, 0 tie or no hand).
QList<int> toN(const QList<QString>& codes);

}  // namespace lt::roads
