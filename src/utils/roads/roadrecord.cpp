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
    const QLatin1String ph(kPlaceholder);
    while (text.contains(ph)) text.remove(ph);
    return text;
}

QList<RoadRecord> cutRecords(const QString& text) {
    QList<RoadRecord> out;
    QStringList pieces = text.split(QLatin1Char('#'));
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

double toNumber(const QString& raw) {
    const QString t = raw.trimmed();
    if (t.isEmpty()) return 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (t.size() > 2 && t.at(0) == u'0') {
        const QChar k = t.at(1).toLower();
        const int base = k == u'x' ? 16 : k == u'o' ? 8 : k == u'b' ? 2 : 0;
        if (base) {
            double v = 0;
            for (qsizetype i = 2; i < t.size(); ++i) {
                const int d = QString(t.at(i)).toInt(nullptr, 36);
                const bool digit = t.at(i).isLetterOrNumber() && t.at(i).unicode() < 128;
                if (!digit || d >= base || (d == 0 && t.at(i) != u'0')) return nan;
                v = v * base + d;
            }
            return v;
        }
    }
    if (t == QLatin1String("Infinity") || t == QLatin1String("+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (t == QLatin1String("-Infinity")) return -std::numeric_limits<double>::infinity();
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) && c != u'.' && c != u'+' && c != u'-' && c != u'e' && c != u'E')
            return nan;  // toDouble would take "inf", "nan" and the like
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : nan;
}

int numericCode(const QString& code) { return roadCode(toNumber(code)); }

QList<int> toN(const QList<QString>& codes) {
    QList<int> out;
    out.reserve(codes.size());
    for (const QString& c : codes) out.append(roadSide(numericCode(c)));
    return out;
}

}  // namespace lt::roads
