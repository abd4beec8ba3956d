#include "platform/text/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace lt {
namespace {

bool isJsSpace(char16_t c) {
    switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
    }
}

bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// 0x.., 0o.., 0b..: digits only, no sign, no fraction.
double radixLiteral(QStringView digits, int radix) {
    if (digits.isEmpty()) return kNaN;
    double value = 0;
    for (QChar qc : digits) {
        const char16_t c = qc.unicode();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return kNaN;
        if (d >= radix) return kNaN;
        value = value * radix + d;
    }
    return value;
}

double decimalLiteral(QStringView s) {
    bool negative = false;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    const QStringView body = s.mid(i);
    if (body == u"Infinity") return negative ? -kInf : kInf;

    // Validate [digits][.digits][(e|E)[sign]digits] with at least one mantissa digit, and note the
    // decimal magnitude in case the value is out of the double range.
    std::string ascii;
    ascii.reserve(size_t(s.size()) + 1);
    if (negative) ascii.push_back('-');
    qsizetype intDigits = 0, fracDigits = 0, leadingZeros = 0, fracLeadingZeros = 0;
    bool seenNonZero = false;
    for (; i < s.size() && isDigit(s[i].unicode()); ++i, ++intDigits) {
        if (!seenNonZero && s[i] == u'0')
            ++leadingZeros;
        else
            seenNonZero = true;
        ascii.push_back(char(s[i].unicode()));
    }
    if (i < s.size() && s[i] == u'.') {
        ascii.push_back('.');
        ++i;
        for (; i < s.size() && isDigit(s[i].unicode()); ++i, ++fracDigits) {
            if (!seenNonZero && s[i] == u'0')
                ++fracLeadingZeros;
            else
                seenNonZero = true;
            ascii.push_back(char(s[i].unicode()));
        }
    }
    if (intDigits + fracDigits == 0) return kNaN;
    long long exponent = 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        ascii.push_back('e');
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            expNegative = s[i] == u'-';
            ascii.push_back(char(s[i].unicode()));
            ++i;
        }
        const qsizetype expStart = i;
        for (; i < s.size() && isDigit(s[i].unicode()); ++i) {
            ascii.push_back(char(s[i].unicode()));
            if (exponent < 1000000) exponent = exponent * 10 + (s[i].unicode() - '0');
        }
        if (i == expStart) return kNaN;
        if (expNegative) exponent = -exponent;
    }
    if (i != s.size()) return kNaN;
    if (!seenNonZero) return negative ? -0.0 : 0.0;

    double value = 0;
    const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Position of the first significant digit relative to the decimal point, plus the exponent.
        const long long magnitude =
            (intDigits > leadingZeros ? (intDigits - leadingZeros) : -fracLeadingZeros) + exponent;
        const double big = magnitude > 0 ? kInf : 0.0;
        return negative ? -big : big;
    }
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return kNaN;
    return value;
}

}  // namespace

double toNumber(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isJsSpace(text[begin].unicode())) ++begin;
    while (end > begin && isJsSpace(text[end - 1].unicode())) --end;
    const QStringView s = text.mid(begin, end - begin);
    if (s.isEmpty()) return 0;
    if (s.size() > 2 && s[0] == u'0') {
        switch (s[1].unicode()) {
        case 'x':
        case 'X': return radixLiteral(s.mid(2), 16);
        case 'o':
        case 'O': return radixLiteral(s.mid(2), 8);
        case 'b':
        case 'B': return radixLiteral(s.mid(2), 2);
        default: break;
        }
    }
    return decimalLiteral(s);
}

qint32 toWhole(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::trunc(value);
    if (t >= -2147483648.0 && t <= 2147483647.0) return qint32(t);
    constexpr double two32 = 4294967296.0;
    t = std::fmod(t, two32);  // exact
    if (t < 0) t += two32;
    if (t >= 2147483648.0) t -= two32;
    return qint32(t);
}

qint32 toWhole(QStringView text) { return toWhole(toNumber(text)); }

std::optional<double> toFinite(QStringView text) {
    const double v = toNumber(text);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace lt
