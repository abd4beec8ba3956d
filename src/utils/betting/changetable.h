#pragma once
// Change-table windows: one button per table offered; a click on an open table enters it through the
// root screen's selectLimit() with the limits already chosen for that game. Entering a baccarat table
// (1 to 3) from another game first asks the server ("choice_single_tb.jsp", second answer form) and
// enters 100 ms after the accepted answer.
//
// tb_id and multiFlag are written only when the window enters, never for a table that the server did
// not accept. An answer or timer that comes after the window left its screen, or the screen left the
// root screen, does nothing.
//
// Art "Change_bg": a segment per language code, the close button "bt_close", the buttons
// "select_<n>", and at baccarat the texts "table1" and "table2" (the two other baccarat tables).
#include "platform/clock/frameclock.h"
#include "platform/stage/clip.h"

#include <QList>

namespace lt {

class Menu;
class TableMain;

class ChangeTableWindow : public Clip {
    Q_OBJECT
public:
    ~ChangeTableWindow() override;

    // A click on "select_<n>".
    void selectMCHandler(int n);
    // The table-choice request for a baccarat table t.
    void selectMulti(int t);
    // Its answer.
    void choicemulTableCompleteHandlerTime(int t, const QString& results);
    // The 100 ms timer.
    void timeStateHandle();
    void closeHandler();

    Clip* changeBg() const { return bg_; }
    QList<int> buttons() const { return buttons_; }  // the n of every select_<n> wired
    bool choosesTable() const { return choosesTable_; }
    bool timerRunning() const;
    int areaId() const { return areaId_; }
    int serialId() const { return serialId_; }
    int acceptedTable() const { return acceptedTable_; }  // table of the last accepted answer, 0 none

protected:
    ChangeTableWindow(TableMain& screen, Menu& menu, QList<int> buttons, bool choosesTable);
    void build();  // art, segment, buttons; called by the variants' constructors
    virtual int targetOf(int n) const { return n; }
    virtual QString buttonText(int n, const QString& lng) const;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

    TableMain& screen_;
    Menu& menu_;

private:
    bool attached() const;  // still under its screen and the screen under the root screen
    void enter(int t);

    QList<int> buttons_;
    bool choosesTable_;
    Clip* bg_ = nullptr;
    TimerId timer_ = 0;
    int areaId_ = 0;
    int serialId_ = 0;
    int acceptedTable_ = 0;
};

// Baccarat ("tb_bjl": the two other baccarat tables, 8, 21, 31; enters at once) and dragon tiger
// ("tb_lh": 1, 2, 3, 8, 21, 31; baccarat tables through the table choice), by the screen's kind.
class BJLChangeTable : public ChangeTableWindow {
    Q_OBJECT
public:
    BJLChangeTable(TableMain& screen, Menu& menu);

    int tbid1 = 0;
    int tbid2 = 0;
    void tableInfo();

protected:
    int targetOf(int n) const override;
    QString buttonText(int n, const QString& lng) const override;
};

// Roulette and sic bo: 1, 2, 3, 5, 8, 21, 31; baccarat tables through the table choice.
class ChangeTable : public ChangeTableWindow {
    Q_OBJECT
public:
    ChangeTable(TableMain& screen, Menu& menu);
};

}  // namespace lt
