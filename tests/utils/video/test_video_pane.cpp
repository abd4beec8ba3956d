// The live-video panes against the small RTMP test server: status texts, the status table, the
// 48-frame retry on the manual clock, stale events, pictures per connect, closing and removal.
#include "platform/rtmp/connection.h"
#include "platform/rtmp/status.h"
#include "platform/stage/textfield.h"
#include "rtmppeer/rtmp_peer.h"
#include "shell/menu.h"
#include "support/rtmp/hostile_peer.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/lpvideomc.h"

#include <QGraphicsScene>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace lt;
using lt::rtmp::test::TestRtmpServer;
using Event = LiveVideoStream::Event;

// Registering the two enums lets them travel in a QVariant, which the data columns, QFETCH and the
// arguments of a QSignalSpy all need.
Q_DECLARE_METATYPE(lt::Game)
Q_DECLARE_METATYPE(lt::LiveVideoStream::Event)

namespace {

const QString kFailed = QStringLiteral("Connection failed, Reconnection....");
// Taken from the pane, so the tests follow it. They step kRetry - 1 frames to prove that nothing
// happens yet, then one more for the retry itself.
constexpr int kRetry = LiveVideoPane::kRetryFrames;

// A table host with its pane, on the manual clock, playing from the test server.
struct Rig {
    test::ManualClock clock;  // first: it clears the clock on entry and exit
    TestRtmpServer server;
    QGraphicsScene scene;  // before the host, which leaves it when it goes
    std::unique_ptr<test::TableHost> host;
    // Not owned here: the constructor hands it to the host as a child, and nothing in Rig deletes
    // it.
    LiveVideoPane* pane = nullptr;

    // The names the variants ask for (myvideo3 card, myvideo roulette, myvideo1 and myvideo5 sic
    // bo), plus myvideo2 for reCallStream. retryEvery48Frames leaves one out to make a play fail.
    static QStringList allStreams() { return {"myvideo3", "myvideo2", "myvideo", "myvideo1", "myvideo5"}; }

    // 10 frames (400 ms) fill the largest buffer time (0.3 s).
    explicit Rig(Game kind, const QString& lng = QStringLiteral("en"), int framesPerPlay = 10,
                 const QStringList& streams = allStreams()) {
        for (const QString& s : streams) server.addStream(s);
        // With 0 a play is accepted but carries no media. A test can then hold the pane before its
        // buffer fills and send the frames itself with sendMedia.
        server.setFramesPerPlay(framesPerPlay);
        server.listen();
        host = std::make_unique<test::TableHost>(kind);
        // Set before the pane is built, so that the pane finds the right language whenever it
        // first reads it.
        host->lng = lng;
        if (kind == Game::Roulette)
            pane = new LPVideoMC(*host, host->menu());
        else
            pane = new BJLVideoMC(*host, host->menu());
        host->addChildAt(pane, 0);
    }
    // The host goes while the scene, the server and the clock are still alive.
    ~Rig() { host.reset(); }

    QString url() const { return server.url(QStringLiteral("live1")); }
    // The default size matters to other checks: the status text is expected centred on x = 400
    // with its top at 240, and the main picture at 800 x 480.
    void start(qreal w = 800, qreal h = 480) {
        pane->setVideoURL(url());
        pane->init(w, h);
    }
    // The two pane classes spell this getter differently. The static_cast holds because the
    // constructor builds either an LPVideoMC or a BJLVideoMC, and the first was just ruled out.
    bool reconnFlag() const {
        if (auto* lp = qobject_cast<LPVideoMC*>(pane)) return lp->reConnFlag();
        return static_cast<BJLVideoMC*>(pane)->reconnFlag();
    }
    // Null for roulette, as lp() is null for the other games; tests use the null to skip checks
    // that belong to one variant.
    BJLVideoMC* bjl() const { return qobject_cast<BJLVideoMC*>(pane); }
    LPVideoMC* lp() const { return qobject_cast<LPVideoMC*>(pane); }
    int plays() const { return int(server.plays().size()); }
    int connects() const { return int(server.connects().size()); }
    // Connect attempts as the pane's connection counts them: 1 after start(), then one more for
    // each connect, even if the server rejects it. connects() asks the server instead.
    quint64 attempts() const { return pane->connection()->generation(); }
};

// The stream of the main picture. Sic bo plays myvideo5 beside it as the close-up, and the default
// covers both card games.
QString mainName(Game kind) {
    switch (kind) {
    case Game::SicBo: return QStringLiteral("myvideo1");
    case Game::Roulette: return QStringLiteral("myvideo");
    default: return QStringLiteral("myvideo3");
    }
}

// Calls row once per variant with the finished row name: the suffix " rejected" gives "card
// rejected", "sic bo rejected" and "roulette rejected". The callback adds the row itself because
// the tables differ in their columns.
void addVariants(const char* suffix, const std::function<void(Game, const QByteArray&)>& row) {
    for (auto [kind, name] : {std::pair{Game::Baccarat, "card"}, std::pair{Game::SicBo, "sic bo"},
                              std::pair{Game::Roulette, "roulette"}})
        row(kind, QByteArray(name) + suffix);
}

QString paneText(const LiveVideoPane* pane) {
    return pane->statusText() ? pane->statusText()->text() : QStringLiteral("<none>");
}

}  // namespace

// Each slot builds its own Rig, so server, clock and pane do not carry over between rows. Network
// events arrive in real time and are awaited with the QTRY macros, whereas the retry frames are
// stepped by hand, which lets a test stop one frame short of a retry.
class TestVideoPane : public QObject {
    Q_OBJECT
private slots:
    void textsThroughAConnect_data();
    void textsThroughAConnect();
    void statusTable_data();
    void statusTable();
    void serverCodes_data();
    void serverCodes();
    void connectionLost_data();
    void connectionLost();
    void retryEvery48Frames_data();
    void retryEvery48Frames();
    void silentStreamCountsAsFailed_data();
    void silentStreamCountsAsFailed();
    void earlierConnectionEventsDropped_data();
    void earlierConnectionEventsDropped();
    void onePicturePerConnect();
    void closeVideo_data();
    void closeVideo();
    void reCallStreamKeepsTheConnection();
    void streamsAndBufferTimes_data();
    void streamsAndBufferTimes();
    void closesmallvideo_data();
    void closesmallvideo();
    void removalEndsThePane_data();
    void removalEndsThePane();
    void droppedAtRandom_data();
    void droppedAtRandom();
};

void TestVideoPane::textsThroughAConnect_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<QString>("connecting");  // "%1" is the address
    QTest::addColumn<QString>("success");
    QTest::addColumn<QString>("reconnecting");

    const QString connectEn = QStringLiteral("Connect"), connectCn = QStringLiteral("连接中...");
    const QString okEn = QStringLiteral("Connection Success!!"), okCn = QStringLiteral("连接成功！");
    // On card tables cn and tw share the Chinese texts, and the other languages tested here fall
    // back to English. Roulette is English even for cn, and shows the address on the first connect
    // but not on a reconnect.
    QTest::newRow("card en") << Game::Baccarat << "en" << connectEn << okEn << connectEn;
    QTest::newRow("card kn") << Game::DragonTiger << "kn" << connectEn << okEn << connectEn;
    QTest::newRow("card vn") << Game::Baccarat << "vn" << connectEn << okEn << connectEn;
    QTest::newRow("card cn") << Game::Baccarat << "cn" << connectCn << okCn << connectCn;
    QTest::newRow("card tw") << Game::DragonTiger << "tw" << connectCn << okCn << connectCn;
    QTest::newRow("roulette en") << Game::Roulette << "en"
                                 << "Connection......%1" << okEn << "Connection......";
    QTest::newRow("roulette cn") << Game::Roulette << "cn"
                                 << "Connection......%1" << okEn << "Connection......";
    QTest::newRow("sic bo") << Game::SicBo << "en"
                            << "<none>"
                            << "<none>"
                            << "<none>";
}

void TestVideoPane::textsThroughAConnect() {
    QFETCH(Game, kind);
    QFETCH(QString, lng);
    QFETCH(QString, connecting);
    QFETCH(QString, success);
    QFETCH(QString, reconnecting);

    Rig rig(kind, lng, 0);
    rig.start();
    // QString::arg logs a warning for a text without a place marker, so only the roulette rows
    // pass through it.
    const QString expectConnecting =
        connecting.contains(QLatin1String("%1")) ? connecting.arg(rig.url()) : connecting;
    // Compared without waiting: init() sets the connecting text before it returns, and the
    // server's answer needs the event loop to get in.
    QCOMPARE(paneText(rig.pane), expectConnecting);
    QTRY_COMPARE(paneText(rig.pane), success);
    QTRY_COMPARE(rig.plays(), kind == Game::SicBo ? 2 : 1);
    QCOMPARE(paneText(rig.pane), success);  // no media yet

    rig.server.sendMedia(mainName(kind), 10);
    QTRY_COMPARE(paneText(rig.pane), kind == Game::SicBo ? QStringLiteral("<none>") : QString());

    rig.pane->reConnStream();
    QCOMPARE(paneText(rig.pane), reconnecting);
    QTRY_COMPARE(paneText(rig.pane), success);
    // The sic bo pane has no text item, so there is no position to check.
    if (TextField* t = rig.pane->statusText()) {
        // Centred across, top at half the height.
        QCOMPARE(t->y(), 240.0);
        // The middle of the text must lie within half a pixel of 400, half the pane's width. A
        // text 120 wide would sit at x = 340.
        QVERIFY(qAbs(t->x() + t->textSize().width() / 2 - 400) < 0.5);
    }
}

// The status table: each event after a failed play, which raised the flag and showed the failure text.
void TestVideoPane::statusTable_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<Event>("event");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reconnFlag");

    const QString none = QStringLiteral("<none>");
    // For card panes, Reset and BufferEmpty lower the flag but leave the failure text, while
    // InsufficientBandwidth and BufferFull also clear it. Only another Failed keeps the flag up.
    QTest::newRow("card failed") << Game::Baccarat << Event::Failed << kFailed << true;
    QTest::newRow("card reset") << Game::Baccarat << Event::Reset << kFailed << false;
    QTest::newRow("card insufficient bandwidth")
        << Game::Baccarat << Event::InsufficientBandwidth << "" << false;
    QTest::newRow("card buffer full") << Game::Baccarat << Event::BufferFull << "" << false;
    QTest::newRow("card buffer empty") << Game::Baccarat << Event::BufferEmpty << kFailed << false;
    // Sic bo moves the flag exactly as the card rows do; it just has no text to change.
    QTest::newRow("sic bo failed") << Game::SicBo << Event::Failed << none << true;
    QTest::newRow("sic bo reset") << Game::SicBo << Event::Reset << none << false;
    QTest::newRow("sic bo insufficient bandwidth")
        << Game::SicBo << Event::InsufficientBandwidth << none << false;
    QTest::newRow("sic bo buffer full") << Game::SicBo << Event::BufferFull << none << false;
    QTest::newRow("sic bo buffer empty") << Game::SicBo << Event::BufferEmpty << none << false;
    QTest::newRow("roulette failed") << Game::Roulette << Event::Failed << kFailed << true;
    QTest::newRow("roulette reset") << Game::Roulette << Event::Reset << kFailed << false;
    // Here roulette differs from the card panes: this event changes neither the text nor the flag
    // that the failed play left behind.
    QTest::newRow("roulette insufficient bandwidth")
        << Game::Roulette << Event::InsufficientBandwidth << kFailed << true;
    QTest::newRow("roulette buffer full") << Game::Roulette << Event::BufferFull << "" << false;
    QTest::newRow("roulette buffer empty") << Game::Roulette << Event::BufferEmpty << kFailed << false;
}

void TestVideoPane::statusTable() {
    QFETCH(Game, kind);
    QFETCH(Event, event);
    QFETCH(QString, text);
    QFETCH(bool, reconnFlag);

    // No media is sent, so the stream cannot fill its buffer and add a BufferFull of its own
    // between the two events below.
    Rig rig(kind, QStringLiteral("en"), 0);
    rig.start();
    QTRY_VERIFY(rig.pane->mainStream()->isOpen());
    // Emitted on the stream object itself, without the server, so both events are handled before
    // the comparison. The first sets the starting state, the second is the one under test.
    emit rig.pane->mainStream()->event(Event::Failed);
    emit rig.pane->mainStream()->event(event);
    QCOMPARE(paneText(rig.pane), text);
    QCOMPARE(rig.reconnFlag(), reconnFlag);
}

// What the server sends, as the pane's stream reports it.
void TestVideoPane::serverCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QList<Event>>("events");

    QTest::newRow("play failed") << "NetStream.Play.Failed" << QList<Event>{Event::Failed};
    QTest::newRow("stream not found") << "NetStream.Play.StreamNotFound" << QList<Event>{Event::Failed};
    QTest::newRow("reset") << "NetStream.Play.Reset" << QList<Event>{Event::Reset};
    QTest::newRow("insufficient bandwidth")
        << "NetStream.Play.InsufficientBW" << QList<Event>{Event::InsufficientBandwidth};
    // The last two codes must raise no event at all. In particular a NetStream.Buffer.Full from
    // the server is not passed on as Event::BufferFull.
    QTest::newRow("play start") << "NetStream.Play.Start" << QList<Event>{};
    QTest::newRow("server's buffer full") << "NetStream.Buffer.Full" << QList<Event>{};
}

void TestVideoPane::serverCodes() {
    QFETCH(QString, code);
    QFETCH(QList<Event>, events);

    Rig rig(Game::Baccarat, QStringLiteral("en"), 0);
    rig.start();
    QTRY_COMPARE(rig.plays(), 1);
    rig.server.sendPing(1);  // the play's own answers come first
    QTRY_VERIFY(rig.server.pingResponses().contains(1));
    // Created only after the first ping came back, so the statuses that the play itself caused are
    // not counted.
    QSignalSpy spy(rig.pane->mainStream(), &LiveVideoStream::event);
    rig.server.sendStreamStatus(QStringLiteral("myvideo3"), code);
    rig.server.sendPing(4711);  // answered once what came before it was handled
    QTRY_VERIFY(rig.server.pingResponses().contains(4711));
    QList<Event> got;
    for (const auto& args : spy) got << args.first().value<Event>();
    // The whole list is compared, so an extra event fails too. For the rows that expect nothing,
    // the answered second ping proves that the code had arrived and was ignored, not that it was
    // still on its way.
    QCOMPARE(got, events);
}

void TestVideoPane::connectionLost_data() {
    QTest::addColumn<Game>("kind");
    // "rejected" refuses the connect, "closed" drops a connection that is already playing, and
    // "silent" never answers, so that the connect timeout has to end it. With three variants each,
    // this makes nine rows.
    QTest::addColumn<QString>("how");
    addVariants(" rejected", [](Game k, const QByteArray& n) { QTest::newRow(n) << k << "rejected"; });
    addVariants(" closed by the server",
                [](Game k, const QByteArray& n) { QTest::newRow(n) << k << "closed"; });
    addVariants(" no answer", [](Game k, const QByteArray& n) { QTest::newRow(n) << k << "silent"; });
}

// A lost connection raises connFlag (roulette: level 0) and shows the failure text until the retry
// connects again; its success clears the flag and brings the roulette indicator back to level 3.
void TestVideoPane::droppedAtRandom_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("connecting");
    // There is no sic bo row, since its pane has no text item to compare with the failure text.
    QTest::newRow("card") << Game::Baccarat << "Connect";
    QTest::newRow("roulette") << Game::Roulette << "Connection......";
}

// A peer that drops each connection at a random point: after every drop the pane shows the failure
// text until its retry connects again, and then the connecting text.
void TestVideoPane::droppedAtRandom() {
    QFETCH(Game, kind);
    QFETCH(QString, connecting);
    Rig rig(kind);
    lt::rtmp::test::HostileRtmpPeer peer;
    peer.setMode(lt::rtmp::test::HostileRtmpPeer::Mode::DropAtRandom);
    // A fixed seed, so that each run draws the same drop points.
    peer.setSeed(7);
    QVERIFY(peer.listen());
    rig.pane->setConnectTimeout(2000);
    // The pane connects to the hostile peer; the Rig's own server runs but takes no part in this
    // test.
    rig.pane->setVideoURL(peer.url());
    rig.pane->init(800, 480);
    // Each attempt is one session at the peer. Round 1 uses the connect from init(), and the retry
    // on the last frame of a round opens the session that the next round waits for.
    for (int drop = 1; drop <= 6; ++drop) {
        QTRY_COMPARE(peer.sessions(), drop);
        QTRY_COMPARE_WITH_TIMEOUT(paneText(rig.pane), kFailed, 10000);
        QVERIFY(rig.pane->connFlag());
        rig.clock.frames(kRetry - 1);
        QCOMPARE(paneText(rig.pane), kFailed);
        rig.clock.frames(1);
        QCOMPARE(paneText(rig.pane), connecting);
    }
}

void TestVideoPane::connectionLost() {
    QFETCH(Game, kind);
    QFETCH(QString, how);

    Rig rig(kind);
    // The silent rows rest on this: no answer ever comes, so the timeout is what reports the
    // connection as lost.
    rig.pane->setConnectTimeout(300);
    if (how == QLatin1String("rejected"))
        rig.server.setConnectReply(TestRtmpServer::ConnectReply::Reject);
    else if (how == QLatin1String("silent"))
        rig.server.setSilent(true);
    rig.start();
    if (how == QLatin1String("closed")) {
        // The close must hit a connection that is already playing, not one still being set up.
        // Waiting for the cleared text as well means that the failure text checked later can only
        // come from the close.
        QTRY_VERIFY(rig.reconnFlag() == false && rig.server.sessionCount() == 1 && rig.plays() >= 1);
        QTRY_COMPARE(paneText(rig.pane), kind == Game::SicBo ? QStringLiteral("<none>") : QString());
        rig.server.disconnectClients();
    }
    QTRY_VERIFY(rig.pane->connFlag());
    const QString failed = kind == Game::SicBo ? QStringLiteral("<none>")
                                               : QStringLiteral("Connection failed, Reconnection....");
    QCOMPARE(paneText(rig.pane), failed);
    rig.clock.frames(kRetry - 1);
    QCOMPARE(paneText(rig.pane), failed);  // held until the next connect
    if (LPVideoMC* lp = rig.lp()) {
        QCOMPARE(lp->level(), 0);
        QCOMPARE(lp->videoLevel()->currentLabel(), QStringLiteral("level0"));
    }

    // The server recovers between frame 47 and frame 48, so the retry on the next frame is the
    // first attempt to find it accepting.
    rig.server.setConnectReply(TestRtmpServer::ConnectReply::Accept);
    rig.server.setSilent(false);
    rig.clock.frames(1);
    const QString connecting = kind == Game::SicBo      ? QStringLiteral("<none>")
                               : kind == Game::Roulette ? QStringLiteral("Connection......")
                                                        : QStringLiteral("Connect");
    // Read right after the frame step, before the server can answer. As in reConnStream, the
    // roulette text comes without the address.
    QCOMPARE(paneText(rig.pane), connecting);
    QTRY_VERIFY(!rig.pane->connFlag());
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    if (LPVideoMC* lp = rig.lp()) QCOMPARE(lp->videoLevel()->currentLabel(), QStringLiteral("level3"));
}

void TestVideoPane::retryEvery48Frames_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("failure");
    addVariants(" stream not found", [](Game k, const QByteArray& n) { QTest::newRow(n) << k << "stream"; });
    addVariants(" connection rejected",
                [](Game k, const QByteArray& n) { QTest::newRow(n) << k << "connection"; });
}

// A failed stream restarts the connection and the stream, a lost connection connects again: each
// every 48 frames, for as long as the failure lasts.
void TestVideoPane::retryEvery48Frames() {
    QFETCH(Game, kind);
    QFETCH(QString, failure);

    const bool stream = failure == QLatin1String("stream");
    QStringList streams = Rig::allStreams();
    // Without the name the server fails the play of the main stream. For sic bo the close-up
    // myvideo5 stays available, so one of its two streams fails and the other plays.
    if (stream) streams.removeAll(mainName(kind));
    Rig rig(kind, QStringLiteral("en"), 10, streams);
    if (!stream) rig.server.setConnectReply(TestRtmpServer::ConnectReply::Reject);
    rig.start();
    // Attached after start() yet in time for the first failure, because the server's answer is
    // handled only once the event loop runs.
    QSignalSpy failures(rig.pane->mainStream(), &LiveVideoStream::event);

    // With 48 frames per round the retries fall on frames 48, 96 and 144, and the attempts go from
    // 1 to 2, 3 and 4. Each round first waits for its own failure, since the next retry is counted
    // from there.
    for (int round = 1; round <= 3; ++round) {
        if (stream) {
            QTRY_COMPARE(failures.count(), round);
            QCOMPARE(failures.last().first().value<Event>(), Event::Failed);
            // The two flags tell the causes apart: a failed stream raises reconnFlag and leaves
            // connFlag down, a lost connection does the opposite and produces no stream event.
            QVERIFY(rig.reconnFlag());
            QVERIFY(!rig.pane->connFlag());
            if (kind != Game::SicBo) QCOMPARE(paneText(rig.pane), kFailed);
        } else {
            QTRY_VERIFY(rig.pane->connFlag());
            QVERIFY(!rig.reconnFlag());
            QVERIFY(failures.isEmpty());
        }
        QCOMPARE(rig.attempts(), quint64(round));
        rig.clock.frames(kRetry - 1);
        QCOMPARE(rig.attempts(), quint64(round));
        rig.clock.frames(1);
        QCOMPARE(rig.attempts(), quint64(round + 1));
        if (stream && kind == Game::Roulette) {
            QCOMPARE(paneText(rig.pane), QStringLiteral("Connection......"));
            // On a restart roulette empties its picture holder at once, before the new connect has
            // succeeded.
            QCOMPARE(rig.pane->displayMC()->numChildren(), 0);
        }
    }
}

// A stream that plays but never fills its buffer does not leave "Connection Success!!" over an
// empty picture: after 48 frames it counts as failed, and media that come later still play.
void TestVideoPane::silentStreamCountsAsFailed_data() {
    QTest::addColumn<Game>("kind");
    addVariants("", [](Game k, const QByteArray& n) { QTest::newRow(n) << k; });
}

void TestVideoPane::silentStreamCountsAsFailed() {
    QFETCH(Game, kind);
    Rig rig(kind, QStringLiteral("en"), 0);
    rig.start();
    // The plays must have reached the server before any frame is stepped, otherwise the 48 frames
    // would run while the pane is still connecting.
    QTRY_COMPARE(rig.plays(), kind == Game::SicBo ? 2 : 1);
    const QString success =
        kind == Game::SicBo ? QStringLiteral("<none>") : QStringLiteral("Connection Success!!");
    QCOMPARE(paneText(rig.pane), success);
    rig.clock.frames(kRetry - 1);
    QCOMPARE(paneText(rig.pane), success);
    QVERIFY(!rig.reconnFlag());
    rig.clock.frames(1);
    QCOMPARE(paneText(rig.pane), kind == Game::SicBo ? QStringLiteral("<none>") : kFailed);
    QVERIFY(rig.reconnFlag());

    // The connection was never dropped, so media sent after the failure still arrive on the same
    // stream and lower the flag.
    rig.server.sendMedia(mainName(kind), 10);
    QTRY_VERIFY(!rig.reconnFlag());
    // the text clears at buffer full, which may come a little after the first picture
    QTRY_COMPARE(paneText(rig.pane), kind == Game::SicBo ? QStringLiteral("<none>") : QString());
    // Two full retry periods pass without a new attempt, which shows that the late media cancelled
    // the retry that the failure had set up.
    rig.clock.frames(2 * kRetry);
    QCOMPARE(rig.attempts(), quint64(1));
}

// A status event of an earlier connection attempt changes nothing.
void TestVideoPane::earlierConnectionEventsDropped_data() {
    QTest::addColumn<Game>("kind");
    addVariants("", [](Game k, const QByteArray& n) { QTest::newRow(n) << k; });
}

void TestVideoPane::earlierConnectionEventsDropped() {
    QFETCH(Game, kind);
    Rig rig(kind);
    rig.start();
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    rig.pane->reConnStream();
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    const quint64 now = rig.attempts();
    QCOMPARE(now, quint64(2));
    const int plays = rig.plays();

    rtmp::Status closed;
    closed.code = QString::fromLatin1(rtmp::StatusCode::ConnectClosed);
    closed.level = QStringLiteral("status");
    // The first attempt has generation 1 and the reconnect 2, so this status belongs to the
    // connection that reConnStream replaced.
    closed.generation = now - 1;
    emit rig.pane->connection()->status(closed);
    rtmp::Status success = closed;
    success.code = QString::fromLatin1(rtmp::StatusCode::ConnectSuccess);
    // A stale success is tried as well: if the pane took it, it would play its streams again and
    // the number of plays would rise.
    emit rig.pane->connection()->status(success);
    QVERIFY(!rig.pane->connFlag());
    QVERIFY(rig.pane->mainStream()->isOpen());
    // If the stale close had counted as a lost connection, a retry would fall within these 96
    // frames and the attempts would pass 2.
    rig.clock.frames(2 * kRetry);
    QCOMPARE(rig.attempts(), now);
    QCOMPARE(rig.plays(), plays);
    if (LPVideoMC* lp = rig.lp()) QCOMPARE(lp->level(), 3);

    closed.generation = now;  // the same event of the current attempt counts
    emit rig.pane->connection()->status(closed);
    QVERIFY(rig.pane->connFlag());
}

// Every successful connect leaves exactly one picture in each holder.
void TestVideoPane::onePicturePerConnect() {
    // Sic bo is the variant with two holders, the main picture and the close-up, so one run checks
    // both.
    Rig rig(Game::SicBo);
    rig.start();
    for (int i = 0; i < 3; ++i) {
        QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
        QTRY_COMPARE(rig.pane->displayMC()->numChildren(), 1);
        QTRY_COMPARE(rig.bjl()->displayMC2()->numChildren(), 1);
        QVERIFY(rig.pane->picture());
        QCOMPARE(rig.pane->picture()->size(), QSizeF(800, 480));
        // The close-up keeps its own size and does not follow the one given to init().
        QCOMPARE(rig.bjl()->closeUpPicture()->size(), QSizeF(320, 250));
        // Without the removal of the old picture, the next round would find two children in a
        // holder.
        rig.pane->reConnStream();
    }
}

void TestVideoPane::closeVideo_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("lng");
    QTest::newRow("card en") << Game::Baccarat << "en";
    QTest::newRow("card cn") << Game::DragonTiger << "cn";
    QTest::newRow("roulette") << Game::Roulette << "en";
}

// Card tables: closed stays closed (the closed text, no retry) until reConnStream. Roulette: the close
// counts as a lost connection, level 0, the holder emptied, and a connect follows within 48 frames.
void TestVideoPane::closeVideo() {
    QFETCH(Game, kind);
    QFETCH(QString, lng);
    Rig rig(kind, lng);
    rig.start();
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    emit rig.pane->mainStream()->event(Event::Failed);  // a retry was due
    const QString before = paneText(rig.pane);

    rig.pane->closeVideo();
    QVERIFY(!rig.pane->mainStream()->isOpen());
    QCOMPARE(rig.pane->connection()->state(), rtmp::Connection::State::Idle);
    if (kind == Game::Roulette) {
        // Closing does not touch the roulette text; the failure text from the event above simply
        // stays.
        QCOMPARE(paneText(rig.pane), before);
        QCOMPARE(rig.lp()->level(), 0);
        QCOMPARE(rig.pane->displayMC()->numChildren(), 0);
        // The loss may be reported after closeVideo() has returned, hence the wait. The retry
        // frames are stepped only once the flag is up.
        QTRY_VERIFY(rig.pane->connFlag());
        rig.clock.frames(kRetry);
        QCOMPARE(rig.attempts(), quint64(2));
        QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
        QCOMPARE(rig.lp()->level(), 3);
        return;
    }
    QCOMPARE(paneText(rig.pane), lng == QLatin1String("cn") ? QStringLiteral("点击这里打开视频")
                                                            : QStringLiteral("Click here open video."));
    QCOMPARE(rig.pane->displayMC()->numChildren(), 1);  // the picture stays until reConnStream
    // Three retry periods pass without a connect, so closing also called off the retry that the
    // failed event had set up.
    rig.clock.frames(3 * kRetry);
    QCOMPARE(rig.attempts(), quint64(1));
    QVERIFY(!rig.pane->connFlag());

    rig.pane->reConnStream();
    QCOMPARE(rig.attempts(), quint64(2));
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    QCOMPARE(rig.pane->displayMC()->numChildren(), 1);
}

// reCallStream plays another name on the same stream of the same connection; nothing else changes.
void TestVideoPane::reCallStreamKeepsTheConnection() {
    Rig rig(Game::SicBo);
    BJLVideoMC* pane = rig.bjl();
    pane->reCallStream(QStringLiteral("myvideo2"));  // nothing open yet: nothing happens
    rig.start();
    QTRY_VERIFY(pane->mainStream()->hasFilled() && pane->closeUpStream()->hasFilled());
    // A copy of the list as it stands now, so the play that reCallStream adds does not change it.
    const auto plays = rig.server.plays();
    QCOMPARE(plays.size(), 2);
    VideoPicture* picture = pane->picture();
    const quint64 generation = pane->mainStream()->generation();

    pane->reCallStream(QStringLiteral("myvideo2"));
    QTRY_COMPARE(rig.plays(), 3);
    const auto last = rig.server.plays().last();
    QCOMPARE(last.name, QStringLiteral("myvideo2"));
    // The two plays may reach the server in either order, so the main stream's id is looked up by
    // name. The new play must use that same id.
    QCOMPARE(last.streamId, plays.first().name == QLatin1String("myvideo1") ? plays.first().streamId
                                                                            : plays.last().streamId);
    // The stream has a generation of its own, which moves with each play, while the connection's
    // stays at 1.
    QVERIFY(pane->mainStream()->generation() != generation);
    QTRY_VERIFY(pane->mainStream()->hasFilled());
    QCOMPARE(rig.attempts(), quint64(1));
    QCOMPARE(rig.connects(), 1);
    // The very same picture object, not a new one of equal size.
    QCOMPARE(pane->picture(), picture);
    QVERIFY(pane->closeUpStream()->isOpen());
    // The close-up must not be closed on the way, so its stream id may not appear among the closed
    // ones.
    for (const auto& p : plays)
        if (p.name == QLatin1String("myvideo5")) QVERIFY(!rig.server.closedStreams().contains(p.streamId));
}

void TestVideoPane::streamsAndBufferTimes_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<quint32>>("bufferMs");
    QTest::newRow("card") << Game::Baccarat << QStringList{"myvideo3"} << QList<quint32>{100};
    QTest::newRow("sic bo") << Game::SicBo << QStringList{"myvideo1", "myvideo5"} << QList<quint32>{300, 300};
    QTest::newRow("roulette") << Game::Roulette << QStringList{"myvideo"} << QList<quint32>{200};
}

// The streams each variant plays on its one connection, with their buffer times.
void TestVideoPane::streamsAndBufferTimes() {
    QFETCH(Game, kind);
    QFETCH(QStringList, names);
    QFETCH(QList<quint32>, bufferMs);
    Rig rig(kind);
    rig.start();
    QTRY_COMPARE(rig.plays(), int(names.size()));
    QStringList played;
    QSet<quint32> ids;
    for (const auto& p : rig.server.plays()) {
        played << p.name;
        ids.insert(p.streamId);
    }
    // Sorted on both sides because the order in which the plays arrive is not part of what is
    // tested.
    played.sort();
    names.sort();
    QCOMPARE(played, names);
    // As many ids as names: the two sic bo plays run on separate streams of the one connection.
    QCOMPARE(ids.size(), names.size());
    QCOMPARE(rig.connects(), 1);
    QList<quint32> sent;
    // Buffer times sent for any other stream id are left out.
    for (const auto& b : rig.server.bufferLengths())
        if (ids.contains(b.streamId)) sent << b.ms;
    for (quint32 ms : bufferMs)
        QVERIFY2(sent.contains(ms), qPrintable(QStringLiteral("no buffer time of %1 ms").arg(ms)));
    if (BJLVideoMC* b = rig.bjl(); b && b->isSicBo()) {
        QCOMPARE(b->displayMC2()->pos(), QPointF(435, 105));
        QVERIFY(b->maskbbc());
        QCOMPARE(b->maskbbc()->pos(), QPointF(498, 195));
        QCOMPARE(b->displayMC2()->maskClip(), b->maskbbc());
    }
}

void TestVideoPane::closesmallvideo_data() {
    QTest::addColumn<QList<int>>("calls");
    QTest::addColumn<bool>("visible");
    // Only 1 shows the close-up; 0, 2 and -1 hide it. The last call decides, so 2 then 1 ends
    // visible and 1 then -1 ends hidden.
    QTest::newRow("after init") << QList<int>{} << true;
    QTest::newRow("1") << QList<int>{1} << true;
    QTest::newRow("2") << QList<int>{2} << false;
    QTest::newRow("0") << QList<int>{0} << false;
    QTest::newRow("2 then 1") << QList<int>{2, 1} << true;
    QTest::newRow("1 then -1") << QList<int>{1, -1} << false;
}

void TestVideoPane::closesmallvideo() {
    QFETCH(QList<int>, calls);
    QFETCH(bool, visible);
    Rig rig(Game::SicBo);
    rig.start();
    // Called right after start(), before the server has answered, so the visibility must not
    // depend on the stream being open.
    for (int n : calls) rig.bjl()->closesmallvideo(n);
    QCOMPARE(rig.bjl()->displayMC2()->isVisible(), visible);
    QTRY_VERIFY(rig.bjl()->closeUpStream()->hasFilled());  // hidden or not, the close-up plays
}

void TestVideoPane::removalEndsThePane_data() {
    QTest::addColumn<Game>("kind");
    QTest::newRow("card: the pane removed") << Game::Baccarat;
    QTest::newRow("roulette: the holder removed") << Game::Roulette;
    QTest::newRow("sic bo: the screen removed") << Game::SicBo;
}

// Leaving the display closes the streams and the connection; nothing connects afterwards.
void TestVideoPane::removalEndsThePane() {
    QFETCH(Game, kind);
    Rig rig(kind);
    Clip* holder = nullptr;
    if (kind == Game::Roulette) {
        holder = new Clip(QStringLiteral("videoMC"));
        rig.host->addChildAt(holder, 0);
        // Moves the pane from the host into the holder, so that removing the holder takes the pane
        // along.
        holder->addChild(rig.pane);
        rig.pane->setPos(-3, 0);
    }
    rig.scene.addItem(rig.host.get());
    rig.start();
    QTRY_VERIFY(rig.pane->mainStream()->hasFilled());
    // A QPointer turns null if the pane is deleted, so it can be tested after the removal where
    // the raw pointer could not.
    QPointer<LiveVideoPane> pane = rig.pane;
    QSignalSpy closed(&rig.server, &TestRtmpServer::sessionClosed);

    if (kind == Game::Baccarat)
        rig.host->destroyChild(rig.pane);
    else if (kind == Game::Roulette)
        rig.host->destroyChild(holder);
    else
        rig.scene.removeItem(rig.host.get());

    QTRY_COMPARE(closed.count(), 1);
    // Every stream is closed on the server, not just dropped with the connection: main and
    // close-up for sic bo, one for the others.
    QCOMPARE(rig.server.closedStreams().size(), kind == Game::SicBo ? 2 : 1);
    rig.clock.frames(3 * kRetry);
    QCOMPARE(rig.connects(), 1);
    // removeItem() takes the host out of the scene without deleting it, so here the pane still
    // exists and its state can be read.
    if (kind == Game::SicBo) {
        QVERIFY(pane);
        QVERIFY(pane->closeVideoFlag());
        QCOMPARE(pane->connection()->state(), rtmp::Connection::State::Idle);
    }
}

QTEST_MAIN(TestVideoPane)
#include "test_video_pane.moc"
