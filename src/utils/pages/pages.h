#pragma once
// The web pages the lobby and the table screens open in the system browser, and what happens when a
// page does not open. Every value put into an address is percent-encoded (UTF-8).
//   report    androidUrl + "report_1.jsp?lng=<root_lng>&Usid=<usid>"
//   rules     "<prefix><lng>.html" under help/ ("help/help_b_", "help/help_d_", ...)
//   chat      the card tables' chat service; the lobby's (and the other tables') chat page by language
//   logout    "main.jsp?logout=out": beside the client's pages (lobby, card tables) or under androidUrl
//   password, history: the lobby's "updatepwd.jsp", "ann_history.jsp" beside the client's pages
// Pages relative to the client's base location are resolved against the folder of androidUrl: the
// client's pages live beside the server's.
#include "platform/browser/browser.h"
#include "platform/clock/frameclock.h"
#include "platform/stage/clip.h"

#include <QString>

namespace lt {

class SessionState;
class TextField;

namespace pages {

QString encode(const QString& value);
QString besideClient(const SessionState& s, const QString& relative);

QString report(const SessionState& s);
QString rules(const QString& prefix, const QString& lng);
QString cardChat(const SessionState& s, bool dragonTiger);
QString chat(const SessionState& s);
QString password(const SessionState& s);
QString history(const SessionState& s);
QString logoutBesideClient(const SessionState& s);
QString logoutUnderServer(const SessionState& s);

// The player's notice when a page did not open (Refused or NoBrowser), in cn, tw, en, kn or vn
// (others: en).
QString noticeText(Browser::Opened why, const QString& lng);

// Opens the page. When it does not open, the trace names the page ("Rules", "Report", ...) and why,
// and the notice shows on holder (when given) in lng. True when the page opened.
bool open(const QString& page, const QString& address, const QString& lng, Clip* holder);

}  // namespace pages

// The short notice that a page could not be opened: a panel with one line, shown for three seconds
// above everything of its holder.
class PageNotice : public Clip {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;

    // The holder's notice ("pageNotice"), made on first use.
    static PageNotice* of(Clip& holder);
    void show(const QString& text);
    QString text() const;

private:
    PageNotice();
    TextField* text_ = nullptr;
    TimerId hide_ = 0;
};

}  // namespace lt
