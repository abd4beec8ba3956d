/*
 * Keeps factories by symbol name and runs them on request, with libraries themselves found by
 * name.
 */
#include "platform/stage/symbollibrary.h"

#include "platform/clock/guard.h"

#include <QDebug>
#include <map>
#include <memory>

namespace lt {

SymbolLibrary::SymbolLibrary(const QString& name) : m_name(name) {}

void SymbolLibrary::add(const QString& symbol, Factory factory) {
    if (symbol.isEmpty() || !factory) {
        qWarning() << "SymbolLibrary" << m_name << ": empty symbol name or factory ignored";
        return;
    }
    // Clips already made by a replaced factory are not touched.
    m_factories.insert(symbol, std::move(factory));
}

QStringList SymbolLibrary::symbols() const {
    QStringList out = m_factories.keys();
    out.sort();
    return out;
}

Clip* SymbolLibrary::create(const QString& symbol) const {
    auto it = m_factories.constFind(symbol);
    if (it == m_factories.cend()) {
        qWarning() << "SymbolLibrary" << m_name << ": no symbol" << symbol;
        return nullptr;
    }
    // Stays null unless the factory returns a clip, which is how failure is noticed below.
    Clip* c = nullptr;
    // A named variable, because guarded() gets a pointer into its bytes.
    const QByteArray where = "symbol " + m_name.toUtf8() + "/" + symbol.toUtf8();
    guarded(where.constData(), [&] { c = (*it)(); });
    if (!c) qWarning() << "SymbolLibrary" << m_name << ": symbol" << symbol << "could not be made";
    return c;
}

SymbolLibrary& SymbolLibrary::global() {
    static SymbolLibrary lib(QStringLiteral("global"));
    return lib;
}

SymbolLibrary& SymbolLibrary::named(const QString& name) {
    // Entries are never removed, so returned references stay valid until program exit.
    // named("global") is a different library from global().
    static std::map<QString, std::unique_ptr<SymbolLibrary>> libs;
    auto& slot = libs[name];
    if (!slot) slot = std::make_unique<SymbolLibrary>(name);
    return *slot;
}

}  // namespace lt
