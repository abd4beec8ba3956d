/*
 * Splits an answer into its road text, cuts that text into records and reads their codes as
 * numbers or sides. joinRecords writes the format that cutRecords reads.
 */
#include "utils/roads/roadrecord.h"

#include "utils/roads/roadcode.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace lt::roads {

std::optional<QString> parseRoadAnswer(const QString& results) {
    const QStringList parts = results.split(QLatin1Char('|'));
    if (parts.at(0) != QLatin1String("ok") || parts.size() < 2) return std::nullopt;
    return parts.at(1);
}

QString removePlaceholders(QString text) {
    // One pass is not enough, since a removal can join a new placeholder: "----0#0#" first becomes
    // "--0#".
    const QLatin1String ph(kPlaceholder);
    while (text.contains(ph)) text.remove(ph);
    return text;
}

QList<RoadRecord> cutRecords(const QString& text) {
    QList<RoadRecord> out;
    QStringList pieces = text.split(QLatin1Char('#'));
    // Even an empty text splits into one empty piece, so there is a last piece to remove.
    pieces.removeLast();
    out.reserve(pieces.size());
    for (const QString& p : pieces) {
        const QStringList f = p.split(QLatin1Char('-'));
        out.append({f.value(0), f.value(1), f.value(2)});
    }
    return out;
}

QString joinRecords(const QList<RoadRecord>& records) {
    QString s;
    for (const RoadRecord& r : records) s += r.code + u'-' + r.point + u'-' + r.num + u'#';
    return s;
}

int numericCode(const QString& code) { return roadCode(toNumber(code)); }

QList<int> toN(const QList<QString>& codes) {
    QList<int> out;
    out.reserve(codes.size());
    for (const QString& c : codes) out.append(roadSide(numericCode(c)));
    return out;
}

}  // namespace lt::roads
