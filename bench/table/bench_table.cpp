// A baccarat table as a player sits at it, on the real clock against the in-process simulator and the
// streaming test peers:
//  1. memory (VmRSS) in the lobby and after some seconds at table 1 with its video playing
//     (goal: at most 120 MB at the table);
//  2. the interval between frames of the 12 fps clock at the table, first with the simulator answering,
//     then while it holds every request (goal: median 83 ms, none above 166 ms).
// Run: <build>/bench/table/bench_table [seconds]   (QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy)
//      <build>/bench/table/bench_table --watch http://127.0.0.1:18080/Marendel/ [rounds]: rounds at tables 1
//      and 5
//      <build>/bench/table/bench_table --leave [cycles, 10] [speed-up, 10]: memory after that many idle
//      kicks and re-entries against as many leaves by the back button after as many rounds, each in a
//      process of its own, at baccarat table 1 with a 720p stream; the simulator's rounds run that many
//      times faster (goal: within 2 MB)
//      <build>/bench/table/bench_table --seat [height, 720] [window s, 20] [warm-up s, 8] [runs, 2] [table,
//      1]: CPU of a seat (1 baccarat, 5 dragon tiger, 21 roulette, 31 sic bo) with a stream of that height
//      beside its peers in the same run: ffmpeg decoding the stream on one thread and scaling it to the
//      pane with the client's scaler (the floor; goal at a card table: 1.3x at 720p, 1.2x at 1080p, 1.6x
//      at 240p) and ffplay showing it in a window of the pane's size on one decode thread
//      <build>/bench/table/bench_table --sweep [window s, 15] [warm-up s, 5] [runs, 2] [tables..., 1 5 21
//      31]: the same at 240p, 720p and 1080p, each run interleaved (floor, tables, ffplay), then a summary
//      The seats run under X, as the player does (ffplay is left out without a display):
//        xvfb-run -a -s "-screen 0 1000x700x24" env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
//          <build>/bench/table/bench_table --sweep
//      or start Xvfb :99 -screen 0 1000x700x24 and run with DISPLAY=:99 QT_QPA_PLATFORM=xcb; ffplay gets
//      SDL_VIDEODRIVER=x11 unless it is set. Build Release, as the player runs.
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
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "sim/simulator.h"
#include "support/media/streaming_peer.h"
#include "support/stage/stagefixture.h"
#include "tables/card/screen/cardtable.h"
#include "tables/card/showpk/showpk.h"
#include "tables/roulette/screen/lpmain.h"
#include "tables/sicbo/screen/sbmain.h"
#include "utils/notices/notices.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videostream.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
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
    ClientWindow client(*mixer, base);
    Menu* menu = client.menu;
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
    return bad;
}

// Publishes a clip in a loop under every one of urls (app/name on the streaming peers); killed with the
// object.
struct Publisher {
    QProcess p;
    bool start(const QString& clip, const QStringList& urls) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(QProcess::nullDevice());
        QStringList args{"-nostdin",     "-hide_banner", "-loglevel", "error", "-re",
                         "-stream_loop", "-1",           "-i",        clip};
        for (const QString& url : urls)
            args << "-map"
                 << "0:v"
                 << "-c"
                 << "copy"
                 << "-f"
                 << "flv" << url;
        p.start(QStringLiteral("ffmpeg"), args);
        return p.waitForStarted(5000);
    }
    ~Publisher() {
        p.kill();
        p.waitForFinished(5000);
    }
};

// The simulator on a clock that runs `speed` times faster than the wall clock.
sim::SimSettings fastRounds(int speed) {
    sim::SimSettings s;
    auto wall = std::make_shared<QElapsedTimer>();
    wall->start();
    s.time = [wall, speed] { return wall->elapsed() * speed; };
    return s;
}

struct Memory {
    qint64 rssKb = 0, heapKb = 0, freeKb = 0, anonKb = 0, fileKb = 0;
};

// Resident size, heap in use, heap freed but kept by the allocator, and the resident size's anonymous
// and file-backed parts.
Memory memoryNow() {
    const struct mallinfo2 m = mallinfo2();
    return {statusKb("VmRSS:"), qint64((m.uordblks + m.hblkhd) / 1024), qint64(m.fordblks / 1024),
            statusKb("RssAnon:"), statusKb("RssFile:")};
}

// One process of the leave benchmark: cycles entries at table 1 after a first one, each left by the idle
// kick ("kick"), by the back button once the idle warning shows ("back": as many rounds) or by the back
// button a few seconds after the first picture ("short"). Prints "memory <RSS> <heap in use> <heap kept
// free> <RSS anonymous> <RSS file>" (kB) after the first cycle and after the last, then each cycle's length.
int leaveRun(const QString& mode, int cycles, int speed, const QString& app, const QString& stream) {
    sim::Simulator sim(fastRounds(speed));
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerCardModules();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    ClientWindow client(*mixer, sim.baseUrl().toString());
    Menu* menu = client.menu;
    if (!logInToLobby(*menu)) return 1;
    auto inLobby = [&] { return menu->currentModule() && menu->currentModule()->name() == "select_tb"; };
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    menu->DianXin_D.at(1) = app;
    menu->stream3 = stream;
    const int roundMs = int(sim::World::roundLengthOf(sim::Game::Baccarat) / speed);
    std::vector<double> lengths;
    Memory first;
    for (int c = 0; c <= cycles; ++c) {
        pause(1000);
        QElapsedTimer since;
        since.start();
        menu->tb_id = 1;
        menu->selectLimit(1);
        if (!waitUntil([&] { return qobject_cast<CardTable*>(menu->currentModule()); }, 10000)) return 1;
        QPointer<CardTable> t = qobject_cast<CardTable*>(menu->currentModule());
        auto back = [&] {
            auto* b = menu->find<Button>("tb_bjl.BtnOKVideoBen.bt_back");
            return b && b->click() && waitUntil(inLobby, 10000);
        };
        if (mode == "kick") {
            if (!waitUntil([&] { return !t && inLobby(); }, 12 * roundMs + 30000)) return 1;
        } else if (mode == "back") {
            if (!waitUntil([&] { return t && t->killNum() >= 4; }, 10 * roundMs + 30000)) return 1;
            pause(roundMs);
            if (!back()) return 1;
        } else {
            auto shown = [&] {
                VideoPicture* p = t && t->bjlVideoMC ? t->bjlVideoMC->picture() : nullptr;
                return p && p->frameCount() > 0;
            };
            if (!waitUntil(shown, 20000)) return 1;
            pause(3000);
            if (!back()) return 1;
        }
        lengths.push_back(since.elapsed() / 1000.0);
        if (c == 0) {
            pause(2000);
            first = memoryNow();
        }
    }
    pause(2000);
    const Memory last = memoryNow();
    for (const Memory& m : {first, last})
        std::printf("memory %lld %lld %lld %lld %lld\n", static_cast<long long>(m.rssKb),
                    static_cast<long long>(m.heapKb), static_cast<long long>(m.freeKb),
                    static_cast<long long>(m.anonKb), static_cast<long long>(m.fileKb));
    std::printf("cycles");
    for (double l : lengths) std::printf(" %.1f", l);
    std::printf("\n");
    std::fflush(stdout);
    // Under heaptrack, what is still held shows as not freed.
    if (qEnvironmentVariableIsSet("LT_BENCH_HOLD")) _exit(0);
    return 0;
}

int leave(const char* self, int cycles, int speed) {
    if (const QString why = test::StreamingPeer::missing(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_table: %s\n", qPrintable(why));
        return 2;
    }
    test::StreamingPeer peer;
    if (!peer.start({QStringLiteral("live1")})) {
        std::fprintf(stderr, "bench_table: no streaming peers:\n%s\n", qPrintable(peer.error()));
        return 1;
    }
    const QString clip = makeClip(QStringLiteral(LT_BINARY_DIR "/bench/table"), QSize(1280, 720));
    if (clip.isEmpty()) return 1;
    Publisher pub;
    if (!pub.start(clip, {peer.url(QStringLiteral("live1")) + QStringLiteral("/table720")})) return 1;
    pause(2000);
    std::printf(
        "%d cycles after a first one at baccarat table 1 with a 720p stream, rounds %dx faster (kB)\n",
        cycles, speed);
    std::printf("  %-44s %9s %9s %9s %9s %9s %9s %9s  %s\n", "", "RSS 1st", "heap 1st", "RSS", "heap",
                "kept free", "RSS anon", "RSS file", "load");
    const QStringList modes = qEnvironmentVariableIsSet("LT_BENCH_MODES")
                                  ? qEnvironmentVariable("LT_BENCH_MODES").split(',')
                                  : QStringList{"short", "back", "kick"};
    QHash<QString, Memory> after;
    for (const QString& mode : modes) {
        QStringList args{
            QString::fromLocal8Bit(self), "--leave-run",          mode,
            QString::number(cycles),      QString::number(speed), peer.url(QStringLiteral("live1")),
            QStringLiteral("table720")};
        // LT_BENCH_WRAP: a command each run goes under ("heaptrack -o /tmp/leave"), with "-<mode>" appended.
        QStringList wrap = qEnvironmentVariable("LT_BENCH_WRAP").split(' ', Qt::SkipEmptyParts);
        if (!wrap.isEmpty()) wrap.last() += "-" + mode;
        args = wrap + args;
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(args.takeFirst(), args);
        run.waitForFinished(-1);
        const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
        QList<QStringList> mem;
        for (const QString& line : out.split('\n'))
            if (line.startsWith(QStringLiteral("memory "))) mem << line.mid(7).split(' ');
        if (run.exitCode() != 0 || mem.size() != 2 || mem[1].size() != 5) {
            std::fprintf(stderr, "bench_table: the %s run failed (%d):\n%s\n", qPrintable(mode),
                         run.exitCode(), qPrintable(out));
            return 1;
        }
        const char* what = mode == "kick"   ? "left by the idle kick"
                           : mode == "back" ? "left by the back button, as many rounds"
                                            : "left by the back button after 3 s of video";
        std::printf("  %-44s %9s %9s %9s %9s %9s %9s %9s  %s\n", what, qPrintable(mem[0][0]),
                    qPrintable(mem[0][1]), qPrintable(mem[1][0]), qPrintable(mem[1][1]),
                    qPrintable(mem[1][2]), qPrintable(mem[1][3]), qPrintable(mem[1][4]),
                    qPrintable(loadAverage()));
        std::printf("    cycles (s): %s\n",
                    qPrintable(out.section(QStringLiteral("cycles"), 1).section('\n', 0, 0).trimmed()));
        after[mode] = {mem[1][0].toLongLong(), mem[1][1].toLongLong(), mem[1][2].toLongLong(),
                       mem[1][3].toLongLong(), mem[1][4].toLongLong()};
    }
    for (const char* peerMode : {"back", "short"})
        if (after.contains("kick") && after.contains(peerMode))
            std::printf(
                "kick - %s after %d cycles: RSS %+lld kB (anonymous %+lld, file %+lld), heap in use %+lld kB "
                "(goal within 2048 kB)\n",
                peerMode, cycles, static_cast<long long>(after["kick"].rssKb - after[peerMode].rssKb),
                static_cast<long long>(after["kick"].anonKb - after[peerMode].anonKb),
                static_cast<long long>(after["kick"].fileKb - after[peerMode].fileKb),
                static_cast<long long>(after["kick"].heapKb - after[peerMode].heapKb));
    return 0;
}

// A video feed a table plays: its stream on the peers and the picture it is scaled to. The close-up is
// the 240p clip at every height.
struct Feed {
    QString stream;
    QSize pane;
    bool closeUp = false;
    // Feeds the peers decode alike (the same clip to the same size) are measured once.
    bool samePeerWork(const Feed& o) const { return pane == o.pane && closeUp == o.closeUp; }
};

// A table the seat benchmark sits at: its feeds, whether they play on one connection (through the
// relay) and its main picture on the screen.
struct SeatTable {
    int id = 0;
    const char* game = "";
    QList<Feed> feeds;
    bool oneConnection = false;
    bool card = false;  // the goals are a card table's
    std::function<VideoPicture*(ScreenModule*)> picture;
};

const QList<SeatTable>& seatTables() {
    static const auto cardPicture = [](ScreenModule* m) -> VideoPicture* {
        auto* t = qobject_cast<CardTable*>(m);
        return t && t->bjlVideoMC ? t->bjlVideoMC->picture() : nullptr;
    };
    static const QList<SeatTable> all{
        {1, "baccarat", {{"myvideo3", {800, 480}}}, false, true, cardPicture},
        {5, "dragon tiger", {{"myvideo3", {800, 480}}}, false, true, cardPicture},
        {21,
         "roulette",
         {{"myvideo", {800, 370}}},
         false,
         false,
         [](ScreenModule* m) -> VideoPicture* {
             auto* t = qobject_cast<LP_Main*>(m);
             return t && t->bigVideo ? t->bigVideo->picture() : nullptr;
         }},
        {31,
         "sic bo",
         {{"myvideo1", {800, 480}}, {"myvideo5", BJLVideoMC::kCloseUpSize, true}},
         true,
         false,
         [](ScreenModule* m) -> VideoPicture* {
             auto* t = qobject_cast<SB_Main*>(m);
             return t && t->bjlVideoMC ? t->bjlVideoMC->picture() : nullptr;
         }},
    };
    return all;
}

const SeatTable* seatTable(int id) {
    for (const SeatTable& t : seatTables())
        if (t.id == id) return &t;
    return nullptr;
}

// The goal of a seat at a card table, as client / floor, at a stream height; 0 for none.
double seatGoal(const SeatTable& t, int height) {
    if (!t.card) return 0;
    return height == 240 ? 1.6 : height == 720 ? 1.3 : height == 1080 ? 1.2 : 0;
}

QString goalText(double goal) {
    return goal > 0 ? QString::number(goal, 'f', 1) + "x" : QStringLiteral("none");
}

// The median; with an even count, the mean of the two middle values. 0 for none.
double median(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Percent of a core a program takes over window seconds after warm seconds; -1 when it does not run
// through them.
double peerCpu(const QString& program, const QStringList& args, const QProcessEnvironment& env, int warm,
               int window) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForStarted(5000)) return -1;
    const QString stat = QStringLiteral("/proc/%1/stat").arg(p.processId());
    pause(warm * 1000);
    const double c0 = statCpu(stat);
    QElapsedTimer t;
    t.start();
    pause(window * 1000);
    const double cpu = statCpu(stat) - c0;
    const double wall = t.elapsed() / 1000.0;
    const bool ran = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished(5000);
    return ran ? 100 * cpu / wall : -1;
}

// The floor: ffmpeg decoding the stream on one thread and scaling it to the pane with the client's
// scaler and pixel format.
double floorCpu(const QString& url, QSize pane, int warm, int window) {
    return peerCpu(QStringLiteral("ffmpeg"),
                   {"-nostdin",
                    "-hide_banner",
                    "-loglevel",
                    "error",
                    "-threads",
                    "1",
                    "-i",
                    url,
                    "-fps_mode",
                    "passthrough",
                    "-filter_threads",
                    "1",
                    "-sws_flags",
                    "fast_bilinear",
                    "-vf",
                    QStringLiteral("scale=%1:%2").arg(pane.width()).arg(pane.height()),
                    "-pix_fmt",
                    "bgra",
                    "-f",
                    "null",
                    "-"},
                   QProcessEnvironment::systemEnvironment(), warm, window);
}

// ffplay showing the stream in a window of the pane's size on the same display, one decode thread, no
// sound; -1 without a display.
double ffplayCpu(const QString& url, QSize pane, int warm, int window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("SDL_VIDEODRIVER")))
        env.insert(QStringLiteral("SDL_VIDEODRIVER"), "x11");
    return peerCpu(QStringLiteral("ffplay"),
                   {"-hide_banner", "-loglevel", "error", "-an", "-threads", "1", "-filter_threads", "1",
                    "-x", QString::number(pane.width()), "-y", QString::number(pane.height()),
                    "-window_title", "bench_table ffplay", url},
                   env, warm, window);
}

// lt-relay in a process of its own, so that its work is not counted as the client's.
struct RelayProcess {
    QProcess p;
    QString base;  // "rtmp://127.0.0.1:<port>/" once it listens
    bool start(const QString& upstream) {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(LT_BINARY_DIR "/tools/streaming/lt-relay"),
                {"--port", "0", "--upstream", upstream});
        if (!p.waitForStarted(5000)) return false;
        QByteArray out;
        waitUntil(
            [&] {
                out += p.readAllStandardOutput();
                const qsizetype at = out.indexOf("rtmp://");
                if (at >= 0 && out.indexOf(' ', at) > at)
                    base = QString::fromLatin1(out.mid(at, out.indexOf(' ', at) - at));
                return !base.isEmpty() || p.state() != QProcess::Running;
            },
            5000);
        return !base.isEmpty();
    }
    ~RelayProcess() {
        p.kill();
        p.waitForFinished(5000);
    }
};

struct ClientFigure {
    double pct = -1;  // % of a core, -1 when the seat was not taken
    double rate = 0;  // main pictures shown a second
};

// LT_BENCH_DUMP: the drawn items over the pane and what Qt's paint walks when only the pane is painted.
void dumpPane(Stage& stage, const QRectF& pane) {
    for (QGraphicsItem* i : stage.items(pane, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
        if (isShown(i) && !(i->flags() & QGraphicsItem::ItemHasNoContents)) {
            QString path;
            for (QGraphicsItem* a = i; a; a = a->parentItem())
                if (auto* o = a->toGraphicsObject()) path = o->objectName() + "." + path;
            const QRectF b = i->sceneBoundingRect();
            auto* c = qobject_cast<Clip*>(i->toGraphicsObject());
            std::printf(
                "    over pane: %-60s %s %s cache %d shapes %d\n", qPrintable(path.left(60)),
                i->toGraphicsObject() ? i->toGraphicsObject()->metaObject()->className() : "-",
                qPrintable(
                    QStringLiteral("%1,%2 %3x%4").arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())),
                int(i->cacheMode()), c ? c->shapeCount() : -1);
        }
    std::function<int(QGraphicsItem*)> walked = [&](QGraphicsItem* i) {
        if (!i->isVisible() || i->opacity() == 0) return 0;
        if (!(i->flags() & QGraphicsItem::ItemHasNoContents) && !i->sceneBoundingRect().intersects(pane) &&
            (i->childItems().isEmpty() || (i->flags() & QGraphicsItem::ItemClipsChildrenToShape)))
            return 1;
        int k = 1;
        for (QGraphicsItem* c : i->childItems()) k += walked(c);
        return k;
    };
    std::printf("  a paint of the pane walks %d items\n", walked(stage.root()));
    std::function<void(QGraphicsItem*, int)> big = [&](QGraphicsItem* i, int depth) {
        for (QGraphicsItem* c : i->childItems())
            if (const int k = walked(c); k >= 20) {
                std::printf("    %*s%s: %d\n", depth * 2, "", qPrintable(c->toGraphicsObject()->objectName()),
                            k);
                if (depth < 5) big(c, depth + 1);
            }
    };
    big(stage.root(), 0);
}

// The whole client in this process, on the simulator's own rounds, logged in afresh and seated at the
// table with its video at address; CPU over window seconds after warm seconds there.
ClientFigure clientAt(const SeatTable& table, int height, sim::Simulator& sim, Mixer& mixer,
                      const QString& address, int warm, int window) {
    ClientFigure r;
    const TableRow* row = tableRow(table.id);
    if (!row) return r;
    ClientWindow client(mixer, sim.baseUrl().toString());
    Menu* menu = client.menu;
    if (!logInToLobby(*menu)) return r;
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    menu->DianXin_D.at(table.id) = address;
    if (row->hasSecondLine) menu->DianXin_X.at(table.id) = address;
    menu->tb_id = table.id;
    menu->selectLimit(row->limitBase + 1);
    auto here = [&] { return menu->currentModule() && menu->currentModule()->name() == row->module; };
    if (!waitUntil(here, 10000)) return r;
    ScreenModule* screen = menu->currentModule();
    pause(warm * 1000);
    // LT_BENCH_PNG=<file>.png: the window as the player sees it, saved as <file>-<table>-<height>p.png.
    if (QString png = qEnvironmentVariable("LT_BENCH_PNG"); !png.isEmpty())
        client.view.grab().save(
            png.replace(QLatin1String(".png"), QStringLiteral("-%1-%2p.png").arg(table.id).arg(height)));
    // LT_BENCH_DUMP: what a paint walks and what paints from device pictures.
    if (qEnvironmentVariableIsSet("LT_BENCH_DUMP")) {
        std::function<int(QGraphicsItem*)> shown = [&](QGraphicsItem* i) {
            if (!i->isVisible()) return 0;
            int k = 1;
            for (QGraphicsItem* c : i->childItems()) k += shown(c);
            return k;
        };
        qint64 bytes = 0;
        int cached = 0;
        for (QGraphicsItem* i : client.stage.items())
            if (i->cacheMode() != QGraphicsItem::NoCache && isShown(i)) {
                const QRectF b = i->sceneBoundingRect() & Stage::designRect();
                bytes += qint64(b.width() + 1) * qint64(b.height() + 1) * 4;
                ++cached;
            }
        std::printf("  items shown %d of %d; %d painted from device pictures (%lld kB)\n",
                    shown(client.stage.root()), int(client.stage.items().size()), cached,
                    static_cast<long long>(bytes / 1024));
        QList<QGraphicsItem*> tops = screen->childItems();
        for (QGraphicsItem* c : screen->childItems()) tops += c->childItems();
        for (QGraphicsItem* top : tops)
            if (auto* c = qobject_cast<Clip*>(top->toGraphicsObject()); c && shown(c) > 50)
                std::printf("    %s: %d shown, %s\n", qPrintable(c->name()), shown(c),
                            c->flags() & QGraphicsItem::ItemClipsChildrenToShape ? "clipped" : "not clipped");
    }
    QPointer<VideoPicture> pic = table.picture(screen);
    const bool dump = qEnvironmentVariableIsSet("LT_BENCH_DUMP");
    if (dump && pic) dumpPane(client.stage, pic->sceneBoundingRect());
    test::PaintCounter counter;
    if (dump) client.view.viewport()->installEventFilter(&counter);
    const int p0 = pic ? pic->frameCount() : 0;
    const double c0 = processCpu();
    QElapsedTimer w;
    w.start();
    pause(window * 1000);
    const double wall = w.elapsed() / 1000.0;
    if (dump)
        std::printf("  paints %.1f/s, %.0f kpx each\n", counter.paints / wall,
                    counter.paints ? counter.area / 1000.0 / counter.paints : 0.0);
    r.pct = 100 * (processCpu() - c0) / wall;
    if (!here()) return {};  // the table was left
    if (pic && pic == table.picture(screen)) r.rate = (pic->frameCount() - p0) / wall;
    return r;
}

// One table at one height over the runs.
struct SeatRow {
    const SeatTable* table = nullptr;
    int height = 0;
    QList<double> client, floor, ffplay, toFloor, toFfplay;
    QString load;
};

QString pct(double v) { return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 1); }

QString ratio(double v) { return v <= 0 ? QStringLiteral("-") : QString::number(v, 'f', 2) + "x"; }

// The seats at the tables with a stream of each height, runs times, each run interleaved: the floor of
// each distinct feed, the client at each table, ffplay on each distinct feed. Prints every figure as it
// comes and then the summary.
int seatSweep(const QList<int>& heights, int window, int warm, int runs, const QList<int>& tableIds) {
    QList<const SeatTable*> tables;
    for (int id : tableIds) {
        const SeatTable* t = seatTable(id);
        if (!t) {
            std::fprintf(stderr, "bench_table: no seat at table %d (1, 5, 21, 31)\n", id);
            return 2;
        }
        tables << t;
    }
    if (const QString why = test::StreamingPeer::missing(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_table: %s\n", qPrintable(why));
        return 2;
    }
    QApplication::setFont(QFont(kDefaultFontFamily));
    const QString app = QStringLiteral("seat");
    qputenv("LT_STREAM_BARE_APPS", app.toLatin1());
    test::StreamingPeer peer;
    if (!peer.start({QStringLiteral("live1")})) {
        std::fprintf(stderr, "bench_table: no streaming peers:\n%s\n", qPrintable(peer.error()));
        return 1;
    }
    std::optional<RelayProcess> relay;
    if (std::any_of(tables.begin(), tables.end(), [](const SeatTable* t) { return t->oneConnection; })) {
        relay.emplace();
        if (!relay->start(peer.baseUrl())) {
            std::fprintf(stderr, "bench_table: the stream relay did not start\n");
            return 1;
        }
    }
    // The distinct feeds the peers decode, each with the first stream that carries it.
    QList<Feed> feeds;
    for (const SeatTable* t : tables)
        for (const Feed& f : t->feeds)
            if (std::none_of(feeds.begin(), feeds.end(), [&](const Feed& g) { return g.samePeerWork(f); }))
                feeds << f;
    auto feedIndex = [&](const Feed& f) {
        return int(
            std::find_if(feeds.begin(), feeds.end(), [&](const Feed& g) { return g.samePeerWork(f); }) -
            feeds.begin());
    };

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerCardModules();
    registerRouletteModule();
    registerSicBoModule();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    const bool x = QGuiApplication::platformName() == QLatin1String("xcb");
    std::printf("seats, platform %s%s; %% of a core over %d s after %d s, %d run(s) a height; load %s\n",
                qPrintable(QGuiApplication::platformName()), x ? "" : " (not under X: ffplay not run)",
                window, warm, runs, qPrintable(loadAverage()));
    std::printf(
        "  floor: ffmpeg -threads 1, fast_bilinear to the pane, bgra, -f null; ffplay: a window of the "
        "pane's size, -an -threads 1; sic bo's close-up is the 240p clip at every height\n");
    std::fflush(stdout);

    QList<SeatRow> rows;
    for (int height : heights) {
        const QString clip =
            makeClip(QStringLiteral(LT_BINARY_DIR "/bench/table"), QSize(height * 16 / 9 / 2 * 2, height));
        const bool closeUps =
            std::any_of(feeds.begin(), feeds.end(), [](const Feed& f) { return f.closeUp; });
        const QString closeUpClip =
            closeUps ? makeClip(QStringLiteral(LT_BINARY_DIR "/bench/table"), QSize(426, 240)) : QString();
        if (clip.isEmpty() || (closeUps && closeUpClip.isEmpty())) return 1;
        QStringList mainUrls, closeUpUrls;
        for (const SeatTable* t : tables)
            for (const Feed& f : t->feeds) {
                QStringList& urls = f.closeUp ? closeUpUrls : mainUrls;
                const QString url = peer.url(app) + "/" + f.stream;
                if (!urls.contains(url)) urls << url;
            }
        Publisher mainPub, closeUpPub;
        if (!mainPub.start(clip, mainUrls) || (closeUps && !closeUpPub.start(closeUpClip, closeUpUrls)))
            return 1;
        pause(2000);
        QList<SeatRow> here;
        for (const SeatTable* t : tables) {
            here << SeatRow{};
            here.last().table = t;
            here.last().height = height;
        }
        auto peerLine = [](const QString& what, const Feed& f, double value) {
            std::printf(
                "  %-52s %7s %%  %12s  load %s\n",
                qPrintable(what.arg(f.pane.width()).arg(f.pane.height()).arg(f.closeUp ? ", close-up" : "")),
                qPrintable(pct(value)), "", qPrintable(loadAverage()));
            std::fflush(stdout);
        };
        for (int r = 0; r < runs; ++r) {
            std::printf("%dp, run %d of %d\n", height, r + 1, runs);
            QList<double> floors, ffplays;
            for (const Feed& f : feeds) {
                floors << floorCpu(peer.url(app) + "/" + f.stream, f.pane, warm, window);
                peerLine(QStringLiteral("floor, ffmpeg to %1x%2%3"), f, floors.last());
            }
            QList<ClientFigure> clients;
            for (const SeatTable* t : tables) {
                const QString address = (t->oneConnection && relay ? relay->base : peer.baseUrl()) + app;
                clients << clientAt(*t, height, sim, *mixer, address, warm, window);
                std::printf("  %-52s %7s %%  %5.1f pics/s  load %s\n",
                            qPrintable(QStringLiteral("client at table %1 (%2)").arg(t->id).arg(t->game)),
                            qPrintable(pct(clients.last().pct)), clients.last().rate,
                            qPrintable(loadAverage()));
                std::fflush(stdout);
            }
            for (const Feed& f : feeds) {
                ffplays << ffplayCpu(peer.url(app) + "/" + f.stream, f.pane, warm, window);
                peerLine(QStringLiteral("ffplay, %1x%2 window%3"), f, ffplays.last());
            }
            for (int i = 0; i < tables.size(); ++i) {
                // A table's peers do the work of all its feeds.
                double floor = 0, ffplay = 0;
                for (const Feed& f : tables[i]->feeds) {
                    const int k = feedIndex(f);
                    floor = floor < 0 || floors[k] < 0 ? -1 : floor + floors[k];
                    ffplay = ffplay < 0 || ffplays[k] < 0 ? -1 : ffplay + ffplays[k];
                }
                SeatRow& row = here[i];
                const double c = clients[i].pct;
                if (c >= 0) row.client << c;
                if (floor >= 0) row.floor << floor;
                if (ffplay >= 0) row.ffplay << ffplay;
                if (c >= 0 && floor > 0) row.toFloor << c / floor;
                if (c >= 0 && ffplay > 0) row.toFfplay << c / ffplay;
                row.load = loadAverage();
                std::printf("  table %-2d client / floor %s, client / ffplay %s\n", tables[i]->id,
                            qPrintable(ratio(c >= 0 && floor > 0 ? c / floor : 0)),
                            qPrintable(ratio(c >= 0 && ffplay > 0 ? c / ffplay : 0)));
            }
            std::fflush(stdout);
        }
        rows += here;
    }

    std::printf("\nsummary (medians over the runs; with an even count the mean of the two middle ones)\n");
    std::printf("  %-18s %6s %9s %8s %9s %13s %14s %5s  %s\n", "table", "height", "client %", "floor %",
                "ffplay %", "client/floor", "client/ffplay", "goal", "load");
    for (const SeatRow& r : rows)
        std::printf("  %-18s %5dp %9s %8s %9s %13s %14s %5s  %s\n",
                    qPrintable(QStringLiteral("%1 %2").arg(r.table->id).arg(r.table->game)), r.height,
                    qPrintable(r.client.isEmpty() ? "-" : pct(median(r.client))),
                    qPrintable(r.floor.isEmpty() ? "-" : pct(median(r.floor))),
                    qPrintable(r.ffplay.isEmpty() ? "-" : pct(median(r.ffplay))),
                    qPrintable(ratio(median(r.toFloor))), qPrintable(ratio(median(r.toFfplay))),
                    qPrintable(goalText(seatGoal(*r.table, r.height))), qPrintable(r.load));
    for (const SeatRow& r : rows) {
        std::printf("  table %d at %dp, client / floor of the runs:", r.table->id, r.height);
        for (double v : r.toFloor) std::printf(" %.2f", v);
        std::printf("; client / ffplay:");
        for (double v : r.toFfplay) std::printf(" %.2f", v);
        std::printf("\n");
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--watch") return watch(argv[2], argc > 3 ? atoi(argv[3]) : 2);
    auto arg = [&](int i, int otherwise) { return argc > i ? atoi(argv[i]) : otherwise; };
    if (argc > 1 && QByteArray(argv[1]) == "--seat")
        return seatSweep({arg(2, 720)}, arg(3, 20), arg(4, 8), std::max(1, arg(5, 2)), {arg(6, 1)});
    if (argc > 1 && QByteArray(argv[1]) == "--sweep") {
        QList<int> tables;
        for (int i = 5; i < argc; ++i) tables << atoi(argv[i]);
        if (tables.isEmpty()) tables = {1, 5, 21, 31};
        return seatSweep({240, 720, 1080}, arg(2, 15), arg(3, 5), std::max(1, arg(4, 2)), tables);
    }
    if (argc > 1 && QByteArray(argv[1]) == "--leave")
        return leave(argv[0], argc > 2 ? std::max(1, atoi(argv[2])) : 10,
                     argc > 3 ? std::max(1, atoi(argv[3])) : 10);
    if (argc > 6 && QByteArray(argv[1]) == "--leave-run")
        return leaveRun(argv[2], atoi(argv[3]), std::max(1, atoi(argv[4])), argv[5], argv[6]);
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
    ClientWindow client(*mixer, sim.baseUrl().toString());
    Menu* menu = client.menu;

    if (!logInToLobby(*menu)) {
        std::fprintf(stderr, "bench_table: no lobby\n");
        return 1;
    }
    pause(2000);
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
    delete menu;  // before the streaming peers go
    peer.stop();
    return 0;
}
