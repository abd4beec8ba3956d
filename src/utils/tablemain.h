#pragma once
// TableMain: what a table screen offers the widgets that it creates, its road panel and its card
// display. A table screen is a ScreenModule that also derives from TableMain; a widget gets the
// TableMain and the session state (Menu) as references in its constructor and keeps them.
//
// One interface for the four screens: the members that only some screens use are here on all of them
// with their empty defaults; a screen that does not have a member never hosts a widget that uses it.
#include "games/game.h"
#include "shell/state/selectlng.h"  // selectLng, which the screens offer their notices

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

namespace lt {

class Clip;
class SessionState;
class Menu;

// One line of the bet list: the spot's title and its confirmed amount as shown.
struct BetInfoRow {
    QString Title;
    QString Money;
    bool operator==(const BetInfoRow&) const = default;
};

// Tells an open bet list that the screen's rows (dataArr) or round total (xz_current) changed.
class BetListSignal : public QObject {
    Q_OBJECT
signals:
    void changed();
};

class TableMain {
public:
    explicit TableMain(Game kind);
    virtual ~TableMain();
    TableMain(const TableMain&) = delete;
    TableMain& operator=(const TableMain&) = delete;

    Game tableKind() const { return kind_; }
    QString moduleName() const { return gameModule(kind_); }

    // ---- all four screens ----
    QString lng = "cn";
    int tbid = 0;  // sic bo: 31 until set

    // Removes the pop-up held in the field of that name (videoSelect, changeTable, bjlBetInfo,
    // lpBetInfo, sbBetInfo) and empties the field. "" and an empty field do nothing; an unknown name is
    // traced. Safe from the pop-up's own click handler (deletion waits for the end of the event).
    virtual void removeWindow(const QString& fieldName);
    // A pop-up button: closes the pop-up held in `closeFirst` (the one this excludes, "" none); then
    // closes the one held in `field` if it is open, or else makes it, places it at `at` on the host
    // (the screen) and holds it there.
    void togglePopup(Clip& host, const QString& field, const std::function<Clip*()>& make, QPointF at,
                     const QString& closeFirst = {});
    virtual void connVideo() = 0;
    virtual void backMeun() = 0;  // usually leaveForLobby(menu)

    // The chip one click adds (a whole number at the card tables), or the max chip.
    double whileMoney = 0;
    bool bMaxFlag = false;
    virtual void setWhileMoney() = 0;  // usually storeChipMemory(menu)
    bool cancel_one_flag = false;

    // The round's confirmed total (the card tables store whole numbers in it).
    double xz_current = 0;
    QList<BetInfoRow> dataArr;
    // The screen calls betListChanged() after it changed dataArr or xz_current.
    BetListSignal betListSignal;
    void betListChanged() { emit betListSignal.changed(); }
    double yin_current = 0;
    QString yin_current_txt;

    // ---- card tables ----
    // Road counts: banker, player, tie, big, small, banker pairs, player pairs. Default: ignored.
    virtual void setZXHnum(int banker = 0, int player = 0, int tie = 0, int big = 0, int small = 0,
                           int bankerPair = 0, int playerPair = 0);
    QPointer<Clip> bjlBg;
    QPointer<Clip> lhBg;

    // ---- roulette and sic bo ----
    QString errorStr;
    QStringList strBArray;  // over-limit texts: cn, tw, en, kn, vn
    QStringList strSArray;  // under-limit texts
    int win_lp = 0;
    QList<double> win_sb;  // the three dice, ascending
    QPointer<Clip> lpBetArea;
    QPointer<Clip> lpbg;  // roulette: the background, whose luzi_mc holds the history slots
    // The round's pools of the last state answer (betAll1st .. betAll8st) and their sum.
    double allUserBetMoney = 0;
    double betAll1st = 0, betAll2st = 0, betAll3st = 0, betAll4st = 0;
    double betAll5st = 0, betAll6st = 0, betAll7st = 0, betAll8st = 0;
    QString videoTime;  // last field of the state answer
    QPointer<Clip> betArea;
    QPointer<Clip> sbbg;

    // ---- pop-up fields (empty while closed) ----
    QPointer<Clip> videoSelect;
    QPointer<Clip> changeTable;
    QPointer<Clip> bjlBetInfo;
    QPointer<Clip> lpBetInfo;
    QPointer<Clip> sbBetInfo;

    // The rules that the screens share.
    // chipMemory of the screen's family: bjl (baccarat, dragon tiger), lp, sb; whileMoney cut to whole.
    void storeChipMemory(SessionState& session) const;
    // _moduleName = "select_tb", then removeModuleHandler.
    static void leaveForLobby(Menu& menu);

protected:
    // The pop-up field of that name, or nullptr when the screen has none.
    virtual QPointer<Clip>* windowField(const QString& fieldName);

private:
    const Game kind_;
};

}  // namespace lt
