// The sic bo board: the click rule and its clamps, remove-one mode, Cancel, Repeat, Confirm with its
// repeat memory, the messages and the limits panel's ranges.
#include "games/spots.h"
#include "shell/state/selectlng.h"
#include "shell/state/session.h"
#include "tables/sicbo/rules/board.h"
#include "tables/sicbo/rules/messages.h"

#include <QtTest>
#include <cmath>

using namespace lt;
using namespace lt::sicbo;

// Makes NoticeClip usable as a QTest column. The macro has to stand outside every namespace, hence
// the full name and the place above the anonymous one.
Q_DECLARE_METATYPE(lt::sicbo::NoticeClip)

namespace {

// Every limit pair a value of its own, so that a spot clamped by the wrong pair shows.
const QList<std::tuple<const char*, double, double>> kLimits{
    {"sbLimit", 100000, 10},    {"sbLimit_1", 500, 11},    {"sbLimit_threeForces", 510, 12},
    {"sbLimit_short", 520, 13}, {"sbLimit_long", 530, 14}, {"sbLimit_dices", 540, 15},
    {"sbLimit_150", 550, 16},   {"sbLimit_50", 560, 17},   {"sbLimit_18", 570, 18},
    {"sbLimit_14", 580, 19},    {"sbLimit_12", 590, 20},   {"sbLimit_6", 600, 21},
};

// Rows write nan to get a real NaN. Ordered comparisons with NaN are false, so a check of the form
// "refuse if above" would let it through; the nan rows expect such a figure to be refused instead.
double num(const QString& v) { return v == "nan" ? std::nan("") : v.toDouble(); }

// Turns "big=300,odd=100" into a map. A name without = gets 0, a name given twice keeps its last
// value and an empty text gives an empty map. QHash has no fixed order, which does no harm because
// each pair is applied to its own spot.
QHash<QString, int> amountMap(const QString& text) {
    QHash<QString, int> m;
    for (const QString& pair : text.split(',', Qt::SkipEmptyParts))
        m.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    return m;
}

// What a board call needs, set so that a plain chip passes: state 1, seconds left, userInfo 1,
// rate 1 and ample limits. A row then changes just the figures it is about, so a refusal can be
// traced to them.
struct Fixture {
    SessionState s;
    Board board;
    Round r;

    Fixture() {
        // Each pair goes in under its group's name with _up and _down. As no two groups share a
        // number, a 530 on the board can have come from sbLimit_long alone.
        for (const auto& [group, up, down] : kLimits) {
            s.limit(QString(group) + "_up") = up;
            s.limit(QString(group) + "_down") = down;
        }
        s.money_left = 1e6;
        s.HueiLi = 1;
        s.userInfo = 1;
        // The index is the table number and has to equal the tbid set below; the TableLimit
        // override writes to the same place. 1e7 lies above the balance of 1e6, so the table limit
        // does not get in the way unless a row lowers it.
        s.TableLimit.at(31) = 1e7;
        r.state_id = 1;
        r.realTime = 20;
        r.tbid = 31;
        r.lng = "en";
    }

    // "money_left=300,sbLimit_up=1000,state_id=2,lng=cn,TableLimit=nan": round, session or limit fields.
    void set(const QString& overrides) {
        // A key that matches none of the names goes to s.limit, which is how sbLimit_1_up and its
        // like are set. A misspelt key ends up there too and leaves the figure it meant at its
        // default.
        for (const QString& pair : overrides.split(',', Qt::SkipEmptyParts)) {
            const QString k = pair.section('=', 0, 0);
            const QString v = pair.section('=', 1);
            if (k == "state_id")
                r.state_id = v.toInt();
            else if (k == "realTime")
                r.realTime = v.toInt();
            else if (k == "allUserBetMoney")
                r.allUserBetMoney = num(v);
            else if (k == "lng")
                r.lng = v;
            else if (k == "money_left")
                s.money_left = num(v);
            else if (k == "HueiLi")
                s.HueiLi = num(v);
            else if (k == "userInfo")
                s.userInfo = v.toInt();
            else if (k == "TableLimit")
                s.TableLimit.at(31) = num(v);
            else
                s.limit(k) = num(v);
        }
    }

    // Current amounts and confirmed amounts ("big=300,odd=100"); a confirmed spot not named in
    // amounts holds just its confirmed amount.
    void stakes(const QString& amounts, const QString& confirmed) {
        // Confirmed amounts go in first, because setConfirmed also gives a spot that amount on the
        // board; in the other order it would overwrite what the row placed. With 300 on big and
        // 100 of it confirmed, 200 is pending.
        const QHash<QString, int> c = amountMap(confirmed);
        board.slip().setConfirmed([&](const QString& spot) { return c.value(spot); });
        for (auto [spot, v] : amountMap(amounts).asKeyValueRange()) board.slip().setAmount(spot, v);
    }

    // Spots come out in the slip's order and those at 0 are left out, so an empty board is an
    // empty text. Expected texts must keep that order: big before odd, odd before short_12.
    QString amounts() const {
        QStringList out;
        for (const QString& spot : board.slip().spots())
            if (board.amount(spot) != 0) out << spot + "=" + QString::number(board.amount(spot));
        return out.join(',');
    }

    // Fills the memory of Repeat directly, under the spot's name with _tmp, so that a test needs
    // no Confirm beforehand.
    void memory(const QString& text) {
        for (auto [spot, v] : amountMap(text).asKeyValueRange()) s.tmp(spot + "_tmp") = v;
    }
    // Follows the order of sicboNames and skips 0, which gives the same shape as amounts();
    // confirm() compares the two texts with each other.
    QString memoryText() const {
        QStringList out;
        for (const QString& spot : spots::sicboNames())
            if (const int v = s.repeatBets.at(spot + "_tmp")) out << spot + "=" + QString::number(v);
        return out.join(',');
    }

    // For clicks outside remove-one mode: the flag starts false, and what the board does to it is
    // dropped.
    Outcome click(const QString& spot, const QString& chip) {
        bool flag = false;
        return click(spot, chip, flag);
    }
    // The word max sets the flag and leaves whileMoney at its default. Other text is the chip's
    // value, so "0" stands for no chip chosen.
    Outcome click(const QString& spot, const QString& chip, bool& cancelOne) {
        Chip c;
        c.bMaxFlag = chip == "max";
        if (!c.bMaxFlag) c.whileMoney = chip.toDouble();
        return board.click(spot, c, cancelOne, r, s);
    }
};

const auto S = NoticeClip::StopInfo;
const auto K = NoticeClip::Killyou;
const auto N = NoticeClip::None;

}  // namespace

// Tests Board through its own calls. A _data slot holds the rows and the slot of the same name
// runs once for each, on a new Fixture, so no row depends on the one before it.
class TestSbBoard : public QObject {
    Q_OBJECT
private slots:
    // Every spot is clamped by its own group's pair: a small chip on an empty spot puts the minimum,
    // a large one and the max chip the maximum. No spot takes sbLimit_12 (590/20).
    void groupBounds_data() {
        QTest::addColumn<QString>("spot");
        QTest::addColumn<int>("up");
        QTest::addColumn<int>("down");
        // The totals are mirrored: points_n takes the same pair as points_(21-n), so 4 and 17 have
        // 560/17, and 7 and 14 have 580/19. points_8 and points_13 share 530/14 with long_66.
        const QList<std::tuple<const char*, int, int>> rows{
            {"points_4", 560, 17},  {"points_5", 570, 18},  {"points_6", 570, 18},  {"points_7", 580, 19},
            {"points_8", 530, 14},  {"points_9", 600, 21},  {"points_10", 600, 21}, {"points_11", 600, 21},
            {"points_12", 600, 21}, {"points_13", 530, 14}, {"points_14", 580, 19}, {"points_15", 570, 18},
            {"points_16", 570, 18}, {"points_17", 560, 17}, {"dices_all", 550, 16}, {"dices_333", 540, 15},
            {"big", 500, 11},       {"even", 500, 11},      {"three_4", 510, 12},   {"short_25", 520, 13},
            {"long_66", 530, 14},
        };
        for (const auto& [spot, up, down] : rows) QTest::newRow(spot) << spot << up << down;
    }
    void groupBounds() {
        QFETCH(QString, spot);
        QFETCH(int, up);
        QFETCH(int, down);
        // Chip 1 lies under the lowest group minimum, 11, and chip 100000 above the highest group
        // maximum, 600, yet within the round maximum and the balance. So it is the group's own
        // pair that decides in all three cases. Each chip gets a new board, as the second would
        // otherwise start from the first one's amount.
        for (const auto& [chip, expected] :
             QList<std::pair<QString, int>>{{"1", down}, {"100000", up}, {"max", up}}) {
            Fixture f;
            const Outcome o = f.click(spot, chip);
            QVERIFY2(o.passed, qPrintable(chip + " " + o.label));
            QCOMPARE(f.board.amount(spot), expected);
            // Clamping is silent: the spot is redrawn and no label is given, although the amount
            // placed differs from the chip.
            QCOMPARE(o.redraw, QStringList{spot});
            QCOMPARE(o.label, QString());
        }
    }

    // One click: the board after it, the notice and the redrawn spots.
    void click_data() {
        // The columns run from the board before the click to the board, notice and redraw after
        // it. For a refusal, redraw tells the stage: a click turned away before anything was
        // placed redraws nothing, one refused by the later check redraws its spot.
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("after");
        QTest::addColumn<NoticeClip>("clip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("redraw");
        const QStringList big{"big"};
        const QStringList none;

        QTest::newRow("chip adds") << "big=100"
                                   << ""
                                   << ""
                                   << "big"
                                   << "100"
                                   << "big=200" << N << "" << big;
        // 450 + 100 would be 550, so 50 of the chip is placed and the rest dropped without a
        // notice.
        QTest::newRow("chip past max stops at max") << "big=450"
                                                    << ""
                                                    << ""
                                                    << "big"
                                                    << "100"
                                                    << "big=500" << N << "" << big;
        // Nothing can be added, yet the click counts as passed and redraws the spot.
        QTest::newRow("at max stays") << "big=500"
                                      << ""
                                      << ""
                                      << "big"
                                      << "100"
                                      << "big=500" << N << "" << big;
        // Repeat can put such an amount on the board, as it checks no limits. The next click
        // brings the spot down to 500, even though its chip of 10 was meant to add.
        QTest::newRow("above max comes down") << "big=700"
                                              << ""
                                              << ""
                                              << "big"
                                              << "10"
                                              << "big=500" << N << "" << big;
        // Two bounds clash: the maximum is 500 but 700 is confirmed. The confirmed amount wins, so
        // a click cannot take back a confirmed stake.
        QTest::newRow("never below confirmed") << ""
                                               << "big=700"
                                               << ""
                                               << "big"
                                               << "10"
                                               << "big=700" << N << "" << big;
        // The minimum of 11 replaces the 5, so more is staked than the chip is worth.
        QTest::newRow("first chip below min takes min") << ""
                                                        << ""
                                                        << ""
                                                        << "big"
                                                        << "5"
                                                        << "big=11" << N << "" << big;
        // Refused before the board is touched: the pending 100 stays and nothing is redrawn. The
        // ending of the label is the round's language.
        QTest::newRow("not betting") << "big=100"
                                     << ""
                                     << "state_id=2"
                                     << "big"
                                     << "100"
                                     << "big=100" << S << "no_action_en" << none;
        // State 1 alone is not enough; with realTime at 0 the click is refused just as in a closed
        // round.
        QTest::newRow("no seconds left") << "big=100"
                                         << ""
                                         << "realTime=0"
                                         << "big"
                                         << "100"
                                         << "big=100" << S << "no_action_en" << none;
        QTest::newRow("no chip") << ""
                                 << ""
                                 << "lng=cn"
                                 << "big"
                                 << "0"
                                 << "" << S << "selectclip_cn" << none;

        // Max chip.
        QTest::newRow("max within the round") << "odd=800"
                                              << ""
                                              << "sbLimit_up=1000"
                                              << "big"
                                              << "max"
                                              << "big=200,odd=800" << N << "" << big;
        // 200 is free in the round, and 400 + 200 would make 600; the group's 500 still bounds the
        // spot.
        QTest::newRow("max never past the group maximum") << "big=400,odd=400"
                                                          << ""
                                                          << "sbLimit_up=1000"
                                                          << "big"
                                                          << "max"
                                                          << "big=500,odd=400" << N << "" << big;
        // The round has room for 200, but the balance is 150.9. The smaller figure counts and is
        // cut to whole units, giving 150. The confirmed 800 is not charged to the balance again.
        QTest::newRow("max with the balance below room") << "odd=800"
                                                         << "odd=800"
                                                         << "sbLimit_up=1000,money_left=150.9"
                                                         << "big"
                                                         << "max"
                                                         << "big=150,odd=800" << N << "" << big;
        // Odd already fills the round's 1000, so the max chip has nothing to place. It is refused
        // before the spot changes, hence no redraw.
        QTest::newRow("max with no room") << "odd=1000"
                                          << ""
                                          << "sbLimit_up=1000"
                                          << "big"
                                          << "max"
                                          << "odd=1000" << S << "sb_up" << none;
        // Adding the balance of -20 would pull big from 50 down to 30. The confirmed 50 is the
        // floor, and as nothing could be placed the click ends in the money notice.
        QTest::newRow("max with a negative balance stops at confirmed")
            << "odd=900"
            << "odd=900,big=50"
            << "sbLimit_up=1000,money_left=-20"
            << "big"
            << "max"
            << "big=50,odd=900" << S << "no_money_en" << none;

        // The balance covers the pending stakes; the confirmed ones are already off it.
        QTest::newRow("500 confirmed and 300 left: a chip passes") << ""
                                                                   << "odd=500"
                                                                   << "money_left=300"
                                                                   << "big"
                                                                   << "100"
                                                                   << "big=100,odd=500" << N << "" << big;
        // 350 is already pending against a balance of 300. Big loses its new chip but odd keeps
        // its 350: a refusal rolls back the clicked spot and leaves the others alone.
        QTest::newRow("balance below pending before the click") << "odd=350"
                                                                << ""
                                                                << "money_left=300"
                                                                << "big"
                                                                << "100"
                                                                << "odd=350" << S << "no_money_en" << big;
        QTest::newRow("balance not a number") << ""
                                              << ""
                                              << "money_left=nan"
                                              << "big"
                                              << "100"
                                              << "" << S << "no_money_en" << big;
        // The balance covers the 250 but not 250 + 100. The chip is on the board when the check
        // runs, so big has to be redrawn after it is taken off.
        QTest::newRow("250 pending and 300 left: the check refuses")
            << "odd=250"
            << ""
            << "money_left=300"
            << "big"
            << "100"
            << "odd=250" << S << "no_money_en" << big;

        // The per-click check, in its order; a refusal takes every pending chip of the spot.
        QTest::newRow("no right") << "big=100"
                                  << ""
                                  << "userInfo=0"
                                  << "big"
                                  << "100"
                                  << "" << K << "userLimit_en" << big;
        // Two things are wrong at once: userInfo 2 is refused like 0, and 50 does not cover 100.
        // The label shows that the right is tested first.
        QTest::newRow("no right before balance") << ""
                                                 << ""
                                                 << "userInfo=2,money_left=50"
                                                 << "big"
                                                 << "100"
                                                 << "" << K << "userLimit_en" << big;
        // 950 + 100 is over 1000. A plain chip is not cut down to the 50 still free, as the max
        // chip would be; it is placed whole, checked and taken off again.
        QTest::newRow("round maximum") << "odd=950"
                                       << "odd=950"
                                       << "sbLimit_up=1000"
                                       << "big"
                                       << "100"
                                       << "odd=950" << S << "sb_up" << big;
        // The chip takes big to 400, of which 300 is pending, against a table limit of 250. The
        // spot falls back to the confirmed 100 and not to the 300 it showed before the click.
        QTest::newRow("refusal takes the spot's pending chips") << "big=300"
                                                                << "big=100"
                                                                << "TableLimit=250"
                                                                << "big"
                                                                << "100"
                                                                << "big=100" << S << "tableLimit_en" << big;
        QTest::newRow("rate 0") << ""
                                << ""
                                << "HueiLi=0"
                                << "big"
                                << "100"
                                << "" << S << "tableLimit_en" << big;
        // Big stands at its maximum with all 500 confirmed, so the chip adds nothing. With no
        // pending stake there is nothing for the rate to spoil, and the click passes where the row
        // above is refused.
        QTest::newRow("rate 0 with nothing new pending") << ""
                                                         << "big=500"
                                                         << "HueiLi=0"
                                                         << "big"
                                                         << "100"
                                                         << "big=500" << N << "" << big;
        // 9999950 + 100 is 10000050, which is 50 over the limit of 10000000. The allUserBetMoney
        // figure counts together with the player's own pending stake.
        QTest::newRow("pools over the table limit") << ""
                                                    << ""
                                                    << "allUserBetMoney=9999950"
                                                    << "big"
                                                    << "100"
                                                    << "" << S << "tableLimit_en" << big;
        QTest::newRow("pools not a number") << ""
                                            << ""
                                            << "allUserBetMoney=nan"
                                            << "big"
                                            << "100"
                                            << "" << S << "tableLimit_en" << big;
        // A limit that is not a number refuses the stake; it is not taken to mean that there is no
        // limit.
        QTest::newRow("table limit not a number") << ""
                                                  << ""
                                                  << "TableLimit=nan"
                                                  << "big"
                                                  << "100"
                                                  << "" << S << "tableLimit_en" << big;
        // The plain chip is placed first and then fails the check, so big is redrawn. The max chip
        // of the next row needs this figure to work out its amount, so it is turned away before
        // placing and redraws nothing.
        QTest::newRow("round maximum not a number") << ""
                                                    << ""
                                                    << "sbLimit_up=nan"
                                                    << "big"
                                                    << "100"
                                                    << "" << S << "sb_up" << big;
        QTest::newRow("max chip, round maximum not a number") << ""
                                                              << ""
                                                              << "sbLimit_up=nan"
                                                              << "big"
                                                              << "max"
                                                              << "" << S << "sb_up" << none;
        QTest::newRow("group maximum not a number") << ""
                                                    << ""
                                                    << "sbLimit_1_up=nan"
                                                    << "big"
                                                    << "max"
                                                    << "" << S << "sb_up" << none;
        // Chip and bound are both unusable here. The label names the chip, so that test comes
        // before the bounds are looked at.
        QTest::newRow("no chip before a bound that is not a number") << ""
                                                                     << ""
                                                                     << "sbLimit_1_up=nan"
                                                                     << "big"
                                                                     << "0"
                                                                     << "" << S << "selectclip_en" << none;
        // The minimum has to be a number for larger chips too: 100 is far above the usual 11 and
        // is still refused.
        QTest::newRow("group minimum not a number") << ""
                                                    << ""
                                                    << "sbLimit_1_down=nan"
                                                    << "big"
                                                    << "100"
                                                    << "" << S << "sb_down" << none;
        // Odd is confirmed, not pending, and shuts out even all the same. The label is the fixed
        // word errorInfo; the text for the player travels in errorStr, which exclusions() tests.
        QTest::newRow("even while odd is confirmed") << ""
                                                     << "odd=100"
                                                     << ""
                                                     << "even"
                                                     << "100"
                                                     << "odd=100" << S << "errorInfo" << QStringList{"even"};
        QTest::newRow("small while big is pending") << "big=100"
                                                    << ""
                                                    << ""
                                                    << "small"
                                                    << "100"
                                                    << "big=100" << S << "errorInfo" << QStringList{"small"};
        // The exclusions hold within a pair, odd with even and big with small, so spots of
        // different pairs may stand together.
        QTest::newRow("odd and big go together") << "odd=100"
                                                 << ""
                                                 << ""
                                                 << "big"
                                                 << "100"
                                                 << "big=100,odd=100" << N << "" << big;
    }
    void click() {
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(QString, spot);
        QFETCH(QString, chip);
        QFETCH(QString, after);
        QFETCH(NoticeClip, clip);
        QFETCH(QString, label);
        QFETCH(QStringList, redraw);
        Fixture f;
        f.set(overrides);
        f.stakes(amounts, confirmed);
        const Outcome o = f.click(spot, chip);
        QCOMPARE(f.amounts(), after);
        QCOMPARE(o.clip, clip);
        QCOMPARE(o.label, label);
        QCOMPARE(o.redraw, redraw);
        // Ties passed to the notice: in these rows a click passes exactly when it gives neither a
        // label nor a clip.
        QCOMPARE(o.passed, label.isEmpty() && clip == N);
    }

    // The exclusion message goes to errorStr alone, in the round's language, at the click and at
    // Confirm; strBArray keeps its texts.
    void exclusions_data() {
        // held is on the board and spot is added against it. Both pairs occur in both directions,
        // as the rule must not depend on which side came first.
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("message");
        QTest::newRow("odd even cn") << "odd"
                                     << "even"
                                     << "cn"
                                     << "不能同时下注单双";
        QTest::newRow("odd even tw") << "even"
                                     << "odd"
                                     << "tw"
                                     << "不能同時下注單雙";
        QTest::newRow("odd even en") << "odd"
                                     << "even"
                                     << "en"
                                     << "Can not be bet odd/even in the same game";
        QTest::newRow("big small cn") << "small"
                                      << "big"
                                      << "cn"
                                      << "不能同时下注大小";
        QTest::newRow("big small tw") << "big"
                                      << "small"
                                      << "tw"
                                      << "不能同時下注大小";
        QTest::newRow("big small en") << "big"
                                      << "small"
                                      << "en"
                                      << "Can not be bet big/small in the same game";
        // A code without a text of its own gets the English one.
        QTest::newRow("big small other code") << "big"
                                              << "small"
                                              << "xx"
                                              << "Can not be bet big/small in the same game";
    }
    void exclusions() {
        QFETCH(QString, held);
        QFETCH(QString, spot);
        QFETCH(QString, lng);
        QFETCH(QString, message);
        {
            Fixture f;
            f.set("lng=" + lng);
            f.stakes(held + "=100", "");
            const Outcome o = f.click(spot, "100");
            QCOMPARE(o.label, QString("errorInfo"));
            QCOMPARE(o.errorStr, message);
            QCOMPARE(f.board.amount(spot), 0);
        }
        {
            // Both spots are written to the slip directly, since click would refuse the second. So
            // the pair reaches Confirm, which has to find it by itself, and then empties the board
            // and leaves the memory unwritten.
            Fixture f;
            f.set("lng=" + lng);
            f.stakes(held + "=100," + spot + "=100", "");
            const Outcome o = f.board.confirm(f.r, f.s);
            QCOMPARE(o.label, QString("errorInfo"));
            QCOMPARE(o.errorStr, message);
            QCOMPARE(f.amounts(), QString());
            QCOMPARE(f.memoryText(), QString());
        }
        QCOMPARE(strBArray().at(2), QString("Sorry, over max."));
    }

    // Remove-one: spots holding an amount go back to their confirmed amounts and the mode stays; a
    // click on an empty spot places its chip and ends the mode.
    void removeOne() {
        // One board and one flag are carried through the clicks, so each step starts from the
        // amounts and the mode the last one left. Of the 450 on the board, 100 on big is
        // confirmed.
        Fixture f;
        f.stakes("big=300,odd=100,three_2=50", "big=100");
        bool mode = false;
        QVERIFY(f.board.cancelOne(f.r, mode));
        QVERIFY(mode);

        // The chip is ignored in this mode: big goes from 300 back to its confirmed 100, and
        // neither up to 400 nor down by one chip to 200.
        Outcome o = f.click("big", "100", mode);
        QCOMPARE(o.redraw, QStringList{"big"});
        QCOMPARE(o.label, QString());
        QVERIFY(mode);
        // Nothing on three_2 is confirmed, so all 50 go and the spot is empty.
        o = f.click("three_2", "100", mode);
        QCOMPARE(o.redraw, QStringList{"three_2"});
        QVERIFY(mode);
        QCOMPARE(f.amounts(), QString("big=100,odd=100"));
        // A spot holding only confirmed chips: nothing to take, the mode stays.
        o = f.click("big", "100", mode);
        QCOMPARE(o.redraw, QStringList());
        QVERIFY(mode);
        // An empty spot takes the chip and ends the mode.
        o = f.click("short_12", "100", mode);
        QVERIFY(o.passed);
        QVERIFY(!mode);
        QCOMPARE(f.amounts(), QString("big=100,odd=100,short_12=100"));

        // Outside betting cancelOne returns false and leaves the flag as it was, so the mode
        // cannot begin in a closed round.
        Fixture closed;
        closed.set("state_id=2");
        bool m = false;
        QVERIFY(!closed.board.cancelOne(closed.r, m));
        QVERIFY(!m);
    }

    void cancel() {
        Fixture f;
        f.set("realTime=0");  // the seconds left do not matter
        f.stakes("big=300,short_12=40", "big=100");
        const Outcome o = f.board.cancel(f.r);
        // The redraw list names all spots, also those that did not change, while just big (300 to
        // 100) and short_12 (40 to 0) moved.
        QCOMPARE(o.redraw, spots::sicboNames());
        QCOMPARE(f.amounts(), QString("big=100"));

        // In state 3 Cancel does nothing: the unconfirmed 300 stays where it is and no spot is
        // redrawn.
        Fixture closed;
        closed.set("state_id=3");
        closed.stakes("big=300", "");
        QCOMPARE(closed.board.cancel(closed.r).redraw, QStringList());
        QCOMPARE(closed.amounts(), QString("big=300"));
    }

    // Repeat raises each spot below its memory to it and redraws only those; nothing is checked.
    void repeat_data() {
        // The memory column must follow the order and form of memoryText, because repeat()
        // compares the two as text afterwards.
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("memory");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("redraw");
        QTest::newRow("more stays, less is raised") << "big=300,odd=50"
                                                    << "big=100,odd=100"
                                                    << ""
                                                    << "big=300,odd=100" << QStringList{"odd"};
        // long_11 has no memory, which reads as 0 and is less than the 40 on the board. Repeat
        // raises and does not lower, so the 40 stays.
        QTest::newRow("memory 0 left alone") << "long_11=40"
                                             << "points_9=60"
                                             << ""
                                             << "long_11=40,points_9=60" << QStringList{"points_9"};
        // 900 is over the group's 500 on both spots and goes on the board without a message; such
        // a stake is stopped at Confirm, see repeatThenConfirm.
        QTest::newRow("past the group maximum, unchecked") << ""
                                                           << "big=900,odd=900"
                                                           << ""
                                                           << "big=900,odd=900" << QStringList{"big", "odd"};
        QTest::newRow("not betting") << "big=10"
                                     << "big=100"
                                     << "state_id=2"
                                     << "big=10" << QStringList{};
        // Cancel still works with no seconds left. Repeat adds stakes and so needs state 1 and
        // time, as a click does.
        QTest::newRow("no seconds left") << "big=10"
                                         << "big=100"
                                         << "realTime=0"
                                         << "big=10" << QStringList{};
    }
    void repeat() {
        QFETCH(QString, amounts);
        QFETCH(QString, memory);
        QFETCH(QString, overrides);
        QFETCH(QString, after);
        QFETCH(QStringList, redraw);
        Fixture f;
        f.set(overrides);
        f.stakes(amounts, "");
        f.memory(memory);
        const Outcome o = f.board.repeat(f.r, f.s);
        QCOMPARE(f.amounts(), after);
        QCOMPARE(o.redraw, redraw);
        QCOMPARE(o.label, QString());
        QCOMPARE(f.memoryText(), memory);  // Repeat writes no memory
    }

    // Confirm: the whole-board check in order, then the memory of every spot's amount.
    void confirm_data() {
        // passed has a column of its own because an empty clip and label do not prove success
        // here: a board with nothing pending gives neither and is still not passed.
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<NoticeClip>("clip");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("passed");
        QTest::newRow("passes") << "big=300,short_12=40"
                                << "big=100"
                                << "" << N << "" << true;
        QTest::newRow("not betting") << "big=300"
                                     << ""
                                     << "state_id=2" << S << "no_action_en" << false;
        QTest::newRow("no seconds left") << "big=300"
                                         << ""
                                         << "realTime=0" << S << "no_action_en" << false;
        QTest::newRow("empty board") << ""
                                     << ""
                                     << "" << N << "" << false;
        // 350 lies on the board, all of it confirmed. With nothing new to send Confirm does not
        // pass, but this is no error and so shows no notice.
        QTest::newRow("nothing pending") << ""
                                         << "big=300,odd=50"
                                         << "" << N << "" << false;
        // Shows the order of the tests: whether something is pending comes before the right, or
        // this row would give the userLimit label.
        QTest::newRow("nothing pending without the right") << ""
                                                           << "big=300"
                                                           << "userInfo=0" << N << "" << false;
        QTest::newRow("no right") << "big=300"
                                  << ""
                                  << "userInfo=0,lng=tw" << K << "userLimit_tw" << false;
        // Of the 300 on big just the new 200 is charged, and 199 falls one short of it.
        QTest::newRow("balance") << "big=300"
                                 << "big=100"
                                 << "money_left=199" << S << "no_money_en" << false;
        // Each spot is within its own 500; it is the sum, 600 against 599, that fails.
        QTest::newRow("round maximum") << "big=300,odd=300"
                                       << ""
                                       << "sbLimit_up=599" << S << "sb_up" << false;
        // 15 satisfies big's own minimum of 11 but not the 20 asked of the round.
        QTest::newRow("round minimum") << "big=15"
                                       << ""
                                       << "sbLimit_down=20" << S << "sb_down" << false;
        QTest::newRow("round minimum not a number") << "big=300"
                                                    << ""
                                                    << "sbLimit_down=nan" << S << "sb_down" << false;
        QTest::newRow("table limit") << "big=300"
                                     << ""
                                     << "TableLimit=299" << S << "tableLimit_en" << false;
        QTest::newRow("rate 0") << "big=300"
                                << ""
                                << "HueiLi=0" << S << "tableLimit_en" << false;
        // 531 is one over the 530 of this spot's pair and far below the round maximum, so the
        // label can come from the spot test alone, although both tests use sb_up.
        QTest::newRow("spot above its maximum") << "points_8=531"
                                                << ""
                                                << "" << S << "sb_up" << false;
        // 15 is above the round minimum of 10 but one under the 16 of dices_all, so here too it is
        // the spot that fails.
        QTest::newRow("spot below its minimum") << "dices_all=15"
                                                << ""
                                                << "" << S << "sb_down" << false;
        // Big is over its 500, but nothing on it is pending, so it is passed over. The label
        // sb_down comes from odd, whose 10 is under its minimum of 11; a test of big would have
        // pointed to sb_up.
        QTest::newRow("confirmed spot above its maximum is not tested") << "odd=10,big=700"
                                                                        << "big=700"
                                                                        << "" << S << "sb_down" << false;
        QTest::newRow("confirmed spot above its maximum, a good pending one") << "odd=20,big=700"
                                                                              << "big=700"
                                                                              << "" << N << "" << true;
    }
    void confirm() {
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(NoticeClip, clip);
        QFETCH(QString, label);
        QFETCH(bool, passed);
        Fixture f;
        f.set(overrides);
        f.stakes(amounts, confirmed);
        // A remembered stake on a spot that no row uses. It has to vanish when Confirm passes and
        // survive when it does not, so it shows whether the memory was rewritten.
        f.memory("three_6=70");
        const QString before = f.amounts();
        const Outcome o = f.board.confirm(f.r, f.s);
        QCOMPARE(o.passed, passed);
        QCOMPARE(o.clip, clip);
        QCOMPARE(o.label, label);
        if (passed) {
            // Every spot, confirmed stakes included; a spot now empty forgets its old memory.
            QCOMPARE(f.memoryText(), before);
            QCOMPARE(f.amounts(), before);
            QCOMPARE(o.redraw, QStringList());
        } else {
            QCOMPARE(f.memoryText(), QString("three_6=70"));
            // Two kinds of failure: in a closed round the board stays as it is, pending stakes
            // included. In the other cases, also with nothing pending and no message, the spots
            // are reset and all redrawn.
            if (label.startsWith("no_action_")) {
                QCOMPARE(f.amounts(), before);
                QCOMPARE(o.redraw, QStringList());
            } else {
                // Every spot back to its confirmed amount.
                QCOMPARE(o.redraw, spots::sicboNames());
                // A second fixture with the confirmed amounts alone gives the expected text in the
                // slip's own order, however the row lists them.
                Fixture c;
                c.stakes("", confirmed);
                QCOMPARE(f.amounts(), c.amounts());
            }
        }
    }

    // Repeat then Confirm: a memory from a wider limit set is refused at Confirm, not sent.
    void repeatThenConfirm() {
        // 900 is above big's 500. Repeat places it, Confirm refuses it and clears the board, but
        // the memory stays at 900, so a further Repeat would bring back the same stake.
        Fixture f;
        f.memory("big=900");
        QCOMPARE(f.board.repeat(f.r, f.s).redraw, QStringList{"big"});
        const Outcome o = f.board.confirm(f.r, f.s);
        QVERIFY(!o.passed);
        QCOMPARE(o.label, QString("sb_up"));
        QCOMPARE(f.amounts(), QString());
        QCOMPARE(f.memoryText(), QString("big=900"));
    }

    void messages_data() {
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("under");
        QTest::newRow("cn") << "cn"
                            << "下注金额高于本局上限"
                            << "下注金额低于本局下限";
        QTest::newRow("tw") << "tw"
                            << "下注金額高於本局上限"
                            << "下注金額低於本局下限";
        QTest::newRow("en") << "en"
                            << "Sorry, over max."
                            << "Sorry, under min.";
        QTest::newRow("kn") << "kn"
                            << "합계는 뱅커/플레이어의 최대한도를 넘을 수 없습니다"
                            << "베팅 한도는 뱅커/플레이어의 최저한도보다 낮을 수 없습니다";
        QTest::newRow("vn in Unicode") << "vn"
                                       << "Tiền không thể cao hơn mức đặt cái con lớn nhất"
                                       << "Không thể đặt ít hơn mức cái con thấp nhất";
        // The code has to match as a whole: vnn is not taken for vn and gets the English texts.
        QTest::newRow("other code") << "vnn"
                                    << "Sorry, over max."
                                    << "Sorry, under min.";
    }
    void messages() {
        QFETCH(QString, lng);
        QFETCH(QString, over);
        QFETCH(QString, under);
        QCOMPARE(selectLng(lng, strBArray()), over);
        QCOMPARE(selectLng(lng, strSArray()), under);
        // Every language has exclusion texts; kn and vn their own.
        for (const auto& [a, b] : spots::sicboExclusions()) {
            const QString t = selectLng(lng, exclusionTexts(a, b));
            QVERIFY(!t.isEmpty());
            // For kn and vn a text that is merely not empty proves little, since the English one
            // would pass as well; so theirs must differ from it.
            if (lng == "kn" || lng == "vn") QVERIFY(t != selectLng("en", exclusionTexts(a, b)));
        }
    }

    void gameLimits() {
        Fixture f;
        // One limit with a fraction shows the formatting: 2500.5 keeps its digit, while whole
        // amounts appear without a decimal point.
        f.set("sbLimit_150_up=2500.5");
        // A range reads minimum-maximum, so the _down value comes first. Seven of the twelve
        // groups have a line; sbLimit_50, _18, _14, _12 and _6 have none.
        const QList<std::pair<QString, QString>> expected{
            {"taihong1", "10-100000"}, {"taihong2", "11-500"}, {"taihong3", "12-510"},
            {"taihong4", "13-520"},    {"taihong5", "14-530"}, {"taihong6", "15-540"},
            {"taihong7", "16-2500.5"},
        };
        // The namespace has to be written out, because this slot has the same name and would hide
        // the function.
        QCOMPARE(sicbo::gameLimits(f.s), expected);
    }
};

// A main without a GUI application, as the rules draw nothing themselves. The moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestSbBoard)
#include "test_sbboard.moc"
