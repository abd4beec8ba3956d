// The roulette table as a player sits at it, on the real clock against the in-process simulator and
// the streaming test peers:
//  1. selectLimit to the first frame of the table drawn;
//  2. a click on a spot to its stack redrawn (the click rule, re_ban_re and a repaint of the view);
//  3. re_tip of a board with chips on every spot;
//  4. CPU time and memory over some minutes of the simulator's rounds with video.
// Run: <build>/bench/roulette/bench_roulette [seconds, default 300]
//      (QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
#include "games/catalogue.h"
#include "games/spots.h"
#include "lobby/lobbymodule.h"
#include "platform/sound/mixer.h"
#include "platform/stage/button.h"
#include "platform/stage/stage.h"
#include "platform/stage/uikit.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "sim/simulator.h"
#include "support/media/streaming_peer.h"
#include "tables/roulette/screen/lpbets.h"
#include "tables/roulette/screen/lpmain.h"
#include "utils/notices/notices.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videostream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace lt;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || t.elapsed() > ms) loop.quit();
    });
    poll.start(2);
    if (!done()) loop.exec();
    return done();
}

qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(10, atoi(argv[1])) : 300;

    test::StreamingPeer peer;
    const QString missing = test::StreamingPeer::missing();
    const bool video = missing.isEmpty() && peer.start({QStringLiteral("live21")});
    if (!video)
        std::fprintf(stderr, "bench_roulette: no video (%s)\n",
                     qPrintable(missing.isEmpty() ? peer.error() : missing));

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerRouletteModule();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    auto* menu = new Menu(*mixer, {}, QStringLiteral(LT_SOURCE_DIR));
    menu->androidUrl = sim.baseUrl().toString();
    stage.root()->addChild(menu);
    Logintest* form = menu->loginForm();
    form->txtUsername->setText("demo1");
    form->txtPwd->setText("demo1");
    form->btnLogin->click();
    if (!waitUntil([&] { return menu->currentModule() && menu->currentModule()->name() == "select_tb"; },
                   10000)) {
        std::fprintf(stderr, "bench_roulette: no lobby\n");
        return 1;
    }
    waitUntil([] { return false; }, 1000);
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    if (video) menu->DianXin_D.at(21) = peer.url(QStringLiteral("live21"));

    // 1. selectLimit to the first frame drawn.
    QElapsedTimer entry;
    entry.start();
    menu->tb_id = 21;
    menu->selectLimit(9);
    if (!waitUntil([&] { return qobject_cast<LP_Main*>(menu->currentModule()); }, 10000)) {
        std::fprintf(stderr, "bench_roulette: no table\n");
        return 1;
    }
    view.viewport()->repaint();
    const double firstFrameMs = entry.nsecsElapsed() / 1e6;
    QPointer<LP_Main> s = qobject_cast<LP_Main*>(menu->currentModule());

    // 2. Click to redrawn stack, while betting is open.
    waitUntil([&] { return s->loop()->tracker().old_state_id == 1 && s->bets().round().open(); }, 60000);
    s->whileMoney = 1;
    std::vector<double> clicks, drawn;
    const QStringList& fields = spots::lpFields();
    for (int i = 0; i < 60 && s->bets().round().open(); ++i) {
        QElapsedTimer t;
        t.start();
        s->bets().spotClick(fields.at(i * 7 % fields.size()));
        clicks.push_back(t.nsecsElapsed() / 1e6);
        view.viewport()->repaint();
        drawn.push_back(t.nsecsElapsed() / 1e6);
    }
    // 3. re_tip of a full board: a chip on every spot (the checks refuse the third column, dozen and
    // the second of each even chance), then every spot back.
    for (const QString& f : fields) s->bets().spotClick(f);
    int staked = 0;
    for (const QString& f : fields) staked += s->board().slip().amount(f) > 0;
    QElapsedTimer rt;
    rt.start();
    s->bets().re_tip();
    const double reTipMs = rt.nsecsElapsed() / 1e6;
    view.viewport()->repaint();
    const double reTipDrawnMs = rt.nsecsElapsed() / 1e6;

    // 4. Rounds with video.
    const qint64 startKb = statusKb("VmRSS:");
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    int results = 0, bets = 0, lastBetRound = -1;
    QString last;
    waitUntil(
        [&] {
            if (!s) return true;  // the table was left
            const QString now = s->play_or_stop ? s->play_or_stop->currentLabel() : QString();
            if (now != last) {
                last = now;
                if (now.startsWith("rs_")) ++results;
            }
            // A chip and Confirm every round, as a player does (and so the idle kick never comes).
            if (s->bets().round().open() && s->blid() != 0 && s->blid() != lastBetRound &&
                s->controlsEnabled() && s->loop()->countdown().realTime > 5) {
                lastBetRound = s->blid();
                s->bMaxFlag = false;
                s->whileMoney = std::max(menu->limit("lpLimit_down"), menu->limit("lpLimit_1_down"));
                s->bets().spotClick("red_bet");
                s->bets().bt_enter_pre();
                ++bets;
            }
            return wall.elapsed() >= seconds * 1000;
        },
        seconds * 1000 + 1000);
    if (!s) {
        std::printf("the table was left after %.0f s\n", wall.elapsed() / 1000.0);
        return 1;
    }
    const double cpu = cpuSeconds() - cpu0;
    const qint64 endKb = statusKb("VmRSS:");
    const int pictures = s->bigVideo && s->bigVideo->picture() ? s->bigVideo->picture()->frameCount() : 0;
    if (s->bigVideo)
        std::printf("video: %s, status \"%s\"\n", qPrintable(s->bigVideo->getVideoURL()),
                    qPrintable(s->bigVideo->statusString()));

    std::printf("selectLimit to first frame drawn:              %8.1f ms\n", firstFrameMs);
    std::printf("click to stack (rule + re_ban_re), median:     %8.3f ms  (%zu clicks)\n", median(clicks),
                clicks.size());
    std::printf("click to stack redrawn on the view, median:    %8.3f ms\n", median(drawn));
    std::printf("re_tip of %3d staked spots:                     %8.3f ms, with the repaint %8.3f ms\n",
                staked, reTipMs, reTipDrawnMs);
    std::printf("%d s of rounds%s: CPU %.1f s (%.1f %%), %d results, %d bets, %d video pictures\n", seconds,
                video ? " with video" : " (no video)", cpu, 100 * cpu / (wall.elapsed() / 1000.0), results,
                bets, pictures);
    std::printf("memory: %lld kB at the start, %lld kB at the end, peak %lld kB\n",
                static_cast<long long>(startKb), static_cast<long long>(endKb),
                static_cast<long long>(statusKb("VmHWM:")));
    delete menu;
    peer.stop();
    return 0;
}
