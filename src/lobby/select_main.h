#pragma once
// The lobby screen module "select_tb": the member panel, six table tiles with their bead plates, the
// table-list poll in frames of the clock, the kick and exit notice, the logout page.
//
// Poll: a request at start, then 120 frames after each answer, 24 frames after a failure (HTTP status
// 400 or more, no answer within the request's time-out, a transport failure, an answer without Results,
// an answer that fails to apply), never while one is out. The connection notice plays once per run of
// failures and holds until a good answer hides it. On the 43,200th frame, or on the answer "no", the
// exit notice plays and the poll stops; its end opens the logout page, once.
#include "lobby/lobbymodule.h"
#include "lobby/tablelist.h"
#include "shell/screenmodule.h"

#include <QPointer>
#include <QSet>
#include <array>

namespace lt {

class Button;
class LimitSetChooser;
class FormRequest;
class Killyou;
class TextField;

class Select_Main : public ScreenModule, private LobbyView {
    Q_OBJECT
public:
    static constexpr int kPollFrames = 120;            // after an answer
    static constexpr int kRetryCounter = 96;           // after a failure: the next request 24 frames later
    static constexpr int kVisitFrames = 12 * 60 * 60;  // an hour at 12 frames a second

    explicit Select_Main(Menu& menu);
    ~Select_Main() override;

    void start() override;
    void stop() override;

    // One table-list request; complotFlag is false until it ends.
    void connInfo();
    // Applies an answer (the stored one at start, every answer of connInfo).
    TableList::Status LoadConnInfo(const QString& results);
    // Opens the logout page; the lobby stays.
    void exitGame();
    // A click on an open table's tile (the limit-set chooser opens from here).
    void enterBjlHandler(int tableId);

    // Poll state
    bool complotFlag = true;  // no table-list request in flight
    int connNum = 0;          // frames counted while idle
    int onlineTime = 0;       // frames since the start
    bool killyouflag = true;  // the connection notice may still play

    // True once the hour is over or the answer was "no": no more polling or counting.
    bool visitOver() const { return visitOver_; }

    // Art, in stacking order (null before start and after stop).
    Clip* selectBg() const { return bg_; }
    Clip* marquee() const { return gg_; }
    Clip* maskMC() const { return mask_; }
    Clip* memberInfo() const { return member_; }
    Clip* tableInfo() const { return tables_; }
    Clip* xianHongBg() const { return chooser_; }
    LimitSetChooser* limitSetChooser() const { return limits_; }
    Killyou* killyou() const { return killyou_; }

    // The cells of plate k (1..4) in creation order: cell i is column i / 6, row i % 6.
    const QList<Clip*>& plateCells(int plate) const { return cells_.at(plate - 1); }
    const TableList& tableList() const { return list_; }

signals:
    void tileClicked(int tableId);

private:
    // LobbyView
    void resetPollState() override;
    void setUserName(const QString& text) override;
    void setBalance(const QString& text) override;
    void setRound(int tableId, const QString& text) override;
    void setTableOpen(int tableId, bool open) override;
    void setShoe(int tableId, const QString& text) override;
    void clearPlate(int plate) override;
    void drawPlate(int plate, const PlateDraw& draw) override;

    void addMarquee();
    void make_xban_sup_for_zban(int plate);
    void wireButtons();
    void onFrame();
    void infoCompleteHandler(const QString& results);
    void infoFailed();
    void failurePath();
    void endVisit();
    void noticeEnded();
    void armLanguageWait(Clip* cell);
    void languageWaits();
    void setText(Clip* root, const QString& path, const QString& text);

    TableList list_;
    Clip* bg_ = nullptr;
    Clip* gg_ = nullptr;
    Clip* mask_ = nullptr;
    Clip* member_ = nullptr;
    Clip* tables_ = nullptr;
    Clip* chooser_ = nullptr;
    LimitSetChooser* limits_ = nullptr;
    Killyou* killyou_ = nullptr;
    std::array<QList<Clip*>, TableList::kCardPlates> cells_;
    QSet<Clip*> waiting_;  // cells whose lettering waits for its language
    TimerId frameTimer_ = 0;
    TimerId waitTimer_ = 0;
    QPointer<FormRequest> request_;
    bool visitOver_ = false;
    bool loggedOut_ = false;
    bool started_ = false;
    bool stopped_ = false;
};

}  // namespace lt
