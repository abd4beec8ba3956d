#pragma once
// The sic bo screen rig: the client rig logged in with every table open and the sic bo limit sets
// filled, the state answer scripted, entry, polls and paths of the screen.
#include "lobby/lobbymodule.h"
#include "support/client/clientrig.h"
#include "tables/sicbo/screen/sbmain.h"
#include "utils/notices/notices.h"

#include <QtTest>

namespace lt::test::sicbo {

inline const char* kState = "sb_state.jsp";
inline const char* kGameNum = "sb_gamenum.jsp";
inline const char* kBet = "sb_bet.jsp";
inline const char* kBetMoney = "sb_bet_money.jsp";
inline const char* kWon = "sb_won_money.jsp";

// A state answer: state, seconds, result code, seven pools, video time.
inline QString stateText(int state, int seconds, const QString& code = "0") {
    QString s = QString("ok#%1#%2#%3#").arg(state).arg(seconds).arg(code);
    for (int i = 0; i < 7; ++i) s += QString::number(100 * (i + 1)) + "#";
    return s + "12:00:00#";
}

struct Rig : test::ClientRig {
    bool loggedIn = false;
    QString steady;  // every state request is answered with it
    explicit Rig(bool scripted = true, sim::SimSettings settings = {})
        : test::ClientRig(std::move(settings)) {
        registerLobbyModule();
        registerSicBoModule();
        openAllTables();
        loggedIn = logIn();
        settle();
        openAllTables();
        fillLimitSets([](int) {
            // Round 10 .. 50000, every spot 10 .. 10000.
            QStringList v{"50000", "10"};
            for (int i = 0; i < 11; ++i)
                v << "10000"
                  << "10";
            return v;
        });
        steady = stateText(0, 0);
        if (scripted)
            sim.sim().addEndpoint(kState, [this](const sim::SimRequest&) { return sim::SimAnswer(steady); });
    }
    SB_Main* screen() const { return qobject_cast<SB_Main*>(menu->currentModule()); }
    bool enter() { return loggedIn && enterTable(31) == "tb_sb"; }
    bool entryAnswered() { return answered(kGameNum, 1, screen()) && answered(kBetMoney, 1, screen()); }
    // Makes the next state request go out and waits for its answer (scripted when text is given).
    bool poll(const QString& text = QString()) {
        if (!text.isEmpty()) steady = text;
        const int before = requests(kState);
        for (int i = 0; i < 13 && requests(kState) == before; ++i) {
            clock.frames(1);
            QCoreApplication::processEvents();
        }
        return answered(kState, before + 1, screen());
    }
    // The same while requests of the screen are held: waits for the state to take the id.
    bool pollTo(const QString& text, int stateId) {
        steady = text;
        const int before = requests(kState);
        for (int i = 0; i < 13 && requests(kState) == before; ++i) {
            clock.frames(1);
            QCoreApplication::processEvents();
        }
        return QTest::qWaitFor([&] { return screen()->state_id() == stateId; }, 10000);
    }
    QString bg() const { return "tb_sb.SBBg"; }
    QString move(const QString& t) const { return textOf(bg() + ".info1.move01." + t); }
    QString banner() const { return find(bg() + ".info1.move01.play_or_stop")->currentLabel(); }
    QString killLabel() const { return screen()->killyou->currentLabel(); }
    QString info(const QString& holder) const { return textOf("tb_sb.TableInfo." + holder + ".num"); }
};

}  // namespace lt::test::sicbo
