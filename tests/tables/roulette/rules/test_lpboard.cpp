// The roulette board: the click rule with its clamps and checks, cancel-one, Cancel, Repeat, Confirm.
#include "lpfixture.h"
#include "support/form/formfields.h"
#include "tables/roulette/rules/lpboard.h"
#include "tables/roulette/rules/lptexts.h"

#include "games/spots.h"
#include "platform/text/form.h"
#include "shell/state/selectlng.h"

#include <QtTest>

using namespace lt;
using lt::test::LpFixture;
using lt::test::valueOf;

namespace {

// Folds a notice into one "clip:label" string so that a data row can state the expected notice as
// plain text. A None clip gives an empty string whatever its label holds, so an empty expectation
// means that no notice clip is shown.
QString noticeText(const LpNotice& n) {
    switch (n.clip) {
    case LpClip::None: return QString();
    case LpClip::StopInfo: return "StopInfo:" + n.label;
    case LpClip::Killyou: return "Killyou:" + n.label;
    case LpClip::XzOkBig: return "XzOkBig:" + n.label;
    }
    // The switch has no default, so a clip value that none of its cases names ends here and reads
    // like no notice.
    return QString();
}

}  // namespace

// Qt Test pairs a slot with the slot of the same name plus "_data" and runs it once per row. Each
// run that needs a board builds its own LpFixture, so no chips, limits or session values carry
// over between rows. Unless a row overrides them, the expected numbers rest on the fixture's
// defaults: chip 10, balance 100000, rate 1, round limits 50 to 10000, table limit 1000000 and the
// group limits listed there.
class TestLpBoard : public QObject {
    Q_OBJECT
private slots:
    // One click: the board and the fields before it, the clicked spot, the board after it and the notice.
    void click_data() {
        // Overrides for LpFixture::set, applied over the fixture's defaults. An empty text leaves
        // the defaults as they are.
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("confirmed");
        // Amounts before the click, laid over the confirmed ones. A spot that is confirmed but not
        // named here stands at its confirmed amount, so its pending part is 0.
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("after");   // every amount that is not 0
        QTest::addColumn<QString>("notice");  // "" none
        // The text that goes with an "sn" notice, in the round's language. It is empty for the
        // other notices in these rows.
        QTest::addColumn<QString>("errorStr");
        // Tells two kinds of refusal apart: false when the click is turned down with the board
        // untouched, true when the clicked spot has been put back to its confirmed amount and has
        // to be drawn again.
        QTest::addColumn<bool>("redrawn");  // the clicked spot is redrawn

        QTest::newRow("chip") << ""
                              << ""
                              << ""
                              << "zm_17"
                              << "zm_17=10"
                              << ""
                              << "" << true;
        // A chip of 10 on an empty spot is below the raised minimum of 50, so the spot is lifted
        // to 50 and the click passes without a notice.
        QTest::newRow("chip below the group minimum") << "lpLimit_35_down=50"
                                                      << ""
                                                      << ""
                                                      << "zm_17"
                                                      << "zm_17=50"
                                                      << ""
                                                      << "" << true;
        // 50 + 1000 = 1050 is cut to the group maximum of 500. Going over a group maximum by a
        // click is a clamp, not a refusal.
        QTest::newRow("chip over the group maximum") << "chip=1000,lpLimit_35_up=500"
                                                     << ""
                                                     << "zm_17=50"
                                                     << "zm_17"
                                                     << "zm_17=500"
                                                     << ""
                                                     << "" << true;
        // The clamp works on the resulting amount, not just on the added chip: 130 + 10 = 140
        // comes down to 100, which is less than the spot held before the click.
        QTest::newRow("chip brings a spot above the maximum down") << ""
                                                                   << ""
                                                                   << "zm_17=130"
                                                                   << "zm_17"
                                                                   << "zm_17=100"
                                                                   << ""
                                                                   << "" << true;
        // The maximum is 100 but 300 is already confirmed. The confirmed amount is the stronger
        // bound, since going down to 100 would make the pending stake -200. The click still counts
        // as passed although it adds nothing.
        QTest::newRow("chip clamp stops at the confirmed amount") << ""
                                                                  << "zm_17=300"
                                                                  << ""
                                                                  << "zm_17"
                                                                  << "zm_17=300"
                                                                  << ""
                                                                  << "" << true;
        QTest::newRow("outside chip") << "chip=100"
                                      << ""
                                      << ""
                                      << "red_bet"
                                      << "red_bet=100"
                                      << ""
                                      << "" << true;
        // A chip of 500 is larger than the maximum of the spot's group, so the amount left shows
        // which group's limits were used: 200 for a split, where a straight-up would have stopped
        // at 100.
        QTest::newRow("split takes the split limit") << "chip=500"
                                                     << ""
                                                     << ""
                                                     << "zm_0508"
                                                     << "zm_0508=200"
                                                     << ""
                                                     << "" << true;
        // The spot covers four numbers and shares the corner group's limits, so 500 is cut to 400.
        QTest::newRow("first four takes the corner limit") << "chip=500"
                                                           << ""
                                                           << ""
                                                           << "zm_00010203"
                                                           << "zm_00010203=400"
                                                           << ""
                                                           << "" << true;
        // Three numbers that include zero still use the street group's limits, so 500 is cut to
        // 300.
        QTest::newRow("trio takes the street limit") << "chip=500"
                                                     << ""
                                                     << ""
                                                     << "zm_000102"
                                                     << "zm_000102=300"
                                                     << ""
                                                     << "" << true;

        // With the max chip the value of the ordinary chip plays no part: the spot goes straight
        // to its group maximum of 100, which fits under the round maximum of 1000.
        QTest::newRow("max chip") << "max=1,lpLimit_up=1000"
                                  << ""
                                  << ""
                                  << "zm_17"
                                  << "zm_17=100"
                                  << ""
                                  << "" << true;
        // The spot is already full, so nothing is added, yet the click passes and redraws the spot
        // instead of giving a limit notice.
        QTest::newRow("max chip again") << "max=1,lpLimit_up=1000"
                                        << ""
                                        << "zm_17=100"
                                        << "zm_17"
                                        << "zm_17=100"
                                        << ""
                                        << "" << true;
        // The board holds 100 of 150, so 50 is free. 80 + 50 = 130 would break the group maximum,
        // so the spot stops at 100 and the round ends at 120.
        QTest::newRow("max chip never above the group maximum") << "max=1,lpLimit_up=150"
                                                                << ""
                                                                << "zm_17=80,zm_18=20"
                                                                << "zm_17"
                                                                << "zm_17=100,zm_18=20"
                                                                << ""
                                                                << "" << true;
        // Here the round is the tighter bound: 150 - 100 leaves 50, which is less than the spot's
        // own maximum of 100.
        QTest::newRow("max chip fills the room under the round maximum") << "max=1,lpLimit_up=150"
                                                                         << ""
                                                                         << "zm_18=100"
                                                                         << "zm_17"
                                                                         << "zm_17=50,zm_18=100"
                                                                         << ""
                                                                         << "" << true;
        // The room is 50 but the balance is 30.7. The smaller one counts, and its fraction is
        // dropped because amounts are whole numbers, so the stake is 30.
        QTest::newRow("max chip with less balance than room") << "max=1,lpLimit_up=150,money_left=30.7"
                                                              << ""
                                                              << "zm_18=100"
                                                              << "zm_17"
                                                              << "zm_17=30,zm_18=100"
                                                              << ""
                                                              << "" << true;
        // 150 - 150 leaves no room, so the click is refused before the board changes and no spot
        // is redrawn.
        QTest::newRow("max chip without room") << "max=1,lpLimit_up=150"
                                               << ""
                                               << "zm_18=150"
                                               << "zm_17"
                                               << "zm_18=150"
                                               << "StopInfo:lp_up"
                                               << "" << false;

        // A chip value of 0 means that no chip is selected. It is refused up front, so the spot is
        // not lifted to the group minimum of 10.
        QTest::newRow("no chip chosen") << "chip=0"
                                        << ""
                                        << ""
                                        << "zm_17"
                                        << ""
                                        << "StopInfo:selectclip_en"
                                        << "" << false;
        // State 2 is not the betting state; the cancel test below uses 1 for it. The refusal
        // leaves the board as it was.
        QTest::newRow("inside spot out of betting") << "state_id=2"
                                                    << ""
                                                    << ""
                                                    << "zm_17"
                                                    << ""
                                                    << "StopInfo:no_action_en"
                                                    << "" << false;
        // The state alone does not keep betting open. Once the countdown reaches 0, a click is
        // refused in the same way as in another state.
        QTest::newRow("countdown over") << "realTime=0"
                                        << ""
                                        << ""
                                        << "zm_17"
                                        << ""
                                        << "StopInfo:no_action_en"
                                        << "" << false;
        // An outside spot is refused without a notice, unlike the inside spots above, so only the
        // unchanged board and the empty redraw list show the refusal.
        QTest::newRow("outside spot out of betting") << "state_id=5"
                                                     << ""
                                                     << ""
                                                     << "row1st"
                                                     << ""
                                                     << ""
                                                     << "" << false;
        // Comparisons with NaN are false, so a clamp by comparison alone would not hold against
        // such a bound. The click is refused first and the 10 already on the spot stays.
        QTest::newRow("group bound not a number") << "lpLimit_35_up=nan"
                                                  << ""
                                                  << "zm_17=10"
                                                  << "zm_17"
                                                  << "zm_17=10"
                                                  << "StopInfo:lp_up"
                                                  << "" << false;

        // The refusal takes back more than the new chip: the spot returns from 30 to its confirmed
        // 20, so the earlier pending 10 goes as well.
        QTest::newRow("no betting right") << "userInfo=0"
                                          << "zm_17=20"
                                          << "zm_17=30"
                                          << "zm_17"
                                          << "zm_17=20"
                                          << "Killyou:userLimit_en"
                                          << "" << true;
        // A maximum of 0 is taken literally and lets nothing through; it does not stand for "no
        // limit".
        QTest::newRow("round maximum 0") << "lpLimit_up=0"
                                         << ""
                                         << ""
                                         << "zm_17"
                                         << ""
                                         << "StopInfo:lp_up"
                                         << "" << true;
        // A test such as "total > maximum" is false for NaN and would let the chip pass, so this
        // row pins that an unreadable maximum refuses.
        QTest::newRow("round maximum not a number") << "lpLimit_up=nan"
                                                    << ""
                                                    << ""
                                                    << "zm_17"
                                                    << ""
                                                    << "StopInfo:lp_up"
                                                    << "" << true;
        // 95 + 10 = 105 is over 100. Only the clicked spot is put back; the pending 95 on the
        // other spot stays.
        QTest::newRow("over the round maximum") << "lpLimit_up=100"
                                                << ""
                                                << "zm_18=95"
                                                << "zm_17"
                                                << "zm_18=95"
                                                << "StopInfo:lp_up"
                                                << "" << true;
        // The pending stake is divided by the rate in the table-limit check, so a rate of 0 has no
        // usable result and has to refuse.
        QTest::newRow("rate 0") << "HueiLi=0"
                                << ""
                                << ""
                                << "zm_17"
                                << ""
                                << "StopInfo:tableLimit_en"
                                << "" << true;
        // A table limit still at 0 refuses instead of counting as unlimited.
        QTest::newRow("table limit never filled") << "TableLimit=0"
                                                  << ""
                                                  << ""
                                                  << "zm_17"
                                                  << ""
                                                  << "StopInfo:tableLimit_en"
                                                  << "" << true;
        QTest::newRow("table limit not a number") << "TableLimit=nan"
                                                  << ""
                                                  << ""
                                                  << "zm_17"
                                                  << ""
                                                  << "StopInfo:tableLimit_en"
                                                  << "" << true;
        QTest::newRow("pools not a number") << "pools=nan"
                                            << ""
                                            << ""
                                            << "zm_17"
                                            << ""
                                            << "StopInfo:tableLimit_en"
                                            << "" << true;
        // 999995 + 10 / 1 = 1000005, which is over the table limit of 1000000.
        QTest::newRow("pools and pending over the table limit") << "pools=999995"
                                                                << ""
                                                                << ""
                                                                << "zm_17"
                                                                << ""
                                                                << "StopInfo:tableLimit_en"
                                                                << "" << true;
        // With a rate of 4 the same chip counts as 10 / 4 = 2.5, and 999995 + 2.5 = 999997.5 stays
        // under 1000000. Without the division this row would refuse like the one before it.
        QTest::newRow("rate divides the pending stake") << "pools=999995,HueiLi=4"
                                                        << ""
                                                        << ""
                                                        << "zm_17"
                                                        << "zm_17=10"
                                                        << ""
                                                        << "" << true;

        // Two of the three columns may stand together; the third completes the set and is refused.
        // The chip is 20 because that is the minimum for columns and dozens. In these names row1st
        // to row3st are the columns, while col1st to col3st are the dozens.
        QTest::newRow("all three columns")
            << "chip=20,lng=cn"
            << ""
            << "row1st=20,row2st=20"
            << "row3st"
            << "row1st=20,row2st=20"
            << "StopInfo:sn" << QString::fromUtf8("不能同局下注全部列注") << true;
        // Confirmed stakes count towards the exclusion, so red from an earlier confirmation blocks
        // black although nothing is pending on red.
        QTest::newRow("black against confirmed red") << "chip=20"
                                                     << "red_bet=20"
                                                     << ""
                                                     << "blank_bet"
                                                     << "red_bet=20"
                                                     << "StopInfo:sn"
                                                     << "Can not be bet red/blank in the same game" << true;
        QTest::newRow("dozens in Korean")
            << "chip=20,lng=kn"
            << "col1st=20,col2st=20"
            << ""
            << "col3st"
            << "col1st=20,col2st=20"
            << "StopInfo:sn" << QString::fromUtf8("같은 게임에서 모든 더즌에 베팅할 수 없습니다") << true;
        QTest::newRow("odd and even in Vietnamese")
            << "chip=20,lng=vn"
            << ""
            << "odd_bet=20"
            << "even_bet"
            << "odd_bet=20"
            << "StopInfo:sn" << QString::fromUtf8("Không thể đặt cược cả lẻ và chẵn trong cùng một ván")
            << true;
        // "vnn" is a different language code from "vn": it gets the English text, not the
        // Vietnamese one.
        QTest::newRow("vnn reads English") << "chip=20,lng=vnn"
                                           << ""
                                           << "big_bet=20"
                                           << "small_bet"
                                           << "big_bet=20"
                                           << "StopInfo:sn"
                                           << "Can not be bet big/small in the same game" << true;
        // Red without black does not complete its pair, so only the column message appears.
        QTest::newRow("first set wins") << "chip=20"
                                        << ""
                                        << "row1st=20,row2st=20,red_bet=20"
                                        << "row3st"
                                        << "row1st=20,row2st=20,red_bet=20"
                                        << "StopInfo:sn"
                                        << "Can not be bet row in the same game" << true;

        // The spot would hold 200 against a balance of 150. The group maximum is raised to 1000 so
        // that the clamp to 100 does not hide the balance check. The refusal also drops the 100
        // that was pending before the click.
        QTest::newRow("balance short for the spot") << "chip=100,money_left=150,lpLimit_35_up=1000"
                                                    << ""
                                                    << "zm_17=100"
                                                    << "zm_17"
                                                    << ""
                                                    << "StopInfo:no_money_en"
                                                    << "" << true;
        // Only the pending part is measured against the balance: 150 + 100 - 50 = 200 is over 150.
        // The spot then falls back to its confirmed 50, not to 0.
        QTest::newRow("balance short keeps confirmed chips") << "chip=100,money_left=150,lpLimit_35_up=1000"
                                                             << "zm_17=50"
                                                             << "zm_17=150"
                                                             << "zm_17"
                                                             << "zm_17=50"
                                                             << "StopInfo:no_money_en"
                                                             << "" << true;
        // The pending stakes add up to 210, more than the balance of 150, but a click compares
        // only its own spot's pending 10 and therefore passes.
        QTest::newRow("balance tests this spot alone") << "money_left=150"
                                                       << ""
                                                       << "zm_18=100,zm_19=100"
                                                       << "zm_17"
                                                       << "zm_17=10,zm_18=100,zm_19=100"
                                                       << ""
                                                       << "" << true;
        // An unreadable balance counts as too little, since a comparison with NaN could not find
        // the stake too high.
        QTest::newRow("balance not a number") << "money_left=nan"
                                              << ""
                                              << ""
                                              << "zm_17"
                                              << ""
                                              << "StopInfo:no_money_en"
                                              << "" << true;
    }
    void click() {
        QFETCH(QString, fields);
        QFETCH(QString, confirmed);
        QFETCH(QString, amounts);
        QFETCH(QString, spot);
        QFETCH(QString, after);
        QFETCH(QString, notice);
        QFETCH(QString, errorStr);
        QFETCH(bool, redrawn);
        LpFixture f;
        f.set(fields);
        f.board_(confirmed, amounts);
        const LpOutcome o = f.board->click(spot, f.round);
        QCOMPARE(f.amounts(), after);
        QCOMPARE(noticeText(o.notice), notice);
        QCOMPARE(o.errorStr, errorStr);
        // A pass is worked out from the other columns. An empty notice is not enough, because the
        // outside spot out of betting is refused silently; its false redrawn value marks it as not
        // passed.
        QCOMPARE(o.passed, notice.isEmpty() && !after.isEmpty() && redrawn);
        QCOMPARE(o.redraw, redrawn ? QStringList{spot} : QStringList{});
        // Holds after passes and refusals alike: an amount below the confirmed one would become a
        // negative pending stake.
        QVERIFY(f.noneBelowConfirmed());
    }

    // Cancel-one: a spot with chips goes back to its confirmed amount and the mode stays; a spot with
    // confirmed chips only changes nothing; an empty spot ends the mode and takes a chip.
    void cancelOne() {
        LpFixture f;
        f.board_("zm_20=30", "zm_17=50,zm_18=40,zm_20=30");
        LpOutcome o = f.board->bt_cancel_one(f.round);
        QVERIFY(o.cancel_one_flag);
        // The board reports the mode in its outcome and reads it from the round, so the caller has
        // to copy the flag back. Without this line the next click would place a chip instead of
        // removing one.
        f.round.cancel_one_flag = o.cancel_one_flag;
        o = f.board->click("zm_17", f.round);
        QCOMPARE(o.redraw, QStringList{"zm_17"});
        QVERIFY(o.cancel_one_flag);
        o = f.board->click("zm_18", f.round);
        QVERIFY(o.cancel_one_flag);
        // All 30 on this spot are confirmed, so there is nothing to take back. It is still not an
        // empty spot, so the mode goes on and no chip is added.
        o = f.board->click("zm_20", f.round);
        QVERIFY(o.cancel_one_flag);
        QCOMPARE(f.amounts(), "zm_20=30");
        o = f.board->click("zm_19", f.round);
        QVERIFY(!o.cancel_one_flag);
        QVERIFY(o.passed);
        QCOMPARE(f.amounts(), "zm_19=10,zm_20=30");
        // Only in Betting.
        f.round.state_id = 2;
        // Cleared first, so that a true flag in the next result could come only from the call
        // itself and not from the mode used above.
        f.round.cancel_one_flag = false;
        QVERIFY(!f.board->bt_cancel_one(f.round).cancel_one_flag);
    }

    // Cancel drops every pending chip in Betting, even after the countdown, and does nothing otherwise.
    void cancel() {
        LpFixture f;
        f.board_("zm_17=20,red_bet=40", "zm_17=60,zm_18=10,red_bet=40,row1st=20");
        f.round.state_id = 2;
        // In state 2 nothing is redrawn and the pending chips stay: 40 on zm_17, 10 on zm_18 and
        // 20 on row1st.
        QVERIFY(f.board->bt_cancel(f.round).redraw.isEmpty());
        QCOMPARE(f.amounts(), "zm_17=60,zm_18=10,row1st=20,red_bet=40");
        f.round.state_id = 1;
        f.round.realTime = 0;
        // Cancel needs the betting state but not a running countdown, which makes it more lenient
        // than a click. The redraw list names the full set of spots, not just the changed ones.
        QCOMPARE(f.board->bt_cancel(f.round).redraw, spots::lpFields());
        QCOMPARE(f.amounts(), "zm_17=20,red_bet=40");
    }

    // Confirm: each refusal with its notice resets the board; a pass sends the pending stakes and
    // remembers the whole board.
    void confirm_data() {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("errorStr");

        // The pending stakes are 60 - 20 = 40, 50 and 30, together 120, which lies between the
        // round limits of 50 and 10000.
        QTest::newRow("passes") << ""
                                << "zm_17=20"
                                << "zm_17=60,zm_0102=50,red_bet=30"
                                << ""
                                << "";
        QTest::newRow("empty board") << ""
                                     << ""
                                     << ""
                                     << "StopInfo:lp_down"
                                     << "";
        // The board total of 100 is above the round minimum of 50, but nothing new is staked, so
        // there is nothing to send and the notice is the one for too low.
        QTest::newRow("nothing pending") << ""
                                         << "zm_17=100"
                                         << "zm_17=100"
                                         << "StopInfo:lp_down"
                                         << "";
        QTest::newRow("round maximum 0") << "lpLimit_up=0"
                                         << ""
                                         << "zm_17=60"
                                         << "StopInfo:lp_up"
                                         << "";
        // Each spot is within its own maximum of 100; it is the sum of 60 + 60 = 120 that goes
        // over the lowered round maximum.
        QTest::newRow("over the round maximum") << "lpLimit_up=100"
                                                << ""
                                                << "zm_17=60,zm_18=60"
                                                << "StopInfo:lp_up"
                                                << "";
        // 30 is fine for a straight-up, whose minimum is 10, but it is below the round minimum of
        // 50. A click does not test the round minimum, since a board is built up chip by chip.
        QTest::newRow("under the round minimum") << ""
                                                 << ""
                                                 << "zm_17=30"
                                                 << "StopInfo:lp_down"
                                                 << "";
        QTest::newRow("round minimum not a number") << "lpLimit_down=nan"
                                                    << ""
                                                    << "zm_17=60"
                                                    << "StopInfo:lp_down"
                                                    << "";
        // 999990 + 60 = 1000050 is over the table limit of 1000000.
        QTest::newRow("table limit") << "pools=999990"
                                     << ""
                                     << "zm_17=60"
                                     << "StopInfo:tableLimit_en"
                                     << "";
        // One side is confirmed and the other pending, and the pair is still refused. The new 40
        // alone is below the round minimum of 50, yet the exclusion is the notice expected here.
        QTest::newRow("exclusion") << ""
                                   << "even_bet=20"
                                   << "odd_bet=40,even_bet=20"
                                   << "StopInfo:sn"
                                   << "Can not be bet odd/even in the same game";
        QTest::newRow("no betting right") << "userInfo=0"
                                          << ""
                                          << "zm_17=60"
                                          << "Killyou:userLimit_en"
                                          << "";
        // A click would have clamped 150 to 100, but setAmount places it directly. Confirm does
        // not clamp either: it refuses the whole board, the valid 60 included.
        QTest::newRow("pending spot over its group maximum") << ""
                                                             << ""
                                                             << "zm_17=60,zm_18=150"
                                                             << "StopInfo:lp_up"
                                                             << "";
        // The total of 65 meets the round minimum, so this refusal comes from the spot itself: 5
        // is below its group minimum of 10.
        QTest::newRow("pending spot under its group minimum") << ""
                                                              << ""
                                                              << "zm_17=60,zm_18=5"
                                                              << "StopInfo:lp_down"
                                                              << "";
        // The 150 is above the group maximum but fully confirmed, so its pending part is 0 and the
        // group limits do not apply to it. Otherwise a lowered maximum would block new bets on
        // other spots.
        QTest::newRow("confirmed spot over its maximum is not tested") << ""
                                                                       << "zm_18=150"
                                                                       << "zm_17=60,zm_18=150"
                                                                       << ""
                                                                       << "";
        // Only the group of red_bet has the unreadable bound. The straight-up is fine, but one bad
        // group refuses the whole Confirm.
        QTest::newRow("group bound not a number") << "lpLimit_1_up=nan"
                                                  << ""
                                                  << "zm_17=60,red_bet=40"
                                                  << "StopInfo:lp_up"
                                                  << "";
        // Unlike a click out of betting, which leaves the board alone, this refusal also resets
        // the pending chips.
        QTest::newRow("out of betting") << "realTime=0"
                                        << ""
                                        << "zm_17=60"
                                        << "StopInfo:no_action_en"
                                        << "";
    }
    void confirm() {
        QFETCH(QString, fields);
        QFETCH(QString, confirmed);
        QFETCH(QString, amounts);
        QFETCH(QString, notice);
        QFETCH(QString, errorStr);
        LpFixture f;
        f.set(fields);
        f.board_(confirmed, amounts);
        f.round.blid = 4711;
        const QString before = f.amounts();
        const LpConfirm c = f.board->bt_enter_pre(f.round);
        QCOMPARE(noticeText(c.outcome.notice), notice);
        QCOMPARE(c.outcome.errorStr, errorStr);
        QCOMPARE(c.outcome.passed, notice.isEmpty());
        // A refused Confirm takes back the whole pending board, not just the offending spot. It
        // produces no request and leaves the Repeat memory unwritten, so a refused board cannot be
        // repeated later.
        if (!notice.isEmpty()) {
            QCOMPARE(c.outcome.redraw, spots::lpFields());
            QCOMPARE(f.board->slip().pendingTotal(), qint64(0));
            QVERIFY(c.request.isEmpty());
            QCOMPARE(f.session->tmp("zm_17_tmp"), 0);
            return;
        }
        QCOMPARE(f.amounts(), before);  // the chips stay until the answer
        QCOMPARE(valueOf(c.request, "Blid"), "4711");
        const BetSlip& slip = f.board->slip();
        // The request carries pending stakes only. In the passing row zm_17 holds 60 with 20
        // confirmed, so the entry is "17#40|"; sending 60 would stake the confirmed 20 a second
        // time. The spot's name loses its "zm_" in the entry.
        QCOMPARE(valueOf(c.request, "DirectBet"), "17#" + QString::number(slip.pending("zm_17")) + "|");
        QCOMPARE(valueOf(c.request, "RedBet"), QString::number(slip.pending("red_bet")));
        // The memory holds every spot's whole amount, confirmed chips included.
        for (const QString& spot : slip.spots()) QCOMPARE(f.session->tmp(spot + "_tmp"), slip.amount(spot));
    }

    // Repeat puts back the board of the last Confirm, never above a group maximum nor below what is
    // confirmed now, and only while the window is open.
    void repeat() {
        LpFixture f;
        f.board_("", "zm_17=60,zm_0102=50,blank_bet=40");
        // Repeat reads what a passed Confirm stored, so this has to succeed first. The stakes of
        // 60 + 50 + 40 = 150 meet the round minimum.
        QVERIFY(f.board->bt_enter_pre(f.round).outcome.passed);
        // Next round: red confirmed, the split's maximum lowered.
        f.board->clearMoney();
        f.board_("red_bet=100", "");
        f.set("lpLimit_18_up=30");
        f.round.realTime = 0;
        // With the countdown at 0, Repeat changes nothing, whereas Cancel still works then.
        QVERIFY(f.board->bt_repeat(f.round).redraw.isEmpty());
        QCOMPARE(f.amounts(), "red_bet=100");
        f.round.realTime = 12;
        QCOMPARE(f.board->bt_repeat(f.round).redraw, spots::lpFields());
        // The remembered board is fitted to the present one: the split's 50 is cut to the new
        // maximum of 30, and red, absent from the memory, stays at its confirmed 100 instead of
        // dropping to 0.
        QCOMPARE(f.amounts(), "zm_17=60,zm_0102=30,red_bet=100,blank_bet=40");
        QVERIFY(f.noneBelowConfirmed());
        // Confirm refuses the red/black pair the memory brought back; no stake is negative.
        const LpConfirm c = f.board->bt_enter_pre(f.round);
        // Repeat does not test the exclusions, so red and black can stand together until Confirm
        // refuses them. The reset then leaves just the confirmed red.
        QCOMPARE(noticeText(c.outcome.notice), "StopInfo:sn");
        QCOMPARE(f.amounts(), "red_bet=100");
    }

    // Repeat after a Confirm in the same round brings back the sent board: nothing new is pending.
    void repeatAfterConfirm() {
        LpFixture f;
        f.board_("", "zm_17=60,row2st=40");
        QVERIFY(f.board->bt_enter_pre(f.round).outcome.passed);
        // Plays the part of the server's answer by marking the stakes just sent as confirmed.
        // Without it the 60 and 40 would still be pending.
        f.board->slip().setConfirmed(
            [](const QString& s) { return s == "zm_17"    ? 60
                                          : s == "row2st" ? 40
                                                          : 0; },
            BetSlip::Answer::Bet);
        f.board->bt_repeat(f.round);
        QCOMPARE(f.amounts(), "zm_17=60,row2st=40");
        // Repeat sets spots to the remembered amounts and does not add to them. Adding would give
        // 120 and 80 here and leave 100 pending again.
        QCOMPARE(f.board->slip().pendingTotal(), qint64(0));
    }

    // A new round clears all 157 spots, outside spots included, and redraws them.
    void clearMoney() {
        LpFixture f;
        f.board_("zm_17=20,red_bet=40", "zm_17=30,red_bet=40,odd_bet=20");
        QCOMPARE(f.board->clearMoney(), spots::lpFields());
        QCOMPARE(f.amounts(), "");
        // The confirmed amounts have to go too, not just the chips on show: a leftover confirmed
        // red would keep blocking black and would hold the spot up at every reset.
        QCOMPARE(f.board->slip().confirmedTotal(), qint64(0));
        // Black no longer trips the red/black exclusion.
        f.round.whileMoney = 20;
        QVERIFY(f.board->click("blank_bet", f.round).passed);
    }

    // A name that is no spot is an error of the caller's operation, not a silent chip.
    void unknownSpot() {
        LpFixture f;
        // The lookup throws before any amount changes, as the empty board at the end shows.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.board->click("zm_99", f.round));
        // quckBet takes the bare number key without "zm_". Numbers 1 and 5 lie diagonally on the
        // layout, so no split joins them.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, f.board->quckBet("0105", f.round));
        QCOMPARE(f.amounts(), "");
    }

    // The limit texts as the notices show them: Vietnamese in Unicode, a traditional-Chinese minimum.
    void texts() {
        // strBArray holds the message for a stake that is too high, strSArray the one for a stake
        // that is too low.
        QCOMPARE(selectLng("vn", lptexts::strBArray()),
                 QString::fromUtf8("Tiền không thể cao hơn mức đặt cái con lớn nhất"));
        QCOMPARE(selectLng("vn", lptexts::strSArray()),
                 QString::fromUtf8("Không thể đặt ít hơn mức cái con thấp nhất"));
        QCOMPARE(selectLng("tw", lptexts::strSArray()), QString::fromUtf8("下注金額低於本局下限"));
        QCOMPARE(selectLng("vnn", lptexts::strBArray()), "Sorry, over max.");
        // The five sets are those used by the click rows: columns, dozens, red/black, odd/even and
        // big/small. Each needs a text for five languages, and an empty one would leave a refusal
        // without its reason.
        for (qsizetype i = 0; i < 5; ++i) {
            QCOMPARE(lptexts::exclusion(i).size(), 5);
            for (const QString& t : lptexts::exclusion(i)) QVERIFY(!t.isEmpty());
        }
    }

    // The bet answer's forms: what plays, what the board keeps, whether the board stays off.
    void betAnswer_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<double>("balance");
        // The leading parts are the status, the new balance of 880 and the total stake of 120,
        // followed by the straight-ups as "number#amount|". The later 20 is the red stake. The
        // answer lists the whole confirmed board, so red's earlier 20 is in it beside the new 100.
        const QString ok = "ok^880^120^17#100|^0^0^0^0^0^0^0^0^0^0^0^0^20^0^0^0^0^0^";
        QTest::newRow("accepted") << ok << "XzOkBig:xzok_en" << false << "zm_17=100,zm_18=10,red_bet=20"
                                  << 880.0;
        QTest::newRow("max") << "max"
                             << "Killyou:max_en" << false << "red_bet=20" << 1000.0;
        QTest::newRow("no1") << "no1"
                             << "Killyou:userLimit_en" << false << "red_bet=20" << 1000.0;
        QTest::newRow("no2") << "no2"
                             << "Killyou:userLimit_en" << false << "red_bet=20" << 1000.0;
        // The status alone, without balance or stakes, cannot be applied. It counts as a refused
        // bet, and unlike the next row it does not set failed.
        QTest::newRow("ok alone") << "ok"
                                  << "StopInfo:xz_no_en" << false << "red_bet=20" << 1000.0;
        // 1799 matches no spot, so the whole answer is rejected: the balance stays at 1000
        // although the text carries 880, and the board stays off. The text is copied first because
        // replace changes the string it is called on.
        QTest::newRow("key naming no spot")
            << QString(ok).replace("17#", "1799#") << "Killyou:kill2_en" << true << "red_bet=20" << 1000.0;
    }
    void betAnswer() {
        QFETCH(QString, results);
        QFETCH(QString, notice);
        QFETCH(bool, failed);
        QFETCH(QString, after);
        QFETCH(double, balance);
        LpFixture f;
        f.set("money_left=1000");
        f.board_("red_bet=20", "zm_17=100");
        QVERIFY(f.board->bt_enter_pre(f.round).outcome.passed);
        // Placed after Confirm, so it is not part of the request. An accepted answer keeps it as a
        // pending chip, while a refusal drops it together with the sent stakes.
        f.board->slip().setAmount("zm_18", 10);  // a call bet while the answer is out
        const LpBetOutcome o = f.board->betAnswer(results, f.round);
        QCOMPARE(noticeText(o.notice), notice);
        QCOMPARE(o.failed, failed);
        // The success display is hidden exactly when the answer was not applied.
        QCOMPARE(o.hideXzOk, !o.applied);
        QCOMPARE(f.amounts(), after);
        QCOMPARE(f.session->money_left, balance);
        if (o.applied) {
            QCOMPARE(o.xz_current, 120.0);
            QCOMPARE(f.session->money_output, 120.0);
            // The rows come from the answer, so they hold the confirmed stakes of 100 and 20 but
            // not the pending 10 on zm_18.
            QCOMPARE(o.rows, (QList<LpBetRow>{{"17", 100}, {"Red", 20}}));
        }
    }

    // The confirmed-bets answer that follows clearMoney restores the round; an unreadable one changes
    // nothing.
    void betMoneyAnswer() {
        LpFixture f;
        f.board_("zm_17=100,odd_bet=50", "zm_18=10");
        f.board->clearMoney();
        // A chip placed between the clearing and the answer. It shows that the answer sets
        // confirmed amounts without wiping what has been laid since.
        f.board->slip().setAmount("zm_19", 20);
        // The balance part "x" is not a number. The answer is rejected as a whole, so its zero
        // stakes do not touch the board.
        QVERIFY(!f.board->betMoneyAnswer("ok^x^0^0^0^0^0^0^0^").applied);
        QCOMPARE(f.amounts(), "zm_19=20");
        const LpBetOutcome o =
            f.board->betMoneyAnswer("ok^700^60^0^0102#40|^0^0^0^0^0^0^0^0^0^0^0^0^0^0^0^20^");
        QVERIFY(o.applied);
        // The confirmed board comes from the answer alone: 40 + 20 make its total of 60, and the
        // 100 and 50 from before clearMoney do not return. The straight-up part is 0 here, and the
        // split list follows it.
        QCOMPARE(f.amounts(), "zm_19=20,zm_0102=40,small_bet=20");
        // The chip of 20 is still pending after the answer, so it was not taken for a confirmed
        // stake.
        QCOMPARE(f.board->slip().pending("zm_19"), qint64(20));
        QCOMPARE(f.session->money_left, 700.0);
    }
};

// Runs the tests without creating an application object. The moc include after it is needed
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestLpBoard)
#include "test_lpboard.moc"
