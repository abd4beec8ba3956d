#include "games/catalogue.h"
#include "lobby/lobbymodule.h"
#include "platform/sound/mixer.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "tables/card/screen/cardtable.h"
#include "tables/roulette/screen/lpmain.h"
#include "tables/sicbo/screen/sbmain.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QTimer>

namespace {
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] { qInfo("livetables: login form shown"); });
        }
        return false;
    }
};
}  // namespace

int main(int argc, char** argv) {
    // Traces carry a time stamp (QT_MESSAGE_PATTERN overrides this); network traces are in the
    // lt.net categories, off unless QT_LOGGING_RULES enables them.
    qSetMessagePattern(
        QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{if-category}%{category}: %{endif}%{message}"));
    QApplication app(argc, argv);
    QApplication::setApplicationName("livetables");
    QApplication::setFont(QFont(lt::kDefaultFontFamily));

    // Every screen module this build carries; a placeholder for each table screen not built yet.
    lt::registerLobbyModule();
    lt::registerCardModules();
    lt::registerRouletteModule();
    lt::registerSicBoModule();
    lt::registerPlaceholders(lt::carriedModules());
    std::unique_ptr<lt::Mixer> mixer = lt::Mixer::openDefault();

    lt::Stage stage;
    lt::StageView view(&stage);
    view.setWindowTitle("Live Tables");
    view.resize(1000, 700);

    auto* menu = new lt::Menu(*mixer);
    stage.root()->addChild(menu);
    view.show();
    // Traced once the login form's first paint is done (the start-up benchmark waits for it).
    FirstPaint firstPaint;
    view.viewport()->installEventFilter(&firstPaint);
    const int rc = app.exec();
    delete menu;
    return rc;
}
