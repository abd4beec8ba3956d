// The idle lobby's cost in a real view, on the real frame clock, against the simulator on loopback:
// CPU of the whole process and time per paint over a steady window, with the view painting only what
// changed (as the client does) and painting everything on each change; beside it, a bare
// QGraphicsView scrolling one text at the marquee's speed (2 units a frame, 12 frames a second).
// The simulator runs as a process of its own (lt-sim), so that its work is not counted.
// Run: <build>/bench/lobby/bench_lobby [seconds, default 20]
#include "common/benchcommon.h"
#include "lobby/select_main.h"
#include "platform/clock/frameclock.h"
#include "platform/net/formrequest.h"
#include "platform/sound/mixer.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/sound/recording_backend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

using namespace lt;
using bench::loadAverage;
using bench::processCpu;

namespace {

void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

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
            std::printf("paint region %d,%d %dx%d in %d rects\n", r.x(), r.y(), r.width(), r.height(),
                        int(e->region().rectCount()));
        }
    }
};

quint16 freePort() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) pause(20);
    return done();
}

struct Figures {
    double cpuPct = 0;
    double paintsPerSecond = 0;
    double msPerPaint = 0;
};

template <class V>
Figures measure(Timed<V>& view, int seconds) {
    view.times = {};
    const double c0 = processCpu();
    QElapsedTimer wall;
    wall.start();
    pause(seconds * 1000);
    const double s = wall.elapsed() / 1000.0;
    Figures f;
    f.cpuPct = 100 * (processCpu() - c0) / s;
    f.paintsPerSecond = view.times.paints / s;
    f.msPerPaint = view.times.paints ? view.times.ns / 1e6 / view.times.paints : 0;
    return f;
}

void print(const char* what, const Figures& f) {
    std::printf("  %-44s %6.2f %%   %6.1f paints/s   %6.3f ms/paint   (load %s)\n", what, f.cpuPct,
                f.paintsPerSecond, f.msPerPaint, qPrintable(loadAverage()));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 20;
    std::printf("idle lobby, %d s windows after 5 s of warm-up, 1000x700 view, platform %s\n", seconds,
                qPrintable(QGuiApplication::platformName()));

    Figures minimal, full, bare;
    {
        const quint16 port = freePort();
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.setStandardOutputFile(QProcess::nullDevice());
        sim.start(QStringLiteral(LT_BINARY_DIR "/tools/sim/lt-sim"), {"--port", QString::number(port)});
        const bool up = waitFor(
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
        QObject owner;
        bool loggedIn = false;
        FormHandlers h;
        h.results = [&](const QString&) { loggedIn = true; };
        FormRequest::post(&owner, QUrl(base + "login.jsp"),
                          {{"txtAcctid", "DEMO1"}, {"txtPwd", "demo1"}, {"txtLang", "1"}, {"Os", "1"}},
                          std::move(h));
        if (!waitFor([&] { return loggedIn; }, 10000)) {
            std::fprintf(stderr, "bench_lobby: no answer to login.jsp\n");
            return 1;
        }
        Mixer mixer{std::make_unique<RecordingBackend>()};
        Stage stage;
        Timed<StageView> view(&stage);
        view.resize(1000, 700);
        auto* menu = new Menu(mixer, {}, LT_SOURCE_DIR);
        menu->androidUrl = base;
        menu->usid = "DEMO1";
        menu->root_lng = "en";
        stage.root()->addChild(menu);
        auto* lobby = new Select_Main(*menu);
        menu->addChild(lobby);
        lobby->start();
        view.show();
        pause(5000);
        if (qEnvironmentVariableIsSet("LT_BENCH_VERBOSE")) {
            // What a marquee paint draws: the items under the moving text.
            Clip* gg = nullptr;
            for (QGraphicsItem* it : stage.items())
                if (auto* c = dynamic_cast<Clip*>(it); c && c->name() == QLatin1String("gg2")) gg = c;
            if (gg) {
                const QRectF r = gg->mapRectToScene(gg->boundingRect());
                std::printf("marquee at %.0f,%.0f %.0fx%.0f over:\n", r.x(), r.y(), r.width(), r.height());
                for (QGraphicsItem* it : stage.items(r)) {
                    auto* c = dynamic_cast<Clip*>(it);
                    std::printf("  %-24s shapes %3d  %s%s\n", c ? qPrintable(c->name()) : "?",
                                c ? c->shapeCount() : -1,
                                it->flags() & QGraphicsItem::ItemClipsToShape ? "clips " : "",
                                it->graphicsEffect() ? "effect" : "");
                }
            }
        }
        minimal = measure(view, seconds);
        view.setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        pause(1000);
        full = measure(view, seconds);
        delete menu;
        sim.terminate();
        sim.waitForFinished(5000);
    }
    {
        QGraphicsScene scene(0, 0, 1000, 700);
        scene.setBackgroundBrush(QColor("#1d2b3a"));
        auto* text =
            scene.addSimpleText(QStringLiteral("Welcome to the live tables: good luck at every table, "
                                               "and mind the limits shown in the lobby"));
        text->setBrush(QColor("#f2d479"));
        text->setFont(QFont(kDefaultFontFamily, 12));
        text->setPos(1000, 600);
        Timed<QGraphicsView> view(&scene);
        view.resize(1000, 700);
        view.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            text->setX(text->x() - 2);
            if (text->x() < -text->boundingRect().width()) text->setX(1000);
        });
        tick.start(1000 / FrameClock::kFps);
        view.show();
        pause(5000);
        bare = measure(view, seconds);
    }
    std::printf("process CPU (%% of a core), paints and time per paint\n");
    print("lobby, painting what changed (the client)", minimal);
    print("lobby, painting everything on each change", full);
    print("bare QGraphicsView scrolling one text", bare);
    std::printf("lobby / bare: CPU %.2fx, time per paint %.2fx\n",
                bare.cpuPct > 0 ? minimal.cpuPct / bare.cpuPct : 0,
                bare.msPerPaint > 0 ? minimal.msPerPaint / bare.msPerPaint : 0);
    return 0;
}
