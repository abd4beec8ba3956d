#include "shell/screenmodule.h"

#include <QHash>
#include <map>

namespace lt {

namespace {
std::map<QString, ModuleRegistry::Factory>& registry() {
    static std::map<QString, ModuleRegistry::Factory> r;
    return r;
}
}  // namespace

void ModuleRegistry::add(const QString& name, Factory factory) { registry()[name] = std::move(factory); }

bool ModuleRegistry::contains(const QString& name) { return registry().count(name) > 0; }

ScreenModule* ModuleRegistry::create(const QString& name, Menu& menu) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second(menu);
}

QStringList ModuleRegistry::names() {
    QStringList out;
    for (const auto& [name, f] : registry()) out << name;
    return out;
}

}  // namespace lt
