/*
 * Builds the addresses of the web pages as plain strings and opens them in the system browser. A
 * caller first makes an address with one of the builders and then hands it to open(), which passes
 * it to Browser::tryOpen. When that does not report success, open() writes a trace line and, if it
 * was given a holder, shows a PageNotice there in the player's language. The notice is made once
 * per holder, found again by its clip name, and hides itself through a FrameClock timer.
 */
#include "utils/pages/pages.h"

#include "platform/stage/textfield.h"
#include "shell/state/session.h"

#include <QDebug>
#include <QUrl>

namespace lt {
namespace pages {

namespace {

bool chinese(const QString& lng) { return lng == u"cn" || lng == u"tw"; }

struct Texts {
    const char* lng;
    const char* refused;
    const char* noBrowser;
};

// noticeText() falls back to the entry at index 2, so "en" must stay third when languages are
// added.
const Texts kTexts[] = {
    {"cn", "此页面无法打开", "没有可用的浏览器打开此页面"},
    {"tw", "此頁面無法開啟", "沒有可用的瀏覽器開啟此頁面"},
    {"en", "This page cannot be opened", "No web browser could open this page"},
    {"kn", "이 페이지를 열 수 없습니다", "이 페이지를 열 수 있는 브라우저가 없습니다"},
    {"vn", "Không thể mở trang này", "Không có trình duyệt nào mở được trang này"},
};

}  // namespace

QString encode(const QString& value) { return Browser::encodeQueryValue(value); }

QString besideClient(const SessionState& s, const QString& relative) {
    // QUrl::resolved() replaces whatever follows the last "/" of the base path. From "/a/app" the
    // page "main.jsp" would become "/a/main.jsp"; with the slash added it becomes
    // "/a/app/main.jsp".
    QUrl base(s.androidUrl);
    // androidUrl names a folder; without its final "/" its last step is still a folder.
    if (!base.path().endsWith('/')) base.setPath(base.path() + '/');
    return base.resolved(QUrl(relative)).toString(QUrl::FullyEncoded);
}

QString report(const SessionState& s) {
    return s.serverUrl(QString("report_1.jsp?lng=" + encode(s.root_lng) + "&Usid=" + encode(s.usid)))
        .toString(QUrl::FullyEncoded);
}

QString rules(const QString& prefix, const QString& lng) { return prefix + encode(lng) + ".html"; }

QString cardChat(const SessionState& s, bool dragonTiger) {
    // Both Chinese languages, "cn" and "tw", get style 2 and "zh-cn"; every other language gets
    // style 1 and "en-us".
    const bool cn = chinese(s.root_lng);
    QString page = QString::fromUtf8(LT_CARD_CHAT_URL) +
                   "?arg=" + encode(QString::fromUtf8(LT_CARD_CHAT_ARG)) + "&style=" + (cn ? "2" : "1");
    if (dragonTiger) page += QStringLiteral("&language=") + (cn ? "zh-cn" : "en-us");
    return page;
}

QString chat(const SessionState& s) {
    return QString::fromUtf8(chinese(s.root_lng) ? LT_CHAT_URL_CN : LT_CHAT_URL_EN);
}

QString password(const SessionState& s) { return besideClient(s, "updatepwd.jsp?lng=" + encode(s.root_lng)); }

QString history(const SessionState& s) {
    return besideClient(s, "ann_history.jsp?lng=" + encode(s.root_lng));
}

QString logoutBesideClient(const SessionState& s) { return besideClient(s, "main.jsp?logout=out"); }

QString logoutUnderServer(const SessionState& s) {
    return s.serverUrl(u"main.jsp?logout=out").toString(QUrl::FullyEncoded);
}

QString noticeText(Browser::Opened why, const QString& lng) {
    const Texts* t = &kTexts[2];
    for (const Texts& x : kTexts)
        if (lng == QLatin1String(x.lng)) t = &x;
    return QString::fromUtf8(why == Browser::Opened::Refused ? t->refused : t->noBrowser);
}

bool open(const QString& page, const QString& address, const QString& lng, Clip* holder) {
    const Browser::Opened got = Browser::tryOpen(address);
    if (got == Browser::Opened::Yes) return true;
    // The query is cut off before tracing because it can carry the session's usid, as in report().
    const QString where = QUrl(address).toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
    qDebug().noquote() << "pages:" << page << "page not opened:"
                       << (got == Browser::Opened::Refused ? "address refused" : "no browser took it")
                       << "(" + where + ")";
    if (holder) PageNotice::of(*holder)->show(noticeText(got, lng));
    return false;
}

}  // namespace pages

// Drawn around its own origin, so the position that of() sets is the centre of the panel. It
// starts hidden until show().
PageNotice::PageNotice() : Clip("pageNotice") {
    auto* panel = new Clip("panel");
    panel->drawRoundRect(QRectF(-230, -32, 460, 64), 12, QColor(20, 24, 32, 235), QColor("#f0c040"), 2);
    addChild(panel);
    text_ = new TextField("txt");
    text_->setStyle("#ffffff", 18, true, Qt::AlignHCenter);
    text_->setFieldWidth(440);
    text_->setWordWrap(true);
    text_->setPos(-220, -12);
    addChild(text_);
    setVisible(false);
}

PageNotice* PageNotice::of(Clip& holder) {
    if (auto* n = qobject_cast<PageNotice*>(holder.child(QStringLiteral("pageNotice")))) return n;
    auto* n = new PageNotice();
    n->setPos(500, 330);
    holder.addChild(n);
    return n;
}

void PageNotice::show(const QString& text) {
    if (Clip* holder = parentClip()) holder->addChild(this);  // above everything of it
    text_->setText(text);
    setVisible(true);
    // A timer left from an earlier notice would hide the new text too soon: shown at 0 ms and
    // again at 2000 ms, the notice must go at 5000 ms, not at 3000.
    if (hide_) FrameClock::instance().cancel(hide_);
    hide_ = FrameClock::instance().after(this, kShowMs, [this] {
        // Zero means that no timer is pending, so the next show() has nothing to cancel.
        hide_ = 0;
        setVisible(false);
    });
}

QString PageNotice::text() const { return text_->text(); }

}  // namespace lt
