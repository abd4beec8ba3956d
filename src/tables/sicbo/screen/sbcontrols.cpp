/*
 * Runs the toolbar and the sliding panels of the sic bo screen. The state is spread over the
 * screen (language, banner), the menu (session language, sound, money) and the two fields hd and
 * imove, and the handlers change it before they set the looks that follow from it. Pop-ups are
 * opened through togglePopup() with a factory, and the page methods only build addresses, which
 * the screen opens. The pool button and the panel timer share slide().
 */
#include "tables/sicbo/screen/sbcontrols.h"

#include "games/gamefacts.h"
#include "platform/clock/guard.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "tables/sicbo/art/sbart.h"
#include "tables/sicbo/art/sbtexts.h"
#include "tables/sicbo/screen/sbmain.h"
#include "utils/betting/betinfo.h"
#include "utils/betting/changetable.h"
#include "utils/pages/pages.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"

namespace lt {

namespace {
QString num(double v) { return numberText(v); }
}  // namespace

void SbControls::bt_lngHandler() {
    if (t_.stopped_ || !t_.boardOn()) return;
    Menu& m = t_.menu();
    const QStringList& all = m.root_lng_array;
    if (all.isEmpty()) return;
    // Steps through the list and wraps: with three languages, 2 goes to 0.
    t_.lngNum = t_.lngNum + 1 >= all.size() ? 0 : t_.lngNum + 1;
    t_.lng = all.at(t_.lngNum);
    m.root_lng = t_.lng;
    t_.sbbg->gotoAndStop(sbart::language(t_.lng));
    QString label;
    switch (t_.state_id()) {
    // Finds the banner of the running phase in the new language. In state 1 the countdown decides:
    // above 0 it is "start_", at 0 betting is over and it is "stop_".
    case 1: label = (t_.txtTime() > 0 ? "start_" : "stop_") + t_.lng; break;
    case 2: label = "stop_" + t_.lng; break;
    default: label = "kaipai_" + t_.lng;
    }
    t_.showBanner(label);
    if (auto* w = qobject_cast<BetInfo*>(t_.sbBetInfo.data()))
        guarded("sic bo: bet list", [&] { w->setLng(t_.lng); });
}

// Frames 1 and 3 of the HD look go with myvideo1, 2 and 4 with myvideo2; 3 and 4 are the frames
// for cn and tw. The screen's init() picks 1 or 3 to match hd = 1.
void SbControls::bt_hdHandler() {
    const bool chinese = t_.lng == "cn" || t_.lng == "tw";
    Clip* h = t_.sbbg->child("hd");
    QString stream;
    if (hd == 1) {
        hd = 0;
        if (h) h->gotoAndStop(chinese ? 4 : 2);
        stream = QStringLiteral("myvideo2");
    } else {
        hd = 1;
        if (h) h->gotoAndStop(chinese ? 3 : 1);
        stream = QStringLiteral("myvideo1");
    }
    if (t_.bjlVideoMC) t_.bjlVideoMC->reCallStream(stream);
}

void SbControls::bt_videoHandler() {
    // The video lines and the change-table window share one place, so each names the other in the
    // last argument.
    t_.togglePopup(
        t_, "videoSelect", [this] { return new AllVideoSelect(t_, t_.menu()); }, sbart::kWindowPlace,
        "changeTable");
}

void SbControls::bt_gameHandler() {
    t_.togglePopup(
        t_, "changeTable", [this] { return new ChangeTable(t_, t_.menu()); }, sbart::kWindowPlace,
        "videoSelect");
}

void SbControls::bt_betHandler() {
    t_.togglePopup(
        t_, "sbBetInfo", [this] { return new SBBetInfo(t_); }, QPointF(560, 250));
}

void SbControls::voHandler(const QString& name) {
    Menu& m = t_.menu();
    if (name == "sound_setting") {
        m.showSO();
        return;
    }
    if (!m.snd) return;
    // A name other than "sound_setting" toggles the mute. Stopping the sounds ends the music too,
    // so unmuting has to start it again.
    if (m.snd->getSoundMute()) {
        m.snd->setSoundMute(false);
        playMusic();
    } else {
        m.snd->setSoundMute(true);
        m.snd->stopAll();
    }
    showVoState();
}

void SbControls::showVoState() {
    // Without a sound object the looks show sound as on.
    const bool muted = t_.menu().snd && t_.menu().snd->getSoundMute();
    if (Clip* s = t_.volomOption ? t_.volomOption->child("stop_sound") : nullptr)
        s->gotoAndStop(muted ? "play" : "notPlay");
    if (Clip* look = t_.allButtons ? t_.allButtons->findClip("stop_sound.look") : nullptr)
        look->gotoAndStop(muted ? "off" : "on");
}

void SbControls::playMusic() {
    Menu& m = t_.menu();
    // The song comes from the option panel's list, so no music starts until that panel and its
    // list exist.
    if (m.snd && m.so && m.so->chooseSong && m.so->chooseSong->comboBox)
        m.snd->getBGM(m.so->chooseSong->comboBox->selectedValue());
}

// The record page of this table names the language only.
QString SbControls::reportPage() const {
    return t_.menu().androidUrl + "report.jsp?lng=" + pages::encode(t_.menu().root_lng);
}

QString SbControls::logoutPage() const { return pages::logoutUnderServer(t_.menu()); }

QString SbControls::rulesPage() const { return pages::rules(gameFacts(Game::SicBo).rulesPagePrefix, t_.lng); }

// ---- panels ----

void SbControls::btnPoolHandler() {
    if (t_.stopped_) return;
    // The button toggles: imove 1 opens the panels, 2 closes them.
    slide(imove == 1);
}

void SbControls::connSBState1() {
    // A player who has opened the panels before the timer fires sees no second slide.
    if (!t_.stopped_ && imove == 1) slide(true);
}

void SbControls::slide(bool open) {
    const Menu& m = t_.menu();
    Clip* info = t_.sbbg->child("info1");
    Clip* pool = t_.sbbg->child("pool1");
    if (info) info->gotoAndPlay(open ? "move1" : "move2");
    // Once a panel has started moving, its inner clip is put on the language frame, and the banner
    // and texts are written again from kept values.
    if (Clip* c = t_.sbbg->findClip("info1.move01")) c->gotoAndStop(sbart::language(t_.lng));
    // Passing false shows the remembered banner without storing it anew.
    if (!t_.splay.isEmpty()) t_.showBanner(t_.splay, false);
    if (pool) pool->gotoAndPlay(open ? "move1" : "move2");
    if (Clip* c = t_.sbbg->findClip("pool1.pool")) c->gotoAndStop(sbart::language(t_.lng));
    t_.setMove("usid", m.usid);
    // Closing also refreshes the round number and the money; the number is read back from the
    // table info, where roundIds() put it.
    if (!open) {
        t_.setMove("gameid",
                   "LT01-" + (t_.tableInfo ? t_.tableInfo->textField("_game_num.num")->text() : QString()));
        t_.setMove("bet", num(m.money_output));
        t_.setMove("win", num(m.money_won));
        t_.setMove("balance", num(m.money_left));
    }
    t_.writePoolTexts();
    imove = open ? 2 : 1;
}

}  // namespace lt
