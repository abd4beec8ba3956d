// The group lists of roulette and sic bo bets, and the money rule of every answer.
#include "tables/round/answer.h"
#include "tables/round/betgrouplist.h"

#include <QtTest>

using namespace lt;
using Items = QList<betgrouplist::Item>;
using Reading = betgrouplist::Reading;

// Test tables carry their cells as QVariant, so addColumn and QFETCH need the list and its
// optional form to be known metatypes.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(std::optional<Items>)

class TestBetGroupList : public QObject {
    Q_OBJECT
private slots:
    void write_data() {
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("wire");
        // An empty list is written as the single character 0, not as empty text, and the reader
        // turns "0" back into an empty list.
        QTest::newRow("empty") << Items{} << "0";
        QTest::newRow("splits") << Items{{"0102", 100}, {"1720", 50}} << "0102#100|1720#50|";
        // Writing keeps the commas in keys but both readings remove them, so a key does not
        // survive a round trip: "1,2" comes back as "12".
        QTest::newRow("sic bo keys keep commas") << Items{{"1,2", 100}, {"3,4", 50}} << "1,2#100|3,4#50|";
        QTest::newRow("fraction") << Items{{"10", 20.5}} << "10#20.5|";
    }
    void write() {
        QFETCH(Items, items);
        QFETCH(QString, wire);
        QCOMPARE(betgrouplist::write(items), wire);
    }

    void read_data() {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<int>("reading");
        QTest::addColumn<std::optional<Items>>("items");
        // The readings are passed as int because no metatype is declared here for the enum; read()
        // casts them back.
        const int skip = int(Reading::SkipPiecesWithoutHash), drop = int(Reading::DropLastPiece);
        const std::optional<Items> none;
        for (int r : {skip, drop}) {
            const QByteArray tag = r == skip ? "roulette " : "sic bo ";
            QTest::newRow(tag + "empty list") << "0" << r << std::optional<Items>(Items{});
            QTest::newRow(tag + "two items")
                << "0102#100|1720#0|" << r << std::optional<Items>(Items{{"0102", 100}, {"1720", 0}});
            QTest::newRow(tag + "commas removed")
                << "1,2#100|3,4#50|" << r << std::optional<Items>(Items{{"12", 100}, {"34", 50}});
            // One bad amount or an empty key refuses the whole list. That result is an empty
            // optional, which is not the same as the present but empty list read from "0".
            QTest::newRow(tag + "NaN amount") << "01#NaN|" << r << none;
            QTest::newRow(tag + "Infinity") << "01#Infinity|" << r << none;
            QTest::newRow(tag + "1e309") << "01#1e309|" << r << none;
            QTest::newRow(tag + "not a number") << "01#abc|" << r << none;
            QTest::newRow(tag + "empty key") << "#100|" << r << none;
        }
        // The two readings differ only on a list that does not end with "|".
        QTest::newRow("roulette reads an unclosed last item")
            << "01#5|02#6" << skip << std::optional<Items>(Items{{"01", 5}, {"02", 6}});
        // Splitting at "|" gives "01#5" and "02#6", and the second is dropped as the last piece.
        // In a closed list the last piece is the empty text after the final "|", so nothing is
        // lost.
        QTest::newRow("sic bo drops an unclosed last item")
            << "01#5|02#6" << drop << std::optional<Items>(Items{{"01", 5}});
        QTest::newRow("roulette skips a piece without #")
            << "01#5|junk|" << skip << std::optional<Items>(Items{{"01", 5}});
        // Here the dropped piece is the empty one at the end, so "junk" stays and fails the list.
        QTest::newRow("sic bo refuses a piece without #") << "01#5|junk|" << drop << none;
    }
    void read() {
        QFETCH(QString, wire);
        QFETCH(int, reading);
        QFETCH(std::optional<Items>, items);
        QCOMPARE(betgrouplist::read(wire, Reading(reading)), items);
    }

    void money_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("value");
        QTest::newRow("whole") << "1500" << std::optional<double>(1500);
        QTest::newRow("fraction") << "5000.5" << std::optional<double>(5000.5);
        // Empty text counts as an amount of zero, while text that is no number gives no value.
        QTest::newRow("empty is 0") << "" << std::optional<double>(0);
        QTest::newRow("NaN") << "NaN" << std::optional<double>();
        QTest::newRow("Infinity") << "Infinity" << std::optional<double>();
        QTest::newRow("-Infinity") << "-Infinity" << std::optional<double>();
        // The largest double is about 1.8e308, so this text overflows and is refused like a
        // written Infinity.
        QTest::newRow("1e309") << "1e309" << std::optional<double>();
        QTest::newRow("-1e309") << "-1e309" << std::optional<double>();
        QTest::newRow("400 digits") << QString(400, u'9') << std::optional<double>();
        QTest::newRow("words") << "ten" << std::optional<double>();
    }
    void money() {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, value);
        QCOMPARE(answer::money(text), value);
    }
};

QTEST_APPLESS_MAIN(TestBetGroupList)
#include "test_betgrouplist.moc"
