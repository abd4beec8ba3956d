/*
 * Checks two conversions: toNumber turns text into a double, with NaN for text that is not a
 * number, and toWhole turns a double or a text into a 32-bit integer. The text form of toWhole has
 * to agree with chaining the two, so NaN ends as 0. Each data function supplies rows of input and
 * expected result to the test that shares its name.
 */
#include "platform/text/numbers.h"

#include <QtTest>
#include <cmath>
#include <limits>

using lt::toNumber;
using lt::toWhole;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    // Text that is empty or only blanks counts as 0, not as NaN. Otherwise the whole text, once
    // blanks around it are dropped, must form one number; a valid start such as the 12 in "12abc"
    // is not enough.
    void number_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // empty and blank
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks") << " \t\r\n" << 0.0;
        // decimal
        QTest::newRow("integer") << "42" << 42.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("negative fraction") << "-3.5" << -3.5;
        QTest::newRow("plus sign") << "+3.25" << 3.25;
        QTest::newRow("no integer part") << ".5" << 0.5;
        QTest::newRow("no fraction digits") << "5." << 5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("negative exponent") << "25E-2" << 0.25;
        QTest::newRow("signed both") << "-1.5e+2" << -150.0;
        QTest::newRow("money") << "100000.00" << 100000.0;
        // white space around
        QTest::newRow("spaces around") << "  12  " << 12.0;
        QTest::newRow("line ends around") << "\r\n12\n" << 12.0;
        QTest::newRow("nbsp and ideographic space") << QString::fromUtf8("\u00a07\u3000") << 7.0;
        QTest::newRow("byte order mark") << QString::fromUtf8("\ufeff8") << 8.0;
        // other radixes
        QTest::newRow("hex") << "0x1A" << 26.0;
        QTest::newRow("hex upper") << "0XfF" << 255.0;
        QTest::newRow("octal") << "0o17" << 15.0;
        QTest::newRow("binary") << "0b101" << 5.0;
        // out of range and infinities
        QTest::newRow("Infinity") << "Infinity" << kInf;
        QTest::newRow("-Infinity") << "-Infinity" << -kInf;
        QTest::newRow("+Infinity") << " +Infinity " << kInf;
        QTest::newRow("overflow") << "1e400" << kInf;
        QTest::newRow("negative overflow") << "-123456789e999" << -kInf;
        QTest::newRow("underflow") << "1e-400" << 0.0;
        // The exponent has more digits than a 64-bit integer can hold, so a parser must not let it
        // wrap. Zero digits stay zero however large the exponent is.
        QTest::newRow("huge exponent of zero") << "0.000e99999999999999999999" << 0.0;
        QTest::newRow("tiny exponent of many digits") << "123456e-99999999999999" << 0.0;
        // not numbers
        QTest::newRow("word") << "abc" << kNaN;
        QTest::newRow("trailing text") << "12abc" << kNaN;
        QTest::newRow("comma") << "1,5" << kNaN;
        QTest::newRow("inner space") << "1 2" << kNaN;
        QTest::newRow("dot") << "." << kNaN;
        QTest::newRow("sign only") << "-" << kNaN;
        QTest::newRow("exponent only") << "e5" << kNaN;
        QTest::newRow("exponent without digits") << "1e" << kNaN;
        QTest::newRow("exponent sign only") << "1e+" << kNaN;
        QTest::newRow("hex without digits") << "0x" << kNaN;
        QTest::newRow("signed hex") << "-0x10" << kNaN;
        QTest::newRow("bad hex digit") << "0x1G" << kNaN;
        QTest::newRow("bad binary digit") << "0b12" << kNaN;
        QTest::newRow("hex fraction") << "0x1.8" << kNaN;
        // C's strtod accepts this spelling, "NaN" and hex fractions, so handing the text straight
        // to it would fail these rows.
        QTest::newRow("lower-case infinity") << "infinity" << kNaN;
        QTest::newRow("NaN text") << "NaN" << kNaN;
        QTest::newRow("separator") << "1_000" << kNaN;
        // These are digits in Unicode but not ASCII ones, so a test by Unicode digit class would
        // wrongly let them in.
        QTest::newRow("full-width digits") << QString::fromUtf8("\uff11\uff12") << kNaN;
        QTest::newRow("next-line is no blank") << QString::fromUtf8("\u00851") << kNaN;
        QTest::newRow("two signs") << "+-1" << kNaN;
    }
    void number() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        const double got = toNumber(text);
        // NaN is unequal even to itself, so it is tested by kind, and a failure prints the value
        // that came instead.
        if (std::isnan(expected))
            QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
        else
            QCOMPARE(got, expected);
    }

    // -0.0 == 0.0 is true, so comparing values cannot tell them apart; only the sign bit can.
    void negativeZeroKeepsItsSign() {
        QVERIFY(std::signbit(toNumber(u"-0")));
        QVERIFY(!std::signbit(toNumber(u"0")));
    }

    // The fraction is cut toward zero first, then the result wraps modulo 2^32 into the signed
    // range. 2147483648 - 4294967296 gives -2147483648, and 4294967297.5 is cut to 4294967297,
    // which leaves 1. NaN and the infinities have no remainder and give 0.
    void whole_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("fraction cut") << 3.9 << 3;
        QTest::newRow("negative fraction cut toward zero") << -3.9 << -3;
        QTest::newRow("minus half") << -0.5 << 0;
        QTest::newRow("NaN") << kNaN << 0;
        QTest::newRow("infinity") << kInf << 0;
        QTest::newRow("-infinity") << -kInf << 0;
        QTest::newRow("largest") << 2147483647.0 << 2147483647;
        // Written as a subtraction because 2147483648 does not fit a 32-bit int, and C++ reads the
        // minus sign as a separate operator.
        QTest::newRow("smallest") << -2147483648.0 << qint32(-2147483647 - 1);
        QTest::newRow("one above wraps") << 2147483648.0 << qint32(-2147483647 - 1);
        QTest::newRow("one below wraps") << -2147483649.0 << 2147483647;
        QTest::newRow("2^32") << 4294967296.0 << 0;
        QTest::newRow("2^32 + 1.5") << 4294967297.5 << 1;
        QTest::newRow("1e20") << 1e20 << 1661992960;
        QTest::newRow("-1e20") << -1e20 << -1661992960;
        // A double this large is a multiple of 2^32, so nothing is left after wrapping.
        QTest::newRow("1e308") << 1e308 << 0;
    }
    void whole() {
        QFETCH(double, value);
        QFETCH(qint32, expected);
        QCOMPARE(toWhole(value), expected);
    }

    void wholeFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("fraction") << "12.7" << 12;
        QTest::newRow("negative fraction") << "-7.9" << -7;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("hex") << "0x10" << 16;
        // 4294967301 - 4294967296 = 5: the text is read as a double first, so it can exceed 32
        // bits before it wraps.
        QTest::newRow("wraps") << "4294967301" << 5;
        QTest::newRow("padded") << " 1 " << 1;
    }
    void wholeFromText() {
        QFETCH(QString, text);
        QFETCH(qint32, expected);
        QCOMPARE(toWhole(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
