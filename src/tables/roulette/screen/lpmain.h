#pragma once
// LP_Main ("tb_lp", table 21): the roulette screen. start() takes the table and the language from the
// session, builds the widgets in their order (the video holder beneath all), wires the background, the
// toolbar, the board, the racetrack and the call-bet strip, starts the round loop and asks for the
// history; stop() stops every sound, the loop and its timers, closes the pop-ups and removes the
// children in order.
//
// The round loop (tables/round) polls "lp_state.jsp" every 24 frames, counts down every 1000 ms and
// settles once this round's id and an accepted bet or confirmed-bets answer sent with it are in; the
// screen's hooks move the art. The board (rules/lpboard.h) decides every click; the screen plays the
// notice it names and redraws the stacks it lists.
//
// The bet request is owned by Menu, so leaving never aborts it; its answer is dropped once the screen
// is gone.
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
class LPluzi;
class Play_or_stop;
class SelectChip;
class StopInfo;
class Syjg;
class Xz_ok_big;
struct LpOutcome;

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

    // ---- board ----
    void spotClick(const QString& field);  // bet_<key> ("zm_" + key) or bet_<name>
    void spotOver(const QString& field, bool over);
    void racetrackClick(const QString& button);  // "bet_07", "bet_tiers"
    void racetrackOver(const QString& button, bool over);
    void stripClick(const QString& button);  // "btn_orph"
    void bt_enter_pre();
    void bt_repeat();
    void bt_cancel();
    void bt_cancel_one();
    void re_tip();
    void enable_bt();
    void disable_bt();
    void hideBetXG();
    void hideQuckBet();
    bool controlsEnabled() const { return controlsEnabled_; }
    LpRound round() const;
    const LpBoard& board() const { return board_; }

    // ---- bets ----
    void connXZ(const FormFields& request);
    void connGetBetMoney();
    void addBetInfo();
    bool betInFlight() const { return betInFlight_; }

    // ---- controls ----
    QString reportPage() const;
    QString rulesPage() const;
    QString chatPage() const;
    QString logoutPage() const;
    void bt_lng();
    void bt_video();
    void bt_game();
    void bt_bet();
    void stopSoundHandler();

    // ---- round ----
    void showHaoma(int n);
    void connWinMoney();
    QString getSndLng() const;  // "tw" -> "cn", "vn" / "vnn" -> "en"
    void setUserInfo();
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

    void init();
    void addEvent();
    Clip* addArt(const QString& symbol, QPointF at);
    void play(const LpOutcome& o);
    void redraw(const QStringList& fields);
    void setInfo(const QString& holder, const QString& text);
    void setTime(const QString& text, const QString& colour = QString());
    void showBanner(const QString& label);
    void light(const QString& name, bool on);
    void betAnswered(const QString& results, int sentBlid);
    void betFailed(const QString& why);
    void showBets(const QList<LpBetRow>& rows, double total);
    Button* tool(const QString& name) const;
    Button* spotButton(const QString& field) const;
    LpHead head() const;
    static const GameEndpoints& endpoints();
    void post(const QString& endpoint, const FormFields& fields,
              std::function<void(const QString&)> onResults, net::Failures failures = {});
    void postRound(const QString& endpoint, const FormFields& fields, RoundReply reply);

    LpBoard board_;
    RoundLoop* loop_ = nullptr;
    std::unique_ptr<FailureLatch> latch_;
    AnswerAfter betAfter_;  // a confirmed-bets answer sent before the last bet answer changes nothing
    bool controlsEnabled_ = false;
    bool betInFlight_ = false;
    bool started_ = false, stopped_ = false;
};

// Registers LP_Main as "tb_lp".
void registerRouletteModule();

}  // namespace lt
