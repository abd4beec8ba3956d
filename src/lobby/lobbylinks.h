#pragma once
// The member panel's web pages, opened in the system browser; the lobby stays as it is.
//   reportBtn  bet report       androidUrl + "report_1.jsp?lng=<lng>&Usid=<usid>"
//   pwdBtn     password change  "updatepwd.jsp?lng=<lng>" beside the server's pages (clientPage)
//   oldBtn     announcements    "ann_history.jsp?lng=<lng>" beside the server's pages (clientPage)
//   csBtn      chat             the build's CHAT_URL_CN for "cn" and "tw", CHAT_URL_EN for the others
// Every value put into an address is percent-encoded (UTF-8).
#include <QString>

namespace lt {

class Clip;
class SessionState;

class LobbyLinks {
public:
    static QString reportPage(const SessionState& s);
    static QString passwordPage(const SessionState& s);
    static QString historyPage(const SessionState& s);
    static QString chatPage(const SessionState& s);

    // Open the page as the session has it now; false when the browser refused it (traced).
    static bool report(const SessionState& s);
    static bool password(const SessionState& s);
    static bool history(const SessionState& s);
    static bool chat(const SessionState& s);

    // Wires reportBtn, pwdBtn, oldBtn and csBtn of the member panel; a missing button is traced.
    static void wire(Clip& memberInfo, const SessionState& s);
};

}  // namespace lt
