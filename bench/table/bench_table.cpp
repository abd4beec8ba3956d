// A baccarat table as a player sits at it, on the real clock against the in-process simulator and the
// streaming test peers:
//  1. memory (VmRSS) in the lobby and after some seconds at table 1 with its video playing
//     (goal: at most 120 MB at the table);
//  2. the interval between frames of the 12 fps clock at the table, first with the simulator answering,
//     then while it holds every request (goal: median 83 ms, none above 166 ms).
// Run: <build>/bench/table/bench_table [seconds]   (QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
//      <build>/bench/table/bench_table --watch http://127.0.0.1:18080/Marendel/ [rounds]: rounds at tables 1
//      and 5
#include "common/benchcommon.h"
#include "common/benchlogin.h"
#include "games/catalogue.h"
#include "lobby/lobbymodule.h"
#include "platform/clock/frameclock.h"
#include "platform/sound/mixer.h"
#include "platform/stage/button.h"
#include "platform/stage/stage.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"
#include "shell/logintest.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "sim/simulator.h"
#include "support/media/streaming_peer.h"
#include "tables/card/screen/cardtable.h"
#include "tables/card/showpk/showpk.h"
#include "utils/notices/notices.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/videostream.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lt;
using namespace lt::bench;

namespace {

struct Intervals {
    double median = 0, worst = 0;
    int count = 0, over = 0;
};

// Frame intervals of the clock over ms of wall time.
Intervals measureFrames(int ms) {
    std::vector<double> gaps = frameGaps(ms);
    Intervals r;
    if (gaps.empty()) return r;
    std::sort(gaps.begin(), gaps.end());
    r.count = int(gaps.size());
    r.median = gaps[gaps.size() / 2];
    r.worst = gaps.back();
    r.over = int(std::count_if(gaps.begin(), gaps.end(), [](double g) { return g > 166; }));
    return r;
}

void printIntervals(const char* what, const Intervals& i) {
    std::printf("%-44s median %6.1f ms  worst %6.1f ms  above 166 ms: %d of %d\n", what, i.median, i.worst,
                i.over, i.count);
}

// --watch <base URL> [rounds]: logs in to a running server (scripts/run's simulator), sits at table 1
// and then at table 5 for that many rounds each and prints every banner the screen shows.
int watch(const QString& base, int rounds) {
    registerLobbyModule();
    registerCardModules();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    auto* menu = new Menu(*mixer, {}, QStringLiteral(LT_SOURCE_DIR));
    menu->androidUrl = base;
    stage.root()->addChild(menu);
    if (!logInToLobby(*menu)) return 1;
    int bad = 0;
    for (int table : {1, 5}) {
        menu->tb_id = table;
        menu->selectLimit(0);
        if (!waitUntil([&] { return qobject_cast<CardTable*>(menu->currentModule()); }, 10000)) return 1;
        auto* t = qobject_cast<CardTable*>(menu->currentModule());
        QString last;
        QString lastCards;
        int settled = 0;
        QElapsedTimer since;
        since.start();
        waitUntil(
            [&] {
                if (t->showPK && t->showPK->lastText() != lastCards) {
                    lastCards = t->showPK->lastText();
                    std::printf("table %d %6.1f s  cards %s\n", table, since.elapsed() / 1000.0,
                                qPrintable(lastCards));
                    std::fflush(stdout);
                }
                Play_or_stop* b = t->banner();
                const QString now = b ? b->currentLabel() : QString();
                if (now != last) {
                    last = now;
                    const TextField* g = t->bg()->textField("info1.info2._game_num.num");
                    std::printf("table %d %6.1f s  banner %-10s game %s  pools %s\n", table,
                                since.elapsed() / 1000.0, qPrintable(now), g ? qPrintable(g->text()) : "",
                                qPrintable(t->bg()->textField("pool1.pool2.caichi1")->text()));
                    std::fflush(stdout);
                    if (now.startsWith("rs_")) ++settled;
                }
                return settled >= rounds;
            },
            rounds * 120000);
        if (settled < rounds) ++bad;
        std::printf("table %d: %d rounds settled\n", table, settled);
    }
    delete menu;
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--watch") return watch(argv[2], argc > 3 ? atoi(argv[3]) : 2);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;

    test::StreamingPeer peer;
    const QString missing = test::StreamingPeer::missing();
    const bool video = missing.isEmpty() && peer.start({QStringLiteral("live1")});
    if (!video)
        std::fprintf(stderr, "bench_table: no video (%s)\n",
                     qPrintable(missing.isEmpty() ? peer.error() : missing));

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerCardModules();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    Stage stage;
    StageView view(&stage);
    view.resize(1000, 700);
    view.show();
    auto* menu = new Menu(*mixer, {}, QStringLiteral(LT_SOURCE_DIR));
    menu->androidUrl = sim.baseUrl().toString();
    stage.root()->addChild(menu);

    if (!logInToLobby(*menu)) {
        std::fprintf(stderr, "bench_table: no lobby\n");
        return 1;
    }
    waitUntil([] { return false; }, 2000);
    const qint64 lobbyKb = statusKb("VmRSS:");

    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    if (video) menu->DianXin_D.at(1) = peer.url(QStringLiteral("live1"));
    menu->tb_id = 1;
    menu->selectLimit(1);
    if (!waitUntil([&] { return menu->currentModule() && menu->currentModule()->name() == "tb_bjl"; },
                   10000)) {
        std::fprintf(stderr, "bench_table: no table\n");
        return 1;
    }
    const Intervals answering = measureFrames(seconds * 1000);
    const qint64 tableKb = statusKb("VmRSS:");
    int pictures = 0;
    if (auto* t = qobject_cast<CardTable*>(menu->currentModule()))
        if (t->bjlVideoMC && t->bjlVideoMC->picture()) pictures = t->bjlVideoMC->picture()->frameCount();
    sim.setFault(QString(), sim::Fault::Hold);
    const Intervals holding = measureFrames(seconds * 1000);
    const int held = sim.heldCount();
    sim.clearFaults();
    sim.dropHeld();
    const qint64 peakKb = statusKb("VmHWM:");

    std::printf("memory: lobby %lld kB, baccarat table%s after %d s %lld kB (goal 122880 kB), peak %lld kB\n",
                static_cast<long long>(lobbyKb), video ? " with video" : " (no video)", seconds,
                static_cast<long long>(tableKb), static_cast<long long>(peakKb));
    printIntervals("frames at the table, simulator answering:", answering);
    printIntervals("frames at the table, every request held:", holding);
    std::printf("requests held meanwhile: %d; video pictures shown at the table: %d\n", held, pictures);
    delete menu;
    peer.stop();
    return 0;
}
