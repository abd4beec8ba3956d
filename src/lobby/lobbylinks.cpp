#include "lobby/lobbylinks.h"

#include "lobby/pages.h"
#include "platform/browser/browser.h"
#include "platform/stage/button.h"
#include "shell/state/session.h"

#include <QDebug>
#include <QUrl>

namespace lt {

namespace {

QString enc(const QString& v) { return Browser::encodeQueryValue(v); }

}  // namespace

QString LobbyLinks::reportPage(const SessionState& s) {
    return s.androidUrl + "report_1.jsp?lng=" + enc(s.root_lng) + "&Usid=" + enc(s.usid);
}

QString LobbyLinks::passwordPage(const SessionState& s) {
    return clientPage(s, "updatepwd.jsp?lng=" + enc(s.root_lng));
}

QString LobbyLinks::historyPage(const SessionState& s) {
    return clientPage(s, "ann_history.jsp?lng=" + enc(s.root_lng));
}

QString LobbyLinks::chatPage(const SessionState& s) {
    const bool chinese = s.root_lng == "cn" || s.root_lng == "tw";
    return QString::fromUtf8(chinese ? LT_CHAT_URL_CN : LT_CHAT_URL_EN);
}

bool LobbyLinks::report(const SessionState& s) { return Browser::open(reportPage(s)); }
bool LobbyLinks::password(const SessionState& s) { return Browser::open(passwordPage(s)); }
bool LobbyLinks::history(const SessionState& s) { return Browser::open(historyPage(s)); }
bool LobbyLinks::chat(const SessionState& s) { return Browser::open(chatPage(s)); }

void LobbyLinks::wire(Clip& memberInfo, const SessionState& s) {
    const std::pair<const char*, bool (*)(const SessionState&)> links[] = {
        {"reportBtn", report}, {"pwdBtn", password}, {"oldBtn", history}, {"csBtn", chat}};
    for (const auto& [name, open] : links) {
        if (auto* b = memberInfo.find<Button>(name))
            b->onClick([&s, open = open] { open(s); });
        else
            qWarning() << "lobby links: no button" << name;
    }
}

}  // namespace lt
