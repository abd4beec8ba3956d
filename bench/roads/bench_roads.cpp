// The road engine on a 90-hand shoe, a whole refresh of the road panel with all cells painted (labels
// set; and with the scene rasterised), and the heap the panel takes.
// Run: QT_QPA_PLATFORM=offscreen bench_roads   (the frame budget is 83 ms, one frame at 12 fps)
#include "platform/clock/frameclock.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/roads/panel/loadban.h"
#include "utils/roads/panel/roadart.h"
#include "utils/roads/roadsnapshot.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <random>

using namespace lt;

namespace {

// A 90-hand shoe: runs of 1 to 8 hands, ties and pairs now and then, a fixed seed.
QString shoe90(unsigned seed) {
    std::mt19937 rng(seed);
    QString s;
    int side = 0, left = 0;
    for (int n = 1; n <= 90; ++n) {
        if (left == 0) side = 1 - side, left = 1 + int(rng() % 8);
        int code = side == 0 ? 1 : 5;
        if (rng() % 10 == 0)
            code = 9;
        else
            --left;
        if (rng() % 12 == 0) code += 1 + int(rng() % 3);
        s += QStringLiteral("%1-%2-%3#").arg(code).arg(rng() % 3 ? 4 : 5).arg(n);
    }
    return s;
}

size_t heapInUse() { return mallinfo2().uordblks; }

struct PanelRig {
    test::TableHost host{Game::Baccarat};
    LoadBan* panel = nullptr;
    PanelRig() {
        host.menu().androidUrl.clear();
        host.addCardBackground({5.5, 33}, roadart::askIcon);
        panel = new LoadBan(host, host.menu());
        panel->setPos(5.5, 33);
        host.addChild(panel);  // no server address: the first request is traced and dropped
    }
};

void BM_EngineSnapshot90(benchmark::State& state) {
    const QString text = shoe90(7);
    for (auto _ : state) {
        auto s = roads::makeSnapshot(roads::cutRecords(roads::removePlaceholders(text)));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_EngineSnapshot90)->Unit(benchmark::kMicrosecond);

// Alternating answers of two shoes, so every refresh changes cells.
void BM_PanelRefresh(benchmark::State& state) {
    PanelRig rig;
    const QString a = "ok|" + shoe90(7) + "|", b = "ok|" + shoe90(8) + "|";
    bool flip = false;
    for (auto _ : state) {
        rig.panel->banCompleteHandler((flip = !flip) ? a : b);
    }
}
BENCHMARK(BM_PanelRefresh)->Unit(benchmark::kMillisecond);

// The same, then the whole stage drawn at 1000 x 700.
void BM_PanelRefreshAndRender(benchmark::State& state) {
    PanelRig rig;
    Stage stage;
    stage.root()->addChild(&rig.host);
    QImage image(1000, 700, QImage::Format_ARGB32_Premultiplied);
    const QString a = "ok|" + shoe90(7) + "|", b = "ok|" + shoe90(8) + "|";
    bool flip = false;
    for (auto _ : state) {
        rig.panel->banCompleteHandler((flip = !flip) ? a : b);
        QPainter p(&image);
        stage.render(&p, QRectF(0, 0, 1000, 700), Stage::designRect());
    }
    stage.root()->removeChild(&rig.host);
}
BENCHMARK(BM_PanelRefreshAndRender)->Unit(benchmark::kMillisecond);

// Heap taken by one built panel (its holders and 1,452 cells), and by one refresh's snapshot.
void BM_PanelMemory(benchmark::State& state) {
    for (auto _ : state) {
        test::TableHost host{Game::Baccarat};
        host.menu().androidUrl.clear();
        host.addCardBackground({5.5, 33}, roadart::askIcon);
        const size_t before = heapInUse();
        auto* panel = new LoadBan(host, host.menu());
        host.addChild(panel);
        panel->banCompleteHandler("ok|" + shoe90(7) + "|");
        const size_t after = heapInUse();
        state.counters["panel_KiB"] = double(after - before) / 1024.0;
    }
}
BENCHMARK(BM_PanelMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    FrameClock::instance().setManual(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
