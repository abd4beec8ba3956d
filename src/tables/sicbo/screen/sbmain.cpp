/*
 * Assembles the sic bo screen and connects it with the round loop. start() builds the stage, wires
 * the buttons and starts loop_, which sends its requests through postState() and postRoundIds()
 * and reports back through methods such as bettingOpened(), tick() and settlementReady(). Bets go
 * to betting_ and toolbar work to controls_; both keep a reference to this screen and use its
 * clips, language and round state. stopped_ ends it all: answers and clicks that come later test
 * it before they touch the stage.
 */
#include "tables/sicbo/screen/sbmain.h"

#include "tables/sicbo/screen/sbbetting.h"
#include "tables/sicbo/screen/sbcontrols.h"

#include "games/answerbounds.h"
#include "games/gamefacts.h"
#include "platform/browser/browser.h"
#include "platform/clock/frameclock.h"
#include "platform/clock/guard.h"
#include "platform/net/formrequest.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "tables/sicbo/art/sbart.h"
#include "tables/sicbo/art/sbtexts.h"
#include "tables/sicbo/loadban.h"
#include "tables/sicbo/rules/dice.h"
#include "tables/sicbo/rules/messages.h"
#include "utils/betting/betinfo.h"
#include "utils/betting/changetable.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/loadbar.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/notices/failurelatch.h"
#include "utils/notices/notices.h"
#include "utils/pages/pages.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/videoline.h"

#include <QDebug>
#include <QHash>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace lt {

namespace {

// Path of the texts inside the info panel, with its closing dot: setMove("bet", ...) writes
// info1.move01.bet.
const QString kMove = QStringLiteral("info1.move01.");

const GameEndpoints& endpoints() { return gameFacts(Game::SicBo).endpoints; }

QString num(double v) { return numberText(v); }

// The loop's reply as the request helper's failures.
net::Failures replyFailures(std::function<void(RequestFailure, const QString&)> failed) {
    // The four handlers below each keep a copy of call, so the one callback sits behind a shared
    // pointer. It may be empty; then a failure is dropped.
    auto f = std::make_shared<std::function<void(RequestFailure, const QString&)>>(std::move(failed));
    auto call = [f](RequestFailure kind, const QString& why) {
        if (*f) (*f)(kind, why);
    };
    net::Failures h;
    h.noResults = [call] { call(RequestFailure::NoResults, "an answer without Results"); };
    h.httpStatus = [call](int s) { call(RequestFailure::HttpStatus, QString("HTTP status %1").arg(s)); };
    h.transportFailure = [call](const QString& why) { call(RequestFailure::Transport, "no answer: " + why); };
    h.timedOut = [call] { call(RequestFailure::TimedOut, "no answer in time"); };
    return h;
}

}  // namespace

SB_Main::SB_Main(Menu& menu)
    : ScreenModule(gameModule(Game::SicBo), menu),
      TableMain(Game::SicBo),
      loop_(std::make_unique<RoundLoop>(roundLoopConfig(gameFacts(Game::SicBo)), sicbo::sbstate::read,
                                        sicbo::sbgamenum::read, *this)),
      controls_(std::make_unique<SbControls>(*this)),
      betting_(std::make_unique<SbBetting>(*this)) {
    // A starting value until start() takes the table from the menu.
    tbid = 31;
}

// Menu may be going too, so only the timers are ours to stop here; stop() is the removal.
SB_Main::~SB_Main() {
    stopped_ = true;
    FrameClock::instance().cancel(stateTimer_);
    // The loop holds a reference to this screen, so it goes while the other members still exist.
    loop_.reset();
}

int SB_Main::state_id() const { return loop_->tracker().state_id; }
int SB_Main::txtTime() const { return loop_->countdown().txtTime; }
int SB_Main::realTime() const { return loop_->countdown().realTime; }
int SB_Main::blid() const { return loop_->blid(); }
// The latch exists from init() to stop(); outside that time the flag reads true.
bool SB_Main::killyouflag() const { return latch_ ? latch_->killyouflag : true; }

Play_or_stop* SB_Main::banner() const {
    return sbbg ? sbbg->find<Play_or_stop>(kMove + "play_or_stop") : nullptr;
}

// ---- entry ----

void SB_Main::start() {
    // A screen starts once: a second call does nothing, nor does a call after stop().
    if (started_ || stopped_) return;
    started_ = true;
    Menu& m = menu();
    lng = m.root_lng.isEmpty() ? QStringLiteral("cn") : m.root_lng;
    // Looks up the menu's language, not the "cn" that lng falls back to.
    lngNum = getLngNum();
    tbid = m.tb_id;
    init();
    // Both result views start hidden, with their dice on the empty look, so no throw from an
    // earlier round shows.
    for (const char* v : {"sbresult1", "sbresult2"})
        if (Clip* view = sbbg->child(v)) {
            for (int i = 1; i <= 3; ++i)
                if (Clip* d = view->findClip(QStringLiteral("cardViewMc.dice%1").arg(i))) d->gotoAndStop(1);
            view->setVisible(false);
        }
    for (const char* p : {"info1.move01", "pool1.pool"})
        if (Clip* c = sbbg->findClip(p)) c->gotoAndStop(sbart::language(lng));
    setInfo("_money_left_currency", m.sCurrency);
    addEventAll();
    // The board stays off until the loop reports a betting phase and bettingOpened() switches it
    // on.
    disable_bt();
    // Comes after init(), because the loop's callbacks use clips such as sbbg, sbresult and
    // xz_ok_big without testing them.
    loop_->start();  // the frame callback and the round-id request
    auto* strip = new sicbo::LoadBan(*this, m);
    strip->setPos(sbart::kLoadBanPlace);
    addChild(strip);
    loadBan = strip;
    controls_->playMusic();
    // init() left the bet area on "hide"; it appears once everything else is in place.
    if (Clip* a = sbbg->child("sbbetarea")) a->gotoAndStop("move3");
    if (Clip* w = sbbg->child("betAreaLang")) w->setVisible(true);
}

Clip* SB_Main::addArt(const QString& symbol, QPointF at) {
    Clip* c = sbart::library().create(symbol);
    // Throwing here lets callers use the clip without a test; a null would otherwise surface much
    // later.
    if (!c) throw std::runtime_error("sic bo: no symbol " + symbol.toStdString());
    c->setPos(at);
    addChild(c);
    return c;
}

// The order of the addChild() calls is the stacking order, so moving a block changes what covers
// what. Some steps also need earlier ones: setUserInfo() needs tableInfo, setGameLimit() needs
// poolLimit and hideBetXG() needs betArea, and without them they skip their writes.
void SB_Main::init() {
    Menu& m = menu();
    const bool chinese = lng == "cn" || lng == "tw";
    Clip* b = sbart::newBg(*this);
    addChild(b);
    sbbg = b;
    b->gotoAndStop(sbart::language(lng));
    if (Clip* a = b->child("sbbetarea")) a->gotoAndStop("hide");
    if (Clip* h = b->child("hd")) h->gotoAndStop(chinese ? 3 : 1);
    for (const char* p : {"info1", "pool1"})
        if (Clip* c = b->child(p)) c->gotoAndStop("move1");

    auto* chips = new SBChipMC(*this);
    chips->setPos(0, 0);
    addChild(chips);
    sbChipMC = chips;
    allButtons = addArt("AllButtons", QPointF(0, 0));
    // The parked clips serve as stores for texts: slide() in SbControls reads the round number
    // back from this one.
    tableInfo = addArt("TableInfo", sbart::kParked);
    setUserInfo();
    auto* bar = new LoadBar(Game::SicBo);
    bar->setPos(sbart::kLoadBarPlace);
    addChild(bar);
    loadBar = bar;
    poolLimit = addArt("PoolLimit", sbart::kParked + QPointF(200, 0));
    setGameLimit();
    _stop = placeNotice(*this, new StopInfo(*this), sbart::kNoticePlace);
    xz_ok_big = placeNotice(*this, new Xz_ok_big(*this), sbart::kNoticePlace);
    auto* kill = placeNotice(*this, new Killyou(*this, m), sbart::kNoticePlace);
    killyou = kill;
    // The latch keeps a reference to the notice, so the notice must outlive it; stop() drops the
    // latch first.
    latch_ = std::make_unique<FailureLatch>(*kill);
    betArea = addArt("BetArea", sbart::kBetAreaPlace);
    hideBetXG();
    auto* gg = new SelectGGShow(m);
    gg->setPos(sbart::kMarqueePlace);
    addChild(gg);
    gg->init(sbart::kMarqueeWidth);
    gougao = gg;
    auto* sc = new SelectChip(*this, m);
    sc->setPos(sbart::kChipSelectorPlace);
    sc->setScaleXY(sbart::kChipSelectorScale, sbart::kChipSelectorScale);
    addChild(sc);
    sc->selectDefaultChip("sb");
    selectChip = sc;
    time = addArt("GameTime", sbart::kGameTimePlace);
    volomOption = addArt("VolomOption", sbart::kParkedBelow);
    controls_->showVoState();
    sbresult = addArt("Sbresult", sbart::kSbresultPlace);
    for (Clip* c : sbresult->children()) c->gotoAndStop("hide");
    auto* sy = placeNotice(*this, new Syjg(*this), sbart::kNoticePlace);
    sy->setVisible(false);
    syjg = sy;
    auto* v = new BJLVideoMC(*this, m);
    v->setPos(0, 0);
    addChildAt(v, 0);  // beneath all
    // If no address is found for this table, the guard lets the rest of the pane still be set up.
    guarded("sic bo: video address", [&] { v->setVideoURL(m.DianXin_X.at(tbid)); });
    v->init(800, 480);
    bjlVideoMC = v;
}

Button* SB_Main::tool(const QString& name) const {
    return allButtons ? allButtons->find<Button>(name) : nullptr;
}

// A missing button is passed over, so a symbol without some control still works. The stopped_ test
// makes clicks during or after removal do nothing.
void SB_Main::wire(Button* b, std::function<void()> fn) {
    if (!b) return;
    b->onClick([this, fn = std::move(fn)] {
        if (!stopped_) fn();
    });
}

void SB_Main::addEventAll() {
    for (const char* n : {"sound_setting", "stop_sound"})
        wire(tool(n), [this, name = QString(n)] { controls_->voHandler(name); });
    wire(sbbg->find<Button>("btnPool"), [this] { controls_->btnPoolHandler(); });
    wire(tool("bt_record"), [this] { pages::open("Report", controls_->reportPage(), lng, this); });
    wire(tool("bt_exit"), [this] { pages::open("Logout", controls_->logoutPage(), lng, this); });
    wire(tool("bt_rute"), [this] { pages::open("Rules", controls_->rulesPage(), lng, this); });
    wire(tool("bt_back"), [this] { backMeun(); });
    wire(tool("bt_lng"), [this] { controls_->bt_lngHandler(); });
    wire(tool("bt_hd"), [this] { controls_->bt_hdHandler(); });
    wire(tool("bt_video"), [this] { guarded("sic bo: video line", [&] { controls_->bt_videoHandler(); }); });
    wire(tool("bt_game"), [this] { controls_->bt_gameHandler(); });
    wire(tool("bt_bet"), [this] { controls_->bt_betHandler(); });
    wire(tool("bt_cancel"), [this] { betting_->bt_cancelHandler(false); });
    wire(tool("bt_cancel_one"), [this] { betting_->bt_cancelHandler(true); });
    for (const char* n : {"bt_repeat", "bt_repeat1"}) wire(tool(n), [this] { betting_->bt_repeatHandler(); });
    for (const char* n : {"bt_enter_pre", "bt_enter_pre1"})
        wire(tool(n), [this] { betting_->bt_enter_preHandler(); });
    // Each spot of the slip is tied to its button by name, "btn_" plus the spot, so betArea has to
    // exist by now.
    for (const QString& spot : betting_->spots())
        wire(betArea->find<Button>("btn_" + spot), [this, spot] { betting_->sbBetClickHandler(spot); });
    // Runs once after 10 seconds. The id is cleared when it fires, so that stop() doesn't cancel a
    // timer that is already used up.
    stateTimer_ = FrameClock::instance().after(this, 10000, [this] {
        stateTimer_ = 0;
        controls_->connSBState1();
    });
}

// ---- removal ----

void SB_Main::stop() {
    // A screen that was never started has nothing to take down; the flag alone keeps a later
    // start() from building it.
    if (!started_ || stopped_) {
        stopped_ = true;
        return;
    }
    // Set before anything is destroyed, so callbacks that run during the removal already see a
    // stopped screen.
    stopped_ = true;
    Menu& m = menu();
    if (m.snd) m.snd->stopAll();
    loop_->stop();
    // Leaves 0 behind, so the destructor has no old id to cancel.
    FrameClock::instance().cancel(std::exchange(stateTimer_, 0));
    guarded("sic bo removal", [&] {
        // Must come before killyou is destroyed below, as the latch refers to it.
        latch_.reset();
        // Held as QPointers: a clip deleted along with an earlier one in the list turns null and
        // is skipped.
        const QList<QPointer<Clip>> order{sbChipMC.data(),
                                          betArea,
                                          allButtons,
                                          tableInfo,
                                          poolLimit,
                                          _stop.data(),
                                          loadBar.data(),
                                          xz_ok_big.data(),
                                          gougao.data(),
                                          selectChip.data(),
                                          time,
                                          volomOption,
                                          killyou.data(),
                                          sbbg};
        for (const QPointer<Clip>& c : order)
            if (c) destroyChild(c.data());
        for (const char* w : {"videoSelect", "sbBetInfo", "changeTable"}) removeWindow(w);
        // These leave with the screen: the pane closes its stream, the strip unwires itself.
        for (Clip* c : {static_cast<Clip*>(bjlVideoMC.data()), sbresult.data(),
                        static_cast<Clip*>(syjg.data()), static_cast<Clip*>(loadBan.data())})
            if (c) destroyChild(c);
    });
}

// ---- TableMain ----

void SB_Main::connVideo() {
    if (stopped_) return;
    auto done = [this](const QString& r) {
        if (stopped_) return;
        guarded("sic bo: video answer", [&] {
            // Only the addresses change; the next visit plays the new line.
            if (const auto host = videoline::parseAnswer(r))
                videoline::apply(menu(), Game::SicBo, tbid, *host);
        });
    };
    post(QString::fromLatin1(videoline::kEndpoint), videoline::request(menu(), tbid), done, {},
         answerbound::kState);
}

void SB_Main::backMeun() { leaveForLobby(menu()); }

void SB_Main::setWhileMoney() { storeChipMemory(menu()); }

// ---- requests ----

sicbo::RoundAsk SB_Main::ask() const {
    const Menu& m = menu();
    sicbo::RoundAsk a;
    a.usid = m.usid;
    a.gameType = m.GAMETYPE;
    a.tbid = tbid;
    a.blid = blid();
    // The limit lookup may fail; Xh then stays NaN, and the rest of the request is still filled
    // in.
    a.xh = qQNaN();
    guarded("sic bo: Xh", [&] { a.xh = m.limit("sbLimit_up"); });
    return a;
}

QUrl SB_Main::url(const QString& endpoint) const { return menu().serverUrl(endpoint); }

FormRequest* SB_Main::post(const QString& endpoint, const FormFields& fields,
                           std::function<void(const QString&)> onResults, net::Failures failures,
                           qsizetype bound) {
    return net::post(this, url(endpoint), fields, std::move(onResults), QStringLiteral("sic bo"),
                     std::move(failures), bound);
}

void SB_Main::postState(RoundReply reply) {
    if (stopped_) throw std::runtime_error("sic bo: the screen is gone");
    post(endpoints().state, sicbo::sbstate::request(ask()), std::move(reply.results),
         replyFailures(std::move(reply.failed)), answerbound::kState);
}

// The loop drops an answer to an earlier round-id request than the last one applied.
void SB_Main::postRoundIds(RoundReply reply) {
    if (stopped_) return;
    post(endpoints().roundIds, sicbo::sbgamenum::request(ask()), std::move(reply.results),
         replyFailures(std::move(reply.failed)), answerbound::kState);
}

void SB_Main::roundIds(const RoundIds& ids, bool) {
    setInfo("_game_num", ids.roundText);
    setMove("gameid", "LT01-" + ids.roundText);
    // Besides writing the round number, this asks for the confirmed bets, so the chips and the
    // money show what the server holds for the round.
    connGetXZ();
    setUserInfo();
}

void SB_Main::stateLoaded(const RoundStateReading& r) {
    // Comes first, so a state that arrived counts as an answer even if the reading is refused
    // below.
    if (latch_) latch_->answered();
    // Null when the reading holds another game's type; using it would put wrong values into the
    // fields below.
    const sicbo::SbState* s = r.as<sicbo::SbState>();
    if (!s) throw std::runtime_error("sic bo: a state reading of another game");
    videoTime = s->videoTime;
    // Only kept here; showHaoma() reads the dice from it when the settlement comes.
    win_haoma = s->win_haoma;
    // Reaches the betting rules through the snapshot that SbBetting::round() takes.
    allUserBetMoney = s->poolSum;
    setPool(s->pools);
}

void SB_Main::pollFailed(const QString&) {
    if (latch_) latch_->failed("killagent_" + lng);
}

void SB_Main::refused() {
    if (killyou) killyou->playFrom("exit_" + menu().root_lng);
}

// ---- state actions ----

void SB_Main::emptyWinTexts() {
    // The amount in the menu is cleared with the texts, because slide() writes it again when the
    // panels close.
    menu().money_won = 0;
    setInfo("_money_won", "");
    sbbg->setTextOf("win", "");
    setMove("win", "");
}

// Undoes what the last round left behind: highlights, result dice, notices, winnings and the
// close-up view.
void SB_Main::bettingOpened(const RoundStateReading& r) {
    enable_bt();
    if (Clip* a = sbbg->child("sbbetarea")) a->gotoAndStop("move3");
    if (Clip* w = sbbg->child("betAreaLang")) w->setVisible(true);
    xz_ok_big->stopAt("hide");
    emptyWinTexts();
    if (menu().snd) menu().snd->getBegin(getSndLng());
    hideBetXG();
    showBanner("start_" + lng);
    if (TextField* t = sbbg->textField(kMove + "gametime.num")) {
        // tick() turned the seconds red near the end of the last countdown. The text comes from
        // the state answer and stands until the next tick.
        t->setColor("#FFFFFF");
        t->setText(r.secondsText);
    }
    closeUp(false);
    for (Clip* c : sbresult->children()) c->gotoAndStop("hide");
}

void SB_Main::noMoreBets(const RoundStateReading&) {
    if (Clip* a = sbbg->child("sbbetarea")) a->gotoAndPlay("move2");
    if (Clip* w = sbbg->child("betAreaLang")) w->setVisible(false);
    closeUp(true);
    hideBetXG();
    // The round is no longer in state 1, so a bet answer that is still due won't switch the board
    // on again.
    disable_bt();
    xz_ok_big->stopAt("hide");
    setMove("gametime.num", "0");
    emptyWinTexts();
    showBanner("kaipai_" + lng);
    if (menu().snd) menu().snd->getBJLEnd(getSndLng());
    // Unconfirmed chips are removed before the stacks are hidden; result() then shows only what
    // was confirmed.
    re_tip();
    sbChipMC->setVisible(false);
}

void SB_Main::result(const RoundStateReading&) {
    if (Clip* a = sbbg->child("sbbetarea")) a->gotoAndStop("move3");
    if (Clip* w = sbbg->child("betAreaLang")) w->setVisible(true);
    disable_bt();
    closeUp(true);
    re_tip();  // a jump from Betting skips the countdown's end: unconfirmed chips go here
    // noMoreBets() hid the stacks; they come back to be seen next to the winning spots.
    sbChipMC->setVisible(true);
    xz_ok_big->stopAt("hide");
    setMove("gametime.num", "0");
}

void SB_Main::tick(const Countdown::Tick& t) {
    TextField* text = sbbg->textField(kMove + "gametime.num");
    if (text) text->setText(QString::number(t.shown));
    sounds* snd = menu().snd;
    if (t.tenLeft) {
        if (snd) snd->getM10(getSndLng());
        // The red stays for the rest of the countdown; bettingOpened() sets white again.
        if (text) text->setColor("#FF0000");
    }
    if (t.dong && snd) snd->getDong();
    // The close-up opens with 5 seconds left, but not on a tick that also ends the countdown.
    if (t.shown == 5 && !t.ended) closeUp(true);
    // The screen closes the board itself when the time runs out, without waiting for the next
    // state, and drops the chips that weren't confirmed.
    if (t.ended) {
        if (text) text->setText("0");
        showBanner("stop_" + lng);
        disable_bt();
        re_tip();
    }
}

void SB_Main::idleWarning() { killyou->playFrom("kill_ts_" + lng); }

void SB_Main::idleKick() { killyou->playFrom("kill_" + lng); }

bool SB_Main::settlementReady(const SettlementCall& call) {
    if (call.stateId == int(RoundState::Result)) {
        // Without a confirmed bet in the round there are no winnings to ask for, but the dice are
        // shown all the same.
        if (call.confirmedTotal > 0) connGetResultMoney();
        showHaoma();
    } else if (call.stateId == int(RoundState::Vail)) {
        xz_ok_big->stopAt("vail_" + lng);
    }
    // The dice strip is refreshed for each settlement call, whichever state it names.
    if (loadBan) loadBan->reConnBan();
    return true;
}

void SB_Main::showHaoma() {
    const std::optional<sicbo::Throw> t = sicbo::readThrow(win_haoma);
    if (!t) {
        // The log takes at most 40 characters, so a long bad answer can't flood it.
        qDebug().noquote() << "sic bo: no dice in" << win_haoma.left(40);
        return;
    }
    win_sb = t->win_sb();
    showBanner("rs_" + lng);
    // Each die has one clip per face: a throw of 2, 5, 5 plays dice1_2, dice2_5 and dice3_5. The
    // others stay on "hide", where bettingOpened() put them.
    for (int k = 0; k < 3; ++k)
        if (Clip* d = sbresult->child(QStringLiteral("dice%1_%2").arg(k + 1).arg(t->dice[size_t(k)])))
            d->gotoAndPlay("play");
    // These highlights stay until hideBetXG() clears them as the next betting phase opens.
    for (const QString& spot : sicbo::litSpots(*t))
        if (Clip* h = betArea->child("xiaoguo_" + spot)) h->gotoAndStop("show");
}

void SB_Main::closeUp(bool shown) {
    // The pane is told 1 for shown and 2 for hidden; the frame around it follows the same flag.
    if (bjlVideoMC) bjlVideoMC->closesmallvideo(shown ? 1 : 2);
    if (Clip* f = sbbg ? sbbg->child("smallvideo") : nullptr) f->setVisible(shown);
}

void SB_Main::connGetResultMoney() {
    if (stopped_) return;
    auto done = [this](const QString& r) {
        if (stopped_) return;
        guarded("sic bo: winnings", [&] {
            const Parsed<sicbo::sbwonmoney::WonMoney> w = sicbo::sbwonmoney::parse(r);
            if (!w) {
                qDebug().noquote() << "sic bo: winnings answer:" << w.error();
                return;
            }
            Menu& m = menu();
            // The menu gets the new balance and winnings first, and the texts are then written
            // from it, so later redraws agree with what is shown now.
            yin_current = w->winnings;
            m.money_left = w->balance;
            m.money_won = w->winnings;
            setInfo("_money_won", num(m.money_won));
            sbbg->setTextOf("win", num(m.money_won));
            setMove("win", num(m.money_won));
            setInfo("_money_left", num(m.money_left));
            sbbg->setTextOf("balance", num(m.money_left));
            // enable_bt() hides this window again when the board opens.
            syjg->setVisible(true);
            // Winnings of exactly 0 count as not won and take the red colour.
            const bool won = yin_current > 0;
            // Without a text for the language, the previous one is kept.
            if (const auto text = sicbo::yinCurrentText(lng, won)) yin_current_txt = *text;
            const char* colour = won ? "#00FFFF" : "#FF0000";
            if (syjg->test_txt) syjg->test_txt->setColor(colour);
            if (syjg->rs_txt) syjg->rs_txt->setColor(colour);
            syjg->playFrom("show");
        });
        // Stands outside the guarded part, so unconfirmed chips are cleared even when the answer
        // can't be read.
        re_tip();
    };
    net::Failures f;
    // Only an HTTP error status shows a notice; no handler is set for the other failures.
    f.httpStatus = [this](int) {
        if (!stopped_ && _stop) _stop->stopAt("net_err_" + lng);
    };
    post(endpoints().wonMoney, sicbo::sbwonmoney::request(ask()), done, std::move(f), answerbound::kState);
}

// ---- bets ----

const sicbo::Board& SB_Main::board() const { return betting_->board(); }
bool SB_Main::boardOn() const { return betting_->boardOn(); }
void SB_Main::connGetXZ() { betting_->connGetXZ(); }
void SB_Main::re_tip() { betting_->re_tip(); }
void SB_Main::hideBetXG() { betting_->hideBetXG(); }
void SB_Main::enable_bt() { betting_->enable_bt(); }
void SB_Main::disable_bt() { betting_->disable_bt(); }

// ---- controls ----

int SB_Main::getLngNum() const {
    const QStringList& all = menu().root_lng_array;
    const qsizetype i = all.indexOf(menu().root_lng);
    // An unknown language gives the size of the list, one past its end, which the step in
    // bt_lngHandler() turns into the first entry.
    return int(i < 0 ? all.size() : i);
}

// ---- display routines ----

void SB_Main::showBanner(const QString& label, bool remember) {
    // splay holds the last remembered banner, so slide() can show it again; slide() passes false,
    // as it brings no new one.
    if (remember) splay = label;
    if (Play_or_stop* b = banner()) b->stopAt(label);
}

void SB_Main::setMove(const QString& text, const QString& value) {
    if (sbbg) sbbg->setTextOf(kMove + text, value);
}

void SB_Main::setInfo(const QString& holder, const QString& value) {
    if (tableInfo) tableInfo->setTextOf(holder + ".num", value);
}

void SB_Main::setUserInfo() {
    const Menu& m = menu();
    setInfo("_user_name", m.usid);
    setMove("usid", m.usid);
    // Table ids of this game are shown counted from 30: 31 becomes "LT 01".
    setInfo("_tb_num", "LT 0" + QString::number(tbid - 30));
}

void SB_Main::setGameLimit() {
    if (!poolLimit) return;
    // A limit that can't be read leaves the texts as they are and doesn't stop init().
    guarded("sic bo: limits", [&] {
        for (const auto& [field, text] : sicbo::gameLimits(menu())) poolLimit->setTextOf(field, text);
    });
}

void SB_Main::setPool(const QStringList& pools) {
    // The values are kept because slide() writes them again each time the panels move.
    poolValues = pools;
    writePoolTexts();
}

// caichi1 of the pool panel the sum, caichi2..8 the values; the parked store caichi1..7 the values.
void SB_Main::writePoolTexts() {
    double sum = 0;
    // At most seven values are used, and the panel's numbers run one ahead of the store's. For 100
    // and 250, the store gets them in caichi1 and caichi2, the panel in caichi2 and caichi3, with
    // the sum 350 in the panel's caichi1.
    for (int i = 0; i < poolValues.size() && i < 7; ++i) {
        const double v = answer::number(poolValues.at(i));
        // A value that isn't a finite number is left out of the sum, as NaN would spoil the total,
        // but its text is still written.
        if (qIsFinite(v)) sum += v;
        if (poolLimit) poolLimit->setTextOf(QStringLiteral("caichi%1").arg(i + 1), poolValues.at(i));
        if (sbbg) sbbg->setTextOf(QStringLiteral("pool1.pool.caichi%1").arg(i + 2), poolValues.at(i));
    }
    if (sbbg && !poolValues.isEmpty()) sbbg->setTextOf("pool1.pool.caichi1", num(sum));
}

// Call this before the module is looked up by name; each creation then gives a new screen, which
// the caller receives as a bare pointer.
void registerSicBoModule() {
    ModuleRegistry::add("tb_sb", [](Menu& m) { return new SB_Main(m); });
}

}  // namespace lt
