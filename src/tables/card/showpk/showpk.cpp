/*
 * Shows a table's card hands as they arrive as text over an RTMP connection and its shared object.
 * Gaining a parent item builds the art and opens the channel; losing it, or destruction, tears
 * both down for good. Each text passes through take() and takeText(), which decode it into
 * newest_, and drawNewest() then puts it on screen: at once for a call on the connection, at the
 * end of the message for the shared object. A flipping card writes its face and the totals later,
 * from frame actions, so the hand's fields must stay set after draw() returns. Connection statuses
 * only arm a flag, which the per-frame callback turns into a new connect.
 */
#include "tables/card/showpk/showpk.h"

#include "platform/clock/guard.h"
#include "platform/rtmp/connection.h"
#include "platform/rtmp/shared_object.h"
#include "platform/rtmp/status.h"
#include "platform/stage/symbollibrary.h"
#include "shell/state/session.h"
#include "tables/card/art/cardart.h"
#include "utils/tablemain.h"

#include <QtDebug>
#include <algorithm>

namespace lt {

namespace {

constexpr int kTakeFrame = 53;  // baccarat: the flip takes the values here ...
constexpr int kFaceFrame = 77;  // ... and shows the face and totals here
constexpr int kDragonTigerFrame = 92;

// Folds every other kind into Baccarat, so the rest of the code needs to tell only two games
// apart.
Game gameOf(Game kind) { return kind == Game::DragonTiger ? Game::DragonTiger : Game::Baccarat; }

// Only the last digit counts: a sum of 15 shows "5" and 10 shows "0".
QString bjlTotal(int sum) { return QString::number(sum % 10); }

// Zero gives a blank, and multiples of 13 give "13" rather than "0": 14 shows "1", 26 shows "13".
QString dtTotal(int value) {
    if (value == 0) return QStringLiteral(" ");
    const int r = value % 13;
    return r == 0 ? QStringLiteral("13") : QString::number(r);
}

// "cn" and "tw" share one segment of the art; any other language code falls back to "en".
QString lngSegment(const QString& lng) {
    return lng == QLatin1String("cn") || lng == QLatin1String("tw") ? QStringLiteral("cn")
                                                                    : QStringLiteral("en");
}

}  // namespace

ShowPK::ShowPK(TableMain& table, SessionState& session)
    : Clip(QStringLiteral("showPK")), table_(table), session_(session), game_(gameOf(table.tableKind())) {}

ShowPK::~ShowPK() {
    teardown(false);  // the children go with the clip
}

rtmp::Connection* ShowPK::connection() const { return conn_.data(); }
rtmp::SharedObject* ShowPK::sharedObject() const { return so_.data(); }

// Null before the art is built or when the tray has no such child, so callers test the result.
Clip* ShowPK::slot(int n) const {
    return pkmc ? pkmc->child(QStringLiteral("pk_poker") + QString::number(n)) : nullptr;
}

// Kept as well as passed on, because the connection does not exist until build(), which applies a
// stored value above zero.
void ShowPK::setConnectTimeout(int ms) {
    connectTimeoutMs_ = ms;
    if (conn_) conn_->setConnectTimeout(ms);
}

// built_ and tornDown_ make this a one-way path: the first parent builds, the loss of the parent
// tears down, and a later parent does not build again. A move straight from one parent to another
// changes nothing.
QVariant ShowPK::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemParentHasChanged) {
        if (parentItem() && !built_ && !tornDown_)
            guarded("card display build", [&] { build(); });
        else if (!parentItem() && built_ && !tornDown_)
            teardown(true);
    }
    return Clip::itemChange(change, value);
}

void ShowPK::build() {
    // Set before anything can fail, so a build that stops at missing art is not tried again but is
    // still torn down.
    built_ = true;
    SymbolLibrary& lib = cardart::library(table_.tableKind());
    pkBigBg = lib.create(QStringLiteral("Showpkbg1"));
    pkmc = lib.create(QStringLiteral("PKMC_Small"));
    if (!pkBigBg || !pkmc) {
        qWarning("card display: the card art is missing");
        return;
    }
    pkBigBg->setName(QStringLiteral("pkBigBg"));
    pkBigBg->setPos(cardart::totalsPlace());
    addChild(pkBigBg);
    pkmc->setName(QStringLiteral("pkmc"));
    pkmc->setPos(cardart::trayPlace());
    addChild(pkmc);
    for (int n = 1; n <= 6; ++n)
        if (Clip* card = slot(n)) wireCard(card);

    base_ = session_.FmsUri;
    conn_ = new rtmp::Connection(this);
    if (connectTimeoutMs_ > 0) conn_->setConnectTimeout(connectTimeoutMs_);
    // Both handlers are attached before pk_doConnect() below, so they are in place when the first
    // attempt starts.
    connect(conn_, &rtmp::Connection::status, this,
            [this](const rtmp::Status& s) { guarded("card channel status", [&] { onStatus(s); }); });
    connect(conn_, &rtmp::Connection::serverCall, this,
            [this](const QString& method, const QVariantList& args) {
                guarded("card channel call", [&] { onCall(method, args); });
            });
    clearDisplay();
    // The room is "live" plus the table id, such as "live5" for table 5; onFrame() builds the same
    // name when it retries.
    pk_doConnect(QStringLiteral("live") + QString::number(table_.tbid));
    frameId_ = FrameClock::instance().onFrame(this, [this] { onFrame(); });
}

// The flip: the values are taken inside it and written when it shows the face; a clip that a newer
// text has stopped or hidden meanwhile does not get that far.
void ShowPK::wireCard(Clip* card) {
    // One copy per card, shared by its frame actions: baccarat fills it at frame 53 and reads it
    // at frame 77. The face and totals then belong to one moment of the flip, whatever the
    // display's fields hold by the later frame.
    struct Taken {
        int num = 0, banker = 0, player = 0;
    };
    auto taken = std::make_shared<Taken>();
    auto take = [this, taken] { *taken = {pknum, pk_BankerSum, pk_PlayerSum}; };
    auto show = [this, card, taken] {
        card->gotoAndStop(QStringLiteral("pk_") + QString::number(taken->num));
        // Totals are written only while the backdrop stands at "show"; once clearDisplay() has
        // hidden it, a late flip leaves them alone.
        if (!pkBigBg || pkBigBg->currentFrameLabel() != QLatin1String("show")) return;
        if (game_ == Game::Baccarat) {
            pkBigBg->setTextOf(QStringLiteral("bnum"), bjlTotal(taken->banker));
            pkBigBg->setTextOf(QStringLiteral("pnum"), bjlTotal(taken->player));
        } else {
            pkBigBg->setTextOf(QStringLiteral("bnum1"), dtTotal(taken->banker));
            pkBigBg->setTextOf(QStringLiteral("pnum1"), dtTotal(taken->player));
        }
    };
    if (game_ == Game::Baccarat) {
        card->addFrameAction(kTakeFrame, [take] { take(); });
        card->addFrameAction(kFaceFrame, [show] { show(); });
    } else {
        card->addFrameAction(kDragonTigerFrame, [take, show] {
            take();
            show();
        });
    }
}

// Without a next hand, or with one that only clears, everything is hidden; otherwise the backdrop
// and the slots the next hand uses stay up. The fields are zeroed in every case, so draw() must
// call this before it sets them, and showWinner() marks nothing until a new hand arrives.
void ShowPK::clearDisplay(const CardHand* next) {
    pknum = 0;
    pPK_state = bPK_state = 0;
    pk_PlayerSum = pk_BankerSum = 0;
    if (!pkmc || !pkBigBg) return;
    // What the next hand shows again at once is left up: hiding it between would only cost its
    // pictures and a second look change.
    const bool shows = next && !next->clear;
    if (!shows) pkBigBg->gotoAndStop(QStringLiteral("hide"));
    for (int n = 1; n <= 6; ++n) {
        Clip* card = slot(n);
        if (!card) continue;
        // Done before the skip below, so slots 5 and 6 lie crosswise even when they are kept for
        // the next hand.
        if (n >= 5) card->setRotation(90);
        if (shows && std::any_of(next->cards.cbegin(), next->cards.cend(),
                                 [n](const CardSlot& c) { return c.slot == n; }))
            continue;          // drawn at once by draw()
        card->gotoAndStop(1);  // a hidden card does not go on flipping
        card->setVisible(false);
    }
    // Moves a mark only if it is playing or on another frame, so clearing an already clear display
    // costs no redraw.
    auto stopAt = [](Clip* c, int frame) {
        if (c && (c->isPlaying() || c->currentFrame() != frame)) c->gotoAndStop(frame);
    };
    for (const char* mark : {"pk_jgshow_b", "pk_jgshow_p", "pk_playwin", "pk_bankerwin"})
        stopAt(pkmc->child(QLatin1String(mark)), 3);
    // The tie mark rests at a label, not at frame 3 like the others, so its frame number is looked
    // up for the comparison.
    if (Clip* tie = pkmc->child(QStringLiteral("pk_tiewin")))
        stopAt(tie, tie->frameOf(QStringLiteral("hide")));
}

void ShowPK::msgFromSrvr(const QString& text) {
    QString why;
    if (takeText(text, &why))
        drawNewest();
    else if (!why.isEmpty())
        qWarning("card display: %s", qUtf8Printable(why));
}

// True only when a new hand is waiting in newest_. False with an empty reason means a repeat of
// the last accepted text, which callers pass over silently; false with a reason means the text was
// refused.
bool ShowPK::takeText(const QString& text, QString* why) {
    if (text == last_) return false;
    if (text.size() > kMaxTextChars) {
        *why = QStringLiteral("text of %1 characters ignored: longer than %2")
                   .arg(text.size())
                   .arg(kMaxTextChars);
        return false;
    }
    Parsed<CardHand> hand = decodeCardString(game_, text);
    if (!hand) {
        *why = QStringLiteral("text \"%1\" ignored: %2").arg(text, hand.error());
        return false;
    }
    // Remembered only after decoding succeeds, so a refused text does not replace the last good
    // one. A hand still waiting in newest_ is overwritten: the latest wins.
    last_ = text;
    newest_ = std::move(hand.value());
    return true;
}

void ShowPK::drawNewest() {
    if (!newest_) return;
    // Taken out and reset before drawing, so a hand is drawn once and a further call without new
    // text does nothing.
    const CardHand hand = std::move(*newest_);
    newest_.reset();
    draw(hand);
    emit drawn(last_);
}

void ShowPK::draw(const CardHand& hand) {
    clearDisplay(&hand);
    if (!pkmc || !pkBigBg) return;
    if (hand.clear) {
        if (game_ == Game::Baccarat) {
            pkBigBg->setTextOf(QStringLiteral("bnum"), QString());
            pkBigBg->setTextOf(QStringLiteral("pnum"), QString());
        } else {
            pkBigBg->setTextOf(QStringLiteral("bnum1"), QString());
            pkBigBg->setTextOf(QStringLiteral("pnum1"), QString());
        }
        return;
    }
    pkBigBg->gotoAndStop(QStringLiteral("show"));
    // Set before any card starts, because the flip's frame actions read pknum and the sums from
    // these fields. The totals are not written here but when a flip shows its face.
    pk_PlayerSum = hand.pk_PlayerSum;
    pk_BankerSum = hand.pk_BankerSum;
    pPK_state = hand.pPK_state;
    bPK_state = hand.bPK_state;
    pknum = hand.pknum;
    for (const CardSlot& c : hand.cards) {
        Clip* card = slot(c.slot);
        if (!card) continue;
        card->setVisible(true);
        if (c.flips) {
            card->gotoAndPlay(QStringLiteral("waitbegin"));
            emit flipStarted(c.slot, c.card);
        } else {
            card->gotoAndStop(QStringLiteral("pk_") + QString::number(c.card));
        }
    }
}

// The codes for the two sides are swapped between the games: "1" is the banker side in baccarat
// but the player side in dragon tiger, while "3" is a tie in both. A state of 0 means there is
// nothing to mark.
void ShowPK::showWinner(QChar winner, const QString& lng) {
    if (!pkmc) return;
    const QString seg = lngSegment(lng);
    const bool bjl = game_ == Game::Baccarat;
    const QChar bankerSide = bjl ? u'1' : u'2';
    const QChar playerSide = bjl ? u'2' : u'1';
    if (winner == bankerSide) {
        if (bPK_state != 0) {
            // The frame is the state less one: state 2 stops at frame 1, state 3 at frame 2. Frame
            // 3 is where clearDisplay() rests this mark.
            if (Clip* m = pkmc->child(QStringLiteral("pk_jgshow_b"))) m->gotoAndStop(bPK_state - 1);
            if (Clip* b = pkmc->child(QStringLiteral("pk_bankerwin"))) b->gotoAndStop(seg);
        }
    } else if (winner == u'3') {
        if (pPK_state != 0)
            if (Clip* t = pkmc->child(QStringLiteral("pk_tiewin"))) t->gotoAndStop(seg);
    } else if (winner == playerSide) {
        if (pPK_state != 0) {
            if (Clip* m = pkmc->child(QStringLiteral("pk_jgshow_p"))) m->gotoAndStop(pPK_state - 1);
            if (Clip* b = pkmc->child(QStringLiteral("pk_playwin"))) b->gotoAndStop(seg);
        }
    }
}

void ShowPK::pk_doConnect(const QString& room) {
    guarded("card channel connect", [&] {
        // Drops the previous channel first, which also blanks the display and forgets the last
        // text, so the hand the new channel sends is drawn even if it is the same.
        pk_doDisconnect();
        if (!conn_) return;
        conn_->connectTo(base_ + room, {kUser});
        // Ties later statuses to this attempt; onStatus() ignores those carrying another number.
        liveGeneration_ = conn_->generation();
        so_ = new rtmp::SharedObject(kSharedObject, false, this);
        so_->setMaxStringBytes(kMaxTextChars);  // a card text is ASCII: a byte a character
        connect(so_, &rtmp::SharedObject::message, this,
                [this](const QString& method, const QVariantList& args) {
                    guarded("card channel message", [&] { onChannelCall(method, args); });
                });
        connect(so_, &rtmp::SharedObject::messageDone, this,
                [this] { guarded("card channel message", [&] { onChannelMessageDone(); }); });
        if (!so_->join(conn_))
            qWarning("card display: cannot join %s at %s", qUtf8Printable(kSharedObject),
                     qUtf8Printable(base_ + room));
    });
}

void ShowPK::pk_doDisconnect() {
    guarded("card channel disconnect", [&] {
        liveGeneration_ = 0;  // whatever the old attempt reports from now on is stale
        if (so_) {
            // Unhooked before leaving, so nothing the shared object emits while it goes reaches
            // this display.
            so_->disconnect(this);
            so_->leave();
            delete so_.data();
        }
        if (conn_) conn_->close();
        last_.clear();  // so that a resent hand is drawn again
        newest_.reset();
        ignored_ = 0;
        clearDisplay();
    });
}

void ShowPK::onStatus(const rtmp::Status& s) {
    if (liveGeneration_ == 0 || s.generation != liveGeneration_)
        return;  // an earlier attempt, or one we closed ourselves
    // Only the flag changes here; onFrame() does the reconnecting, outside the connection's own
    // signal. A success cancels a retry that is still waiting.
    if (s.code == QLatin1String(rtmp::StatusCode::ConnectSuccess))
        reconnect_ = false;
    else if (s.code == QLatin1String(rtmp::StatusCode::ConnectFailed) ||
             s.code == QLatin1String(rtmp::StatusCode::ConnectClosed))
        reconnect_ = true;
    // Rejected: left so, never retried.
}

// True when a new hand waits to be drawn. A repeated text and setHistory return false with no
// reason, so they leave no trace.
bool ShowPK::take(const QString& method, const QVariantList& args, QString* why) {
    if (method == QLatin1String("msgFromSrvr")) {
        // The type is checked because toString() would convert other values: a number 12 would
        // pass as the text "12".
        if (args.size() != 1 || args.at(0).typeId() != QMetaType::QString) {
            *why = QStringLiteral("msgFromSrvr without one text argument ignored");
            return false;
        }
        return takeText(args.at(0).toString(), why);
    }
    if (method == QLatin1String("setHistory")) {
        if (!args.isEmpty()) setHistory(args.at(0).toString());
        return false;
    }
    *why = QStringLiteral("unknown call %1 ignored").arg(method.left(60));
    return false;
}

// A call on the connection: drawn at once.
void ShowPK::onCall(const QString& method, const QVariantList& args) {
    QString why;
    if (take(method, args, &why))
        drawNewest();
    else if (!why.isEmpty())
        qWarning("card display: %s", qUtf8Printable(why));
}

// A call of a shared-object message: taken now, drawn when the message ends, with one trace for
// whatever of it was ignored.
void ShowPK::onChannelCall(const QString& method, const QVariantList& args) {
    QString why;
    if (take(method, args, &why) || why.isEmpty()) return;
    // Every refusal is counted but only the first reason is kept: three bad calls in one message
    // give one trace that says 3 and quotes the first.
    if (ignored_++ == 0) firstIgnored_ = why;
}

void ShowPK::onChannelMessageDone() {
    if (ignored_ == 1)
        qWarning("card display: %s", qUtf8Printable(firstIgnored_));
    else if (ignored_ > 1)
        qWarning("card display: %d calls of one message ignored, the first: %s", ignored_,
                 qUtf8Printable(firstIgnored_));
    ignored_ = 0;
    firstIgnored_.clear();
    // Draws the last hand accepted during the message: if it carried two, the first is never
    // shown.
    drawNewest();
}

void ShowPK::onFrame() {
    // The counter runs all the time, not from the failure, so a retry comes at the next multiple
    // of kRetryFrames, anywhere from one frame to the full span later.
    if (++frames_ < kRetryFrames) return;
    frames_ = 0;
    if (reconnect_) {
        // Cleared before connecting, so another retry needs a new failed or closed status.
        reconnect_ = false;
        pk_doConnect(QStringLiteral("live") + QString::number(table_.tbid));
    }
}

// Runs once: after removal from the parent has done the work, the destructor's call returns at
// once. removeArt is false there because the clip's children are destroyed with it.
void ShowPK::teardown(bool removeArt) {
    if (tornDown_) return;
    tornDown_ = true;
    if (frameId_) {
        FrameClock::instance().cancel(frameId_);
        frameId_ = 0;
    }
    liveGeneration_ = 0;
    reconnect_ = false;
    if (so_) {
        so_->disconnect(this);
        so_->leave();
        delete so_.data();
    }
    if (conn_) {
        // Unhooked before closing, so the close cannot report back into onStatus() and arm a
        // reconnect.
        conn_->disconnect(this);
        conn_->close();
        delete conn_.data();
    }
    last_.clear();
    newest_.reset();
    if (built_ && removeArt) {
        if (pkmc) destroyChild(pkmc);
        if (pkBigBg) destroyChild(pkBigBg);
    }
}

}  // namespace lt
