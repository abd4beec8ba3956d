#include "lobby/pages.h"

#include "shell/state/session.h"

#include <QUrl>

namespace lt {

QString clientPage(const SessionState& session, const QString& relative) {
    QUrl base(session.androidUrl);
    // androidUrl names a folder; without its final "/" its last step is still a folder.
    if (!base.path().endsWith('/')) base.setPath(base.path() + '/');
    return base.resolved(QUrl(relative)).toString(QUrl::FullyEncoded);
}

QString logoutPage(const SessionState& session) { return clientPage(session, "main.jsp?logout=out"); }

}  // namespace lt
