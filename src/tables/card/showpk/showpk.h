#pragma once
// ShowPK: the live card display of the baccarat and dragon-tiger screens. The screen adds it at (0, 0);
// the first time it is added it builds the totals box Showpkbg1 and the card tray PKMC_Small above it
// and joins the card channel: the shared object "users_so" at FmsUri + "live" + tbid, connected with
// the single argument "tmpuser". The server calls msgFromSrvr with the hand dealt so far; each new text
// redraws the whole hand and flips the newest card, whose flip writes the side totals. The calls of one
// shared-object message are applied in order and only the newest text is drawn, once. A failed or
// closed connection is retried on every 24th frame; a rejected one is left so. Removal closes the
// connection and drops everything.
#include "platform/clock/frameclock.h"
#include "platform/stage/clip.h"
#include "tables/card/rules/cardstring.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <optional>

namespace lt::rtmp {
class Connection;
class SharedObject;
struct Status;
}  // namespace lt::rtmp

namespace lt {

class SessionState;
class TableMain;

class ShowPK : public Clip {
    Q_OBJECT
public:
    static constexpr int kRetryFrames = 24;
    static inline const QString kSharedObject = QStringLiteral("users_so");
    static inline const QString kUser = QStringLiteral("tmpuser");
    // A longer text is refused (a real hand is far shorter); over the channel it is left unread.
    static constexpr int kMaxTextChars = 64;

    ShowPK(TableMain& table, SessionState& session);
    ~ShowPK() override;

    // ---- read by the screen's settlement and the card clips ----
    int pknum = 0;
    int pPK_state = 0;
    int bPK_state = 0;
    int pk_PlayerSum = 0;
    int pk_BankerSum = 0;
    QPointer<Clip> pkmc;     // PKMC_Small
    QPointer<Clip> pkBigBg;  // Showpkbg1

    // ---- called by the server ----
    void msgFromSrvr(const QString& cardString);
    void setHistory(const QString&) {}

    // ---- the channel ----
    void pk_doConnect(const QString& room);
    void pk_doDisconnect();

    // ---- settlement: the winner (the result code's first character) and the screen's lng ----
    // Baccarat "1" banker, "2" player, "3" tie; dragon tiger "2" tiger, "1" dragon, "3" tie.
    void showWinner(QChar winner, const QString& lng);

    // ---- state, for tests and tools ----
    Game game() const { return game_; }
    bool isBuilt() const { return built_; }
    QString lastText() const { return last_; }
    QString baseAddress() const { return base_; }
    bool reconnectFlag() const { return reconnect_; }
    rtmp::Connection* connection() const;
    rtmp::SharedObject* sharedObject() const;
    Clip* slot(int n) const;  // pk_poker<n>
    // Time allowed from a connect to the server's answer (the connection's default unless set).
    void setConnectTimeout(int ms);

signals:
    // A text was drawn (after the clear); a flip started for the newest card.
    void drawn(const QString& cardString);
    void flipStarted(int slot, int cardNumber);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void build();
    void teardown(bool removeArt);
    // Everything hidden and stopped, but what the next hand (when given) shows at once.
    void clearDisplay(const CardHand* next = nullptr);
    void draw(const CardHand& hand);
    void wireCard(Clip* card);
    void onStatus(const rtmp::Status& status);
    // Takes a call of the server: true when it made a new newest text (not drawn yet); else *why
    // says why it was ignored, or stays empty when there was nothing to do.
    bool take(const QString& method, const QVariantList& args, QString* why);
    bool takeText(const QString& text, QString* why);
    void drawNewest();
    void onCall(const QString& method, const QVariantList& args);
    void onChannelCall(const QString& method, const QVariantList& args);
    void onChannelMessageDone();
    void onFrame();

    TableMain& table_;
    SessionState& session_;
    const Game game_;
    QString base_;
    QString last_;
    std::optional<CardHand> newest_;  // the hand of last_, until it is drawn
    int ignored_ = 0;                 // calls of the current channel message ignored ...
    QString firstIgnored_;            // ... and why the first one was
    QPointer<rtmp::Connection> conn_;
    QPointer<rtmp::SharedObject> so_;
    quint64 liveGeneration_ = 0;  // the attempt whose status counts; 0: none
    bool reconnect_ = false;
    int frames_ = 0;
    bool built_ = false;
    bool tornDown_ = false;
    int connectTimeoutMs_ = -1;
    TimerId frameId_ = 0;
};

}  // namespace lt
