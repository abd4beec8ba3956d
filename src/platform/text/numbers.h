#pragma once
// The one conversion from answer text to numbers. toNumber follows the string-to-number rule of
// ECMAScript: surrounding white space is ignored, "" gives 0, decimal with optional sign, fraction and
// exponent, "Infinity", and unsigned 0x / 0o / 0b literals; anything else gives NaN.
// toWhole stores a number into a 32-bit whole-number field: the fraction is cut toward zero, NaN and
// the infinities give 0, and values outside the range wrap modulo 2^32 (ECMAScript ToInt32).
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace lt {

double toNumber(QStringView text);
qint32 toWhole(double value);
qint32 toWhole(QStringView text);
// Money and limits: toNumber when the result is finite, else nothing ("NaN", "Infinity", "1e309", a
// 400-digit number, "abc").
std::optional<double> toFinite(QStringView text);

}  // namespace lt
