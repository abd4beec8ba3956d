/*
 * Feeds hand-built server answers to TableList::apply and checks three results: the returned
 * status, the session fields written, and the exact order of view commands. Answer builds the
 * text, Fixture ties one session, one recording view and one list together, and the *Log helpers
 * derive the expected commands from the same Answer, so a test changes one part and compares the
 * rest. Order matters because an answer is applied step by step: a failure in a later section
 * leaves the effects of earlier sections in place. Tests that send several answers reuse one
 * Fixture on purpose, since the session, shoe and plates carry over.
 */
#include "lobby/tablelist.h"
#include "shell/state/session.h"

#include <QtTest>
#include <cmath>

using lt::PlateDraw;
using lt::SessionState;
using lt::TableList;
using Status = lt::TableList::Status;

// The _data slots pass Status through QTest::addColumn and QFETCH, which need a type known to
// QMetaType. The macro specialises a global template, so it has to stay outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(Status)

namespace {

// One record in wire order. The numeric fields are text too, so a test can send an id such as "01"
// or a limit such as "abc" unchanged.
struct Table {
    QString id, status, shoe, round, limit, stream;
    QStringList road;
};

// Puts sep after the last item as well: {"1", "5"} with "#" becomes "1#5#", and an empty list
// becomes an empty string. A plain join would drop that final separator, and the parser would then
// lose the last element.
QString terminated(const QStringList& items, const QString& sep) {
    QString s;
    for (const QString& i : items) s += i + sep;
    return s;
}

// A table-list answer built from its parts; text() joins them as the server does.
struct Answer {
    // Positions count: 1 is the user id, 2 the balance, 3 the video IP, 4 the video line, 5 the
    // FmsUri, 6 the HueiLi rate and 7 userInfo. Tests overwrite them by index, for example jb[2]
    // for the balance.
    QStringList jb{"ok", "PLAYER1", "1234.50", "10.0.0.1", "line2", "rtmp://10.0.0.9/cards", "7.75", "1"};
    QList<QStringList> sets;
    QList<Table> cards;
    // Roulette and sic bo have an empty shoe and no road; their sections carry only the six plain
    // fields.
    Table roulette{"21", "1", "", "2101", "50000", "lp", {}};
    Table sicbo{"31", "1", "", "3101", "60000", "sb", {}};

    Answer() {
        for (int n = 1; n <= 16; ++n) {
            QStringList set;
            // The value encodes its place, so item 5 of set 3 is "305" and a set stored in the
            // wrong slot or with shifted items cannot compare equal.
            for (int i = 0; i < 12; ++i) set << QString::number(n * 100 + i);
            sets << set;
        }
        // There is no table 4, so table 5 sits in the fourth card section. That gap separates code
        // that uses the position from code that uses the id.
        for (int id : {1, 2, 3, 5}) cards << card(id);
    }
    static Table card(int id) {
        // The roads have different lengths (2, 3, 1 and 4), so a draw command that lands on the
        // wrong plate shows up in its count. An id not listed here gets an empty road.
        static const QMap<int, QStringList> roads{
            {1, {"1", "5"}}, {2, {"9", "9", "9"}}, {3, {"2"}}, {5, {"6", "7", "8", "12"}}};
        const QString n = QString::number(id);
        return Table{n, "1", "S" + n, "R" + n, n + "000", "bjl" + n, roads.value(id)};
    }
    // The record also ends in "#" before the "|". Table 1 gives "1#1#S1#R1#1000#bjl1#|1#5#".
    static QString cardText(const Table& t) {
        return terminated({t.id, t.status, t.shoe, t.round, t.limit, t.stream}, "#") + "|" +
               terminated(t.road, "#");
    }
    // Unlike a card record, this has no "|" and no final "#", so the stream name is simply the
    // last field.
    static QString plainText(const Table& t) {
        return QStringList{t.id, t.status, t.shoe, t.round, t.limit, t.stream}.join('#');
    }
    // Sets nest two terminators: {"9", "8"} followed by an empty set becomes "9#8#||", so an empty
    // set still takes up its slot.
    QString setsText() const {
        QString s;
        for (const QStringList& set : sets) s += terminated(set, "#") + "|";
        return s;
    }
    // With the default four cards the indexes are 0 player, 1 limit sets, 2 to 5 cards, 6 roulette
    // and 7 sic bo. The error rows replace or cut sections by these numbers, so a change in the
    // order here breaks them.
    QStringList sections() const {
        QStringList out{jb.join('#'), setsText()};
        for (const Table& t : cards) out << cardText(t);
        out << plainText(roulette) << plainText(sicbo);
        return out;
    }
    QString text() const { return sections().join('^'); }
};

// Keeps every command as text in log for order checks, and the latest value per table or plate in
// the maps for value checks. It holds a reference to the session, so the session has to outlive
// it.
class RecordingView : public lt::LobbyView {
public:
    explicit RecordingView(const SessionState& s) : s_(s) {}
    QStringList log;
    QString usidAtReset;
    QMap<int, QString> round, shoe;
    QMap<int, bool> open;
    QMap<int, PlateDraw> plates;
    QString user, balance;

    void resetPollState() override {
        log << "reset";
        // Takes a snapshot of the session during the call. Reading usid after apply would not tell
        // whether the reset came before or after the player fields were written.
        usidAtReset = s_.usid;
    }
    void setUserName(const QString& t) override {
        log << "user " + t;
        user = t;
    }
    void setBalance(const QString& t) override {
        log << "balance " + t;
        balance = t;
    }
    void setRound(int id, const QString& t) override {
        log << QString("round %1 %2").arg(id).arg(t);
        round[id] = t;
    }
    void setTableOpen(int id, bool o) override {
        // The bool is formatted as a number, so an open table reads "open 1 1" and a closed one
        // "open 1 0"; the expected logs use the same form.
        log << QString("open %1 %2").arg(id).arg(o);
        open[id] = o;
    }
    void setShoe(int id, const QString& t) override {
        log << QString("shoe %1 %2").arg(id).arg(t);
        shoe[id] = t;
    }
    void clearPlate(int k) override { log << QString("clear %1").arg(k); }
    void drawPlate(int k, const PlateDraw& d) override {
        // Only the number of drawn cells goes into the log. Labels, counts and changed cells are
        // checked through plates.
        log << QString("draw %1 %2").arg(k).arg(d.drawn);
        plates[k] = d;
    }

private:
    const SessionState& s_;
};

QStringList headLog(const Answer& a) { return {"reset", "user " + a.jb[1], "balance " + a.jb[2]}; }

// View commands of card section k on a lobby that has not seen the table's shoe yet.
QStringList cardLog(int k, const Table& t) {
    return {QString("round %1 %2").arg(t.id, t.round), QString("open %1 %2").arg(t.id).arg(t.status != "2"),
            QString("shoe %1 %2").arg(t.id, t.shoe), QString("clear %1").arg(k),
            QString("draw %1 %2").arg(k).arg(t.road.size())};
}

QStringList plainLog(const Table& t) {
    return {QString("round %1 %2").arg(t.id, t.round), QString("open %1 %2").arg(t.id).arg(t.status != "2")};
}

QStringList fullLog(const Answer& a) {
    QStringList log = headLog(a);
    // k is the section position counted from 1 and names the plate, while the table id comes from
    // the record itself.
    for (int k = 1; k <= a.cards.size(); ++k) log << cardLog(k, a.cards[k - 1]);
    return log << plainLog(a.roulette) << plainLog(a.sicbo);
}

// Members are initialised in declaration order, and view and list both take references to what
// stands above them, so this order must stay.
struct Fixture {
    SessionState s;
    RecordingView view{s};
    TableList list{s, view};
};

// Covers slots 1 to 33. A slot that received an empty set counts as not written, so rows that rely
// on this number send non-empty sets.
int setsWritten(const SessionState& s) {
    int n = 0;
    for (int i = 1; i <= 33; ++i) n += !s.root_taihong_array.at(i).isEmpty();
    return n;
}

// Treats zero as not written and returns ids in the order of keys(), which the expected lists have
// to follow.
QList<int> limitsWritten(const SessionState& s) {
    QList<int> ids;
    for (int id : s.TableLimit.keys())
        if (s.TableLimit.at(id) != 0) ids << id;
    return ids;
}

}  // namespace

// Each test slot builds its own Fixture, so no session or plate state leaks between tests or data
// rows. A slot ending in _data fills the table that the slot of the same name reads with QFETCH.
class TestTableList : public QObject {
    Q_OBJECT
private slots:
    void goodAnswerInOrder() {
        Fixture f;
        const Answer a;
        const auto r = f.list.apply(a.text());
        QCOMPARE(r.status, Status::Applied);
        QCOMPARE(f.view.log, fullLog(a));
        QCOMPARE(f.view.usidAtReset, QString());  // poll state before any field

        QCOMPARE(f.s.usid, QString("PLAYER1"));
        QCOMPARE(f.s.CriteMoney, 1234.5);
        QCOMPARE(f.s.money_left, 1234.5);
        QCOMPARE(f.s.videoIP, QString("10.0.0.1"));
        QCOMPARE(f.s.videoHostName, QString("line2"));
        QCOMPARE(f.s.FmsUri, QString("rtmp://10.0.0.9/cards"));
        QCOMPARE(f.s.HueiLi, 7.75);
        QCOMPARE(f.s.userInfo, 1);
        for (int n = 1; n <= 16; ++n) QCOMPARE(f.s.root_taihong_array.at(n), a.sets[n - 1]);
        // Sixteen sets were sent, so the next slot must stay untouched.
        QVERIFY(f.s.root_taihong_array.at(17).isEmpty());
        for (const Table& t : a.cards + QList<Table>{a.roulette, a.sicbo}) {
            const int id = t.id.toInt();
            QCOMPARE(f.s.TableLimit.at(id), t.limit.toDouble());
            QVERIFY(f.s.tbFlag.at(id));
        }
        // No record carries id 8. This flag is derived from the card tables, as multiTableFlag
        // shows.
        QVERIFY(f.s.tbFlag.at(8));
        // Plate 4 shows table 5, whose road 6, 7, 8, 12 counts as three in the second group and
        // one in the third.
        QCOMPARE(f.view.plates[4].counts, (lt::PlateCounts{0, 3, 1}));
    }

    // Plates follow the section's position, everything else the record's table id.
    void platesByPositionTilesById_data() {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("1 2 3 5") << QList<int>{1, 2, 3, 5};
        // Here plate 1 must show the four hands of table 5, while round, shoe, limit and stream
        // still go to id 5.
        QTest::newRow("5 3 2 1") << QList<int>{5, 3, 2, 1};
        QTest::newRow("2 5 1 3") << QList<int>{2, 5, 1, 3};
    }
    void platesByPositionTilesById() {
        QFETCH(QList<int>, order);
        Fixture f;
        Answer a;
        a.cards.clear();
        for (int id : order) a.cards << Answer::card(id);
        // Closes whichever table stands second, so the open flag has to follow the id: with order
        // 5 3 2 1 it is table 3 that closes.
        a.cards[1].status = "2";
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        for (int k = 1; k <= 4; ++k) {
            const Table& t = a.cards[k - 1];
            const int id = order[k - 1];
            QCOMPARE(f.list.plate(k).counts(), lt::BeadPlate::countRoad(t.road));
            QCOMPARE(f.view.plates[k].drawn, t.road.size());
            QCOMPARE(f.view.round[id], t.round);
            QCOMPARE(f.view.shoe[id], t.shoe);
            QCOMPARE(f.list.shoe(id), t.shoe);
            QCOMPARE(f.s.TableLimit.at(id), t.limit.toDouble());
            QCOMPARE(f.s.tbFlag.at(id), k != 2);
            QCOMPARE(f.view.open[id], k != 2);
            QCOMPARE(f.s.BenDi_D.at(id), t.stream);
        }
    }

    // The first answer that finds a table's addresses empty fixes them; later answers keep them.
    void videoAddressesFromFirstAnswer() {
        Fixture f;
        // Presets just one of table 2's addresses. That alone must keep the answer from filling
        // the other two, which are checked to be empty below.
        f.s.DianXin_D.at(2) = "rtmp://screen/set";
        Answer first;
        QCOMPARE(f.list.apply(first.text()).status, Status::Applied);
        Answer second;
        second.jb[3] = "10.0.0.2";
        for (Table& t : second.cards) t.stream = "other" + t.id;
        second.roulette.stream = "otherlp";
        second.sicbo.stream = "othersb";
        QCOMPARE(f.list.apply(second.text()).status, Status::Applied);

        // The session does take the new IP; only the table addresses already built from the first
        // one stay.
        QCOMPARE(f.s.videoIP, QString("10.0.0.2"));
        for (const Table& t : first.cards + QList<Table>{first.roulette, first.sicbo}) {
            const int id = t.id.toInt();
            if (id == 2) {
                QCOMPARE(f.s.DianXin_D.at(2), QString("rtmp://screen/set"));
                QCOMPARE(f.s.WangTong_D.at(2), QString());
                QCOMPARE(f.s.BenDi_D.at(2), QString());
                continue;
            }
            QCOMPARE(f.s.WangTong_D.at(id), QString("rtmp://10.0.0.1"));
            QCOMPARE(f.s.DianXin_D.at(id), "rtmp://10.0.0.1/" + t.stream);
            QCOMPARE(f.s.BenDi_D.at(id), t.stream);
            // Roulette and sic bo fill a second pair of addresses, ending in _X, with the same
            // values.
            if (id == 21 || id == 31) {
                QCOMPARE(f.s.BenDi_X.at(id), t.stream);
                QCOMPARE(f.s.DianXin_X.at(id), "rtmp://10.0.0.1/" + t.stream);
            }
        }
    }

    void multiTableFlag_data() {
        QTest::addColumn<QStringList>("cardStatuses");  // tables 1 2 3 5
        QTest::addColumn<QString>("othersStatus");      // roulette and sic bo
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        // Roulette and sic bo are open in this row and the flag still drops to false, so they do
        // not count towards it. The starting value is the opposite of the result, which proves
        // that the flag is written.
        QTest::newRow("all card tables closed") << QStringList{"2", "2", "2", "2"} << "1" << true << false;
        QTest::newRow("one baccarat open") << QStringList{"2", "0", "2", "2"} << "2" << false << true;
        QTest::newRow("dragon tiger open") << QStringList{"2", "2", "2", "1"} << "2" << false << true;
        QTest::newRow("all open") << QStringList{"1", "1", "1", "1"} << "1" << false << true;
    }
    void multiTableFlag() {
        QFETCH(QStringList, cardStatuses);
        QFETCH(QString, othersStatus);
        QFETCH(bool, before);
        QFETCH(bool, after);
        Fixture f;
        f.s.tbFlag.at(8) = before;
        Answer a;
        for (int i = 0; i < 4; ++i) a.cards[i].status = cardStatuses[i];
        a.roulette.status = a.sicbo.status = othersStatus;
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        QCOMPARE(f.s.tbFlag.at(8), after);
    }

    void tableStatus_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("open");
        QTest::newRow("2") << "2" << false;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("3") << "3" << true;
    }
    void tableStatus() {
        QFETCH(QString, status);
        QFETCH(bool, open);
        Fixture f;
        // Starts from the opposite value so that a flag left alone fails the test. Table 2 goes
        // through the card path and table 21 through the plain one.
        for (int id : {2, 21}) f.s.tbFlag.at(id) = !open;
        Answer a;
        a.cards[1].status = status;
        a.roulette.status = status;
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        for (int id : {2, 21}) {
            QCOMPARE(f.s.tbFlag.at(id), open);
            QCOMPARE(f.view.open[id], open);
        }
    }

    // An error stops the answer where it occurs; what came before stays.
    void errorStopsAtFailingStep_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QList<int>>("limits");  // tables whose TableLimit was written
        QTest::addColumn<bool>("multiFlag");     // tbFlag8, true before
        QTest::addColumn<int>("sets");

        const Answer a;
        const QStringList head = headLog(a);
        const QStringList card1 = head + cardLog(1, a.cards[0]);
        const QStringList allCards =
            card1 + cardLog(2, a.cards[1]) + cardLog(3, a.cards[2]) + cardLog(4, a.cards[3]);
        auto withSection = [&](int i, const QString& section) {
            QStringList s = a.sections();
            s[i] = section;
            return s.join('^');
        };
        // Section 3 is the second card, so table 1 is fully applied before the bad id is met. Ids
        // are matched as exact text, so "01" and " 2" fail just like the unknown "4".
        auto withCardId = [&](const QString& id) {
            Table t = a.cards[1];
            t.id = id;
            return withSection(3, Answer::cardText(t));
        };
        QTest::newRow("unknown id 4") << withCardId("4") << card1 << QList<int>{1} << true << 16;
        QTest::newRow("id 01") << withCardId("01") << card1 << QList<int>{1} << true << 16;
        // The flag ends false here but stays true when the limit sets fail, so it is cleared after
        // the sets and before the first card is applied. In the rows above, open table 1 has
        // already set it again.
        QTest::newRow("id with space") << withCardId(" 2") << card1 << QList<int>{1} << true << 16;
        QTest::newRow("card section without |")
            << withSection(2, "1#1#S1#R1#1000#bjl1#") << head << QList<int>{} << false << 16;
        {
            Table t = a.roulette;
            t.id = "22";
            QTest::newRow("unknown roulette id")
                << withSection(6, Answer::plainText(t)) << allCards << QList<int>{1, 2, 3, 5} << true << 16;
        }
        {
            Table t = a.cards[3];
            t.id = "21";
            // The id is known, so round, open state and limit of table 21 are written before the
            // record fails, ahead of any shoe or plate command. The mid call drops the five
            // commands of the fourth card.
            QTest::newRow("roulette id in a card section")
                << withSection(5, Answer::cardText(t))
                << allCards.mid(0, allCards.size() - 5) + QStringList{"round 21 R5", "open 21 1"}
                << QList<int>{1, 2, 3, 21} << true << 16;
        }
        // A missing section is an error only when its turn comes: everything up to roulette stays
        // applied and just sic bo is absent.
        QTest::newRow("seven sections") << a.sections().mid(0, 7).join('^') << allCards + plainLog(a.roulette)
                                        << QList<int>{1, 2, 3, 5, 21} << true << 16;
        QTest::newRow("three sections")
            << a.sections().mid(0, 3).join('^') << card1 << QList<int>{1} << true << 16;
        QTest::newRow("player section only") << a.sections().first() << head << QList<int>{} << true << 0;
        {
            Answer many;
            while (many.sets.size() < 34) many.sets << QStringList{"1", "2"};
            // Slots run from 1 to 33, so the first 33 sets are stored and the 34th stops the
            // answer before any card.
            QTest::newRow("34 limit sets") << many.text() << head << QList<int>{} << true << 33;
        }
    }
    void errorStopsAtFailingStep() {
        QFETCH(QString, text);
        QFETCH(QStringList, log);
        QFETCH(QList<int>, limits);
        QFETCH(bool, multiFlag);
        QFETCH(int, sets);
        Fixture f;
        f.s.tbFlag.at(8) = true;
        const auto r = f.list.apply(text);
        QCOMPARE(r.status, Status::Failed);
        QVERIFY(!r.error.isEmpty());
        QCOMPARE(f.view.log, log);
        QCOMPARE(limitsWritten(f.s), limits);
        QCOMPARE(f.s.tbFlag.at(8), multiFlag);
        QCOMPARE(setsWritten(f.s), sets);
        QCOMPARE(f.s.usid, QString("PLAYER1"));
    }

    void notApplied_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Status>("status");
        const QString good = Answer().text();
        // Only the exact lower-case text "no" gives Status::No. Another case or a trailing
        // separator makes it NotOk, as does any first field other than "ok".
        QTest::newRow("no") << "no" << Status::No;
        QTest::newRow("NO") << "NO" << Status::NotOk;
        QTest::newRow("no^") << "no^" << Status::NotOk;
        QTest::newRow("no#") << "no#" << Status::NotOk;
        QTest::newRow("empty") << "" << Status::NotOk;
        QTest::newRow("error word") << "err" + good.mid(2) << Status::NotOk;
        QTest::newRow("ok with a space") << " " + good << Status::NotOk;
    }
    void notApplied() {
        QFETCH(QString, text);
        QFETCH(Status, status);
        Fixture f;
        f.s.usid = "BEFORE";
        QCOMPARE(f.list.apply(text).status, status);
        // Not even the poll reset may reach the view when the answer is turned down at its first
        // word.
        QVERIFY(f.view.log.isEmpty());
        QCOMPARE(f.s.usid, QString("BEFORE"));
        QCOMPARE(setsWritten(f.s), 0);
    }

    void balanceTextAsSent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("decimals") << "1234.50" << 1234.5;
        QTest::newRow("negative") << "-0.50" << -0.5;
        QTest::newRow("whole") << "100" << 100.0;
        // A balance sent empty counts as 0, unlike one left out, which changes nothing (see
        // missingPlayerFields).
        QTest::newRow("empty") << "" << 0.0;
    }
    void balanceTextAsSent() {
        QFETCH(QString, text);
        QFETCH(double, number);
        Fixture f;
        Answer a;
        a.jb[2] = text;
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        // The view gets the text itself. Formatting the parsed number again could turn "1234.50"
        // into "1234.5".
        QCOMPARE(f.view.balance, text);
        QVERIFY(f.view.log.contains("balance " + text));
        for (double v : {f.s.money_left, f.s.CriteMoney}) {
            if (std::isnan(number))
                QVERIFY(std::isnan(v));
            else
                QCOMPARE(v, number);
        }
    }

    // Money is finite: a balance, exchange rate or table limit that is not refuses the answer, and the
    // balance, rate and limit stay as they were.
    void moneyNotFinite_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        for (const char* field : {"balance", "rate", "card limit", "roulette limit"})
            for (const QString& bad : {QString("NaN"), QString("Infinity"), QString("1e309"),
                                       QString("-1e309"), QString(400, '9'), QString("abc")})
                QTest::addRow("%s %s", field, qPrintable(bad.left(12))) << QString(field) << bad;
    }
    void moneyNotFinite() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        Fixture f;
        // The seeds differ from zero and from the values in Answer, so both a reset and a normal
        // write would be noticed.
        f.s.money_left = f.s.CriteMoney = 77;
        f.s.HueiLi = 6.5;
        f.s.TableLimit.at(2) = f.s.TableLimit.at(21) = 4000;
        Answer a;
        if (field == "balance") a.jb[2] = text;
        if (field == "rate") a.jb[6] = text;
        if (field == "card limit") a.cards[1].limit = text;
        if (field == "roulette limit") a.roulette.limit = text;
        QCOMPARE(f.list.apply(a.text()).status, Status::Failed);
        if (field == "balance" || field == "rate") {  // refused before anything is applied
            QCOMPARE(f.s.money_left, 77.0);
            QCOMPARE(f.s.CriteMoney, 77.0);
            QCOMPARE(f.s.HueiLi, 6.5);
            QCOMPARE(setsWritten(f.s), 0);
        }
        // A limit is refused where it stands: what came before it stays applied, as for any bad record.
        QCOMPARE(f.s.TableLimit.at(field == "roulette limit" ? 21 : 2), 4000.0);
    }

    void videoLineOnlyWhileNoneChosen_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("none chosen") << ""
                                     << "line2";
        QTest::newRow("chosen") << "line1"
                                << "line1";
    }
    void videoLineOnlyWhileNoneChosen() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        Fixture f;
        f.s.videoHostName = before;
        QCOMPARE(f.list.apply(Answer().text()).status, Status::Applied);
        QCOMPARE(f.s.videoHostName, after);
    }

    // Sets the answer does not carry keep what an earlier answer gave them.
    void limitSetsKeptWhenNotSent() {
        Fixture f;
        Answer first;
        QCOMPARE(f.list.apply(first.text()).status, Status::Applied);
        Answer empty;
        // With no sets, the section is an empty string but still present, so the cards keep their
        // indexes.
        empty.sets.clear();
        QCOMPARE(f.list.apply(empty.text()).status, Status::Applied);
        for (int n = 1; n <= 16; ++n) QCOMPARE(f.s.root_taihong_array.at(n), first.sets[n - 1]);
        Answer two;
        // The second set is sent but empty, which replaces slot 2 with an empty list. Slots 3 to
        // 16 are not mentioned and keep their earlier content.
        two.sets = {{"9", "8"}, {}};
        QCOMPARE(f.list.apply(two.text()).status, Status::Applied);
        QCOMPARE(f.s.root_taihong_array.at(1), QStringList({"9", "8"}));
        QCOMPARE(f.s.root_taihong_array.at(2), QStringList());
        for (int n = 3; n <= 16; ++n) QCOMPARE(f.s.root_taihong_array.at(n), first.sets[n - 1]);
    }

    // A list sent without its final separator loses its last real element.
    void listWithoutFinalSeparator() {
        Fixture f;
        f.s.root_taihong_array.at(2) = {"old"};
        Answer a;
        QStringList s = a.sections();
        // The text after the last separator is dropped at both levels: "5" is lost from set 1, and
        // "200#20" has no closing "|", so slot 2 keeps "old".
        s[1] = "100#10#5|200#20";
        // The same rule cuts the stream name from the record and the 9 from the road, leaving
        // hands 1 and 5, hence two drawn and counts of 1, 1, 0.
        s[2] = "1#1#S1#R1#1000#bjl1|1#5#9";
        QCOMPARE(f.list.apply(s.join('^')).status, Status::Applied);
        QCOMPARE(f.s.root_taihong_array.at(1), QStringList({"100", "10"}));
        QCOMPARE(f.s.root_taihong_array.at(2), QStringList({"old"}));
        QCOMPARE(f.view.plates[1].drawn, 2);
        QCOMPARE(f.list.plate(1).counts(), (lt::PlateCounts{1, 1, 0}));
        QCOMPARE(f.view.round[1], QString("R1"));
        // The record lost its stream name: the addresses wait for an answer that names it.
        QCOMPARE(f.s.DianXin_D.at(1), QString());
        QCOMPARE(f.s.WangTong_D.at(1), QString());
        QCOMPARE(f.list.apply(Answer().text()).status, Status::Applied);
        QCOMPARE(f.s.DianXin_D.at(1), QString("rtmp://10.0.0.1/bjl1"));
    }

    // The plate is cleared only when the shoe text changes; each draw empties the cells past the road.
    void shoeAndPlateAcrossAnswers() {
        Fixture f;
        // Returns the five commands after reset, user and balance. QCOMPARE leaves its function
        // with a bare return, which does not fit a lambda that returns a value, so a failed apply
        // is reported as a list that matches no expectation.
        auto answer = [&](const QString& shoe, const QStringList& road) {
            Answer a;
            a.cards[0].shoe = shoe;
            a.cards[0].road = road;
            f.view.log.clear();
            if (f.list.apply(a.text()).status != Status::Applied) return QStringList{"not applied"};
            return f.view.log.mid(3, 5);
        };
        QCOMPARE(answer("7", {"1", "5", "9", "2", "6", "10", "3", "7"}),
                 QStringList({"round 1 R1", "open 1 1", "shoe 1 7", "clear 1", "draw 1 8"}));
        // With the shoe unchanged, table 1 has only three commands and the slice runs on into
        // table 2, so mid(0, 3) trims it.
        QCOMPARE(answer("7", {"1", "5", "9"}).mid(0, 3), QStringList({"round 1 R1", "open 1 1", "draw 1 3"}));
        // Eight hands were shown and three remain, so cells 3 to 7 (counted from 0) go back to
        // "ling", while the first three keep their labels and are not listed.
        QCOMPARE(f.view.plates[1].changed, (QList<int>{3, 4, 5, 6, 7}));
        QCOMPARE(f.list.plate(1).labels().mid(0, 4), QStringList({"yi", "wu", "jiu", "ling"}));
        QCOMPARE(answer("8", {"12"}),
                 QStringList({"round 1 R1", "open 1 1", "shoe 1 8", "clear 1", "draw 1 1"}));
        QCOMPARE(f.list.plate(1).labels().first(), QString("shier"));
        QCOMPARE(answer("8", {}).mid(0, 3), QStringList({"round 1 R1", "open 1 1", "draw 1 0"}));
        QCOMPARE(f.list.plate(1).labels(), QStringList(90, "ling"));
        QCOMPARE(f.view.plates[1].counts, lt::PlateCounts{});
    }

    // A road longer than the plate shows its newest whole columns (92 hands: columns 2 to 16); every
    // hand is counted and the rest of the answer still applies.
    void roadLongerThanPlate() {
        Fixture f;
        Answer a;
        // 92 hands in columns of six need 16 columns, but the 90 cells hold 15. Dropping the first
        // column removes six hands and leaves 86, so the 5 and 9 land in cells 84 and 85 and cell
        // 86 is empty.
        a.cards[0].road = QStringList(90, "1") << "5"
                                               << "9";
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        QCOMPARE(f.view.plates[1].drawn, 86);
        QCOMPARE(f.view.plates[1].labels.mid(84, 3), QStringList({"wu", "jiu", "ling"}));
        QCOMPARE(f.view.plates[1].counts, (lt::PlateCounts{90, 1, 1}));
        // fullLog takes the draw count from the road length, which is 92 here, so that one entry
        // is adjusted to the number of cells drawn.
        QCOMPARE(f.view.log, fullLog(a).replaceInStrings("draw 1 92", "draw 1 86"));
        QCOMPARE(f.s.TableLimit.at(31), 60000.0);
    }

    // Fields the server left out write nothing.
    void missingPlayerFields() {
        Fixture f;
        f.s.money_left = 55;
        f.s.userInfo = 1;
        f.s.FmsUri = "rtmp://old";
        Answer a;
        // Cuts the player section after the user id. No balance command may appear, so the first
        // round command follows "user P2" directly.
        a.jb = QStringList{"ok", "P2"};
        QCOMPARE(f.list.apply(a.text()).status, Status::Applied);
        QCOMPARE(f.s.usid, QString("P2"));
        QCOMPARE(f.view.log.mid(0, 3), QStringList({"reset", "user P2", "round 1 R1"}));
        QCOMPARE(f.s.money_left, 55.0);
        QCOMPARE(f.s.userInfo, 1);
        QCOMPARE(f.s.FmsUri, QString("rtmp://old"));
        // Without a video IP there is nothing to build the address from, so it stays empty
        // although the record names its stream.
        QCOMPARE(f.s.DianXin_D.at(1), QString());
    }
};

// Generates a main without an application object, which is enough because the view is a plain
// recorder. The moc output is included at the end because the Q_OBJECT class is defined in a
// source file, not a header.
QTEST_APPLESS_MAIN(TestTableList)
#include "test_tablelist.moc"
