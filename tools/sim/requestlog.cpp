/*
 * Decides which requests are logged and writes each as a single line. Endpoint, names and values
 * pass through printable, except the password's value, which is replaced by a fixed mask.
 */
#include "sim/requestlog.h"

namespace lt::sim {
namespace {

// Control characters (a line break in a value would forge a log line) as %XX.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Two hex digits, padded with zero: a line feed becomes %0A.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

}  // namespace

// Only the end of the name is compared, so a state endpoint with any prefix is left out.
bool isLogged(const SimRequest& request) {
    return !request.endpoint.endsWith(QLatin1String("state.jsp")) &&
           !request.endpoint.endsWith(QLatin1String("state_Mobile.jsp"));
}

QString requestLogLine(const SimRequest& request) {
    QString line = printable(request.endpoint);
    for (const auto& [name, value] : request.fields) {
        line += ' ' + printable(QString::fromUtf8(name)) + '=';
        line += name == "txtPwd" ? QStringLiteral("***") : printable(QString::fromUtf8(value));
    }
    return line;
}

}  // namespace lt::sim
