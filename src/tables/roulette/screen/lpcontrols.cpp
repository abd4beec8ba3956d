/*
 * Carries out the roulette toolbar's actions: it gives the addresses of the pages the screen
 * opens, flips the sound, steps the language and toggles the pop-up windows. No state is kept
 * here; the handlers read and write the screen's fields and the Menu session, so a new language
 * reaches both. The windows are toggled by name on the screen, which removes them by the same
 * names when it stops.
 */
#include "tables/roulette/screen/lpcontrols.h"

#include "games/gamefacts.h"
#include "platform/clock/guard.h"
#include "platform/stage/uikit.h"
#include "shell/menu.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "tables/roulette/art/lpart.h"
#include "tables/roulette/screen/lpmain.h"
#include "tables/roulette/screen/lppanels.h"
#include "utils/betting/betinfo.h"
#include "utils/betting/changetable.h"
#include "utils/pages/pages.h"
#include "utils/video/allvideoselect.h"

namespace lt {

QString LpControls::reportPage() const { return pages::report(t_.menu()); }
QString LpControls::rulesPage() const {
    return pages::rules(gameFacts(Game::Roulette).rulesPagePrefix, t_.lng);
}
QString LpControls::chatPage() const { return pages::chat(t_.menu()); }
QString LpControls::logoutPage() const { return pages::logoutUnderServer(t_.menu()); }

void LpControls::stopSoundHandler() {
    Menu& m = t_.menu();
    Clip* button = t_.lpbg ? t_.lpbg->child("stop_sound") : nullptr;
    if (!m.snd) return;
    // The mute flag in m.snd decides and the button's frame follows it. Unmuting asks again for
    // the tune picked in the sound options, and starts none while that panel does not exist.
    if (m.snd->getSoundMute()) {
        if (button) button->gotoAndStop("play");
        m.snd->setSoundMute(false);
        if (m.so && m.so->chooseSong && m.so->chooseSong->comboBox)
            m.snd->getBGM(m.so->chooseSong->comboBox->selectedValue());
    } else {
        if (button) button->gotoAndStop("noplay");
        m.snd->setSoundMute(true);
        m.snd->stopAll();
    }
}

void LpControls::bt_lng() {
    Menu& m = t_.menu();
    const QStringList& all = m.root_lng_array;
    if (all.isEmpty()) return;
    // With three languages lngNum runs 0, 1, 2, 0. The list's size, which start() stores for an
    // unlisted language, wraps to 0 too.
    t_.lngNum = t_.lngNum + 1 >= all.size() ? 0 : t_.lngNum + 1;
    t_.lng = all.at(t_.lngNum);
    m.root_lng = t_.lng;
    t_.lpbg->gotoAndStop(lpart::language(t_.lng));
    if (t_.lpLimit) t_.lpLimit->setLng(t_.lng);
    // The banner's label ends in the language, so it is chosen afresh from the round state; in
    // state 1 a countdown at 0 gives "stop_", as tick() does.
    switch (t_.state_id()) {
    case 1: t_.showBanner((t_.loop_->countdown().realTime > 0 ? "start_" : "stop_") + t_.lng); break;
    case 2: t_.showBanner("stop_" + t_.lng); break;
    default: t_.showBanner("kaipai_" + t_.lng);
    }
    if (auto* w = qobject_cast<BetInfo*>(t_.lpBetInfo.data()))
        guarded("roulette: bet list", [&] { w->setLng(t_.lng); });
}

void LpControls::bt_video() {
    guarded("roulette: video-line chooser", [&] {
        t_.togglePopup(
            t_, "videoSelect", [this] { return new AllVideoSelect(t_, t_.menu()); }, lpart::windowPlace(),
            "changeTable");
    });
}

void LpControls::bt_game() {
    t_.togglePopup(
        t_, "changeTable", [this] { return new ChangeTable(t_, t_.menu()); }, lpart::windowPlace(),
        "videoSelect");
}

void LpControls::bt_bet() {
    t_.togglePopup(
        t_, "lpBetInfo", [this] { return new LPBetInfo(t_); }, lpart::betInfoPlace());
}

}  // namespace lt
