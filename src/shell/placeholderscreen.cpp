#include "shell/placeholderscreen.h"

#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"

namespace lt {

PlaceholderScreen::PlaceholderScreen(const QString& moduleName, Menu& menu) : ScreenModule(moduleName, menu) {
    drawRect(QRectF(0, 0, 1000, 700), QColor("#10321f"));
    setBlocksMouse(true);
    auto* title = new TextField("title");
    title->setStyle("#f2e6c8", 26, true, Qt::AlignHCenter);
    title->setFieldWidth(1000);
    title->setPos(0, 300);
    title->setText(moduleName);
    addChild(title);

    auto* back = new Button("backBtn");
    back->drawRoundRect(QRectF(0, 0, 160, 44), 10, QColor("#d4af37"));
    back->drawText(QRectF(0, 0, 160, 44), "LOBBY", QColor("#10321f"), 20, true);
    back->setPos(420, 380);
    back->onClick([this] { backMeun(); });
    addChild(back);
}

void PlaceholderScreen::backMeun() {
    menu()._moduleName = "select_tb";
    menu().removeModuleHandler();
}

void registerPlaceholders(const QStringList& names) {
    for (const QString& name : names)
        if (!ModuleRegistry::contains(name))
            ModuleRegistry::add(name, [name](Menu& m) { return new PlaceholderScreen(name, m); });
}

}  // namespace lt
