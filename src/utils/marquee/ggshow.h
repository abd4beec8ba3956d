#pragma once
// The announcement marquee: one line of the server's announcement scrolling right to left through a
// strip of fixed width, paused while the pointer rests on the strip, fetched again ("gameGG.jsp") each
// time the text has scrolled out. SelectGGShow serves the lobby and the dragon-tiger, roulette and sic bo
// screens, BJLGGShow the baccarat screen; they differ only in their Variant.
//
// The first request (and every later one) switches the decoding of all answers to UTF-8 for good.
//
// Art, built by init(): the strip (GouGao or GouGao2) holds ggshowtxt.gg2, which holds the text field
// txt; a rectangle of w by the mask height at the marquee's origin masks gg2.
#include "platform/stage/clip.h"

#include <QPointer>

namespace lt {

class SessionState;
class TextField;

class GGShow : public Clip {
    Q_OBJECT
public:
    struct Variant {
        QString art;  // name of the strip
        qreal maskHeight = 0;
        qreal wrapBeyond = 0;    // wrap when the text's x is below -txtLen - wrapBeyond
        qreal restartShort = 0;  // restart at x = GGLength - restartShort
        // Scroll length of a text of that many GB2312 bytes.
        double (*length)(int bytes) = nullptr;
    };

    // Stores the width, builds the mask and the strip, sends the first request, starts the per-frame
    // scroll and wires pointer over (pause) and out (move) on the strip. Once only.
    void init(int width);

    // One announcement request with Usid, GameType and lng as the session has them now.
    void connGG();
    // Applies the Results of an announcement answer; a text longer than kMaxChars is cut there.
    void connGGCompleteHandler(const QString& results);
    static constexpr int kMaxChars = 2000;
    // Bytes of the text in GB2312 (a character outside it counts two).
    static int getCharLength(const QString& text);

    int GGLength = 0;   // strip width w
    double txtLen = 0;  // scroll length L
    bool isMov = true;  // false while the pointer is over the strip

    const Variant& variant() const { return v_; }
    qreal wrapBound() const { return -txtLen - v_.wrapBeyond; }
    qreal restartX() const { return GGLength - v_.restartShort; }
    // The scroll length that an answer text gives (0 for at most 2 characters).
    double scrollLength(const QString& text) const;

    // The art (null before init and after removal).
    Clip* strip() const { return strip_; }
    Clip* scroller() const { return gg2_; }  // ggshowtxt.gg2, the piece that moves
    TextField* txt() const { return txt_; }
    Clip* maskRect() const { return mask_; }

    // Pointer handlers of the strip.
    void pointerOver() { isMov = false; }
    void pointerOut() { isMov = true; }

protected:
    GGShow(const QString& name, const SessionState& session, Variant variant);
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void buildArt();
    void onFrame();
    void removed();

    const SessionState& s_;
    Variant v_;
    Clip* strip_ = nullptr;
    Clip* gg2_ = nullptr;
    TextField* txt_ = nullptr;
    Clip* mask_ = nullptr;
    TimerId frame_ = 0;
    bool started_ = false;
    bool removed_ = false;
    bool hadParent_ = false;
    bool hadScene_ = false;
};

// Lobby, dragon tiger, roulette, sic bo: strip GouGao, mask 36 high, wraps below -L, restarts at w,
// L = 8 x bytes.
class SelectGGShow : public GGShow {
    Q_OBJECT
public:
    explicit SelectGGShow(const SessionState& session);
};

// Baccarat: strip GouGao2, mask 120 high, wraps below -L - 380, restarts at w - 100,
// L = (bytes / 20 + 1) x 21.
class BJLGGShow : public GGShow {
    Q_OBJECT
public:
    explicit BJLGGShow(const SessionState& session);
};

}  // namespace lt
