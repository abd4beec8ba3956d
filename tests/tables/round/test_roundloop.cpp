// The round loop on the manual clock: one table of (table form, events) -> the calls the screen gets.
#include "platform/clock/frameclock.h"
#include "tables/round/roundloop.h"

#include <QtTest>
#include <deque>
#include <memory>

using namespace lt;

namespace {

// The four table forms as the catalogue gives them.
RoundLoopConfig form(const QString& name) {
    // A name that matches none of the three gives SicBo, so a misspelt table in a row would run
    // the sic bo form without complaint.
    const Game g = name == "baccarat"      ? Game::Baccarat
                   : name == "dragontiger" ? Game::DragonTiger
                   : name == "roulette"    ? Game::Roulette
                                           : Game::SicBo;
    return roundLoopConfig(gameFacts(g));
}

// "ok#<state>#<seconds>#<result>#", result "0" while there is none; "no"; "ok#" lacks the fields.
RoundStateReading readState(const QString& text) {
    RoundStateReading r;
    // Tested before the ok check, so that a refusal gets a kind of its own and does not depend on
    // what answer::accepted makes of it.
    if (text == "no") {
        r.kind = RoundStateReading::Kind::Refused;
        return r;
    }
    const auto f = answer::accepted(text, kHash);
    if (!f) {
        r.error = "not ok";
        return r;
    }
    // Index 0 is the ok itself, so four entries are the least that let at(1) to at(3) be read.
    // "ok#" has fewer and becomes Broken, which the loop reports as a failed poll, while the
    // unreadable text above only sets an error.
    if (f->size() < 4) {
        r.kind = RoundStateReading::Kind::Broken;
        r.error = "short";
        return r;
    }
    r.kind = RoundStateReading::Kind::Accepted;
    r.stateId = f->at(1).toInt();
    r.secondsText = f->at(2);
    r.seconds = f->at(2).toInt();
    // The text is compared, not a number: whatever differs from "0" counts as a result, 17 as much
    // as 1000.
    r.hasResult = f->at(3) != "0";
    return r;
}

// "ok#<shoe>#<round>#", or "ok#<round>#" at tables without a shoe id.
Parsed<RoundIds> readIds(const QString& text) {
    const auto f = answer::accepted(text, kHash);
    if (!f || f->size() < 2) return ParseError{"not ok"};
    RoundIds ids;
    // The number of fields chooses the form. ok#7#3# gives shoe 7 and round 3; ok#4# gives round 4
    // with xhid left at its default. This needs the empty text after the last # not to count as a
    // field, or 4 would be taken for the shoe.
    if (f->size() >= 3) {
        ids.xhid = f->at(1).toInt();
        ids.blid = f->at(2).toInt();
    } else {
        ids.blid = f->at(1).toInt();
    }
    return ids;
}

// Writes every call the screen gets as a short word.
struct Recorder : RoundHooks {
    QStringList log;
    // Requests still waiting, oldest in front. Nothing answers by itself: calls() takes one from
    // either end, which is how a row makes answers arrive late or out of order.
    std::deque<RoundReply> states, ids;
    bool settleRefuses = false;

    void postState(RoundReply r) override {
        log << "S";
        states.push_back(std::move(r));
    }
    void postRoundIds(RoundReply r) override {
        log << "I";
        ids.push_back(std::move(r));
    }
    void bettingOpened(const RoundStateReading& r) override { log << "B" + r.secondsText; }
    void noMoreBets(const RoundStateReading&) override { log << "N"; }
    void result(const RoundStateReading&) override { log << "R"; }
    void tick(const Countdown::Tick& t) override {
        // The marks keep the order ! d e, so a last tick with sound reads t0de and a silent one
        // t0e.
        log << "t" + QString::number(t.shown) + (t.tenLeft ? "!" : "") + (t.dong ? "d" : "") +
                   (t.ended ? "e" : "");
    }
    void idleWarning() override { log << "warn"; }
    void idleKick() override { log << "kick"; }
    void roundIds(const RoundIds& i, bool newShoe) override {
        log << QString("ids%1/%2").arg(i.xhid).arg(i.blid) + (newShoe ? "+" : "");
    }
    // Logs before it answers, so a refused call shows too. False tells the loop that the
    // settlement is still to be done.
    bool settlementReady(const SettlementCall& c) override {
        log << "settle" + QString::number(c.stateId) + (c.asksWinnings ? "w" : "");
        return !settleRefuses;
    }
    void pollFailed(const QString&) override { log << "fail"; }
    void refused() override { log << "no"; }
};

}  // namespace

// Drives RoundLoop with time moved by hand. The log is compared as one string, so the order of the
// calls counts as much as the calls themselves.
class TestRoundLoop : public QObject {
    Q_OBJECT
private slots:
    // The clock is one shared instance. In manual mode the rows move it with stepFrames and
    // advanceMs, so edges such as 1999 and 2000 ms can be hit exactly.
    void initTestCase() { FrameClock::instance().setManual(true); }
    // Runs before each data row, not once per test function: the clock outlives the loops, and a
    // row must not start with what an earlier one left on it.
    void init() { FrameClock::instance().clear(); }

    // Events, space separated: f<n> frames, m<n> ms; s<text> answers the oldest state request, S<text>
    // the newest; x fails the oldest with an HTTP status, t without one; i<text> answers the oldest
    // round-id request, I<text> the newest; c<shoe>,<round>,<total> a confirmed-bets answer; b a bet request;
    // r the screen cannot settle yet; | marks the time in the calls. The calls: S and I requests, B<seconds>
    // N R state actions, t<shown> with ! (ten left) d (tick sound) e (ended), warn, kick, ids<shoe>/<round>
    // (+ a new shoe), settle<state> (w: winnings asked), fail, no.
    void calls_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("events");
        QTest::addColumn<QString>("calls");

        // Polls by policy.
        QTest::newRow("baccarat polls every 2000 ms, answered or not") << "baccarat"
                                                                       << "m1999 | m1 m2000 m2000"
                                                                       << "I | S S S";
        // The requests of 2000 and 4000 ms are both open. The newer is answered first and gives N;
        // the older then brings state 1, which would log B9, but it has been overtaken and is
        // dropped.
        QTest::newRow("baccarat applies answers in request order") << "baccarat"
                                                                   << "m4000 Sok#2#0#0# sok#1#9#0#"
                                                                   << "I S S N";
        QTest::newRow("baccarat: a failure of an overtaken request shows nothing") << "baccarat"
                                                                                   << "m4000 Sok#1#5#0# x"
                                                                                   << "I S S B5 I";
        // The 30 frames without an answer bring no poll: the 12 frames are counted from the
        // answer, not from the request.
        QTest::newRow("dragon tiger polls 12 frames after each answer") << "dragontiger"
                                                                        << "f11 | f1 f30 sok#0#0#0# f11 | f1"
                                                                        << "I | S | S";
        QTest::newRow("dragon tiger: a failure opens the gate, and its notice") << "dragontiger"
                                                                                << "f12 t f12 x f12"
                                                                                << "I S fail S fail S";
        // No fail is logged for bad, but the wait for the answer has to end all the same, or this
        // table would not poll again.
        QTest::newRow("dragon tiger: an unreadable answer opens the gate") << "dragontiger"
                                                                           << "f12 sbad f12"
                                                                           << "I S S";
        // The short wait of 7 frames holds for the first poll; after the answer it takes 12, as
        // the second mark shows.
        QTest::newRow("sic bo's first poll on the 7th frame") << "sicbo"
                                                              << "f6 | f1 f11 sok#0#0#0# f11 | f1"
                                                              << "I | S | S";
        QTest::newRow("sic bo: a status failure shows the notice, the poll goes on") << "sicbo"
                                                                                     << "f7 x f12"
                                                                                     << "I S fail S";
        QTest::newRow("sic bo: a failure without a status shows the notice, the poll goes on")
            << "sicbo"
            << "f7 t f12"
            << "I S fail S";
        QTest::newRow("sic bo: an unreadable answer changes nothing, the poll goes on") << "sicbo"
                                                                                        << "f7 sbad f12"
                                                                                        << "I S S";
        QTest::newRow("roulette polls every 24 frames, answered or not") << "roulette"
                                                                         << "f23 | f1 f23 | f1 f24"
                                                                         << "I | S | S S";
        QTest::newRow("roulette applies answers in request order") << "roulette"
                                                                   << "f48 Sok#2#0#0# sok#1#9#0#"
                                                                   << "I S S N";
        QTest::newRow("a broken accepted answer is a failed poll, shown once per run")
            << "baccarat"
            << "m2000 sok# m2000 sok#0#0#0#"
            << "I S fail S";

        // State actions.
        QTest::newRow("a round: betting asks for the round ids")
            << "dragontiger"
            << "f12 sok#1#30#0# f12 sok#1#29#0# f12 sok#2#0#0# f12 sok#5#0#1000#"
            << "I S B30 I t29 S t28 S N S R";
        // This table starts in state 1 already (see initialState), so comparing the old state with
        // the new would miss the opening. The first answer has to give B20 and the id request
        // nonetheless.
        QTest::newRow("the first answer in state 1 opens betting at roulette") << "roulette"
                                                                               << "f24 sok#1#20#100#"
                                                                               << "I S B20 I";

        // Countdown in ms, in frames, with its tick range.
        QTest::newRow("card countdown: cue at 10, ticks 9 to 1, ends at 0")
            << "baccarat"
            << "m2000 sok#1#11#0# m850 m850 m7650 m850"
            << "I S B11 I t10! t9d S t8d t7d t6d S t5d t4d S t3d t2d S t1d t0e S";
        // Leaving state 1 for 3 does not silence the countdown on the spot: the next tick jumps
        // from 19 to 0 and carries the end mark.
        QTest::newRow("card countdown ends once the state leaves betting")
            << "dragontiger"
            << "f12 sok#1#20#0# f12 sok#3#0#0# m950"
            << "I S B20 I t19 S t0e";
        QTest::newRow("roulette ticks below 10, 0 and below too") << "roulette"
                                                                  << "f24 sok#1#0#100# m1000"
                                                                  << "I S B0 I t0de";
        // The refusal ends the polling but not the countdown: 3 is showing when it arrives, then
        // 2, 1 and 0 follow 1000 ms apart, and the last 100 frames add nothing.
        QTest::newRow("roulette: after no a running countdown runs out")
            << "roulette"
            << "f24 sok#1#5#100# f24 sno m1000 m1000 m1000 f100"
            << "I S B5 I t4d t3d S no t2d t1d t0de";
        // The one S falls between the ticks because the next poll is due 12 frames after the
        // answer; it then stays unanswered, so no further poll follows.
        QTest::newRow("sic bo counts a second every 11 frames, ticks 9 to 0")
            << "sicbo"
            << "f7 sok#1#2#0# f10 f1 f11 f11"
            << "I S B2 I t1d S t0de";
        QTest::newRow("sic bo: after no the countdown stops where it stands")
            << "sicbo"
            << "f7 sok#1#5#0# f11 f1 sno f100"
            << "I S B5 I t4d S no";
        // The expected ticks follow an 850 ms beat counted from the loop's start, not from the
        // opening. Betting opens at 2000 ms, so 4 and 3 come at 2550 and 3400, the refusal at
        // 4000, and 2, 1 and 0 at 4250, 5100 and 5950. For the same reason a betting opened at
        // 10000 ms in the warning row below gets three ticks before the next poll (10200, 11050,
        // 11900), the others two.
        QTest::newRow("card tables: after no the countdown still runs out")
            << "baccarat"
            << "m2000 sok#1#5#0# m2000 sno m1000 m10000"
            << "I S B5 I t4d t3d S no t2d t1d t0e";
        // State 2 ends the ticks at once without a closing t0e, unlike the move from betting to
        // state 3 above.
        QTest::newRow("NoMoreBets stops the countdown") << "baccarat"
                                                        << "m2000 sok#1#30#0# m850 m1150 sok#2#0#0# m5000"
                                                        << "I S B30 I t29 t28 S N S S";

        // Idle kick.
        QTest::newRow("baccarat warns at the 4th betting without a bet, kicks from the 5th")
            << "baccarat"
            << "m2000 sok#1#9#0# m2000 sok#2#0#0# m2000 sok#1#9#0# m2000 sok#2#0#0# m2000 sok#1#9#0# m2000 "
               "sok#2#0#0# m2000 sok#1#9#0# m2000 sok#2#0#0# m2000 sok#1#9#0#"
            << "I S B9 I t8d t7d S N S B9 I t8d t7d S N S B9 I t8d t7d t6d S N S B9 I warn t8d t7d S N S B9 "
               "I kick";
        // Betting opens four times, twice before b and twice after. The fourth shows no warn
        // because it is just the second of the new count.
        QTest::newRow("a bet request starts the count again")
            << "roulette"
            << "f24 sok#2#0#100# f24 sok#1#9#100# f24 sok#2#0#100# f24 sok#1#9#100# f24 sok#2#0#100# b "
               "f24 sok#1#9#100# f24 sok#2#0#100# f24 sok#1#9#100#"
            << "I S N S B9 I t8d t7d S N S B9 I t8d t7d S N S B9 I t8d t7d S N S B9 I";

        // Round ids.
        QTest::newRow("round ids: a new shoe, the same shoe, round 0")
            << "baccarat"
            << "iok#7#3# m2000 sok#1#9#0# iok#7#4# m2000 sok#2#0#0# m2000 sok#1#9#0# iok#8#0#"
            << "I ids7/3+ S B9 I ids7/4 t8d t7d S N S B9 I ids8/0+";
        // State 5 gives R even with result 0. The state poll is left unanswered and stays silent
        // after one S, so the marks enclose the id requests alone.
        QTest::newRow("card tables ask for the round ids every 240 frames after a result")
            << "dragontiger"
            << "f12 sok#5#0#0# f239 | f1 f239 | f1"
            << "I S R S | I | I";

        // Settlement, both gate forms.
        QTest::newRow("shoe and round: settles once this round's ids and bets are in, winnings asked")
            << "dragontiger"
            << "iok#7#3# f12 sok#1#9#0# iok#7#4# c7,3,100 f12 sok#5#0#1# f36 c7,4,100 f35 | f1 f36"
            << "I ids7/3+ S B9 I ids7/4 t8d S R S | settle5w";
        QTest::newRow("shoe and round: a total of 0 asks no winnings") << "dragontiger"
                                                                       << "iok#7#3# c7,3,0 f12 sok#5#0#1# f36"
                                                                       << "I ids7/3+ S R S settle5";
        // Ids and bets match from the beginning; what the first attempt, 36 frames after R, lacks
        // is the result. The later answer gives no second R but lets a following attempt settle.
        QTest::newRow("shoe and round: no result yet, the attempts go on")
            << "dragontiger"
            << "iok#7#3# c7,3,5 f12 sok#5#0#0# f36 f12 sok#5#0#1# f36"
            << "I ids7/3+ S R S S settle5w";
        // c0,0,5 belongs to round 0 and cannot settle round 4; the call waits for c0,4,5. The shoe
        // is 0 on both sides, as this table sends none.
        QTest::newRow("round only: round 0 waits, the round's bets settle it")
            << "sicbo"
            << "iok#0# c0,0,5 f7 sok#1#9#0# iok#4# f12 sok#5#0#123# f24 c0,4,5 f24"
            << "I ids0/0 S B9 I ids0/4 t8d S R S settle5w";
        // The attempt is due 36 frames after R, and by then the state is 3. The call carries the
        // state of that moment, hence settle3 and not settle5.
        QTest::newRow("round only: settles after the state moved on")
            << "roulette"
            << "iok#4# c0,4,0 f24 sok#5#0#17# f24 sok#3#0#17# f24"
            << "I ids0/4 S R S settle3 S";
        // The id request sent at the opening stays unanswered. If round 4 and its bets outlived
        // the opening, the attempt would settle the new round with the old round's bets.
        QTest::newRow("betting forgets the round's ids and bets")
            << "roulette"
            << "iok#4# c0,4,5 f24 sok#1#9#100# f24 sok#5#0#17# f36"
            << "I ids0/4 S B9 I t8d t7d S R S";
        // The attempts come 36 and 72 frames after R. The second repeats the call in full, so a
        // refused settlement does not count as done.
        QTest::newRow("a screen that cannot settle yet is asked again")
            << "roulette"
            << "iok#4# c0,4,5 f24 sok#5#0#17# r f36 f36"
            << "I ids0/4 S R S settle5w S S settle5w";

        // No.
        QTest::newRow("no stops the baccarat poll for good") << "baccarat"
                                                             << "m2000 sno m10000"
                                                             << "I S no";
        // The refusal comes 12 frames after R, before the attempt due at 36, which must not follow
        // although ids, bets and result are all in.
        QTest::newRow("no stops the settlement attempts") << "dragontiger"
                                                          << "iok#7#3# c7,3,5 f12 sok#5#0#1# f12 sno f100"
                                                          << "I ids7/3+ S R S no";
        // Two id requests are open, one from the start and one from the opening. Once the newer
        // has given round 5, the older answer would set the round back to 4.
        QTest::newRow("round ids answered out of order: the newer stays") << "roulette"
                                                                          << "f24 sok#1#20#0# Iok#5# iok#4#"
                                                                          << "I S B20 I ids0/5";
        QTest::newRow("answers after no change nothing") << "baccarat"
                                                         << "m6000 Sno sok#1#9#0# x"
                                                         << "I S S S no";
    }
    // Feeds the events one by one to a fresh loop, so time, answers and bets interleave just as
    // written. After the comparison it tests the shutdown with the requests the row left open.
    void calls() {
        QFETCH(QString, table);
        QFETCH(QString, events);
        QFETCH(QString, calls);
        FrameClock& clock = FrameClock::instance();
        Recorder rec;
        // Held by pointer so that it can be destroyed below while rec and the replies in it live
        // on.
        auto loop = std::make_unique<RoundLoop>(form(table), readState, readIds, rec);
        loop->start();
        for (const QString& e : events.split(' ', Qt::SkipEmptyParts)) {
            const QChar k = e.at(0);
            const QString arg = e.mid(1);
            if (k == 'f') {
                clock.stepFrames(arg.toInt());
            } else if (k == 'm') {
                clock.advanceMs(arg.toInt());
            } else if (k == 's' || k == 'S') {
                QVERIFY2(!rec.states.empty(), qPrintable("no state request for " + e));
                // Taken out of the queue before it is answered, because the answer can make the
                // loop post further requests through rec.
                RoundReply r = k == 's' ? rec.states.front() : rec.states.back();
                if (k == 's')
                    rec.states.pop_front();
                else
                    rec.states.pop_back();
                r.results(arg);
            } else if (k == 'x' || k == 't') {
                QVERIFY(!rec.states.empty());
                RoundReply r = rec.states.front();
                rec.states.pop_front();
                r.failed(k == 'x' ? RequestFailure::HttpStatus : RequestFailure::Transport, "test");
            } else if (k == 'i' || k == 'I') {
                QVERIFY(!rec.ids.empty());
                RoundReply r = k == 'i' ? rec.ids.front() : rec.ids.back();
                if (k == 'i')
                    rec.ids.pop_front();
                else
                    rec.ids.pop_back();
                r.results(arg);
            } else if (k == 'c') {
                const QStringList v = arg.split(',');
                loop->confirmedBets(v.at(0).toInt(), v.at(1).toInt(), v.at(2).toDouble());
            } else if (k == 'b') {
                loop->betSent();
            } else if (k == 'r') {
                rec.settleRefuses = true;
            } else if (k == '|') {
                rec.log << "|";
            }
        }
        QCOMPARE(rec.log.join(' '), calls);

        // Once stopped (or gone) nothing more reaches the screen, not even late answers.
        loop->stop();
        const QStringList before = rec.log;
        // This text would log B9 if it were heard. The stop above is also what keeps rec.states
        // from growing while it is being walked over.
        for (RoundReply& r : rec.states) r.results("ok#1#9#0#");
        clock.stepFrames(300);
        loop.reset();
        // The loop is gone, but its replies are not: calling one must not reach into the destroyed
        // object.
        for (RoundReply& r : rec.ids) r.results("ok#1#2#");
        QCOMPARE(rec.log, before);
    }

    // Before the first answer roulette behaves as in Betting with 30 seconds; the other tables as closed.
    void initialState() {
        Recorder rec;
        // start is not called, so this is the state straight from the constructor. timeFlag is
        // false although the state is 1: the 30 seconds stand there without running.
        RoundLoop roulette(form("roulette"), readState, readIds, rec);
        QCOMPARE(roulette.tracker().state_id, 1);
        QCOMPARE(roulette.countdown().realTime, 30);
        QVERIFY(!roulette.countdown().timeFlag);
        RoundLoop card(form("baccarat"), readState, readIds, rec);
        QCOMPARE(card.tracker().state_id, 0);
        QCOMPARE(card.countdown().realTime, 0);
    }
};

QTEST_GUILESS_MAIN(TestRoundLoop)
#include "test_roundloop.moc"
