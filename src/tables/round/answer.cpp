/*
 * Splits round answers into fields and turns field text into numbers. Framing comes first:
 * accepted and firstField both build on framed, which drops the piece after the final separator.
 * Amount fields go through leadingNumber, which tolerates trailing text, while the other readers
 * hand the whole text to the platform's number functions.
 */
#include "tables/round/answer.h"

#include "platform/text/numbers.h"

#include <cmath>

namespace lt::answer {

QStringList framed(const QString& results, QChar sep) {
    // split keeps empty pieces and so returns at least one, which makes removeLast valid even for
    // an empty answer. "ok#5#" gives "ok" and "5"; "ok" without a separator gives no fields and is
    // not accepted.
    QStringList pieces = results.split(sep);
    pieces.removeLast();
    return pieces;
}

std::optional<QStringList> accepted(const QString& results, QChar sep) {
    QStringList pieces = framed(results, sep);
    if (pieces.isEmpty() || pieces.first() != QLatin1String("ok")) return std::nullopt;
    return pieces;
}

QString firstField(const QString& results, QChar sep) {
    const QStringList pieces = framed(results, sep);
    return pieces.isEmpty() ? QString() : pieces.first();
}

namespace {

// The leading decimal number of the text (sign, digits, fraction, exponent), "" when there is none.
QStringView leadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i).isSpace()) ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) ++i;
    qsizetype digits = 0;
    // isDigit also matches digits of other scripts, so the test below 128 keeps the run to ASCII.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is no number, but ".5" and "5." are, since digits on either side of
    // the point count.
    if (digits == 0) return {};
    // An exponent counts only when digits follow it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        // j looks ahead without moving i, so "5e+" yields "5" and "5e3x" yields "5e3".
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) ++j;
        const qsizetype expStart = j;
        while (j < n && text.at(j).unicode() >= '0' && text.at(j).unicode() <= '9') ++j;
        if (j > expStart) i = j;
    }
    return text.sliced(start, i - start);
}

}  // namespace

qint32 leadingWhole(QStringView text) {
    const QStringView number = leadingNumber(text);
    return number.isEmpty() ? 0 : toWhole(toNumber(number));
}

double number(QStringView text) { return toNumber(text); }

qint32 whole(QStringView text) { return toWhole(text); }

std::optional<double> money(QStringView text) { return toFinite(text); }

// Blank text is 0 but text without a number is an error: "" gives 0, "-3.7x" gives -3 and "abc"
// gives nothing.
std::optional<qint32> moneyAmount(QStringView text) {
    if (text.trimmed().isEmpty()) return 0;
    const QStringView number = leadingNumber(text);
    if (number.isEmpty()) return std::nullopt;
    const std::optional<double> v = toFinite(number);
    if (!v) return std::nullopt;
    const double cut = std::trunc(*v);
    // The range is tested after the cut, so 2147483647.9 still fits; the conversion to qint32 is
    // only defined for values in range.
    if (cut > 2147483647.0 || cut < -2147483648.0) return std::nullopt;
    return qint32(cut);
}

}  // namespace lt::answer
