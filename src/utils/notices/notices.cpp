/*
 * Builds a notice's timeline from the rule table at construction, then lets the current frame
 * decide what is drawn. Each matching rule becomes one segment, or one per language, laid end to
 * end in frame order. Playing or stopping by label first resolves that label to a held segment.
 * From then on a segment's first frame copies table values into text fields, its last frame runs
 * the end action, and a look callback sets panel, visibility and fade on every frame. Segments are
 * addressed by pointer and index, so their list must not change once building is done.
 */
#include "utils/notices/notices.h"

#include "platform/stage/textfield.h"
#include "platform/text/numbertext.h"
#include "shell/menu.h"
#include "utils/tablemain.h"

#include <QDebug>
#include <algorithm>

namespace lt {

namespace {

// The named fields that a read writes.
QStringList fieldsOf(NoticeRead r) {
    // These names must match the ones runRead() sets: configure() shows only the fields listed
    // here, so text written to any other field stays invisible. The order plays no part. LngText
    // returns nothing because it writes the art text, not a named field.
    switch (r) {
    case NoticeRead::XzCurrent: return {"test_txt"};
    case NoticeRead::ErrorStrInfo: return {"info"};
    case NoticeRead::StrBErrorInfo:
    case NoticeRead::StrSErrorInfo: return {"errorInfo"};
    case NoticeRead::ErrorStrTxt: return {"txt"};
    case NoticeRead::WinLp:
    case NoticeRead::WinSb: return {"rs_txt"};
    case NoticeRead::Yin: return {"rs_txt", "test_txt"};
    case NoticeRead::None:
    case NoticeRead::LngText: break;
    }
    return {};
}

// The remaining ends hold the picture on the last frame, so look() must not dim them on the way
// there.
bool fadesOut(NoticeEnd e) {
    return e == NoticeEnd::Blank || e == NoticeEnd::Hide || e == NoticeEnd::HideAndLobby ||
           e == NoticeEnd::HoldAndClear;
}

// Reads text[0] without a check, so a rule without text needs "" and not a null pointer. A rule
// with neither text nor read, like a missing rule, gives an empty frame.
bool isPicture(const NoticeRule* r) { return r && (r->text[0] != '\0' || r->read != NoticeRead::None); }

// kPad counts on both sides: a panel 184 wide wraps its text at 184 - 28 = 156.
constexpr qreal kPad = 14;
constexpr qreal kGap = 6;

}  // namespace

// Never yields Lobby; the lobby's Killyou passes that variant itself. A game outside the four
// cases is treated as baccarat.
NoticeVariant noticeVariant(const TableMain& table) {
    switch (table.tableKind()) {
    case Game::Baccarat: return NoticeVariant::Baccarat;
    case Game::DragonTiger: return NoticeVariant::DragonTiger;
    case Game::Roulette: return NoticeVariant::Roulette;
    case Game::SicBo: return NoticeVariant::SicBo;
    }
    return NoticeVariant::Baccarat;
}

Notice::Notice(NoticeKind kind, NoticeVariant variant, const QString& name, TableMain* table, Menu* menu,
               std::function<void()> lobbyExit)
    : Clip(name),
      kind_(kind),
      variant_(variant),
      table_(table),
      menu_(menu),
      lobbyExit_(std::move(lobbyExit)) {
    build();
}

void Notice::placeAtCardTable() {
    // The card screens put every notice at one origin over the video pane, (368, 200.4), and the card
    // display (its banners, cards and totals: x 190..610, y 160..300) above the bet notices. Each kind
    // draws its panel in a place of its own so that none covers another or the cards: the refusal
    // above the cards, the bet total right of them, the win or loss left of them, the kick notice in
    // the top right corner.
    if (variant_ != NoticeVariant::Baccarat && variant_ != NoticeVariant::DragonTiger) return;
    // Box positions are relative to the notice, so the screen point minus the origin is stored:
    // (400, 88) becomes (32, -112.4). The point is the panel's centre, since layoutBox() draws
    // around zero. The kick panel, 184 wide at x 704, therefore covers 612..796 and stays right of
    // the cards.
    const QPointF origin(368, 200.4);
    switch (kind_) {
    case NoticeKind::StopInfo: box_->setPos(QPointF(400, 88) - origin); break;
    case NoticeKind::Killyou:
        style_.width = 184;
        box_->setPos(QPointF(704, 100) - origin);
        break;
    case NoticeKind::Xz_ok_big:
        style_.width = 176;
        box_->setPos(QPointF(705, 232) - origin);
        break;
    case NoticeKind::Syjg:
        style_.width = 176;
        box_->setPos(QPointF(95, 232) - origin);
        break;
    case NoticeKind::Play_or_stop: break;
    }
}

// The field is a child of the box, so it moves, hides and fades with the panel. Its wrap width is
// taken from style_.width now and is not updated later.
TextField* Notice::addField(const QString& name, int pixels, const QColor& color) {
    auto* f = new TextField(name);
    f->setStyle(color.name(), pixels, true, Qt::AlignHCenter, style_.width - 2 * kPad);
    f->setWordWrap(true);
    box_->addChild(f);
    return f;
}

void Notice::build() {
    const bool roulette = variant_ == NoticeVariant::Roulette;
    const bool sicbo = variant_ == NoticeVariant::SicBo;
    switch (kind_) {
    case NoticeKind::Killyou:
        // The values follow the order of Style: width, least height, fill, line, text colour, text
        // size.
        style_ = {460, 120, QColor("#5c0f14"), QColor("#f0c040"), QColor("#ffffff"), 22};
        break;
    case NoticeKind::StopInfo:
        style_ = {420, 90, QColor("#33260a"), QColor("#ffb000"), QColor("#ffe9b0"), 20};
        break;
    case NoticeKind::Play_or_stop:
        style_ = {320, 60, QColor("#1a4a8a"), QColor("#ffffff"), QColor("#ffffff"), 26};
        break;
    case NoticeKind::Xz_ok_big:
        style_ = {380, 110, QColor("#0d4d2a"), QColor("#7dffb0"), QColor("#ffffff"), 20};
        break;
    case NoticeKind::Syjg:
        style_ = {380, 120, QColor("#111a2e"), QColor("#d0b060"), QColor("#ffffff"), 22};
        break;
    }

    box_ = new Clip("box");
    addChild(box_);
    // Needs box_ and style_ set, and must come before any addField(): it may narrow style_.width,
    // which fixes the fields' wrap width.
    placeAtCardTable();
    // For Syjg msg_ stays null, which is why its other uses test it first.
    if (kind_ != NoticeKind::Syjg) msg_ = addField("msg", style_.textSize, style_.text);
    switch (kind_) {
    case NoticeKind::StopInfo:
        if (sicbo) {
            // Both fields exist all the time; configure() shows just the one that the segment's
            // read writes.
            fields_ = {addField("errorInfo", 20, style_.text), addField("txt", 20, style_.text)};
        } else {
            fields_ = {addField("info", 20, style_.text)};
        }
        break;
    case NoticeKind::Play_or_stop:
        if (roulette || sicbo) fields_ = {addField("rs_txt", 30, QColor("#ffe680"))};
        break;
    case NoticeKind::Xz_ok_big: fields_ = {addField("test_txt", 30, QColor("#ffe680"))}; break;
    case NoticeKind::Syjg:
        // The order is also the order on screen: rs_txt stands above test_txt.
        fields_ = {addField("rs_txt", 22, QColor("#ffffff")), addField("test_txt", 32, QColor("#ffffff"))};
        break;
    case NoticeKind::Killyou: break;
    }

    // Frame 1: the resting state, or the win and lose notice's one segment.
    std::vector<const NoticeRule*> rules;
    // Roulette is 3, so its bit is 8. The segments keep these rule pointers, so the vector behind
    // noticeRules() must outlive the notice unchanged.
    for (const NoticeRule& r : noticeRules())
        if (r.kind == kind_ && (r.variants & (1u << unsigned(variant_)))) rules.push_back(&r);
    int frame = 1;
    if (kind_ == NoticeKind::Syjg) {
        // "show" has to start on frame 1, so it is taken out of turn and then erased, or the loop
        // below would add it a second time.
        auto show = std::find_if(rules.begin(), rules.end(),
                                 [](const NoticeRule* r) { return QByteArrayView(r->label) == "show"; });
        if (show != rules.end()) {
            addSegment(**show, QString(), frame);
            frame = segments_.back().last + 1;
            rules.erase(show);
        }
    } else if (kind_ == NoticeKind::Play_or_stop) {
        // Frame 1 belongs to no segment here; reaching it sends the banner on to "hide".
        addFrameAction(1, [this] { gotoAndStop(QStringLiteral("hide")); });
        frame = 2;
    } else {
        // Frame 1 is an empty resting frame, also the target of segments that end in Blank.
        addStop(1);
        frame = 2;
    }
    for (const NoticeRule* r : rules) {
        const QStringList lngs = noticeLanguages(*r, variant_);
        if (lngs.isEmpty()) {
            // A fixed word gets a single segment with an empty language; the language loop below
            // then has nothing to do.
            addSegment(*r, QString(), frame);
            frame = segments_.back().last + 1;
        }
        for (const QString& lng : lngs) {
            addSegment(*r, lng, frame);
            frame = segments_.back().last + 1;
        }
    }
    // frame is the next free frame, hence the minus one.
    setTotalFrames(frame - 1);
    lookOn(1, totalFrames(), [this](int f) { look(f); });

    // Actions, now that every segment has its frames.
    for (size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        // The read is registered ahead of the end action, as a one-frame segment has both on the
        // same frame.
        if (s.rule->read != NoticeRead::None) addFrameAction(s.first, [this, i] { runRead(segments_[i]); });
        addFrameAction(s.last, [this, i] { runEnd(segments_[i]); });
    }
    // Every variant of these kinds needs a "hide" rule; resolve() too falls back on that label
    // without checking that it exists.
    if (kind_ == NoticeKind::Syjg || kind_ == NoticeKind::Play_or_stop)
        gotoAndStop(QStringLiteral("hide"));
    else
        gotoAndStop(1);
}

void Notice::addSegment(const NoticeRule& rule, const QString& lng, int first) {
    Segment s;
    s.label = QString::fromLatin1(rule.label) + lng;
    s.lng = lng;
    s.rule = &rule;
    s.first = first;
    // A rule of 37 frames starting at 1 ends at 37, and the next starts at 38. A count of zero or
    // less still takes one frame.
    s.last = first + std::max(1, rule.frames) - 1;
    // A repeated label adds no segment. The caller reads the next frame from segments_.back(), so
    // no frames are lost either.
    if (hasLabel(s.label)) {
        qWarning() << "Notice" << name() << ": label" << s.label << "given twice; the first one stays";
        return;
    }
    addLabel(s.label, s.first);
    segments_.push_back(s);
}

const Notice::Segment* Notice::segment(const QString& label) const {
    for (const Segment& s : segments_)
        if (s.label == label) return &s;
    return nullptr;
}

const Notice::Segment* Notice::segmentAt(int frame) const {
    // Finds the first segment that starts after the frame and steps back one, which relies on
    // frame order. With segments 2..10 and 11..20, frame 10 gives the first; frame 1 lies before
    // both and gives null.
    auto it = std::upper_bound(segments_.begin(), segments_.end(), frame,
                               [](int f, const Segment& s) { return f < s.first; });
    if (it == segments_.begin()) return nullptr;
    --it;
    return frame <= it->last ? &*it : nullptr;
}

TextField* Notice::field(const QString& name) const {
    for (TextField* f : fields_)
        if (f->name() == name) return f;
    return nullptr;
}

QString Notice::resolve(const QString& label) const {
    if (segment(label)) return label;
    QString word;
    for (const Segment& s : segments_)
        if (!s.lng.isEmpty()) {
            const QString w = QString::fromLatin1(s.rule->label);
            // The longest matching word wins, because one kind word may itself begin with another.
            if (label.startsWith(w) && w.size() > word.size()) word = w;
        }
    if (!word.isEmpty() && segment(word + QLatin1String("en"))) return word + QLatin1String("en");
    return QStringLiteral("hide");
}

void Notice::playFrom(const QString& label) {
    const QString l = resolve(label);
    if (l != label)
        qDebug() << "Notice" << name() << noticeModuleName(variant_) << "has no segment" << label << "- plays"
                 << l;
    gotoAndPlay(l);
}

void Notice::stopAt(const QString& label) {
    const QString l = resolve(label);
    if (l != label)
        qDebug() << "Notice" << name() << noticeModuleName(variant_) << "has no segment" << label
                 << "- stops at" << l;
    gotoAndStop(l);
}

void Notice::runRead(const Segment& s) {
    auto set = [this](const char* fieldName, const QString& text) {
        // A field that this kind or variant lacks is skipped silently.
        if (TextField* f = field(QString::fromLatin1(fieldName))) f->setText(text);
    };
    const NoticeRead r = s.rule->read;
    // Handled before the table check so that it also works without a table, then in English. The
    // label carries no language, so the table's current one is used, with English again when that
    // text is empty.
    if (r == NoticeRead::LngText) {
        const QString lng = table_ ? table_->lng : QStringLiteral("en");
        QString text = noticeText(QString::fromLatin1(s.rule->text), lng);
        if (text.isEmpty()) text = noticeText(QString::fromLatin1(s.rule->text), QStringLiteral("en"));
        if (msg_) msg_->setText(text);
        layoutBox();
        return;
    }
    if (!table_) {
        qWarning() << "Notice" << name() << ": segment" << s.label << "reads a table screen it does not have";
        return;
    }
    const TableMain& t = *table_;
    switch (r) {
    case NoticeRead::XzCurrent: set("test_txt", numberText(t.xz_current)); break;
    case NoticeRead::ErrorStrInfo: set("info", t.errorStr); break;
    case NoticeRead::StrBErrorInfo: set("errorInfo", selectLng(t.lng, t.strBArray)); break;
    case NoticeRead::StrSErrorInfo: set("errorInfo", selectLng(t.lng, t.strSArray)); break;
    case NoticeRead::ErrorStrTxt: set("txt", t.errorStr); break;
    case NoticeRead::WinLp: set("rs_txt", QString::number(t.win_lp)); break;
    case NoticeRead::WinSb: {
        QStringList dice;
        for (double d : t.win_sb) dice << numberText(d);
        set("rs_txt", dice.join(QLatin1Char(',')));
        break;
    }
    case NoticeRead::Yin:
        set("test_txt", numberText(t.yin_current));
        set("rs_txt", t.yin_current_txt);
        break;
    case NoticeRead::None:
    case NoticeRead::LngText: break;
    }
    // New text can change the number of lines, so the panel has to be measured and drawn again.
    layoutBox();
}

void Notice::runEnd(const Segment& s) {
    switch (s.rule->end) {
    case NoticeEnd::Hold: stop(); break;
    case NoticeEnd::Blank: gotoAndStop(1); break;
    case NoticeEnd::Hide: gotoAndStop(QStringLiteral("hide")); break;
    // Only the named fields are emptied; the art text stays. In segments of eight frames or more
    // look() hides the panel on this frame.
    case NoticeEnd::HoldAndClear:
        stop();
        for (TextField* f : fields_) f->setText(QString());
        break;
    case NoticeEnd::Lobby:
    case NoticeEnd::HideAndLobby:
        if (s.rule->end == NoticeEnd::HideAndLobby)
            gotoAndStop(QStringLiteral("hide"));
        else
            stop();
        if (table_)
            table_->backMeun();  // may remove the screen and this notice: nothing after it
        else
            qWarning() << "Notice" << name() << ": segment" << s.label
                       << "goes to the lobby without a table screen";
        break;
    case NoticeEnd::Quit:
        stop();
        if (menu_)
            menu_->exitGame();
        else
            qWarning() << "Notice" << name() << ": segment" << s.label << "quits without a session";
        break;
    case NoticeEnd::LobbyExit:
        stop();
        // Calling an empty std::function would throw, so it is tested first.
        if (lobbyExit_)
            lobbyExit_();
        else
            qWarning() << "Notice" << name() << ": segment" << s.label << "has no lobby exit";
        break;
    }
}

QColor Notice::panelFill(const Segment* s) const {
    if (kind_ != NoticeKind::Play_or_stop || !s) return style_.fill;
    // Compares the rule's label, which has no language part, so one test covers all languages.
    const QByteArrayView w(s->rule->label);
    if (w == "start_") return QColor("#0b6e2e");
    if (w == "stop_") return QColor("#8a1a1a");
    if (w.startsWith("rs_")) return QColor("#6a4a00");
    return style_.fill;
}

// Sets up the picture for a segment, or for an empty frame when s is null. shown_ must be set
// before layoutBox(), which takes the fill colour from it.
void Notice::configure(const Segment* s) {
    shown_ = s;
    configured_ = true;
    const NoticeRule* r = s ? s->rule : nullptr;
    if (msg_) {
        const bool art = r && r->text[0] != '\0';
        msg_->setVisible(art);
        // LngText is left to runRead(), which knows the table's language; the segment's own is
        // empty.
        if (art && r->read != NoticeRead::LngText) {
            QString text = noticeText(QString::fromLatin1(r->text), s->lng);
            if (text.isEmpty()) {
                qDebug() << "Notice" << name() << ": no text" << r->text << "in" << s->lng;
                text = noticeText(QString::fromLatin1(r->text), QStringLiteral("en"));
            }
            msg_->setText(text);
        }
    }
    const QStringList written = r ? fieldsOf(r->read) : QStringList();
    // Hides fields that belong to other segments, so that their old text does not show up here.
    for (TextField* f : fields_) f->setVisible(written.contains(f->name()));
    layoutBox();
}

void Notice::layoutBox() {
    // isVisibleTo: the box itself may be hidden while its picture is set up.
    std::vector<TextField*> shown;
    if (msg_ && msg_->isVisibleTo(box_)) shown.push_back(msg_);
    for (TextField* f : fields_)
        if (f->isVisibleTo(box_)) shown.push_back(f);
    qreal h = 0;
    // Each text counts for at least 1.2 times its font size, so an empty field still keeps a line:
    // 36 for size 30.
    for (TextField* f : shown) h += std::max<qreal>(f->textSize().height(), f->fontSize() * 1.2);
    if (shown.size() > 1) h += kGap * qreal(shown.size() - 1);
    const qreal panelH = std::max(style_.minHeight, h + 2 * kPad);
    // The column is centred on zero. Texts 24 and 36 high with the gap make 66: they start at -33
    // and -3 and end at 33. With padding that is 94, so a least height of 110 decides the panel.
    qreal y = -h / 2;
    for (TextField* f : shown) {
        f->setPos(-(style_.width - 2 * kPad) / 2, y);
        // Must use the same height as the sum above, or the column drifts off centre.
        y += std::max<qreal>(f->textSize().height(), f->fontSize() * 1.2) + kGap;
    }
    panel_ = QRectF(-style_.width / 2, -panelH / 2, style_.width, panelH);
    box_->clearDrawing();
    box_->drawRoundRect(panel_, 14, panelFill(shown_), style_.line, 2);
}

void Notice::look(int frame) {
    const Segment* s = segmentAt(frame);
    // shown_ is null both at the start and on empty frames, so configured_ is needed to get the
    // first empty frame set up.
    if (!configured_ || s != shown_) configure(s);
    const NoticeRule* r = s ? s->rule : nullptr;
    bool visible = isPicture(r);
    qreal alpha = 1;
    if (visible) {
        const int n = s->last - s->first + 1;
        const int k = frame - s->first;
        const int j = s->last - frame;
        // Fades in over the first three frames at 0.4, 0.6 and 0.8.
        if (n >= 6 && k < 3) alpha = 0.4 + 0.2 * k;
        // A segment of 37 frames shows 0.75, 0.5 and 0.25 on frames 34 to 36. On the last frame
        // HoldAndClear hides the panel, as it stays there; the other fading ends leave for another
        // frame. From eight frames on, the two fades cannot overlap.
        if (fadesOut(r->end) && n >= 8 && j < 4) {
            if (j == 0 && r->end == NoticeEnd::HoldAndClear)
                visible = false;
            else if (j > 0)
                alpha = std::min(alpha, 0.25 * j);
        }
    }
    box_->setVisible(visible);
    box_->setOpacity(alpha);
}

// ---------------------------------------------------------------- the five kinds

Killyou::Killyou(TableMain& table, Menu& menu)
    : Notice(NoticeKind::Killyou, noticeVariant(table), "killyou", &table, &menu, {}) {}

// Without table and menu, the Lobby and Quit ends would only log a warning, so lobby segments have
// to leave through the callback.
Killyou::Killyou(std::function<void()> lobbyExitGame)
    : Notice(NoticeKind::Killyou, NoticeVariant::Lobby, "killyou", nullptr, nullptr,
             std::move(lobbyExitGame)) {}

StopInfo::StopInfo(TableMain& table)
    : Notice(NoticeKind::StopInfo, noticeVariant(table), "_stop", &table, nullptr, {}) {}

Play_or_stop::Play_or_stop(TableMain& table)
    : Notice(NoticeKind::Play_or_stop, noticeVariant(table), "play_or_stop", &table, nullptr, {}) {}

Xz_ok_big::Xz_ok_big(TableMain& table)
    : Notice(NoticeKind::Xz_ok_big, noticeVariant(table), "xz_ok_big", &table, nullptr, {}) {}

Syjg::Syjg(TableMain& table) : Notice(NoticeKind::Syjg, noticeVariant(table), "syjg", &table, nullptr, {}) {
    // Both fields were made by the base constructor. The assignments belong in the body, since the
    // members' own null initialisers run after the base is built.
    test_txt = field("test_txt");
    rs_txt = field("rs_txt");
}

}  // namespace lt
