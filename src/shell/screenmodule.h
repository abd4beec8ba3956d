#pragma once
// A screen module: the lobby or a table screen. The root screen builds it afresh for every switch and
// shows one at a time as its child. It starts its work in start() (called right after it was added to
// the root screen) and stops its timers, listeners and children in stop() (called when it is removed,
// before the next module loads).
#include "platform/stage/clip.h"

#include <QString>
#include <functional>

namespace lt {

class Menu;

class ScreenModule : public Clip {
    Q_OBJECT
public:
    ScreenModule(const QString& moduleName, Menu& menu) : Clip(moduleName), menu_(menu) {}
    Menu& menu() const { return menu_; }

    virtual void start() {}
    virtual void stop() {}

private:
    Menu& menu_;
};

// Screen modules by name. A name that this build does not carry has no factory.
class ModuleRegistry {
public:
    using Factory = std::function<ScreenModule*(Menu&)>;
    static void add(const QString& name, Factory factory);
    static bool contains(const QString& name);
    static ScreenModule* create(const QString& name, Menu& menu);  // nullptr for an unknown name
    static QStringList names();
};

}  // namespace lt
