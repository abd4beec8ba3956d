/*
 * Answers the toolbar buttons and moves the info, pool and road panels of a card table. Four small
 * numbers remember where the panels and the stream toggle stand, and each handler picks its
 * animation from them and then updates them. A table change writes the choice into the menu and
 * ends in selectLimit, at once for baccarat and after a server answer and a short timer for dragon
 * tiger. Both timers are cancelled by stop(), which the screen calls before it destroys its clips.
 */
#include "tables/card/screen/cardcontrols.h"

#include "games/answerbounds.h"
#include "games/catalogue.h"
#include "games/gamefacts.h"
#include "platform/clock/guard.h"
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "shell/menu.h"
#include "shell/sounds.h"
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"
#include "tables/card/screen/cardtable.h"
#include "tables/round/wire.h"
#include "utils/betting/betinfo.h"
#include "utils/betting/changetable.h"
#include "utils/betting/singletable.h"
#include "utils/pages/pages.h"
#include "utils/roads/panel/loadban.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"

#include <utility>

namespace lt {

namespace {

QString num(double v) { return wire::numberText(v); }

}  // namespace

CardControls::~CardControls() { stop(); }

void CardControls::stop() {
    // Can run more than once, since CardTable::stop and both destructors lead here. Zeroing the
    // ids stops a later call from cancelling an old id, and makes tableSwitchPending false.
    FrameClock& clock = FrameClock::instance();
    clock.cancel(std::exchange(tablesTimer_, 0));
    clock.cancel(std::exchange(switchTimer_, 0));
}

void CardControls::slideLater(int ms) {
    tablesTimer_ = FrameClock::instance().after(&t_, ms, [this] { TablesStateHandle(); });
}

QString CardControls::reportPage() const { return pages::report(t_.menu()); }

QString CardControls::rulesPage() const {
    return pages::rules(gameFacts(t_.tableKind()).rulesPagePrefix, t_.lng);
}

QString CardControls::chatPage() const { return pages::cardChat(t_.menu(), t_.isDragonTiger()); }

QString CardControls::logoutPage() const { return pages::logoutBesideClient(t_.menu()); }

void CardControls::playMusic() {
    Menu& m = t_.menu();
    if (!m.snd) return;
    if (const std::optional<QString> song = m.chosenSong()) m.snd->getBGM(*song);
}

void CardControls::showVoState() {
    const Menu& m = t_.menu();
    // The clip shows "play" while the sound is muted and "notPlay" otherwise, also when there is
    // no sound object.
    if (Clip* s = t_.vo ? t_.vo->child("stop_sound") : nullptr)
        s->gotoAndStop(m.snd && m.snd->getSoundMute() ? "play" : "notPlay");
}

void CardControls::voHandler(const QString& name) {
    Menu& m = t_.menu();
    if (name == "sound_setting") {
        m.showSO();
        return;
    }
    // Any name other than "sound_setting" toggles the mute. Muting stops all sounds, so unmuting
    // has to start the music again itself.
    if (!m.snd) return;
    if (m.snd->getSoundMute()) {
        m.snd->setSoundMute(false);
        playMusic();
    } else {
        m.snd->setSoundMute(true);
        m.snd->stopAll();
    }
    showVoState();
}

void CardControls::bt_lngHandler() {
    Menu& m = t_.menu();
    const QStringList& all = m.root_lng_array;
    if (all.isEmpty()) return;
    // With four languages, index 3 wraps to 0. getLngNum returns the list size for an unlisted
    // language, here 4, which also wraps to 0, so the first click leads to the first entry.
    t_.lngNum = t_.lngNum + 1 >= all.size() ? 0 : t_.lngNum + 1;
    t_.lng = all.at(t_.lngNum);
    m.root_lng = t_.lng;
    t_.bg()->gotoAndStop(cardart::language(t_.lng));
    QString label;
    switch (t_.round.state_id) {
    case 1: label = (t_.countdown.txtTime > 0 ? "start_" : "stop_") + t_.lng; break;
    case 2: label = "stop_" + t_.lng; break;
    // While settlement is pending, ns_str_vn may still hold an earlier round's letter, so sumFlag
    // must be clear before it is used. A settled banker win in English gives "rs_b_en".
    default:
        // After settlement the banner names the result.
        label = t_.round.state_id == int(RoundState::Result) && !t_.sumFlag && !t_.ns_str_vn.isEmpty()
                    ? "rs_" + t_.ns_str_vn + "_" + t_.lng
                    : "kaipai_" + t_.lng;
    }
    t_.showBanner(label);
    if (auto* w = qobject_cast<BetInfo*>(t_.bjlBetInfo.data()))
        guarded("card table: bet list", [&] { w->setLng(t_.lng); });
}

// This window and the change-table window share popupPlace(), so each of the two handlers passes
// togglePopup the other's name.
void CardControls::bt_videoHandler() {
    t_.togglePopup(
        t_, "videoSelect", [this] { return new AllVideoSelect(t_, t_.menu()); }, cardart::popupPlace(),
        "changeTable");
}

void CardControls::bt_gameHandler() {
    t_.togglePopup(
        t_, "changeTable", [this] { return new BJLChangeTable(t_, t_.menu()); }, cardart::popupPlace(),
        "videoSelect");
}

void CardControls::bt_betHandler() {
    t_.togglePopup(
        t_, "bjlBetInfo", [this] { return new BJLBetInfo(t_); }, cardart::betListPlace(t_.tableKind()));
}

void CardControls::bt_hdHandler() {
    const Menu& m = t_.menu();
    const bool chinese = t_.lng == "cn" || t_.lng == "tw";
    Clip* h = t_.bg()->child("hd");
    QString stream;
    // Frames 1 and 2 serve the other languages, 3 and 4 Chinese; the odd frame goes with hd == 1,
    // the value langSegments assumes at entry. From hd 1 in English, a click shows frame 2 and
    // plays stream1 on baccarat or stream2 on dragon tiger; the next shows frame 1 with stream3 or
    // stream1.
    if (hd == 1) {
        hd = 0;
        if (h) h->gotoAndStop(chinese ? 4 : 2);
        stream = t_.isDragonTiger() ? m.stream2 : m.stream1;
    } else {
        hd = 1;
        if (h) h->gotoAndStop(chinese ? 3 : 1);
        stream = t_.isDragonTiger() ? m.stream1 : m.stream3;
    }
    if (t_.bjlVideoMC) t_.bjlVideoMC->reCallStream(stream);
}

void CardControls::zt_btnHandler(int n) {
    Menu& m = t_.menu();
    if (!t_.isDragonTiger()) {
        // A flag that cannot be read counts as closed, so the click does nothing. checkTable makes
        // the opposite choice and leaves such a button enabled.
        bool open = false;
        guarded("card table: tbFlag", [&] { open = m.tbFlag.at(n); });
        if (!open || m.tb_id == n) return;
        m.tb_id = n;
        m.selectLimit();
        return;
    }
    if (m.tb_id == n) return;
    // tb_id and the ids are written together once the server has accepted the table.
    const quint64 click = ++tableChoice_;
    FormHandlers h;
    h.results = [this, n, click](const QString& r) {
        // Clicking table 3 and then table 5 raises the counter to 1 and then 2; the answer for
        // table 3 still carries 1 and is dropped, in whatever order the two arrive.
        if (t_.stopped_ || click != tableChoice_) return;
        const std::optional<SingleTableIds> got = readSingleTableSecondForm(r);
        if (!got) return;
        FrameClock& clock = FrameClock::instance();
        // An earlier accepted choice may still be waiting out its 100 ms. Left running, it would
        // call selectLimit a second time with the older table.
        clock.cancel(std::exchange(switchTimer_, 0));
        switchTimer_ = clock.after(&t_, 100, [this, n, ids = *got] {
            // Cleared before the stopped test, so tableSwitchPending does not go on reporting a
            // timer that has already fired.
            switchTimer_ = 0;
            if (t_.stopped_) return;
            Menu& mm = t_.menu();
            mm.tb_areaid = ids.areaId;
            mm.tb_serialid = ids.serialId;
            mm.tb_id = n;
            mm.selectLimit();
        });
    };
    t_.post(kSingleTableEndpoint, selectMultiFields(n), std::move(h), answerbound::kTableChoice);
}

void CardControls::mutil_btnHandler() {
    if (t_.isDragonTiger()) return;
    Menu& m = t_.menu();
    m.multiFlag = true;
    m.tb_id = multiTableId();
    m.selectLimit();
}

void CardControls::btn_luHandler(int k) {
    // Sets one of the three flags and clears the other two. On dragon tiger a k other than 2
    // leaves the flags alone, but hideContainer still runs.
    if (!t_.loadBan) return;
    if (k == 2) {
        t_.loadBan->container0Flag = true;
        t_.loadBan->container00Flag = false;
        t_.loadBan->container000Flag = false;
    } else if (!t_.isDragonTiger()) {
        t_.loadBan->container000Flag = true;
        t_.loadBan->container00Flag = false;
        t_.loadBan->container0Flag = false;
    }
    t_.loadBan->hideContainer();
}

void CardControls::btn_bankerluHandler(bool bankerButton) {
    if (t_.loadBan) t_.loadBan->askWin(bankerButton ? QStringLiteral("5-8-#") : QStringLiteral("1-8-#"));
}

void CardControls::btnPoolHandler() {
    Clip* strip = t_.bg()->child("btnPool");
    if (!strip) return;
    // iimove names the slide that comes next: 1 plays "move01" and becomes 2, then 2 plays
    // "move02" and becomes 1.
    strip->gotoAndPlay(iimove == 1 ? "move01" : "move02");
    iimove = iimove == 1 ? 2 : 1;
}

void CardControls::refreshInfoTexts() {
    const Menu& m = t_.menu();
    t_.setInfo("_game_num", t_.stbgameSet ? t_.stbgame : QString());
    t_.setInfo("_user_name", m.usid);
    t_.setInfo("_money_output", num(m.money_output));
    t_.setInfo("_money_won", num(m.money_won));
    t_.setInfo("_money_left", num(m.money_left));
    t_.setInfo("_money_left_currency", m.sCurrency);
}

// Brings the info and pool panels in and records that with imove = 2. The language frame is chosen
// before the texts are written, so they land on the frame being shown. Pass showSplay as false to
// leave the banner as it is.
void CardControls::slideIn(bool showSplay) {
    Clip* b = t_.bg();
    for (const char* p : {"info1", "pool1"})
        if (Clip* c = b->child(p)) c->gotoAndPlay("move1");
    for (const char* p : {"info1.info2", "pool1.pool2"})
        if (Clip* c = b->findClip(p)) c->gotoAndStop(cardart::language(t_.lng));
    refreshInfoTexts();
    t_.setGameLimit();
    if (showSplay) t_.showBanner(t_.splay.isEmpty() ? QStringLiteral("hide") : t_.splay, false);
    imove = 2;
}

void CardControls::btnPoolHandler1() {
    Clip* b = t_.bg();
    if (imove == 1) {
        slideIn(!t_.isDragonTiger());
        return;
    }
    for (const char* p : {"info1", "pool1"})
        if (Clip* c = b->child(p)) c->gotoAndPlay("move2");
    for (const char* p : {"info1.info2", "pool1.pool2"})
        if (Clip* c = b->findClip(p)) c->gotoAndStop(cardart::language(t_.lng));
    t_.showBanner(t_.splay.isEmpty() ? QStringLiteral("hide") : t_.splay, false);
    refreshInfoTexts();
    t_.setGameLimit();
    // The road area goes away with the panels, and iroad returns to 1 so that the next road click
    // opens it instead of closing it.
    if (Clip* road = b->child("Masked_mc")) road->setVisible(false);
    iroad = 1;
    imove = 1;
}

void CardControls::btnPoolHandler2() {
    Clip* road = t_.bg()->child("Masked_mc");
    if (iroad == 1) {
        // The road area needs the panels in place, so they slide in first if they are out. Closing
        // the road leaves them in.
        if (imove == 1) slideIn(false);
        if (road) road->setVisible(true);
        iroad = 2;
    } else {
        if (road) road->setVisible(false);
        iroad = 1;
    }
}

void CardControls::TablesStateHandle() {
    tablesTimer_ = 0;
    // imove is 2 if the player has already opened the panels, and the timed slide is then skipped.
    if (t_.stopped_ || imove != 1) return;
    slideIn(true);
    if (!t_.isDragonTiger()) {
        if (Clip* road = t_.bg()->child("Masked_mc")) road->setVisible(true);
        iroad = 2;
    }
}

void CardControls::checkTable() {
    if (t_.isDragonTiger()) return;  // closeTableXG does nothing there
    for (int n : tableIdsWhere([](const TableRow& r) { return r.tableButton; })) {
        // Open unless the flag says otherwise. The current table's own button is disabled below in
        // either case, as there is nothing to switch to.
        bool open = true;
        guarded("card table: tbFlag", [&] { open = t_.menu().tbFlag.at(n); });
        if (!open) closeTableXG(n);
    }
    if (hasTableButton(t_.tbid)) closeTableXG(t_.tbid);
}

void CardControls::closeTableXG(int n) {
    if (Clip* art = t_.bg()->child("bt_zt" + QString::number(n))) art->gotoAndStop("disable");
    if (Button* b = t_.tool("zt_btn_" + QString::number(n))) b->setEnabled(false);
}

}  // namespace lt
