#pragma once
// The root screen: holds the session state, shows the login form, loads one screen module at a time,
// and owns the sound player and its settings panel.
#include "platform/stage/clip.h"
#include "shell/state/session.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace lt {

class Mixer;
class sounds;
class SoundOption;
class ScreenModule;
class Logintest;
class StageView;
class TextField;

class Menu : public Clip, public SessionState {
    Q_OBJECT
public:
    // The display hooks: full screen and quitting. Defaults act on the view and the application.
    struct Display {
        std::function<void(bool fullScreen)> setFullScreen;
        std::function<void()> quit;
    };

    // mixer: the sound device, kept alive longer than the menu. baseDir: where wave/ and help/ lie
    // (empty: beside the executable).
    explicit Menu(Mixer& mixer, Display display = {}, QString baseDir = QString());
    ~Menu() override;

    // Login (the form is created by the constructor).
    Logintest* loginForm() const { return login_; }
    void connUserInfo();
    void connSelectInfo();
    Clip* refusalNotice() const { return refusal_; }

    // Modules
    void removeModuleHandler();
    void addModuleHandler();
    ScreenModule* currentModule() const { return module_; }
    bool isLoading() const { return loading_; }
    Clip* loadingScreen() const { return loadMC_; }
    // Module loading reports progress as bytes; our modules are built in, so the load is one step.
    void loadProgress(qint64 received, qint64 total);

    // Table entry: copies limit set n into the game's limits and switches to the table's module.
    void selectLimit(int n = 0);

    void gameFull();
    void exitGame();
    void showSO();
    void hideSO();
    // The music chosen in the sound panel; nothing while there is no panel.
    std::optional<QString> chosenSong() const;

    sounds* snd = nullptr;
    SoundOption* so = nullptr;

    Mixer& mixer() const { return mixer_; }
    const QString& baseDir() const { return baseDir_; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void setTabFocusOff();
    void enterBjlHandler6();
    void cbListener();
    void tbUserCompleteHandler(const QString& results);
    void showRefusal(const QString& label);
    void loginFailed(const QString& why);
    void tbInfoCompleteHandler(const QString& results);
    void tbInfoHttpStatus(int status);
    void loaded();

    Mixer& mixer_;
    Display display_;
    QString baseDir_;
    Logintest* login_ = nullptr;
    Clip* refusal_ = nullptr;
    Clip* bg_ = nullptr;
    Clip* loadMC_ = nullptr;
    ScreenModule* module_ = nullptr;
    ScreenModule* pending_ = nullptr;
    bool loading_ = false;
    bool loggedIn_ = false;
};

}  // namespace lt
