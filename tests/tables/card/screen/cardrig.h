#pragma once
// The card-table screen rig: the client rig logged in with every table open and limit sets filled,
// the state answer scripted (or the simulator's own rounds), entry, polls and paths of the screen.
#include "lobby/lobbymodule.h"
#include "support/client/clientrig.h"
#include "tables/card/screen/cardtable.h"
#include "utils/notices/notices.h"

#include <QtTest>

namespace lt::test::card {

inline const char* stateEp(bool dt) { return dt ? "lh_state.jsp" : "bjl_state_Mobile.jsp"; }
inline const char* betMoneyEp(bool dt) { return dt ? "lh_bet_money.jsp" : "bjl_bet_money.jsp"; }
inline const char* wonEp(bool dt) { return dt ? "lh_won_money.jsp" : "bjl_won_money.jsp"; }
inline const char* gameNumEp(bool dt) { return dt ? "lh_gamenum.jsp" : "bjl_gamenum.jsp"; }

// A state answer: state, seconds, result code, pools (7 or 3), video time.
inline QString stateText(bool dt, int state, int seconds, const QString& code) {
    QString s = QString("ok#%1#%2#%3#").arg(state).arg(seconds).arg(code);
    for (int i = 0; i < (dt ? 3 : 7); ++i) s += QString::number(100 * (i + 1)) + "#";
    return s + "12:00:00#";
}

// The screen's module name and the paths a player clicks.
inline QString screenName(bool dt) { return dt ? "tb_lh" : "tb_bjl"; }
inline QString spotPath(bool dt, const QString& board) { return screenName(dt) + ".BetArea." + board; }
inline QString toolPath(bool dt, const QString& name) { return screenName(dt) + ".BtnOKVideoBen." + name; }

// The two card games as a data column "dt".
inline void gamesData() {
    QTest::addColumn<bool>("dt");
    QTest::newRow("baccarat") << false;
    QTest::newRow("dragon tiger") << true;
}

template <class T>
Clip* C(const QPointer<T>& p) {
    return p.data();
}

struct Rig : test::ClientRig {
    bool dt;
    bool loggedIn = false;
    // The state that every state request is answered with (a closed table until a test scripts one).
    QString steady;
    void framesSteady(int n) { clock.frames(n); }
    explicit Rig(bool dragonTiger, bool scripted = true) : dt(dragonTiger) {
        registerLobbyModule();
        registerCardModules();
        openAllTables();
        loggedIn = logIn();
        settle();
        openAllTables();
        fillLimitSets([](int n) {
            QStringList v;
            for (int i = 0; i < 24; ++i) v << QString::number(i % 2 ? 10 * n : 1000 * n);
            return v;
        });
        steady = stateText(dt, 0, 0, dt ? "00000" : "0000");
        if (scripted)
            sim.sim().addEndpoint(stateEp(dt),
                                  [this](const sim::SimRequest&) { return sim::SimAnswer(steady); });
    }
    CardTable* screen() const { return qobject_cast<CardTable*>(menu->currentModule()); }
    bool enter() { return loggedIn && enterTable(dt ? 5 : 1) == (dt ? "tb_lh" : "tb_bjl"); }
    // Waits for the entry's round ids and confirmed bets.
    bool entryAnswered() {
        return answered(gameNumEp(dt), 1, screen()) && answered(betMoneyEp(dt), 1, screen());
    }
    // Makes the next state request go out and waits for its answer (scripted when text is given).
    bool poll(const QString& text = QString()) {
        if (!text.isEmpty()) steady = text;
        const int before = requests(stateEp(dt));
        if (dt) {
            for (int i = 0; i < 12 && requests(stateEp(dt)) == before; ++i) {
                clock.frames(1);
                QCoreApplication::processEvents();
            }
        } else {
            clock.ms(2000);
        }
        return answered(stateEp(dt), before + 1, screen());
    }
    QString bg() const { return dt ? "tb_lh.LhBg" : "tb_bjl.BjlBg"; }
    QString info(const QString& holder) const { return textOf(bg() + ".info1.info2." + holder + ".num"); }
    QString banner() const { return find(bg() + ".info1.info2.play_or_stop")->currentLabel(); }
    QString killLabel() const { return screen()->killyou->currentLabel(); }
};

}  // namespace lt::test::card
