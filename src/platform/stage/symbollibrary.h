#pragma once
// Symbol libraries: our own art, created by name. Each screen module keeps its own library (the same
// symbol name may have a variant per module); global() is the default one.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace lt {

class Clip;

class SymbolLibrary {
public:
    using Factory = std::function<Clip*()>;

    explicit SymbolLibrary(const QString& name = QString());
    QString name() const { return m_name; }

    void add(const QString& symbol, Factory factory);  // replaces an earlier symbol of that name
    bool contains(const QString& symbol) const { return m_factories.contains(symbol); }
    QStringList symbols() const;  // sorted
    // A new instance, owned by the caller; nullptr (with a qWarning) for an unknown name or a factory
    // that failed.
    Clip* create(const QString& symbol) const;
    template <class T>
    T* createAs(const QString& symbol) const;

    static SymbolLibrary& global();
    static SymbolLibrary& named(const QString& name);  // one library per name, made on first use

private:
    QString m_name;
    QHash<QString, Factory> m_factories;
};

}  // namespace lt

#include "platform/stage/clip.h"

template <class T>
T* lt::SymbolLibrary::createAs(const QString& symbol) const {
    Clip* c = create(symbol);
    if (!c) return nullptr;
    if (T* t = qobject_cast<T*>(c)) return t;
    qWarning("SymbolLibrary %s: symbol %s is not a %s", qPrintable(m_name), qPrintable(symbol),
             T::staticMetaObject.className());
    delete c;
    return nullptr;
}
