#include "shell/menu.h"

#include "games/answerbounds.h"
#include "platform/browser/browser.h"
#include "platform/clock/frameclock.h"
#include "platform/net/codepage.h"
#include "platform/net/formrequest.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/stage/stage.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "shell/loadingscreen.h"
#include "shell/logintest.h"
#include "shell/refusalnotice.h"
#include "shell/screenmodule.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "shell/state/selectlimit.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lt {

namespace {
constexpr qreal kPanelX = 346.6;
constexpr qreal kPanelShownY = 230;
constexpr qreal kPanelParkedY = -558.5;

// A screen that ran for minutes (a table with its video decoder) leaves megabytes freed inside the
// allocator's arenas, which it keeps unless told: hand them back once the old screen is gone.
void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Blocks of 256 kB and more (decoded pictures, keyframes, frame pools) come from the system and go
// back to it when freed. Left to itself the allocator raises that bound to the largest block freed so
// far, and the video's big blocks then stay behind in its arenas, fragmented, after the table is left.
void keepBigBlocksApart() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1; }();
    Q_UNUSED(once);
#endif
}
}  // namespace

Menu::Menu(Mixer& mixer, Display display, QString baseDir)
    : Clip("Menu"), mixer_(mixer), display_(std::move(display)), baseDir_(std::move(baseDir)) {
    // The login answer and, as a rule, the first table-list answer are read in the legacy code page.
    AnswerDecoding::useLegacyCodePage();
    keepBigBlocksApart();

    root_lng = "en";
    GAMETYPE = "11";
    sCurrency = "USD";

    login_ = new Logintest();
    addChild(login_);
    login_->btnLogin->onClick([this] { enterBjlHandler6(); });
    login_->showCaptions("en");
    login_->eng->onChange([this] { cbListener(); });
}

Menu::~Menu() = default;

QVariant Menu::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSceneHasChanged) setTabFocusOff();
    return Clip::itemChange(change, value);
}

void Menu::setTabFocusOff() {
    if (auto* stage = qobject_cast<Stage*>(scene())) {
        stage->setTabFocusEnabled(false);
        for (QGraphicsView* v : stage->views())
            if (auto* sv = qobject_cast<StageView*>(v)) sv->setTabFocusEnabled(false);
    }
}

// ---- login ----

void Menu::cbListener() { login_->showCaptions(login_->eng->selectedValue()); }

void Menu::enterBjlHandler6() {
    usid = login_->txtUsername->text().toUpper();
    pwd = login_->txtPwd->text();
    root_lng = login_->eng->selectedValue();
    connUserInfo();
}

void Menu::connUserInfo() {
    net::Failures f;
    f.httpStatus = [this](int status) { tbInfoHttpStatus(status); };
    f.any = [this](const QString& why) { loginFailed(why); };
    net::post(
        this, serverUrl(u"login.jsp"), {{"txtAcctid", usid}, {"txtPwd", pwd}, {"txtLang", "1"}, {"Os", "1"}},
        [this](const QString& r) { tbUserCompleteHandler(r); }, QStringLiteral("login"), std::move(f),
        answerbound::kLogin);
}

void Menu::showRefusal(const QString& label) {
    if (!refusal_) refusal_ = new RefusalNotice();
    addChild(refusal_);
    refusal_->setPos(510, 300);
    refusal_->gotoAndPlay(label);
}

void Menu::loginFailed(const QString& why) {
    if (loggedIn_) {
        qDebug().noquote() << "login: a late login request failed (" + why + "); the session goes on";
        return;
    }
    const QString lng = login_ ? login_->eng->selectedValue() : root_lng;
    showRefusal("noserver_" + (lng.isEmpty() ? root_lng : lng));
}

void Menu::tbUserCompleteHandler(const QString& results) {
    if (loggedIn_) {
        qDebug() << "login: answer after the login was accepted dropped";
        return;
    }
    const QStringList f = results.split('#');
    if (f.at(0) != "ok") {
        showRefusal("xzok_" + root_lng);
        return;
    }
    if (f.size() > 1) sCurrency = f.at(1);
    if (f.size() < 3) {
        qDebug() << "login: accepted answer without a version field";
        return;
    }
    if (f.at(2) != androidVersion) {
        qDebug() << "login: the server expects version" << f.at(2);
        if (f.size() > 3) Browser::open(f.at(3));
        return;
    }
    loggedIn_ = true;

    destroyChild(login_);
    login_ = nullptr;
    connSelectInfo();
    addModuleHandler();
    snd = new sounds(mixer_, baseDir_, this);
    so = new SoundOption(*snd, *this);
    addChild(so);
    hideSO();
    setTabFocusOff();
}

void Menu::connSelectInfo() {
    net::Failures f;
    f.httpStatus = [this](int status) { tbInfoHttpStatus(status); };
    net::post(
        this, serverUrl(u"select_tb_info.jsp"), {{"Usid", usid}, {"GameType", GAMETYPE}, {"Tbid", "0"}},
        [this](const QString& r) { tbInfoCompleteHandler(r); }, QStringLiteral("Menu"), std::move(f),
        answerbound::kTableList);
}

void Menu::tbInfoCompleteHandler(const QString& results) { selectInfo = results; }

void Menu::tbInfoHttpStatus(int status) {
    if (status >= 400) selectInfo.clear();
}

// ---- modules ----

void Menu::removeModuleHandler() {
    if (!module_) return;  // a load is in progress: it goes on
    ScreenModule* old = module_;
    module_ = nullptr;
    old->stop();
    destroyChild(old);
    addModuleHandler();
}

void Menu::addModuleHandler() {
    if (bg_) destroyChild(bg_);
    if (loadMC_) destroyChild(loadMC_);
    bg_ = makeLoadingBackground();
    addChild(bg_);
    loadMC_ = makeLoadMC();
    addChild(loadMC_);
    loading_ = true;
    loadProgress(0, 1);

    // Our modules are built in: the load completes on the next frame.
    const QString name = _moduleName;
    FrameClock::instance().afterFrames(this, 1, [this, name] {
        returnFreedMemory();  // the old screen was deleted after the event that removed it
        ScreenModule* m = ModuleRegistry::create(name, *this);
        if (!m) {
            // A module this build does not carry: back to the lobby rather than a loading screen for ever.
            qWarning() << "module" << name << "is not part of this client; back to the lobby";
            if (name != "select_tb" && ModuleRegistry::contains("select_tb")) {
                _moduleName = "select_tb";
                addModuleHandler();
            }
            return;
        }
        pending_ = m;
        loadProgress(1, 1);
        FrameClock::instance().afterFrames(this, 1, [this] { loaded(); });
    });
}

void Menu::loadProgress(qint64 received, qint64 total) {
    if (!loadMC_) return;
    const int p = loadPercent(received, total);
    loadMC_->setTextOf("loading_txt", QString::number(p) + " %");
    loadMC_->setTextOf("loading", "Loading...");
    if (Clip* bar = loadMC_->child("loading_bar")) bar->gotoAndStop(std::max(1, p));
}

void Menu::loaded() {
    ScreenModule* m = pending_;
    pending_ = nullptr;
    if (!m) return;
    destroyChild(loadMC_);
    destroyChild(bg_);
    loadMC_ = bg_ = nullptr;
    loading_ = false;
    m->setPos(0, 0);
    addChild(m);
    module_ = m;
    m->start();
}

void Menu::selectLimit(int n) {
    if (::lt::selectLimit(static_cast<SessionState&>(*this), n)) removeModuleHandler();
}

// ---- display ----

void Menu::gameFull() {
    const bool enter = fullFlag;
    fullFlag = !fullFlag;
    if (display_.setFullScreen) {
        display_.setFullScreen(enter);
        return;
    }
    if (scene())
        for (QGraphicsView* v : scene()->views())
            if (auto* sv = qobject_cast<StageView*>(v)) sv->setFullScreen(enter);
}

void Menu::exitGame() {
    if (display_.quit)
        display_.quit();
    else
        QCoreApplication::quit();
}

std::optional<QString> Menu::chosenSong() const {
    if (!so || !so->chooseSong || !so->chooseSong->comboBox) return std::nullopt;
    return so->chooseSong->comboBox->selectedValue();
}

void Menu::showSO() {
    if (!so) return;
    so->setLng(root_lng);
    addChild(so);
    so->setPos(kPanelX, kPanelShownY);
}

void Menu::hideSO() {
    if (so) so->setPos(kPanelX, kPanelParkedY);
}

}  // namespace lt
