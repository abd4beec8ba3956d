#include "tables/card/screen/cardtable.h"

#include "games/catalogue.h"
#include "platform/browser/browser.h"
#include "platform/clock/frameclock.h"
#include "platform/clock/guard.h"
#include "platform/net/formrequest.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "shell/menu.h"
#include "shell/soundoption.h"
#include "shell/sounds.h"
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"
#include "tables/card/rules/cardspots.h"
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

const QString kInfo = QStringLiteral("info1.info2.");
const QString kPool = QStringLiteral("pool1.pool2.");

QString num(double v) { return wire::numberText(v); }

}  // namespace

CardTable::CardTable(Game kind, Menu& menu)
    : ScreenModule(gameModule(kind), menu),
      TableMain(kind),
      idle(kind == Game::DragonTiger ? 5 : 4),
      gate(12),
      slip(spots::cardBetOrder(kind == Game::DragonTiger ? Game::DragonTiger : Game::Baccarat)),
      AllBetArray(slip.spots()) {}

// The root screen may be going too (it deletes its children as it goes), so only the timers are ours
// to stop here; stop() is the removal.
CardTable::~CardTable() {
    stopped_ = true;
    FrameClock& clock = FrameClock::instance();
    for (TimerId id : {frameTimer_, tTimer_, stateTimer_, tablesTimer_, switchTimer_}) clock.cancel(id);
}

Play_or_stop* CardTable::banner() const {
    return bg() ? bg()->find<Play_or_stop>(kInfo + "play_or_stop") : nullptr;
}

bool CardTable::killyouflag() const { return latch_ ? latch_->killyouflag : true; }

// ---- entry ----

void CardTable::start() {
    if (started_ || stopped_) return;
    started_ = true;
    Menu& m = menu();
    lng = m.root_lng.isEmpty() ? QStringLiteral("cn") : m.root_lng;
    tbid = m.tb_id;
    init1();
    if (!isDragonTiger()) setGameLimit();  // limit10: the table's telephone
    lngNum = getLngNum();
    langSegments();
    addEventAll();
    connXueInfo();
    checkTable();
}

Clip* CardTable::addArt(const QString& symbol, QPointF at) {
    Clip* c = cardart::library(tableKind()).create(symbol);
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
        v->setPos(-2, 1.9);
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
        if (Clip* strip = b->child("btnPool")) strip->gotoAndStop("move01");
        if (!dt)
            if (Clip* road = b->child("Masked_mc")) road->setVisible(false);
        iroad = 1;
        for (const char* p : {"info1", "pool1"})
            if (Clip* c = b->child(p)) c->gotoAndStop("move1");
    };
    auto addNotices = [&] {
        auto* s = new StopInfo(*this);
        s->setPos(368, 200.4);
        addChild(s);
        s->gotoAndStop(1);
        _stop = s;
        auto* kill = new Killyou(*this, m);
        kill->setPos(368, 200.4);
        addChild(kill);
        kill->stopAt("hide");
        killyou = kill;
        latch_ = std::make_unique<FailureLatch>(*kill);
    };
    auto addMarquee = [&] {
        GGShow* gg = dt ? static_cast<GGShow*>(new SelectGGShow(m)) : static_cast<GGShow*>(new BJLGGShow(m));
        gg->setPos(dt ? 524.05 : 521.05, -2.1);
        addChild(gg);
        gg->init(280);
        bjlGGShow = gg;
    };
    auto addResultNotices = [&] {
        auto* ok = new Xz_ok_big(*this);
        ok->setPos(368, 200.4);
        addChild(ok);
        ok->stopAt("hide");
        xz_ok_big = ok;
        auto* s = new Syjg(*this);
        s->setPos(368, 200.4);
        addChild(s);
        s->stopAt("hide");
        syjg = s;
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
        hideBetXG();
    };
    auto addOverlay = [&] {
        auto* o = new BJLChipMC(*this);
        o->setPos(0, 0);
        addChild(o);
        bjlChipMC = o;
    };
    auto addRoads = [&] {
        auto* lb = new LoadBan(*this, m);
        lb->setPos(dt ? QPointF(8.5, 560) : QPointF(5.5, 33));
        addChild(lb);
        loadBan = lb;
        // The numbered bead plate hangs below the road strip where the panel puts it; only one bead
        // look shows at a time, so it takes the labelled look's place and stays on screen.
        if (lb->container0 && lb->container00) lb->container0->setPos(lb->container00->pos());
    };
    auto music = [&] { playMusic(); };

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
        bar->setPos(-914.15, 33.95);
        addChild(bar);
        loadBar = bar;
        poolLimit = addArt("PoolLimit", cardart::poolLimitPlace(k));  // 7
        setGameLimit();
        vo = addArt("VolomOption", cardart::volomOptionPlace());  // 8
        showVoState();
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
    return btnOKVideoBen ? btnOKVideoBen->find<Button>(name) : nullptr;
}

void CardTable::addEventAll() {
    FrameClock& clock = FrameClock::instance();
    Clip* b = bg();
    auto wire = [this](Button* btn, std::function<void()> fn) {
        if (!btn) return;
        btn->onClick([this, fn = std::move(fn)] {
            if (!stopped_) fn();
        });
    };
    wire(b->find<Button>("btnPool.btnPool2.move0"), [this] { btnPoolHandler(); });
    wire(b->find<Button>("btnPool.btnPool2.pr.pool"), [this] { btnPoolHandler1(); });
    wire(b->find<Button>("btnPool.btnPool2.pr.road"), [this] { btnPoolHandler2(); });
    tablesTimer_ = clock.after(this, isDragonTiger() ? 10000 : 5000, [this] { TablesStateHandle(); });
    wire(tool("bt_back"), [this] { backMeun(); });
    wire(tool("bt_enter_pre"), [this] { bt_enter_preHandler(); });
    wire(tool("bt_repeat"), [this] { bt_repeatHandler(); });
    wire(tool("bt_cancel"), [this] { bt_cancelHandler(); });
    if (betArea)
        for (const CardSpot& s : spots::cardBoard(cardGame()))
            if (s.takesClicks)
                wire(betArea->find<Button>(s.art), [this, a = s.areaName] { betAreaHandler(a); });
    auto open = [this](const char* name, const QString& page) { pages::open(name, page, lng, this); };
    wire(tool("bt_record"), [this, open] { open("Report", reportPage()); });
    wire(tool("bt_rute"), [this, open] { open("Rules", rulesPage()); });
    wire(tool("csBtn"), [this, open] { open("Chat", chatPage()); });
    wire(tool("bt_exit"), [this, open] { open("Logout", logoutPage()); });
    for (Clip* holder : {btnOKVideoBen.data(), vo.data()})
        if (holder)
            for (const char* n : {"sound_setting", "stop_sound"})
                wire(holder->find<Button>(n), [this, name = QString(n)] { voHandler(name); });
    if (isDragonTiger()) wire(tool("full_mc"), [this] { menu().gameFull(); });
    wire(tool("bt_lng"), [this] { bt_lngHandler(); });
    wire(tool("bt_video1"), [this] { bt_videoHandler(); });
    wire(tool(isDragonTiger() ? "bt_game1" : "bt_game"), [this] { bt_gameHandler(); });
    wire(tool("bt_bet"), [this] { bt_betHandler(); });
    wire(tool("bt_hd"), [this] { bt_hdHandler(); });
    for (int n = 1; n <= 3; ++n) wire(tool("zt_btn_" + QString::number(n)), [this, n] { zt_btnHandler(n); });
    wire(tool("btn_mutil"), [this] { mutil_btnHandler(); });
    wire(tool("btn_lu1"), [this] { btn_luHandler(1); });
    wire(tool("btn_lu2"), [this] { btn_luHandler(2); });
    wire(tool("btn_bankerlu"), [this] { btn_bankerluHandler(true); });
    wire(tool("btn_playerlu"), [this] { btn_bankerluHandler(false); });
    frameTimer_ = clock.onFrame(this, [this] { onFrame(); });
    tTimer_ = clock.every(this, isDragonTiger() ? 950 : 850, [this] { onCountdownTick(); });
    if (!isDragonTiger()) stateTimer_ = clock.every(this, 2000, [this] { connBjlState(); });
}

void CardTable::checkTable() {
    if (isDragonTiger()) return;  // closeTableXG does nothing there
    for (int n = 1; n <= 3; ++n) {
        bool open = true;
        guarded("card table: tbFlag", [&] { open = menu().tbFlag.at(n); });
        if (!open) closeTableXG(n);
    }
    if (tbid >= 1 && tbid <= 3) closeTableXG(tbid);
}

void CardTable::closeTableXG(int n) {
    if (Clip* art = bg()->child("bt_zt" + QString::number(n))) art->gotoAndStop("disable");
    if (Button* b = tool("zt_btn_" + QString::number(n))) b->setEnabled(false);
}

// ---- removal ----

void CardTable::stop() {
    if (!started_ || stopped_) {
        stopped_ = true;
        return;
    }
    stopped_ = true;
    Menu& m = menu();
    if (m.snd) m.snd->stopAll();
    FrameClock& clock = FrameClock::instance();
    clock.cancel(std::exchange(frameTimer_, 0));
    clock.cancel(std::exchange(tTimer_, 0));
    clock.cancel(std::exchange(tablesTimer_, 0));
    clock.cancel(std::exchange(switchTimer_, 0));
    guarded("card table removal", [&] {
        for (const char* w : {"videoSelect", "changeTable", "bjlBetInfo"}) removeWindow(w);
        pk_doDisconnect();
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
    clock.cancel(std::exchange(stateTimer_, 0));
}

// ---- TableMain ----

void CardTable::connVideo() {
    if (stopped_) return;
    const Menu& m = menu();
    FormHandlers h;
    h.results = [this](const QString& r) {
        if (stopped_) return;
        guarded("card table: video answer", [&] {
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
    post(videoline::kEndpoint, videoline::request(m, tbid), std::move(h));
}

void CardTable::backMeun() { leaveForLobby(menu()); }

void CardTable::setWhileMoney() { storeChipMemory(menu()); }

void CardTable::setZXHnum(int banker, int player, int tie, int big, int small, int bankerPair,
                          int playerPair) {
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
    const Menu& m = menu();
    CardRequestIds r;
    r.usid = m.usid;
    r.gameType = m.GAMETYPE;
    r.tbid = tbid;
    r.areaId = tb_areaid;
    r.serialId = tb_serialid;
    r.xhid = xhid;
    r.blid = blid;
    guarded("card table: Xh", [&] { r.xh = m.limit(spots::cardCap(cardGame())); });
    r.hl = m.HueiLi;
    return r;
}

QUrl CardTable::url(const char* endpoint) const {
    return QUrl(menu().androidUrl + QString::fromLatin1(endpoint));
}

FormRequest* CardTable::post(const char* endpoint, const FormFields& fields, FormHandlers handlers) {
    return FormRequest::post(this, url(endpoint), fields, std::move(handlers));
}

void CardTable::selectSingle(const QString& tableId) {
    FormHandlers h;
    h.results = [this](const QString& r) {
        if (stopped_) return;
        if (const auto got = readSingleTableFirstForm(r)) {
            tb_areaid = got->areaId;
            tb_serialid = got->serialId;
        }
    };
    post(kSingleTableEndpoint, selectSingleFields(menu().usid, tableId.toInt()), std::move(h));
}

void CardTable::connBjlState() {
    if (stopped_ || stateDead) return;
    const Game g = cardGame();
    const RequestOrder::Ticket t = stateOrder.sent();
    FormHandlers h;
    h.results = [this, t](const QString& r) { stateAnswered(t, r); };
    h.noResults = [this, t] { stateFailed(t, "an answer without Results"); };
    h.httpStatus = [this, t](int s) { stateFailed(t, QString("HTTP status %1").arg(s)); };
    h.transportFailure = [this, t](const QString& why) { stateFailed(t, "no answer: " + why); };
    h.timedOut = [this, t] { stateFailed(t, "no answer in time"); };
    gate.stateComplotFlag = false;
    post(cardstate::endpoint(g), cardstate::request(g, ids()), std::move(h));
}

void CardTable::stateAnswered(RequestOrder::Ticket t, const QString& results) {
    if (stopped_ || stateDead) return;
    const cardstate::StateReply reply = cardstate::parse(cardGame(), results);
    switch (reply.kind) {
    case cardstate::Reply::Refused: refused(); return;
    case cardstate::Reply::Unreadable:
        qDebug().noquote() << "card table: unreadable state answer:" << reply.error;
        gate.reopen();
        return;
    case cardstate::Reply::Broken: stateFailed(t, reply.error); return;
    case cardstate::Reply::Accepted: break;
    }
    gate.reopen();
    if (!stateOrder.accept(t)) {
        qDebug() << "card table: state answer overtaken by a newer one, dropped";
        return;
    }
    latch_->answered();
    bool ok = guarded("card table: loadState", [&] { loadState(reply.value); });
    if (!ok) pollFailure("loadState failed");
}

void CardTable::stateFailed(RequestOrder::Ticket t, const QString& why) {
    if (stopped_ || stateDead) return;
    qDebug().noquote() << "card table:" << cardstate::endpoint(cardGame()) << "failed:" << why;
    gate.reopen();
    if (!stateOrder.failureCounts(t)) return;
    pollFailure(why);
}

void CardTable::pollFailure(const QString&) {
    gate.reopen();
    if (latch_) latch_->failed("killagent_" + lng);
}

void CardTable::refused() {
    stateDead = true;
    FrameClock& clock = FrameClock::instance();
    clock.cancel(std::exchange(frameTimer_, 0));
    clock.cancel(std::exchange(stateTimer_, 0));
    gate.closeForGood();
    killyou->playFrom((isDragonTiger() ? "kill2_" : "exit_") + menu().root_lng);
}

void CardTable::loadState(const cardstate::StateAnswer& a) {
    setPool(a.pools);
    videoTime = a.videoTime;
    nowBetTatol = a.poolTotal;
    if (isDragonTiger() && loadBar) {
        double limit = 0;
        guarded("card table: TableLimit", [&] { limit = menu().TableLimit.at(tbid); });
        loadBar->showBar(nowBetTatol, limit);
    }
    whowin_duizi_array = a.resultChars;
    const auto act = round.onState(a.stateId);
    if (!act) return;
    switch (*act) {
    case RoundState::Betting: guarded("card table: Betting actions", [&] { enterBetting(a); }); break;
    case RoundState::NoMoreBets: enterNoMoreBets(); break;
    case RoundState::Result: enterResult(); break;
    case RoundState::Vail: break;
    }
}

void CardTable::enterBetting(const cardstate::StateAnswer& a) {
    syjg->stopAt("hide");
    const IdleKick::Notice kick = idle.enterBetting();
    xhEndFlag = false;
    xhEndNum = 0;
    settlement.bettingOpened();
    menu().money_won = 0;
    setInfo("_money_won", "");
    if (menu().snd) menu().snd->getBegin(getSndLng());
    show_destop();
    hideBetXG();
    showBanner("start_" + lng);
    connXueInfo();
    countdown.start(a.seconds);
    setInfo("gametime", a.secondsText);
    setInfoColour("gametime", "#FFFFFF");
    if (kick == IdleKick::Notice::Warning)
        killyou->playFrom("kill_ts_" + lng);
    else if (kick == IdleKick::Notice::Kick)
        killyou->playFrom("kill_" + lng);
}

void CardTable::enterNoMoreBets() {
    xhEndFlag = false;
    xhEndNum = 0;
    menu().money_won = 0;
    setInfo("_money_won", "");
    hideBetXG();
    setInfo("gametime", "0");
    countdown.stop();
    if (menu().snd) menu().snd->getBJLEnd(getSndLng());
    re_tip();
    showBanner("kaipai_" + lng, false);
    splay = (isDragonTiger() ? "kaipai_" : "stop_") + lng;
}

void CardTable::enterResult() {
    hideBetXG();
    setInfo("gametime", "0");
    xhEndFlag = true;
    countdown.stop();
    xz_ok_big->stopAt("hide");
    sumFlag = true;
    if (!isDragonTiger()) splay = "kaipai_" + lng;
}

void CardTable::onFrame() {
    if (stopped_) return;
    if (isDragonTiger() && gate.frame()) connBjlState();
    if (xhEndFlag && ++xhEndNum >= 240) {
        xhEndNum = 0;
        connXueInfo();
    }
    if (sumFlag && ++sumNum >= 36) {
        sumNum = 0;
        guarded("card table: settlement", [&] { sum(); });
    }
}

void CardTable::onCountdownTick() {
    if (stopped_) return;
    const Countdown::Tick t = countdown.tick(round.state_id);
    if (!t.ran) return;
    setInfo("gametime", QString::number(t.shown));
    sounds* snd = menu().snd;
    if (t.tenLeft) {
        if (snd) snd->getM10(getSndLng());
        setInfoColour("gametime", "#FF0000");
    }
    if (t.dong && snd) snd->getDong();
    if (t.ended) {
        setInfo("gametime", "0");
        showBanner("stop_" + lng);
        re_tip();
    }
}

void CardTable::connXueInfo() {
    if (stopped_) return;
    FormHandlers h;
    h.results = [this](const QString& r) {
        if (stopped_) return;
        guarded("card table: round ids", [&] {
            const Parsed<gamenum::GameNum> g = gamenum::parse(r);
            if (!g) {
                qDebug().noquote() << "card table: round-id answer:" << g.error();
                return;
            }
            if (g->xhid != xhid) {
                xhid = g->xhid;
                if (loadBan) loadBan->reConnBan();
            }
            blid = g->blid;
            if (blid == 0) {
                showBanner("hide", false);
                hideBetXG();
            }
            settlement.roundIds(xhid, blid);
            stbgame = g->gameNumber(cardGame(), tbid);
            stbgameSet = true;
            setInfo("_game_num", stbgame);
            connGetXZ();
            setUserInfo();
        });
    };
    h.transportFailure = [](const QString& why) {
        qDebug().noquote() << "card table: round ids failed:" << why;
    };
    post(gamenum::endpoint(cardGame()), gamenum::request(ids()), std::move(h));
}

void CardTable::connGetXZ() {
    if (stopped_) return;
    const int sentX = xhid, sentB = blid;
    const AnswerAfter::Ticket ticket = betAfter.sent();
    FormHandlers h;
    h.results = [this, sentX, sentB, ticket](const QString& r) {
        if (stopped_) return;
        guarded("card table: confirmed bets", [&] {
            const Parsed<ConfirmedBets> p = betmoney::parse(cardGame(), r);
            if (p && !betAfter.counts(ticket)) {
                qDebug().noquote() << "card table: confirmed-bets answer older than the last bet answer";
            } else if (p) {
                applyConfirmed(*p);
                xz_current = slip.confirmedTotal();
                menu().money_output = xz_current;
                addBetInfo();
                setInfo("_money_output", num(menu().money_output));
                if (sentX == xhid && sentB == blid) settlement.confirmedBets(sentX, sentB, xz_current);
            } else {
                qDebug().noquote() << "card table: confirmed-bets answer:" << p.error();
            }
        });
        re_tip();
    };
    h.httpStatus = [this](int) {
        if (!stopped_ && _stop) _stop->stopAt("net_err_" + lng);
    };
    post(betmoney::endpoint(cardGame()), betmoney::request(ids()), std::move(h));
}

void CardTable::applyConfirmed(const ConfirmedBets& bets) {
    Menu& m = menu();
    m.money_left = bets.balance;
    m.money_output = bets.roundTotal;
    setInfo("_money_left", num(m.money_left));
    setInfo("_money_output", num(m.money_output));
    redraw(slip.setConfirmed([&](const QString& a) { return bets.spotAmount(a); }));
}

void CardTable::sum() {
    if (!settlement.ready()) return;  // this round's ids and confirmed bets first
    const QString code = whowin_duizi_array.join(QString());
    const std::optional<Settlement> s = settle(cardGame(), code);
    if (!s) return;
    sumFlag = false;
    sumNum = 0;
    ns_str_vn.clear();
    if (settlement.asksWinnings()) connGetResultMoney();  // showRelustMoney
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
}

void CardTable::connGetResultMoney() {
    if (stopped_) return;
    const QString code = whowin_duizi_array.join(QString());
    FormHandlers h;
    h.results = [this, code](const QString& r) {
        if (stopped_) return;
        guarded("card table: winnings", [&] {
            const Parsed<wonmoney::WonMoney> w = wonmoney::parse(r);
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
            if (const auto text = yinCurrentText(cardGame(), msg.kind, lng)) yin_current_txt = *text;
            if (syjg->test_txt) syjg->test_txt->setColor(msg.colour);
            if (syjg->rs_txt) syjg->rs_txt->setColor(msg.colour);
            syjg->playFrom("show");
        });
        re_tip();
    };
    h.httpStatus = [this](int) {
        if (!stopped_ && _stop) _stop->stopAt("net_err_" + lng);
    };
    post(wonmoney::endpoint(cardGame()), wonmoney::request(ids()), std::move(h));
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
    if (showPK && !resultCode.isEmpty()) showPK->showWinner(resultCode.at(0), lng);
}

// ---- stakes ----

void CardTable::redraw(const QStringList& areas) {
    if (!bjlChipMC) return;
    for (const QString& a : areas) bjlChipMC->re_ban_re(a, slip.amount(a));
}

void CardTable::re_tip() { redraw(slip.re_tip()); }

void CardTable::re_tip_tmp() {
    const Menu& m = menu();
    const QString suffix = QString::number(tbid) + "_tmp";
    repeatBet(
        cardGame(), slip,
        [&](const QString& a) {
            int v = 0;
            guarded("card table: repeat memory", [&] { v = m.repeatBets.at(a + suffix); });
            return v;
        },
        limits(), betContext());
    redraw(AllBetArray);
}

void CardTable::re_tip_one(const QString& areaName) {
    if (slip.re_tip_one(areaName)) redraw({areaName});
}

// ---- bets ----

CardLimits CardTable::limits() const {
    CardLimits L;
    const Menu& m = menu();
    for (const QString& f : CardLimits::fieldNames()) {
        L.field(f) = qQNaN();  // a limit the session lacks allows nothing
        guarded("card table: limits", [&] { L.field(f) = m.limit(f); });
    }
    return L;
}

BetContext CardTable::betContext() const {
    const Menu& m = menu();
    BetContext c;
    c.state_id = round.state_id;
    c.realTime = countdown.realTime;
    c.userInfo = m.userInfo;
    c.money_left = m.money_left;
    c.HueiLi = m.HueiLi;
    c.TableLimit = qQNaN();
    guarded("card table: TableLimit", [&] { c.TableLimit = m.TableLimit.at(tbid); });
    c.nowBetTatol = nowBetTatol;
    return c;
}

void CardTable::playVerdict(const Verdict& v) {
    const QString label = v.label(lng);
    if (label.isEmpty()) return;
    switch (v.clip) {
    case NoticeClip::StopInfo:
        if (_stop) _stop->playFrom(label);
        break;
    case NoticeClip::Killyou:
        if (killyou) killyou->playFrom(label);
        break;
    case NoticeClip::XzOkBig:
        if (xz_ok_big) xz_ok_big->playFrom(label);
        break;
    case NoticeClip::None: break;
    }
}

void CardTable::betAreaHandler(const QString& areaName) {
    if (stopped_) return;
    const ClickOutcome o = clickSpot(cardGame(), slip, areaName, ChipChoice{stakeOf(whileMoney), bMaxFlag},
                                     limits(), betContext());
    playVerdict(o.verdict);
    redraw(o.redraw);
    if (!o.light.isEmpty() && betXG)
        if (Clip* h = betXG->child(o.light)) h->gotoAndPlay("show");
}

void CardTable::bt_enter_preHandler() {
    if (stopped_ || betInFlight_) return;  // one bet in flight at a time
    const ConfirmOutcome o = confirmBet(cardGame(), slip, limits(), betContext());
    if (!o.verdict.passed) {
        playVerdict(o.verdict);
        redraw(o.redraw);
        return;
    }
    Menu& m = menu();
    const QString suffix = QString::number(tbid) + "_tmp";
    for (auto it = o.repeatMemory.cbegin(); it != o.repeatMemory.cend(); ++it)
        guarded("card table: repeat memory", [&] { m.tmp(it.key() + suffix) = it.value(); });
    disable_bt();
    connXZ(o.stakes);
}

void CardTable::bt_repeatHandler() {
    if (stopped_) return;
    re_tip_tmp();
}

void CardTable::bt_cancelHandler() {
    if (stopped_) return;
    re_tip();
}

void CardTable::connXZ(const QList<int>& stakes) {
    if (stopped_) return;
    idle.betSent();
    betInFlight_ = true;
    const CardRequestIds sent = ids();
    // Owned by the session state: leaving the table must not abort a bet already sent.
    QPointer<CardTable> self(this);
    auto live = [self] { return self && !self->stopped_; };
    FormHandlers h;
    h.results = [self, live, sent](const QString& r) {
        if (!live()) return;
        const BetReply reply = readBetAnswer(self->cardGame(), r);
        if (reply.form == BetForm::Accepted && !reply.failed && sent.xhid == self->xhid &&
            sent.blid == self->blid)
            self->settlement.confirmedBets(sent.xhid, sent.blid, stakeOf(reply.bets.roundTotal));
        self->betAnswered(reply);
    };
    h.noResults = [self, live] {
        if (live()) self->betAnswered(betFailure("an answer without Results"));
    };
    h.httpStatus = [self, live](int status) {
        if (live()) self->betAnswered(betFailure(QString("HTTP status %1").arg(status)));
    };
    h.transportFailure = [self, live](const QString& why) {
        if (live()) self->betAnswered(betFailure("no answer: " + why));
    };
    h.timedOut = [self, live] {
        if (live()) self->betAnswered(betFailure("no answer in time"));
    };
    FormRequest::post(&menu(), url(cardbet::endpoint(cardGame())),
                      cardbet::requestFrom(cardGame(), sent, stakes), std::move(h));
}

void CardTable::betAnswered(const BetReply& reply) {
    betInFlight_ = false;
    if (reply.failed) {
        betFailed(reply.error);
        if (reply.askConfirmed) connGetXZ();  // an unreadable "ok": show what the server holds
        return;
    }
    const bool done = guarded("card table: bet answer", [&] {
        Menu& m = menu();
        if (reply.hideXzOk && xz_ok_big) xz_ok_big->stopAt("hide");
        if (reply.form == BetForm::Accepted) {
            betAfter.event();
            applyConfirmed(reply.bets);  // balance, round total, confirmed amounts
            xz_current = stakeOf(reply.bets.roundTotal);
            addBetInfo();
            if (xz_ok_big) xz_ok_big->playFrom(reply.label(lng));
            m.money_output = xz_current;
            setInfo("_money_output", num(m.money_output));
        } else {
            Verdict v;
            v.clip = reply.clip;
            v.kind = reply.kind;
            playVerdict(v);
        }
        re_tip();
        if (round.state_id == 1) enable_bt();
    });
    if (!done) betFailed("an error while handling the answer");
}

void CardTable::betFailed(const QString& why) {
    qDebug().noquote() << "card table:" << cardbet::endpoint(cardGame()) << "failed:" << why;
    betInFlight_ = false;
    if (killyou) killyou->playFrom("kill2_" + lng);
    if (isDragonTiger()) re_tip();
}

void CardTable::hideBetXG() {
    if (!betXG) return;
    for (const CardSpot& s : spots::cardBoard(cardGame()))
        if (Clip* h = betXG->child(s.highlight())) h->gotoAndStop("hide");
}

void CardTable::addBetInfo() {
    dataArr.clear();
    for (const SlipRow& r : slip.betRows()) dataArr.append(BetInfoRow{r.title, QString::number(r.money)});
    guarded("card table: bet list", [&] { betListChanged(); });  // an open list's setLng
}

void CardTable::enable_bt() {
    controlsEnabled_ = true;
    for (const char* name : {"bt_enter_pre", "bt_repeat", "bt_cancel", "bt_lng"})
        if (Button* b = tool(name)) b->setEnabled(true);
    if (Clip* b = bg())
        for (const char* art : {"confirmBtn", "repeatBtn", "cancelBtn", "btnLngMc"})
            if (Clip* c = b->child(art)) c->setVisible(true);
    if (betArea)
        for (const CardSpot& s : spots::cardBoard(cardGame()))
            if (Button* b = betArea->find<Button>(s.art)) b->setEnabled(s.takesClicks);
}

void CardTable::disable_bt() {
    controlsEnabled_ = false;
    for (const char* name : {"bt_enter_pre", "bt_repeat", "bt_cancel", "bt_lng"})
        if (Button* b = tool(name)) b->setEnabled(false);
    if (Clip* b = bg())
        for (const char* art : {"confirmBtn", "repeatBtn", "cancelBtn", "btnLngMc"})
            if (Clip* c = b->child(art)) c->setVisible(false);
    if (betArea)
        for (const CardSpot& s : spots::cardBoard(cardGame()))
            if (Button* b = betArea->find<Button>(s.art)) b->setEnabled(false);
}

// ---- controls ----

QString CardTable::reportPage() const { return pages::report(menu()); }

QString CardTable::rulesPage() const {
    return pages::rules(isDragonTiger() ? QStringLiteral("help/help_d_") : QStringLiteral("help/help_b_"),
                        lng);
}

QString CardTable::chatPage() const { return pages::cardChat(menu(), isDragonTiger()); }

QString CardTable::logoutPage() const { return pages::logoutBesideClient(menu()); }

void CardTable::playMusic() {
    Menu& m = menu();
    if (m.snd && m.so && m.so->chooseSong && m.so->chooseSong->comboBox)
        m.snd->getBGM(m.so->chooseSong->comboBox->selectedValue());
}

void CardTable::showVoState() {
    const Menu& m = menu();
    if (Clip* s = vo ? vo->child("stop_sound") : nullptr)
        s->gotoAndStop(m.snd && m.snd->getSoundMute() ? "play" : "notPlay");
}

void CardTable::voHandler(const QString& name) {
    Menu& m = menu();
    if (name == "sound_setting") {
        m.showSO();
        return;
    }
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

void CardTable::bt_lngHandler() {
    Menu& m = menu();
    const QStringList& all = m.root_lng_array;
    if (all.isEmpty()) return;
    lngNum = lngNum + 1 >= all.size() ? 0 : lngNum + 1;
    lng = all.at(lngNum);
    m.root_lng = lng;
    bg()->gotoAndStop(cardart::language(lng));
    QString label;
    switch (round.state_id) {
    case 1: label = (countdown.txtTime > 0 ? "start_" : "stop_") + lng; break;
    case 2: label = "stop_" + lng; break;
    default:
        // After settlement the banner names the result.
        label = round.state_id == int(RoundState::Result) && !sumFlag && !ns_str_vn.isEmpty()
                    ? "rs_" + ns_str_vn + "_" + lng
                    : "kaipai_" + lng;
    }
    showBanner(label);
    if (auto* w = qobject_cast<BetInfo*>(bjlBetInfo.data()))
        guarded("card table: bet list", [&] { w->setLng(lng); });
}

void CardTable::bt_videoHandler() {
    if (changeTable) removeWindow("changeTable");
    if (videoSelect) {
        removeWindow("videoSelect");
        return;
    }
    auto* w = new AllVideoSelect(*this, menu());
    w->setPos(300, 160);
    addChild(w);
    videoSelect = w;
}

void CardTable::bt_gameHandler() {
    if (videoSelect) removeWindow("videoSelect");
    if (changeTable) {
        removeWindow("changeTable");
        return;
    }
    auto* w = new BJLChangeTable(*this, menu());
    w->setPos(300, 160);
    addChild(w);
    changeTable = w;
}

void CardTable::bt_betHandler() {
    if (bjlBetInfo) {
        removeWindow("bjlBetInfo");
        return;
    }
    auto* w = new BJLBetInfo(*this);
    w->setPos(isDragonTiger() ? 560 : 540, 250);
    addChild(w);
    bjlBetInfo = w;
}

void CardTable::bt_hdHandler() {
    const Menu& m = menu();
    const bool chinese = lng == "cn" || lng == "tw";
    Clip* h = bg()->child("hd");
    QString stream;
    if (hd == 1) {
        hd = 0;
        if (h) h->gotoAndStop(chinese ? 4 : 2);
        stream = isDragonTiger() ? m.stream2 : m.stream1;
    } else {
        hd = 1;
        if (h) h->gotoAndStop(chinese ? 3 : 1);
        stream = isDragonTiger() ? m.stream1 : m.stream3;
    }
    if (bjlVideoMC) bjlVideoMC->reCallStream(stream);
}

void CardTable::zt_btnHandler(int n) {
    Menu& m = menu();
    if (!isDragonTiger()) {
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
        if (stopped_ || click != tableChoice_) return;
        const std::optional<SingleTableIds> got = readSingleTableSecondForm(r);
        if (!got) return;
        FrameClock& clock = FrameClock::instance();
        clock.cancel(std::exchange(switchTimer_, 0));
        switchTimer_ = clock.after(this, 100, [this, n, ids = *got] {
            switchTimer_ = 0;
            if (stopped_) return;
            Menu& mm = menu();
            mm.tb_areaid = ids.areaId;
            mm.tb_serialid = ids.serialId;
            mm.tb_id = n;
            mm.selectLimit();
        });
    };
    post(kSingleTableEndpoint, selectMultiFields(n), std::move(h));
}

void CardTable::mutil_btnHandler() {
    if (isDragonTiger()) return;
    Menu& m = menu();
    m.multiFlag = true;
    m.tb_id = 8;
    m.selectLimit();
}

void CardTable::btn_luHandler(int k) {
    if (!loadBan) return;
    if (k == 2) {
        loadBan->container0Flag = true;
        loadBan->container00Flag = false;
        loadBan->container000Flag = false;
    } else if (!isDragonTiger()) {
        loadBan->container000Flag = true;
        loadBan->container00Flag = false;
        loadBan->container0Flag = false;
    }
    loadBan->hideContainer();
}

void CardTable::btn_bankerluHandler(bool bankerButton) {
    if (loadBan) loadBan->askWin(bankerButton ? QStringLiteral("5-8-#") : QStringLiteral("1-8-#"));
}

// ---- panels ----

void CardTable::btnPoolHandler() {
    Clip* strip = bg()->child("btnPool");
    if (!strip) return;
    strip->gotoAndPlay(iimove == 1 ? "move01" : "move02");
    iimove = iimove == 1 ? 2 : 1;
}

void CardTable::refreshInfoTexts() {
    const Menu& m = menu();
    setInfo("_game_num", stbgameSet ? stbgame : QString());
    setInfo("_user_name", m.usid);
    setInfo("_money_output", num(m.money_output));
    setInfo("_money_won", num(m.money_won));
    setInfo("_money_left", num(m.money_left));
    setInfo("_money_left_currency", m.sCurrency);
}

void CardTable::slideIn(bool showSplay) {
    Clip* b = bg();
    for (const char* p : {"info1", "pool1"})
        if (Clip* c = b->child(p)) c->gotoAndPlay("move1");
    for (const char* p : {"info1.info2", "pool1.pool2"})
        if (Clip* c = b->findClip(p)) c->gotoAndStop(cardart::language(lng));
    refreshInfoTexts();
    setGameLimit();
    if (showSplay) showBanner(splay.isEmpty() ? QStringLiteral("hide") : splay, false);
    imove = 2;
}

void CardTable::btnPoolHandler1() {
    Clip* b = bg();
    if (imove == 1) {
        slideIn(!isDragonTiger());
        return;
    }
    for (const char* p : {"info1", "pool1"})
        if (Clip* c = b->child(p)) c->gotoAndPlay("move2");
    for (const char* p : {"info1.info2", "pool1.pool2"})
        if (Clip* c = b->findClip(p)) c->gotoAndStop(cardart::language(lng));
    showBanner(splay.isEmpty() ? QStringLiteral("hide") : splay, false);
    refreshInfoTexts();
    setGameLimit();
    if (Clip* road = b->child("Masked_mc")) road->setVisible(false);
    iroad = 1;
    imove = 1;
}

void CardTable::btnPoolHandler2() {
    Clip* road = bg()->child("Masked_mc");
    if (iroad == 1) {
        if (imove == 1) slideIn(false);
        if (road) road->setVisible(true);
        iroad = 2;
    } else {
        if (road) road->setVisible(false);
        iroad = 1;
    }
}

void CardTable::TablesStateHandle() {
    tablesTimer_ = 0;
    if (stopped_ || imove != 1) return;
    slideIn(true);
    if (!isDragonTiger()) {
        if (Clip* road = bg()->child("Masked_mc")) road->setVisible(true);
        iroad = 2;
    }
}

// ---- display routines ----

void CardTable::showBanner(const QString& label, bool remember) {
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
            if (tbid >= 1 && tbid <= 3) b->setTextOf(kPool + "limit10", tablePhone(tbid));
        }
    });
}

void CardTable::setUserInfo() {
    setInfo("_user_name", menu().usid);
    setInfo("_tb_num", "L 0" + QString::number(tbid));
}

QString CardTable::getSndLng() const {
    if (lng == "tw") return QStringLiteral("cn");
    if (lng == "kn") return QStringLiteral("en");
    return lng;
}

int CardTable::getLngNum() const {
    const Menu& m = menu();
    const int at = int(m.root_lng_array.indexOf(m.root_lng));
    return at < 0 ? int(m.root_lng_array.size()) : at;
}

// Our tables' service lines.
QString CardTable::tablePhone(int tbid) {
    switch (tbid) {
    case 1: return QStringLiteral("Tel 400-800-0101");
    case 2: return QStringLiteral("Tel 400-800-0102");
    case 3: return QStringLiteral("Tel 400-800-0103");
    default: return QString();
    }
}

void registerCardModules() {
    ModuleRegistry::add("tb_bjl", [](Menu& m) { return new Bjl_Main(m); });
    ModuleRegistry::add("tb_lh", [](Menu& m) { return new Lh_Main(m); });
}

}  // namespace lt
