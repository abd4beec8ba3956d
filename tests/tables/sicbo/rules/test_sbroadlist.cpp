// The dice road list's rule: which throws an answer holds and how each row reads.
#include "tables/sicbo/rules/roadlist.h"

#include <QtTest>

using namespace lt::sicbo;

class TestSbRoadList : public QObject {
    Q_OBJECT
private slots:
    // The throws stand in the second part between bars, each closed by a #. From "ok|123#456#|x"
    // come 123 and 456, and the third part is ignored.
    void throws_data() {
        QTest::addColumn<QString>("results");
        // The marker is needed because a QStringList column cannot tell an empty list, which "ok|"
        // gives, from no list at all, which "no|123#" and "ok" give.
        QTest::addColumn<QStringList>("throws");  // {"<none>"} for no list
        QTest::newRow("two") << "ok|123#456#|x" << QStringList{"123", "456"};
        // 456 has no # after it, so it does not count as a throw and only 123 is kept.
        QTest::newRow("no final #") << "ok|123#456" << QStringList{"123"};
        QTest::newRow("empty list") << "ok|" << QStringList{};
        QTest::newRow("not ok") << "no|123#" << QStringList{"<none>"};
        QTest::newRow("no second part") << "ok" << QStringList{"<none>"};
    }
    void throws() {
        QFETCH(QString, results);
        QFETCH(QStringList, throws);
        const auto got = roadListThrows(results);
        if (throws == QStringList{"<none>"})
            QVERIFY(!got);
        else
            QCOMPARE(*got, throws);
    }

    void rows_data() {
        QTest::addColumn<QString>("dice");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("row");  // sum mark colour, "" for an empty row
        // A triple gets its own mark and white, in place of the big or small mark its sum would
        // otherwise bring.
        QTest::newRow("triple cn") << "666"
                                   << "cn" << QString::fromUtf8("18 围 #FFFFFF");
        QTest::newRow("triple en") << "666"
                                   << "en"
                                   << "18 T #FFFFFF";
        QTest::newRow("big tw") << "452"
                                << "tw" << QString::fromUtf8("11 大 #FF0000");
        // 1+4+5 is 10, the highest small sum, and 4+5+2 in the rows around it is 11, the lowest
        // big one. The kn row uses the Latin letter, as vn does, where tw has a Chinese character.
        QTest::newRow("small kn") << "145"
                                  << "kn"
                                  << "10 S #00FFFF";
        QTest::newRow("big vn") << "452"
                                << "vn"
                                << "11 B #FF0000";
        QTest::newRow("a seven") << "172"
                                 << "en"
                                 << "";
        QTest::newRow("a zero") << "102"
                                << "en"
                                << "";
        QTest::newRow("a letter") << "1a2"
                                  << "en"
                                  << "";
        QTest::newRow("two dice") << "12"
                                  << "en"
                                  << "";
        // Only the first three dice count: 1+2+3 gives 6 and small, and the 6 at the end is not
        // added. The row's dice text still keeps all four digits, as rows() checks.
        QTest::newRow("a fourth die") << "1236"
                                      << "en"
                                      << "6 S #00FFFF";
    }
    void rows() {
        QFETCH(QString, dice);
        QFETCH(QString, lng);
        QFETCH(QString, row);
        const auto r = roadListRow(dice, lng);
        // No row becomes an empty string, which matches the "" column. A row with three empty
        // fields would not pass for it, because the join would leave two spaces.
        QCOMPARE(r ? QStringList({r->sum, r->mark, r->colour}).join(' ') : QString(), row);
        if (r) QCOMPARE(r->dice, dice);
    }
};

QTEST_APPLESS_MAIN(TestSbRoadList)
#include "test_sbroadlist.moc"
