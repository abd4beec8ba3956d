// Round bookkeeping: state changes, the idle kick, answers that overtake each other, the bet slip.
#include "tables/round/betslip.h"
#include "tables/round/roundstate.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <stdexcept>

using namespace lt;

namespace {

// "1,2,5" -> {1, 2, 5}
QList<int> ints(const QString& s) {
    // toInt gives 0 for a piece that is not a number, so a typing mistake in a row would silently
    // become state 0. Skipping empty parts makes empty text an empty list.
    QList<int> out;
    for (const QString& p : s.split(',', Qt::SkipEmptyParts)) out.append(p.toInt());
    return out;
}

// Each answer gives exactly one character, "-" when there is no action, so the nth character of an
// action string belongs to the nth id of its row.
QString actionText(std::optional<RoundState> s) {
    if (!s) return "-";
    switch (*s) {
    case RoundState::Betting: return "B";
    case RoundState::NoMoreBets: return "N";
    case RoundState::Vail: return "V";
    case RoundState::Result: return "R";
    }
    // Reached only by a value outside the four enumerators; no row expects "?", so such a value
    // fails the test.
    return "?";
}

// The order matters: pendingStakes, betRows and the lists of redrawn spots are compared in this
// order.
const QStringList kSpots{"Player", "Banker", "Tie", "Big", "Small", "Pd", "Bd"};

}  // namespace

// Each data-driven test replays a short script of events on a fresh object and gathers the
// reactions in one string, so a failed comparison shows the whole sequence and not just the first
// wrong step.
class TestRoundBook : public QObject {
    Q_OBJECT
private slots:
    // A sequence of state ids and the actions each answer runs.
    void stateChanges_data() {
        QTest::addColumn<QString>("ids");
        QTest::addColumn<QString>("actions");
        // Only a change of id acts. The ids 1,1,1 give "B--", 2,2 give "N-", 5,5 give "R-", and
        // the return to 1 opens betting again.
        QTest::newRow("a round") << "1,1,1,2,2,5,5,1"
                                 << "B--N-R-B";
        // State 4 runs no action but still replaces the remembered id, so the next 1 counts as a
        // new entry into Betting.
        QTest::newRow("1 4 1 opens twice") << "1,4,1"
                                           << "B-B";
        // After betting, state 3 gives no action either, yet it is stored, and the following 1
        // opens betting again.
        QTest::newRow("vail remembered") << "1,3,1"
                                         << "B-B";
        QTest::newRow("betting to result") << "1,5"
                                           << "BR";
        QTest::newRow("walk in at result") << "5,5,1"
                                           << "R-B";
        QTest::newRow("zero first does nothing") << "0,0,2"
                                                 << "--N";
        // Ids without a meaning, negative ones too, are passed over in silence and do not stop the
        // result state that follows from acting.
        QTest::newRow("unknown ids") << "6,7,-1,5"
                                     << "---R";
        QTest::newRow("back to zero and again") << "2,0,2"
                                                << "N-N";
    }
    void stateChanges() {
        QFETCH(QString, ids);
        QFETCH(QString, actions);
        RoundStateTracker t;
        QString got;
        for (int id : ints(ids)) {
            got += actionText(t.onState(id));
            // Both fields hold the latest id after every call, even when the id was unknown or
            // repeated and no action came back.
            QCOMPARE(t.state_id, id);
            QCOMPARE(t.old_state_id, id);
        }
        QCOMPARE(got, actions);
    }

    // Notices at successive entries into Betting; "s" marks a bet request sent before that entry.
    void idleKick_data() {
        QTest::addColumn<int>("warnAt");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QString>("notices");
        // With warnAt 4 the first three entries are silent, the fourth warns, and every later one
        // kicks until a bet is sent.
        QTest::newRow("baccarat") << 4 << "bbbbbbb"
                                  << "---WKKK";
        QTest::newRow("dragon tiger") << 5 << "bbbbbbb"
                                      << "----WKK";
        // Three entries are counted, then the bet clears them. The count starts over, so three
        // more silent entries pass before the fourth warns and the fifth kicks.
        QTest::newRow("bet resets") << 4 << "bbbsbbbbb"
                                    << "------WK";
        // A bet also clears the count after a kick: the warning comes back only at the fifth entry
        // following it.
        QTest::newRow("bet after kick") << 5 << "bbbbbbsbbbbb"
                                        << "----WK----W";
    }
    void idleKick() {
        QFETCH(int, warnAt);
        QFETCH(QString, entries);
        QFETCH(QString, notices);
        IdleKick k(warnAt);
        QString got;
        for (QChar c : entries) {
            if (c == u's') {
                k.betSent();
                QCOMPARE(k.killNum, 0);
                // A bet adds no character, so the notices string is shorter than the entries
                // string by the number of "s" marks.
                continue;
            }
            switch (k.enterBetting()) {
            case IdleKick::Notice::None: got += '-'; break;
            case IdleKick::Notice::Warning: got += 'W'; break;
            case IdleKick::Notice::Kick: got += 'K'; break;
            }
        }
        QCOMPARE(got, notices);
    }

    // Requests 1..n are sent; events are "a<k>" (answer of request k) and "f<k>" (its failure).
    void pollOrder_data() {
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("outcome");  // A applied, a dropped, F failure shown, f failure silent
        QTest::newRow("in order") << 3 << "a1 a2 a3"
                                  << "AAA";
        // Accepting request 2 makes request 1 stale, so its late answer is dropped; request 3 is
        // newer than 2 and is applied.
        QTest::newRow("older after newer") << 3 << "a2 a1 a3"
                                           << "AaA";
        // Once answer 3 is applied, failures of requests 1 and 2 no longer matter to the player
        // and are not shown.
        QTest::newRow("old failure silent") << 3 << "a3 f1 f2"
                                            << "Aff";
        // Request 2 is newer than the last applied answer, 1, so its failure counts. It does not
        // keep answer 3 from being applied.
        QTest::newRow("newer failure shows") << 3 << "a1 f2 a3"
                                             << "AFA";
        QTest::newRow("failure does not block") << 2 << "f1 a2"
                                                << "FA";
        // A ticket must be strictly newer than the last accepted one, so the same answer cannot be
        // applied twice.
        QTest::newRow("duplicate answer") << 2 << "a2 a2"
                                          << "Aa";
    }
    void pollOrder() {
        QFETCH(int, sent);
        QFETCH(QString, events);
        QFETCH(QString, outcome);
        RequestOrder order;
        QList<RequestOrder::Ticket> tickets;
        // All tickets are drawn before the first event. Their order is the sending order, whatever
        // order the answers come in.
        for (int i = 0; i < sent; ++i) tickets.append(order.sent());
        QString got;
        for (const QString& e : events.split(' ')) {
            // Events number requests from 1 and the list starts at 0, so "a1" takes the ticket at
            // index 0.
            const RequestOrder::Ticket t = tickets.at(e.mid(1).toInt() - 1);
            if (e.startsWith('a'))
                got += order.accept(t) ? 'A' : 'a';
            else
                got += order.failureCounts(t) ? 'F' : 'f';
        }
        QCOMPARE(got, outcome);
    }

    // A confirmed-bets answer whose request left before the last accepted bet answer changes nothing.
    void answerAfterEvent() {
        AnswerAfter gate;
        // Asking counts() does not use up a ticket; it stays good until the next event, which
        // outdates every ticket handed out before it.
        const auto early = gate.sent();
        QVERIFY(gate.counts(early));
        gate.event();  // a bet answer is applied
        QVERIFY(!gate.counts(early));
        const auto late = gate.sent();
        QVERIFY(gate.counts(late));
        gate.event();
        QVERIFY(!gate.counts(late));
    }

    // Countdown ticks from the seconds given: what each tick shows and plays.
    void countdown_data() {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("states");  // state_id at each tick
        QTest::addColumn<QString>("ticks");  // shown value, R ten-seconds cue, d tick, E ended, - not running
        // The first tick already takes one off, so 12 shows 11. The cue sounds at 10, the tick
        // sound from 9 down to 1, the twelfth tick ends at 0, and the thirteenth finds the
        // countdown stopped.
        QTest::newRow("from 12") << 12 << "1,1,1,1,1,1,1,1,1,1,1,1,1"
                                 << "11 10R 9d 8d 7d 6d 5d 4d 3d 2d 1d 0E -";
        // The tick's own step (cue at 10) comes before the end test.
        QTest::newRow("state leaves betting") << 12 << "1,2,1"
                                              << "11 0RE -";
        // The second tick steps from 6 to 5 and earns its tick sound, then state 5 ends the
        // countdown, so 0 is shown together with the sound.
        QTest::newRow("state leaves at 5") << 7 << "1,5"
                                           << "6d 0dE";
        QTest::newRow("from 1") << 1 << "1,1"
                                << "0E -";
        // Starting at 0 still gives one tick that reports the end, and the value shown stays at 0
        // rather than going negative.
        QTest::newRow("from 0") << 0 << "1"
                                << "0E";
        QTest::newRow("leaves at ten") << 11 << "2"
                                       << "0RE";
    }
    void countdown() {
        QFETCH(int, seconds);
        QFETCH(QString, states);
        QFETCH(QString, ticks);
        Countdown c;
        // A countdown that was never started must ignore ticks even in the betting state.
        QVERIFY(!c.tick(1).ran);
        c.start(seconds);
        QCOMPARE(c.realTime, seconds);
        QStringList got;
        for (int st : ints(states)) {
            const Countdown::Tick t = c.tick(st);
            if (!t.ran) {
                got.append("-");
                continue;
            }
            QString s = QString::number(t.shown);
            if (t.tenLeft) s += 'R';
            if (t.dong) s += 'd';
            if (t.ended) s += 'E';
            got.append(s);
            QCOMPARE(c.txtTime, t.shown);
            // The running time and the shown time stay equal, and an ending tick sets the running
            // time to 0, even when it is cut short at 5 or 10.
            QCOMPARE(c.realTime, t.ended ? 0 : t.shown);
        }
        QCOMPARE(got.join(' '), ticks);
        // Every row ticks until its end is reported, so the running flag must be down by now.
        QVERIFY(!c.timeFlag);
    }

    // The dragon-tiger poll: 12 frames after each reopening, nothing while a request is out.
    void pollGate() {
        PollGate g;
        int frames = 0;
        while (!g.frame()) ++frames;
        QCOMPARE(frames, 11);  // the 12th frame sends
        // The frame that sends also closes the gate by itself, so no second request can go out
        // before reopen().
        QVERIFY(!g.stateComplotFlag);
        for (int i = 0; i < 100; ++i) QVERIFY(!g.frame());  // waits for the answer
        g.reopen();
        // Reopening starts a full new wait. The 100 frames spent while closed do not count towards
        // it, so again the 12th frame sends.
        for (int i = 0; i < 11; ++i) QVERIFY(!g.frame());
        QVERIFY(g.frame());
        g.closeForGood();
        g.reopen();  // a late failure of another request cannot reopen it
        for (int i = 0; i < 100; ++i) QVERIFY(!g.frame());
        QVERIFY(g.closedForGood());
    }

    // Settlement waits for this round's ids and confirmed bets sent with them.
    void settlementGate_data() {
        QTest::addColumn<QString>("events");  // o open betting, i<x>/<b> ids, c<x>/<b>/<total> bets
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("winnings");
        // Being ready takes both ids and confirmed bets, and the bets must carry the same two ids
        // as the current round.
        QTest::newRow("nothing") << "" << false << false;
        QTest::newRow("ids only") << "i3/7" << false << false;
        QTest::newRow("bets only") << "c3/7/100" << false << false;
        QTest::newRow("ids then bets") << "i3/7 c3/7/100" << true << true;
        // A round without a stake can still settle, but there are no winnings to ask for, so only
        // the second flag stays false.
        QTest::newRow("no stake") << "i3/7 c3/7/0" << true << false;
        QTest::newRow("bets of another round") << "i3/7 c3/6/100" << false << false;
        QTest::newRow("betting opens") << "i3/7 c3/7/100 o" << false << false;
        // Opening betting ends readiness, and the new ids 3/8 do not match the bets held from 3/7.
        // Only bets sent with 3/8 settle the next round.
        QTest::newRow("next round") << "i3/7 c3/7/100 o i3/8" << false << false;
        QTest::newRow("next round settled") << "i3/7 c3/7/100 o i3/8 c3/8/50" << true << true;
        // Receiving the same ids again is no new round, so the bets already confirmed for it must
        // survive.
        QTest::newRow("refresh keeps bets") << "i3/7 c3/7/100 i3/7" << true << true;
        QTest::newRow("new shoe drops bets") << "i3/7 c3/7/100 i4/1" << false << false;
        // The zero ids of both events match each other, but they do not name a round, so a plain
        // equality test would not be enough.
        QTest::newRow("no shoe yet") << "i0/0 c0/0/100" << false << false;
    }
    void settlementGate() {
        QFETCH(QString, events);
        QFETCH(bool, ready);
        QFETCH(bool, winnings);
        SettlementGate g;
        for (const QString& e : events.split(' ', Qt::SkipEmptyParts)) {
            // For "o" the rest is empty and the list holds one empty string, which that branch
            // does not read. The other events need all their numbers, or the indexing below fails.
            const QStringList p = e.mid(1).split('/');
            if (e[0] == 'o')
                g.bettingOpened();
            else if (e[0] == 'i')
                g.roundIds(p[0].toInt(), p[1].toInt());
            else
                g.confirmedBets(p[0].toInt(), p[1].toInt(), p[2].toDouble());
        }
        QCOMPARE(g.ready(), ready);
        QCOMPARE(g.asksWinnings(), winnings);
    }

    void slipTotals() {
        BetSlip slip(kSpots);
        slip.setConfirmed([](const QString& s) { return s == "Player" ? 100 : s == "Tie" ? 50 : 0; });
        // On a fresh slip a confirmed stake also becomes the spot's amount, as amount always
        // includes what is confirmed.
        QCOMPARE(slip.amount("Player"), 100);
        QCOMPARE(slip.confirmed("Player"), 100);
        slip.setAmount("Player", 300);
        slip.setAmount("Pd", 20);
        // Player 300, Tie 50 and Pd 20 make 370. Of these 100 and 50 are confirmed, which leaves
        // 200 on Player and 20 on Pd, 220 in all, as pending.
        QCOMPARE(slip.total(), qint64(370));
        QCOMPARE(slip.confirmedTotal(), qint64(150));
        QCOMPARE(slip.pendingTotal(), qint64(220));
        QCOMPARE(slip.pending("Player"), qint64(200));
        // One entry per spot asked for, in the order asked. Tie gives 0 because its 50 is already
        // confirmed.
        QCOMPARE(slip.pendingStakes(kSpots), (QList<int>{200, 0, 0, 0, 0, 20, 0}));
        // Sums do not overflow 32 bits.
        slip.setAmount("Banker", std::numeric_limits<int>::max());
        slip.setAmount("Big", std::numeric_limits<int>::max());
        // The two largest ints plus 370 make 4294967664, which fits only in a 64-bit sum.
        QCOMPARE(slip.total(), qint64(370) + 2 * qint64(std::numeric_limits<int>::max()));
    }

    void slipUnknownSpotThrows() {
        BetSlip slip(kSpots);
        // An unknown name must throw for reads and writes alike, and not quietly create a spot or
        // return 0.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, slip.amount("Dragon"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, slip.setAmount("Dragon", 1));
        // A throwing lookup in an answer changes nothing.
        slip.setAmount("Tie", 70);
        // Spots before "Small" may already have been answered with 5 when the lookup throws.
        // Player staying at 0 and Tie at 70 shows that no part of the answer was stored.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, slip.setConfirmed([](const QString& s) -> int {
            if (s == "Small") throw std::out_of_range("x");
            return 5;
        }));
        QCOMPARE(slip.amount("Player"), 0);
        QCOMPARE(slip.amount("Tie"), 70);
    }

    // Cancel keeps the confirmed stakes; cancel-one changes only a spot with pending chips.
    void slipPutBack() {
        BetSlip slip(kSpots);
        slip.setConfirmed([](const QString& s) { return s == "Banker" ? 400 : 0; });
        slip.setAmount("Banker", 900);
        slip.setAmount("Tie", 100);
        // The result tells whether anything was taken back: Player has no chips, so false, while
        // Tie gives up its 100. Banker is not touched by either call.
        QVERIFY(!slip.re_tip_one("Player"));
        QVERIFY(slip.re_tip_one("Tie"));
        QCOMPARE(slip.amount("Tie"), 0);
        QCOMPARE(slip.amount("Banker"), 900);
        QCOMPARE(slip.re_tip(), kSpots);  // every spot is redrawn
        // Of the 900 on Banker 400 was confirmed, so only the 500 pending chips are taken back.
        QCOMPARE(slip.amount("Banker"), 400);
        QCOMPARE(slip.pendingTotal(), qint64(0));
        QCOMPARE(slip.re_tip(), kSpots);  // nothing pending: still every spot, nothing changes
        QCOMPARE(slip.amount("Banker"), 400);
    }

    // An answer sets the confirmed amounts; chips placed while it was out stay pending on top, and a
    // bet answer takes over the stakes its bet sent.
    void slipAnswerKeepsPending_data() {
        QTest::addColumn<bool>("sendFirst");
        QTest::addColumn<int>("placedAfter");  // chips added to Player while the answer was out
        QTest::addColumn<bool>("betAnswer");
        QTest::addColumn<int>("player");  // Player's amount after an answer confirming 300 on it
        // New amount is confirmed plus what is still pending. The 300 placed were never sent, so
        // they stay on top of the confirmed 300 and make 600.
        QTest::newRow("confirmed-bets answer keeps pending") << false << 0 << false << 600;
        QTest::newRow("bet answer takes what it sent") << true << 0 << true << 300;
        // 350 is pending and 300 of it was sent. The answer takes over those 300, and the later 50
        // stays on top of the confirmed 300.
        QTest::newRow("bet answer keeps later chips") << true << 50 << true << 350;
        // This kind of answer does not settle the bet that is out, so all 350 stay pending and the
        // amount becomes 650 until the bet's own answer comes.
        QTest::newRow("confirmed-bets answer while a bet is out") << true << 50 << false << 650;
    }
    void slipAnswerKeepsPending() {
        QFETCH(bool, sendFirst);
        QFETCH(int, placedAfter);
        QFETCH(bool, betAnswer);
        QFETCH(int, player);
        BetSlip slip(kSpots);
        slip.setAmount("Player", 300);
        // markSent records the stakes pending at this moment. It has to run before the next
        // setAmount, or the later chips would count as sent too.
        if (sendFirst) slip.markSent();
        slip.setAmount("Player", 300 + placedAfter);
        const auto kind = betAnswer ? BetSlip::Answer::Bet : BetSlip::Answer::ConfirmedBets;
        const QStringList changed = slip.setConfirmed(
            [](const QString& s) { return s == "Player" ? 300
                                          : s == "Tie"  ? 10
                                                        : 0; }, kind);
        QCOMPARE(slip.confirmed("Player"), 300);
        QCOMPARE(slip.amount("Player"), player);
        QCOMPARE(slip.amount("Tie"), 10);
        // The returned list names a spot only if its amount moved. With 50 added and a bet answer,
        // Player was 350 and stays 350, so it is left out.
        QCOMPARE(changed.contains("Player"), player != 300 + placedAfter);
        QVERIFY(changed.contains("Tie"));
        // A later bet answer no longer counts the first bet's stakes.
        slip.setConfirmed([](const QString& s) { return s == "Player" ? 300 : 0; }, BetSlip::Answer::Bet);
        // If the bet was still out, this answer takes its 300 from the 350 pending and leaves 300
        // + 50. In the other rows no sent stakes are left, so the amount stays as it was.
        QCOMPARE(slip.amount("Player"), betAnswer || !sendFirst ? player : 300 + placedAfter);
    }

    // A partial answer keeps the confirmed amounts of the spots it does not name; re_tip forgets a sent bet.
    void slipPartialAnswer() {
        BetSlip slip(kSpots);
        slip.setConfirmed([](const QString& s) { return s == "Tie" ? 40 : s == "Pd" ? 20 : 0; });
        slip.setAmount("Tie", 90);
        slip.setAmount("Player", 100);
        // Sent at this point are 100 on Player and 50 on Tie, which is its 90 less the confirmed
        // 40.
        slip.markSent();
        slip.setAmount("Player", 110);
        slip.setConfirmedWhereNamed(
            [](const QString& s) -> std::optional<int> {
                if (s == "Player") return 100;
                return std::nullopt;
            },
            BetSlip::Answer::Bet);
        // Player has 110 pending, the answer takes over the 100 sent, and the remaining 10 sits on
        // the newly confirmed 100.
        QCOMPARE(slip.amount("Player"), 110);
        QCOMPARE(slip.confirmed("Player"), 100);
        QCOMPARE(slip.confirmed("Tie"), 40);  // not named: kept, and the stake it sent is dropped
        QCOMPARE(slip.amount("Tie"), 40);
        QCOMPARE(slip.amount("Pd"), 20);
        slip.setAmount("Tie", 70);
        slip.markSent();
        // Putting the chips back must also forget the 30 just sent on Tie. Otherwise the next bet
        // answer would subtract it from the 20 placed afterwards, and Tie would fall to 40 instead
        // of staying at 60.
        slip.re_tip();
        slip.setAmount("Tie", 60);
        slip.setConfirmed([](const QString& s) { return s == "Tie" ? 40 : 0; }, BetSlip::Answer::Bet);
        QCOMPARE(slip.amount("Tie"), 60);
    }

    // Repeat: memory, group maximum and confirmed amount -> the spot's new amount.
    void slipRepeat_data() {
        QTest::addColumn<int>("memory");
        QTest::addColumn<double>("up");
        QTest::addColumn<int>("confirmed");
        QTest::addColumn<int>("amount");
        QTest::newRow("plain") << 500 << 1000.0 << 0 << 500;
        QTest::newRow("nothing remembered") << 0 << 1000.0 << 0 << 0;
        QTest::newRow("above the maximum") << 5000 << 1000.0 << 0 << 1000;
        // The maximum is cut down to a whole stake, never rounded up, so 999.9 allows 999 and not
        // 1000.
        QTest::newRow("fractional maximum") << 5000 << 999.9 << 0 << 999;
        QTest::newRow("below confirmed") << 100 << 1000.0 << 300 << 300;
        // The maximum is applied first, 900 down to 200, then the confirmed 300 lifts it again. A
        // stake already confirmed cannot be reduced by repeating.
        QTest::newRow("maximum below confirmed") << 900 << 200.0 << 300 << 300;
        // Without a usable maximum nothing is repeated, and the spot falls back to its confirmed
        // 40, not to the remembered 500.
        QTest::newRow("maximum not a number") << 500 << std::nan("") << 40 << 40;
        QTest::newRow("equal to maximum") << 1000 << 1000.0 << 0 << 1000;
    }
    void slipRepeat() {
        QFETCH(int, memory);
        QFETCH(double, up);
        QFETCH(int, confirmed);
        QFETCH(int, amount);
        BetSlip slip(kSpots);
        slip.setConfirmed([&](const QString& s) { return s == "Tie" ? confirmed : 0; });
        slip.setAmount("Player", 77);  // pending chips are replaced, not added to
        const QStringList redrawn =
            slip.re_tip_tmp([&](const QString& s) { return s == "Tie" ? memory : 0; },
                            [&](const QString& s) { return s == "Tie" ? up : 1000.0; });
        QCOMPARE(redrawn, kSpots);
        QCOMPARE(slip.amount("Tie"), amount);
        QCOMPARE(slip.amount("Player"), 0);
        // No mix of memory and maximum may bring an amount below the confirmed one, as pending
        // would then be negative.
        QVERIFY(slip.pending("Tie") >= 0);
    }

    void slipRowsAndMemory() {
        BetSlip slip(kSpots);
        slip.setConfirmed([](const QString& s) { return s == "Bd" ? 20 : s == "Banker" ? 300 : 0; });
        slip.setAmount("Tie", 50);
        // Rows hold confirmed stakes only, in spot order and without zero spots, so the pending 50
        // on Tie does not appear.
        QCOMPARE(slip.betRows(), (QList<SlipRow>{{"Banker", 300}, {"Bd", 20}}));
        const QHash<QString, int> m = slip.wholeAmounts();
        QCOMPARE(m.value("Banker"), 300);
        QCOMPARE(m.value("Tie"), 50);
        // The memory takes whole amounts, pending chips included, and has an entry for every spot,
        // also those at 0.
        QCOMPARE(m.size(), kSpots.size());
    }

    void stakeCut_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("stake");
        QTest::newRow("fraction") << 300.5 << 300;
        // The fraction is cut towards zero, so -2.5 gives -2 and not -3.
        QTest::newRow("negative") << -2.5 << -2;
        QTest::newRow("nan") << std::nan("") << 0;
        // Converting a double outside the int range is undefined in C++, so large values are held
        // at the nearest limit and NaN becomes 0.
        QTest::newRow("huge") << 1e12 << std::numeric_limits<int>::max();
        QTest::newRow("infinity") << -std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<int>::min();
    }
    void stakeCut() {
        QFETCH(double, value);
        QFETCH(int, stake);
        QCOMPARE(stakeOf(value), stake);
    }
};

QTEST_APPLESS_MAIN(TestRoundBook)
#include "test_roundbook.moc"
