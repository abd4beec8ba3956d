#include "utils/marquee/ggshow.h"

#include "games/answerbounds.h"
#include "platform/net/codepage.h"
#include "platform/net/formrequest.h"
#include "platform/net/request.h"
#include "platform/stage/textfield.h"
#include "shell/state/session.h"

#include <QDebug>
#include <QGraphicsSceneHoverEvent>
#include <functional>
#include <utility>

namespace lt {

namespace {

// The strip: reports the pointer entering and leaving its drawing (its text included).
class GGStrip : public Clip {
public:
    GGStrip(const QString& name, std::function<void()> over, std::function<void()> out)
        : Clip(name), over_(std::move(over)), out_(std::move(out)) {
        setAcceptHoverEvents(true);
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* e) override {
        if (over_) over_();
        Clip::hoverEnterEvent(e);
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* e) override {
        if (out_) out_();
        Clip::hoverLeaveEvent(e);
    }

private:
    std::function<void()> over_;
    std::function<void()> out_;
};

double selectLength(int bytes) { return 8.0 * bytes; }
double bjlLength(int bytes) { return (bytes / 20.0 + 1) * 21; }

}  // namespace

GGShow::GGShow(const QString& name, const SessionState& session, Variant variant)
    : Clip(name), s_(session), v_(std::move(variant)) {}

SelectGGShow::SelectGGShow(const SessionState& session)
    : GGShow("SelectGGShow", session, {"GouGao", 36, 0, 0, selectLength}) {}

BJLGGShow::BJLGGShow(const SessionState& session)
    : GGShow("BJLGGShow", session, {"GouGao2", 120, 380, 100, bjlLength}) {}

int GGShow::getCharLength(const QString& text) { return gb2312Length(text); }

double GGShow::scrollLength(const QString& text) const {
    if (text.size() <= 2) return 0;
    return v_.length(getCharLength(text));
}

void GGShow::init(int width) {
    if (started_ || removed_) {
        qWarning() << name() << "init: already started";
        return;
    }
    started_ = true;
    GGLength = width;
    buildArt();
    connGG();
    frame_ = FrameClock::instance().onFrame(this, [this] { onFrame(); });
}

void GGShow::buildArt() {
    const qreal w = GGLength;
    const bool bjl = v_.art == "GouGao2";

    mask_ = new Clip("ggMask");
    mask_->drawRect(QRectF(0, 0, w, v_.maskHeight), QColor("#ffffff"));
    addChild(mask_);

    strip_ = new GGStrip(
        v_.art, [this] { pointerOver(); }, [this] { pointerOut(); });
    const qreal stripHeight = bjl ? v_.maskHeight : 36;
    strip_->drawRect(QRectF(0, 0, w, stripHeight), bjl ? QColor(8, 19, 31, 150) : QColor("#050d16"));
    addChild(strip_);

    auto* ggshowtxt = new Clip("ggshowtxt");
    strip_->addChild(ggshowtxt);
    gg2_ = new Clip("gg2");
    ggshowtxt->addChild(gg2_);
    txt_ = new TextField("txt");
    if (bjl) {
        // A block of lines that moves across as a whole.
        txt_->setStyle("#f2d479", 14, false, Qt::AlignLeft, 380);
        txt_->setWordWrap(true);
        txt_->setPos(0, 6);
    } else {
        txt_->setStyle("#f2d479", 16, false);
        txt_->setPos(0, 7);
    }
    gg2_->addChild(txt_);
    gg2_->setMask(mask_);
}

void GGShow::connGG() {
    if (removed_) return;
    AnswerDecoding::switchToUtf8();
    net::post(
        this, s_.serverUrl(u"gameGG.jsp"),
        {{"Usid", s_.usid}, {"GameType", s_.GAMETYPE}, {"lng", s_.root_lng}},
        [this](const QString& r) { connGGCompleteHandler(r); }, QStringLiteral("GGShow"), {},
        answerbound::kAnnouncements);
}

void GGShow::connGGCompleteHandler(const QString& results) {
    if (results == "no" || !txt_) return;
    const QStringList f = results.split('|');
    if (f.at(0) != "ok") {
        txtLen = 0;
        return;
    }
    if (f.size() < 2) return;
    QString text = f.at(1);
    if (text.size() > kMaxChars) {
        qDebug() << "marquee: announcement of" << text.size() << "characters cut to" << kMaxChars;
        text.truncate(kMaxChars);
        if (text.back().isHighSurrogate()) text.chop(1);
    }
    txt_->setText(text);
    txtLen = scrollLength(text);
}

void GGShow::onFrame() {
    if (!gg2_) return;
    if (isMov) gg2_->setX(gg2_->x() - 2);
    if (gg2_->x() < wrapBound()) {
        connGG();
        gg2_->setX(restartX());
    }
}

QVariant GGShow::itemChange(GraphicsItemChange change, const QVariant& value) {
    // Taken off the display: detached from its parent, or its tree left the scene.
    if (change == ItemParentHasChanged) {
        if (parentItem())
            hadParent_ = true;
        else if (hadParent_ && started_ && !removed_)
            removed();
    } else if (change == ItemSceneHasChanged) {
        if (scene())
            hadScene_ = true;
        else if (hadScene_ && started_ && !removed_)
            removed();
    }
    return Clip::itemChange(change, value);
}

// Taken off the display: no more frames, no answers, no art.
void GGShow::removed() {
    removed_ = true;
    FrameClock::instance().cancel(std::exchange(frame_, 0));
    for (FormRequest* r : findChildren<FormRequest*>(QString(), Qt::FindDirectChildrenOnly)) delete r;
    strip_ = gg2_ = mask_ = nullptr;
    txt_ = nullptr;
    destroyChildren();
}

}  // namespace lt
