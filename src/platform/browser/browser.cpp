/*
 * Turns an address string into a URL that may be opened and passes it to a replaceable handler,
 * QDesktopServices by default. Strings are parsed strictly and then go one of two ways: relative
 * ones must lead to an existing file under the help folder, absolute ones must be http or https
 * with a host. An empty QUrl stands for refusal throughout, so one test is enough before the
 * handler is reached.
 */
#include "platform/browser/browser.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace lt {
namespace {

Browser::Backend& backend() {
    static Browser::Backend b;
    return b;
}

QUrl helpPage(const QUrl& relative) {
    const QString path = relative.path();
    if (!path.startsWith(QLatin1String("help/"))) return {};
    const QString folder = QFileInfo(Browser::helpFolder()).canonicalFilePath();
    const QFileInfo file(QDir(QCoreApplication::applicationDirPath()).filePath(path));
    const QString canonical = file.canonicalFilePath();  // empty when it does not exist
    // Both paths are canonical, so links and .. steps are resolved before the prefix test:
    // help/../app.ini ends up outside the folder and is refused. The added slash keeps a sibling
    // folder such as help2 from matching.
    if (folder.isEmpty() || canonical.isEmpty() || !file.isFile() ||
        !canonical.startsWith(folder + QLatin1Char('/')))
        return {};
    QUrl url = QUrl::fromLocalFile(canonical);
    url.setQuery(relative.query(QUrl::FullyEncoded), QUrl::StrictMode);
    url.setFragment(relative.fragment(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

}  // namespace

QUrl Browser::checked(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || address.isEmpty()) return {};
    // An address with a leading slash is not taken as a help page; it falls through to the scheme
    // test, which it fails.
    if (url.isRelative() && url.host().isEmpty() && !address.startsWith(QLatin1Char('/')))
        return helpPage(url);
    const QString scheme = url.scheme();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    return {};
}

Browser::Opened Browser::tryOpen(const QString& address) {
    const QUrl url = checked(address);
    if (url.isEmpty()) {
        qWarning() << "browser: refused to open" << address;
        return Opened::Refused;
    }
    const bool ok = backend() ? backend()(url) : QDesktopServices::openUrl(url);
    if (!ok) qWarning() << "browser: could not open" << url.toDisplayString();
    return ok ? Opened::Yes : Opened::NoBrowser;
}

QString Browser::encodeQueryValue(const QString& value) {
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

QString Browser::helpFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

void Browser::setBackend(Backend b) { backend() = std::move(b); }

}  // namespace lt
