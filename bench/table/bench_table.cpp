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
//      1]: CPU of a seat at a card table (1 baccarat, 5 dragon tiger) with a stream of that height beside
//      ffmpeg decoding it on one thread and scaling it to the pane with the client's scaler (goal: 1.3x at
//      720p); run it under Xvfb (QT_QPA_PLATFORM=xcb)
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

// A 25 fps H.264 test stream of that size (a keyframe every 2 s), made once under the build tree.
QString makeClip(QSize size) {
    const QString dir = QStringLiteral(LT_BINARY_DIR "/bench/table");
    QDir().mkpath(dir);
    const QString path = QStringLiteral("%1/table-%2x%3.flv").arg(dir).arg(size.width()).arg(size.height());
    if (QFileInfo::exists(path)) return path;
    QProcess ff;
    ff.setProcessChannelMode(QProcess::MergedChannels);
    ff.start(QStringLiteral("ffmpeg"),
             {"-nostdin",
              "-hide_banner",
              "-loglevel",
              "error",
              "-y",
              "-f",
              "lavfi",
              "-i",
              QStringLiteral("testsrc2=s=%1x%2:r=25").arg(size.width()).arg(size.height()),
              "-t",
              "20",
              "-c:v",
              "libx264",
              "-preset",
              "veryfast",
              "-tune",
              "zerolatency",
              "-profile:v",
              "main",
              "-g",
              "50",
              "-pix_fmt",
              "yuv420p",
              "-an",
              "-f",
              "flv",
              path + ".part"});
    if (!ff.waitForFinished(300000) || ff.exitCode() != 0) {
        std::fprintf(stderr, "bench_table: cannot make %s:\n%s\n", qPrintable(path),
                     ff.readAll().constData());
        return {};
    }
    QFile::rename(path + ".part", path);
    return path;
}

// Publishes a clip in a loop as app/name on the streaming peers; killed with the object.
struct Publisher {
    QProcess p;
    bool start(const QString& clip, const QString& url) {
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-loglevel", "error", "-re",
                                           "-stream_loop", "-1", "-i", clip, "-c", "copy", "-f", "flv", url});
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
    qint64 rssKb = 0, heapKb = 0, freeKb = 0;
};

// Resident size, heap in use, and heap freed but kept by the allocator.
Memory memoryNow() {
    const struct mallinfo2 m = mallinfo2();
    return {statusKb("VmRSS:"), qint64((m.uordblks + m.hblkhd) / 1024), qint64(m.fordblks / 1024)};
}

// One process of the leave benchmark: cycles entries at table 1 after a first one, each left by the idle
// kick ("kick"), by the back button once the idle warning shows ("back": as many rounds) or by the back
// button a few seconds after the first picture ("short"). Prints "memory <RSS> <heap in use> <heap kept
// free>" (kB) after the first cycle and after the last, then each cycle's length.
int leaveRun(const QString& mode, int cycles, int speed, const QString& app, const QString& stream) {
    sim::Simulator sim(fastRounds(speed));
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
    Logintest* form = menu->loginForm();
    form->txtUsername->setText("demo1");
    form->txtPwd->setText("demo1");
    form->btnLogin->click();
    auto inLobby = [&] { return menu->currentModule() && menu->currentModule()->name() == "select_tb"; };
    if (!waitUntil(inLobby, 10000)) return 1;
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
    menu->DianXin_D.at(1) = app;
    menu->stream3 = stream;
    const int roundMs = int(sim::World::roundLengthOf(sim::Game::Baccarat) / speed);
    std::vector<double> lengths;
    Memory first;
    auto pause = [](int ms) { waitUntil([] { return false; }, ms); };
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
        std::printf("memory %lld %lld %lld\n", static_cast<long long>(m.rssKb),
                    static_cast<long long>(m.heapKb), static_cast<long long>(m.freeKb));
    std::printf("cycles");
    for (double l : lengths) std::printf(" %.1f", l);
    std::printf("\n");
    std::fflush(stdout);
    // Under heaptrack, what is still held shows as not freed.
    if (qEnvironmentVariableIsSet("LT_BENCH_HOLD")) _exit(0);
    delete menu;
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
    const QString clip = makeClip(QSize(1280, 720));
    if (clip.isEmpty()) return 1;
    Publisher pub;
    if (!pub.start(clip, peer.url(QStringLiteral("live1")) + QStringLiteral("/table720"))) return 1;
    waitUntil([] { return false; }, 2000);
    std::printf(
        "%d cycles after a first one at baccarat table 1 with a 720p stream, rounds %dx faster (kB)\n",
        cycles, speed);
    std::printf("  %-44s %9s %9s %9s %9s %9s  %s\n", "", "RSS 1st", "heap 1st", "RSS", "heap", "kept free",
                "load");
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
        if (run.exitCode() != 0 || mem.size() != 2 || mem[1].size() != 3) {
            std::fprintf(stderr, "bench_table: the %s run failed (%d):\n%s\n", qPrintable(mode),
                         run.exitCode(), qPrintable(out));
            return 1;
        }
        const char* what = mode == "kick"   ? "left by the idle kick"
                           : mode == "back" ? "left by the back button, as many rounds"
                                            : "left by the back button after 3 s of video";
        std::printf("  %-44s %9s %9s %9s %9s %9s  %s\n", what, qPrintable(mem[0][0]), qPrintable(mem[0][1]),
                    qPrintable(mem[1][0]), qPrintable(mem[1][1]), qPrintable(mem[1][2]),
                    qPrintable(loadAverage()));
        std::printf("    cycles (s): %s\n",
                    qPrintable(out.section(QStringLiteral("cycles"), 1).section('\n', 0, 0).trimmed()));
        after[mode] = {mem[1][0].toLongLong(), mem[1][1].toLongLong(), mem[1][2].toLongLong()};
    }
    for (const char* peerMode : {"back", "short"})
        if (after.contains("kick") && after.contains(peerMode))
            std::printf(
                "kick - %s after %d cycles: RSS %+lld kB, heap in use %+lld kB (goal within 2048 kB)\n",
                peerMode, cycles, static_cast<long long>(after["kick"].rssKb - after[peerMode].rssKb),
                static_cast<long long>(after["kick"].heapKb - after[peerMode].heapKb));
    return 0;
}

// The floor: ffmpeg decoding the stream on one thread and scaling it to the pane with the client's
// scaler and pixel format. Percent of a core over the window after warm seconds.
double floorCpu(const QString& url, int warm, int window) {
    QProcess ff;
    ff.setProcessChannelMode(QProcess::MergedChannels);
    ff.setStandardOutputFile(QProcess::nullDevice());
    ff.start(QStringLiteral("ffmpeg"), {"-nostdin",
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
                                        "scale=800:480",
                                        "-pix_fmt",
                                        "bgra",
                                        "-f",
                                        "null",
                                        "-"});
    if (!ff.waitForStarted(5000)) return -1;
    waitUntil([] { return false; }, warm * 1000);
    const double c0 = statCpu(QStringLiteral("/proc/%1/stat").arg(ff.processId()));
    QElapsedTimer t;
    t.start();
    waitUntil([] { return false; }, window * 1000);
    const double cpu = statCpu(QStringLiteral("/proc/%1/stat").arg(ff.processId())) - c0;
    const double wall = t.elapsed() / 1000.0;
    ff.kill();
    ff.waitForFinished(5000);
    return 100 * cpu / wall;
}

// --seat: the player's seat at a card table (the whole client in this process, on the simulator's
// own rounds) with a stream of that height, against the floor, runs times interleaved.
int seat(int height, int window, int warm, int runs, int table) {
    if (const QString why = test::StreamingPeer::missing(); !why.isEmpty()) {
        std::fprintf(stderr, "bench_table: %s\n", qPrintable(why));
        return 2;
    }
    QApplication::setFont(QFont(kDefaultFontFamily));
    test::StreamingPeer peer;
    if (!peer.start({QStringLiteral("live1")})) {
        std::fprintf(stderr, "bench_table: no streaming peers:\n%s\n", qPrintable(peer.error()));
        return 1;
    }
    const QSize size(height * 16 / 9, height);
    const QString clip = makeClip(size);
    if (clip.isEmpty()) return 1;
    const QString name = QStringLiteral("table%1").arg(height);
    Publisher pub;
    if (!pub.start(clip, peer.url(QStringLiteral("live1")) + "/" + name)) return 1;
    waitUntil([] { return false; }, 2000);

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerCardModules();
    registerPlaceholders(carriedModules());
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    std::printf("seat at table %d, %dp stream, platform %s; %% of a core over %d s after %d s\n", table,
                height, qPrintable(QGuiApplication::platformName()), window, warm);
    std::printf("  %-44s %8s %8s  %s\n", "", "% core", "pics/s", "load");
    QList<double> ratios;
    for (int r = 0; r < runs; ++r) {
        double clientPct = 0, rate = 0;
        {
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
            if (!waitUntil(
                    [&] { return menu->currentModule() && menu->currentModule()->name() == "select_tb"; },
                    10000))
                return 1;
            for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;
            menu->DianXin_D.at(table) = peer.url(QStringLiteral("live1"));
            menu->stream3 = name;
            menu->tb_id = table;
            menu->selectLimit(1);
            if (!waitUntil([&] { return qobject_cast<CardTable*>(menu->currentModule()); }, 10000)) return 1;
            auto* t = qobject_cast<CardTable*>(menu->currentModule());
            waitUntil([] { return false; }, warm * 1000);
            // LT_BENCH_PNG: the window as the player sees it, saved there.
            if (const QString png = qEnvironmentVariable("LT_BENCH_PNG"); !png.isEmpty())
                view.grab().save(png);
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
                for (QGraphicsItem* i : stage.items())
                    if (i->cacheMode() != QGraphicsItem::NoCache && isShown(i)) {
                        const QRectF b = i->sceneBoundingRect() & Stage::designRect();
                        bytes += qint64(b.width() + 1) * qint64(b.height() + 1) * 4;
                        ++cached;
                    }
                std::printf("  items shown %d of %d; %d painted from device pictures (%lld kB)\n",
                            shown(stage.root()), int(stage.items().size()), cached,
                            static_cast<long long>(bytes / 1024));
                for (QGraphicsItem* top : t->bg()->childItems() + t->childItems())
                    if (auto* c = qobject_cast<Clip*>(top->toGraphicsObject()); c && shown(c) > 50)
                        std::printf(
                            "    %s: %d shown, %s\n", qPrintable(c->name()), shown(c),
                            c->flags() & QGraphicsItem::ItemClipsChildrenToShape ? "clipped" : "not clipped");
            }
            VideoPicture* pic = t->bjlVideoMC ? t->bjlVideoMC->picture() : nullptr;
            if (qEnvironmentVariableIsSet("LT_BENCH_DUMP") && pic) {
                const QRectF pane = pic->sceneBoundingRect();
                for (QGraphicsItem* i :
                     stage.items(pane, Qt::IntersectsItemBoundingRect, Qt::DescendingOrder))
                    if (isShown(i) && !(i->flags() & QGraphicsItem::ItemHasNoContents)) {
                        QString path;
                        for (QGraphicsItem* a = i; a; a = a->parentItem())
                            if (auto* o = a->toGraphicsObject()) path = o->objectName() + "." + path;
                        std::printf(
                            "    over pane: %-60s %s %s cache %d shapes %d\n", qPrintable(path.left(60)),
                            i->toGraphicsObject() ? i->toGraphicsObject()->metaObject()->className() : "-",
                            qPrintable(QStringLiteral("%1,%2 %3x%4")
                                           .arg(i->sceneBoundingRect().x())
                                           .arg(i->sceneBoundingRect().y())
                                           .arg(i->sceneBoundingRect().width())
                                           .arg(i->sceneBoundingRect().height())),
                            int(i->cacheMode()),
                            qobject_cast<Clip*>(i->toGraphicsObject())
                                ? qobject_cast<Clip*>(i->toGraphicsObject())->shapeCount()
                                : -1);
                    }
            }
            if (qEnvironmentVariableIsSet("LT_BENCH_DUMP") && pic) {
                // What Qt's paint walks when only the pane is painted.
                const QRectF pane = pic->sceneBoundingRect();
                std::function<int(QGraphicsItem*)> walked = [&](QGraphicsItem* i) {
                    if (!i->isVisible() || i->opacity() == 0) return 0;
                    if (!(i->flags() & QGraphicsItem::ItemHasNoContents) &&
                        !i->sceneBoundingRect().intersects(pane) &&
                        (i->childItems().isEmpty() || (i->flags() & QGraphicsItem::ItemClipsChildrenToShape)))
                        return 1;
                    int k = 1;
                    for (QGraphicsItem* c : i->childItems()) k += walked(c);
                    return k;
                };
                std::printf("  a paint of the pane walks %d items\n", walked(stage.root()));
                std::function<void(QGraphicsItem*, int)> big = [&](QGraphicsItem* i, int depth) {
                    for (QGraphicsItem* c : i->childItems()) {
                        const int k = walked(c);
                        if (k >= 20) {
                            std::printf("    %*s%s: %d\n", depth * 2, "",
                                        qPrintable(c->toGraphicsObject()->objectName()), k);
                            if (depth < 5) big(c, depth + 1);
                        }
                    }
                };
                big(stage.root(), 0);
            }
            struct PaintCount : QObject {
                int paints = 0;
                qint64 area = 0;
                bool eventFilter(QObject*, QEvent* e) override {
                    if (e->type() == QEvent::Paint) {
                        ++paints;
                        for (const QRect& r : static_cast<QPaintEvent*>(e)->region())
                            area += qint64(r.width()) * r.height();
                    }
                    return false;
                }
            } counter;
            if (qEnvironmentVariableIsSet("LT_BENCH_DUMP")) view.viewport()->installEventFilter(&counter);
            const int p0 = pic ? pic->frameCount() : 0;
            const double c0 = processCpu();
            QElapsedTimer w;
            w.start();
            waitUntil([] { return false; }, window * 1000);
            const double wall = w.elapsed() / 1000.0;
            clientPct = 100 * (processCpu() - c0) / wall;
            pic = t->bjlVideoMC ? t->bjlVideoMC->picture() : nullptr;
            rate = pic ? (pic->frameCount() - p0) / wall : 0;
            if (qEnvironmentVariableIsSet("LT_BENCH_DUMP"))
                std::printf("  paints %.1f/s, %.0f kpx each\n", counter.paints / wall,
                            counter.paints ? counter.area / 1000.0 / counter.paints : 0.0);
            delete menu;
        }
        std::printf("  %-44s %8.1f %8.1f  %s\n", "client at the table", clientPct, rate,
                    qPrintable(loadAverage()));
        const double floor = floorCpu(peer.url(QStringLiteral("live1")) + "/" + name, warm, window);
        std::printf("  %-44s %8.1f %8s  %s\n", "ffmpeg, 1 thread, fast_bilinear to 800x480 bgra", floor, "",
                    qPrintable(loadAverage()));
        if (floor > 0) ratios << clientPct / floor;
        std::fflush(stdout);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("client / floor at table %d, %dp: median %.2fx (goal 1.3x at 720p) of", table, height,
                ratios.isEmpty() ? 0 : ratios.at(ratios.size() / 2));
    for (double x : ratios) std::printf(" %.2f", x);
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--watch") return watch(argv[2], argc > 3 ? atoi(argv[3]) : 2);
    if (argc > 1 && QByteArray(argv[1]) == "--seat")
        return seat(argc > 2 ? atoi(argv[2]) : 720, argc > 3 ? atoi(argv[3]) : 20,
                    argc > 4 ? atoi(argv[4]) : 8, argc > 5 ? atoi(argv[5]) : 2, argc > 6 ? atoi(argv[6]) : 1);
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
