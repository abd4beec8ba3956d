// Card channel cost, on loopback against the RTMP peer in the same process:
//  1. time from the peer's push of a new card text to the newest card's flip starting in ShowPK
//     (goal: within one frame, 83 ms), median and worst, and to the first flush of the 1000 x 700
//     window that shows the newest card at "waitbegin" (median, 95th percentile, worst; goal: p95 at
//     most 2 ms), beside the time a bare shared-object client takes to receive the same push;
//  2. CPU of an idle joined channel (display built, frame clock running, nothing pushed) over a few
//     seconds, beside the CPU of the same process idle without a display.
// Run: <build>/bench/cards/bench_cards [pushes] [idle seconds]   (offscreen, or QT_QPA_PLATFORM=xcb under
//      Xvfb as the player runs it)
#include "common/benchcommon.h"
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
#include <QPaintEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace lt;
using lt::rtmp::test::TestRtmpServer;

namespace {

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

// A view that times its window's update requests (each paints the dirty widgets, then flushes them)
// and calls back once one has flushed a paint of its viewport that covered a watched rect (viewport
// pixels), with the times (ns of the clock) the request began, the paint began and ended, and the flush
// ended.
class PaintedView : public StageView {
public:
    PaintedView(Stage* stage, const QElapsedTimer& clock) : StageView(stage), clock_(clock) {}
    QRect watched;
    std::function<void(qint64 request, qint64 paintBegin, qint64 paintEnd, qint64 flushed)> flushed;
    int strayPaints = 0;  // paints of the watched rect outside an update request

protected:
    bool viewportEvent(QEvent* e) override {
        if (e->type() != QEvent::Paint) return StageView::viewportEvent(e);
        const qint64 begin = clock_.nsecsElapsed();
        const bool r = StageView::viewportEvent(e);
        if (!watched.isEmpty() && static_cast<QPaintEvent*>(e)->region().intersects(watched)) {
            if (request_ >= 0) {
                paintBegin_ = begin;
                paintEnd_ = clock_.nsecsElapsed();
            } else {
                ++strayPaints;
            }
        }
        return r;
    }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::UpdateRequest) return StageView::event(e);
        request_ = clock_.nsecsElapsed();
        paintBegin_ = -1;
        const bool r = StageView::event(e);  // paint, then flush
        const qint64 request = request_;
        request_ = -1;
        if (paintBegin_ >= 0 && flushed) flushed(request, paintBegin_, paintEnd_, clock_.nsecsElapsed());
        return r;
    }

private:
    const QElapsedTimer& clock_;
    qint64 request_ = -1, paintBegin_ = -1, paintEnd_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    using bench::waitUntil;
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
    bench::pause(300);
    double c0 = bench::processCpu();
    bench::pause(idleSeconds * 1000);
    const double baseCpu = bench::processCpu() - c0;

    Stage stage;
    PaintedView view(&stage, clock);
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
    // Per push, ms from the push: flip start, update request, paint begin and end, flush end.
    std::vector<double> requestMs, paintBeginMs, paintEndMs, paintMs;
    int notAtStart = 0;  // flushes that showed the newest card past "waitbegin"
    Clip* newest = nullptr;
    auto since = [&](qint64 t) { return double(t - sentAt) / 1e6; };
    QObject::connect(pk, &ShowPK::flipStarted, [&](int slot, int) {
        if (int(flipMs.size()) > flips) return;  // the first flip of a text counts
        flipMs.push_back(since(clock.nsecsElapsed()));
        flipPending = true;
        newest = pk->slot(slot);
        view.watched = newest ? view.mapFromScene(newest->sceneBoundingRect()).boundingRect() : QRect();
    });
    view.flushed = [&](qint64 request, qint64 paintBegin, qint64 paintEnd, qint64 flushed) {
        if (!flipPending) return;
        flipPending = false;
        requestMs.push_back(since(request));
        paintBeginMs.push_back(since(paintBegin));
        paintEndMs.push_back(since(paintEnd));
        paintMs.push_back(since(flushed));
        if (!newest || newest->currentFrameLabel() != QLatin1String("waitbegin")) ++notAtStart;
        view.watched = QRect();
    };
    QObject::connect(pk, &ShowPK::drawn, [&](const QString&) { ++flips; });
    host.addChild(pk);
    if (!waitUntil([&] { return pk->sharedObject() && pk->sharedObject()->isJoined(); }, 5000)) {
        std::fprintf(stderr, "display did not join\n");
        return 1;
    }

    // Idle joined channel.
    bench::pause(300);
    c0 = bench::processCpu();
    bench::pause(idleSeconds * 1000);
    const double idleCpu = bench::processCpu() - c0;

    // One push at a time to the display, then the same text to the bare client, so that neither
    // waits on the other.
    for (int i = 0; i < pushes; ++i) {
        const QString text = hand(i);
        sentAt = clock.nsecsElapsed();
        server.sendToSharedObject("live1", "users_so", "msgFromSrvr", {text});
        if (!waitUntil([&] { return flips == i + 1 && int(paintMs.size()) == i + 1; }, 2000)) {
            std::fprintf(stderr, "push %d not painted\n", i);
            return 1;
        }
        bench::pause(5);
        sentAt = clock.nsecsElapsed();
        server.sendToSharedObject("live2", "users_so", "msgFromSrvr", {text});
        if (!waitUntil([&] { return bareGot == i + 1; }, 2000)) {
            std::fprintf(stderr, "push %d not received by the bare client\n", i);
            return 1;
        }
        bench::pause(5);
    }
    // The stages of each push, from the one before.
    std::vector<double> hop(pushes), begin(pushes), paint(pushes), flush(pushes);
    for (int i = 0; i < pushes; ++i) {
        hop[i] = requestMs[i] - flipMs[i];
        begin[i] = paintBeginMs[i] - requestMs[i];
        paint[i] = paintEndMs[i] - paintBeginMs[i];
        flush[i] = paintMs[i] - paintEndMs[i];
    }
    const Figures f = figures(flipMs), p = figures(paintMs), b = figures(bareMs);
    std::printf(
        "push to flip start (%d pushes): ShowPK median %.3f ms, worst %.3f ms | bare shared-object "
        "client median %.3f ms, worst %.3f ms | goal one frame, 83 ms\n",
        pushes, f.median, f.worst, b.median, b.worst);
    std::printf(
        "push to painted (flushed at \"waitbegin\", %s): median %.3f ms, p95 %.3f ms, worst %.3f ms | bare "
        "push to received median %.3f ms, p95 %.3f ms | p95 ratio %.1fx | goal p95 2 ms | load %s\n",
        qPrintable(QGuiApplication::platformName()), p.median, p.p95, p.worst, b.median, b.p95,
        b.p95 > 0 ? p.p95 / b.p95 : 0.0, qPrintable(bench::loadAverage()));
    std::printf("  stages, median / p95 ms:");
    const std::pair<const char*, const std::vector<double>*> stages[] = {{"push to flip", &flipMs},
                                                                         {"to update request", &hop},
                                                                         {"to paint", &begin},
                                                                         {"paint", &paint},
                                                                         {"to flushed", &flush}};
    for (const auto& [name, v] : stages) {
        const Figures s = figures(*v);
        std::printf(" %s %.3f / %.3f%s", name, s.median, s.p95, name == stages[4].first ? "\n" : ",");
    }
    // The pictures of the card sides are made as each first shows, on every entry to a table.
    const int cold = std::min(pushes, 10);
    const Figures first = figures(std::vector<double>(paintMs.begin(), paintMs.begin() + cold));
    const Figures rest = figures(std::vector<double>(paintMs.begin() + cold, paintMs.end()));
    std::printf(
        "  first %d pushes (pictures made): median %.3f ms, worst %.3f ms | later: median %.3f ms, worst "
        "%.3f ms\n",
        cold, first.median, first.worst, rest.median, rest.worst);
    if (notAtStart > 0 || view.strayPaints > 0)
        std::printf("  %d flushes showed the card past \"waitbegin\"; %d paints outside an update request\n",
                    notAtStart, view.strayPaints);
    std::printf(
        "idle CPU over %d s: joined card channel %.1f ms (%.3f %%) | same process without a display %.1f ms "
        "(%.3f %%)\n",
        idleSeconds, idleCpu * 1000, 100 * idleCpu / idleSeconds, baseCpu * 1000,
        100 * baseCpu / idleSeconds);
    stage.root()->removeChild(&host);
    return 0;
}
