#pragma once
// Heavy libraries (the video codecs, the sound mixer) live in modules of their own, opened the first
// time they are needed. A module is looked for beside the executable, then in the build tree's module
// folder (LT_MODULE_DIR, set by the build of the library that includes this).
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QtDebug>

namespace lt {

inline QFunctionPointer openModule(const char* fileName, const char* entry) {
    QStringList dirs;
    if (QCoreApplication::instance()) dirs << QCoreApplication::applicationDirPath();
#ifdef LT_MODULE_DIR
    dirs << QStringLiteral(LT_MODULE_DIR);
#endif
    QStringList why;
    for (const QString& dir : dirs) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(fileName);
        if (!QLibrary::isLibrary(path) && !QFileInfo::exists(path)) continue;
        QLibrary lib(path);
        lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        if (!lib.load()) {
            why << lib.errorString();
            continue;
        }
        if (QFunctionPointer f = lib.resolve(entry)) return f;
        why << QStringLiteral("%1 has no %2").arg(path, QLatin1String(entry));
    }
    qWarning("module %s cannot be opened (%s)", fileName,
             qUtf8Printable(why.isEmpty() ? QStringLiteral("not found in ") + dirs.join(QLatin1String(", "))
                                          : why.join(QLatin1String("; "))));
    return nullptr;
}

}  // namespace lt
