#pragma once
// The member panel's web pages (utils/pages), opened in the system browser; the lobby stays as it is.
//   reportBtn  bet report       pages::report
//   pwdBtn     password change  pages::password
//   oldBtn     announcements    pages::history
//   csBtn      service chat     pages::chat
// A page that does not open shows the page notice on the given holder, in the player's language.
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

    // Open the page as the session has it now; false when it did not open (traced, notice on holder).
    static bool report(const SessionState& s, Clip* holder = nullptr);
    static bool password(const SessionState& s, Clip* holder = nullptr);
    static bool history(const SessionState& s, Clip* holder = nullptr);
    static bool chat(const SessionState& s, Clip* holder = nullptr);

    // Wires reportBtn, pwdBtn, oldBtn and csBtn of the member panel; a missing button is traced. A
    // page that does not open shows its notice on noticeHolder.
    static void wire(Clip& memberInfo, const SessionState& s, Clip& noticeHolder);
};

}  // namespace lt
