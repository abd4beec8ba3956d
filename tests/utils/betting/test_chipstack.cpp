// The split of an amount into chips.
#include "utils/betting/chipstack.h"

#include <QtTest>
#include <climits>

using lt::chipStack;

namespace {

// "1000x2 100x3": the chips of a stack, value by value in drawing order.
QString describe(const QList<int>& chips) {
    QStringList out;
    // No step in the loop header, as the body moves i to j, the first chip of the next run. Only
    // neighbours are counted together: 1000, 1000, 500 gives "1000x2 500x1", while 1000, 500, 1000
    // would give three groups, so a wrong drawing order shows up in the text.
    for (qsizetype i = 0; i < chips.size();) {
        qsizetype j = i;
        while (j < chips.size() && chips[j] == chips[i]) ++j;
        out << QStringLiteral("%1x%2").arg(chips[i]).arg(j - i);
        i = j;
    }
    return out.join(' ');
}

}  // namespace

class TestChipStack : public QObject {
    Q_OBJECT
private slots:
    void chipStackSplits_data() {
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("chips");
        QTest::addColumn<int>("count");
        QTest::newRow("zero") << 0 << "" << 0;
        QTest::newRow("negative") << -5 << "" << 0;
        QTest::newRow("most negative") << INT_MIN << "" << 0;
        QTest::newRow("one") << 1 << "1x1" << 1;
        QTest::newRow("one of each")
            << 1661611 << "1000000x1 500000x1 100000x1 50000x1 10000x1 1000x1 500x1 100x1 10x1 1x1" << 10;
        QTest::newRow("1500") << 1500 << "1000x1 500x1" << 2;
        // Two 1000s leave 345, too little for a 500, so three 100s, four 10s and five 1s follow: 2
        // + 3 + 4 + 5 = 14 chips.
        QTest::newRow("2345 has no 500") << 2345 << "1000x2 100x3 10x4 1x5" << 14;
        QTest::newRow("9999") << 9999 << "1000x9 500x1 100x4 10x9 1x9" << 32;
        QTest::newRow("1234567") << 1234567 << "1000000x1 100000x2 10000x3 1000x4 500x1 10x6 1x7" << 24;
        QTest::newRow("49,999,999 is the fullest stack")
            << 49999999 << "1000000x49 500000x1 100000x4 50000x1 10000x4 1000x9 500x1 100x4 10x9 1x9" << 91;
        // The fiftieth million is dropped, not paid out in 500000s; only the part below a million
        // is still split, as the next row shows.
        QTest::newRow("50,000,000 is held at the cap") << 50000000 << "1000000x49" << 49;
        QTest::newRow("50,000,001 keeps the cap and the rest") << 50000001 << "1000000x49 1x1" << 50;
        // 2147483647 keeps 49 of its 2147 millions, and the remaining 483647 gives the other 24
        // chips.
        QTest::newRow("largest stake")
            << INT_MAX << "1000000x49 100000x4 50000x1 10000x3 1000x3 500x1 100x1 10x4 1x7" << 73;
    }
    void chipStackSplits() {
        QFETCH(int, amount);
        QFETCH(QString, chips);
        QFETCH(int, count);
        const QList<int> got = chipStack(amount);
        QCOMPARE(describe(got), chips);
        QCOMPARE(got.size(), count);
    }
};

QTEST_APPLESS_MAIN(TestChipStack)
#include "test_chipstack.moc"
