#pragma once
// A session with a roulette limit set chosen, and a board over it, written from short texts:
// "zm_17=100,row1st=20" for amounts, "lpLimit_up=150,money_left=nan,chip=10,max=1,state_id=2" for the
// session's and the round's fields.
#include "games/catalogue.h"
#include "shell/state/session.h"
#include "tables/roulette/rules/lpboard.h"

#include <QHash>
#include <QString>
#include <cmath>
#include <memory>

namespace lt::test {

inline double number(const QString& v) { return v == QLatin1String("nan") ? std::nan("") : v.toDouble(); }

inline QHash<QString, QString> pairs(const QString& text) {
    QHash<QString, QString> out;
    for (const QString& p : text.split(',', Qt::SkipEmptyParts))
        out.insert(p.section('=', 0, 0), p.section('=', 1));
    return out;
}

struct LpFixture {
    std::unique_ptr<SessionState> session = std::make_unique<SessionState>();
    std::unique_ptr<LpBoard> board;
    LpRound round;

    LpFixture() {
        SessionState& s = *session;
        // Round 50 to 10000; straight-ups 10 to 100, splits 10 to 200, streets and trios 10 to 300,
        // corners and first four 10 to 400, lines 10 to 600, columns and dozens 20 to 1000, even chances
        // 20 to 2000.
        const QList<std::pair<const char*, double>> limits{
            {"lpLimit_up", 10000},  {"lpLimit_down", 50},    {"lpLimit_35_up", 100}, {"lpLimit_35_down", 10},
            {"lpLimit_18_up", 200}, {"lpLimit_18_down", 10}, {"lpLimit_12_up", 300}, {"lpLimit_12_down", 10},
            {"lpLimit_9_up", 400},  {"lpLimit_9_down", 10},  {"lpLimit_6_up", 600},  {"lpLimit_6_down", 10},
            {"lpLimit_2_up", 1000}, {"lpLimit_2_down", 20},  {"lpLimit_1_up", 2000}, {"lpLimit_1_down", 20},
        };
        for (const auto& [name, v] : limits) s.limit(name) = v;
        s.usid = "u7";
        s.userInfo = 1;
        s.money_left = 100000;
        s.HueiLi = 1;
        round.tbid = lobbyTableOf(Game::Roulette);
        round.lng = "en";
        round.whileMoney = 10;
        s.TableLimit.at(round.tbid) = 1e6;
        board = std::make_unique<LpBoard>(s);
    }

    // Session fields, limit fields and round fields by name.
    void set(const QString& text) {
        SessionState& s = *session;
        const QHash<QString, QString> p = pairs(text);
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            const QString& k = it.key();
            const double v = number(it.value());
            if (k == "userInfo")
                s.userInfo = int(v);
            else if (k == "money_left")
                s.money_left = v;
            else if (k == "HueiLi")
                s.HueiLi = v;
            else if (k == "TableLimit")
                s.TableLimit.at(round.tbid) = v;
            else if (k == "state_id")
                round.state_id = int(v);
            else if (k == "realTime")
                round.realTime = int(v);
            else if (k == "pools")
                round.allUserBetMoney = v;
            else if (k == "chip")
                round.whileMoney = v;
            else if (k == "max")
                round.bMaxFlag = v != 0;
            else if (k == "lng")
                round.lng = it.value();
            else
                s.limit(k) = v;
        }
    }

    // Confirmed amounts (the rest 0), then current amounts on top.
    void board_(const QString& confirmed, const QString& amounts) {
        const QHash<QString, QString> c = pairs(confirmed);
        board->slip().setConfirmed([&](const QString& f) { return c.value(f, "0").toInt(); });
        board->slip().re_tip();
        const QHash<QString, QString> a = pairs(amounts);
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            board->slip().setAmount(it.key(), it.value().toInt());
    }

    // "zm_17=100,row1st=20": every spot that is not 0, in board order.
    QString amounts() const {
        QStringList out;
        for (const QString& f : board->slip().spots())
            if (board->slip().amount(f) != 0) out << f + "=" + QString::number(board->slip().amount(f));
        return out.join(',');
    }

    bool noneBelowConfirmed() const {
        for (const QString& f : board->slip().spots())
            if (board->slip().pending(f) < 0) return false;
        return true;
    }
};

}  // namespace lt::test
