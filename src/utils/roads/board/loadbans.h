#pragma once
// LoadBans: the road board of all tables. The big roads of tables 1, 2, 3 and 5, each cut to its
// window of newest runs, the latest roulette numbers and the latest six sic bo throws, from one
// "luzis.jsp" answer. Built the first time it is added to a holder (four grids of 40 x 6 "dbans"
// cells, one request); removed, it takes its four holders off itself and is never built again.
// It gets the session, its table screen (for tbid) and the overview clip with the roulette and sic
// bo slots as references. No screen of the client creates one.
#include "platform/stage/clip.h"
#include "utils/roads/roadgrid.h"

#include <QPointer>
#include <array>
#include <vector>

namespace lt {

class Menu;
class TableMain;

class LoadBans : public Clip {
    Q_OBJECT
public:
    static constexpr int kColumns = 40;
    static constexpr int kRouletteSlots = 18;
    static constexpr int kSicBoSlots = 6;
    static constexpr char kEndpoint[] = "luzis.jsp";

    LoadBans(Menu& menu, TableMain& screen, Clip& overview);
    ~LoadBans() override;

    bool initFlag = false;
    QString loadStr;  // table 1's road of the last answer, placeholders removed

    // Holders, in the order added; and their cells [column][row].
    QPointer<Clip> container1, container2, container3, container5;
    std::vector<std::vector<Clip*>> dbans, dbans2, dbans3, dbans5;

    void connBan();
    void reConnBan() { connBan(); }
    void clear_zban();
    // The handling of one answer's Results (what the completion of the request runs).
    void banCompleteHandler(const QString& results);

    void mysw_snake(const roads::DisplayGrid& grid, int column) { paint(dbans, grid, column); }
    void mysw_snakes2(const roads::DisplayGrid& grid, int column) { paint(dbans2, grid, column); }
    void mysw_snakes3(const roads::DisplayGrid& grid, int column) { paint(dbans3, grid, column); }
    void mysw_snakes5(const roads::DisplayGrid& grid, int column) { paint(dbans5, grid, column); }

    int requestsSent() const { return requestsSent_; }
    int builds() const { return builds_; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void build();
    Clip* addHolder(QPointF pos);
    void paint(std::vector<std::vector<Clip*>>& cells, const roads::DisplayGrid& grid, int column);
    void drawRoad(int part, const QList<QString>& codes);

    Menu& menu_;
    TableMain& screen_;
    Clip& overview_;
    bool removed_ = false;
    int requestsSent_ = 0;
    int builds_ = 0;
    std::vector<Clip*> detached_;  // the holders once the board was removed
};

}  // namespace lt
