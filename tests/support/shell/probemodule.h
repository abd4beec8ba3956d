#pragma once
// A screen module that only records when it starts and stops ("start <name>", "stop <name>").
#include "shell/screenmodule.h"

#include <QStringList>

namespace lt::test {

class ProbeModule : public ScreenModule {
public:
    ProbeModule(const QString& name, Menu& m, QStringList& log) : ScreenModule(name, m), log_(log) {}
    void start() override { log_ << "start " + name(); }
    void stop() override { log_ << "stop " + name(); }

    // Registers a ProbeModule under each name, all writing into log.
    static void registerAll(const QStringList& names, QStringList& log) {
        for (const QString& n : names)
            ModuleRegistry::add(n, [&log, n](Menu& m) { return new ProbeModule(n, m, log); });
    }

private:
    QStringList& log_;
};

}  // namespace lt::test
