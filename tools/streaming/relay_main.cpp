// lt-relay: the stream relay as a program, in front of the streaming peers of start.sh, so that a
// client can play several streams on one connection (the sic bo table's picture and its close-up).
#include "streaming/streamrelay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

namespace {

// Writes one line stamped with the local time to the millisecond. Qt::endl flushes, so whoever
// reads the output through a pipe or a file sees an event when it happens.
void say(const QString& line) {
    QTextStream out(stdout);
    out << QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz ")) << line << Qt::endl;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "RTMP relay on 127.0.0.1: plays each stream a client opens over its own connection to the upstream "
        "server. Prints its base address once it listens.");
    parser.addHelpOption();
    const QCommandLineOption port("port", "port to listen on (0: a free one)", "port", "0");
    const QCommandLineOption upstream("upstream", "base address of the streaming server", "rtmp://host:port/",
                                      "rtmp://127.0.0.1:19350/");
    parser.addOptions({port, upstream});
    parser.process(app);

    bool ok = false;
    const uint portValue = parser.value(port).toUInt(&ok);
    // toUInt clears ok for empty, negative and non-numeric text. The upper bound is needed because
    // listen() takes a quint16: 65536 would be cut to 0 and take a free port unasked, whereas a
    // plain 0 is let through for exactly that.
    if (!ok || portValue > 65535) {
        QTextStream(stderr) << "bad --port " << parser.value(port) << "\n";
        return 2;
    }
    // The relay joins the client's application name straight onto this base, so a base typed
    // without its closing slash gets one here.
    const QString base = lt::streaming::StreamRelay::normalisedUpstream(parser.value(upstream));
    if (base.isEmpty()) {
        QTextStream(stderr) << "bad --upstream " << parser.value(upstream) << " (want rtmp://host:port/)\n";
        return 2;
    }

    lt::streaming::StreamRelay relay(base);
    if (!relay.listen(quint16(portValue))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << portValue << ": " << relay.errorString()
                            << "\n";
        return 1;
    }
    // Attaching the handlers after listen() loses nothing, since connections are accepted from the
    // event loop, which starts at exec().
    QObject::connect(&relay, &lt::streaming::StreamRelay::clientConnected, &relay,
                     [](int client, const QString& a) {
                         say(QStringLiteral("client %1 connects to %2").arg(client).arg(a));
                     });
    QObject::connect(&relay, &lt::streaming::StreamRelay::played, &relay,
                     [](int client, const QString& a, const QString& stream) {
                         say(QStringLiteral("client %1 plays %2/%3").arg(client).arg(a, stream));
                     });
    QObject::connect(&relay, &lt::streaming::StreamRelay::upstreamLost, &relay,
                     [](int client, const QString& a, const QString& stream, const QString& code) {
                         // The number goes in first and the three strings then in a single pass,
                         // so a stream name that itself contains %4 is not taken for a
                         // placeholder.
                         say(QStringLiteral("client %1: upstream of %2/%3 ended (%4); closing the client")
                                 .arg(client)
                                 .arg(a, stream, code));
                     });
    // Has to follow listen(): the port is read from the server, so with --port 0 this shows the
    // one chosen.
    QTextStream(stdout) << relay.baseUrl() << " -> " << base << Qt::endl;
    return app.exec();
}
