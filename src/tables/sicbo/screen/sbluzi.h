#pragma once
// SBluzi: a list of the table's last throws as rows of text (the dice, their sum, and a mark for big,
// small or triple, all three in the mark's colour). Built the first time it is added to its sic bo
// screen: the layout LuZiPoistion at (0, 356.3), then the empty holder contior above it. connLu() asks
// "sb_luzi.jsp" (under androidUrl) and every "ok" answer replaces the rows. The sic bo screen shows
// the dice strip instead and does not create it.
#include "platform/stage/clip.h"

#include <QPointF>
#include <QPointer>

namespace lt {

class Menu;
class TableMain;

class SBluzi : public Clip {
    Q_OBJECT
public:
    static constexpr char kEndpoint[] = "sb_luzi.jsp";

    SBluzi(TableMain& screen, Menu& menu);

    QPointer<Clip> luziPoistion;
    QPointer<Clip> contior;
    bool initFlag = false;
    const QPointF luziPoistionPoint{0, 356.3};

    void connLu();
    void answered(const QString& results);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void build();
    void setLu(int row, const QString& throwText);

    TableMain& screen_;
    Menu& menu_;
    bool removed_ = false;
};

}  // namespace lt
