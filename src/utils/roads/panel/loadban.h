#pragma once
// LoadBan: the road panel of the baccarat and dragon-tiger screens. Built the first time it is added to
// its screen: eight holders (six in the background's Masked_mc, two in the panel), every cell made once
// (3 x 84 beads, 5 x 240 road cells), the bead look chosen by the view flags, and the first road
// request. Each "ok" road answer redraws everything from the answer's records (RoadSnapshot), hands the
// counts to the screen's setZXHnum and sets the six ask-road icons banker0<k> of the background.
// askWin(record) previews the road with one more hand for 5000 ms of the clock.
//
// Roads have no column limit: every grid shows its newest columns (the bead plates by whole columns of
// six), so the newest hand is always in view. An answer to an older request that arrives after the
// answer to a newer one is dropped. Once removed from its screen the panel changes nothing.
#include "platform/clock/frameclock.h"
#include "platform/net/requestorder.h"
#include "platform/stage/clip.h"
#include "utils/roads/roadsnapshot.h"

#include <QPointer>
#include <array>
#include <vector>

namespace lt {

class Menu;
class TableMain;

class LoadBan : public Clip {
    Q_OBJECT
public:
    static constexpr int kBeadColumns = 14;
    static constexpr int kBeadCells = kBeadColumns * roads::kDisplayRows;  // 84
    static constexpr int kRoadColumns = 40;
    static constexpr int kPreviewMs = 5000;

    LoadBan(TableMain& screen, Menu& menu);
    ~LoadBan() override;

    // "luzi.jsp" at baccarat, "lh_luzi.jsp" at dragon tiger.
    QString endpoint() const;

    // View flags, read by hideContainer.
    bool container0Flag = false;    // numbered look
    bool container00Flag = true;    // labelled look
    bool container000Flag = false;  // written by the screen, not read
    bool container1Flag = true;     // big road shown, its second look hidden

    bool initFlag = false;
    bool askBanflag = true;
    QString loadStr;                               // road text of the last accepted answer
    std::vector<roads::Prediction> all_fla_array;  // the six predictions of the last redraw
    QStringList zlu_point;                         // points of the records being drawn
    QStringList zban_num_array;                    // nums of the records being drawn
    int zy_num = 0, xy_num = 0, hy_num = 0, bp_num = 0, pp_num = 0, big_num = 0, small_num = 0;

    // Holders.
    QPointer<Clip> container0, container00, container000, container1, container11, container2, container3,
        container4;
    // Cells: the bead looks flat (cell i at column i / 6, row i % 6), the roads [column][row].
    std::vector<Clip*> zban_mc_array, z_d_ban_mc_array, z_dx_ban_mc_array;
    std::vector<std::vector<Clip*>> dban_mc_array, d_o_ban_mc_array, dyban_mc_array, xban_mc_array,
        Gaban_mc_array;

    // Draws record n of the road being drawn on the three bead looks (when its column is in view) and
    // counts it. Codes compared as text.
    void set_zban(const QList<QString>& codes, int n);
    void clear_zban();
    void hideContainer();
    void connBan();
    void reConnBan() { connBan(); }
    void askWin(const QString& ban = QString());
    // The refresh from one road answer's Results (what the completion of a road request runs).
    void banCompleteHandler(const QString& results);

    // Columns of each road that fit its holder at the cells' pitch (the rest stay hidden).
    static int visibleColumns(const QString& kind);

    // What the panel shows now (the last redraw: an answer or a preview).
    const roads::RoadSnapshot& shown() const { return shown_; }
    int beadFirstColumn() const { return beadFirst_; }
    // First drawn column of each road: "dban", "dyban", "xban", "Gaban".
    int roadFirstColumn(const QString& kind) const;
    bool previewRunning() const { return previewTimer_ && FrameClock::instance().isActive(previewTimer_); }
    bool removedFromScreen() const { return removed_; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void build();
    Clip* addHolder(const QString& symbol, Clip* to, QPointF pos);
    Clip* addChildLu(Clip* holder, const QString& kind);
    void make_xban_sup_for_zban(Clip* holder, const QString& kind, std::vector<Clip*>& cells);
    void make_road_cells(Clip* holder, const QString& kind, double fx, double fy, QPointF fix,
                         std::vector<std::vector<Clip*>>& cells);
    void onRoadAnswer(RequestOrder::Ticket ticket, const QString& results);
    // Draws a snapshot: beads, then (with handOver) the counts to the screen, then the roads.
    void redraw(const QList<roads::RoadRecord>& records, bool handOver);
    void mysw_snake(const roads::DisplayGrid& grid, int column, int first);
    void mysw_snake2(const roads::DisplayGrid& grid, int column, int first,
                     std::vector<std::vector<Clip*>>& cells);
    void setIcons();
    Clip* background() const;

    TableMain& screen_;
    Menu& menu_;
    roads::RoadSnapshot shown_;
    int beadFirst_ = 0;
    std::array<int, 4> roadFirst_{};  // dban, dyban, xban, Gaban
    RequestOrder order_;              // road answers may overtake each other
    TimerId previewTimer_ = 0;
    bool removed_ = false;
};

}  // namespace lt
