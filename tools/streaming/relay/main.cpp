// lt-relay: the loopback RTMP relay in front of the streaming test peers, so that one client
// connection plays several streams at once (the sic bo pane's main picture and its close-up), as the
// table's streaming server does.
//   lt-relay --port 19340 --upstream rtmp://127.0.0.1:19350/
#include "streaming/relay/streamrelay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QUrl>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("lt-relay");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "RTMP relay: every stream a client plays on its own upstream connection");
    parser.addHelpOption();
    const QCommandLineOption port("port", "port on 127.0.0.1 to listen on", "port");
    const QCommandLineOption upstream("upstream", "base address of the streaming peer", "rtmp address");
    parser.addOptions({port, upstream});
    parser.process(app);

    bool ok = false;
    const uint p = parser.value(port).toUInt(&ok);
    const QUrl up(parser.value(upstream));
    if (!ok || p == 0 || p > 65535 || up.scheme() != QLatin1String("rtmp") || up.host().isEmpty()) {
        std::fprintf(stderr, "lt-relay: give --port 1..65535 and --upstream rtmp://host:port/\n");
        return 2;
    }
    lt::streaming::StreamRelay relay(up.toString());
    if (!relay.listen(quint16(p))) {
        std::fprintf(stderr, "lt-relay: cannot listen on 127.0.0.1:%u\n", p);
        return 1;
    }
    std::printf("lt-relay: rtmp://127.0.0.1:%u/ -> %s\n", p, qPrintable(up.toString()));
    std::fflush(stdout);
    return app.exec();
}
