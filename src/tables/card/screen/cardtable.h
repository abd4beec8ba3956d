#pragma once
// The card table screens: Bjl_Main ("tb_bjl", tables 1-3) and Lh_Main ("tb_lh", table 5). Twins: one
// class with the differences chosen by the table kind.
//
// start() builds the children in their order (video beneath all), sets the language segments, wires
// the controls, starts the timers and asks for the round ids; stop() stops the sound, the timers and
// the per-frame callback, tells the card display to disconnect and removes the children in order.
//
// The round loop (RoundLoop, configured from the catalogue's facts) polls, counts down, kicks the idle
// player, follows the round ids and decides when to settle; the screen shows what it reports (the
// RoundHooks) and settles with the card rules.
//
// The card display (ShowPK) is added at its build step, told pk_doDisconnect() at removal and shown
// the winner at settlement.
#include "shell/screenmodule.h"
#include "tables/card/rules/betanswer.h"
#include "tables/card/rules/checks.h"
#include "tables/card/rules/settlement.h"
#include "tables/round/betflow.h"
#include "tables/round/betslip.h"
#include "tables/round/cardwire.h"
#include "tables/round/roundloop.h"
#include "tables/round/roundstate.h"
#include "utils/tablemain.h"

#include <QPointer>
#include <memory>

namespace lt {

class BJLChipMC;
class BJLVideoMC;
class Button;
class FailureLatch;
class FormRequest;
class GGShow;
class Killyou;
class LoadBan;
class LoadBar;
class Play_or_stop;
class SelectChip;
class ShowPK;
class StopInfo;
class Syjg;
class TextField;
class Xz_ok_big;
struct FormHandlers;

class CardTable : public ScreenModule, public TableMain, private RoundHooks {
    Q_OBJECT
    std::unique_ptr<RoundLoop> loop_;  // first: the round fields below refer into it

public:
    CardTable(Game kind, Menu& menu);
    ~CardTable() override;

    bool isDragonTiger() const { return tableKind() == Game::DragonTiger; }
    CardGame cardGame() const { return isDragonTiger() ? CardGame::DragonTiger : CardGame::Baccarat; }

    void start() override;
    void stop() override;

    // TableMain
    void connVideo() override;
    void backMeun() override;
    void setWhileMoney() override;
    void setZXHnum(int banker = 0, int player = 0, int tie = 0, int big = 0, int small = 0,
                   int bankerPair = 0, int playerPair = 0) override;

    // ---- requests ----
    void connGetXZ();
    void connGetResultMoney();
    void selectSingle(const QString& tableId);
    // The fields of an accepted state answer (pools, video time, result characters).
    void loadState(const cardstate::StateAnswer& answer);

    // ---- bets ----
    // A click on the spot of that areaName (the spots that take clicks are wired to it).
    void betAreaHandler(const QString& areaName);
    void bt_enter_preHandler();  // Confirm
    void bt_repeatHandler();     // Repeat
    void bt_cancelHandler();     // Cancel
    // The bet request with the pending stakes in request order. It is owned by the session state, so
    // leaving the table does not abort it; its answer is dropped once the screen is gone.
    void connXZ(const QList<int>& stakes);
    void betAnswered(const BetReply& reply);
    bool betInFlight() const { return betFlow_.inFlight(); }
    CardLimits limits() const;
    BetContext betContext() const;

    // ---- stakes ----
    void re_tip();
    void re_tip_tmp();
    void re_tip_one(const QString& areaName);
    void hideBetXG();
    void addBetInfo();
    void show_destop() { enable_bt(); }
    void enable_bt();
    void disable_bt();
    bool controlsEnabled() const { return controlsEnabled_; }

    // ---- controls ----
    QString reportPage() const;
    QString rulesPage() const;  // "help/help_b_<lng>.html" or "help/help_d_<lng>.html"
    QString chatPage() const;
    QString logoutPage() const;
    void voHandler(const QString& name);  // sound_setting, stop_sound
    void bt_lngHandler();
    void bt_videoHandler();
    void bt_gameHandler();
    void bt_betHandler();
    void bt_hdHandler();
    // Table n: baccarat switches at once; dragon tiger asks the server and switches 100 ms after an
    // accepted answer, the latest click's answer deciding.
    void zt_btnHandler(int n);
    void mutil_btnHandler();
    void btn_luHandler(int k);
    void btn_bankerluHandler(bool bankerButton);
    bool tableSwitchPending() const { return switchTimer_ != 0; }

    // ---- panels ----
    void btnPoolHandler();   // move0: the button strip
    void btnPoolHandler1();  // pr.pool: info and limits panels
    void btnPoolHandler2();  // pr.road: the road area
    void TablesStateHandle();

    // ---- display routines ----
    void setPool(const QStringList& pools);
    void setGameLimit();
    void setUserInfo();
    QString getSndLng() const;
    int getLngNum() const;
    // The contact telephone number of a table ("" for none).
    static QString tablePhone(int tbid);

    // ---- card display ----
    void addShowPK();
    void pk_doDisconnect();
    void showPKWinner(const QString& resultCode);

    // ---- fields ----
    int lngNum = 0;
    int tb_areaid = 0, tb_serialid = 0;  // baccarat: from the table choice
    int tbareaid = 0, tbserialid = 0;    // dragon tiger: its table buttons
    const int& xhid;                     // the round loop's shoe and round ids
    const int& blid;
    const RoundStateTracker& round;
    const Countdown& countdown;
    const PollGate& gate;
    BetSlip slip;
    QStringList AllBetArray;
    QString stbgame;
    bool stbgameSet = false;
    QString splay;
    QStringList whowin_duizi_array;
    double nowBetTatol = 0;
    QString videoTime;
    const bool& sumFlag;  // a settlement is pending
    QString ns_str_cn, ns_str_tw, ns_str_en, ns_str_vn;
    int imove = 1, iroad = 1, iimove = 1, hd = 1;
    bool stateDead = false;  // "no": the poll stopped for good
    int killNum() const { return loop_->idle().killNum; }

    // ---- holders (null before start and after stop) ----
    QPointer<BJLVideoMC> bjlVideoMC;
    QPointer<LoadBan> loadBan;
    QPointer<Clip> userInfo;
    QPointer<Clip> poolLimit;
    QPointer<Clip> btnOKVideoBen;
    QPointer<Clip> betXG;
    QPointer<BJLChipMC> bjlChipMC;
    QPointer<StopInfo> _stop;
    QPointer<Killyou> killyou;
    QPointer<GGShow> bjlGGShow;
    QPointer<ShowPK> showPK;
    QPointer<Xz_ok_big> xz_ok_big;
    QPointer<Syjg> syjg;
    QPointer<SelectChip> selectChip;
    QPointer<LoadBar> loadBar;
    QPointer<Clip> vo;

    // The art of the screen (bjlBg or lhBg) and its round banner.
    Clip* bg() const { return isDragonTiger() ? lhBg.data() : bjlBg.data(); }
    Play_or_stop* banner() const;
    bool killyouflag() const;
    bool started() const { return started_; }
    bool stopped() const { return stopped_; }

private:
    void init1();
    Clip* addArt(const QString& symbol, QPointF at);
    void langSegments();
    void addEventAll();
    void checkTable();
    void closeTableXG(int n);
    // RoundHooks
    void postState(RoundReply reply) override;
    void postRoundIds(RoundReply reply) override;
    void stateLoaded(const RoundStateReading& r) override;
    void bettingOpened(const RoundStateReading& r) override;
    void noMoreBets(const RoundStateReading& r) override;
    void result(const RoundStateReading& r) override;
    void tick(const Countdown::Tick& t) override;
    void idleWarning() override;
    void idleKick() override;
    void roundIds(const RoundIds& ids, bool newShoe) override;
    bool settlementReady(const SettlementCall& call) override;  // sum
    void pollFailed(const QString& why) override;
    void refused() override;
    void showBanner(const QString& label, bool remember = true);
    void setInfo(const QString& holder, const QString& text);
    void setInfoColour(const QString& holder, const QString& colour);
    void refreshInfoTexts();
    void slideIn(bool showSplay);
    void redraw(const QStringList& areas);
    void applyConfirmed(const ConfirmedBets& bets);
    void playVerdict(const Verdict& v);
    void showVoState();
    void playMusic();
    void betFailed(const QString& why);
    Button* tool(const QString& name) const;
    CardRequestIds ids() const;
    QUrl url(const char* endpoint) const;
    FormRequest* post(const char* endpoint, const FormFields& fields, FormHandlers handlers);

    std::unique_ptr<FailureLatch> latch_;
    TimerId tablesTimer_ = 0, switchTimer_ = 0;
    quint64 tableChoice_ = 0;  // the latest table button click
    bool controlsEnabled_ = false;
    BetFlow betFlow_;  // one bet in flight; confirmed-bets answers ordered against bet answers
    bool started_ = false, stopped_ = false;
};

class Bjl_Main : public CardTable {
    Q_OBJECT
public:
    explicit Bjl_Main(Menu& menu) : CardTable(Game::Baccarat, menu) {}
};

class Lh_Main : public CardTable {
    Q_OBJECT
public:
    explicit Lh_Main(Menu& menu) : CardTable(Game::DragonTiger, menu) {}
};

// Registers Bjl_Main as "tb_bjl" and Lh_Main as "tb_lh".
void registerCardModules();

}  // namespace lt
