#pragma once
// The card channel of the simulated tables: an RTMP peer on 127.0.0.1 that serves the applications
// "live<id>" of the card tables (1, 2, 3, 5) from the simulator's World. A client that joins the shared
// object "users_so" gets the table's current card text by "msgFromSrvr"; every change of that text
// afterwards goes to every client of the table. The texts come from World::cardString, so the cards
// and the state answers never drift apart.
#include "rtmppeer/rtmp_peer.h"

#include <QMap>
#include <QObject>
#include <QTimer>

namespace lt::sim {

class Simulator;

class CardChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int kPollMs = 20;
    static inline const QString kSharedObject = QStringLiteral("users_so");
    static inline const QString kMethod = QStringLiteral("msgFromSrvr");

    explicit CardChannel(Simulator& sim, QObject* parent = nullptr);

    // Listens on 127.0.0.1 (port 0: a free one) and names this channel as the simulator's card-channel
    // base address ("rtmp://127.0.0.1:<port>/"). Starts the poll of the World.
    bool listen(quint16 port = 0);
    quint16 port() const { return peer_.port(); }
    QString baseUrl() const;

    // Pushes the texts that changed since the last look; the poll timer calls it every kPollMs.
    void refresh();

    rtmp::test::TestRtmpServer& peer() { return peer_; }
    QString lastText(int table) const { return texts_.value(table); }
    int pushes() const { return pushes_; }

signals:
    void pushed(int table, const QString& text);

private:
    Simulator& sim_;
    rtmp::test::TestRtmpServer peer_;
    QTimer poll_;
    QMap<int, QString> texts_;  // card table id -> the text last pushed
    int pushes_ = 0;
};

}  // namespace lt::sim
