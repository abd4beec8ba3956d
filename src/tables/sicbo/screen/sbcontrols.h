#pragma once
// The toolbar and panels of the sic bo screen: sound settings and mute, the record, logout and rules
// pages, the language cycle (only while the board is on), the HD stream, the pop-ups (video lines,
// change table, bet list) and the slide of the info and pool panels with its 10-second timer.
#include <QString>

namespace lt {

class SB_Main;

class SbControls {
public:
    explicit SbControls(SB_Main& screen) : t_(screen) {}
    SbControls(const SbControls&) = delete;
    SbControls& operator=(const SbControls&) = delete;

    QString reportPage() const;  // androidUrl + "report.jsp?lng=" + root_lng
    QString logoutPage() const;
    QString rulesPage() const;  // "help/help_s_<lng>.html"

    void voHandler(const QString& name);  // sound_setting, stop_sound
    void bt_lngHandler();
    void bt_hdHandler();
    void bt_videoHandler();
    void bt_gameHandler();
    void bt_betHandler();
    void btnPoolHandler();
    void connSBState1();  // the panel timer: opens the panels unless they are open

    void showVoState();
    void playMusic();

    int hd = 1;     // 1 standard stream, 0 high definition
    int imove = 1;  // 1 panels closed, 2 open

private:
    void slide(bool open);

    SB_Main& t_;
};

}  // namespace lt
