// The answer framing and what the requests share in writing values.
#include "tables/round/answer.h"
#include "tables/round/wire.h"

#include <QtTest>
#include <cmath>

using namespace lt;

// These tables pin down the text rules at both ends of a request: how an answer is split and
// accepted, how numbers are read out of it, and how a number is written. Two number readers are
// compared side by side, one that falls back to 0 and one that refuses.
class TestRoundCodecs : public QObject {
    Q_OBJECT
private slots:
    void framing_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("first");
        QTest::newRow("ok with fields") << "ok#1#2#" << true << QStringList{"ok", "1", "2"} << "ok";
        // A field counts only when a "#" closes it, so the final "2" is dropped. The same rule
        // leaves "ok" alone without any field, and so not accepted.
        QTest::newRow("tail dropped") << "ok#1#2" << true << QStringList{"ok", "1"} << "ok";
        QTest::newRow("ok alone") << "ok" << false << QStringList{} << "";
        QTest::newRow("ok#") << "ok#" << true << QStringList{"ok"} << "ok";
        QTest::newRow("no alone") << "no" << false << QStringList{} << "";
        // A refusal has no field list, but firstField still returns its word, so a caller can tell
        // "no#" from an unclosed answer.
        QTest::newRow("no#") << "no#" << false << QStringList{} << "no";
        QTest::newRow("empty") << "" << false << QStringList{} << "";
        // The first field must be exactly "ok": case counts and spaces are not trimmed.
        QTest::newRow("OK upper") << "OK#1#" << false << QStringList{} << "OK";
        QTest::newRow(" ok padded") << " ok#1#" << false << QStringList{} << " ok";
    }
    void framing() {
        QFETCH(QString, results);
        QFETCH(bool, accepted);
        QFETCH(QStringList, fields);
        QFETCH(QString, first);
        const auto f = answer::accepted(results, kHash);
        QCOMPARE(f.has_value(), accepted);
        // Reading the value of an empty optional is undefined, so fields are compared only for
        // accepted answers. The list keeps "ok" at index 0, and the data starts at 1.
        if (accepted) QCOMPARE(*f, fields);
        QCOMPARE(answer::firstField(results, kHash), first);
    }

    void leadingWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1500" << 1500;
        QTest::newRow("trailing text") << "1500abc" << 1500;
        QTest::newRow("fraction cut") << "99.9" << 99;
        QTest::newRow("negative fraction") << "-2.7" << -2;
        QTest::newRow("spaces") << "  42 " << 42;
        QTest::newRow("empty") << "" << 0;
        // This reader has no way to report failure: text without a leading number gives 0, just
        // like a real zero.
        QTest::newRow("word") << "abc" << 0;
        QTest::newRow("sign only") << "-" << 0;
        // A complete exponent belongs to the number, so 1e3 gives 1000. In "12e" no digits follow
        // the letter, and reading stops at 12.
        QTest::newRow("exponent") << "1e3x" << 1000;
        QTest::newRow("bare e") << "12e" << 12;
        QTest::newRow("dot only") << "." << 0;
    }
    void leadingWhole() {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(answer::leadingWhole(text), value);
    }

    // Money amounts: the leading number, finite and within 32 bits, or nothing.
    void moneyAmount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1500" << true << 1500;
        QTest::newRow("trailing text") << "1500abc" << true << 1500;
        QTest::newRow("fraction cut") << "-2.7" << true << -2;
        QTest::newRow("empty") << "" << true << 0;
        // Blank text is a valid zero here, while a word is refused, unlike in leadingWhole.
        QTest::newRow("white space") << "  " << true << 0;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // One past the largest 32-bit value is refused and not held at the limit, so a wrong
        // amount cannot pass for a real one.
        QTest::newRow("past 32 bits") << "2147483648" << false << 0;
        QTest::newRow("word") << "abc" << false << 0;
        QTest::newRow("NaN") << "NaN" << false << 0;
        QTest::newRow("Infinity") << "Infinity" << false << 0;
        QTest::newRow("1e309") << "1e309" << false << 0;
        QTest::newRow("-1e309") << "-1e309" << false << 0;
        QTest::newRow("400 digits") << QString(400, '9') << false << 0;
    }
    void moneyAmount() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        const std::optional<qint32> a = answer::moneyAmount(text);
        QCOMPARE(a.has_value(), ok);
        // In refused rows the value column is only a filler and is not compared.
        if (ok) QCOMPARE(*a, value);
    }

    void numberText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 10000.0 << "10000";
        // Large whole values must be written out in full, as a default six-digit format would give
        // "1e+06".
        QTest::newRow("million") << 1e6 << "1000000";
        QTest::newRow("fraction") << 0.1 << "0.1";
        QTest::newRow("rate") << 6.85 << "6.85";
        QTest::newRow("zero") << 0.0 << "0";
        // Minus zero equals zero but keeps its sign when printed, so the sign has to be removed.
        QTest::newRow("minus zero") << -0.0 << "0";
        // NaN is written as a word, which moneyAmount refuses when it reads it.
        QTest::newRow("nan") << std::nan("") << "NaN";
    }
    void numberText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(wire::numberText(value), text);
    }
};

QTEST_APPLESS_MAIN(TestRoundCodecs)
#include "test_roundcodecs.moc"
