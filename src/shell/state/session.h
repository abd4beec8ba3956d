#pragma once
// The session state: every field that more than one screen needs, with its default. Nothing is kept on
// the device; nothing resets a field during the run except its writers.
#include "shell/state/fixedmap.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace lt {

class SessionState {
public:
    SessionState();

    // Identity, rights and server
    QString usid;
    QString pwd;
    QString GAMETYPE = "11";
    QString sCurrency = "USD";
    QString androidUrl;  // built-in base URL, ends in "/"
    // An endpoint or page under androidUrl ("bjl_bet.jsp", "report_1.jsp?lng=en&Usid=..."): every
    // address beside the game server's is built here.
    QUrl serverUrl(QAnyStringView name) const;
    QString androidVersion = "1.0.8";
    double CriteMoney = 0;
    int userInfo = 1;
    double HueiLi = 0;

    // Language and navigation
    QString root_lng = "en";
    QStringList root_lng_array{"cn", "en"};
    int tb_id = 0;
    bool multiFlag = false;
    QString _moduleName = "select_tb";
    int tb_areaid = 0;
    int tb_serialid = 0;
    bool fullFlag = true;

    // Lobby cache: the raw Results of the last table-list answer
    QString selectInfo;

    // Per-table families, keyed by table id (the key sets come from the table catalogue)
    FixedMap<int, bool> tbFlag;        // 1 2 3 5 8 21 31
    FixedMap<int, double> TableLimit;  // 1 2 3 5 21 31
    FixedMap<int, QString> BenDi_D;    // 1 2 3 5 21 31
    FixedMap<int, QString> DianXin_D;
    FixedMap<int, QString> WangTong_D;
    FixedMap<int, QString> BenDi_X;  // 21 31
    FixedMap<int, QString> DianXin_X;

    // Video, card channel and chips
    QString videoIP;
    QString videoHostName;
    QString FmsUri;
    QString stream1 = "myvideo3";
    QString stream2 = "myvideo3";
    QString stream3 = "myvideo3";
    int bjlWhileMoney = 0;
    bool bjlBMax = false;
    int lpWhileMoney = 0;
    bool lpBMax = false;
    int sbWhileMoney = 0;
    bool sbBMax = false;

    // Limit sets root_taihong_array1..33
    FixedMap<int, QStringList> root_taihong_array;

    // Chosen limits by field name, the fields of spots::limitFields ("money_zx_up", "lhLimit_he_down",
    // "lpLimit_35_up", "sbLimit_short_down")
    FixedMap<QString, double> limits;
    double& limit(const QString& name) { return limits.at(name); }
    double limit(const QString& name) const { return limits.at(name); }

    // Money
    double money_left = 0;
    double money_output = 0;
    double money_won = 0;

    // Repeat-bet memory by field name, from spots::repeatNames ("Player2_tmp", "Tiger5_tmp",
    // "zm_0102_tmp", "big_tmp")
    FixedMap<QString, int> repeatBets;
    int& tmp(const QString& name) { return repeatBets.at(name); }
};

}  // namespace lt
