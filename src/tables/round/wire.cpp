/*
 * Formats doubles for requests, giving non-finite values their own spelling.
 */
#include "tables/round/wire.h"

#include <QLocale>
#include <cmath>

namespace lt::wire {

QString numberText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // 'f' avoids exponents: 1e21 becomes 22 digits.
    QString t = QString::number(value, 'f', QLocale::FloatingPointShortest);
    return t == u"-0" ? QStringLiteral("0") : t;
}

}  // namespace lt::wire
