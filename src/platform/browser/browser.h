#pragma once
// Opening pages in the system browser. Only absolute http and https addresses and our own help pages
// (existing files under the help/ folder beside the executable, given as "help/<file>") are opened;
// anything else is refused with a warning.
#include <QString>
#include <QUrl>
#include <functional>

namespace lt {

class Browser {
public:
    // What actually opens a checked address; the default hands it to QDesktopServices.
    using Backend = std::function<bool(const QUrl&)>;

    enum class Opened { Yes, Refused, NoBrowser };
    // Refused: the address failed the check; NoBrowser: it passed, but nothing could open it.
    static Opened tryOpen(const QString& address);
    // True when the address passed the check and the backend took it.
    static bool open(const QString& address) { return tryOpen(address) == Opened::Yes; }

    // The address that open() would hand on, or an empty QUrl when it refuses it.
    static QUrl checked(const QString& address);

    // Percent-encodes a value for an address query (UTF-8; only A-Z a-z 0-9 - . _ ~ stay).
    static QString encodeQueryValue(const QString& value);

    // The help folder beside the executable.
    static QString helpFolder();

    static void setBackend(Backend backend);  // an empty backend restores the default
};

}  // namespace lt
