/*
 * Sends the card texts of the card tables to RTMP clients when they change. The constructor fixes
 * the set of tables and answers joins, listen() opens the port and starts the timer, and joins and
 * timer both go through refresh(), which compares texts_ with the World.
 */
#include "sim/cardchannel.h"

#include "sim/simulator.h"

namespace lt::sim {

namespace {
QString appOf(int table) { return QStringLiteral("live") + QString::number(table); }
}  // namespace

CardChannel::CardChannel(Simulator& sim, QObject* parent) : QObject(parent), sim_(sim) {
    QStringList apps;
    World& w = sim_.world();
    for (int id : w.tableIds())
        if (const Table* t = w.table(id); t && t->isCardTable()) {
            apps.append(appOf(id));
            // Seeded with the current text, so the first refresh() pushes only what has changed
            // since.
            texts_.insert(id, w.cardString(id));
        }
    peer_.setApplications(apps);
    peer_.setJoinHandler(
        [this](const QString& app,
               const QString& name) -> std::optional<rtmp::test::TestRtmpServer::JoinMessage> {
            if (name != kSharedObject) return std::nullopt;
            refresh();  // everyone gets a change first, so the joiner's text is the current one
            for (auto it = texts_.cbegin(); it != texts_.cend(); ++it)
                if (appOf(it.key()) == app)
                    return rtmp::test::TestRtmpServer::JoinMessage{kMethod, {it.value()}};
            return std::nullopt;
        });
    poll_.setInterval(kPollMs);
    connect(&poll_, &QTimer::timeout, this, &CardChannel::refresh);
}

bool CardChannel::listen(quint16 port) {
    if (!(port == 0 ? peer_.listen() : peer_.listenOn(port))) return false;
    // Set after listening, because with port 0 the number is known only then.
    sim_.settings().fmsUri = baseUrl();
    poll_.start();
    return true;
}

QString CardChannel::baseUrl() const { return QStringLiteral("rtmp://127.0.0.1:%1/").arg(port()); }

void CardChannel::refresh() {
    World& w = sim_.world();
    for (auto it = texts_.begin(); it != texts_.end(); ++it) {
        const QString now = w.cardString(it.key());
        if (now == it.value()) continue;
        // Stored before the send and the signal, so a slot calling refresh() again finds this text
        // unchanged and does not push it twice.
        it.value() = now;
        ++pushes_;
        peer_.sendToSharedObject(appOf(it.key()), kSharedObject, kMethod, {now});
        emit pushed(it.key(), now);
    }
}

}  // namespace lt::sim
