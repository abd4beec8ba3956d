#pragma once
// LP_Main ("tb_lp", table 21): the roulette screen. start() takes the table and the language from the
// session, builds the widgets in their order (the video holder beneath all), wires the background, the
// toolbar, the board, the racetrack and the call-bet strip, starts the round loop and asks for the
// history; stop() stops every sound, the loop and its timers, closes the pop-ups and removes the
// children in order.
//
// The round loop (tables/round) polls "lp_state.jsp" every 24 frames, counts down every 1000 ms and
// settles once this round's id and an accepted bet or confirmed-bets answer sent with it are in; the
// screen's hooks move the art. The board and the bet exchange are LpBets', the toolbar and pop-ups
// LpControls'; the board's rules (rules/lpboard.h) decide every click.
#include "games/gamefacts.h"
#include "platform/net/request.h"
#include "shell/screenmodule.h"
#include "tables/roulette/rules/lpboard.h"
#include "tables/roulette/rules/lpround.h"
#include "tables/roulette/rules/lpwire.h"
#include "tables/round/roundloop.h"
#include "tables/round/roundstate.h"
#include "utils/tablemain.h"

#include <QPointer>
#include <memory>

namespace lt {

class Button;
class FailureLatch;
class GGShow;
class Killyou;
class LPChipMC;
class LPLimit;
class LPVideoMC;
class LpBets;
class LpControls;
class LPluzi;
class Play_or_stop;
class SelectChip;
class StopInfo;
class Syjg;
class Xz_ok_big;

class LP_Main : public ScreenModule, public TableMain, private RoundHooks {
    Q_OBJECT
public:
    explicit LP_Main(Menu& menu);
    ~LP_Main() override;

    void start() override;
    void stop() override;

    // TableMain
    void connVideo() override;
    void backMeun() override;
    void setWhileMoney() override;

    // ---- bets (LpBets) ----
    LpBets& bets() const { return *bets_; }
    const LpBoard& board() const;
    bool controlsEnabled() const;

    // ---- controls (LpControls) ----
    LpControls& controls() const { return *controls_; }

    // ---- round ----
    const RoundLoop* loop() const { return loop_; }
    int state_id() const;
    int blid() const;

    // ---- fields ----
    int lngNum = 0;
    QString win_haoma = QStringLiteral("100");  // resultCode of the last state answer
    bool killyouflag() const;

    // ---- widgets (null before start and after stop) ----
    QPointer<Clip> lpTableInfo;
    QPointer<LPluzi> lpluzi;
    QPointer<LPLimit> lpLimit;
    QPointer<Clip> VideoZZ;
    QPointer<Clip> videoMC;
    QPointer<LPVideoMC> bigVideo;
    QPointer<LPChipMC> lpChipMC;
    QPointer<Clip> lpQuckBet;
    QPointer<Killyou> killyou;
    QPointer<Play_or_stop> play_or_stop;
    QPointer<StopInfo> _stop;
    QPointer<Xz_ok_big> xz_ok_big;
    QPointer<Syjg> syjg;
    QPointer<GGShow> lpGGShow;
    QPointer<Clip> lpButtons;
    QPointer<SelectChip> selectChip;
    QPointer<Clip> time;
    QPointer<Clip> logoPostion;  // the result marker

    bool started() const { return started_; }
    bool stopped() const { return stopped_; }

private:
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
    bool settlementReady(const SettlementCall& call) override;
    void pollFailed(const QString& why) override;
    void refused() override;

    friend class LpBets;
    friend class LpControls;
    void init();
    void addEvent();
    Clip* addArt(const QString& symbol, QPointF at);
    void showHaoma(int n);
    void connWinMoney();
    QString getSndLng() const;  // "tw" -> "cn", "vn" / "vnn" -> "en"
    void setUserInfo();
    void setInfo(const QString& holder, const QString& text);
    void setTime(const QString& text, const QString& colour = QString());
    void showBanner(const QString& label);
    Button* tool(const QString& name) const;
    Button* spotButton(const QString& field) const;
    LpHead head() const;
    static const GameEndpoints& endpoints();
    void post(const QString& endpoint, const FormFields& fields,
              std::function<void(const QString&)> onResults, net::Failures failures = {});
    void postRound(const QString& endpoint, const FormFields& fields, RoundReply reply);

    std::unique_ptr<LpBets> bets_;
    std::unique_ptr<LpControls> controls_;
    RoundLoop* loop_ = nullptr;
    std::unique_ptr<FailureLatch> latch_;
    bool started_ = false, stopped_ = false;
};

// Registers LP_Main as "tb_lp".
void registerRouletteModule();

}  // namespace lt
