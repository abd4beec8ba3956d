#pragma once
// The roulette screen rig: the client rig logged in with every table open and the roulette limit sets
// filled, the state answer scripted, entry, polls and the screen's paths.
#include "lobby/lobbymodule.h"
#include "support/client/clientrig.h"
#include "tables/roulette/screen/lpmain.h"
#include "tables/roulette/screen/lppanels.h"
#include "utils/notices/notices.h"

#include <QtTest>

namespace lt::test::lp {

inline constexpr char kState[] = "lp_state.jsp";
inline constexpr char kGameNum[] = "lp_gamenum.jsp";
inline constexpr char kBet[] = "lp_bet.jsp";
inline constexpr char kBetMoney[] = "lp_bet_money.jsp";
inline constexpr char kWon[] = "lp_won_money.jsp";
inline constexpr char kLuzi[] = "lp_luzi.jsp";

// A state answer: state, seconds, result code, the eight pools, the video time.
inline QString stateText(int state, int seconds, const QString& code = "100") {
    QString s = QString("ok#%1#%2#%3#").arg(state).arg(seconds).arg(code);
    for (int i = 0; i < 8; ++i) s += QString::number(10 * (i + 1)) + "#";
    return s + "12:00:00#";
}

// A confirmed-bets or bet answer: balance, total, the six lists and the thirteen singles.
inline QString betText(double balance, double total, const QString& direct = "0", const QString& red = "0") {
    QStringList f{"ok", QString::number(balance), QString::number(total), direct, "0", "0", "0", "0", "0",
                  "0"};
    for (int i = 10; i <= 21; ++i) f << (i == 16 ? red : QString("0"));
    return f.join('^') + '^';
}

struct Rig : test::ClientRig {
    bool loggedIn = false;
    QString steady = stateText(0, 0);  // every state request's answer until a test scripts one

    // scripted: every state request gets `steady`; otherwise the simulator's own rounds answer.
    explicit Rig(bool scripted = true) {
        registerLobbyModule();
        registerRouletteModule();
        openAllTables();
        loggedIn = logIn();
        settle();
        openAllTables();
        // Roulette sets: the round 10 to 5000, every spot 10 to 1000.
        fillLimitSets([](int n) {
            QStringList v;
            const int spotsUp = n == 10 ? 500 : 1000;
            v << "5000"
              << "10";
            for (int i = 0; i < 7; ++i) v << QString::number(spotsUp) << "10";
            return v;
        });
        if (scripted)
            sim.sim().addEndpoint(kState, [this](const sim::SimRequest&) { return sim::SimAnswer(steady); });
        menu->TableLimit.at(21) = 1000000;
    }
    LP_Main* screen() const { return qobject_cast<LP_Main*>(menu->currentModule()); }
    bool enter(int set = 9) { return loggedIn && enterTable(21, set) == "tb_lp"; }
    bool entryAnswered() { return answered(kGameNum, 1, screen()) && answered(kBetMoney, 1, screen()); }
    // The next state request goes out (24 frames) and its answer is handled.
    bool poll(const QString& text = QString()) {
        if (!text.isEmpty()) steady = text;
        const int before = requests(kState);
        clock.frames(24);
        return answered(kState, before + 1, screen());
    }
    QString banner() const { return screen()->play_or_stop->currentLabel(); }
    QString killLabel() const { return screen()->killyou->currentLabel(); }
    QString info(const QString& holder) const { return textOf("tb_lp.LpTableInfo." + holder + ".num"); }
    QString time() const { return textOf("tb_lp.GameTime.num"); }
    Clip* light(const QString& name) const { return find("tb_lp.LPBetArea.lpBet." + name); }
    bool lit(const QString& name) const {
        Clip* c = light(name);
        return c && c->isVisible();
    }
    QString slot(int j) const { return find(QString("tb_lp.LPBG.luzi_mc.luzi%1_mc").arg(j))->currentLabel(); }
    bool clickSpot(const QString& key) { return click("tb_lp.LPBetArea.lpBet.bet_" + key); }
};

}  // namespace lt::test::lp
