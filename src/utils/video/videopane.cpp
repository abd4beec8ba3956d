/*
 * Runs a video pane as a set of flags around one connection. init builds the text, holder, streams
 * and connection, and connectAddree starts an attempt; its success leads to connectStream, which
 * puts up a new picture and opens the streams. A failure does not reconnect on the spot: it raises
 * connFlag_ for the connection or reconnFlag_ for the stream, and onFrame counts frames and
 * retries. Variants add their parts through the virtual hooks. teardown ends the pane for good,
 * after which tornDown_ stops the other paths.
 */
#include "utils/video/videopane.h"

#include "platform/clock/guard.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/status.h"
#include "platform/stage/textfield.h"
#include "shell/state/session.h"
#include "utils/tablemain.h"

#include <QGraphicsScene>
#include <QtDebug>
#include <cmath>
#include <exception>

namespace lt {

namespace {

const QString kFailedText = QStringLiteral("Connection failed, Reconnection....");
const QString kRouletteConnecting = QStringLiteral("Connection......");
const QString kSuccessText = QStringLiteral("Connection Success!!");

}  // namespace

LiveVideoPane::LiveVideoPane(Game game, TableMain& table, SessionState& session, const QString& name)
    : Clip(name), table_(table), session_(session), game_(game) {}

LiveVideoPane::~LiveVideoPane() { teardown(); }

void LiveVideoPane::setVideoURL(const QString& url) { videoURL_ = url; }

void LiveVideoPane::setConnectTimeout(int ms) {
    // Kept as well as passed on, so that a value set before init reaches the connection that init
    // makes.
    connectTimeoutMs_ = ms;
    if (conn_) conn_->setConnectTimeout(ms);
}

bool LiveVideoPane::chinese() const {
    return table_.lng == QLatin1String("cn") || table_.lng == QLatin1String("tw");
}

QString LiveVideoPane::connectingText() const {
    return chinese() ? QStringLiteral("连接中...") : QStringLiteral("Connect");
}

QString LiveVideoPane::closedText() const {
    return chinese() ? QStringLiteral("点击这里打开视频") : QStringLiteral("Click here open video.");
}

void LiveVideoPane::setStatus(const QString& text) {
    // Sic bo has no text field, so callers may set a status without asking which game it is.
    if (!text_) return;
    text_->setText(text);
    // Centres the text across the pane and puts it at half the height: at 800 x 480 a text 100
    // wide goes to (350, 240). The width is that of the new text, so this has to come after
    // setText.
    text_->setPos(videoWidth / 2 - text_->textSize().width() / 2, videoHeight / 2);
}

QString LiveVideoPane::statusString() const { return text_ ? text_->text() : QString(); }

VideoPicture* LiveVideoPane::picture() const {
    if (!displayMC_) return nullptr;
    for (Clip* c : displayMC_->children())
        if (auto* p = qobject_cast<VideoPicture*>(c)) return p;
    return nullptr;
}

LiveVideoStream* LiveVideoPane::makeStream(QSize size, double bufferTime, double maxBufferTime) {
    auto* s = new LiveVideoStream(this);
    s->setPictureSize(size);
    s->setBufferTimes(bufferTime, maxBufferTime);
    return s;
}

void LiveVideoPane::init(qreal width, qreal height) {
    // conn_ is not cleared once set, so it marks a pane that has had its init; tornDown_ also
    // refuses a pane that ended before it had one.
    if (conn_ || tornDown_) {
        qWarning("video: init of %s called again; ignored", qUtf8Printable(name()));
        return;
    }
    videoWidth = width;
    videoHeight = height;

    if (game_ != Game::SicBo) {
        text_ = new TextField(QStringLiteral("txt"), this);
        text_->setStyle(QStringLiteral("#FFFFFF"), 16);
        text_->setZValue(1);  // readable over the last picture of a lost connection
        if (isCardGame(game_))
            setStatus(closedText());
        else
            setStatus(kRouletteConnecting + videoURL_);
    }
    displayMC_ = new Clip(QStringLiteral("displayMC"), this);

    const QSize size(int(std::lround(width)), int(std::lround(height)));
    switch (game_) {
    case Game::Baccarat:
    case Game::DragonTiger: main_ = makeStream(size, 0.1, 0.3); break;
    case Game::SicBo: main_ = makeStream(size, 0.3, 0.6); break;
    case Game::Roulette: main_ = makeStream(size, 0.2, 0); break;
    }
    connect(main_, &LiveVideoStream::event, this, [this](LiveVideoStream::Event e) {
        guarded("video pane stream event", [&] { onMainEvent(e); });
    });
    connect(main_, &LiveVideoStream::picture, this, [this](const QImage& image) {
        if (mainPicture_) mainPicture_->setImage(image);
    });
    // Has to come before the connect below, because connectAddree and connectStream call the hooks
    // that work on these extras.
    buildExtras();

    frameId_ = FrameClock::instance().onFrame(this, [this] { onFrame(); });

    conn_ = new rtmp::Connection(this);
    if (connectTimeoutMs_ >= 0) conn_->setConnectTimeout(connectTimeoutMs_);
    connect(conn_, &rtmp::Connection::status, this, [this](const rtmp::Status& s) {
        guarded("video pane connection status", [&] { onConnectionStatus(s); });
    });
    if (game_ == Game::Roulette) listening_ = true;  // once, for the pane's life
    connectAddree();
}

void LiveVideoPane::connectAddree() {
    if (!conn_ || tornDown_) return;
    // A new connect ends the current attempt, and the streams made on it with it.
    main_->close();
    closeExtras();
    // At roulette only the failure text is replaced, so the text with the address that init wrote
    // stays up during the first attempt.
    if (isCardGame(game_))
        setStatus(connectingText());
    else if (game_ == Game::Roulette && statusString() == kFailedText)
        setStatus(kRouletteConnecting);
    // reConnStream and closeVideo switch listening off around their own close. It has to be on
    // again before connectTo, or the answer to this attempt would be ignored.
    if (game_ != Game::Roulette) listening_ = true;
    conn_->connectTo(videoURL_);
}

void LiveVideoPane::onConnectionStatus(const rtmp::Status& s) {
    if (!listening_ || tornDown_) return;
    // A late failure from an attempt that was already replaced would otherwise close the streams
    // of its successor.
    if (s.generation != conn_->generation()) {
        qDebug("video: %s of an earlier connection (%llu, now %llu) dropped", qUtf8Printable(s.code),
               qulonglong(s.generation), qulonglong(conn_->generation()));
        return;
    }
    using namespace rtmp::StatusCode;
    if (s.code == QLatin1String(ConnectSuccess)) {
        // If opening the stream fails in here, reconnFlag_ is up when connFlag_ drops on the next
        // line, so onFrame goes on with reConnStream rather than connectAddree.
        connectStream();
        connFlag_ = false;
        if (game_ == Game::Roulette) setLevel(3);
        return;
    }
    if (s.code == QLatin1String(ConnectFailed) || s.code == QLatin1String(ConnectRejected) ||
        s.code == QLatin1String(ConnectClosed)) {
        main_->close();
        closeExtras();
        if (game_ == Game::Roulette) {
            setLevel(0);
            connFlag_ = true;
            setStatus(kFailedText);
        } else if (!closeVideoFlag_) {
            connFlag_ = true;
            setStatus(kFailedText);  // until the next connect says "Connect"
        }
        return;
    }
    qDebug("video: connection status %s ignored", qUtf8Printable(s.code));
}

void LiveVideoPane::connectStream() {
    if (closeVideoFlag_) return;
    if (isCardGame(game_))
        setStatus(chinese() ? QStringLiteral("连接成功！") : kSuccessText);
    else if (game_ == Game::Roulette)
        setStatus(kSuccessText);
    try {
        // Made before the old pictures go, so that if this throws the last picture stays on show.
        // mainPicture_ is set before the stream opens because frames that arrive without it are
        // dropped.
        auto* pic = new VideoPicture(QSizeF(videoWidth, videoHeight));
        clearPictures();
        displayMC_->addChild(pic);
        mainPicture_ = pic;
        main_->open(conn_, mainStreamName());
        startFrames_ = 0;
        openExtras();
    } catch (const std::exception& e) {
        qWarning("video: opening the stream failed: %s", e.what());
        streamFailed();
    }
}

void LiveVideoPane::onMainEvent(LiveVideoStream::Event e) {
    if (tornDown_) return;
    switch (e) {
    // This ends the retry only for the moment: if no full buffer follows, the check in onFrame
    // reports a failure again.
    case LiveVideoStream::Event::Reset: reconnFlag_ = false; break;
    case LiveVideoStream::Event::Failed: streamFailed(); break;
    case LiveVideoStream::Event::InsufficientBandwidth:
        if (game_ == Game::Roulette) break;
        if (isCardGame(game_)) setStatus(QString());
        reconnFlag_ = false;
        break;
    case LiveVideoStream::Event::BufferFull:
        setStatus(QString());
        reconnFlag_ = false;
        break;
    case LiveVideoStream::Event::BufferEmpty: reconnFlag_ = false; break;
    }
}

void LiveVideoPane::streamFailed() {
    setStatus(kFailedText);  // sic bo has no text
    reconnFlag_ = true;
}

void LiveVideoPane::onFrame() {
    if (tornDown_) return;
    // A stream that never fills its buffer (not published, or silent) has failed to play.
    if (main_->isOpen() && !main_->hasFilled()) {
        // The failure comes on the 48th unfilled frame, and that same frame already counts in the
        // reconnFlag_ block below. With stateNum_ at 0 and the flag staying up, the restart
        // follows on the 95th frame, not the 96th.
        if (++startFrames_ >= kRetryFrames) {
            startFrames_ = 0;
            qDebug("video: %s: no picture within %d frames of the play", qUtf8Printable(main_->name()),
                   kRetryFrames);
            streamFailed();
        }
    } else {
        startFrames_ = 0;
    }
    // The counters are not cleared when their flag drops: a new failure goes on from the old count.
    if (reconnFlag_) {
        // For example, a count left at 30 brings the next retry 18 frames after the new failure
        // instead of 48.
        ++stateNum_;
        if (stateNum_ % kRetryFrames == 0) {
            // A lost connection takes precedence: while connFlag_ is up, only the block below
            // retries, even if the stream had failed as well. The count starts again whether or
            // not a retry was made.
            if (!closeVideoFlag_ && !connFlag_) reConnStream();
            stateNum_ = 0;
        }
    }
    if (connFlag_) {
        ++connNum_;
        if (connNum_ % kRetryFrames == 0) {
            // connFlag_ stays up until a connect succeeds, so an attempt that has had no answer by
            // the next 48th frame is given up for a new one.
            if (!closeVideoFlag_) connectAddree();
            connNum_ = 0;
        }
    }
}

void LiveVideoPane::clearPictures() {
    // Dropped first, so that the frame handler finds no picture while the old ones are being
    // destroyed.
    mainPicture_ = nullptr;
    if (displayMC_) displayMC_->destroyChildren();
}

void LiveVideoPane::reConnStream() {
    if (!conn_ || tornDown_) return;
    if (game_ == Game::Roulette) {
        setStatus(kRouletteConnecting);
        main_->close();
    } else {
        main_->close();
        closeExtras();
        // Off before the connection closes, so that this close is not taken for a lost connection,
        // which would raise connFlag_ and show the failure text. connectAddree switches it on
        // again.
        listening_ = false;
    }
    conn_->close();
    clearPictures();
    connectAddree();
}

void LiveVideoPane::closeVideo() {
    if (!conn_ || tornDown_) return;
    if (game_ == Game::Roulette) {
        main_->close();
        conn_->close();
        setLevel(0);
        clearPictures();
        return;
    }
    // A closed status heard during the steps below would raise connFlag_, and onFrame would then
    // connect the pane again.
    listening_ = false;
    main_->close();
    closeExtras();
    conn_->close();
    // Closed stays closed: only reConnStream opens the pane again.
    connFlag_ = false;
    reconnFlag_ = false;
    if (isCardGame(game_)) setStatus(closedText());
}

void LiveVideoPane::teardown() {
    if (tornDown_) return;
    // Set before anything is closed, so a call that comes back in here returns at once. The
    // destructors and itemChange all end the pane through this method, in whatever order they
    // come.
    tornDown_ = true;
    closeVideoFlag_ = true;
    listening_ = false;
    if (frameId_) FrameClock::instance().cancel(frameId_);
    frameId_ = 0;
    if (main_) main_->close();
    closeExtras();
    if (conn_) {
        // Cut off before the close, so that the status of that close does not reach a pane that is
        // going away.
        conn_->disconnect(this);
        conn_->close();
    }
}

QVariant LiveVideoPane::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSceneHasChanged) {
        if (value.value<QGraphicsScene*>()) {
            // The new scene is null on removal. Remembering that the pane was once shown keeps a
            // null scene before its first display from ending it.
            wasInScene_ = true;
        } else if (wasInScene_ && !tornDown_) {
            // Removed from the display: the pane ends.
            teardown();
            mainPicture_ = nullptr;
            destroyChildren();
            // text_ and displayMC_ are plain pointers to children that were just destroyed.
            // Cleared, they make setStatus, statusString and picture find nothing instead of
            // reading freed objects.
            text_ = nullptr;
            displayMC_ = nullptr;
        }
    }
    return Clip::itemChange(change, value);
}

}  // namespace lt
