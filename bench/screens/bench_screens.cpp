// The roulette (21) and sic bo (31) tables as a player sits at them, on the real clock against the
// in-process simulator and the streaming test peers (at sic bo through the stream relay, so that the
// main picture and the close-up play on one connection):
//  1. selectLimit to the first frame the view paints with the table (entered several times);
//  2. a spot click to the paint that shows the new stack;
//  3. re_tip of a board with a chip on every spot the rules take;
//  4. CPU time and memory over some minutes of the simulator's rounds with video, a chip and
//     Confirm each round.
// Run: <build>/bench/screens/bench_screens <21|31> [seconds, default 300]
//      (QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy; video needs nginx-rtmp and ffmpeg)
#include "common/benchcommon.h"
#include "common/benchlogin.h"
#include "games/catalogue.h"
#include "lobby/lobbymodule.h"
#include "platform/sound/mixer.h"
#include "platform/stage/button.h"
#include "platform/stage/stage.h"
#include "platform/stage/uikit.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "sim/simulator.h"
#include "streaming/streamrelay.h"
#include "support/media/streaming_peer.h"
#include "tables/roulette/screen/lpbets.h"
#include "tables/roulette/screen/lpmain.h"
#include "tables/sicbo/screen/sbbetting.h"
#include "tables/sicbo/screen/sbmain.h"
#include "utils/betting/chipoverlay.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videostream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

using namespace lt;
using namespace lt::bench;

namespace {

// The view, telling when a paint has been done.
class PaintView : public StageView {
public:
    using StageView::StageView;
    // Called synchronously from paintEvent, so it should return quickly and must not ask for a
    // nested paint. Left empty, painting goes on without it.
    std::function<void()> painted;

protected:
    // The base class paints first, so a time read in the callback includes the drawing itself and
    // not just the wait for it.
    void paintEvent(QPaintEvent* e) override {
        StageView::paintEvent(e);
        if (painted) painted();
    }
};

// Nearest rank without interpolation: the fraction is scaled to the last index and rounded. With 5
// samples, 0.5 gives 0.5 * 4 + 0.5 = 2.5, index 2, and 0.95 gives 4.3, index 4, the largest. The
// vector is taken by value because it is sorted here; the caller's order stays.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

void printTimed(const char* what, const std::vector<double>& v) {
    // Has to come before the figures: max_element of an empty vector returns end(), which must not
    // be dereferenced.
    if (v.empty()) {
        std::printf("%-44s not measured\n", what);
        return;
    }
    std::printf("%-44s median %8.3f ms, p95 %8.3f ms, max %8.3f ms  (%zu samples)\n", what, quantile(v, 0.5),
                quantile(v, 0.95), *std::max_element(v.begin(), v.end()), v.size());
}

// What the benchmark needs of either screen.
struct Table {
    // main owns the screen through a unique_ptr to this base, so the destructor has to be virtual.
    virtual ~Table() = default;
    virtual bool here() const = 0;  // the screen is the current module
    virtual bool open() const = 0;  // betting open, controls on
    virtual int secondsLeft() const = 0;
    virtual int blid() const = 0;
    virtual int state() const = 0;
    // From here on, spots, amount, click, setChip, confirm, re_tip and leave go straight to the
    // current screen in both versions: call them while here() holds. The state getters, overlay,
    // video and pictures answer with a zero, null or placeholder value instead.
    virtual QStringList spots() const = 0;
    virtual ChipOverlay* overlay() const = 0;
    virtual int amount(const QString& spot) const = 0;
    virtual void click(const QString& spot) = 0;
    virtual void setChip(int value) = 0;
    virtual void confirm() = 0;
    virtual void re_tip() = 0;
    virtual void leave() = 0;
    virtual QString spotForRounds() const = 0;
    virtual int chipForRounds() const = 0;
    virtual QString video() const = 0;                 // address and status
    virtual std::pair<int, int> pictures() const = 0;  // main picture, close-up frames
};

struct Roulette : Table {
    Menu& m;
    explicit Roulette(Menu& menu) : m(menu) {}
    // Looked up afresh at each call and not kept, because the benchmark leaves and re-enters the
    // table and the menu's current module changes. Null while another module is current, which is
    // what here() tests.
    LP_Main* s() const { return qobject_cast<LP_Main*>(m.currentModule()); }
    bool here() const override { return s(); }
    bool open() const override { return s() && s()->bets().round().open() && s()->controlsEnabled(); }
    int secondsLeft() const override { return s() ? s()->loop()->countdown().realTime : 0; }
    int blid() const override { return s() ? s()->blid() : 0; }
    int state() const override { return s() ? s()->loop()->tracker().old_state_id : 0; }
    QStringList spots() const override { return s()->lpChipMC ? s()->lpChipMC->spots() : QStringList(); }
    ChipOverlay* overlay() const override { return s() ? s()->lpChipMC.data() : nullptr; }
    int amount(const QString& spot) const override { return s()->board().slip().amount(spot); }
    void click(const QString& spot) override { s()->bets().spotClick(spot); }
    void setChip(int value) override {
        s()->bMaxFlag = false;
        s()->whileMoney = value;
    }
    void confirm() override { s()->bets().bt_enter_pre(); }
    void re_tip() override { s()->bets().re_tip(); }
    void leave() override { s()->backMeun(); }
    QString spotForRounds() const override { return QStringLiteral("red_bet"); }
    // The larger of the two limits, so that a single chip is below neither: with 5 and 20 the
    // stake is 20.
    int chipForRounds() const override {
        return std::max(m.limit("lpLimit_down"), m.limit("lpLimit_1_down"));
    }
    QString video() const override {
        if (!s() || !s()->bigVideo) return QStringLiteral("no pane");
        return s()->bigVideo->getVideoURL() + ", status \"" + s()->bigVideo->statusString() + "\"";
    }
    std::pair<int, int> pictures() const override {
        const auto* p = s() && s()->bigVideo ? s()->bigVideo->picture() : nullptr;
        // The -1 stands for no close-up at this table; the report prints just the first number for
        // roulette. A missing pane counts as 0 frames.
        return {p ? p->frameCount() : 0, -1};
    }
};

struct SicBo : Table {
    Menu& m;
    explicit SicBo(Menu& menu) : m(menu) {}
    SB_Main* s() const { return qobject_cast<SB_Main*>(m.currentModule()); }
    bool here() const override { return s(); }
    // Three conditions together: the board is on, the round is in its betting state, and no bet is
    // under way. While a bet is in flight this reads as closed, so loops that test it hold back.
    bool open() const override {
        return s() && s()->boardOn() && s()->state_id() == int(RoundState::Betting) &&
               !s()->betting().betInFlight();
    }
    int secondsLeft() const override { return s() ? s()->realTime() : 0; }
    int blid() const override { return s() ? s()->blid() : 0; }
    int state() const override { return s() ? s()->state_id() : 0; }
    QStringList spots() const override { return s()->betting().spots(); }
    ChipOverlay* overlay() const override { return s() ? s()->sbChipMC.data() : nullptr; }
    int amount(const QString& spot) const override { return s()->betting().board().amount(spot); }
    void click(const QString& spot) override { s()->betting().sbBetClickHandler(spot); }
    void setChip(int value) override {
        s()->bMaxFlag = false;
        s()->whileMoney = value;
    }
    void confirm() override { s()->betting().bt_enter_preHandler(); }
    void re_tip() override { s()->re_tip(); }
    void leave() override { s()->backMeun(); }
    QString spotForRounds() const override {
        const QStringList all = s()->betting().spots();
        // Falls back to the first spot when there is no "big"; value(0) yields an empty string on
        // an empty list, where at(0) would be out of range.
        return all.contains("big") ? QStringLiteral("big") : all.value(0);
    }
    int chipForRounds() const override { return 10; }
    QString video() const override {
        if (!s() || !s()->bjlVideoMC) return QStringLiteral("no pane");
        return s()->bjlVideoMC->getVideoURL() + ", status \"" + s()->bjlVideoMC->statusString() + "\"";
    }
    // Frame counts are running totals; main takes them before and after the rounds and reports the
    // difference.
    std::pair<int, int> pictures() const override {
        if (!s() || !s()->bjlVideoMC) return {0, 0};
        const auto* p = s()->bjlVideoMC->picture();
        const auto* c = s()->bjlVideoMC->closeUpPicture();
        return {p ? p->frameCount() : 0, c ? c->frameCount() : 0};
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so a bad table argument ends in the usage
    // message below.
    const int tbid = argc > 1 ? atoi(argv[1]) : 0;
    if (tbid != 21 && tbid != 31) {
        std::fprintf(stderr, "usage: bench_screens <21|31> [seconds, default 300]\n");
        return 2;
    }
    // At least 10 seconds: an argument of 3, or one that is not a number, runs for 10.
    const int seconds = argc > 2 ? std::max(10, atoi(argv[2])) : 300;
    const bool sicBo = tbid == 31;
    const QString app_ = QStringLiteral("live%1").arg(tbid);
    std::printf("table %d, load average at the start: %s\n", tbid, qPrintable(loadAverage()));

    test::StreamingPeer peer;
    const QString missing = test::StreamingPeer::missing();
    // The peers are started just when nothing they need is missing. Without them the benchmark
    // still runs, and the click, re_tip and round figures are taken without video.
    const bool video = missing.isEmpty() && peer.start({app_});
    if (!video) std::printf("no video: %s\n", qPrintable(missing.isEmpty() ? peer.error() : missing));
    std::optional<streaming::StreamRelay> relay;
    // Kept in an optional so that it can be dropped before the peer it reads from, at the end of
    // main or here when it cannot listen.
    if (video && sicBo) {
        relay.emplace(peer.url(QString()));
        if (!relay->listen()) {
            std::printf("no stream relay: %s\n", qPrintable(relay->errorString()));
            relay.reset();
        }
    }

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerRouletteModule();
    registerSicBoModule();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    Stage stage;
    PaintView view(&stage);
    view.resize(1000, 700);
    view.show();
    auto* menu = new Menu(*mixer, {}, QStringLiteral(LT_SOURCE_DIR));
    menu->androidUrl = sim.baseUrl().toString();
    stage.root()->addChild(menu);
    // The null test matters while polling: the menu may have no current module at that moment.
    auto inLobby = [&] { return menu->currentModule() && menu->currentModule()->name() == "select_tb"; };
    if (!logInToLobby(*menu)) {
        std::printf("no lobby\n");
        return 1;
    }
    pause(1000);
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    // Sic bo's address goes into DianXin_X and leads to the relay, roulette's into DianXin_D and
    // leads straight to the peer. Without video, or without the relay at sic bo, the menu's
    // addresses stay as they are.
    auto pointVideo = [&] {
        if (!video) return;
        if (sicBo && relay)
            menu->DianXin_X.at(tbid) = relay->url(app_);
        else if (!sicBo)
            menu->DianXin_D.at(tbid) = peer.url(app_);
    };

    // The first limit set the lobby offers for the table.
    const int limitSet = tableRow(tbid)->limitBase + 1;
    std::unique_ptr<Table> table;
    if (sicBo)
        table = std::make_unique<SicBo>(*menu);
    else
        table = std::make_unique<Roulette>(*menu);

    // Paints are timed from `since`; `painted` is set once a paint is done after `armed`.
    QElapsedTimer since;
    bool armed = false;
    // Holds the first counted paint; later ones do not overwrite it until it is reset for the next
    // measurement.
    std::optional<double> paintedMs;
    // A filter on which paints count. Step 1 narrows it to paints with the table as current
    // module, so that a last repaint of the lobby does not end the timing early.
    std::function<bool()> paintCounts = [] { return true; };
    view.painted = [&] {
        if (armed && !paintedMs && paintCounts()) paintedMs = since.nsecsElapsed() / 1e6;
    };
    // Ends a measurement the caller has begun: reset paintedMs, set armed and restart since, in
    // that order, then do the action and call this. A paint done inside the action itself is
    // already recorded by then. Returns nothing on a timeout, and disarms either way so that stray
    // paints are ignored.
    auto nextPaint = [&](int ms) -> std::optional<double> {
        waitUntil([&] { return paintedMs.has_value(); }, ms);
        armed = false;
        return paintedMs;
    };

    // 1. selectLimit to the first frame painted with the table; left and entered again.
    std::vector<double> entries;
    const int kEntries = 5;
    for (int i = 0; i < kEntries; ++i) {
        pointVideo();
        paintCounts = [&] { return table->here(); };
        paintedMs.reset();
        // Armed before selectLimit, not after it, so that a frame painted while that call is still
        // running counts too.
        armed = true;
        since.start();
        menu->tb_id = tbid;
        menu->selectLimit(limitSet);
        const std::optional<double> ms = nextPaint(10000);
        if (!table->here()) {
            std::printf("entry %d: the table was not entered\n", i + 1);
            return 1;
        }
        // Not fatal, unlike a failed entry: the table is there, so the later steps go on with the
        // entries timed so far.
        if (!ms) {
            std::printf("entry %d: no frame painted within 10 s\n", i + 1);
            break;
        }
        entries.push_back(*ms);
        // The last entry is not left again, because steps 2 to 4 need the table: five entries,
        // four leaves.
        if (i + 1 == kEntries) break;
        pause(1500);
        table->leave();
        if (!waitUntil(inLobby, 10000)) {
            std::printf("leaving the table did not reach the lobby; %zu entries timed\n", entries.size());
            return 1;
        }
        pause(1000);
    }
    // From here on the table is the current module and the first paint after arming is the one
    // wanted.
    paintCounts = [] { return true; };

    // 2. Click to redrawn stack, while betting is open.
    auto waitOpen = [&](int atLeast) {
        return waitUntil([&] { return table->open() && table->secondsLeft() >= atLeast; }, 90000);
    };
    std::vector<double> clicks, drawn;
    int refused = 0, notDrawn = 0, notPainted = 0;
    // On a timeout the loop below ends at its first test of open(), and the click figures print as
    // not measured.
    if (!waitOpen(8)) std::printf("betting did not open within 90 s\n");
    const QStringList spots = table->spots();
    ChipOverlay* overlay = table->overlay();
    table->setChip(sicBo ? 10 : 1);
    for (int i = 0; i < 60 && !spots.isEmpty() && overlay && table->open() && table->secondsLeft() > 2; ++i) {
        // Steps of 7 spread the clicks over the board instead of walking neighbours. With 10 spots
        // the order is 0, 7, 4, 1, 8 and so on; a spot count divisible by 7 would visit just a
        // seventh of the spots.
        const QString spot = spots.at(i * 7 % spots.size());
        const int before = overlay->banOf(spot), stakeBefore = table->amount(spot);
        pause(30);  // nothing pending to paint
        paintedMs.reset();
        armed = true;
        since.start();
        table->click(spot);
        // The time spent inside the click call alone; the paint that follows comes on top and is
        // timed by nextPaint from the same start.
        const double clickMs = since.nsecsElapsed() / 1e6;
        const std::optional<double> ms = nextPaint(1000);
        // Judged by the stake and not by the paint, since a refused click may also repaint
        // something.
        if (table->amount(spot) == stakeBefore) {
            ++refused;  // by the board's checks
            continue;
        }
        // The stake went up, but the overlay's value for the spot did not change or it has no
        // stack there, so a paint would not show the new stake.
        if (overlay->banOf(spot) == before || !overlay->stackOf(spot)) {
            ++notDrawn;
            continue;
        }
        // Added before the paint is looked at, so the click samples equal the painted ones plus
        // notPainted.
        clicks.push_back(clickMs);
        if (ms)
            drawn.push_back(*ms);
        else
            ++notPainted;
    }

    // 3. re_tip of a full board: a chip on every spot the checks take, then every spot back.
    std::vector<double> reTips, reTipsDrawn;
    int staked = 0;
    for (int n = 0; n < 20 && !spots.isEmpty(); ++n) {
        // Too little time for a whole pass: wait for betting with at least 10 s left, or stop with
        // the samples so far if none comes within 90 s.
        if (!table->open() || table->secondsLeft() < 4) {
            if (!waitOpen(10)) break;
        }
        table->setChip(sicBo ? 10 : 1);
        // The board is filled anew in each pass, since re_tip has taken the stakes back. Spots
        // that refuse the chip are simply not counted below.
        for (const QString& f : spots) table->click(f);
        staked = 0;
        // Adds 1 for a spot with a stake and 0 otherwise: amounts of 10, 0 and 20 make 2. The
        // report shows the count of the last pass.
        for (const QString& f : spots) staked += table->amount(f) > 0;
        pause(30);
        paintedMs.reset();
        armed = true;
        since.start();
        table->re_tip();
        reTips.push_back(since.nsecsElapsed() / 1e6);
        // A pass without a paint within 1 s still has its re_tip time, so this list can be the
        // shorter one.
        if (const std::optional<double> ms = nextPaint(1000)) reTipsDrawn.push_back(*ms);
    }

    // 4. Rounds with video.
    std::printf("load average before the rounds: %s\n", qPrintable(loadAverage()));
    const qint64 startKb = statusKb("VmRSS:");
    qint64 minKb = startKb, maxKb = startKb;
    // CPU time and pictures are taken as baselines here, so that the entries, clicks and re_tips
    // above stay out of the round figures.
    const double cpu0 = processCpu();
    const std::pair<int, int> pictures0 = table->pictures();
    QElapsedTimer wall, sample;
    wall.start();
    sample.start();
    // Blid and state start from their current values, so the round already running is not counted
    // as new; the -1 lets a first bet through.
    int results = 0, bets = 0, rounds = 0, lastBetRound = -1, lastState = table->state(),
        lastBlid = table->blid();
    // The predicate does the work of this step each time it is polled, and ends the wait itself
    // when the time is up or the table is gone. The limit is a second longer, so that its own end
    // normally comes first.
    waitUntil(
        [&] {
            if (!table->here()) return true;  // the table was left
            if (table->blid() != lastBlid) {
                lastBlid = table->blid();
                ++rounds;
            }
            if (table->state() != lastState) {
                lastState = table->state();
                // Counted on the change into the state, so a result that lasts over many polls
                // adds one.
                if (lastState == int(RoundState::Result)) ++results;
            }
            // One bet a round: blid must be set and differ from the last one bet on, with more
            // than 5 s left for the click and the confirmation.
            if (table->open() && table->blid() != 0 && table->blid() != lastBetRound &&
                table->secondsLeft() > 5) {
                // Noted before the click, so a refused stake is not tried again in the same round.
                // The bets figure therefore counts attempts, not accepted bets.
                lastBetRound = table->blid();
                table->setChip(table->chipForRounds());
                table->click(table->spotForRounds());
                table->confirm();
                ++bets;
            }
            if (sample.elapsed() >= 5000) {
                sample.restart();
                const qint64 kb = statusKb("VmRSS:");
                minKb = std::min(minKb, kb);
                maxKb = std::max(maxKb, kb);
            }
            return wall.elapsed() >= seconds * 1000;
        },
        seconds * 1000 + 1000);
    if (!table->here()) {
        std::printf("the table was left after %.0f s\n", wall.elapsed() / 1000.0);
        return 1;
    }
    // The simulator, and the relay at sic bo, are objects of this process, so their work is part
    // of the figure.
    const double cpu = processCpu() - cpu0;
    const double wallS = wall.elapsed() / 1000.0;
    // Read after the sampling has ended, so it can lie outside the sampled range printed beside
    // it.
    const qint64 endKb = statusKb("VmRSS:");
    const std::pair<int, int> pictures1 = table->pictures();

    std::printf("video: %s\n", qPrintable(table->video()));
    if (relay) std::printf("stream relay: %d client connection(s)\n", relay->clientConnections());
    printTimed("selectLimit to first frame painted:", entries);
    printTimed("click to stack (rule + re_ban_re):", clicks);
    printTimed("click to stack painted on the view:", drawn);
    if (refused) std::printf("  %d click(s) refused by the board's checks (not timed)\n", refused);
    if (notDrawn) std::printf("  %d stake(s) taken without a new stack drawn\n", notDrawn);
    if (notPainted) std::printf("  %d drawn stack(s) not painted within 1 s\n", notPainted);
    std::printf("re_tip of %d staked spots of %lld:\n", staked, static_cast<long long>(spots.size()));
    printTimed("  re_tip:", reTips);
    printTimed("  re_tip to the board painted:", reTipsDrawn);
    // The share uses the measured wall time, not the seconds asked for: 30 s of CPU over 300 s is
    // 10 %.
    std::printf("%.0f s of rounds%s: CPU %.1f s (%.1f %% of one core), %d round ids, %d results, %d bets\n",
                wallS, video ? " with video" : " (no video)", cpu, 100 * cpu / wallS, rounds, results, bets);
    if (sicBo)
        std::printf("pictures shown in the rounds: main %d, close-up %d\n", pictures1.first - pictures0.first,
                    pictures1.second - pictures0.second);
    else
        std::printf("pictures shown in the rounds: %d\n", pictures1.first - pictures0.first);
    // VmHWM is the high-water mark of the whole process life, start-up and entries included, so it
    // can exceed the sampled maximum.
    std::printf(
        "memory (RSS): %lld kB at the start, %lld kB at the end, %lld..%lld kB sampled every 5 s, "
        "peak %lld kB\n",
        static_cast<long long>(startKb), static_cast<long long>(endKb), static_cast<long long>(minKb),
        static_cast<long long>(maxKb), static_cast<long long>(statusKb("VmHWM:")));
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    // LT_BENCH_PNG: the window as the player sees it after the rounds, saved there.
    if (const QString png = qEnvironmentVariable("LT_BENCH_PNG"); !png.isEmpty()) view.grab().save(png);
    // The menu goes first so that its screens and their video are gone before the relay, and the
    // relay before the peer it reads from. Deleting it here also comes before the stage on the
    // stack is destroyed.
    delete menu;
    relay.reset();
    peer.stop();
    return 0;
}
