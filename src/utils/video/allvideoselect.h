#pragma once
// AllVideoSelect: the video-line chooser, a pop-up of a table screen held in its field videoSelect.
// It lights the mark of the line in the session state's videoHostName (none when that names none of
// the four). A line button lights its mark; when its line differs from videoHostName it stores it
// there and calls the screen's connVideo(); every line button and the close button then call the
// screen's removeWindow("videoSelect"). At "tb_bjl", roulette and sic bo its buttons take no keyboard
// focus; at "tb_lh" they keep the stage's default.
#include "platform/stage/clip.h"

#include <QPointer>
#include <QStringList>

namespace lt {

class Button;
class SessionState;
class TableMain;

class AllVideoSelect : public Clip {
    Q_OBJECT
public:
    AllVideoSelect(TableMain& table, SessionState& session);

    // The lines of b_select1 to b_select4: "HongKong", "Thailand", "telecom", "netcom".
    static const QStringList& lines();

    Clip* art() const { return art_; }
    Button* lineButton(int k) const;  // 1..4
    Button* closeButton() const;
    bool isLit(int k) const;  // mark anniu_<k> shows frame 1

    // What a click on b_select<k> does.
    void pick(int k);

private:
    void darkenAll();
    Clip* mark(int k) const;

    TableMain& table_;
    SessionState& session_;
    QPointer<Clip> art_;
};

}  // namespace lt
