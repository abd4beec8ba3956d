// lt-sim: the game-server simulator as a program, for running the client by hand.
#include "sim/cardchannel.h"
#include "sim/requestlog.h"
#include "sim/simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <QTime>

// Checks the option values and fills the settings before the simulator is built from them, then
// opens the HTTP port, then the card channel's, and logs requests until the event loop ends. A bad
// option value exits with 2, a port that cannot be opened with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Game-server simulator on 127.0.0.1");
    parser.addHelpOption();
    const QCommandLineOption port("port", "port to listen on (0: a free one)", "port", "0");
    const QCommandLineOption seed("seed",
                                  "seed of the simulated tables: a number, or \"long-road\" (tables 1 and 5 "
                                  "near the end of a shoe with a run of 20 and over 40 runs)",
                                  "seed", "1");
    const QCommandLineOption rtmp("rtmp", "host:port of the streaming server", "host:port");
    const QCommandLineOption fms("fms", "base address of the card channel", "rtmp address");
    const QCommandLineOption utf8("utf8", "encode answers in UTF-8 instead of GBK");
    const QCommandLineOption cards("card-port",
                                   "serve the card channel on this port; the table list then names it "
                                   "as the card channel's base address (instead of --fms)",
                                   "port");
    const QCommandLineOption voidEvery(
        "void-every",
        "make every Nth round of roulette and sic bo void (the rounds whose id "
        "is a multiple of N; 0: none)",
        "N", "0");
    parser.addOptions({port, seed, rtmp, fms, utf8, cards, voidEvery});
    parser.process(app);

    bool ok = true;
    lt::sim::SimSettings settings;
    const uint portValue = parser.value(port).toUInt(&ok);
    // Parsed wider than a port and checked here, because the cast to quint16 below would silently
    // turn 65536 into 0.
    if (!ok || portValue > 65535) {
        QTextStream(stderr) << "bad --port " << parser.value(port) << "\n";
        return 2;
    }
    // For "long-road" no number is parsed, and ok keeps the true left by the port check.
    settings.seed = parser.value(seed) == QLatin1String("long-road") ? lt::sim::World::kLongRoadSeed
                                                                     : parser.value(seed).toULongLong(&ok);
    if (!ok) {
        QTextStream(stderr) << "bad --seed " << parser.value(seed) << "\n";
        return 2;
    }
    const uint voidValue = parser.value(voidEvery).toUInt(&ok);
    // The upper bound also keeps the cast to int in range.
    if (!ok || voidValue > 1000000) {
        QTextStream(stderr) << "bad --void-every " << parser.value(voidEvery) << "\n";
        return 2;
    }
    settings.voidEvery = int(voidValue);
    // The settings' own defaults stay in place for options that are not given.
    if (parser.isSet(rtmp)) settings.videoServer = parser.value(rtmp);
    if (parser.isSet(fms)) settings.fmsUri = parser.value(fms);
    if (parser.isSet(utf8)) settings.encoding = lt::AnswerDecoding::Mode::Utf8;

    uint cardPort = 0;
    // Checked before anything listens, so a bad value ends the program without a port having been
    // opened.
    if (parser.isSet(cards)) {
        cardPort = parser.value(cards).toUInt(&ok);
        if (!ok || cardPort > 65535) {
            QTextStream(stderr) << "bad --card-port " << parser.value(cards) << "\n";
            return 2;
        }
    }

    lt::sim::Simulator sim(settings);
    if (!sim.listen(quint16(portValue))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << portValue << "\n";
        return 1;
    }
    // Built after the simulator it refers to, and so destroyed before it. It exists in every run
    // but listens only when --card-port is given.
    lt::sim::CardChannel channel(sim);
    if (parser.isSet(cards)) {
        if (!channel.listen(quint16(cardPort))) {
            QTextStream(stderr) << "cannot listen on 127.0.0.1:" << cardPort << " for the card channel\n";
            return 1;
        }
        QTextStream(stdout) << "card channel " << channel.baseUrl() << Qt::endl;
    }
    // Printed after listening has succeeded: with --port 0 this line is where the chosen port can
    // be read. Qt::endl flushes, so a program reading the pipe sees it at once.
    QTextStream(stdout) << sim.baseUrl().toString() << Qt::endl;

    // Each request as a log line; the record tests read is not kept, so memory stays flat.
    QTextStream out(stdout);
    // The signal comes before the answer is chosen, so held or failed requests are logged too;
    // requests other than POST are refused earlier and do not show up. Capturing locals by
    // reference works because app.exec() runs while main's frame is alive.
    QObject::connect(&sim, &lt::sim::Simulator::requestReceived, &sim, [&](const lt::sim::SimRequest& r) {
        if (lt::sim::isLogged(r))
            out << QTime::currentTime().toString("HH:mm:ss.zzz") << ' ' << lt::sim::requestLogLine(r)
                << Qt::endl;
        // Outside the condition, so that unlogged polls are cleared as well; they are the bulk of
        // the traffic.
        sim.clearReceived();
    });
    return app.exec();
}
