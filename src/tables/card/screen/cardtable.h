#pragma once
// The card table screens: Bjl_Main ("tb_bjl", tables 1-3) and Lh_Main ("tb_lh", table 5). Twins: one
// class with the differences chosen by the table kind.
//
// start() builds the children in their order (video beneath all), sets the language segments, wires
// the controls, starts the timers and asks for the round ids; stop() stops the sound, the timers and
// the per-frame callback, tells the card display to disconnect and removes the children in order.
//
// Round loop: the state poll (baccarat every 2000 ms, dragon tiger 12 frames after each answer), the
// state actions on a change of state, the countdown with its cues and colours, the idle kick, the
// round ids, the confirmed bets and the settlement, which waits for this round's ids and confirmed
// bets (SettlementGate) and asks for winnings only for a confirmed stake.
//
// The card display (ShowPK) is added at its build step, told pk_doDisconnect() at removal and shown
// the winner at settlement.
#include "shell/screenmodule.h"
#include "tables/card/rules/betanswer.h"
#include "tables/card/rules/cardwire.h"
#include "tables/card/rules/checks.h"
#include "tables/card/rules/settlement.h"
#include "tables/round/betslip.h"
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

class CardTable : public ScreenModule, public TableMain {
    Q_OBJECT
public:
    CardTable(Game kind, Menu& menu);
    ~CardTable() override;

    bool isDragonTiger() const { return tableKind() == Game::DragonTiger; }
    Game cardGame() const { return isDragonTiger() ? Game::DragonTiger : Game::Baccarat; }

    void start() override;
    void stop() override;

    // TableMain
    void connVideo() override;
    void backMeun() override;
    void setWhileMoney() override;
    void setZXHnum(int banker = 0, int player = 0, int tie = 0, int big = 0, int small = 0,
                   int bankerPair = 0, int playerPair = 0) override;

    // ---- requests ----
    void connBjlState();
    void connXueInfo();
    void connGetXZ();
    void connGetResultMoney();
    void selectSingle(const QString& tableId);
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
    bool betInFlight() const { return betInFlight_; }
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
    // The contact telephone number of a baccarat table ("" for others).
    static QString tablePhone(int tbid);

    // ---- card display ----
    void addShowPK();
    void pk_doDisconnect();
    void showPKWinner(const QString& resultCode);

    // ---- fields ----
    int lngNum = 0;
    int tb_areaid = 0, tb_serialid = 0;  // baccarat: from the table choice
    int tbareaid = 0, tbserialid = 0;    // dragon tiger: its table buttons
    int xhid = 0, blid = 0;
    RoundStateTracker round;
    Countdown countdown;
    IdleKick idle;
    PollGate gate;
    SettlementGate settlement;
    RequestOrder stateOrder;  // baccarat polls may overtake each other
    AnswerAfter betAfter;     // a confirmed-bets answer sent before the last bet answer changes nothing
    BetSlip slip;
    QStringList AllBetArray;
    QString stbgame;
    bool stbgameSet = false;
    QString splay;
    QStringList whowin_duizi_array;
    double nowBetTatol = 0;
    QString videoTime;
    bool sumFlag = false;
    int sumNum = 0;
    bool xhEndFlag = false;
    int xhEndNum = 0;
    QString ns_str_cn, ns_str_tw, ns_str_en, ns_str_vn;
    int imove = 1, iroad = 1, iimove = 1, hd = 1;
    bool stateDead = false;  // "no": the poll stopped for good
    int killNum() const { return idle.killNum; }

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
    void onFrame();
    void onCountdownTick();
    void stateAnswered(RequestOrder::Ticket t, const QString& results);
    void stateFailed(RequestOrder::Ticket t, const QString& why);
    void pollFailure(const QString& why);
    void refused();
    void enterBetting(const cardstate::StateAnswer& a);
    void enterNoMoreBets();
    void enterResult();
    void sum();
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
    TimerId frameTimer_ = 0, tTimer_ = 0, stateTimer_ = 0, tablesTimer_ = 0, switchTimer_ = 0;
    quint64 tableChoice_ = 0;  // the latest table button click
    bool controlsEnabled_ = false;
    bool betInFlight_ = false;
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
