// The bet answer's forms with their notices, and what a result code settles.
#include "tables/card/rules/betanswer.h"
#include "tables/card/rules/settlement.h"

#include <QtTest>
#include <cmath>

using namespace lt;

// QTest::addColumn and QFETCH carry these types through Qt's meta-type system. The macro has to
// stand outside any namespace, which is why the lt:: prefix is spelled out despite the using
// directive above.
Q_DECLARE_METATYPE(lt::Game)
Q_DECLARE_METATYPE(lt::BetForm)
Q_DECLARE_METATYPE(lt::NoticeClip)
Q_DECLARE_METATYPE(lt::TraySide)
Q_DECLARE_METATYPE(lt::WinCue)

namespace {
constexpr auto B = Game::Baccarat;
constexpr auto L = Game::DragonTiger;
}  // namespace

// QTest runs each private slot as a test. A slot with a _data twin runs once per row of that
// twin's table, and each QFETCH must name a column with the exact type given to addColumn. Values
// streamed into newRow follow the order of the addColumn calls.
class TestCardAnswers : public QObject {
    Q_OBJECT
private slots:
    void betForms_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("results");
        QTest::addColumn<BetForm>("form");
        QTest::addColumn<NoticeClip>("clip");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("hideXzOk");
        QTest::addColumn<bool>("failed");
        using F = BetForm;
        const auto S = NoticeClip::StopInfo;
        const auto K = NoticeClip::Killyou;
        const auto X = NoticeClip::XzOkBig;
        // Field one is the balance and field two the round total, then come seven spot amounts:
        // 100 + 0 + 200 + 50 + 150 + 0 + 200 = 700, the same as the total.
        QTest::newRow("accepted") << B << "ok#9000#700#100#0#200#50#150#0#200#" << F::Accepted << X << "xzok_"
                                  << false << false;
        // One amount is enough here although a Dragon Tiger board has eleven spots, so a short
        // amount list does not make the answer a failure.
        QTest::newRow("accepted lh") << L << "ok#9000#100#100#" << F::Accepted << X << "xzok_" << false
                                     << false;
        // The form comes from the "ok#" prefix alone, so it stays Accepted while the missing total
        // sets failed and turns the notice into kill2_.
        QTest::newRow("accepted without total")
            << B << "ok#9000#" << F::Accepted << K << "kill2_" << false << true;
        QTest::newRow("ok#") << B << "ok#" << F::Accepted << K << "kill2_" << false << true;
        QTest::newRow("no#") << B << "no#" << F::No << S << "xz_no_" << true << false;
        QTest::newRow("no# with fields") << L << "no#closed#3#" << F::No << S << "xz_no_" << true << false;
        // "max#" and the bare "max" are two forms with different notices, userLimit_ and max_.
        // Dropping the # from either row would change what the player is told.
        QTest::newRow("max#") << B << "max#" << F::MaxField << K << "userLimit_" << true << false;
        QTest::newRow("max# with fields")
            << B << "max#1#" << F::MaxField << K << "userLimit_" << true << false;
        QTest::newRow("max") << B << "max" << F::Max << K << "max_" << true << false;
        QTest::newRow("no1") << L << "no1" << F::No1 << K << "userLimit_" << true << false;
        QTest::newRow("no2") << B << "no2" << F::No2 << K << "userLimit_" << true << false;
        // Without the # the word is not an acceptance. It falls to Other, which shows the same
        // kill2_ notice as an unreadable "ok#" but does not set failed.
        QTest::newRow("ok alone") << B << "ok" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("no alone") << L << "no" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("empty") << B << "" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("unknown word") << B << "busy#" << F::Other << K << "kill2_" << false << false;
        // "no1" counts only as the complete answer. With a # after it, it matches neither that
        // form nor the "no#" prefix.
        QTest::newRow("no1#") << B << "no1#" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("upper case") << B << "OK#1#2#" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("max2") << B << "max2" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("no#more# lh") << L << "no#more#" << F::No << S << "xz_no_" << true << false;
        QTest::newRow("max lh") << L << "max" << F::Max << K << "max_" << true << false;
        QTest::newRow("max# lh") << L << "max#" << F::MaxField << K << "userLimit_" << true << false;
        QTest::newRow("no2 lh") << L << "no2" << F::No2 << K << "userLimit_" << true << false;
        QTest::newRow("no1 bjl") << B << "no1" << F::No1 << K << "userLimit_" << true << false;
        QTest::newRow("empty lh") << L << "" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("ok alone lh") << L << "ok" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("no alone bjl") << B << "no" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("other word lh") << L << "maybe#" << F::Other << K << "kill2_" << false << false;
        QTest::newRow("ok without total") << B << "ok#5#" << F::Accepted << K << "kill2_" << false << true;
        QTest::newRow("ok without total lh") << L << "ok#5#" << F::Accepted << K << "kill2_" << false << true;
        // A number that parses but is not finite must fail like a missing one. The three rows put
        // it in the balance, the total and a spot amount; 1e309 is beyond the range of a double.
        QTest::newRow("accepted, balance NaN")
            << B << "ok#NaN#700#100#" << F::Accepted << K << "kill2_" << false << true;
        QTest::newRow("accepted, total Infinity")
            << L << "ok#9000#Infinity#1#" << F::Accepted << K << "kill2_" << false << true;
        QTest::newRow("accepted, amount 1e309")
            << L << "ok#9000#10#1e309#" << F::Accepted << K << "kill2_" << false << true;
    }
    void betForms() {
        QFETCH(Game, game);
        QFETCH(QString, results);
        QFETCH(BetForm, form);
        QFETCH(NoticeClip, clip);
        QFETCH(QString, kind);
        QFETCH(bool, hideXzOk);
        QFETCH(bool, failed);
        // betForm is checked alone first, then through readBetAnswer, so the classifier and the
        // full reader cannot drift apart.
        QCOMPARE(betForm(results), form);
        const BetReply r = readBetAnswer(game, results);
        QCOMPARE(r.form, form);
        QCOMPARE(r.clip, clip);
        QCOMPARE(r.kind, kind);
        QCOMPARE(r.label("en"), kind + "en");
        QCOMPARE(r.hideXzOk, hideXzOk);
        QCOMPARE(r.failed, failed);
        QCOMPARE(r.error.isEmpty(), !failed);
        // Only an "ok" that cannot be read leaves what the server took unknown.
        QCOMPARE(r.askConfirmed, failed && form == BetForm::Accepted);
    }

    // The amounts arrive in an order of their own: 100 Player, 200 Tie, 50 Bd, 150 Pd, 200 Small,
    // with zeros in the second and sixth places. Read in the order of spots::cardBetOrder, the 50
    // would land on Big and the last 200 on Bd.
    void acceptedBetValues() {
        const BetReply r = readBetAnswer(B, "ok#9000.5#700#100#0#200#50#150#0#200#");
        QCOMPARE(r.bets.balance, 9000.5);
        QCOMPARE(r.bets.roundTotal, 700.0);
        QCOMPARE(r.bets.spotAmount("Player"), 100);
        QCOMPARE(r.bets.spotAmount("Tie"), 200);
        QCOMPARE(r.bets.spotAmount("Bd"), 50);
        QCOMPARE(r.bets.spotAmount("Pd"), 150);
        QCOMPARE(r.bets.spotAmount("Small"), 200);
        QCOMPARE(r.bets.amountSum(), 700);
        // A request that brought no answer text is reported through the same BetReply, with failed
        // set and the kill2_ notice, so callers can treat both kinds of failure alike.
        const BetReply f = betFailure("status 500");
        QVERIFY(f.failed);
        QCOMPARE(f.label("cn"), QString("kill2_cn"));
    }

    void settle_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("winner");
        QTest::addColumn<TraySide>("tray");
        QTest::addColumn<WinCue>("cue");
        QTest::addColumn<QStringList>("sides");
        QTest::addColumn<QStringList>("spots");
        using T = TraySide;
        using C = WinCue;
        // In rows with settled false the remaining columns are fillers: settle() returns before it
        // compares them, so T::Tie and C::None say nothing about an open round.
        QTest::newRow("bjl open") << B << "0000" << false << ""
                                  << "" << T::Tie << C::None << QStringList{} << QStringList{};
        QTest::newRow("bjl empty") << B << "" << false << ""
                                   << "" << T::Tie << C::None << QStringList{} << QStringList{};
        QTest::newRow("bjl 4 is not a result") << B << "4000" << false << ""
                                               << "" << T::Tie << C::None << QStringList{} << QStringList{};
        // The first digit picks the winner, 1 banker, 2 player, 3 tie. In the Baccarat rows a 1 in
        // second place adds Bd, a 1 in third place adds Pd, and a last digit of 2 gives Big where
        // 1 gives Small. So 2112 wins on Player, Big, Bd and Pd.
        QTest::newRow("bjl banker small") << B << "1001" << true << "b"
                                          << "a2_kuang" << T::Banker << C::Bwin << QStringList{"a4_kuang"}
                                          << QStringList{"Banker", "Small"};
        QTest::newRow("bjl player big pairs")
            << B << "2112" << true << "p"
            << "a1_kuang" << T::Player << C::Pwin << QStringList{"a5_kuang", "a7_kuang", "a6_kuang"}
            << QStringList{"Player", "Big", "Bd", "Pd"};
        QTest::newRow("bjl tie banker pair")
            << B << "3102" << true << "t"
            << "a3_kuang" << T::Tie << C::Hj << QStringList{"a5_kuang", "a7_kuang"}
            << QStringList{"Tie", "Big", "Bd"};
        // Digits that are not there do not block the settlement: "1" gives the same outcome as
        // "1001", banker with Small and no pair.
        QTest::newRow("bjl short code") << B << "1" << true << "b"
                                        << "a2_kuang" << T::Banker << C::Bwin << QStringList{"a4_kuang"}
                                        << QStringList{"Banker", "Small"};
        // The flags after the winner fit dragon parity, dragon colour, tiger parity, tiger colour.
        // For the dragon 1 means odd and red, for the tiger 1 means even and black, so 0000 gives
        // even, black, odd, red. The tray is also crossed against the letter: "p" goes with
        // T::Banker here, while in Baccarat it goes with T::Player.
        QTest::newRow("lh tiger") << L << "20000" << true << "p"
                                  << "a1_kuang" << T::Banker << C::None
                                  << QStringList{"a62_kuang", "a42_kuang", "a7_kuang", "a5_kuang"}
                                  << QStringList{"Tiger", "DragonEven", "DragonBlack", "TigerOdd",
                                                 "TigerRed"};
        QTest::newRow("lh dragon") << L << "11111" << true << "b"
                                   << "a2_kuang" << T::Player << C::None
                                   << QStringList{"a6_kuang", "a4_kuang", "a72_kuang", "a52_kuang"}
                                   << QStringList{"Dragon", "DragonOdd", "DragonRed", "TigerEven",
                                                  "TigerBlack"};
        QTest::newRow("lh tie") << L << "31010" << true << "t"
                                << "a3_kuang" << T::Tie << C::Hj
                                << QStringList{"a6_kuang", "a42_kuang", "a72_kuang", "a5_kuang"}
                                << QStringList{"Tie", "DragonOdd", "DragonBlack", "TigerEven", "TigerRed"};
        // The first digit decides alone whether the round is settled; flags behind a leading 0 are
        // ignored.
        QTest::newRow("lh open") << L << "01111" << false << ""
                                 << "" << T::Tie << C::None << QStringList{} << QStringList{};
    }
    void settle() {
        QFETCH(Game, game);
        QFETCH(QString, code);
        QFETCH(bool, settled);
        QFETCH(QString, letter);
        QFETCH(QString, winner);
        QFETCH(TraySide, tray);
        QFETCH(WinCue, cue);
        QFETCH(QStringList, sides);
        QFETCH(QStringList, spots);
        // The lt:: prefix is required, because inside this class the plain name settle finds the
        // test slot and hides the free function.
        const auto s = lt::settle(game, code);
        QCOMPARE(s.has_value(), settled);
        // An open round holds no value, and dereferencing the empty optional below would be
        // undefined behaviour.
        if (!settled) return;
        QCOMPARE(s->resultLetter, letter);
        QCOMPARE(s->winnerHighlight, winner);
        QCOMPARE(s->tray, tray);
        QCOMPARE(s->cue, cue);
        QCOMPARE(s->sideHighlights, sides);
        QCOMPARE(s->winningSpots, spots);
        QCOMPARE(s->bannerLabel("tw"), "rs_" + letter + "_tw");
    }

    void bannerSegments() {
        QCOMPARE(bannerSegment("cn"), QString("cn"));
        QCOMPARE(bannerSegment("tw"), QString("cn"));
        // Any language other than cn and tw falls back to the en banner, the empty string
        // included.
        for (const char* l : {"en", "kn", "vn", ""}) QCOMPARE(bannerSegment(l), QString("en"));
    }

    void winMessages_data() {
        QTest::addColumn<double>("winnings");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("colour");
        QTest::newRow("win") << 950.0 << "1000" << 1 << "#33FF00";
        QTest::newRow("small win") << 0.5 << "2000" << 1 << "#33FF00";
        // Zero winnings count as a returned stake only when the code says tie. The next row has
        // the same 0.0 after a banker win and is a loss.
        QTest::newRow("tie back") << 0.0 << "3000" << 3 << "#00CC00";
        QTest::newRow("zero after banker") << 0.0 << "1000" << 2 << "#FF0000";
        QTest::newRow("lose") << -100.0 << "3000" << 2 << "#FF0000";
        // NaN is neither above zero nor equal to it, so it must end in the losing branch even
        // after a tie.
        QTest::newRow("not a number") << std::nan("") << "3000" << 2 << "#FF0000";
    }
    void winMessages() {
        QFETCH(double, winnings);
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, colour);
        const WinMessage m = winMessage(winnings, code);
        QCOMPARE(m.kind, kind);
        QCOMPARE(m.colour, colour);
    }

    void yinTexts_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("lng");
        QTest::addColumn<QString>("text");  // "-" none
        QTest::newRow("cn win") << B << 1 << "cn"
                                << "您赢了";
        QTest::newRow("tw lose") << B << 2 << "tw"
                                 << "您輸了";
        QTest::newRow("cn lose") << L << 2 << "cn"
                                 << "您输了";
        QTest::newRow("en tie") << L << 3 << "en"
                                << "Tie";
        // Vietnamese depends on the game: Baccarat answers in English, Dragon Tiger has texts of
        // its own.
        QTest::newRow("vn bjl") << B << 1 << "vn"
                                << "You have won";
        QTest::newRow("vn lh win") << L << 1 << "vn"
                                   << "Bạn đã chiến thắng";
        QTest::newRow("vn lh lose") << L << 2 << "vn"
                                    << "Bạn đã mất";
        QTest::newRow("vn lh tie") << L << 3 << "vn"
                                   << "Hòa";
        // A language without a text and a kind outside 1 to 3 both give an empty optional rather
        // than an empty string.
        QTest::newRow("kn none") << B << 1 << "kn"
                                 << "-";
        QTest::newRow("bad kind") << B << 4 << "en"
                                  << "-";
    }
    void yinTexts() {
        QFETCH(Game, game);
        QFETCH(int, kind);
        QFETCH(QString, lng);
        QFETCH(QString, text);
        const auto t = yinCurrentText(game, kind, lng);
        QCOMPARE(t.has_value(), text != "-");
        // The presence check above has already failed the row if a text was expected, so this
        // guard only skips the rows that expect none.
        if (t) QCOMPARE(*t, text);
    }
};

// The macro defines main() without creating an application object, so nothing tested here may need
// one. The moc include must follow because the Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestCardAnswers)
#include "test_cardanswers.moc"
