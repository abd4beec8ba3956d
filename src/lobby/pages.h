#pragma once
// Web pages of the lobby. Pages given relative to the client's base location ("main.jsp?logout=out",
// "updatepwd.jsp?lng=..", "ann_history.jsp?lng=..") are resolved against the folder of the game server's
// pages, androidUrl: the client's pages live beside the server's.
#include <QString>

namespace lt {

class SessionState;

// The absolute address of a page relative to the client's base location.
QString clientPage(const SessionState& session, const QString& relative);

// The logout page, "main.jsp?logout=out" relative to the client's base location.
QString logoutPage(const SessionState& session);

}  // namespace lt
