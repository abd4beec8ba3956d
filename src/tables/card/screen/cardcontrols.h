#pragma once
// The toolbar and panels of a card table screen: the web pages, sound, the language cycle, the pop-ups
// (video lines, change table, bet list), the stream toggle, the table buttons and the multi-table
// button, the bead-plate looks and ask-road, and the slides of the button strip, info, pool and road
// panels.
#include "platform/clock/frameclock.h"

#include <QString>

namespace lt {

class CardTable;

class CardControls {
public:
    explicit CardControls(CardTable& screen) : t_(screen) {}
    ~CardControls();
    CardControls(const CardControls&) = delete;
    CardControls& operator=(const CardControls&) = delete;

    QString reportPage() const;
    QString rulesPage() const;  // "help/help_b_<lng>.html" or "help/help_d_<lng>.html"
    QString chatPage() const;
    QString logoutPage() const;

    void voHandler(const QString& name);  // sound_setting, stop_sound
    void bt_lngHandler();
    void bt_videoHandler();
    void bt_gameHandler();
    void bt_betHandler();
    void bt_hdHandler();
    // Table n: baccarat switches at once; dragon tiger asks the server and switches 100 ms after an
    // accepted answer, the latest click's answer deciding.
    void zt_btnHandler(int n);
    void mutil_btnHandler();
    void btn_luHandler(int k);
    void btn_bankerluHandler(bool bankerButton);
    bool tableSwitchPending() const { return switchTimer_ != 0; }

    void btnPoolHandler();   // move0: the button strip
    void btnPoolHandler1();  // pr.pool: info and limits panels
    void btnPoolHandler2();  // pr.road: the road area
    // The info and pool panels slide in once, ms after entry.
    void slideLater(int ms);
    void TablesStateHandle();

    // The table buttons of the tables that are closed, and of this table.
    void checkTable();
    void playMusic();
    void showVoState();

    void stop();  // the timers

    int imove = 1, iroad = 1, iimove = 1, hd = 1;

private:
    void closeTableXG(int n);
    void refreshInfoTexts();
    void slideIn(bool showSplay);

    CardTable& t_;
    TimerId tablesTimer_ = 0, switchTimer_ = 0;
    quint64 tableChoice_ = 0;  // the latest table button click
};

}  // namespace lt
