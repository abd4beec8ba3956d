#pragma once
// SB_Main ("tb_sb", table 31): the sic bo table screen.
//
// start() builds the children in their order over the background art (the video pane beneath all),
// wires the toolbar, the panel button and the 52 spots, switches the board off until the first
// Betting, starts the round loop (which asks for the round id), puts the dice road strip on top and
// starts the music. stop() stops every sound, the loop and the panel timer and removes the children
// in order, with any open window.
//
// The round loop of tables/round runs the poll, the countdown, the idle kick and the settlement; this
// screen sends its requests and does what each state change, countdown second and settlement asks of
// the art. The board and the bet exchange are SbBetting's, the toolbar and panels SbControls'; the
// board's rules (sicbo::Board) decide every click, Cancel, Repeat and Confirm.
#include "platform/net/request.h"
#include "shell/screenmodule.h"
#include "tables/round/roundloop.h"
#include "tables/sicbo/rules/board.h"
#include "tables/sicbo/rules/sbround.h"
#include "utils/tablemain.h"

#include <QPointer>
#include <memory>

namespace lt {

class BJLVideoMC;
class Button;
class FailureLatch;
class FormRequest;
class GGShow;
class Killyou;
class LoadBar;
class Play_or_stop;
class SBChipMC;
class SelectChip;
class StopInfo;
class Syjg;
class SbBetting;
class SbControls;
class Xz_ok_big;
namespace sicbo {
class LoadBan;
}

class SB_Main : public ScreenModule, public TableMain, public RoundHooks {
    Q_OBJECT
public:
    explicit SB_Main(Menu& menu);
    ~SB_Main() override;

    void start() override;
    void stop() override;

    // TableMain
    void connVideo() override;
    void backMeun() override;
    void setWhileMoney() override;

    // ---- bets (SbBetting) ----
    SbBetting& betting() const { return *betting_; }
    const sicbo::Board& board() const;
    bool boardOn() const;
    // What the state actions and the round ids ask of the board.
    void connGetXZ();
    void re_tip();
    void hideBetXG();
    void enable_bt();
    void disable_bt();

    // ---- controls ----
    SbControls& controls() const { return *controls_; }

    // ---- display routines ----
    void setPool(const QStringList& pools);
    void setGameLimit();
    void setUserInfo();
    void showHaoma();
    QString getSndLng() const { return sicbo::sndLng(lng); }
    int getLngNum() const;
    void closeUp(bool shown);  // the dice close-up and its frame

    // ---- round fields ----
    int lngNum = 0;
    QString splay;  // the banner's last label
    QString win_haoma = QStringLiteral("0");
    double allUserBetMoney = 0;
    QString videoTime;
    QStringList poolValues;
    int state_id() const;
    int txtTime() const;
    int realTime() const;
    int blid() const;
    bool killyouflag() const;
    RoundLoop& loop() const { return *loop_; }

    // ---- holders (null before start and after stop) ----
    QPointer<SBChipMC> sbChipMC;
    QPointer<Clip> allButtons;
    QPointer<Clip> tableInfo;
    QPointer<LoadBar> loadBar;
    QPointer<Clip> poolLimit;
    QPointer<StopInfo> _stop;
    QPointer<Xz_ok_big> xz_ok_big;
    QPointer<Killyou> killyou;
    QPointer<GGShow> gougao;
    QPointer<SelectChip> selectChip;
    QPointer<Clip> time;
    QPointer<Clip> volomOption;
    QPointer<Clip> sbresult;
    QPointer<Syjg> syjg;
    QPointer<BJLVideoMC> bjlVideoMC;
    QPointer<sicbo::LoadBan> loadBan;

    Play_or_stop* banner() const;
    bool started() const { return started_; }
    bool stopped() const { return stopped_; }

protected:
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

private:
    friend class SbBetting;
    friend class SbControls;
    void init();
    void addEventAll();
    Clip* addArt(const QString& symbol, QPointF at);
    Button* tool(const QString& name) const;
    void wire(Button* b, std::function<void()> fn);
    void showBanner(const QString& label, bool remember = true);
    void setMove(const QString& text, const QString& value);    // a text of info1.move01
    void setInfo(const QString& holder, const QString& value);  // TableInfo's <holder>.num
    void emptyWinTexts();
    void writePoolTexts();
    void slide(bool open);
    void connGetResultMoney();
    sicbo::RoundAsk ask() const;
    QUrl url(const QString& endpoint) const;
    FormRequest* post(const QString& endpoint, const FormFields& fields,
                      std::function<void(const QString&)> onResults, net::Failures failures, qsizetype bound);

    std::unique_ptr<RoundLoop> loop_;
    std::unique_ptr<SbControls> controls_;
    std::unique_ptr<SbBetting> betting_;
    std::unique_ptr<FailureLatch> latch_;
    RequestOrder idOrder_;  // round-id answers: an older one changes nothing
    TimerId stateTimer_ = 0;
    bool started_ = false, stopped_ = false;
};

// Registers SB_Main as "tb_sb".
void registerSicBoModule();

}  // namespace lt
