/*
 * Builds the screen of one card table, wires its buttons and shows what the round loop reports.
 * start() sets the language and table number, places the art, connects the clicks and only then
 * starts the loop, whose hooks update texts, banners, sounds and highlights. CardBets and
 * CardControls do the betting and toolbar work, reading the slip, round and language through this
 * screen. stop() sets stopped_ before it takes the clips away, and the video, table and winnings
 * answers test that flag because they may arrive later.
 */
#include "tables/card/screen/cardtable.h"

#include "games/answerbounds.h"
#include "games/catalogue.h"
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
#include "shell/menu.h"
#include "shell/sounds.h"
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"
#include "tables/card/rules/cardspots.h"
#include "tables/card/screen/cardbets.h"
#include "tables/card/screen/cardcontrols.h"
#include "tables/card/showpk/showpk.h"
#include "tables/round/wire.h"
#include "utils/betting/betinfo.h"
#include "utils/betting/changetable.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/loadbar.h"
#include "utils/betting/selectchip.h"
#include "utils/betting/singletable.h"
#include "utils/marquee/ggshow.h"
#include "utils/notices/failurelatch.h"
#include "utils/notices/notices.h"
#include "utils/pages/pages.h"
#include "utils/roads/panel/loadban.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/videoline.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace lt {

namespace {

// Path prefixes into the background clip. setInfo("gametime", "0") writes to
// "info1.info2.gametime.num".
const QString kInfo = QStringLiteral("info1.info2.");
const QString kPool = QStringLiteral("pool1.pool2.");

QString num(double v) { return wire::numberText(v); }

// Every kind other than dragon tiger is played by the baccarat rules, so codecs, spots and
// settlement only have to know two games.
Game cardGameOf(Game kind) { return kind == Game::DragonTiger ? Game::DragonTiger : Game::Baccarat; }

// Translates a card state reply into the form the round loop reads. The state, seconds and settled
// flag are copied out for the loop, while the whole answer travels along in value, from which
// stateLoaded takes it back for the display.
StateCodec stateCodec(Game game) {
    return [game](const QString& text) {
        const cardstate::StateReply reply = cardstate::parse(game, text);
        RoundStateReading r;
        r.error = reply.error;
        switch (reply.kind) {
        case cardstate::Reply::Accepted: r.kind = RoundStateReading::Kind::Accepted; break;
        case cardstate::Reply::Refused: r.kind = RoundStateReading::Kind::Refused; break;
        case cardstate::Reply::Unreadable: r.kind = RoundStateReading::Kind::Unreadable; break;
        case cardstate::Reply::Broken: r.kind = RoundStateReading::Kind::Broken; break;
        }
        r.stateId = reply.value.stateId;
        r.seconds = reply.value.seconds;
        r.secondsText = reply.value.secondsText;
        r.hasResult = reply.value.settled();
        r.value = reply.value;
        return r;
    };
}

Parsed<RoundIds> readRoundIds(const QString& text) {
    const Parsed<gamenum::GameNum> g = gamenum::parse(text);
    // A parse error is handed on unchanged, so the loop can report why the ids could not be read.
    if (!g) return ParseError{g.error()};
    return RoundIds{g->xhid, g->blid, g->shoeText, g->roundText};
}

// The outcome handlers of a form request for one of the round loop's requests.
FormHandlers handlersOf(RoundReply reply) {
    FormHandlers h;
    h.results = reply.results;
    // Each of the four handlers keeps its own copy of the callback, as they run long after this
    // function has returned. The loop thus sees either results or one failed call with a kind and
    // a text.
    auto failed = reply.failed;
    h.noResults = [failed] { failed(RequestFailure::NoResults, "an answer without Results"); };
    h.httpStatus = [failed](int s) { failed(RequestFailure::HttpStatus, QString("HTTP status %1").arg(s)); };
    h.transportFailure = [failed](const QString& why) {
        failed(RequestFailure::Transport, "no answer: " + why);
    };
    h.timedOut = [failed] { failed(RequestFailure::TimedOut, "no answer in time"); };
    return h;
}

}  // namespace

// Several members are bound to values living in loop_, controls_ and slip, so these must be
// constructed before them and must not be replaced while the screen lives. The loop also receives
// this object as its hooks while it is still being built, which is why nothing may call them
// before start().
CardTable::CardTable(Game kind, Menu& menu)
    : ScreenModule(gameModule(kind), menu),
      TableMain(kind),
      loop_(std::make_unique<RoundLoop>(roundLoopConfig(gameFacts(kind)), stateCodec(cardGameOf(kind)),
                                        readRoundIds, static_cast<RoundHooks&>(*this))),
      controls_(std::make_unique<CardControls>(*this)),
      xhid(loop_->xhid()),
      blid(loop_->blid()),
      round(loop_->tracker()),
      countdown(loop_->countdown()),
      gate(loop_->gate()),
      slip(spots::cardBetOrder(cardGameOf(kind))),
      AllBetArray(slip.spots()),
      sumFlag(loop_->settlementPending()),
      hd(controls_->hd),
      bets_(std::make_unique<CardBets>(*this)) {}

// The root screen may be going too (it deletes its children as it goes), so only the timers are ours
// to stop here; stop() is the removal.
CardTable::~CardTable() {
    stopped_ = true;
    loop_->stop();
    controls_->stop();
}

Play_or_stop* CardTable::banner() const {
    return bg() ? bg()->find<Play_or_stop>(kInfo + "play_or_stop") : nullptr;
}

// Reads as true while there is no latch, which is the case before the notices are placed and after
// stop() has released it.
bool CardTable::killyouflag() const { return latch_ ? latch_->killyouflag : true; }

// ---- entry ----

void CardTable::start() {
    // A second call does nothing, and a screen that has been stopped cannot be started again.
    if (started_ || stopped_) return;
    started_ = true;
    Menu& m = menu();
    // Must be set before init1, which uses the language for the panel frames and the table number
    // for the video address. An empty menu language becomes "cn".
    lng = m.root_lng.isEmpty() ? QStringLiteral("cn") : m.root_lng;
    tbid = m.tb_id;
    init1();
    if (!isDragonTiger()) setGameLimit();  // limit10: the table's telephone
    lngNum = getLngNum();
    langSegments();
    addEventAll();
    // Last but for the button check: hooks such as bettingOpened and refused use syjg and killyou
    // without testing them, so the notices have to exist before the loop can call back.
    loop_->start();  // its timers, and the round ids
    controls_->checkTable();
}

Clip* CardTable::addArt(const QString& symbol, QPointF at) {
    Clip* c = cardart::library(tableKind()).create(symbol);
    // A missing symbol ends the setup with an error here, so callers can use the returned clip
    // without testing it.
    if (!c) throw std::runtime_error("card table: no symbol " + symbol.toStdString());
    c->setPos(at);
    addChild(c);
    return c;
}

void CardTable::init1() {
    Menu& m = menu();
    const Game k = tableKind();
    const bool dt = isDragonTiger();
    auto addVideo = [&] {
        auto* v = new BJLVideoMC(*this, m);
        v->setPos(cardart::videoPlace());
        addChildAt(v, 0);  // beneath all
        v->setVideoURL(m.DianXin_D.at(tbid));
        v->init(800, 480);
        bjlVideoMC = v;
    };
    auto addBg = [&] {
        Clip* b = cardart::newBg(*this);
        if (!b) throw std::runtime_error("card table: no background");
        b->setPos(cardart::bgPlace(k));
        addChild(b);
        (dt ? lhBg : bjlBg) = b;
        b->gotoAndStop(cardart::language(lng));
        // The start frames must agree with the initial values in CardControls: strip at "move01"
        // for iimove 1, road hidden for iroad 1, panels at the start of "move1" for imove 1.
        // Otherwise the first click would play the wrong slide.
        if (Clip* strip = b->child("btnPool")) strip->gotoAndStop("move01");
        if (!dt)
            if (Clip* road = b->child("Masked_mc")) road->setVisible(false);
        for (const char* p : {"info1", "pool1"})
            if (Clip* c = b->child(p)) c->gotoAndStop("move1");
    };
    auto addNotices = [&] {
        auto* s = new StopInfo(*this);
        s->setPos(cardart::noticePlace());
        addChild(s);
        s->gotoAndStop(1);
        _stop = s;
        auto* kill = placeNotice(*this, new Killyou(*this, m), cardart::noticePlace());
        killyou = kill;
        // The latch keeps a reference to the notice clip, so stop() releases it before destroying
        // the clips.
        latch_ = std::make_unique<FailureLatch>(*kill);
    };
    auto addMarquee = [&] {
        GGShow* gg = dt ? static_cast<GGShow*>(new SelectGGShow(m)) : static_cast<GGShow*>(new BJLGGShow(m));
        gg->setPos(cardart::marqueePlace(k));
        addChild(gg);
        gg->init(280);
        bjlGGShow = gg;
    };
    auto addResultNotices = [&] {
        xz_ok_big = placeNotice(*this, new Xz_ok_big(*this), cardart::noticePlace());
        syjg = placeNotice(*this, new Syjg(*this), cardart::noticePlace());
    };
    auto addBoard = [&] {
        Clip* a = addArt("BetArea", cardart::betAreaPlace(k));
        betArea = a;
    };
    auto addChips = [&] {
        auto* sc = new SelectChip(*this, m);
        sc->setPos(cardart::chipSelectorPlace(k));
        addChild(sc);
        sc->selectDefaultChip("bjl");
        selectChip = sc;
    };
    auto addToolbar = [&] { btnOKVideoBen = addArt("BtnOKVideoBen", cardart::toolbarPlace()); };
    auto addHighlights = [&] {
        betXG = addArt("BetXG", cardart::betXGPlace(k));
        // Works through betXG, so the clip must be assigned first; otherwise the highlights would
        // stay visible at entry.
        bets_->hideBetXG();
    };
    auto addOverlay = [&] {
        auto* o = new BJLChipMC(*this);
        o->setPos(0, 0);
        addChild(o);
        bjlChipMC = o;
    };
    auto addRoads = [&] {
        auto* lb = new LoadBan(*this, m);
        lb->setPos(cardart::roadPanelPlace(k));
        addChild(lb);
        loadBan = lb;
    };
    auto music = [&] { controls_->playMusic(); };

    // Each addChild puts its clip above the earlier ones, so the order of these calls is the
    // stacking order and differs between the games. The video is inserted at index 0 and therefore
    // ends up beneath the background even on dragon tiger, where it is added second.
    if (!dt) {
        addVideo();                                                // 1
        addBg();                                                   // 2
        addRoads();                                                // 3
        userInfo = addArt("UserInfo", cardart::userInfoPlace(k));  // 4
        setUserInfo();
        poolLimit = addArt("PoolLimit", cardart::poolLimitPlace(k));  // 5
        setGameLimit();
        addToolbar();                         // 6
        addHighlights();                      // 7
        addOverlay();                         // 8
        addNotices();                         // 9, 10
        addMarquee();                         // 11
        addShowPK();                          // 12
        addResultNotices();                   // 13, 14
        addBoard();                           // 15
        selectSingle(QString::number(tbid));  // 17
        addChips();                           // 18
        music();                              // 19
    } else {
        addBg();                                                   // 1
        addVideo();                                                // 2
        addRoads();                                                // 3
        userInfo = addArt("UserInfo", cardart::userInfoPlace(k));  // 4
        setInfo("_money_left_currency", m.sCurrency);              // 5
        setUserInfo();
        auto* bar = new LoadBar(Game::DragonTiger);  // 6
        bar->setPos(cardart::loadBarPlace());
        addChild(bar);
        loadBar = bar;
        poolLimit = addArt("PoolLimit", cardart::poolLimitPlace(k));  // 7
        setGameLimit();
        vo = addArt("VolomOption", cardart::volomOptionPlace());  // 8
        // The sound clip exists only on dragon tiger, and its frame has to match the current mute
        // setting from the start.
        controls_->showVoState();
        addHighlights();     // 9
        addOverlay();        // 10
        addChips();          // 11
        addNotices();        // 12, 13
        addMarquee();        // 14
        addShowPK();         // 15
        addResultNotices();  // 16, 17
        addBoard();          // 18
        addToolbar();        // 19
        music();             // 21
    }
    if (!dt) setInfo("_money_left_currency", m.sCurrency);
}

void CardTable::langSegments() {
    // Both Chinese variants share the "cn" frames and every other language gets "en"; only the
    // "bbb" clip tells "cn", "tw" and the rest apart. The stream toggle starts on frame 3 or 1,
    // the pair bt_hdHandler uses for hd == 1.
    const bool chinese = lng == "cn" || lng == "tw";
    const QString seg = chinese ? QStringLiteral("cn") : QStringLiteral("en");
    Clip* b = bg();
    for (const char* p : {"info1.info2", "pool1.pool2", "btnLngMc"})
        if (Clip* c = b->findClip(p)) c->gotoAndStop(seg);
    if (Clip* h = b->child("hd")) h->gotoAndStop(chinese ? 3 : 1);
    if (isDragonTiger())
        if (Clip* bbb = b->child("bbb")) bbb->gotoAndStop(lng == "cn" ? 1 : lng == "tw" ? 2 : 3);
}

Button* CardTable::tool(const QString& name) const {
    // Null before the toolbar is placed or when the art lacks the name, so callers must test the
    // result or pass it through wire.
    return btnOKVideoBen ? btnOKVideoBen->find<Button>(name) : nullptr;
}

void CardTable::addEventAll() {
    Clip* b = bg();
    // Skips a null button, so a name that one game's toolbar lacks needs no special case. The
    // wrapper also ignores clicks once the screen has stopped, which spares the handlers that do
    // not test for it.
    auto wire = [this](Button* btn, std::function<void()> fn) {
        if (!btn) return;
        btn->onClick([this, fn = std::move(fn)] {
            if (!stopped_) fn();
        });
    };
    wire(b->find<Button>("btnPool.btnPool2.move0"), [this] { controls_->btnPoolHandler(); });
    wire(b->find<Button>("btnPool.btnPool2.pr.pool"), [this] { controls_->btnPoolHandler1(); });
    wire(b->find<Button>("btnPool.btnPool2.pr.road"), [this] { controls_->btnPoolHandler2(); });
    // The first slide of the panels comes 10 seconds after entry on dragon tiger and 5 on
    // baccarat, unless the player opens them earlier.
    controls_->slideLater(isDragonTiger() ? 10000 : 5000);
    wire(tool("bt_back"), [this] { backMeun(); });
    wire(tool("bt_enter_pre"), [this] { bets_->bt_enter_preHandler(); });
    wire(tool("bt_repeat"), [this] { bets_->bt_repeatHandler(); });
    wire(tool("bt_cancel"), [this] { bets_->bt_cancelHandler(); });
    // Only spots that take clicks are wired. Each closure copies the area name, since the loop
    // variable is gone by the time of the click.
    if (betArea)
        for (const CardSpot& s : spots::cardBoard(cardGame()))
            if (s.takesClicks)
                wire(betArea->find<Button>(s.art), [this, a = s.areaName] { bets_->betAreaHandler(a); });
    // The page address is built inside each click handler, not here, so it reflects the language
    // and menu data at the time of the click.
    auto open = [this](const char* name, const QString& page) { pages::open(name, page, lng, this); };
    wire(tool("bt_record"), [this, open] { open("Report", controls_->reportPage()); });
    wire(tool("bt_rute"), [this, open] { open("Rules", controls_->rulesPage()); });
    wire(tool("csBtn"), [this, open] { open("Chat", controls_->chatPage()); });
    wire(tool("bt_exit"), [this, open] { open("Logout", controls_->logoutPage()); });
    // The sound buttons may sit in the toolbar or in the separate sound clip. On baccarat vo is
    // null and is skipped.
    for (Clip* holder : {btnOKVideoBen.data(), vo.data()})
        if (holder)
            for (const char* n : {"sound_setting", "stop_sound"})
                wire(holder->find<Button>(n), [this, name = QString(n)] { controls_->voHandler(name); });
    if (isDragonTiger()) wire(tool("full_mc"), [this] { menu().gameFull(); });
    wire(tool("bt_lng"), [this] { controls_->bt_lngHandler(); });
    wire(tool("bt_video1"), [this] { controls_->bt_videoHandler(); });
    wire(tool(isDragonTiger() ? "bt_game1" : "bt_game"), [this] { controls_->bt_gameHandler(); });
    wire(tool("bt_bet"), [this] { controls_->bt_betHandler(); });
    wire(tool("bt_hd"), [this] { controls_->bt_hdHandler(); });
    // All table buttons are wired, closed tables included; checkTable, which start() calls
    // afterwards, disables those that must not be used.
    for (int n : tableIdsWhere([](const TableRow& r) { return r.tableButton; }))
        wire(tool("zt_btn_" + QString::number(n)), [this, n] { controls_->zt_btnHandler(n); });
    wire(tool("btn_mutil"), [this] { controls_->mutil_btnHandler(); });
    wire(tool("btn_lu1"), [this] { controls_->btn_luHandler(1); });
    wire(tool("btn_lu2"), [this] { controls_->btn_luHandler(2); });
    wire(tool("btn_bankerlu"), [this] { controls_->btn_bankerluHandler(true); });
    wire(tool("btn_playerlu"), [this] { controls_->btn_bankerluHandler(false); });
}

// ---- removal ----

void CardTable::stop() {
    // A screen that was never started has no clips or timers to take down and is only marked.
    // Repeated calls end here as well.
    if (!started_ || stopped_) {
        stopped_ = true;
        return;
    }
    stopped_ = true;
    Menu& m = menu();
    if (m.snd) m.snd->stopAll();
    // The loop and the timers go before the clips, because their callbacks draw on clips that are
    // destroyed below.
    loop_->stop();
    controls_->stop();
    guarded("card table removal", [&] {
        for (const char* w : {"videoSelect", "changeTable", "bjlBetInfo"}) removeWindow(w);
        pk_doDisconnect();
        // Destroying one clip can take another with it. QPointer becomes null in that case, and
        // the loop below skips the entry instead of deleting it twice. The background comes last.
        QList<QPointer<Clip>> order{showPK.data(),    bjlVideoMC.data(), loadBan.data(), userInfo,
                                    poolLimit,        betArea,           btnOKVideoBen,  selectChip.data(),
                                    bjlChipMC.data(), bjlGGShow.data(),  _stop.data(),   killyou.data(),
                                    xz_ok_big.data(), syjg.data(),       betXG};
        if (isDragonTiger()) order << QPointer<Clip>(loadBar.data()) << vo;
        order << QPointer<Clip>(bg());
        latch_.reset();
        for (const QPointer<Clip>& c : order)
            if (c) destroyChild(c.data());
    });
}

// ---- TableMain ----

void CardTable::connVideo() {
    if (stopped_) return;
    const Menu& m = menu();
    FormHandlers h;
    h.results = [this](const QString& r) {
        if (stopped_) return;
        guarded("card table: video answer", [&] {
            // An answer without a readable host leaves the running video untouched. Otherwise the
            // new address is set before the stream is closed and connected again, so the reconnect
            // already uses it.
            const auto host = videoline::parseAnswer(r);
            if (!host) return;
            const QString address = videoline::apply(menu(), tableKind(), tbid, *host);
            if (bjlVideoMC) {
                bjlVideoMC->setVideoURL(address);
                bjlVideoMC->closeVideo();
                bjlVideoMC->reConnStream();
            }
        });
    };
    h.httpStatus = [this](int) {
        if (!stopped_ && _stop) _stop->stopAt("net_err_" + lng);
    };
    post(videoline::kEndpoint, videoline::request(m, tbid), std::move(h), answerbound::kState);
}

void CardTable::backMeun() { leaveForLobby(menu()); }

void CardTable::setWhileMoney() { storeChipMemory(menu()); }

void CardTable::setZXHnum(int banker, int player, int tie, int big, int small, int bankerPair,
                          int playerPair) {
    // Only baccarat has these counters. The total adds banker, player and tie: 20, 18 and 4 show
    // 42. Big, small and the pairs are further counts of the same rounds and stay out of it.
    if (isDragonTiger() || !poolLimit) return;
    const QList<std::pair<const char*, int>> texts{
        {"zhuangyinshu", banker}, {"xianyinshu", player},
        {"heyinshu", tie},        {"tatolnum", banker + player + tie},
        {"bignum", big},          {"smallnum", small},
        {"bpnum", bankerPair},    {"ppnum", playerPair}};
    for (const auto& [name, value] : texts) poolLimit->setTextOf(name, QString::number(value));
}

// ---- requests ----

CardRequestIds CardTable::ids() const {
    // Reads the current round from the loop, so each call may give different ids. Code that needs
    // the round of a request later has to keep the returned copy, as connXZ does.
    const Menu& m = menu();
    CardRequestIds r;
    r.usid = m.usid;
    r.gameType = m.GAMETYPE;
    r.tbid = tbid;
    r.areaId = tb_areaid;
    r.serialId = tb_serialid;
    r.xhid = xhid;
    r.blid = blid;
    // If the limit cannot be read, xh keeps its default and the rest of the ids are still filled
    // in.
    guarded("card table: Xh", [&] { r.xh = m.limit(spots::cardCap(cardGame())); });
    r.hl = m.HueiLi;
    return r;
}

QUrl CardTable::url(const char* endpoint) const { return menu().serverUrl(QLatin1String(endpoint)); }

FormRequest* CardTable::post(const char* endpoint, const FormFields& fields, FormHandlers handlers,
                             qsizetype bound, QObject* owner) {
    // The handlers are moved out, so the caller's set is used up by one request. Without an owner
    // the request belongs to this screen; the bet request names the menu instead, so that it
    // survives leaving the table.
    net::Failures f{std::move(handlers.noResults),
                    std::move(handlers.httpStatus),
                    std::move(handlers.transportFailure),
                    std::move(handlers.timedOut),
                    {}};
    return net::post(owner ? owner : this, url(endpoint), fields, std::move(handlers.results),
                     QStringLiteral("card table"), std::move(f), bound);
}

void CardTable::selectSingle(const QString& tableId) {
    // Fetches the area and serial ids that ids() puts into later requests. The call does not wait,
    // so until a readable answer arrives those requests carry the values held before.
    FormHandlers h;
    h.results = [this](const QString& r) {
        if (stopped_) return;
        if (const auto got = readSingleTableFirstForm(r)) {
            tb_areaid = got->areaId;
            tb_serialid = got->serialId;
        }
    };
    post(kSingleTableEndpoint, selectSingleFields(menu().usid, tableId.toInt()), std::move(h),
         answerbound::kTableChoice);
}

// ---- round loop ----

void CardTable::postState(RoundReply reply) {
    const Game g = cardGame();
    post(cardstate::endpoint(g), cardstate::request(g, ids()), handlersOf(std::move(reply)),
         answerbound::kState);
}

void CardTable::postRoundIds(RoundReply reply) {
    post(gamenum::endpoint(cardGame()), gamenum::request(ids()), handlersOf(std::move(reply)),
         answerbound::kState);
}

void CardTable::stateLoaded(const RoundStateReading& r) {
    // Any loaded state counts as an answer for the latch that pollFailed reports to. The reading
    // then gives back the StateAnswer that stateCodec stored, and the display is left alone if it
    // holds something else.
    latch_->answered();
    if (const auto* a = r.as<cardstate::StateAnswer>()) loadState(*a);
}

void CardTable::loadState(const cardstate::StateAnswer& a) {
    setPool(a.pools);
    videoTime = a.videoTime;
    // The pool total is used twice: for the load bar below and, through betContext, in the checks
    // of a bet. It is therefore only as recent as the last state answer.
    nowBetTatol = a.poolTotal;
    if (isDragonTiger() && loadBar) {
        // A table limit that cannot be read is passed to the bar as 0; the bet checks use NaN for
        // the same case.
        double limit = 0;
        guarded("card table: TableLimit", [&] { limit = menu().TableLimit.at(tbid); });
        loadBar->showBar(nowBetTatol, limit);
    }
    // Kept for settlementReady and connGetResultMoney, which join these characters into the result
    // code.
    whowin_duizi_array = a.resultChars;
}

void CardTable::pollFailed(const QString&) {
    // The latch exists only between init1 and stop(), so a failure outside that time is not shown.
    if (latch_) latch_->failed("killagent_" + lng);
}

void CardTable::refused() {
    stateDead = true;
    killyou->playFrom((isDragonTiger() ? "kill2_" : "exit_") + menu().root_lng);
}

void CardTable::bettingOpened(const RoundStateReading& r) {
    // Clears what the last round left behind: the winnings notice, the amount won and the flashing
    // highlights.
    syjg->stopAt("hide");
    menu().money_won = 0;
    setInfo("_money_won", "");
    if (menu().snd) menu().snd->getBegin(getSndLng());
    bets_->enable_bt();
    bets_->hideBetXG();
    showBanner("start_" + lng);
    setInfo("gametime", r.secondsText);
    // tick() changes the colour for the last ten seconds, so each new round has to set it back.
    setInfoColour("gametime", countdown.startColour);
}

void CardTable::idleWarning() { killyou->playFrom("kill_ts_" + lng); }

void CardTable::idleKick() { killyou->playFrom("kill_" + lng); }

void CardTable::noMoreBets(const RoundStateReading&) {
    menu().money_won = 0;
    setInfo("_money_won", "");
    bets_->hideBetXG();
    setInfo("gametime", "0");
    if (menu().snd) menu().snd->getBJLEnd(getSndLng());
    // Stakes that were never confirmed are taken off the board when betting ends.
    bets_->re_tip();
    // Shown without being remembered, because the label kept for the next panel slide is set
    // separately below: "kaipai_" on dragon tiger, "stop_" on baccarat.
    showBanner("kaipai_" + lng, false);
    splay = (isDragonTiger() ? "kaipai_" : "stop_") + lng;
}

void CardTable::result(const RoundStateReading&) {
    bets_->hideBetXG();
    setInfo("gametime", "0");
    xz_ok_big->stopAt("hide");
    // Dragon tiger already remembers this label from noMoreBets; baccarat changes over from
    // "stop_" here.
    if (!isDragonTiger()) splay = "kaipai_" + lng;
}

void CardTable::tick(const Countdown::Tick& t) {
    setInfo("gametime", QString::number(t.shown));
    sounds* snd = menu().snd;
    if (t.tenLeft) {
        if (snd) snd->getM10(getSndLng());
        setInfoColour("gametime", countdown.tenColour);
    }
    if (t.dong && snd) snd->getDong();
    // The last tick overwrites the number with "0", shows the stop banner and drops unconfirmed
    // stakes, without waiting for the server to report the next state.
    if (t.ended) {
        setInfo("gametime", "0");
        showBanner("stop_" + lng);
        bets_->re_tip();
    }
}

void CardTable::roundIds(const RoundIds& got, bool newShoe) {
    // A new shoe starts new roads, so the road panel loads again.
    if (newShoe && loadBan) loadBan->reConnBan();
    // With blid 0 there is no round to show, so the banner and highlights of the previous one are
    // hidden. The banner label is not remembered, so a panel slide still shows the earlier one.
    if (got.blid == 0) {
        showBanner("hide", false);
        bets_->hideBetXG();
    }
    stbgame = gamenum::GameNum{got.xhid, got.blid, got.shoeText, got.roundText}.gameNumber(cardGame(), tbid);
    // Until this is set, refreshInfoTexts shows an empty game number instead of one that was never
    // received.
    stbgameSet = true;
    setInfo("_game_num", stbgame);
    // Has to follow every change of ids: the answer goes back to the loop through confirmedBets,
    // and settlement waits for it.
    bets_->connGetXZ();
    setUserInfo();
}

// The loop calls it once this round's ids and confirmed bets are in.
bool CardTable::settlementReady(const SettlementCall& call) {
    // The characters "1", "1", "0", "2" join to "1102". On a baccarat table in English this
    // flashes a2_kuang, a5_kuang and a7_kuang, plays the Bwin cue and shows "rs_b_en". Returning
    // false tells the loop that the code is not settled yet and nothing was shown.
    const QString code = whowin_duizi_array.join(QString());
    const std::optional<Settlement> s = settle(cardGame(), code);
    if (!s) return false;
    ns_str_vn.clear();
    // The loop decides whether this settlement asks for the winnings; the roads, highlights and
    // banner follow in either case.
    if (call.asksWinnings) connGetResultMoney();  // showRelustMoney
    if (loadBan) loadBan->reConnBan();
    ns_str_vn = s->resultLetter;
    if (Clip* h = betXG ? betXG->child(s->winnerHighlight) : nullptr) h->gotoAndPlay("flash");
    showPKWinner(code);
    if (sounds* snd = menu().snd) {
        switch (s->cue) {
        case WinCue::Bwin: snd->getBwin(getSndLng()); break;
        case WinCue::Pwin: snd->getPwin(getSndLng()); break;
        case WinCue::Hj: snd->getHj(getSndLng()); break;
        case WinCue::None: break;
        }
    }
    for (const QString& side : s->sideHighlights)
        if (Clip* h = betXG->child(side)) h->gotoAndPlay("flash");
    showBanner(s->bannerLabel(lng));
    return true;
}

void CardTable::connGetResultMoney() {
    if (stopped_) return;
    // Copied now because a later state answer can replace the result characters before the
    // winnings arrive, and the tie test would then look at the wrong round.
    const QString code = whowin_duizi_array.join(QString());
    FormHandlers h;
    h.results = [this, code](const QString& r) {
        if (stopped_) return;
        guarded("card table: winnings", [&] {
            const Parsed<wonmoney::WonMoney> w = wonmoney::parse(r);
            // An unreadable answer leaves the balance and the winnings as they were and shows no
            // notice.
            if (!w) {
                qDebug().noquote() << "card table: winnings answer:" << w.error();
                return;
            }
            Menu& m = menu();
            yin_current = w->winnings;
            m.money_left = w->balance;
            m.money_won = w->winnings;
            setInfo("_money_won", num(m.money_won));
            setInfo("_money_left", num(m.money_left));
            const WinMessage msg = winMessage(w->winnings, code);
            // Winnings of 0 with a code starting with "3" give kind 3, the tie text. A language
            // without a text leaves yin_current_txt unchanged.
            if (const auto text = yinCurrentText(cardGame(), msg.kind, lng)) yin_current_txt = *text;
            if (syjg->test_txt) syjg->test_txt->setColor(msg.colour);
            if (syjg->rs_txt) syjg->rs_txt->setColor(msg.colour);
            syjg->playFrom("show");
        });
        // Outside the guarded block, so the spots return to their confirmed amounts even when the
        // answer could not be used.
        bets_->re_tip();
    };
    h.httpStatus = [this](int) {
        if (!stopped_ && _stop) _stop->stopAt("net_err_" + lng);
    };
    post(wonmoney::endpoint(cardGame()), wonmoney::request(ids()), std::move(h), answerbound::kState);
}

// ---- card display ----

void CardTable::addShowPK() {
    auto* pk = new ShowPK(*this, menu());
    pk->setPos(0, 0);
    addChild(pk);
    showPK = pk;
}

void CardTable::pk_doDisconnect() {
    if (showPK) showPK->pk_doDisconnect();
}

void CardTable::showPKWinner(const QString& resultCode) {
    // The empty test protects at(0), which must not be called on an empty string.
    if (showPK && !resultCode.isEmpty()) showPK->showWinner(resultCode.at(0), lng);
}

// ---- display routines ----

void CardTable::showBanner(const QString& label, bool remember) {
    // A remembered label goes into splay, which the panel slides show again later. Pass remember
    // as false for a banner that should not come back that way.
    if (Play_or_stop* b = banner()) b->stopAt(label);
    if (remember) splay = label;
}

void CardTable::setInfo(const QString& holder, const QString& text) {
    if (Clip* b = bg()) b->setTextOf(kInfo + holder + ".num", text);
}

void CardTable::setInfoColour(const QString& holder, const QString& colour) {
    if (Clip* b = bg())
        if (TextField* t = b->textField(kInfo + holder + ".num")) t->setColor(colour);
}

void CardTable::setPool(const QStringList& pools) {
    // Dragon tiger shows three pools and baccarat five, in the fields "caichi1" onwards. A shorter
    // list fills only the fields it covers, and the others keep their text.
    const int shown = isDragonTiger() ? 3 : 5;
    for (int i = 0; i < shown && i < pools.size(); ++i)
        bg()->setTextOf(kPool + "caichi" + QString::number(i + 1), pools.at(i));
}

void CardTable::setGameLimit() {
    Clip* b = bg();
    if (!b) return;
    const Menu& m = menu();
    auto range = [&](const char* f) {
        return num(m.limit(QString(f) + "_down")) + " - " + num(m.limit(QString(f) + "_up"));
    };
    // Limits 1 and 2 share one range, as the two main sides have the same bounds; on baccarat the
    // pair bets share one too. If a limit cannot be read, the lines already written stay.
    guarded("card table: setGameLimit", [&] {
        if (isDragonTiger()) {
            b->setTextOf(kPool + "limit1", range("lhLimit_lh"));
            b->setTextOf(kPool + "limit2", range("lhLimit_lh"));
            b->setTextOf(kPool + "limit3", range("lhLimit_he"));
        } else {
            b->setTextOf(kPool + "limit1", range("money_zx"));
            b->setTextOf(kPool + "limit2", range("money_zx"));
            b->setTextOf(kPool + "limit3", range("money_he"));
            b->setTextOf(kPool + "limit4", range("money_dui_zi"));
            b->setTextOf(kPool + "limit5", range("money_dui_zi"));
            const QString phone = tablePhone(tbid);
            if (!phone.isEmpty()) b->setTextOf(kPool + "limit10", phone);
        }
    });
}

void CardTable::setUserInfo() {
    setInfo("_user_name", menu().usid);
    setInfo("_tb_num", "L 0" + QString::number(tbid));
}

QString CardTable::getSndLng() const {
    // Sounds exist under fewer languages than texts: "tw" uses the "cn" voice and "kn" the "en"
    // one. Use this for every sound call and lng for labels.
    if (lng == "tw") return QStringLiteral("cn");
    if (lng == "kn") return QStringLiteral("en");
    return lng;
}

int CardTable::getLngNum() const {
    const Menu& m = menu();
    const int at = int(m.root_lng_array.indexOf(m.root_lng));
    // An unlisted language gives the list size, one past the last index. bt_lngHandler wraps that
    // to 0, but it must not be used as an index directly.
    return at < 0 ? int(m.root_lng_array.size()) : at;
}

QString CardTable::tablePhone(int tbid) { return lt::tablePhone(tbid); }

void CardTable::bt_enter_preHandler() { bets_->bt_enter_preHandler(); }
bool CardTable::betInFlight() const { return bets_->betInFlight(); }
bool CardTable::controlsEnabled() const { return bets_->controlsEnabled(); }
void CardTable::connGetXZ() { bets_->connGetXZ(); }
QString CardTable::rulesPage() const { return controls_->rulesPage(); }
QString CardTable::chatPage() const { return controls_->chatPage(); }
bool CardTable::tableSwitchPending() const { return controls_->tableSwitchPending(); }

// Makes both card tables known to the registry under their module names. Neither can be created by
// name until this has been called.
void registerCardModules() {
    ModuleRegistry::add("tb_bjl", [](Menu& m) { return new Bjl_Main(m); });
    ModuleRegistry::add("tb_lh", [](Menu& m) { return new Lh_Main(m); });
}

}  // namespace lt
