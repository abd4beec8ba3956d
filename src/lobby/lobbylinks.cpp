#include "lobby/lobbylinks.h"

#include "platform/stage/button.h"
#include "shell/state/session.h"
#include "utils/pages/pages.h"

#include <QDebug>

namespace lt {

QString LobbyLinks::reportPage(const SessionState& s) { return pages::report(s); }
QString LobbyLinks::passwordPage(const SessionState& s) { return pages::password(s); }
QString LobbyLinks::historyPage(const SessionState& s) { return pages::history(s); }
QString LobbyLinks::chatPage(const SessionState& s) { return pages::chat(s); }

bool LobbyLinks::report(const SessionState& s, Clip* holder) {
    return pages::open("Report", reportPage(s), s.root_lng, holder);
}
bool LobbyLinks::password(const SessionState& s, Clip* holder) {
    return pages::open("Password", passwordPage(s), s.root_lng, holder);
}
bool LobbyLinks::history(const SessionState& s, Clip* holder) {
    return pages::open("History", historyPage(s), s.root_lng, holder);
}
bool LobbyLinks::chat(const SessionState& s, Clip* holder) {
    return pages::open("Service", chatPage(s), s.root_lng, holder);
}

void LobbyLinks::wire(Clip& memberInfo, const SessionState& s, Clip& noticeHolder) {
    const std::pair<const char*, bool (*)(const SessionState&, Clip*)> links[] = {
        {"reportBtn", report}, {"pwdBtn", password}, {"oldBtn", history}, {"csBtn", chat}};
    for (const auto& [name, open] : links) {
        if (auto* b = memberInfo.find<Button>(name))
            b->onClick([&s, &noticeHolder, open = open] { open(s, &noticeHolder); });
        else
            qWarning() << "lobby links: no button" << name;
    }
}

}  // namespace lt
