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
#include "tables/card/rules/cardwire.h"
#include "tables/card/rules/checks.h"
#include "tables/card/rules/settlement.h"
#include "tables/round/betslip.h"
#include "tables/round/roundloop.h"
#include "tables/round/roundstate.h"
#include "utils/tablemain.h"

#include <QPointer>
#include <memory>

namespace lt {

class BJLChipMC;
class CardBets;
class CardControls;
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
    friend class CardBets;
    friend class CardControls;
    std::unique_ptr<RoundLoop> loop_;  // first: the round fields below refer into it
    std::unique_ptr<CardControls> controls_;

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

    // The fields of an accepted state answer (pools, video time, result characters).
    void loadState(const cardstate::StateAnswer& answer);

    // ---- bets (CardBets) and controls (CardControls) ----
    void bt_enter_preHandler();  // Confirm
    bool betInFlight() const;
    bool controlsEnabled() const;
    void connGetXZ();
    void connGetResultMoney();  // the round's winnings
    QString rulesPage() const;  // "help/help_b_<lng>.html" or "help/help_d_<lng>.html"
    QString chatPage() const;
    bool tableSwitchPending() const;

    // The contact telephone number of a table ("" for none).
    static QString tablePhone(int tbid);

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
    const int& hd;           // the stream toggle (CardControls)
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
    void selectSingle(const QString& tableId);
    void setPool(const QStringList& pools);
    void setGameLimit();
    void setUserInfo();
    QString getSndLng() const;
    int getLngNum() const;
    void addShowPK();
    void pk_doDisconnect();
    void showPKWinner(const QString& resultCode);
    void init1();
    Clip* addArt(const QString& symbol, QPointF at);
    void langSegments();
    void addEventAll();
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
    Button* tool(const QString& name) const;
    CardRequestIds ids() const;
    QUrl url(const char* endpoint) const;
    // Through the one request helper (failures traced); owned by the screen unless another owner is given.
    FormRequest* post(const char* endpoint, const FormFields& fields, FormHandlers handlers,
                      QObject* owner = nullptr);

    std::unique_ptr<FailureLatch> latch_;
    std::unique_ptr<CardBets> bets_;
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
