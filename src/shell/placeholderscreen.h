#pragma once
// A screen for a module name whose screen this build does not have yet: its name and a way back to the
// lobby.
#include "shell/screenmodule.h"

namespace lt {

class PlaceholderScreen : public ScreenModule {
    Q_OBJECT
public:
    PlaceholderScreen(const QString& moduleName, Menu& menu);
    void backMeun();
};

// Registers the placeholder for each name that has no module yet.
void registerPlaceholders(const QStringList& names);

}  // namespace lt
