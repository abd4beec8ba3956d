// The idle lobby as the player runs it, against a bare view: under X (Xvfb), the client logged in
// through its form against the simulator (lt-sim, a process of its own, so that its work is not
// counted), with the real mixer (SDL2_mixer, SDL's dummy driver unless SDL_AUDIODRIVER says
// otherwise). The bare view is a plain QGraphicsView scrolling one text at the marquee's speed
// (2 units a frame, 12 frames a second). Each run is a process of its own, bare and lobby
// interleaved; a run measures the CPU of its whole process over a steady window, per thread (naming
// SDL's audio thread), and that of the X server. As references, each round also runs a lobby whose
// mixer mixes silence too (the device never paused) and one whose SDL audio thread is held on its
// device's lock over the window (what the lobby costs without that thread's wake-ups).
// Goal: lobby / bare at most 1.3x.
// Run: xvfb-run -a -s "-screen 0 1000x700x24" <build>/bench/lobby/bench_lobby [window s, 20] [rounds, 2]
//      [warm-up s, 5]
// LT_BENCH_VERBOSE: every 60th paint's region; LT_BENCH_PNG=file: the lobby as painted, saved there.
#include "common/benchcommon.h"
#include "common/benchlogin.h"
#include "lobby/lobbymodule.h"
#include "platform/clock/frameclock.h"
#include "platform/sound/mixer.h"
#include "platform/sound/module_backend.h"
#include "platform/sound/sdl_backend.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/sound/recording_backend.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QMap>
#include <QPaintEvent>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace lt;
using namespace lt::bench;

namespace {

struct PaintTimes {
    int paints = 0;
    qint64 ns = 0;
};

template <class View>
class Timed : public View {
public:
    using View::View;
    PaintTimes times;

protected:
    void paintEvent(QPaintEvent* e) override {
        QElapsedTimer t;
        t.start();
        View::paintEvent(e);
        times.ns += t.nsecsElapsed();
        ++times.paints;
        static const bool verbose = qEnvironmentVariableIsSet("LT_BENCH_VERBOSE");
        if (verbose && times.paints % 60 == 1) {
            const QRect r = e->region().boundingRect();
            std::fprintf(stderr, "paint region %d,%d %dx%d in %d rects\n", r.x(), r.y(), r.width(),
                         r.height(), int(e->region().rectCount()));
        }
    }
};

// Runs the event loop for ms without waking it in between (waitUntil polls every 5 ms, a cost that
// would be counted in the window).
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

quint16 freePort() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// CPU seconds of each thread of this process by id, with its name.
struct ThreadCpu {
    QString name;
    double cpu = 0;
};
QMap<int, ThreadCpu> threadCpu() {
    QMap<int, ThreadCpu> m;
    const QString dir = QStringLiteral("/proc/self/task");
    for (const QString& tid : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(dir + "/" + tid + "/comm");
        const QString name =
            comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : "?";
        m.insert(tid.toInt(), {name, statCpu(dir + "/" + tid + "/stat")});
    }
    return m;
}

// The X server of $DISPLAY (an Xvfb or Xorg whose arguments name the display); 0 when not found.
int xServerPid() {
    const QString display = qEnvironmentVariable("DISPLAY").section('.', 0, 0);
    if (display.isEmpty()) return 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toInt() <= 0) continue;
        QFile f("/proc/" + pid + "/cmdline");
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> args = f.readAll().split('\0');
        if (args.isEmpty() || !(args[0].endsWith("Xvfb") || args[0].endsWith("Xorg"))) continue;
        if (args.contains(display.toUtf8())) return pid.toInt();
    }
    return 0;
}

// One run, in this process: prints one line "result <key>=<value>...".
int run(const QString& mode, int window, int warm, const QString& base) {
    QApplication::setFont(QFont(kDefaultFontFamily));
    std::unique_ptr<Mixer> mixer;
    RecordingBackend* sound = nullptr;  // passes everything to the real output and notes each play
    std::unique_ptr<QGraphicsScene> scene;
    std::unique_ptr<QGraphicsView> view;
    PaintTimes* times = nullptr;
    Menu* menu = nullptr;
    QTimer tick;
    if (mode == "bare") {
        scene = std::make_unique<QGraphicsScene>(0, 0, 1000, 700);
        scene->setBackgroundBrush(QColor("#1d2b3a"));
        auto* text =
            scene->addSimpleText(QStringLiteral("Welcome to the live tables: good luck at every table, "
                                                "and mind the limits shown in the lobby"));
        text->setBrush(QColor("#f2d479"));
        text->setFont(QFont(kDefaultFontFamily, 12));
        text->setPos(1000, 600);
        auto* v = new Timed<QGraphicsView>(scene.get());
        v->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        times = &v->times;
        view.reset(v);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [text] {
            text->setX(text->x() - 2);
            if (text->x() < -text->boundingRect().width()) text->setX(1000);
        });
        tick.start(1000 / FrameClock::kFps);
        view->resize(1000, 700);
        view->show();
    } else {
        registerLobbyModule();
        // "lobby" and "parked": the client's output (Mixer::openDefault's module backend); "mixing": SDL's
        // device never paused.
        std::unique_ptr<SoundBackend> out;
        if (mode == "mixing")
            out = std::make_unique<SdlBackend>(SdlBackend::BufferFrames, SdlBackend::Silence::AlwaysMixing);
        else
            out = std::make_unique<ModuleSoundBackend>();
        auto rec = std::make_unique<RecordingBackend>(std::move(out));
        sound = rec.get();
        mixer = std::make_unique<Mixer>(std::move(rec));
        scene = std::make_unique<Stage>();
        auto* v = new Timed<StageView>(static_cast<Stage*>(scene.get()));
        times = &v->times;
        view.reset(v);
        view->resize(1000, 700);
        view->show();
        menu = new Menu(*mixer, {}, QStringLiteral(LT_SOURCE_DIR));
        menu->androidUrl = base;
        static_cast<Stage*>(scene.get())->root()->addChild(menu);
        if (!logInToLobby(*menu)) {
            std::fprintf(stderr, "bench_lobby: no lobby after the login\n");
            return 1;
        }
    }
    idle(warm * 1000);
    if (const QString png = qEnvironmentVariable("LT_BENCH_PNG"); menu && !png.isEmpty())
        view->grab().save(png);

    // "parked": SDL's audio threads held on their device's lock over the window, so that they do not
    // wake for silence (what the lobby would cost without them; nothing may play meanwhile).
    std::vector<SDL_AudioDeviceID> parked;
    if (mode == "parked")
        for (SDL_AudioDeviceID id = 1; id <= 64; ++id)
            if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
                SDL_LockAudioDevice(id);
                parked.push_back(id);
            }
    const int xpid = xServerPid();
    const QString xstat = QStringLiteral("/proc/%1/stat").arg(xpid);
    const size_t plays0 = sound ? sound->plays().size() : 0;
    *times = {};
    const QMap<int, ThreadCpu> t0 = threadCpu();
    const double x0 = xpid ? statCpu(xstat) : 0;
    const double c0 = processCpu();
    QElapsedTimer wall;
    wall.start();
    idle(window * 1000);
    const double s = wall.elapsed() / 1000.0;
    const double cpu = 100 * (processCpu() - c0) / s;
    const double x = xpid ? 100 * (statCpu(xstat) - x0) / s : -1;
    const QMap<int, ThreadCpu> t1 = threadCpu();
    for (SDL_AudioDeviceID id : parked) SDL_UnlockAudioDevice(id);

    QString line = QStringLiteral("result cpu=%1 x=%2 paints=%3 ms=%4")
                       .arg(cpu, 0, 'f', 2)
                       .arg(x, 0, 'f', 2)
                       .arg(times->paints / s, 0, 'f', 1)
                       .arg(times->paints ? times->ns / 1e6 / times->paints : 0, 0, 'f', 3);
    // Threads, busiest first; the display thread is the one whose id is the process's.
    QList<QPair<double, QString>> threads;
    for (auto it = t1.begin(); it != t1.end(); ++it) {
        const double pct = 100 * (it->cpu - t0.value(it.key()).cpu) / s;
        const QString name = it.key() == getpid() ? QStringLiteral("display") : it->name;
        threads.append({pct, QString(name).replace(' ', '_')});
    }
    std::sort(threads.begin(), threads.end(), [](auto& a, auto& b) { return a.first > b.first; });
    QStringList named;
    for (const auto& [pct, name] : threads)
        if (pct >= 0.05 || name.startsWith("SDLAudio"))
            named << QStringLiteral("%1:%2").arg(name).arg(pct, 0, 'f', 2);
    line += " threads=" + (named.isEmpty() ? QStringLiteral("-") : named.join(','));
    if (sound) {
        QStringList played;
        const std::vector<SoundEvent> plays = sound->plays();
        for (size_t i = plays0; i < plays.size(); ++i) played << QFileInfo(plays[i].path).fileName();
        line += " plays=" + (played.isEmpty() ? QStringLiteral("-") : played.join(','));
    }
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
    delete menu;
    return 0;
}

struct Result {
    double cpu = 0, x = 0, paints = 0, ms = 0;
    QString threads, plays;
};

Result runChild(const QString& self, const QString& mode, int window, int warm, const QString& base) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(self, {"--run", mode, QString::number(window), QString::number(warm), base});
    p.waitForFinished((window + warm + 60) * 1000);
    Result r;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (!line.startsWith("result ")) continue;
        for (const QString& kv : line.mid(7).split(' ')) {
            const QString k = kv.section('=', 0, 0), v = kv.section('=', 1);
            if (k == "cpu") r.cpu = v.toDouble();
            if (k == "x") r.x = v.toDouble();
            if (k == "paints") r.paints = v.toDouble();
            if (k == "ms") r.ms = v.toDouble();
            if (k == "threads") r.threads = v;
            if (k == "plays") r.plays = v;
        }
    }
    if (p.exitCode() != 0 || r.cpu <= 0)
        std::fprintf(stderr, "bench_lobby: the %s run failed (exit %d)\n", qPrintable(mode), p.exitCode());
    return r;
}

// The median; with an even count the mean of the two middle values.
double median(QList<double> v) {
    if (v.isEmpty()) return 0;
    std::sort(v.begin(), v.end());
    const qsizetype n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const char* what, const Result& r) {
    std::printf("  %-30s %6.2f %%  X server %5.2f %%  %5.1f paints/s  %6.3f ms/paint  (load %s)\n", what,
                r.cpu, r.x, r.paints, r.ms, qPrintable(loadAverage()));
    QStringList threads;
    for (const QString& t : r.threads.split(',', Qt::SkipEmptyParts)) {
        const QString name = t.section(':', 0, -2);
        threads << QStringLiteral("%1%2 %3 %")
                       .arg(name, name.startsWith("SDLAudio") ? " (sound)" : "", t.section(':', -1));
    }
    std::printf("    threads: %s\n", qPrintable(threads.join(", ")));
    if (!r.plays.isEmpty())
        std::printf("    sound in the window: %s\n",
                    r.plays == "-" ? "none played" : qPrintable("played " + r.plays));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    if (argc > 5 && QByteArray(argv[1]) == "--run") {
        QApplication app(argc, argv);
        return run(argv[2], atoi(argv[3]), atoi(argv[4]), argv[5]);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_lobby: runs under X: xvfb-run -a -s \"-screen 0 1000x700x24\" %s\n",
                     argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int window = argc > 1 ? std::max(2, atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 2;
    const int warm = argc > 3 ? std::max(1, atoi(argv[3])) : 5;

    const quint16 port = freePort();
    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.setStandardOutputFile(QProcess::nullDevice());
    sim.start(QStringLiteral(LT_BINARY_DIR "/tools/sim/lt-sim"), {"--port", QString::number(port)});
    const bool up = waitUntil(
        [&] {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            return probe.waitForConnected(100);
        },
        10000);
    if (!up) {
        std::fprintf(stderr, "bench_lobby: lt-sim did not start on port %u\n", port);
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1/Marendel/").arg(port);
    std::printf(
        "idle lobby under X (DISPLAY %s, SDL audio driver %s): %% of a core over %d s after %d s, "
        "%d rounds, each run a process of its own\n",
        qgetenv("DISPLAY").constData(), qgetenv("SDL_AUDIODRIVER").constData(), window, warm, rounds);
    QList<double> bare, lobby, mixing, parked;
    for (int r = 0; r < rounds; ++r) {
        const Result b = runChild(argv[0], "bare", window, warm, base);
        print("bare view scrolling one text", b);
        const Result l = runChild(argv[0], "lobby", window, warm, base);
        print("lobby (the client)", l);
        const Result m = runChild(argv[0], "mixing", window, warm, base);
        print("lobby, mixer mixing silence", m);
        bare << b.cpu;
        lobby << l.cpu;
        mixing << m.cpu;
        const Result p = runChild(argv[0], "parked", window, warm, base);
        print("lobby, SDL's thread parked", p);
        parked << p.cpu;
    }
    const double mb = median(bare), ml = median(lobby), mm = median(mixing), mp = median(parked);
    QStringList each;
    for (int r = 0; r < rounds; ++r) each << QString::number(bare[r] > 0 ? lobby[r] / bare[r] : 0, 'f', 2);
    std::printf("lobby / bare: %.2fx (goal 1.3x; medians %.2f %% / %.2f %%; by round %s)  (load %s)\n",
                mb > 0 ? ml / mb : 0, ml, mb, qPrintable(each.join(' ')), qPrintable(loadAverage()));
    std::printf("references / bare: mixing silence %.2fx, SDL's thread parked %.2fx  (load %s)\n",
                mb > 0 ? mm / mb : 0, mb > 0 ? mp / mb : 0, qPrintable(loadAverage()));
    sim.terminate();
    sim.waitForFinished(5000);
    return 0;
}
