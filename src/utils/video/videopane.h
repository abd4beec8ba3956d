#pragma once
// What the live-video panes share: one RTMP connection to the table's video application, reused for
// the pane's whole life; the main stream opened anew after every successful connect (and, at sic bo,
// the close-up on the same connection); the status text; the picture holder; the status events; and
// the automatic retry every 48 frames.
//
// The retry runs at every variant: a stream that failed to play (reconnFlag) restarts the connection
// and stream every 48 frames while the connection is up, a lost connection (connFlag) connects again
// every 48 frames. A stream that cannot be made, or that does not fill its buffer within 48 frames of
// its play, counts as a stream that failed to play. Status events of an earlier connection attempt
// are dropped. BJLVideoMC and LPVideoMC are the variants that the table screens create.
#include "games/game.h"
#include "platform/clock/frameclock.h"
#include "platform/stage/clip.h"
#include "utils/video/videostream.h"

#include <QPointer>
#include <QString>

namespace lt::rtmp {
class Connection;
struct Status;
}  // namespace lt::rtmp

namespace lt {

class SessionState;
class TableMain;
class TextField;

class LiveVideoPane : public Clip {
    Q_OBJECT
public:
    static constexpr int kRetryFrames = 48;

    ~LiveVideoPane() override;

    // ---- operations of the table screens ----
    void setVideoURL(const QString& url);  // for the next connect; does not reconnect
    QString getVideoURL() const { return videoURL_; }
    // Builds the pane at that size and connects at once. Once, after setVideoURL.
    void init(qreal width, qreal height);
    void connectAddree();
    void closeVideo();
    void reConnStream();

    qreal videoWidth = 0;
    qreal videoHeight = 0;

    // ---- what the pane holds and shows ----
    Game game() const { return game_; }  // baccarat and dragon tiger look alike
    bool isInitialised() const { return conn_ != nullptr; }
    TextField* statusText() const { return text_; }  // nullptr at sic bo and before init
    QString statusString() const;                    // "" when there is no text
    Clip* displayMC() const { return displayMC_; }
    VideoPicture* picture() const;  // the picture in displayMC, if any
    rtmp::Connection* connection() const { return conn_; }
    LiveVideoStream* mainStream() const { return main_; }
    bool connFlag() const { return connFlag_; }
    bool closeVideoFlag() const { return closeVideoFlag_; }
    int stateNum() const { return stateNum_; }
    int connNum() const { return connNum_; }

    // Time allowed from a connect to the server's answer (the connection's default unless set).
    void setConnectTimeout(int ms);

protected:
    LiveVideoPane(Game game, TableMain& table, SessionState& session, const QString& name);

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    // The stream name that each connect plays.
    virtual QString mainStreamName() const = 0;
    // The close-up (sic bo).
    virtual void buildExtras() {}
    virtual void openExtras() {}
    virtual void closeExtras() {}
    // The roulette indicator.
    virtual void setLevel(int) {}

    void setStatus(const QString& text);
    bool chinese() const;
    QString connectingText() const;
    QString closedText() const;
    LiveVideoStream* makeStream(QSize size, double bufferTime, double maxBufferTime);
    void teardown();

    TableMain& table_;
    SessionState& session_;
    const Game game_;
    bool reconnFlag_ = false;

private:
    void onConnectionStatus(const rtmp::Status& status);
    void connectStream();
    void onMainEvent(LiveVideoStream::Event event);
    void onFrame();
    void streamFailed();
    void clearPictures();

    QString videoURL_;
    rtmp::Connection* conn_ = nullptr;
    LiveVideoStream* main_ = nullptr;
    QPointer<VideoPicture> mainPicture_;
    TextField* text_ = nullptr;
    Clip* displayMC_ = nullptr;
    bool listening_ = false;
    bool connFlag_ = false;
    bool closeVideoFlag_ = false;
    bool tornDown_ = false;
    bool wasInScene_ = false;
    int stateNum_ = 0;
    int connNum_ = 0;
    int startFrames_ = 0;  // frames since the main stream's play without a full buffer
    int connectTimeoutMs_ = -1;
    TimerId frameId_ = 0;
};

}  // namespace lt
