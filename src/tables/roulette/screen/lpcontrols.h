#pragma once
// The toolbar and background buttons of the roulette screen: mute, the language cycle, the pop-ups
// (video lines, change table, bet list) and the record, rules, chat and logout pages.
#include <QString>

namespace lt {

class LP_Main;

class LpControls {
public:
    explicit LpControls(LP_Main& screen) : t_(screen) {}
    LpControls(const LpControls&) = delete;
    LpControls& operator=(const LpControls&) = delete;

    QString reportPage() const;
    QString rulesPage() const;
    QString chatPage() const;  // the lobby's: Chinese for "cn" and "tw", English otherwise
    QString logoutPage() const;

    void stopSoundHandler();
    void bt_lng();
    void bt_video();
    void bt_game();
    void bt_bet();

private:
    LP_Main& t_;
};

}  // namespace lt
