// Sound latency and cost over SDL2_mixer: time from a cue request to the first mix of its channel,
// time to load a file, and CPU and memory while idle and while a tune and cues play; each beside
// the always-on mixer (silence mixed too) in the same run.
// Run: SDL_AUDIODRIVER=dummy bench_sound   (the dummy driver is the default when none is set)
#include "platform/sound/sdl_backend.h"
#include "shell/sounds.h"
#include "support/sound/recording_backend.h"

#include <QCoreApplication>
#include <SDL_mixer.h>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace lt;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

struct Rig {
    Rig(int frames, bool alwaysOn) : frames(frames), alwaysOn(alwaysOn) {}
    int frames;
    bool alwaysOn;
    RecordingBackend* rec = new RecordingBackend(std::make_unique<SdlBackend>(
        frames, alwaysOn ? SdlBackend::Silence::AlwaysMixing : SdlBackend::Silence::Paused));
    Mixer mixer{std::unique_ptr<SoundBackend>(rec)};
    sounds snd{mixer, LT_SOURCE_DIR};
};
Rig* rig = nullptr;
bool useRig(int frames, bool alwaysOn = false);

// Stops every sound and lets the mixer hear of it (the paused mixer pauses here).
void silence() {
    rig->snd.stopAll();
    QCoreApplication::sendPostedEvents();
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int loaded() { return rig->rec->count(SoundEvent::Loaded); }

std::atomic<Clock::rep> firstMix{0};
void onMix(int, void*, int, void*) {
    Clock::rep none = 0;
    firstMix.compare_exchange_strong(none, Clock::now().time_since_epoch().count());
}

// Mixes that came more than half a period late: what a device would play as a gap (an underrun).
std::atomic<long> mixes{0}, lateMixes{0};
std::atomic<Clock::rep> lastMix{0};
Clock::rep mixPeriodNs = 0;
void onPostMix(void*, Uint8*, int) {
    const Clock::rep now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    const Clock::rep last = lastMix.exchange(now);
    ++mixes;
    if (last != 0 && now - last > mixPeriodNs * 3 / 2) ++lateMixes;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double rssMB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void request(int which) {
    switch (which) {
    case 0: rig->snd.getDong(); break;
    case 1: rig->snd.getBegin("en"); break;
    default: rig->snd.getBGM("bgm1"); break;
    }
}

// A cue already loaded, asked for with nothing else playing: from the call to the first time the
// mixer mixes its channel (the play goes to channel 0, the first free one).
void BM_CueToFirstMix(benchmark::State& state) {
    const int which = int(state.range(0));
    if (!useRig(int(state.range(1)), state.range(2) == 1)) {
        state.SkipWithError("the cues did not load");
        return;
    }
    const int before = loaded();
    request(which);  // first request of a lazily loaded file starts its load
    waitUntil([&] { return which == 0 || loaded() > before; });
    std::vector<double> ms;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> phase(0, 30000);
    for (auto _ : state) {
        silence();  // also drops the effects registered on the channels
        firstMix = 0;
        Mix_RegisterEffect(0, onMix, nullptr, nullptr);
        // Requests come at any point of the mixer's period, not just after the last mix.
        std::this_thread::sleep_for(std::chrono::microseconds(phase(random)));
        const auto t0 = Clock::now();
        request(which);
        while (firstMix == 0 && Clock::now() - t0 < 1s) std::this_thread::yield();
        const auto t1 = Clock::time_point(Clock::duration(firstMix.load()));
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000);
    }
    rig->snd.stopAll();
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
}
BENCHMARK(BM_CueToFirstMix)
    ->ArgNames({"tick0_voice1_tune2", "buffer_frames", "paused0_always_on1"})
    ->ArgsProduct({{0, 1, 2}, {1024, 512}, {0, 1}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Decoding a file off the display thread until the sample is handed over on it.
void BM_Load(benchmark::State& state) {
    useRig(SdlBackend::BufferFrames);
    const QString file = state.range(0) == 0 ? "wave/hj_en.mp3" : "wave/bgm4.mp3";
    QObject ctx;
    for (auto _ : state) {
        bool done = false;
        rig->mixer.load(QStringLiteral(LT_SOURCE_DIR "/") + file, &ctx, [&](SampleId) { done = true; });
        waitUntil([&] { return done; });
    }
    state.SetLabel(file.toStdString());
}
BENCHMARK(BM_Load)
    ->ArgName("voice0_tune1")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Five seconds with the device open: idle, or a tune looping with a tick every second and a voice
// cue every three. CPU is the whole process (the mixing runs on SDL's audio thread).
void BM_Playing(benchmark::State& state) {
    const bool playing = state.range(0) == 1;
    if (!useRig(int(state.range(1)), state.range(2) == 1)) {
        state.SkipWithError("the cues did not load");
        return;
    }
    double cpu = 0, wall = 0;
    mixes = 0;
    lateMixes = 0;
    lastMix = 0;
    mixPeriodNs = Clock::rep(1e9 * rig->frames / 44100);
    Mix_SetPostMix(onPostMix, nullptr);
    for (auto _ : state) {
        silence();
        const double c0 = cpuSeconds();
        const auto t0 = Clock::now();
        if (playing) rig->snd.getBGM("bgm1");
        for (int s = 0; s < 5; ++s) {
            if (playing) {
                rig->snd.getDong();
                if (s % 3 == 0) rig->snd.getBwin("cn");
            }
            std::this_thread::sleep_until(t0 + (s + 1) * 1s);
        }
        cpu += cpuSeconds() - c0;
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    Mix_SetPostMix(nullptr, nullptr);
    rig->snd.stopAll();
    state.counters["mixes"] = mixes.load();
    state.counters["late_mixes"] = lateMixes.load();
    state.counters["cpu_pct"] = 100 * cpu / wall;
    state.counters["rss_MB"] = rssMB();
}
BENCHMARK(BM_Playing)
    ->ArgNames({"idle0_tune_and_cues1", "buffer_frames", "paused0_always_on1"})
    ->ArgsProduct({{0, 1}, {1024, 512}, {0, 1}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

namespace {
// The rig with a mixer of that many frames per mix, paused while silent or always on; the previous
// one (and its device) goes first.
bool useRig(int frames, bool alwaysOn) {
    if (rig && rig->frames == frames && rig->alwaysOn == alwaysOn) return true;
    delete rig;
    rig = new Rig(frames, alwaysOn);
    rig->snd.setSoundMute(false);
    return waitUntil([] { return loaded() >= 13; });
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const double rss0 = rssMB();
    if (!useRig(SdlBackend::BufferFrames)) {
        fprintf(stderr, "the 13 files loaded at creation did not load\n");
        return 1;
    }
    const double rss1 = rssMB();
    rig->snd.getBGM("bgm1");
    waitUntil([] { return loaded() >= 14; });
    fprintf(stderr, "RSS: %.1f MB before the player, %.1f MB with the 13 cues, %.1f MB with one tune\n", rss0,
            rss1, rssMB());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete rig;
    rig = nullptr;
    return 0;
}
