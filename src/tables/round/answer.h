#pragma once
// Framing of the round answers. The body's one variable `Results` is split at the answer's separator,
// the last piece is dropped (an answer ends with its separator) and the answer is accepted when the
// first remaining piece is exactly "ok"; fields are then read by index, "ok" being index 0. Whole-answer
// words ("no", "max", "no1", "no2") are compared with the entire text.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <variant>

namespace lt {

inline constexpr QChar kHash = u'#';
inline constexpr QChar kBar = u'|';
inline constexpr QChar kCaret = u'^';

// Why an answer could not be read; the caller writes it to the debug trace.
struct ParseError {
    QString reason;
};

// A parsed answer or the reason it could not be read. Nothing is applied from an answer that fails.
template <class T>
class Parsed {
public:
    Parsed(T value) : v_(std::move(value)) {}
    Parsed(ParseError error) : v_(std::move(error)) {}
    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(v_); }
    const T& operator*() const { return value(); }
    const T* operator->() const { return &value(); }
    const QString& error() const { return std::get<1>(v_).reason; }

private:
    std::variant<T, ParseError> v_;
};

namespace answer {

// Split at sep with the last piece dropped.
QStringList framed(const QString& results, QChar sep);
// The fields of an accepted answer ("ok" at index 0), or nothing.
std::optional<QStringList> accepted(const QString& results, QChar sep);
// The first field of the framed answer ("" when there is none).
QString firstField(const QString& results, QChar sep);

// Amount fields: the leading decimal number of the text (white space, sign, digits, fraction,
// exponent; text after it ignored) cut toward zero into 32 bits; no number gives 0.
qint32 leadingWhole(QStringView text);
// Balances and totals: the whole text as a number ("" 0, not a number NaN).
double number(QStringView text);
// Ids and state ids: the whole text as a number stored in a whole-number field (NaN gives 0).
qint32 whole(QStringView text);
// Money (balances, totals, amounts): the whole text as a finite number ("" 0), or nothing when it is
// not a number or not finite ("NaN", "Infinity", "1e309"); the answer is then a parse error.
std::optional<double> money(QStringView text);
// Money amounts in 32-bit fields (confirmed stakes): the leading number as leadingWhole reads it, or
// nothing when there is text but no number, or the number is not finite or leaves the 32-bit range;
// "" (and white space) is 0.
std::optional<qint32> moneyAmount(QStringView text);

}  // namespace answer
}  // namespace lt
