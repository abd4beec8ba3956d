/*
 * Handles a change of video line as text and session state, without sending anything itself.
 * request gives the fields to send, parseAnswer takes the new host out of the reply, and apply
 * writes that host into the session's addresses and returns the one to play.
 */
#include "utils/video/videoline.h"

#include "shell/state/session.h"

#include <QDebug>
#include <QStringList>

namespace lt::videoline {

FormFields request(const SessionState& s, int tbid) {
    return {{QStringLiteral("Usid"), s.usid},
            {QStringLiteral("GameType"), s.GAMETYPE},
            {QStringLiteral("HostName"), s.videoHostName},
            {QStringLiteral("Tbid"), QString::number(tbid)}};
}

std::optional<QString> parseAnswer(const QString& results) {
    QStringList pieces = results.split(QLatin1Char('|'));
    // The closing "|" leaves an empty last piece: "ok|host|" splits into "ok", "host" and "". A
    // bare "ok" has nothing left after this, and value(0) then gives an empty string, which is
    // refused.
    pieces.removeLast();
    if (pieces.value(0) != QLatin1String("ok")) return std::nullopt;
    if (pieces.size() < 2) {
        qDebug() << "gamevideo.jsp: accepted answer without a host:" << results;
        return std::nullopt;
    }
    return pieces.at(1);
}

QString apply(SessionState& s, Game kind, int tbid, const QString& host) {
    const QString server = QStringLiteral("rtmp://") + host;
    if (kind == Game::Roulette || kind == Game::SicBo) {
        // Every field is looked up before the first write, so a bad table id writes nothing.
        QString& d = s.DianXin_D.at(tbid);
        QString& x = s.DianXin_X.at(tbid);
        const QString d2 = server + u'/' + s.BenDi_D.at(tbid);
        const QString x2 = server + u'/' + s.BenDi_X.at(tbid);
        d = d2;
        x = x2;
        return kind == Game::SicBo ? x : d;
    }
    QString& w = s.WangTong_D.at(tbid);
    QString& d = s.DianXin_D.at(tbid);
    const QString d2 = server + u'/' + s.BenDi_D.at(tbid);
    // This address is the server alone, without the path that the other one carries.
    w = server;
    d = d2;
    return d;
}

}  // namespace lt::videoline
