// A card table while its game server floods the state poll: the player logs in and sits at table 1,
// then at table 5, against the in-process simulator; at the table the screen's requests are then sent
// to a small server of this program (on its own thread) that answers every state request
//  - politely, with a state answer of some 60 bytes (the baseline),
//  - with a 20 MB answer that announces its length,
//  - with a 20 MB answer that runs until the connection closes,
// and every other request with 404. For each phase: the frame clock's ticks (worst lateness past the
// 12 fps period, how many ticks came 83 ms or more late), the peak RSS within the phase (VmHWM reset
// before it) and the RSS at its end, and how many bytes the server got out. Goal: no tick 83 ms late,
// peak RSS within 50 MB of the baseline.
// Run: <build>/bench/flood/bench_flood [seconds per phase]   (QT_QPA_PLATFORM=offscreen)
#include "common/benchcommon.h"
#include "common/benchlogin.h"
#include "lobby/lobbymodule.h"
#include "platform/clock/frameclock.h"
#include "platform/sound/mixer.h"
#include "platform/stage/button.h"
#include "platform/stage/stage.h"
#include "platform/stage/uikit.h"
#include "shell/menu.h"
#include "shell/screenmodule.h"
#include "sim/simulator.h"
#include "tables/card/screen/cardtable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using namespace lt;
using namespace lt::bench;

namespace {

// The flooding server. Lives on its own thread; the counters are read from the main thread.
class FloodServer : public QObject {
public:
    enum Mode { Polite, FloodWithLength, FloodUntilClose };
    static constexpr qint64 kFloodBytes = 20 * 1024 * 1024;
    static constexpr qint64 kChunk = 64 * 1024;

    std::atomic<int> mode{Polite};
    std::atomic<int> states{0}, others{0};
    std::atomic<qint64> sent{0};

    quint16 start() {
        server_ = new QTcpServer(this);
        if (!server_->listen(QHostAddress::LocalHost, 0)) return 0;
        connect(server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_->nextPendingConnection()) serve(s);
        });
        chunk_ = QByteArray(kChunk, 'x');
        return server_->serverPort();
    }

private:
    void serve(QTcpSocket* s) {
        auto head = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, s, [this, s, head] {
            if (head->endsWith("\r\n\r\n") || head->contains("\r\n\r\n")) {
                s->readAll();
                return;
            }
            head->append(s->readAll());
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray line = head->left(head->indexOf("\r\n"));
            const bool state = line.contains("bjl_state_Mobile.jsp") || line.contains("lh_state.jsp");
            if (!state) {
                ++others;
                s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                s->disconnectFromHost();
                return;
            }
            ++states;
            const bool dt = line.contains("lh_state.jsp");
            const int m = mode.load();
            if (m == Polite) {
                const QByteArray text = dt ? "ok#0#0#00000#100#200#300#12:00:00#"
                                           : "ok#0#0#0000#100#200#300#400#500#600#700#12:00:00#";
                const QByteArray body = "Results=" + text.toPercentEncoding();
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
                return;
            }
            QByteArray h = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
            if (m == FloodWithLength) h += "Content-Length: " + QByteArray::number(kFloodBytes) + "\r\n";
            s->write(h + "\r\nResults=ok%23");
            // The body in chunks as the socket drains, so that this server holds one chunk at a time.
            auto left = std::make_shared<qint64>(kFloodBytes - 13);
            auto more = [this, s, left] {
                if (*left <= 0 || s->state() != QAbstractSocket::ConnectedState) return;
                if (s->bytesToWrite() > kChunk) return;
                const qint64 n = std::min(*left, kChunk);
                const qint64 w = s->write(chunk_.constData(), n);
                if (w <= 0) return;
                *left -= w;
                sent += w;
                if (*left <= 0) s->disconnectFromHost();
            };
            connect(s, &QTcpSocket::bytesWritten, s, more);
            more();
        });
    }

    QTcpServer* server_ = nullptr;
    QByteArray chunk_;
};

struct Phase {
    const char* name;
    double worstLate = 0;  // ms past the period
    int late83 = 0;        // ticks 83 ms or more late
    int ticks = 0;
    qint64 peakKb = 0, endKb = 0;
    int states = 0, others = 0;
    qint64 sent = 0;
};

constexpr double kPeriod = 1000.0 / 12;

// The frame clock's ticks over ms of wall time.
void measure(Phase& p, int ms, FloodServer& server) {
    const bool peakReset = resetPeak();
    const int states = server.states, others = server.others;
    const qint64 sent = server.sent;
    const std::vector<double> gaps = frameGaps(ms);
    p.ticks = int(gaps.size());
    for (double g : gaps) {
        p.worstLate = std::max(p.worstLate, g - kPeriod);
        if (g - kPeriod >= 83) ++p.late83;
    }
    p.peakKb = peakReset ? statusKb("VmHWM:") : -1;
    p.endKb = statusKb("VmRSS:");
    p.states = server.states - states;
    p.others = server.others - others;
    p.sent = server.sent - sent;
}

void print(int table, const Phase& p, const Phase& base) {
    std::printf(
        "table %d %-22s worst tick %6.1f ms late, %d of %d ticks 83 ms late; peak RSS %7lld kB "
        "(%+lld kB on the baseline), at the end %7lld kB; state answers %d (others %d), "
        "flood bytes out %lld\n",
        table, p.name, p.worstLate, p.late83, p.ticks, static_cast<long long>(p.peakKb),
        static_cast<long long>(p.peakKb - base.peakKb), static_cast<long long>(p.endKb), p.states, p.others,
        static_cast<long long>(p.sent));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    std::printf("load average at the start: %s\n", qPrintable(loadAverage()));

    QThread thread;
    auto* flood = new FloodServer;
    flood->moveToThread(&thread);
    thread.start();
    quint16 floodPort = 0;
    QMetaObject::invokeMethod(
        flood, [&] { floodPort = flood->start(); }, Qt::BlockingQueuedConnection);
    if (!floodPort) {
        std::fprintf(stderr, "bench_flood: no port for the flooding server\n");
        return 1;
    }
    const QString floodUrl = QStringLiteral("http://127.0.0.1:%1/Marendel/").arg(floodPort);

    sim::Simulator sim;
    if (!sim.listen()) return 1;
    registerLobbyModule();
    registerCardModules();
    std::unique_ptr<Mixer> mixer = Mixer::openDefault();
    ClientWindow client(*mixer, sim.baseUrl().toString());
    Menu* menu = client.menu;

    if (!logInToLobby(*menu)) {
        std::fprintf(stderr, "bench_flood: no lobby\n");
        return 1;
    }
    pause(2000);
    for (int t : sim.world().tableIds()) sim.world().table(t)->forcedOpen = true;

    int bad = 0;
    for (int table : {1, 5}) {
        menu->androidUrl = sim.baseUrl().toString();
        menu->tb_id = table;
        menu->selectLimit(1);
        const QString module = table == 5 ? "tb_lh" : "tb_bjl";
        if (!waitUntil([&] { return menu->currentModule() && menu->currentModule()->name() == module; },
                       10000)) {
            std::fprintf(stderr, "bench_flood: no table %d\n", table);
            return 1;
        }
        pause(3000);  // the entry's requests, against the simulator
        menu->androidUrl = floodUrl;
        Phase phases[] = {{"polite (baseline)"}, {"20 MB with its length"}, {"20 MB until close"}};
        const FloodServer::Mode modes[] = {FloodServer::Polite, FloodServer::FloodWithLength,
                                           FloodServer::FloodUntilClose};
        for (int i = 0; i < 3; ++i) {
            flood->mode = modes[i];
            measure(phases[i], seconds * 1000, *flood);
        }
        for (const Phase& p : phases) {
            print(table, p, phases[0]);
            if (p.late83 > 0 || p.peakKb - phases[0].peakKb > 50 * 1024) ++bad;
        }
    }
    std::printf("load average at the end: %s\n", qPrintable(loadAverage()));
    std::printf("goal (no tick 83 ms late, peak RSS within 50 MB of the baseline): %s\n",
                bad ? "missed" : "met");
    delete menu;  // before the flooding server goes
    QMetaObject::invokeMethod(
        flood, [flood] { delete flood; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    return 0;
}
