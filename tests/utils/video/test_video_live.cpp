// The live-video panes against the real streaming peers (nginx-rtmp, ffmpeg publishing the test
// clips): texts and decoded pictures, stream switches, the sic bo close-up (through the stream relay,
// also as the program that scripts/run starts), the failure cases and their recovery, and a change of
// video line through the simulator. Retries run on the manual clock; network waits are bounded.
#include "lobby/tablelist.h"
#include "platform/net/formrequest.h"
#include "platform/rtmp/connection.h"
#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "streaming/streamrelay.h"
#include "support/media/test_clips.h"
#include "support/sim/simfixture.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/video/allvideoselect.h"
#include "utils/video/bjlvideomc.h"
#include "utils/video/lpvideomc.h"
#include "utils/video/videoline.h"
#include "videoserver.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>
#include <memory>

using namespace lt;
using Event = LiveVideoStream::Event;

Q_DECLARE_METATYPE(lt::Game)

namespace {

constexpr int kRetry = LiveVideoPane::kRetryFrames;
constexpr int kNetworkMs = 15000;  // bound of every wait on the peers
const QString kFailed = QStringLiteral("Connection failed, Reconnection....");

// Whether the picture shows the clip: its two solid halves, wherever they were scaled to.
bool showsClip(const QImage& image, const QString& clipName, QString* why = nullptr) {
    const test::TestClip clip = test::testClip(clipName);
    if (clip.name.isEmpty() || image.isNull()) {
        if (why) *why = QStringLiteral("no picture");
        return false;
    }
    return test::regionHasColour(image, test::leftSolidRegion(image.size()), clip.left, 48, why) &&
           test::regionHasColour(image, test::rightSolidRegion(image.size()), clip.right, 48, why);
}

// A table host with its pane on the manual clock; records the status text at every step of the pane.
struct LiveRig {
    test::ManualClock clock;
    std::unique_ptr<test::TableHost> host;
    LiveVideoPane* pane = nullptr;
    QStringList texts;  // each text the pane showed, in order
    int pictures = 0;   // main-stream pictures since the last mark()
    int closeUps = 0;
    QList<Event> events;

    // session: the session state to share (a table visited again); default: the host's own.
    explicit LiveRig(Game kind, const QString& lng = QStringLiteral("en"), Menu* session = nullptr) {
        host = std::make_unique<test::TableHost>(kind, session);
        host->lng = lng;
        if (kind == Game::Roulette)
            pane = new LPVideoMC(*host, host->menu());
        else
            pane = new BJLVideoMC(*host, host->menu());
        host->addChildAt(pane, 0);
    }
    ~LiveRig() { host.reset(); }

    void note() {
        const QString t = pane->statusText() ? pane->statusText()->text() : QString();
        if (texts.isEmpty() || texts.last() != t) texts << t;
    }
    // After init: the pane's own handlers run first, then these.
    void watch() {
        note();
        QObject::connect(pane->connection(), &rtmp::Connection::status, pane, [this] { note(); });
        QObject::connect(pane->mainStream(), &LiveVideoStream::event, pane, [this](Event e) {
            events << e;
            note();
        });
        QObject::connect(pane->mainStream(), &LiveVideoStream::picture, pane, [this] {
            ++pictures;
            note();
        });
        if (auto* b = qobject_cast<BJLVideoMC*>(pane); b && b->closeUpStream())
            QObject::connect(b->closeUpStream(), &LiveVideoStream::picture, pane, [this] { ++closeUps; });
    }
    void start(const QString& url, qreal w, qreal h) {
        pane->setVideoURL(url);
        pane->init(w, h);
        watch();
    }
    void mark() {
        pictures = 0;
        closeUps = 0;
        events.clear();
    }
    QImage image() const { return pane->picture() ? pane->picture()->image() : QImage(); }
    bool playing(const QString& clip) const {
        return pictures > 3 && pane->mainStream()->hasFilled() && showsClip(image(), clip);
    }
    bool reconnFlag() const {
        if (auto* lp = qobject_cast<LPVideoMC*>(pane)) return lp->reConnFlag();
        return static_cast<BJLVideoMC*>(pane)->reconnFlag();
    }
};

QString why(const QImage& image, const QString& clip) {
    QString w;
    showsClip(image, clip, &w);
    return w;
}

// connVideo as the card table screens do it: ask the game server, rewrite the address, restart.
class LineHost : public test::TableHost {
public:
    using TableHost::TableHost;
    LiveVideoPane* pane = nullptr;
    void connVideo() override {
        TableHost::connVideo();
        Menu& m = menu();
        FormHandlers h;
        h.results = [this, &m](const QString& results) {
            if (const auto host = videoline::parseAnswer(results)) {
                pane->setVideoURL(videoline::apply(m, tableKind(), tbid, *host));
                pane->closeVideo();
                pane->reConnStream();
            }
        };
        FormRequest::post(this, QUrl(m.androidUrl + QLatin1String(videoline::kEndpoint)),
                          videoline::request(m, tbid), h);
    }
};

// The lobby's side of the table-list answer, drawn nowhere.
class NoLobby : public LobbyView {
public:
    void resetPollState() override {}
    void setUserName(const QString&) override {}
    void setBalance(const QString&) override {}
    void setRound(int, const QString&) override {}
    void setTableOpen(int, bool) override {}
    void setShoe(int, const QString&) override {}
    void clearPlate(int) override {}
    void drawPlate(int, const PlateDraw&) override {}
};

// The relay program (lt-relay) in front of the peers, stopped with the fixture.
struct RelayProgram {
    QProcess process;
    QString hostPort;  // "127.0.0.1:<port>", as the simulator hands it out

    bool start(const QString& upstream, QString* error) {
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(LT_BINARY_DIR "/tools/streaming/lt-relay"),
                      {"--port", "0", "--upstream", upstream});
        if (!process.waitForStarted(5000)) {
            *error = process.errorString();
            return false;
        }
        QDeadlineTimer deadline(kNetworkMs);
        while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
            process.waitForReadyRead(100);
        const QUrl base(QString::fromUtf8(process.readLine()).section(u' ', 0, 0));
        if (base.scheme() != QLatin1String("rtmp") || base.port() <= 0) {
            *error = QStringLiteral("no address from lt-relay: ") +
                     QString::fromLocal8Bit(process.readAllStandardError());
            return false;
        }
        hostPort = QStringLiteral("%1:%2").arg(base.host()).arg(base.port());
        return true;
    }
    QString log() {
        log_ += QString::fromUtf8(process.readAllStandardOutput());
        return log_;
    }
    ~RelayProgram() {
        process.terminate();
        if (!process.waitForFinished(5000)) process.kill();
        process.waitForFinished(5000);
    }

private:
    QString log_;
};

}  // namespace

class TestVideoLive : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void playsTheTableStream_data();
    void playsTheTableStream();
    void reCallStreamSwitchesOnTheSameConnection();
    void sicBoPlaysMainAndCloseUp();
    void sicBoThroughTheRelayProgram();
    void failureAndRecovery_data();
    void failureAndRecovery();
    void lineChangeRestartsThePane();

private:
    std::unique_ptr<test::VideoServer> shared_;  // one peer for the tests that do not break it
};

void TestVideoLive::initTestCase() {
    LT_REQUIRE_VIDEO_SERVER();
    shared_ = std::make_unique<test::VideoServer>();
    QVERIFY2(shared_->start({QStringLiteral("live1"), QStringLiteral("live21"), QStringLiteral("live31")}),
             qPrintable(shared_->error()));
}

void TestVideoLive::cleanupTestCase() { shared_.reset(); }

void TestVideoLive::playsTheTableStream_data() {
    QTest::addColumn<Game>("kind");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("connecting");

    QTest::newRow("card, en") << Game::Baccarat << "en"
                              << "live1"
                              << "myvideo3" << QSizeF(800, 480) << "Connect";
    QTest::newRow("card, cn") << Game::DragonTiger << "cn"
                              << "live1"
                              << "myvideo3" << QSizeF(800, 480) << "连接中...";
    QTest::newRow("roulette") << Game::Roulette << "en"
                              << "live21"
                              << "myvideo" << QSizeF(800, 370) << "Connection......%1";
}

// Connect, the success text, pictures of the clip at the pane's size, and an empty text once the
// buffer is full; the picture is drawn over the text.
void TestVideoLive::playsTheTableStream() {
    QFETCH(Game, kind);
    QFETCH(QString, lng);
    QFETCH(QString, app);
    QFETCH(QString, clip);
    QFETCH(QSizeF, size);
    QFETCH(QString, connecting);

    LiveRig rig(kind, lng);
    const QString url = shared_->url(app);
    rig.start(url, size.width(), size.height());
    QTRY_VERIFY_WITH_TIMEOUT(rig.playing(clip), kNetworkMs);

    const QString success =
        lng == QLatin1String("cn") ? QStringLiteral("连接成功！") : QStringLiteral("Connection Success!!");
    const QStringList expected{connecting.contains(QLatin1String("%1")) ? connecting.arg(url) : connecting,
                               success, QString()};
    QCOMPARE(rig.texts, expected);
    QVERIFY(rig.events.contains(Event::BufferFull));
    QVERIFY(!rig.events.contains(Event::Failed));
    QCOMPARE(rig.image().size(), size.toSize());
    QVERIFY2(showsClip(rig.image(), clip), qPrintable(why(rig.image(), clip)));

    const QImage drawn = test::renderClip(rig.pane);
    QVERIFY2(showsClip(drawn.copy(QRect(QPoint(0, 0), size.toSize())), clip),
             "the pane does not draw its picture");
    QVERIFY(!rig.pane->connFlag());
    QVERIFY(!rig.reconnFlag());
    if (auto* lp = qobject_cast<LPVideoMC*>(rig.pane)) QCOMPARE(lp->level(), 3);
}

// The HD button's switch: another stream on the same connection, no connecting text, same picture.
void TestVideoLive::reCallStreamSwitchesOnTheSameConnection() {
    LiveRig rig(Game::Baccarat);
    rig.start(shared_->url(QStringLiteral("live1")), 800, 480);
    QTRY_VERIFY_WITH_TIMEOUT(rig.playing(QStringLiteral("myvideo3")), kNetworkMs);
    VideoPicture* picture = rig.pane->picture();
    rig.texts.clear();
    rig.mark();
    // Once the new stream shows, nothing of the old one comes after it.
    bool green = false, redAfterGreen = false;
    QObject::connect(rig.pane->mainStream(), &LiveVideoStream::picture, rig.pane, [&](const QImage& image) {
        if (showsClip(image, QStringLiteral("myvideo2")))
            green = true;
        else if (green && showsClip(image, QStringLiteral("myvideo3")))
            redAfterGreen = true;
    });

    static_cast<BJLVideoMC*>(rig.pane)->reCallStream(QStringLiteral("myvideo2"));
    QTRY_VERIFY_WITH_TIMEOUT(rig.playing(QStringLiteral("myvideo2")), kNetworkMs);
    QTRY_VERIFY_WITH_TIMEOUT(rig.pictures > 25, kNetworkMs);
    QVERIFY(!redAfterGreen);
    QCOMPARE(rig.pane->connection()->generation(), quint64(1));
    QCOMPARE(rig.pane->picture(), picture);
    QCOMPARE(rig.pane->statusText()->text(), QString());
    QVERIFY(rig.texts.isEmpty() || rig.texts == QStringList{QString()});
    QVERIFY(!rig.events.contains(Event::Failed));
}

// Sic bo: "myvideo1" in the main picture and the close-up "myvideo5" at 320 x 250, at once, on one
// connection; hiding the close-up does not stop it. nginx-rtmp plays one stream per connection, so
// the pane connects to a relay that plays each of its streams from the peer.
void TestVideoLive::sicBoPlaysMainAndCloseUp() {
    streaming::StreamRelay relay(shared_->url(QString()));
    QVERIFY(relay.listen());
    QStringList plays;
    QObject::connect(
        &relay, &streaming::StreamRelay::played, &relay,
        [&plays](int, const QString& app, const QString& stream) { plays << app + u'/' + stream; });
    LiveRig rig(Game::SicBo);
    rig.start(relay.url(QStringLiteral("live31")), 800, 480);
    auto* pane = static_cast<BJLVideoMC*>(rig.pane);
    QTRY_VERIFY_WITH_TIMEOUT(rig.playing(QStringLiteral("myvideo1")) && rig.closeUps > 3 &&
                                 showsClip(pane->closeUpPicture()->image(), QStringLiteral("myvideo5")),
                             kNetworkMs);
    QCOMPARE(pane->closeUpPicture()->image().size(), QSize(320, 250));
    QCOMPARE(rig.pane->connection()->generation(), quint64(1));
    QCOMPARE(relay.clientConnections(), 1);
    QCOMPARE(plays, (QStringList{"live31/myvideo1", "live31/myvideo5"}));

    pane->closesmallvideo(2);
    rig.mark();
    QTRY_VERIFY_WITH_TIMEOUT(rig.closeUps > 3 && rig.pictures > 3, kNetworkMs);
    QVERIFY(!pane->displayMC2()->isVisible());
}

// As scripts/run wires it: the simulator names the relay program, the table list gives table 31
// its address and the pane plays both pictures through it from the peers; after a change of video
// line the next visit plays both from the address the simulator's answer gives.
void TestVideoLive::sicBoThroughTheRelayProgram() {
    RelayProgram relay;
    QString error;
    QVERIFY2(relay.start(shared_->url(QString()), &error), qPrintable(error));
    test::SimFixture sim;
    sim.sim().settings().videoServer = relay.hostPort;
    sim.sim().openSession(QStringLiteral("DEMO1"));

    test::TableHost lobby(Game::SicBo);
    Menu& m = lobby.menu();
    m.androidUrl = sim.baseUrl().toString();
    m.usid = QStringLiteral("DEMO1");
    NoLobby view;
    TableList list(m, view);
    const test::PostAnswer tables = test::postAndWait(sim.url(QStringLiteral("select_tb_info.jsp")),
                                                      {{"Usid", "DEMO1"}, {"GameType", "11"}, {"Tbid", "0"}});
    QCOMPARE(list.apply(tables.results).status, TableList::Status::Applied);
    QCOMPARE(m.DianXin_X.at(31), QStringLiteral("rtmp://%1/live31").arg(relay.hostPort));

    auto visit = [&](const QString& url) {
        LiveRig rig(Game::SicBo, QStringLiteral("en"), &m);
        rig.start(url, 800, 480);
        auto* pane = static_cast<BJLVideoMC*>(rig.pane);
        QTRY_VERIFY_WITH_TIMEOUT(rig.playing(QStringLiteral("myvideo1")) && rig.closeUps > 3 &&
                                     showsClip(pane->closeUpPicture()->image(), QStringLiteral("myvideo5")),
                                 kNetworkMs);
        QCOMPARE(rig.pane->connection()->generation(), quint64(1));
    };
    visit(m.DianXin_X.at(31));
    QVERIFY(!QTest::currentTestFailed());

    m.videoHostName = QStringLiteral("Thailand");
    const test::PostAnswer line = test::postAndWait(QUrl(m.androidUrl + QLatin1String(videoline::kEndpoint)),
                                                    videoline::request(m, 31));
    const auto host = videoline::parseAnswer(line.results);
    QVERIFY2(host, qPrintable(line.results));
    QCOMPARE(videoline::apply(m, Game::SicBo, 31, *host),
             QStringLiteral("rtmp://%1/live31").arg(relay.hostPort));
    visit(m.DianXin_X.at(31));
    QVERIFY(!QTest::currentTestFailed());

    // One client connection per visit, each playing both streams.
    QTRY_VERIFY_WITH_TIMEOUT(relay.log().contains(QLatin1String("client 2 plays live31/myvideo5")),
                             kNetworkMs);
    const QString log = relay.log();
    for (const char* line : {"client 1 plays live31/myvideo1", "client 1 plays live31/myvideo5",
                             "client 2 plays live31/myvideo1"})
        QVERIFY2(log.contains(QLatin1String(line)), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String("client 3")), qPrintable(log));
}

void TestVideoLive::failureAndRecovery_data() {
    QTest::addColumn<QString>("text");  // what the card pane shows once the failure is mapped
    QTest::addColumn<bool>("connFlag");
    QTest::addColumn<bool>("reconnFlag");

    QTest::newRow("server down") << kFailed << true << false;
    QTest::newRow("unknown application") << kFailed << true << false;
    QTest::newRow("stream not published") << kFailed << false << true;
    QTest::newRow("publisher stopped mid-stream") << "" << false << false;
    QTest::newRow("server killed mid-stream") << kFailed << true << false;
    QTest::newRow("peer accepts and never answers") << kFailed << true << false;
}

// Each failure ends in the status that the status table maps; once the server is back, the retry
// (or the stream itself) brings the picture back.
void TestVideoLive::failureAndRecovery() {
    QFETCH(QString, text);
    QFETCH(bool, connFlag);
    QFETCH(bool, reconnFlag);
    const QByteArray row = QTest::currentDataTag();

    test::VideoServer server;
    LiveRig rig(Game::Baccarat);
    rig.pane->setConnectTimeout(1000);
    QString app = QStringLiteral("live1");
    QTcpServer silent;
    const QString clip = QStringLiteral("myvideo3");

    // Before the pane connects.
    if (row == "unknown application") {
        app = QStringLiteral("live9");
        QVERIFY2(server.start({QStringLiteral("live1")}), qPrintable(server.error()));
    } else if (row == "stream not published") {
        QVERIFY2(server.start({app}), qPrintable(server.error()));
        QVERIFY(server.stopPublisher(clip));
    } else if (row == "peer accepts and never answers") {
        QVERIFY(silent.listen(QHostAddress::LocalHost, server.port()));
    } else if (row != "server down") {
        QVERIFY2(server.start({app}), qPrintable(server.error()));
    }
    rig.start(server.url(app), 800, 480);

    // The failure.
    if (row == "publisher stopped mid-stream" || row == "server killed mid-stream") {
        QTRY_VERIFY_WITH_TIMEOUT(rig.playing(clip), kNetworkMs);
        rig.mark();
        if (row == "publisher stopped mid-stream") {
            QVERIFY(server.stopPublisher(clip));
            QTRY_VERIFY_WITH_TIMEOUT(rig.events.contains(Event::BufferEmpty), kNetworkMs);
        } else {
            server.stop();
            QTRY_VERIFY_WITH_TIMEOUT(rig.pane->connFlag(), kNetworkMs);
        }
    } else if (row == "stream not published") {
        QTRY_VERIFY_WITH_TIMEOUT(rig.pane->mainStream()->isOpen(), kNetworkMs);
        QTRY_COMPARE_WITH_TIMEOUT(rig.pane->statusText()->text(), QStringLiteral("Connection Success!!"),
                                  kNetworkMs);
        rig.clock.frames(kRetry);  // no picture within 48 frames
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(rig.pane->connFlag(), kNetworkMs);
    }
    QCOMPARE(rig.pane->statusText()->text(), text);
    QCOMPARE(rig.pane->connFlag(), connFlag);
    QCOMPARE(rig.reconnFlag(), reconnFlag);
    if (row == "publisher stopped mid-stream" || row == "server killed mid-stream")
        QVERIFY(showsClip(rig.image(), clip));  // the last picture stays

    // The server comes back.
    if (row == "publisher stopped mid-stream" || row == "stream not published") {
        QVERIFY2(server.publish(app, clip), qPrintable(server.error()));
    } else {
        silent.close();
        QVERIFY2(server.start({QStringLiteral("live1"), QStringLiteral("live9")}),
                 qPrintable(server.error()));
    }
    rig.mark();
    const quint64 attempts = rig.pane->connection()->generation();
    rig.clock.frames(kRetry);
    QTRY_VERIFY_WITH_TIMEOUT(rig.playing(clip), kNetworkMs);
    QCOMPARE(rig.pane->statusText()->text(), QString());
    QVERIFY(!rig.pane->connFlag());
    QVERIFY(!rig.reconnFlag());
    // A lost connection is connected again; a stream that stopped comes back on its own.
    QCOMPARE(rig.pane->connection()->generation() > attempts, connFlag || reconnFlag);
}

// The chooser's pick reaches the game server, whose host the pane then plays from.
void TestVideoLive::lineChangeRestartsThePane() {
    test::SimFixture sim;
    sim.sim().settings().videoServer = QStringLiteral("127.0.0.1:%1").arg(shared_->port());
    sim.sim().openSession(QStringLiteral("DEMO1"));

    test::ManualClock clock;
    LineHost host(Game::Baccarat);
    host.lng = QStringLiteral("en");
    Menu& m = host.menu();
    m.androidUrl = sim.baseUrl().toString();
    m.usid = QStringLiteral("DEMO1");
    m.videoHostName = QStringLiteral("HongKong");
    m.BenDi_D.at(1) = QStringLiteral("live1");
    QTcpServer nothing;  // a port where no video server listens
    QVERIFY(nothing.listen(QHostAddress::LocalHost, 0));
    const quint16 dead = nothing.serverPort();
    nothing.close();
    m.DianXin_D.at(1) = QStringLiteral("rtmp://127.0.0.1:%1/live1").arg(dead);
    host.tbid = 1;

    auto* pane = new BJLVideoMC(host, m);
    host.pane = pane;
    host.addChildAt(pane, 0);
    pane->setVideoURL(m.DianXin_D.at(1));
    pane->init(800, 480);
    QTRY_VERIFY_WITH_TIMEOUT(pane->connFlag(), kNetworkMs);

    auto* chooser = new AllVideoSelect(host, m);
    host.videoSelect = chooser;
    host.addChild(chooser);
    QVERIFY(chooser->lineButton(2)->click());

    QTRY_VERIFY_WITH_TIMEOUT(
        pane->picture() && showsClip(pane->picture()->image(), QStringLiteral("myvideo3")), kNetworkMs);
    const auto sent = sim.sim().received(QString::fromLatin1(videoline::kEndpoint));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value(QStringLiteral("HostName")), QStringLiteral("Thailand"));
    QCOMPARE(sent.first().value(QStringLiteral("Tbid")), QStringLiteral("1"));
    QCOMPARE(m.DianXin_D.at(1), shared_->url(QStringLiteral("live1")));
    QCOMPARE(m.WangTong_D.at(1), QStringLiteral("rtmp://127.0.0.1:%1").arg(shared_->port()));
    QCOMPARE(pane->getVideoURL(), m.DianXin_D.at(1));
    QVERIFY(host.videoSelect.isNull());
    QCOMPARE(host.calls, (QStringList{"connVideo", "removeWindow videoSelect"}));
}

QTEST_MAIN(TestVideoLive)
#include "test_video_live.moc"
