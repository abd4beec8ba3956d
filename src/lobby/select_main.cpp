#include "lobby/select_main.h"
#include "games/answerbounds.h"
#include "games/catalogue.h"

#include "lobby/limitsetchooser.h"
#include "lobby/lobbyart.h"
#include "lobby/lobbylinks.h"
#include "lobby/lobbytexts.h"
#include "lobby/tablelist.h"
#include "platform/browser/browser.h"
#include "platform/clock/guard.h"
#include "platform/net/formrequest.h"
#include "platform/net/request.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "shell/menu.h"
#include "utils/marquee/ggshow.h"
#include "utils/notices/notices.h"
#include "utils/pages/pages.h"

#include <QDebug>
#include <QUrl>
#include <stdexcept>
#include <utility>

namespace lt {

namespace {

Clip* need(Clip* c, const QString& what) {
    if (!c) throw std::runtime_error("lobby: no art " + what.toStdString());
    return c;
}

}  // namespace

Select_Main::Select_Main(Menu& menu) : ScreenModule("select_tb", menu), list_(menu, *this) {}

Select_Main::~Select_Main() = default;

void Select_Main::start() {
    if (started_ || stopped_) return;
    started_ = true;
    Menu& m = menu();
    const SymbolLibrary& lib = lobbyart::library();

    bg_ = need(lib.create("SelectBg"), "SelectBg");
    bg_->setPos(500, 350);
    bg_->setBlocksMouse(true);
    // Its own drawing never changes: painted once into a pixmap, so the marquee's updates only copy it.
    bg_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    addChild(bg_);
    const bool known = bg_->hasLabel(m.root_lng);
    bg_->gotoAndStop(known ? m.root_lng : QStringLiteral("en"));
    if (known) addMarquee();

    mask_ = need(lib.create("MaskMC"), "MaskMC");
    mask_->setPos(117.1, 322.1);
    addChild(mask_);
    member_ = need(lib.create("MemberInfo"), "MemberInfo");
    member_->setPos(112.2, 10.2);
    member_->gotoAndStop(lobbyLanguage(m.root_lng));
    addChild(member_);
    tables_ = need(lib.create("TableInfo"), "TableInfo");
    tables_->setPos(32, 105.2);
    addChild(tables_);
    chooser_ = need(lib.create("XianHongBg"), "XianHongBg");
    chooser_->setPos(-300, -300);
    addChild(chooser_);
    killyou_ = placeNotice(*this, new Killyou([this] { noticeEnded(); }), QPointF(471.6, 221.1));

    for (int k = 1; k <= TableList::kCardPlates; ++k) make_xban_sup_for_zban(k);

    wireButtons();
    frameTimer_ = FrameClock::instance().onFrame(this, [this] { onFrame(); });

    if (!m.selectInfo.isEmpty()) LoadConnInfo(m.selectInfo);
    // Stage buttons take no keyboard focus, so none of them is in the tab order.
    connInfo();
    onlineTime = 0;
}

// The announcement marquee, above the background; its first request switches answers to UTF-8.
void Select_Main::addMarquee() {
    auto* gg = new SelectGGShow(menu());
    gg->setPos(342, 57);
    addChild(gg);
    gg->init(440);
    gg_ = gg;
}

void Select_Main::make_xban_sup_for_zban(int plate) {
    Clip* holder = need(tables_->child("container" + QString::number(plateTable(plate))), "container");
    Clip* mc = need(holder->child("mc"), "mc");
    const QPointF p1 = need(holder->child("pos1"), "pos1")->pos();
    const QPointF p2 = need(holder->child("pos2"), "pos2")->pos();
    const int columns = TableList::kPlateColumns, rows = TableList::kPlateRows;
    const qreal dx = (p2.x() - p1.x()) / (columns - 1);
    const qreal dy = (p2.y() - p1.y()) / (rows - 1);
    const SymbolLibrary& lib = lobbyart::library();
    QList<Clip*>& cells = cells_[plate - 1];
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            Clip* cell = need(lib.create(lobbyart::cellSymbol(plate)), "bead cell");
            cell->gotoAndStop("ling");
            cell->setPos(c * dx + p1.x() + 10.2, r * dy + p1.y() + 10);
            mc->addChild(cell);
            cells << cell;
        }
    }
}

void Select_Main::wireButtons() {
    // The chooser's rows and close button; reportBtn, pwdBtn, oldBtn, csBtn.
    limits_ = new LimitSetChooser(menu(), *chooser_);
    LobbyLinks::wire(*member_, menu(), *this);
    if (auto* exit = member_->find<Button>("exitBtn")) exit->onClick([this] { menu().exitGame(); });
    // Tile buttons stay disabled until an answer reports their table open.
    for (int id : lobbyTables())
        if (auto* tile = tables_->find<Button>("come_in_" + QString::number(id)))
            tile->onClick([this, id] { enterBjlHandler(id); });
}

void Select_Main::enterBjlHandler(int tableId) {
    if (limits_) limits_->enterBjlHandler(tableId);
    emit tileClicked(tableId);
}

void Select_Main::stop() {
    if (stopped_) return;
    stopped_ = true;
    FrameClock& clock = FrameClock::instance();
    clock.cancel(std::exchange(frameTimer_, 0));
    clock.cancel(std::exchange(waitTimer_, 0));
    delete request_.data();  // aborts it: an answer for a lobby that has gone is dropped
    waiting_.clear();
    for (auto& cells : cells_) cells.clear();
    const QList<Clip*> parts{gg_, mask_, member_, tables_, chooser_, killyou_, bg_};
    gg_ = mask_ = member_ = tables_ = chooser_ = bg_ = nullptr;
    killyou_ = nullptr;
    limits_ = nullptr;  // goes with its panel
    for (Clip* part : parts)
        if (part) destroyChild(part);
}

// ---- poll ----

void Select_Main::onFrame() {
    ++onlineTime;
    if (onlineTime / (12 * 60) >= 60) {
        endVisit();
        return;
    }
    if (complotFlag) {
        ++connNum;
        if (connNum % kPollFrames == 0) connInfo();
    }
}

void Select_Main::connInfo() {
    if (stopped_) return;
    const Menu& m = menu();
    net::Failures f;
    f.any = [this](const QString&) { infoFailed(); };
    request_ = net::post(
        this, m.serverUrl(u"select_tb_info.jsp"), {{"Usid", m.usid}, {"GameType", m.GAMETYPE}, {"Tbid", "0"}},
        [this](const QString& r) { infoCompleteHandler(r); }, QStringLiteral("lobby"), std::move(f),
        answerbound::kTableList);
    complotFlag = false;
}

void Select_Main::infoCompleteHandler(const QString& results) {
    request_ = nullptr;
    menu().selectInfo = results;
    TableList::Status status = TableList::Status::Failed;
    guarded("lobby table-list answer", [&] { status = LoadConnInfo(results); });
    if (status == TableList::Status::Failed) {
        failurePath();
        return;
    }
    complotFlag = true;
}

void Select_Main::infoFailed() {
    request_ = nullptr;
    failurePath();
}

void Select_Main::failurePath() {
    connNum = kRetryCounter;
    if (killyouflag && !visitOver_) {
        killyou_->playFrom("kill2_" + menu().root_lng);
        killyouflag = false;
    }
    complotFlag = true;
}

TableList::Status Select_Main::LoadConnInfo(const QString& results) {
    const TableList::Result r = list_.apply(results);
    if (r.status == TableList::Status::No) endVisit();
    return r.status;
}

void Select_Main::endVisit() {
    if (visitOver_) return;
    visitOver_ = true;
    killyou_->playFrom("exit1_" + menu().root_lng);
    FrameClock::instance().cancel(std::exchange(frameTimer_, 0));
}

void Select_Main::exitGame() {
    pages::open("Logout", pages::logoutBesideClient(menu()), menu().root_lng, this);
}

// The connection notice holds until the next good answer; only the end of the visit logs out.
void Select_Main::noticeEnded() {
    if (!visitOver_) {
        qDebug() << "lobby: connection notice holds until the next good answer";
        return;
    }
    if (loggedOut_) return;
    loggedOut_ = true;
    exitGame();
}

// ---- LobbyView ----

void Select_Main::resetPollState() {
    complotFlag = true;
    connNum = 0;
    // Once the visit is over its exit notice runs to its end, whatever answer comes late.
    if (!visitOver_) killyou_->stopAt("hide");
    killyouflag = true;
}

void Select_Main::setText(Clip* root, const QString& path, const QString& text) {
    if (!root->setTextOf(path, text)) throw std::runtime_error("lobby: no text field " + path.toStdString());
}

void Select_Main::setUserName(const QString& text) { setText(member_, "_tb_select_user_name", text); }

void Select_Main::setBalance(const QString& text) { setText(member_, "_tb_select_left_money", text); }

void Select_Main::setRound(int tableId, const QString& text) {
    setText(tables_, "Ju" + QString::number(tableId), text);
}

void Select_Main::setTableOpen(int tableId, bool open) {
    const QString name = "come_in_" + QString::number(tableId);
    need(bg_->child(name), name)->gotoAndStop(open ? "enable" : "disable");
    auto* tile = tables_->find<Button>(name);
    need(tile, name)->setEnabled(open);
}

void Select_Main::setShoe(int tableId, const QString& text) {
    setText(tables_, "Xue" + QString::number(tableId), text);
}

void Select_Main::clearPlate(int plate) {
    const QString k = QString::number(plate);
    for (const char* count : {"Zhuang", "Xian", "He"}) setText(tables_, count + k, "0");
    for (Clip* cell : cells_.at(plate - 1)) cell->gotoAndStop("ling");
}

void Select_Main::drawPlate(int plate, const PlateDraw& draw) {
    const QList<Clip*>& cells = cells_.at(plate - 1);
    for (int i : draw.changed) cells.at(i)->gotoAndStop(draw.labels.at(i));
    for (int i = 0; i < draw.drawn; ++i) armLanguageWait(cells.at(i));
    const QString k = QString::number(plate);
    setText(tables_, "Zhuang" + k, QString::number(draw.counts.banker));
    setText(tables_, "Xian" + k, QString::number(draw.counts.player));
    setText(tables_, "He" + k, QString::number(draw.counts.tie));
}

// ---- cell lettering ----

void Select_Main::armLanguageWait(Clip* cell) {
    waiting_.insert(cell);
    if (!waitTimer_) waitTimer_ = FrameClock::instance().onFrame(this, [this] { languageWaits(); });
}

void Select_Main::languageWaits() {
    const QString& lng = menu().root_lng;
    QString look;
    if (lng == "kn" || lng == "en" || lng == "vn")
        look = "en";
    else if (lng == "cn" || lng == "tw")
        look = lng;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Clip* tip = (*it)->child("tip");
        if (!tip) {
            ++it;
            continue;
        }
        if (!look.isEmpty()) guarded("lobby cell lettering", [&] { tip->gotoAndStop(look); });
        it = waiting_.erase(it);
    }
    if (waiting_.isEmpty()) FrameClock::instance().cancel(std::exchange(waitTimer_, 0));
}

void registerLobbyModule() {
    ModuleRegistry::add("select_tb", [](Menu& m) { return new Select_Main(m); });
}

}  // namespace lt
