// The card tables' bet checks, the click rule with its clamps, Confirm and Repeat.
#include "tables/card/rules/checks.h"

#include <QtTest>
#include <cmath>

using namespace lt;

// These are the two enum types used as table columns here. The other columns hold QString, int,
// bool and QList<int>, which Qt already knows.
Q_DECLARE_METATYPE(lt::Game)
Q_DECLARE_METATYPE(lt::NoticeClip)

namespace {

constexpr auto B = Game::Baccarat;
constexpr auto L = Game::DragonTiger;

// Limits of the cases unless a row overrides them: the board cap (money_zx_up, lhLimit_lh_up) is 10000
// and the round maximum above it.
CardLimits baseLimits() {
    // Eighteen fields are filled, as many as CardLimits::fieldNames() lists, so a row that wants a
    // missing or NaN bound has to ask for it through its overrides.
    CardLimits l;
    l.money_up = 20000, l.money_down = 20;
    l.money_zx_up = 10000, l.money_zx_down = 20;
    // The tie and pair groups run from 10 to 1000. Rows with 1001 or 5 therefore sit just outside,
    // while their sums stay far below the board cap.
    l.money_he_up = 1000, l.money_he_down = 10;
    l.money_dui_zi_up = 1000, l.money_dui_zi_down = 10;
    // Big and Small share the range 50 to 5000. Their minimum lies above the round minimum of 20,
    // so a bet of 49 or 30 passes the round rule and reaches the spot's own rule.
    l.money_d_up = 5000, l.money_d_down = 50;
    l.money_x_up = 5000, l.money_x_down = 50;
    l.lhLimit_up = 20000, l.lhLimit_down = 20;
    l.lhLimit_lh_up = 10000, l.lhLimit_lh_down = 20;
    l.lhLimit_he_up = 1000, l.lhLimit_he_down = 10;
    return l;
}

// A context in which betting is open and nothing stands in the way: state 1, time left, the right
// to bet, ample balance, a rate of 1 and empty pools under a limit of one million. Each row then
// spoils just what it wants to test, so a changed value here can shift many rows at once.
BetContext baseContext() {
    BetContext c;
    c.state_id = 1;
    c.realTime = 20;
    c.userInfo = 1;
    c.money_left = 100000;
    c.HueiLi = 1;
    c.TableLimit = 1e6;
    c.nowBetTatol = 0;
    return c;
}

// The word nan is mapped by hand so the rows do not depend on how QString parses it. Other text
// that is not a number becomes 0 without complaint, so a mistyped value in a row changes the case
// instead of failing it.
double num(const QString& v) { return v == "nan" ? std::nan("") : v.toDouble(); }

// "money_left=500,money_he_up=nan,state_id=2": context fields or limit fields.
void applyOverrides(const QString& text, CardLimits& l, BetContext& c) {
    // Skipping empty parts makes an empty override text mean "leave the baseline as it is".
    for (const QString& pair : text.split(',', Qt::SkipEmptyParts)) {
        const QString k = pair.section('=', 0, 0);
        const double v = num(pair.section('=', 1));
        // Names that match no context field go to l.field(), which throws std::out_of_range for a
        // name it does not know, as limitFieldsByName checks. The three fields cast to int must
        // not be given nan, since that conversion is undefined; the double fields may.
        if (k == "state_id")
            c.state_id = int(v);
        else if (k == "realTime")
            c.realTime = int(v);
        else if (k == "userInfo")
            c.userInfo = int(v);
        else if (k == "money_left")
            c.money_left = v;
        else if (k == "HueiLi")
            c.HueiLi = v;
        else if (k == "TableLimit")
            c.TableLimit = v;
        else if (k == "nowBetTatol")
            c.nowBetTatol = v;
        else
            l.field(k) = v;
    }
}

// Builds the board a row describes from two texts: the amounts on the spots and the part of them
// already confirmed. The difference is what is still pending. "Player=600" with "Player=500"
// confirmed leaves 100 to pay.
BetSlip slipOf(Game game, const QString& amounts, const QString& confirmed) {
    BetSlip slip(spots::cardBetOrder(game));
    QHash<QString, int> conf;
    for (const QString& pair : confirmed.split(',', Qt::SkipEmptyParts))
        conf.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    // Spots missing from the text read as 0, since QHash::value returns a default int. The lambda
    // refers to the local hash, so setConfirmed has to use it during this call; the returned slip
    // outlives conf.
    slip.setConfirmed([&](const QString& s) { return conf.value(s); });
    for (const QString& pair : amounts.split(',', Qt::SkipEmptyParts))
        slip.setAmount(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    return slip;
}

// Writes the non-zero amounts in the slip's own spot order. Tests that pass their expected text
// through slipOf and back may list spots in any order; a literal compared directly, as in
// repeat(), must follow the bet order.
QString amountsOf(const BetSlip& slip) {
    QStringList out;
    for (const QString& s : slip.spots())
        if (slip.amount(s) != 0) out.append(s + "=" + QString::number(slip.amount(s)));
    return out.join(',');
}

// Shared by checkOne_data and checkAll_data, so both tables must stream their values in this
// order. A rule of 0 means no rule refused, and kind is the notice without its language suffix.
void checkColumns() {
    QTest::addColumn<Game>("game");
    QTest::addColumn<QString>("amounts");
    QTest::addColumn<QString>("confirmed");
    QTest::addColumn<QString>("overrides");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<NoticeClip>("clip");
}

// Short names that keep the rows readable. N marks verdicts that play no clip, both passes and
// silent refusals.
const auto S = NoticeClip::StopInfo;
const auto K = NoticeClip::Killyou;
const auto N = NoticeClip::None;

}  // namespace

// Follows a bet through its stages: xz_check_one for a single click, xz_check for the board at
// Confirm, then clickSpot, confirmBet and repeatBet, which change the slip. The helpers above
// build fresh limits, context and slip for each row, so no row depends on another.
class TestCardChecks : public QObject {
    Q_OBJECT
private slots:
    // xz_check_one, given the board after the click: the first failing rule, its notice and clip.
    void checkOne_data() {
        checkColumns();
        // The sum of 620 is well inside each bound, and neither exclusive pair is on the board.
        QTest::newRow("bjl pass") << B << "Player=500,Tie=100,Pd=20"
                                  << ""
                                  << "" << 0 << "" << N;
        // Closed betting is not a numbered rule. The verdict has rule 0 and no notice yet is still
        // not passed, which is why checkOne derives passed from the state as well.
        QTest::newRow("bjl not betting") << B << "Player=100"
                                         << ""
                                         << "state_id=2" << 0 << "" << N;
        QTest::newRow("bjl 1 no right") << B << "Player=100"
                                        << ""
                                        << "userInfo=0" << 1 << "userLimit_" << K;
        // Both the right to bet and the balance fail here, and the lower rule must win. It also
        // shows that userInfo 2 has no right to bet, just like 0.
        QTest::newRow("bjl 1 before balance") << B << "Player=100"
                                              << ""
                                              << "userInfo=2,money_left=0" << 1 << "userLimit_" << K;
        QTest::newRow("bjl 2 balance") << B << "Player=600"
                                       << ""
                                       << "money_left=500" << 2 << "no_money_" << S;
        // Only the pending part is held against the balance: 600 - 500 = 100, and a balance of
        // exactly 100 still covers it.
        QTest::newRow("bjl 2 pending only") << B << "Player=600"
                                            << "Player=500"
                                            << "money_left=100" << 0 << "" << N;
        // Comparisons with NaN are false, so a check written as "stake greater than balance" would
        // let this bet through. The NaN rows here and below require an unknown number to refuse.
        QTest::newRow("bjl 2 balance nan") << B << "Player=100"
                                           << ""
                                           << "money_left=nan" << 2 << "no_money_" << S;
        // 9500 + 600 = 10100 breaks the board cap of 10000 although each spot is within its own
        // maximum.
        QTest::newRow("bjl 3 board cap") << B << "Player=9500,Tie=600"
                                         << ""
                                         << "" << 3 << "zx_up_" << S;
        QTest::newRow("bjl 3 cap nan") << B << "Tie=100"
                                       << ""
                                       << "money_zx_up=nan" << 3 << "zx_up_" << S;
        QTest::newRow("bjl 4 player banker") << B << "Player=100,Banker=100"
                                             << ""
                                             << "" << 4 << "bp_" << S;
        QTest::newRow("bjl 5 big small") << B << "Big=100,Small=100"
                                         << ""
                                         << "" << 5 << "nobs_" << S;
        // The pools already hold 999950 and 100 more would make 1000050, above the limit of
        // 1000000.
        QTest::newRow("bjl 6 table limit") << B << "Player=100"
                                           << ""
                                           << "nowBetTatol=999950" << 6 << "tableLimit_" << S;
        // Same pools, but with a rate of 2 the pending 100 counts as 50. The sum is then exactly
        // 1000000, and reaching the limit is allowed.
        QTest::newRow("bjl 6 rate converts") << B << "Player=100"
                                             << ""
                                             << "nowBetTatol=999950,HueiLi=2" << 0 << "" << N;
        // With a rate of 0 the stake cannot be converted, so it must be refused rather than
        // treated as nothing.
        QTest::newRow("bjl 6 rate 0") << B << "Player=100"
                                      << ""
                                      << "HueiLi=0" << 6 << "tableLimit_" << S;
        // The whole amount is already confirmed, so there is no stake to convert, and the rate of
        // 0 must not cause a refusal.
        QTest::newRow("bjl 6 rate 0 nothing pending") << B << "Player=100"
                                                      << "Player=100"
                                                      << "HueiLi=0" << 0 << "" << N;
        // This row and the next two spoil the rate, the pools and the table limit in turn, so each
        // input is shown to refuse by itself.
        QTest::newRow("bjl 6 rate nan") << B << "Player=100"
                                        << ""
                                        << "HueiLi=nan" << 6 << "tableLimit_" << S;
        QTest::newRow("bjl 6 pools nan") << B << "Player=100"
                                         << ""
                                         << "nowBetTatol=nan" << 6 << "tableLimit_" << S;
        QTest::newRow("bjl 6 table limit nan") << B << "Player=100"
                                               << ""
                                               << "TableLimit=nan" << 6 << "tableLimit_" << S;
        // The negative tie is there to reach this rule. Banker and the board cap share the bound
        // of 10000, so 10005 alone would stop at rule 3; with -10 the sum is 9995 and only the
        // spot's own maximum fails.
        QTest::newRow("bjl 7 banker") << B << "Banker=10005,Tie=-10"
                                      << ""
                                      << "" << 7 << "zx_up_" << S;
        QTest::newRow("bjl 9 tie") << B << "Tie=1001"
                                   << ""
                                   << "" << 9 << "he_up_" << S;
        // There is no tie bet on this board, yet the unknown tie maximum refuses. Maximums are
        // tested on empty spots too, unlike the minimums in xz_check.
        QTest::newRow("bjl 9 tie bound nan") << B << "Player=100"
                                             << ""
                                             << "money_he_up=nan" << 9 << "he_up_" << S;
        // Pd and Bd are tested in separate rows because both report rule 10 with the same notice.
        QTest::newRow("bjl 10 player pair") << B << "Pd=1001"
                                            << ""
                                            << "" << 10 << "dz_up_" << S;
        QTest::newRow("bjl 10 banker pair") << B << "Bd=1001"
                                            << ""
                                            << "" << 10 << "dz_up_" << S;
        QTest::newRow("bjl 11 big") << B << "Big=5001"
                                    << ""
                                    << "" << 11 << "big_up_" << S;
        QTest::newRow("bjl 12 small") << B << "Small=5001"
                                      << ""
                                      << "" << 12 << "sml_up_" << S;

        // The tie of 5000 is far above its group maximum of 1000 and still passes. For Dragon
        // Tiger this check leaves the spot maximums alone; clickSpot is what keeps the amount
        // down.
        QTest::newRow("lh pass") << L << "Tiger=100,TigerRed=100,DragonOdd=100,Tie=5000"
                                 << ""
                                 << "" << 0 << "" << N;
        // The pools are a thousand times the table limit, and the bet passes all the same: the
        // table limit belongs to Baccarat only.
        QTest::newRow("lh no table limit rule") << L << "Tiger=100"
                                                << ""
                                                << "nowBetTatol=1e9" << 0 << "" << N;
        QTest::newRow("lh 1 no right") << L << "Tiger=100"
                                       << ""
                                       << "userInfo=0" << 1 << "userLimit_" << K;
        // The balance keeps its fraction in the comparison, so 99.5 does not cover 100. Rounded
        // up, it would.
        QTest::newRow("lh 2 balance") << L << "Tiger=100"
                                      << ""
                                      << "money_left=99.5" << 2 << "no_money_" << S;
        QTest::newRow("lh 3 board cap") << L << "Tiger=10001"
                                        << ""
                                        << "" << 3 << "zx_up_" << S;
        QTest::newRow("lh 4 tiger dragon") << L << "Tiger=100,Dragon=100"
                                           << ""
                                           << "" << 4 << "bp_" << S;
        // This row and the next three take the opposing side bets one pair at a time. They are
        // refused only here, at the click, since xz_check does not look at them.
        QTest::newRow("lh 5 dragon colour") << L << "DragonRed=100,DragonBlack=100"
                                            << ""
                                            << "" << 5 << "dragonRed_" << S;
        QTest::newRow("lh 6 dragon parity") << L << "DragonOdd=100,DragonEven=100"
                                            << ""
                                            << "" << 6 << "dragonOdd_" << S;
        QTest::newRow("lh 7 tiger colour") << L << "TigerRed=100,TigerBlack=100"
                                           << ""
                                           << "" << 7 << "tigerRed_" << S;
        QTest::newRow("lh 8 tiger parity") << L << "TigerOdd=100,TigerEven=100"
                                           << ""
                                           << "" << 8 << "tigerOdd_" << S;
        // Rules 4 and 5 are both broken. The first one in order is reported, so reordering the
        // checks would change the notice the player gets.
        QTest::newRow("lh 4 before 5") << L << "Tiger=1,Dragon=1,DragonRed=1,DragonBlack=1"
                                       << ""
                                       << "" << 4 << "bp_" << S;
    }
    void checkOne() {
        QFETCH(Game, game);
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(int, rule);
        QFETCH(QString, kind);
        QFETCH(NoticeClip, clip);
        CardLimits l = baseLimits();
        BetContext c = baseContext();
        applyOverrides(overrides, l, c);
        const BetSlip slip = slipOf(game, amounts, confirmed);
        // The spot argument is always the first one of the bet order, even in rows where another
        // spot is at fault. The verdict therefore has to come from the whole board.
        const Verdict v = xz_check_one(game, slip, slip.spots().first(), l, c);
        // Rule 0 alone does not mean success, because a closed round also reports rule 0.
        QCOMPARE(v.passed, rule == 0 && c.state_id == 1);
        QCOMPARE(v.rule, rule);
        QCOMPARE(v.kind, kind);
        QCOMPARE(v.clip, clip);
        // Each refusal by a rule asks the caller to put the bet back, whereas closed betting does
        // not.
        QCOMPARE(v.putBack, rule != 0);
        if (!kind.isEmpty()) QCOMPARE(v.label("en"), kind + "en");
    }

    // xz_check on Confirm.
    void checkAll_data() {
        // The columns are those of checkOne_data, but the rule numbers are a separate series. In
        // this one 1 is an empty board and 2 is nothing new, so numbers cannot be compared between
        // the two functions.
        checkColumns();
        QTest::newRow("bjl pass") << B << "Player=500,Tie=100,Pd=20,Big=100"
                                  << ""
                                  << "" << 0 << "" << N;
        QTest::newRow("bjl not betting") << B << "Player=500"
                                         << ""
                                         << "state_id=5" << 0 << "" << N;
        // xz_check does not look at userInfo. confirmBet has to test the right to bet itself,
        // which the "no right" rows of confirm_data cover.
        QTest::newRow("bjl no right not tested") << B << "Player=500"
                                                 << ""
                                                 << "userInfo=0" << 0 << "" << N;
        // An empty board and a board without anything new are refused without notice or clip, so
        // the caller sees a failure it need not announce.
        QTest::newRow("bjl 1 empty") << B << ""
                                     << ""
                                     << "" << 1 << "" << N;
        QTest::newRow("bjl 2 nothing new") << B << "Player=100"
                                           << "Player=100"
                                           << "" << 2 << "" << N;
        // The pending part is 600 - 100 = 500, one more than the balance of 499.
        QTest::newRow("bjl 3 balance") << B << "Player=600"
                                       << "Player=100"
                                       << "money_left=499" << 3 << "no_money_" << S;
        // The round maximum is lowered to 5000 because at its usual 20000 the main cap of 10000
        // would always be the tighter bound, and this rule could not be seen from the cap's side
        // of the sum.
        QTest::newRow("bjl 4 round max") << B << "Player=6000"
                                         << ""
                                         << "money_up=5000" << 4 << "zx_up_" << S;
        QTest::newRow("bjl 5 round min") << B << "Player=50"
                                         << ""
                                         << "money_down=100" << 5 << "zx_down_" << S;
        // The NaN rule holds for lower bounds as well: an unknown minimum refuses instead of being
        // skipped.
        QTest::newRow("bjl 5 round min nan") << B << "Player=50"
                                             << ""
                                             << "money_down=nan" << 5 << "zx_down_" << S;
        // 9000 + 1000 + 500 = 10500 is under the round maximum of 20000 but over the main cap. The
        // notice is the same as for rule 4, so the rule number is what tells them apart.
        QTest::newRow("bjl 6 main max") << B << "Player=9000,Tie=1000,Pd=500"
                                        << ""
                                        << "" << 6 << "zx_up_" << S;
        QTest::newRow("bjl 7 player banker") << B << "Player=100,Banker=100"
                                             << ""
                                             << "" << 7 << "bp_" << S;
        QTest::newRow("bjl 8 big small") << B << "Big=100,Small=100"
                                         << ""
                                         << "" << 8 << "nobs_" << S;
        QTest::newRow("bjl 9 table limit") << B << "Player=100"
                                           << ""
                                           << "TableLimit=99" << 9 << "tableLimit_" << S;
        QTest::newRow("bjl 9 rate 0") << B << "Player=100"
                                      << ""
                                      << "HueiLi=0" << 9 << "tableLimit_" << S;
        // The same device as in checkOne_data: a tie of -10 brings the sum to 9995, so the cap
        // passes and Banker's own maximum is reached.
        QTest::newRow("bjl 10 banker") << B << "Banker=10005,Tie=-10"
                                       << ""
                                       << "" << 10 << "zx_up_" << S;
        // money_down is lowered to 1, or a bet of 10 would already stop at rule 5, which uses the
        // same notice. The rows for the tie and pair minimums need this for the same reason.
        QTest::newRow("bjl 12 player min") << B << "Player=10"
                                           << ""
                                           << "money_down=1" << 12 << "zx_down_" << S;
        QTest::newRow("bjl 12 banker min") << B << "Banker=19"
                                           << ""
                                           << "money_down=1" << 12 << "zx_down_" << S;
        QTest::newRow("bjl 13 tie max") << B << "Tie=1001"
                                        << ""
                                        << "" << 13 << "he_up_" << S;
        QTest::newRow("bjl 14 tie min") << B << "Tie=5"
                                        << ""
                                        << "money_down=1" << 14 << "he_down_" << S;
        QTest::newRow("bjl 15 pair max") << B << "Pd=1001"
                                         << ""
                                         << "" << 15 << "dz_up_" << S;
        QTest::newRow("bjl 16 pair min") << B << "Bd=5"
                                         << ""
                                         << "money_down=1" << 16 << "dz_down_" << S;
        QTest::newRow("bjl 17 big max") << B << "Big=5001"
                                        << ""
                                        << "" << 17 << "big_up_" << S;
        QTest::newRow("bjl 18 small max") << B << "Small=5001"
                                          << ""
                                          << "" << 18 << "sml_up_" << S;
        // No override is needed here: 49 is above the round minimum of 20 and only fails the
        // spot's minimum of 50. The next row shows that exactly 50 is accepted.
        QTest::newRow("bjl 19 big min") << B << "Big=49"
                                        << ""
                                        << "" << 19 << "big_down_" << S;
        QTest::newRow("bjl 19 big min edge") << B << "Big=50"
                                             << ""
                                             << "" << 0 << "" << N;
        QTest::newRow("bjl 20 small min") << B << "Small=30"
                                          << ""
                                          << "" << 20 << "sml_down_" << S;
        // A spot without a bet is not held to its minimum, so the unknown tie minimum does no
        // harm. Without that exception each untouched spot would refuse the round as too low.
        QTest::newRow("bjl zero spot needs no minimum") << B << "Player=100"
                                                        << ""
                                                        << "money_he_down=nan" << 0 << "" << N;

        QTest::newRow("lh pass") << L << "Tiger=100"
                                 << ""
                                 << "" << 0 << "" << N;
        // Red against black on one side gets through Confirm. The click has to keep such a pair
        // off the board.
        QTest::newRow("lh side pairs not tested") << L << "DragonRed=100,DragonBlack=100"
                                                  << ""
                                                  << "" << 0 << "" << N;
        // A tie above its maximum and a 5 on TigerOdd both pass. The Dragon Tiger checks here look
        // at the sum, 5005, and not at the single spots.
        QTest::newRow("lh spot bounds not tested") << L << "Tie=5000,TigerOdd=5"
                                                   << ""
                                                   << "" << 0 << "" << N;
        QTest::newRow("lh 1 empty") << L << ""
                                    << ""
                                    << "" << 1 << "" << N;
        QTest::newRow("lh 2 nothing new") << L << "Tiger=300"
                                          << "Tiger=300"
                                          << "" << 2 << "" << N;
        QTest::newRow("lh 3 balance") << L << "Tiger=300"
                                      << ""
                                      << "money_left=299" << 3 << "no_money_" << S;
        QTest::newRow("lh 4 round max") << L << "Tiger=6000"
                                        << ""
                                        << "lhLimit_up=5000" << 4 << "zx_up_" << S;
        // The minimum is inclusive, 20 being allowed, so 19 is the highest amount that fails.
        QTest::newRow("lh 5 round min") << L << "Tiger=19"
                                        << ""
                                        << "" << 5 << "zx_down_" << S;
        // 9000 + 1001 = 10001, one above lhLimit_lh_up and still below the round maximum.
        QTest::newRow("lh 6 main max") << L << "Tiger=9000,Tie=1001"
                                       << ""
                                       << "" << 6 << "zx_up_" << S;
        QTest::newRow("lh 7 tiger dragon") << L << "Tiger=100,Dragon=100"
                                           << ""
                                           << "" << 7 << "bp_" << S;
    }
    // Works like checkOne but without a spot, since Confirm judges the board as a whole.
    void checkAll() {
        QFETCH(Game, game);
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(int, rule);
        QFETCH(QString, kind);
        QFETCH(NoticeClip, clip);
        CardLimits l = baseLimits();
        BetContext c = baseContext();
        applyOverrides(overrides, l, c);
        const BetSlip slip = slipOf(game, amounts, confirmed);
        const Verdict v = xz_check(game, slip, l, c);
        QCOMPARE(v.passed, rule == 0 && c.state_id == 1);
        QCOMPARE(v.rule, rule);
        QCOMPARE(v.kind, kind);
        QCOMPARE(v.clip, clip);
        // The silent refusals, rules 1 and 2, ask for a put-back as well; only a missing notice
        // sets them apart from the others.
        QCOMPARE(v.putBack, rule != 0);
    }

    // The click rule: the board before, the click, the board after and what plays.
    void click_data() {
        // The column redrawn says whether the clicked spot has to be drawn again, and light is the
        // highlight shown after a passed click. A refusal leaves light empty.
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QString>("spot");
        QTest::addColumn<QString>("chip");  // a value or "max"
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("redrawn");
        QTest::addColumn<QString>("light");

        QTest::newRow("plain chip") << B << ""
                                    << ""
                                    << ""
                                    << "Player"
                                    << "100"
                                    << "Player=100"
                                    << "" << true << "a1_kuang";
        QTest::newRow("chips add up") << B << "Pd=20"
                                      << ""
                                      << ""
                                      << "Pd"
                                      << "10"
                                      << "Pd=30"
                                      << "" << true << "a6_kuang";
        // A chip below the spot's minimum is raised to it: 100 on an empty tie becomes 500. The
        // tie maximum is raised too, so that it stays above the new minimum.
        QTest::newRow("below minimum lifts") << B << ""
                                             << ""
                                             << "money_he_down=500,money_he_up=5000"
                                             << "Tie"
                                             << "100"
                                             << "Tie=500"
                                             << "" << true << "a3_kuang";
        // 500 + 10000 is more than Player may hold. The board has room for 10000 - 1500 = 8500, so
        // Player ends at 500 + 8500 = 9000 and the click still passes.
        QTest::newRow("fills to the cap") << B << "Player=500,Tie=1000"
                                          << ""
                                          << ""
                                          << "Player"
                                          << "10000"
                                          << "Player=9000,Tie=1000"
                                          << "" << true << "a1_kuang";
        // 800 + 500 = 1300 is cut to the group maximum of 1000, without a notice.
        QTest::newRow("above group max") << B << "Tie=800"
                                         << ""
                                         << ""
                                         << "Tie"
                                         << "500"
                                         << "Tie=1000"
                                         << "" << true << "a3_kuang";
        // The board already holds 10000, so cutting the chip leaves nothing to add. The slip is
        // untouched and no redraw is needed.
        QTest::newRow("full board") << B << "Player=8000,Tie=1000,Pd=1000"
                                    << ""
                                    << ""
                                    << "Player"
                                    << "10000"
                                    << "Player=8000,Tie=1000,Pd=1000"
                                    << "zx_up_" << false << "";
        // This board is full as well, but the chip of 10 fits Pd's own maximum and so reaches the
        // check, where the sum of 10010 breaks the cap. The refusal sets Pd back to its confirmed
        // amount of 0, so the 20 placed earlier goes too and the spot must be redrawn.
        QTest::newRow("check refuses at cap") << B << "Player=8980,Tie=1000,Pd=20"
                                              << ""
                                              << ""
                                              << "Pd"
                                              << "10"
                                              << "Player=8980,Tie=1000"
                                              << "zx_up_" << true << "";
        // The same refusal with 100 of the 120 confirmed: putting back stops at 100, because what
        // the server has accepted must stay on the board.
        QTest::newRow("refusal keeps confirmed") << B << "Pd=120,Player=8880,Tie=1000"
                                                 << "Pd=100"
                                                 << ""
                                                 << "Pd"
                                                 << "10"
                                                 << "Player=8880,Tie=1000,Pd=100"
                                                 << "zx_up_" << true << "";
        // Only the clicked spot is put back. The earlier bet on Player remains.
        QTest::newRow("banker against player") << B << "Player=100"
                                               << ""
                                               << ""
                                               << "Banker"
                                               << "100"
                                               << "Player=100"
                                               << "bp_" << true << "";
        // A chip value of 0 means none is chosen. The player is asked to select one, and the bet
        // on the board stays.
        QTest::newRow("no chip") << B << "Tie=10"
                                 << ""
                                 << ""
                                 << "Tie"
                                 << "0"
                                 << "Tie=10"
                                 << "selectclip_" << false << "";
        QTest::newRow("not betting") << B << ""
                                     << ""
                                     << "state_id=2"
                                     << "Player"
                                     << "100"
                                     << ""
                                     << "no_action_" << false << "";
        // The round is still in its betting state, but with no time left the click is refused just
        // as in a closed round. Both tests come before the amount is touched.
        QTest::newRow("time up") << B << ""
                                 << ""
                                 << "realTime=0"
                                 << "Player"
                                 << "100"
                                 << ""
                                 << "no_action_" << false << "";
        // Here the 10 already on the tie is lost: the right to bet is tested by the check, whose
        // refusal puts the spot back to its confirmed 0.
        QTest::newRow("no right") << B << "Tie=10"
                                  << ""
                                  << "userInfo=0"
                                  << "Tie"
                                  << "10"
                                  << ""
                                  << "userLimit_" << true << "";
        QTest::newRow("big takes no clicks") << B << ""
                                             << ""
                                             << ""
                                             << "Big"
                                             << "100"
                                             << ""
                                             << "" << false << "";
        // The round is closed, yet no no_action_ notice appears. That a spot takes no clicks is
        // decided before the state is looked at, so these clicks stay silent at any time.
        QTest::newRow("small takes no clicks") << B << ""
                                               << ""
                                               << "state_id=2"
                                               << "Small"
                                               << "100"
                                               << ""
                                               << "" << false << "";
        // Without a usable maximum the chip cannot be cut to size, so nothing is placed and the
        // slip stays as it was.
        QTest::newRow("bound nan") << B << ""
                                   << ""
                                   << "money_he_up=nan"
                                   << "Tie"
                                   << "100"
                                   << ""
                                   << "zx_up_" << false << "";
        QTest::newRow("max on tie") << B << ""
                                    << ""
                                    << ""
                                    << "Tie"
                                    << "max"
                                    << "Tie=1000"
                                    << "" << true << "a3_kuang";
        // Amounts are whole numbers, so a balance of 300.5 allows 300. Rounding up would stake
        // more than the player has.
        QTest::newRow("max limited by balance") << B << ""
                                                << ""
                                                << "money_left=300.5"
                                                << "Player"
                                                << "max"
                                                << "Player=300"
                                                << "" << true << "a1_kuang";
        // With 1000 on the tie, the cap leaves 9000 for Player, although Player's own maximum is
        // 10000.
        QTest::newRow("max fills the cap") << B << "Tie=1000"
                                           << ""
                                           << ""
                                           << "Player"
                                           << "max"
                                           << "Player=9000,Tie=1000"
                                           << "" << true << "a1_kuang";
        // The board has room for 10000 - 9300 = 700, but the tie may grow by only 200. The smaller
        // of the two wins.
        QTest::newRow("max capped at group max") << B << "Tie=800,Player=8500"
                                                 << ""
                                                 << ""
                                                 << "Tie"
                                                 << "max"
                                                 << "Player=8500,Tie=1000"
                                                 << "" << true << "a3_kuang";
        QTest::newRow("max on a full board") << B << "Player=9000,Tie=1000"
                                             << ""
                                             << ""
                                             << "Pd"
                                             << "max"
                                             << "Player=9000,Tie=1000"
                                             << "zx_up_" << false << "";
        // An unknown balance gives the max chip no amount to work from. It is refused before
        // anything is placed, so there is no redraw.
        QTest::newRow("max balance nan") << B << ""
                                         << ""
                                         << "money_left=nan"
                                         << "Player"
                                         << "max"
                                         << ""
                                         << "no_money_" << false << "";

        // The highlight comes from the spot's art name, a_72 in this case, with the underscore
        // dropped and _kuang added.
        QTest::newRow("lh plain") << L << ""
                                  << ""
                                  << ""
                                  << "TigerEven"
                                  << "50"
                                  << "TigerEven=50"
                                  << "" << true << "a72_kuang";
        QTest::newRow("lh max capped at group max") << L << "Tie=800,Tiger=8500"
                                                    << ""
                                                    << ""
                                                    << "Tie"
                                                    << "max"
                                                    << "Tiger=8500,Tie=1000"
                                                    << "" << true << "a3_kuang";
        QTest::newRow("lh chip capped at group max") << L << "Tie=800"
                                                     << ""
                                                     << ""
                                                     << "Tie"
                                                     << "500"
                                                     << "Tie=1000"
                                                     << "" << true << "a3_kuang";
        // This row and the next click the two colours in opposite order. Whichever was there first
        // stays, and the notice is dragonRed_ in both cases.
        QTest::newRow("lh black against red") << L << "DragonRed=100"
                                              << ""
                                              << ""
                                              << "DragonBlack"
                                              << "100"
                                              << "DragonRed=100"
                                              << "dragonRed_" << true << "";
        QTest::newRow("lh red against black") << L << "DragonBlack=100"
                                              << ""
                                              << ""
                                              << "DragonRed"
                                              << "100"
                                              << "DragonBlack=100"
                                              << "dragonRed_" << true << "";
        // The lift to the minimum works in Dragon Tiger too: a chip of 1 becomes 20.
        QTest::newRow("lh minimum") << L << ""
                                    << ""
                                    << ""
                                    << "Tiger"
                                    << "1"
                                    << "Tiger=20"
                                    << "" << true << "a1_kuang";
    }
    void click() {
        QFETCH(Game, game);
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(QString, spot);
        QFETCH(QString, chip);
        QFETCH(QString, after);
        QFETCH(QString, kind);
        QFETCH(bool, redrawn);
        QFETCH(QString, light);
        CardLimits l = baseLimits();
        BetContext c = baseContext();
        applyOverrides(overrides, l, c);
        BetSlip slip = slipOf(game, amounts, confirmed);
        // The max chip has no value of its own; the flag tells clickSpot to work the amount out
        // from the limits and the balance.
        const ChipChoice choice = chip == "max" ? ChipChoice{0, true} : ChipChoice{chip.toInt(), false};
        const ClickOutcome out = clickSpot(game, slip, spot, choice, l, c);
        // The expected text takes the same way through slipOf, so the order of spots in a row does
        // not matter.
        QCOMPARE(amountsOf(slip), amountsOf(slipOf(game, after, "")));
        QCOMPARE(out.verdict.kind, kind);
        // An empty kind is not enough for a pass: clicks on Big and Small are ignored without a
        // notice. The highlight is what separates the two cases.
        QCOMPARE(out.verdict.passed, kind.isEmpty() && !light.isEmpty());
        // When a redraw is due it names the clicked spot and no other.
        QCOMPARE(out.redraw, redrawn ? QStringList{spot} : QStringList{});
        QCOMPARE(out.light, light);
        // No spot's amount is ever above its group maximum after a passed click.
        if (out.verdict.passed) QVERIFY(slip.amount(spot) <= l.up(cardspots::spot(game, spot).limitGroup));
    }

    // Tiger belongs to the other game. A spot name that is not on the board is a programming error
    // and throws, unlike Big and Small, which are on the board and merely ignore clicks.
    void clickUnknownSpotThrows() {
        BetSlip slip(spots::cardBetOrder(B));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 clickSpot(B, slip, "Tiger", {10, false}, baseLimits(), baseContext()));
    }

    void confirm_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("confirmed");
        QTest::addColumn<QString>("overrides");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("after");
        // The stakes are the pending parts in the order of spots::cardBetOrder, one entry for each
        // spot of the board, zeros included. The list is empty when nothing is sent.
        QTest::addColumn<QList<int>>("stakes");
        // Player sends 600 - 100 = 500 and Pd sends 20 as the sixth entry. Sending the full 600
        // would bet the confirmed 100 a second time.
        QTest::newRow("bjl sends pending")
            << B << "Player=600,Pd=20"
            << "Player=100"
            << ""
            << "" << true << "Player=600,Pd=20" << QList<int>{500, 0, 0, 0, 0, 20, 0};
        // A refusal at Confirm puts back the whole board and not just one spot: Player returns to
        // 100 and Banker to 0.
        QTest::newRow("bjl refused drops pending") << B << "Player=600,Banker=50"
                                                   << "Player=100"
                                                   << ""
                                                   << "bp_" << false << "Player=100" << QList<int>{};
        QTest::newRow("bjl nothing new") << B << "Player=100"
                                         << "Player=100"
                                         << ""
                                         << "" << false << "Player=100" << QList<int>{};
        // confirmBet tests the right to bet itself because xz_check does not, and it drops the
        // pending amounts as for any other refusal.
        QTest::newRow("bjl no right") << B << "Player=600"
                                      << "Player=100"
                                      << "userInfo=0"
                                      << "userLimit_" << false << "Player=100" << QList<int>{};
        // A closed round is different: the 600 stays on the slip although it was not sent.
        QTest::newRow("bjl not betting") << B << "Player=600"
                                         << ""
                                         << "state_id=2"
                                         << "no_action_" << false << "Player=600" << QList<int>{};
        // Eleven entries, with Tiger in first place and DragonBlack in last, which pins both ends
        // of the order.
        QTest::newRow("lh sends") << L << "Tiger=300,DragonBlack=40"
                                  << ""
                                  << ""
                                  << "" << true << "Tiger=300,DragonBlack=40"
                                  << QList<int>{300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40};
        QTest::newRow("lh time up") << L << "Tiger=300"
                                    << ""
                                    << "realTime=0"
                                    << "no_action_" << false << "Tiger=300" << QList<int>{};
        QTest::newRow("lh no right") << L << "Tiger=300"
                                     << ""
                                     << "userInfo=0"
                                     << "userLimit_" << false << "" << QList<int>{};
    }
    void confirm() {
        QFETCH(Game, game);
        QFETCH(QString, amounts);
        QFETCH(QString, confirmed);
        QFETCH(QString, overrides);
        QFETCH(QString, kind);
        QFETCH(bool, sent);
        QFETCH(QString, after);
        QFETCH(QList<int>, stakes);
        CardLimits l = baseLimits();
        BetContext c = baseContext();
        applyOverrides(overrides, l, c);
        BetSlip slip = slipOf(game, amounts, confirmed);
        const ConfirmOutcome out = confirmBet(game, slip, l, c);
        QCOMPARE(out.verdict.passed, sent);
        QCOMPARE(out.verdict.kind, kind);
        QCOMPARE(amountsOf(slip), amountsOf(slipOf(game, after, "")));
        QCOMPARE(out.stakes, stakes);
        if (sent) {
            // The memory for Repeat holds the whole amounts, confirmed parts included, not the
            // stakes just sent. Otherwise repeating after two Confirms would bring back only the
            // second.
            QCOMPARE(out.repeatMemory, slip.wholeAmounts());
            QVERIFY(out.redraw.isEmpty());
        } else {
            // A Confirm that sent nothing returns no memory, so the caller can tell that there is
            // no new bet to remember.
            QVERIFY(out.repeatMemory.isEmpty());
            // Spots have to be redrawn exactly when the verdict puts amounts back; where the slip
            // is left alone the list stays empty.
            QCOMPARE(out.redraw.isEmpty(), !out.verdict.putBack);
        }
        if (kind == "userLimit_") QCOMPARE(out.verdict.clip, NoticeClip::Killyou);
    }

    // Repeat sets every spot from the memory within its group's maximum and above its confirmed amount.
    void repeat() {
        CardLimits l = baseLimits();
        l.money_he_up = 500;  // lowered since that Confirm
        // Each entry tests one case: 700 fits as it is, the tie of 900 is above the lowered 500,
        // Big takes no clicks but can still be repeated, and Pd's 5 is below its confirmed 30.
        const QHash<QString, int> memory{{"Player", 700}, {"Tie", 900}, {"Big", 60}, {"Pd", 5}};
        const auto memoryOf = [&](const QString& s) { return memory.value(s); };
        BetSlip slip = slipOf(B, "Banker=100,Pd=50", "Pd=30");
        QVERIFY(repeatBet(B, slip, memoryOf, l, baseContext()));
        // Player 700 is taken over, the tie is cut to 500, Big is set to 60 and Pd is held at 30.
        // Banker's 100 is gone because the memory has nothing for it: Repeat replaces the board
        // and does not add to it. The text follows the bet order.
        QCOMPARE(amountsOf(slip), QString("Player=700,Tie=500,Big=60,Pd=30"));

        BetSlip idle = slipOf(B, "Banker=100", "");
        BetContext closed = baseContext();
        closed.state_id = 2;
        // Outside betting Repeat returns false and leaves the slip alone, where an unguarded one
        // would have cleared Banker.
        QVERIFY(!repeatBet(B, idle, memoryOf, l, closed));
        QCOMPARE(amountsOf(idle), QString("Banker=100"));
        // The context is rebuilt so that the lack of time is the only thing wrong, not the state
        // from the case before.
        closed = baseContext();
        closed.realTime = 0;
        QVERIFY(!repeatBet(B, idle, memoryOf, l, closed));

        // No memory at all: every spot 0.
        BetSlip empty = slipOf(L, "Tiger=100", "");
        // Repeating an empty memory still succeeds and clears the board, so a true result does not
        // mean that a bet was placed.
        QVERIFY(repeatBet(
            L, empty, [](const QString&) { return 0; }, l, baseContext()));
        QCOMPARE(amountsOf(empty), QString());
    }

    void limitFieldsByName() {
        CardLimits l;
        QCOMPARE(CardLimits::fieldNames().size(), 18);
        for (const QString& name : CardLimits::fieldNames()) {
            // field() has to hand out a reference to the stored member; with a copy the value
            // written here would be lost before the next line reads it.
            l.field(name) = name.size();
            QCOMPARE(l.field(name), double(name.size()));
        }
        // up() takes the group name without its ending and adds _up. The stored value is 15, the
        // length of money_dui_zi_up, where the matching minimum would give 17.
        QCOMPARE(l.up("money_dui_zi"), double(QString("money_dui_zi_up").size()));
        // The exception is what makes a mistyped limit name in an overrides column stop the test
        // rather than pass unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, l.field("lpLimit_1_up"));
    }

    void boards() {
        QCOMPARE(spots::cardBoard(B).size(), 7);
        QCOMPARE(spots::cardBoard(L).size(), 11);
        // The exact order matters because confirmBet lists its stakes by position. Moving a spot
        // would put money on another one.
        QCOMPARE(spots::cardBetOrder(B),
                 (QStringList{"Player", "Banker", "Tie", "Big", "Small", "Pd", "Bd"}));
        for (Game g : {B, L}) {
            // Equal sizes together with the containment test below tie the two lists to the same
            // spots, so a spot added to one must be added to the other.
            QCOMPARE(spots::cardBetOrder(g).size(), spots::cardBoard(g).size());
            for (const CardSpot& s : spots::cardBoard(g)) {
                QVERIFY(spots::cardBetOrder(g).contains(s.areaName));
                // The art name is copied into a new QString first because remove() changes the
                // string it is called on.
                QCOMPARE(s.highlight(), QString(s.art).remove('_') + "_kuang");
                // Each spot's limit group must lead to a maximum that baseLimits fills in; a NaN
                // here would turn the click rows into refusals.
                QVERIFY(!std::isnan(baseLimits().up(s.limitGroup)));
            }
        }
        // Big and Small are the spots clickSpot ignores. DragonBlack stands for the other game,
        // where the side bets do take clicks.
        QVERIFY(!cardspots::spot(B, "Big").takesClicks);
        QVERIFY(!cardspots::spot(B, "Small").takesClicks);
        QVERIFY(cardspots::spot(L, "DragonBlack").takesClicks);
        QCOMPARE(cardspots::spot(L, "TigerEven").art, QString("a_72"));
    }
};

// The macro defines main(), so this file and test_cardanswers.cpp have to be built as separate
// executables.
QTEST_APPLESS_MAIN(TestCardChecks)
#include "test_cardchecks.moc"
