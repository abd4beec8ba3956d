#pragma once
// LoadBan of the sic bo table: the dice road strip. Built the first time it is added to the screen:
// two holders of 40 x 6 empty cells (dban, dban2) whose pointer handlers show a cell's dice in the
// background's views sbresult1 and sbresult2, and the first "sbluzi.jsp" request. Every "ok" answer
// sets all 22 slots luzi<n>_mc of the background's luzi_mc: slot 0 the newest throw, the faces in the
// order received, empty dice past the last throw and for faces that are no die. Once removed it is
// never built again and ignores late answers.
#include "platform/stage/clip.h"
#include "tables/sicbo/sbroadart.h"

#include <QPointer>
#include <vector>

namespace lt {

class Menu;
class TableMain;

namespace sicbo {

class LoadBan : public Clip {
    Q_OBJECT
public:
    static constexpr int kColumns = 40;
    static constexpr int kRows = 6;
    static constexpr char kEndpoint[] = "sbluzi.jsp";

    LoadBan(TableMain& screen, Menu& menu);
    ~LoadBan() override;

    bool initFlag = false;
    QPointer<Clip> container1, container2;
    std::vector<std::vector<sbroadart::DiceCell*>> dban_mc_array, dban2_mc_array;

    void connBan();
    void reConnBan() { connBan(); }
    // The fill from one answer's Results.
    void banCompleteHandler(const QString& results);

    void luziBetOverHandler(Clip* cell) { showDice(cell, "sbresult1"); }
    void luziBetOutHandler(Clip*) { hideView("sbresult1"); }
    void luziBetOver2Handler(Clip* cell) { showDice(cell, "sbresult2"); }
    void luziBetOut2Handler(Clip*) { hideView("sbresult2"); }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void build();
    void makeGrid(Clip* holder, const QString& kind, std::vector<std::vector<sbroadart::DiceCell*>>& cells);
    void showDice(Clip* cell, const char* view);
    void hideView(const char* view);

    TableMain& screen_;
    Menu& menu_;
    bool removed_ = false;
};

}  // namespace sicbo
}  // namespace lt
