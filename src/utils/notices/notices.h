#pragma once
// The five notice kinds, each with a variant per screen module: Killyou (kick, exit and connection
// notice), StopInfo (bet and limit notice), Play_or_stop (round banner), Xz_ok_big (bet accepted, round
// void) and Syjg (win or lose). A screen creates one of each, keeps it in its field and either plays
// from a label (playFrom: the segment runs until its end action) or stops at a label (stopAt: a still
// picture; the frame's action still runs). The timelines are built from noticeRules().
//
// A label that the variant lacks shows, with a debug trace, the kind's English segment when the label
// begins with a kind word of the variant ("kill2_xx" -> "kill2_en"), otherwise the empty "hide" frame.
// Use playFrom/stopAt, not Clip::gotoAndPlay/gotoAndStop, so that the fallback applies.
#include "platform/stage/clip.h"
#include "utils/notices/noticerules.h"

#include <functional>
#include <vector>

namespace lt {

class Menu;
class TableMain;
class TextField;

NoticeVariant noticeVariant(const TableMain& table);

class Notice : public Clip {
    Q_OBJECT
public:
    NoticeKind kind() const { return kind_; }
    NoticeVariant variant() const { return variant_; }

    void playFrom(const QString& label);
    void stopAt(const QString& label);
    // The label that playFrom/stopAt show for label: itself when held, else the fallback.
    QString resolve(const QString& label) const;

    // The segment that begins at a label held by this notice.
    struct Segment {
        QString label;
        QString lng;  // "" for a fixed word
        const NoticeRule* rule = nullptr;
        int first = 0, last = 0;
    };
    const Segment* segment(const QString& label) const;
    const std::vector<Segment>& segments() const { return segments_; }

    // The art's own text, and the named text fields (test_txt, rs_txt, info, errorInfo, txt).
    TextField* artText() const { return msg_; }
    TextField* field(const QString& name) const;
    // The panel that holds the picture; hidden on the empty frames. panelRect: its drawing, in the box.
    Clip* box() const { return box_; }
    QRectF panelRect() const { return panel_; }

protected:
    Notice(NoticeKind kind, NoticeVariant variant, const QString& name, TableMain* table, Menu* menu,
           std::function<void()> lobbyExit);

private:
    struct Style {
        qreal width, minHeight;
        QColor fill, line, text;
        int textSize;
    };
    void build();
    void placeAtCardTable();
    TextField* addField(const QString& name, int pixels, const QColor& color);
    void addSegment(const NoticeRule& rule, const QString& lng, int first);
    void runRead(const Segment& s);
    void runEnd(const Segment& s);
    void look(int frame);
    void configure(const Segment* s);
    void layoutBox();
    const Segment* segmentAt(int frame) const;
    QColor panelFill(const Segment* s) const;

    const NoticeKind kind_;
    const NoticeVariant variant_;
    TableMain* table_;
    Menu* menu_;
    std::function<void()> lobbyExit_;
    Style style_{};
    Clip* box_ = nullptr;
    QRectF panel_;
    TextField* msg_ = nullptr;
    std::vector<TextField*> fields_;  // named fields, top to bottom in the picture
    std::vector<Segment> segments_;   // in frame order
    const Segment* shown_ = nullptr;
    bool configured_ = false;
};

// Puts a notice on screen at `at`, on top of what is there, stopped at "hide"; returns it.
template <class N>
N* placeNotice(Clip& screen, N* notice, QPointF at) {
    notice->setPos(at);
    screen.addChild(notice);
    notice->stopAt(QStringLiteral("hide"));
    return notice;
}

// Kick, exit and connection notice (field killyou). At a table: Killyou(table, menu); in the lobby:
// Killyou(lobbyExitGame), whose segments all end by calling lobbyExitGame.
class Killyou : public Notice {
    Q_OBJECT
public:
    Killyou(TableMain& table, Menu& menu);
    explicit Killyou(std::function<void()> lobbyExitGame);
};

// Bet and limit notice (field _stop).
class StopInfo : public Notice {
    Q_OBJECT
public:
    explicit StopInfo(TableMain& table);
};

// Round banner (field or art child play_or_stop); every label is a still picture. A new banner shows
// "hide".
class Play_or_stop : public Notice {
    Q_OBJECT
public:
    explicit Play_or_stop(TableMain& table);
};

// Bet-accepted and void-round notice (field xz_ok_big).
class Xz_ok_big : public Notice {
    Q_OBJECT
public:
    explicit Xz_ok_big(TableMain& table);
};

// Win and lose notice (field syjg): "show" copies yin_current into test_txt and yin_current_txt into
// rs_txt on frame 1 and plays to frame 37. The screen colours test_txt and rs_txt before "show".
// A new notice shows "hide".
class Syjg : public Notice {
    Q_OBJECT
public:
    explicit Syjg(TableMain& table);
    TextField* test_txt = nullptr;
    TextField* rs_txt = nullptr;
};

}  // namespace lt
