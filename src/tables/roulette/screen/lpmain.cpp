/*
 * Runs the roulette table from entry to removal: it builds the widget tree, wires the buttons and
 * turns the round loop's callbacks into banners, sounds, clock text and board state. start() has
 * to come first, because the hooks use children that init() creates. The loop then sends its
 * requests through postState() and postRoundIds() and reports back through hooks such as
 * bettingOpened(), noMoreBets() and result(). Bet clicks go to LpBets and toolbar clicks to
 * LpControls, both friends that work on this screen's own fields. stopped_ turns away late clicks
 * and answers and is never cleared, so one object serves a single visit.
 */
#include "tables/roulette/screen/lpmain.h"

#include "tables/roulette/screen/lpbets.h"
#include "tables/roulette/screen/lpcontrols.h"

#include "games/gamefacts.h"
#include "games/spots.h"
#include "platform/browser/browser.h"
#include "platform/clock/guard.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "shell/sounds.h"
#include "tables/roulette/art/lpart.h"
#include "tables/roulette/rules/lpcallbets.h"
#include "tables/roulette/rules/lptexts.h"
#include "tables/roulette/rules/lpwire.h"
#include "tables/roulette/screen/lppanels.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/selectchip.h"
#include "utils/marquee/ggshow.h"
#include "utils/notices/failurelatch.h"
#include "utils/notices/notices.h"
#include "utils/pages/pages.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videoline.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace lt {

namespace {

QString num(double v) { return numberText(v); }

}  // namespace

LP_Main::LP_Main(Menu& menu)
    : ScreenModule("tb_lp", menu),
      TableMain(Game::Roulette),
      bets_(std::make_unique<LpBets>(*this)),
      controls_(std::make_unique<LpControls>(*this)) {
    // The loop is made here and not in start(), so state_id() and blid() have a loop to ask before
    // the screen is started.
    loop_ = new RoundLoop(roundLoopConfig(gameFacts(Game::Roulette)), lpstate::parse, lpgamenum::parse, *this,
                          this);
}

// The root screen may be going too, so nothing here reaches it; stop() is the removal.
LP_Main::~LP_Main() {
    stopped_ = true;
    if (loop_) loop_->stop();
}

int LP_Main::state_id() const { return loop_->tracker().state_id; }
int LP_Main::blid() const { return loop_->blid(); }
// Reads true while there is no latch: before init() makes it and after stop() resets it.
bool LP_Main::killyouflag() const { return latch_ ? latch_->killyouflag : true; }
const LpBoard& LP_Main::board() const { return bets_->board(); }
bool LP_Main::controlsEnabled() const { return bets_->controlsEnabled(); }

// ---- entry ----

void LP_Main::start() {
    if (started_ || stopped_) return;  // initFlag
    started_ = true;
    Menu& m = menu();
    tbid = m.tb_id;
    lng = m.root_lng.isEmpty() ? QStringLiteral("cn") : m.root_lng;
    // A language missing from the list gives lngNum the list's size, one past the last index, so
    // the next bt_lng() wraps to the first entry. The search uses root_lng itself, not the "cn"
    // that lng takes when it is empty.
    const int at = int(m.root_lng_array.indexOf(m.root_lng));
    lngNum = at < 0 ? int(m.root_lng_array.size()) : at;
    strBArray = lptexts::strBArray();
    strSArray = lptexts::strSArray();
    // The order matters: addEvent() looks its buttons up in the art init() creates, and the loop
    // starts after both because its hooks use those widgets, several of them with no null check.
    init();
    addEvent();
    if (lpluzi) lpluzi->connLu();
    loop_->start();  // the frame callback, tTimer and connXueInfo
    if (Clip* a = lpbg ? lpbg->child("lpbetarea") : nullptr) a->gotoAndStop("move3");
}

// Throws on an unknown symbol, so callers use the clip unchecked. started_ is already set by then,
// which means a stop() after such a throw still takes down the children built so far.
Clip* LP_Main::addArt(const QString& symbol, QPointF at) {
    Clip* c = lpart::library().create(symbol);
    if (!c) throw std::runtime_error("roulette: no symbol " + symbol.toStdString());
    c->setPos(at);
    addChild(c);
    return c;
}

// Children are added from the back to the front, so moving an addChild() changes what covers what.
// The one exception is the video holder, inserted at index 0.
void LP_Main::init() {
    Menu& m = menu();
    Clip* bg = addArt("LPBG", QPointF(0, 0));
    lpbg = bg;
    bg->gotoAndStop(lpart::language(lng));
    if (Clip* a = bg->child("lpbetarea")) a->gotoAndStop("hide");
    if (Clip* s = bg->child("stop_sound")) s->gotoAndStop("noplay");
    if (Clip* s = bg->child("sound_setting")) s->gotoAndStop(1);

    auto* luzi = new LPluzi(*this, m);
    addChild(luzi);
    lpluzi = luzi;

    lpTableInfo = addArt("LpTableInfo", lpart::tableInfoPlace());
    setInfo("_money_left_currency", m.sCurrency);
    setUserInfo();
    setInfo("_money_left", num(m.money_left));

    auto* limit = new LPLimit(*this, m);
    limit->setPos(lpart::limitPlace());
    addChild(limit);
    lpLimit = limit;

    VideoZZ = addArt("videoZZ", QPointF(0, 0));
    auto* holder = new Clip("videoMC");
    addChildAt(holder, 0);  // beneath all
    // The mask shows the video through the shape of VideoZZ alone, so that clip has to exist
    // before the holder.
    holder->setMask(VideoZZ);
    videoMC = holder;
    auto* video = new LPVideoMC(*this, m);
    video->setPos(lpart::kVideoPanePlace);
    holder->addChild(video);
    video->showTimeFlag = true;
    guarded("roulette: video address", [&] { video->setVideoURL(m.DianXin_D.at(tbid)); });
    video->init(800, 370);
    bigVideo = video;

    auto* overlay = new LPChipMC(*this);
    addChild(overlay);
    lpChipMC = overlay;

    // The racetrack stands where the player can reach it.
    lpQuckBet = addArt("LPQuckBet", lpart::quckBetPlace());
    bets_->hideQuckBet();

    auto* kill = placeNotice(*this, new Killyou(*this, m), lpart::noticePlace());
    killyou = kill;
    // The latch works on this Killyou notice, which is why stop() resets the latch before it
    // destroys the notice.
    latch_ = std::make_unique<FailureLatch>(*kill);

    auto* banner = new Play_or_stop(*this);
    banner->setPos(lpart::bannerPlace());
    addChild(banner);
    play_or_stop = banner;

    _stop = placeNotice(*this, new StopInfo(*this), lpart::noticePlace());

    xz_ok_big = placeNotice(*this, new Xz_ok_big(*this), lpart::noticePlace());

    syjg = placeNotice(*this, new Syjg(*this), lpart::noticePlace());

    lpBetArea = addArt("LPBetArea", lpart::kBetAreaPlace);  // never moved nor scaled
    bets_->hideBetXG();

    auto* gg = new SelectGGShow(m);
    gg->setPos(lpart::marqueePlace());
    addChild(gg);
    gg->init(290);
    lpGGShow = gg;

    lpButtons = addArt("LPButtons", lpart::buttonsPlace());

    auto* chips = new SelectChip(*this, m);
    chips->setPos(lpart::kSelectChipPlace);
    addChild(chips);
    chips->selectDefaultChip("lp");
    selectChip = chips;

    time = addArt("GameTime", lpart::gameTimePlace());
}

// Null when the toolbar is gone or has no such button; wire() in addEvent() accepts that and skips
// it.
Button* LP_Main::tool(const QString& name) const {
    return lpButtons ? lpButtons->find<Button>(name) : nullptr;
}

// Takes a field with or without its prefix: "zm_17" and "17" both find "lpBet.bet_17".
Button* LP_Main::spotButton(const QString& field) const {
    if (!lpBetArea) return nullptr;
    const QString key = field.startsWith("zm_") ? field.mid(3) : field;
    return lpBetArea->find<Button>("lpBet.bet_" + key);
}

void LP_Main::addEvent() {
    // Puts two checks around a handler: a button the art lacks is skipped, and a click that comes
    // after stop() does nothing.
    auto wire = [this](Button* b, std::function<void()> fn) {
        if (!b) return;
        b->onClick([this, fn = std::move(fn)] {
            if (!stopped_) fn();
        });
    };
    Menu& m = menu();
    wire(lpbg->find<Button>("sound_setting"), [&m] { m.showSO(); });
    wire(lpbg->find<Button>("stop_sound"), [this] { controls_->stopSoundHandler(); });
    wire(lpbg->find<Button>("full_mc"), [&m] { m.gameFull(); });
    // The page address is worked out inside the click handlers and lng is read at that moment, so
    // a page follows a language chosen after the wiring.
    auto open = [this](const char* name, const QString& page) { pages::open(name, page, lng, this); };
    wire(tool("bt_record"), [this, open] { open("Report", controls_->reportPage()); });
    wire(tool("bt_exit"), [this, open] { open("Logout", controls_->logoutPage()); });
    wire(tool("bt_rute"), [this, open] { open("Rules", controls_->rulesPage()); });
    wire(tool("csBtn"), [this, open] { open("Chat", controls_->chatPage()); });
    wire(tool("bt_lng"), [this] { controls_->bt_lng(); });
    wire(tool("bt_back"), [this] { backMeun(); });
    wire(tool("bt_video"), [this] { controls_->bt_video(); });
    wire(tool("bt_game"), [this] { controls_->bt_game(); });
    wire(tool("bt_bet"), [this] { controls_->bt_bet(); });
    wire(tool("bt_cancel_one"), [this] { bets_->bt_cancel_one(); });
    wire(tool("bt_cancel"), [this] { bets_->bt_cancel(); });
    wire(tool("bt_repeat"), [this] { bets_->bt_repeat(); });
    wire(tool("bt_enter_pre"), [this] { bets_->bt_enter_pre(); });
    for (const QString& field : spots::lpFields()) {
        Button* b = spotButton(field);
        wire(b, [this, field] { bets_->spotClick(field); });
        // Hover does not pass through wire(), so it needs its own null check here and its own
        // stopped_ check inside.
        if (b)
            b->onHover([this, field](bool over) {
                if (!stopped_) bets_->spotOver(field, over);
            });
    }
    // The button's name in the art is also the argument LpBets receives, so "bet_" plus the word
    // must match on both sides. The strip below does the same with "btn_".
    for (const QString& w : lpcall::quckAllArr()) {
        const QString name = "bet_" + w;
        Button* b = lpQuckBet ? lpQuckBet->find<Button>(name) : nullptr;
        wire(b, [this, name] { bets_->racetrackClick(name); });
        if (b)
            b->onHover([this, name](bool over) {
                if (!stopped_) bets_->racetrackOver(name, over);
            });
    }
    for (const QString& w : lpcall::quckAllArr2()) {
        const QString name = "btn_" + w;
        wire(lpbg->find<Button>("bet_mc.betover_mc." + name), [this, name] { bets_->stripClick(name); });
    }
    bets_->liveFromEntry();  // the board is live from entry
}

// ---- removal ----

void LP_Main::stop() {
    // A screen that was never started has no children to remove, so it only raises the flag, which
    // also bars a later start(). A second stop() ends here too.
    if (!started_ || stopped_) {
        stopped_ = true;
        return;
    }
    stopped_ = true;
    Menu& m = menu();
    if (m.snd) m.snd->stopAll();
    // The loop stops before any child goes, because hooks such as bettingOpened() and refused()
    // use lpbg, syjg or killyou unchecked.
    loop_->stop();  // frame callback and tTimer
    guarded("roulette removal", [&] {
        for (const char* w : {"videoSelect", "changeTable", "lpBetInfo"}) removeWindow(w);
        latch_.reset();
        // QPointer entries turn null when their clip is destroyed elsewhere, and logoPostion
        // exists only once a result has been marked, so the loop below skips the empty ones.
        const QList<QPointer<Clip>> order{time,
                                          lpGGShow.data(),
                                          selectChip.data(),
                                          lpluzi.data(),
                                          lpButtons,
                                          lpTableInfo,
                                          lpBetArea,
                                          lpQuckBet,
                                          xz_ok_big.data(),
                                          syjg.data(),
                                          _stop.data(),
                                          killyou.data(),
                                          play_or_stop.data(),
                                          VideoZZ,
                                          videoMC,
                                          lpChipMC.data(),
                                          lpLimit.data(),
                                          logoPostion,
                                          lpbg};
        for (const QPointer<Clip>& c : order)
            if (c) destroyChild(c.data());
    });
}

// ---- requests ----

const GameEndpoints& LP_Main::endpoints() { return gameFacts(Game::Roulette).endpoints; }

// Built at the moment of the request, so it carries the user and game type the session holds then,
// together with the table taken in start().
LpHead LP_Main::head() const {
    const Menu& m = menu();
    return LpHead{m.usid, m.GAMETYPE, tbid};
}

void LP_Main::post(const QString& endpoint, const FormFields& fields,
                   std::function<void(const QString&)> onResults, net::Failures failures) {
    net::post(this, menu().serverUrl(endpoint), fields, std::move(onResults), QStringLiteral("roulette"),
              std::move(failures));
}

// The loop's reply: each failure form reported with its kind.
void LP_Main::postRound(const QString& endpoint, const FormFields& fields, RoundReply reply) {
    // After stop() neither callback of the reply is called: the loop gets no result and no
    // failure.
    if (stopped_) return;
    // Copied out because four handlers share it and they outlive this function's reply parameter.
    auto failed = reply.failed;
    net::Failures f;
    f.noResults = [failed] { failed(RequestFailure::NoResults, "an answer without Results"); };
    f.httpStatus = [failed](int s) { failed(RequestFailure::HttpStatus, QString("HTTP status %1").arg(s)); };
    f.transportFailure = [failed](const QString& why) {
        failed(RequestFailure::Transport, "no answer: " + why);
    };
    f.timedOut = [failed] { failed(RequestFailure::TimedOut, "no answer in time"); };
    post(endpoint, fields, std::move(reply.results), std::move(f));
}

void LP_Main::postState(RoundReply reply) {
    postRound(endpoints().state, lpstate::request(head()), std::move(reply));
}

void LP_Main::postRoundIds(RoundReply reply) {
    postRound(endpoints().roundIds, lpgamenum::request(head()), std::move(reply));
}

// Asks which host serves this table's video and moves the player there. An answer without a usable
// host leaves the current stream running.
void LP_Main::connVideo() {
    if (stopped_) return;
    auto onResults = [this](const QString& r) {
        if (stopped_) return;
        guarded("roulette: video answer", [&] {
            const auto host = videoline::parseAnswer(r);
            if (!host) return;
            const QString address = videoline::apply(menu(), tableKind(), tbid, *host);
            if (bigVideo) {
                // The new address is set before the stream is closed and reconnected, so the
                // reconnection finds it in place.
                bigVideo->setVideoURL(address);
                bigVideo->closeVideo();
                bigVideo->reConnStream();
            }
        });
    };
    post(QString::fromLatin1(videoline::kEndpoint), videoline::request(menu(), tbid), std::move(onResults));
}

void LP_Main::backMeun() { leaveForLobby(menu()); }

void LP_Main::setWhileMoney() { storeChipMemory(menu()); }

// ---- round hooks ----

void LP_Main::stateLoaded(const RoundStateReading& r) {
    if (latch_) latch_->answered();  // a failure notice up: Killyou back to "hide"
    const lpstate::LpState* s = r.as<lpstate::LpState>();
    if (!s) return;
    // An error text in the reading is logged and does not stop the update below.
    if (!r.error.isEmpty()) qDebug().noquote() << "roulette:" << r.error;
    videoTime = s->videoTime;
    double* pools[8] = {&betAll1st, &betAll2st, &betAll3st, &betAll4st,
                        &betAll5st, &betAll6st, &betAll7st, &betAll8st};
    // value(i) yields 0 for a missing entry, so a short list zeroes the remaining totals instead
    // of leaving those of an earlier answer.
    for (int i = 0; i < 8; ++i) *pools[i] = s->pools.value(i);
    allUserBetMoney = s->poolSum;
    win_haoma = s->resultCode;
    if (lpLimit) lpLimit->showPools();
}

// Clears what the last round left behind (result notice, winnings, marker, highlights, chips, bet
// rows) and gives the controls back for the new one.
void LP_Main::bettingOpened(const RoundStateReading& r) {
    Menu& m = menu();
    if (Clip* a = lpbg->child("lpbetarea")) a->gotoAndStop("move3");
    syjg->stopAt("hide");
    xz_current = 0;
    bets_->clearMoney();
    bets_->enable_bt();
    m.money_won = 0;
    setInfo("_money_won", "");
    if (logoPostion) destroyChild(logoPostion.data());
    // Emptied before betListChanged(), so that an open bet list redraws without the old rows.
    dataArr.clear();
    guarded("roulette: bet list", [&] { betListChanged(); });
    if (m.snd) m.snd->getBegin(getSndLng());
    bets_->hideBetXG();
    showBanner("start_" + lng);
    // White is passed on purpose: setTime() without a colour keeps the present one, and tick()
    // leaves the clock red after its ten-second warning.
    setTime(r.secondsText, "#FFFFFF");
}

void LP_Main::idleWarning() { killyou->playFrom("kill_ts_" + lng); }
void LP_Main::idleKick() { killyou->playFrom("kill_" + lng); }

// Closes the board while the ball is awaited: controls off, unconfirmed chips dropped by re_tip(),
// and the chip overlay hidden until result() shows it again.
void LP_Main::noMoreBets(const RoundStateReading&) {
    Menu& m = menu();
    if (Clip* a = lpbg->child("lpbetarea")) a->gotoAndPlay("move2");
    setTime("0");
    m.money_won = 0;
    setInfo("_money_won", "");
    bets_->disable_bt();
    bets_->hideBetXG();
    showBanner("kaipai_" + lng);
    if (m.snd) m.snd->getBJLEnd(getSndLng());
    bets_->re_tip();
    if (lpChipMC) lpChipMC->setVisible(false);
}

// Repeats the closing steps of noMoreBets(), since a round can arrive here without passing through
// it; the number and winnings follow later, from settlementReady().
void LP_Main::result(const RoundStateReading&) {
    setTime("0");
    bets_->hideBetXG();
    if (Clip* a = lpbg->child("lpbetarea")) a->gotoAndStop("move3");
    bets_->re_tip();  // a jump from Betting straight to Result leaves no unconfirmed chip
    if (lpChipMC) lpChipMC->setVisible(true);
    bets_->disable_bt();
    xz_ok_big->stopAt("hide");
}

void LP_Main::tick(const Countdown::Tick& t) {
    sounds* snd = menu().snd;
    setTime(QString::number(t.shown));
    // The clock turns red here and stays red on later ticks, which pass no colour.
    if (t.tenLeft) {
        if (snd) snd->getM10(getSndLng());
        setTime(QString::number(t.shown), "#FF0000");
    }
    if (t.dong && snd) snd->getDong();
    // The board closes on the local countdown, without waiting for the server's next state;
    // noMoreBets() later replaces the "stop_" banner with "kaipai_".
    if (t.ended) {
        showBanner("stop_" + lng);
        setTime("0");
        bets_->disable_bt();
        bets_->re_tip();
    }
}

void LP_Main::roundIds(const RoundIds& ids, bool) {
    setInfo("_game_num", ids.roundText);
    setUserInfo();
    // Asked once the round's id is in, because the loop settles on a bet answer that was sent with
    // that id.
    bets_->connGetBetMoney();
}

// Shows the outcome for the two states that have one, Result and Vail, and refreshes the history
// either way.
bool LP_Main::settlementReady(const SettlementCall& call) {
    if (call.stateId == int(RoundState::Result)) {
        bool number = false;
        const int n = win_haoma.toInt(&number);
        // The initial win_haoma of "100", a text that is no number and anything outside 0 to 36
        // all fail here, so nothing is lit and no winnings are requested.
        if (number && n >= 0 && n <= 36) {
            showHaoma(n);
            // Without a confirmed bet there is nothing to win, so the request is skipped and the
            // syjg notice stays down.
            if (call.confirmedTotal > 0) connWinMoney();
        }
    } else if (call.stateId == int(RoundState::Vail)) {
        xz_ok_big->stopAt("vail_" + lng);
    }
    if (lpluzi) lpluzi->connLu();
    return true;
}

void LP_Main::pollFailed(const QString&) {
    // Sent through the latch, which stateLoaded() tells about the next answer so that this notice
    // can be taken down; the idle and refusal notices play on killyou directly.
    if (latch_) latch_->failed("killagent_" + lng);
}

void LP_Main::refused() { killyou->playFrom("exit_" + menu().root_lng); }

void LP_Main::showHaoma(int n) {
    win_lp = n;
    showBanner("rs_" + lng);
    bets_->light("xiaoguo_" + QString::number(n), true);
    if (logoPostion) destroyChild(logoPostion.data());  // one marker at a time
    // An entry reads "x:y". For example "300:400" puts the marker at 183, 140; a missing entry
    // splits into a single part and gives no marker.
    const QStringList at = spots::logoPostionArray().value(n).split(':');
    if (at.size() == 2) {
        Clip* marker = lpart::library().create("LogoPostion");
        if (marker) {
            marker->setPos(at[0].toDouble() - 117, at[1].toDouble() - 260);
            addChild(marker);
            logoPostion = marker;
        }
    }
    // Zero lights only its own number. Past this line the arithmetic would count it as even,
    // small, first dozen and third row.
    if (n == 0) return;
    // Number 17 lights odd, small, col2st (13 to 24) and row2st (17 % 3 is 2); 36 lights even,
    // big, col3st and row3st (remainder 0). The colour comes from red_array().
    bets_->light(n % 2 ? "xiaoguo_odd_bet" : "xiaoguo_even_bet", true);
    bets_->light(n <= 18 ? "xiaoguo_small_bet" : "xiaoguo_big_bet", true);
    bets_->light(n <= 12 ? "xiaoguo_col1st" : n <= 24 ? "xiaoguo_col2st" : "xiaoguo_col3st", true);
    bets_->light(n % 3 == 1 ? "xiaoguo_row1st" : n % 3 == 2 ? "xiaoguo_row2st" : "xiaoguo_row3st", true);
    bets_->light(spots::red_array().contains(n) ? "xiaoguo_red_bet" : "xiaoguo_blank_bet", true);
}

// Fetches the balance and the amount won for the round whose id is current when the request is
// sent, then plays the result notice.
void LP_Main::connWinMoney() {
    if (stopped_) return;
    auto onResults = [this](const QString& r) {
        if (stopped_) return;
        guarded("roulette: winnings", [&] {
            const Parsed<lpwonmoney::WonMoney> w = lpwonmoney::parse(r);
            // An answer that cannot be parsed leaves the balance as it was and shows no result
            // notice.
            if (!w) {
                qDebug().noquote() << "roulette: winnings answer:" << w.error();
                return;
            }
            Menu& m = menu();
            m.money_left = w->balance;
            setInfo("_money_left", num(m.money_left));
            yin_current = w->won;
            m.money_won = w->won;
            setInfo("_money_won", num(m.money_won));
            // An amount of exactly 0 counts as a loss, with its text and red colour.
            const bool win = yin_current > 0;
            const QString label = win ? QStringLiteral("win") : QStringLiteral("lose");
            if (lpart::hasText(label, lng)) yin_current_txt = lpart::text(label, lng);
            const QColor colour(win ? "#33FF00" : "#FF0000");
            if (syjg->test_txt) syjg->test_txt->setColor(colour);
            if (syjg->rs_txt) syjg->rs_txt->setColor(colour);
            // Played last, when the amount, the text and the colours are already in place.
            syjg->playFrom("show");
        });
    };
    post(endpoints().wonMoney, lpwonmoney::request(head(), blid()), std::move(onResults));
}

QString LP_Main::getSndLng() const {
    if (lng == "tw") return QStringLiteral("cn");
    if (lng == "vn" || lng == "vnn") return QStringLiteral("en");
    return lng;
}

void LP_Main::setUserInfo() {
    setInfo("_user_name", menu().usid);
    // Table 21 is shown as "LR 01".
    setInfo("_tb_num", "LR 0" + QString::number(tbid - 20));
}

// ---- display ----

void LP_Main::setInfo(const QString& holder, const QString& text) {
    if (lpTableInfo) lpTableInfo->setTextOf(holder + ".num", text);
}

// An empty colour keeps the one already on the clock, so a caller that needs a particular colour
// has to pass it.
void LP_Main::setTime(const QString& text, const QString& colour) {
    if (!time) return;
    TextField* t = time->textField("num");
    if (!t) return;
    t->setText(text);
    if (!colour.isEmpty()) t->setColor(QColor(colour));
}

// Callers pass a frame label that ends in the language, such as "start_cn", so a language change
// has to call this again.
void LP_Main::showBanner(const QString& label) {
    if (play_or_stop) play_or_stop->stopAt(label);
}

// The name must equal the one the constructor hands to ScreenModule, and this has to run before
// "tb_lp" is first opened.
void registerRouletteModule() {
    ModuleRegistry::add("tb_lp", [](Menu& m) { return new LP_Main(m); });
}

}  // namespace lt
