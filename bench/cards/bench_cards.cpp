// Card channel cost, on loopback against the RTMP peer in the same process:
//  1. time from the peer's push of a new card text to the newest card's flip starting in ShowPK
//     (goal: within one frame, 83 ms), median and worst, and to the first paint of the 1000 x 700
//     view that shows it (median, 95th percentile, worst), beside the time a bare shared-object
//     client takes to receive the same push;
//  2. CPU of an idle joined channel (display built, frame clock running, nothing pushed) over a few
//     seconds, beside the CPU of the same process idle without a display.
// Run: <build>/bench/cards/bench_cards [pushes] [idle seconds]
#include "platform/clock/frameclock.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "platform/stage/stage.h"
#include "rtmppeer/rtmp_peer.h"
#include "shell/menu.h"
#include "support/tablehost/tablehost.h"
#include "tables/card/art/cardart.h"
#include "tables/card/showpk/showpk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>

using namespace lt;
using lt::rtmp::test::TestRtmpServer;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
}

void idleFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::string loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return "?";
    return f.readAll().split(' ').mid(0, 3).join(' ').toStdString();
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A text of n cards (1..6) that differs from push to push.
QString hand(int i) {
    const int n = 4 + i % 3;
    QString s;
    for (int k = 0; k < n; ++k)
        s += QString::number((i + k) % 4) + QString::number(1 + (i * 7 + k) % 13) + '-';
    return s;
}

struct Figures {
    double median = 0, p95 = 0, worst = 0;
};
Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? Figures{} : Figures{v[v.size() / 2], v[v.size() * 95 / 100], v.back()};
}

// A view that calls back after each paint of its viewport (the window's flush follows at once).
class PaintedView : public StageView {
public:
    using StageView::StageView;
    std::function<void()> painted;

protected:
    void paintEvent(QPaintEvent* e) override {
        StageView::paintEvent(e);
        if (painted) painted();
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int pushes = argc > 1 ? atoi(argv[1]) : 200;
    const int idleSeconds = argc > 2 ? atoi(argv[2]) : 5;
    FrameClock::instance();

    TestRtmpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen\n");
        return 1;
    }

    // The bare client: its own connection and shared object of another application.
    rtmp::Connection bare;
    bare.connectTo(server.url("live2"), {QString("tmpuser")});
    rtmp::SharedObject bareSo("users_so");
    bareSo.join(&bare);
    QElapsedTimer clock;
    clock.start();
    qint64 sentAt = 0;
    std::vector<double> bareMs, flipMs;
    int bareGot = 0;
    QObject::connect(&bareSo, &rtmp::SharedObject::message, [&](const QString&, const QVariantList&) {
        bareMs.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
        ++bareGot;
    });
    if (!waitUntil([&] { return bareSo.isJoined(); }, 5000)) {
        std::fprintf(stderr, "bare client did not join\n");
        return 1;
    }

    // Idle process, no display.
    idleFor(300);
    double c0 = cpuSeconds();
    idleFor(idleSeconds * 1000);
    const double baseCpu = cpuSeconds() - c0;

    Stage stage;
    PaintedView view(&stage);
    view.resize(1000, 700);
    view.show();
    test::TableHost host(Game::Baccarat);
    host.tbid = 1;
    host.menu().FmsUri = QStringLiteral("rtmp://127.0.0.1:%1/").arg(server.port());
    host.addChildAt(cardart::newBg(host), 0);
    stage.root()->addChild(&host);
    auto* pk = new ShowPK(host, host.menu());
    int flips = 0;
    bool flipPending = false;
    std::vector<double> paintMs;
    QObject::connect(pk, &ShowPK::flipStarted, [&](int, int) {
        if (int(flipMs.size()) > flips) return;  // the first flip of a text counts
        flipMs.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
        flipPending = true;
    });
    view.painted = [&] {
        if (!flipPending) return;
        flipPending = false;
        paintMs.push_back(double(clock.nsecsElapsed() - sentAt) / 1e6);
    };
    QObject::connect(pk, &ShowPK::drawn, [&](const QString&) { ++flips; });
    host.addChild(pk);
    if (!waitUntil([&] { return pk->sharedObject() && pk->sharedObject()->isJoined(); }, 5000)) {
        std::fprintf(stderr, "display did not join\n");
        return 1;
    }

    // Idle joined channel.
    idleFor(300);
    c0 = cpuSeconds();
    idleFor(idleSeconds * 1000);
    const double idleCpu = cpuSeconds() - c0;

    // Push to flip, one push at a time, each to the display and the bare client.
    for (int i = 0; i < pushes; ++i) {
        const QString text = hand(i);
        sentAt = clock.nsecsElapsed();
        server.sendToSharedObject("live1", "users_so", "msgFromSrvr", {text});
        server.sendToSharedObject("live2", "users_so", "msgFromSrvr", {text});
        if (!waitUntil([&] { return flips == i + 1 && bareGot == i + 1 && int(paintMs.size()) == i + 1; },
                       2000)) {
            std::fprintf(stderr, "push %d not seen\n", i);
            return 1;
        }
        idleFor(5);
    }
    const Figures f = figures(flipMs), p = figures(paintMs), b = figures(bareMs);
    std::printf(
        "push to flip start (%d pushes): ShowPK median %.3f ms, worst %.3f ms | bare shared-object "
        "client median %.3f ms, worst %.3f ms | goal one frame, 83 ms\n",
        pushes, f.median, f.worst, b.median, b.worst);
    std::printf(
        "push to painted: median %.3f ms, p95 %.3f ms, worst %.3f ms | bare push to received p95 %.3f ms | "
        "goal p95 2 ms | load %s\n",
        p.median, p.p95, p.worst, b.p95, loadAverage().c_str());
    std::printf(
        "idle CPU over %d s: joined card channel %.1f ms (%.3f %%) | same process without a display %.1f ms "
        "(%.3f %%)\n",
        idleSeconds, idleCpu * 1000, 100 * idleCpu / idleSeconds, baseCpu * 1000,
        100 * baseCpu / idleSeconds);
    stage.root()->removeChild(&host);
    return 0;
}
