// The card tables' art: every named child the screens drive exists with its kind and labels, the frame
// looks behave, spots and buttons lie apart on the surface, texts fit their boxes, and a render of
// each screen at 1000 x 700 for a look (build/shots/cardart_<game>_<lng>.png).
#include "games/spots.h"
#include "platform/stage/symbollibrary.h"
#include "shell/menu.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "tables/card/art/cardart.h"
#include "tables/card/art/cardtexts.h"
#include "utils/betting/chipoverlay.h"
#include "utils/betting/selectchip.h"
#include "utils/notices/notices.h"

#include <QtTest>
#include <memory>

using namespace lt;
using lt::test::ManualClock;

// addColumn<Game> and QFETCH(Game, ...) pass the value through Qt's meta-type system. The macro
// has to stand at global scope, outside lt, and ahead of the first use.
Q_DECLARE_METATYPE(lt::Game)

namespace {

// Decides which type check namedChildren makes. It crosses the data table as an int (column
// childKind) and is cast back there, so it needs no meta-type of its own.
enum class Kind { Clip, Button, Text, Banner };

// One expectation: create symbol, follow the dotted path down from its root (an empty path means
// the root itself), then check the type, the labels that must exist and the frame count. Labels
// not listed are not an error.
struct Named {
    QString symbol;
    QString path;
    Kind kind;
    QStringList labels;
    int frames = 0;  // at least this many frames (0: any)
};

// Short tag for row names and for the file names of render. Any game other than DragonTiger gives
// "bjl", so a third game would need its own case here.
QString gameName(Game k) { return k == Game::DragonTiger ? "lh" : "bjl"; }

// Builds the table behind namedChildren for one game. Rows do not depend on each other, so their
// order is free. A child that a screen starts to look up by name should get a row here, under a
// condition on dt if only one game has it.
QList<Named> expectedChildren(Game k) {
    const bool dt = k == Game::DragonTiger;
    const QString bg = cardart::bgSymbol(k);
    const QStringList langs = cardart::languages();
    QList<Named> out;
    out << Named{bg, "", Kind::Clip, langs};
    out << Named{bg, "info1", Kind::Clip, {"move1", "move2"}} << Named{bg, "info1.info2", Kind::Clip, langs};
    // Each header entry is a clip with a text field num inside, so both levels get a row. For
    // "_tb_num" these are info1.info2._tb_num and info1.info2._tb_num.num, and the second is the
    // path that render writes its text to.
    for (const char* h : {"_game_num", "_user_name", "_tb_num", "_money_output", "_money_won", "_money_left",
                          "_money_left_currency", "gametime"}) {
        out << Named{bg, QString("info1.info2.") + h, Kind::Clip, {}};
        out << Named{bg, QString("info1.info2.") + h + ".num", Kind::Text, {}};
    }
    out << Named{bg, "info1.info2.play_or_stop", Kind::Banner, {"hide", "start_cn", "stop_en", "kaipai_cn"}};
    out << Named{bg, "pool1", Kind::Clip, {"move1", "move2"}} << Named{bg, "pool1.pool2", Kind::Clip, langs};
    // DragonTiger has three limit and caichi pairs and baccarat five; render fills the same
    // counts, so the two places have to change together.
    const int limits = dt ? 3 : 5;
    for (int i = 1; i <= limits; ++i) {
        out << Named{bg, "pool1.pool2.limit" + QString::number(i), Kind::Text, {}};
        out << Named{bg, "pool1.pool2.caichi" + QString::number(i), Kind::Text, {}};
    }
    if (!dt) out << Named{bg, "pool1.pool2.limit10", Kind::Text, {}};
    out << Named{bg, "btnPool", Kind::Clip, {"move01", "move02"}};
    for (const char* b : {"btnPool.btnPool2.move0", "btnPool.btnPool2.pr.pool", "btnPool.btnPool2.pr.road"})
        out << Named{bg, b, Kind::Button, {}};
    out << Named{bg, "Masked_mc", Kind::Clip, {}};
    // Gives banker01 to banker06. The zero is part of the fixed text, so this way of building the
    // name holds for one digit only.
    for (int i = 1; i <= 6; ++i)
        out << Named{bg, "banker0" + QString::number(i), Kind::Clip, {"hong", "lan"}};
    out << Named{bg, "btnLngMc", Kind::Clip, {"cn", "en"}};
    out << Named{bg, "hd", Kind::Clip, {}, 4};
    for (const char* m : {"confirmBtn", "repeatBtn", "cancelBtn"}) out << Named{bg, m, Kind::Clip, {}};
    if (dt)
        out << Named{bg, "bbb", Kind::Clip, {}, 3};
    else
        for (int n = 1; n <= 3; ++n) out << Named{bg, "bt_zt" + QString::number(n), Kind::Clip, {"disable"}};

    // Children of the toolbar symbol, all of them buttons. toolbarApart walks the symbol's real
    // children and fails on one that is not a Button, so plain decoration cannot be added to that
    // symbol.
    QStringList tools{"bt_record",     "bt_cancel",  "bt_repeat",    "bt_enter_pre", "bt_lng",   "bt_back",
                      "bt_exit",       "bt_video1",  "bt_bet",       "bt_rute",      "bt_hd",    "csBtn",
                      "sound_setting", "stop_sound", "zt_btn_1",     "zt_btn_2",     "zt_btn_3", "btn_mutil",
                      "btn_lu1",       "btn_lu2",    "btn_bankerlu", "btn_playerlu"};
    tools << (dt ? "bt_game1" : "bt_game");
    if (dt) tools << "full_mc";
    for (const QString& t : tools) out << Named{"BtnOKVideoBen", t, Kind::Button, {}};

    // Three names come from each spot of the board table: the button s.art, the anchor "dot_" plus
    // the area name, and the highlight clip. A spot added to spots::cardBoard is therefore
    // demanded from the art without a change here.
    for (const spots::CardSpot& s : spots::cardBoard(k)) {
        out << Named{"BetArea", s.art, Kind::Button, {}};
        out << Named{"BetArea", "dot_" + s.areaName, Kind::Clip, {}};
        out << Named{"BetXG", s.highlight(), Kind::Clip, {"hide", "show", "flash"}};
    }
    out << Named{"UserInfo", "", Kind::Clip, {}};
    for (const char* f :
         {"zhuangyinshu", "xianyinshu", "heyinshu", "tatolnum", "bignum", "smallnum", "bpnum", "ppnum"})
        out << Named{"PoolLimit", f, Kind::Text, {}};
    if (dt) {
        out << Named{"VolomOption", "sound_setting", Kind::Button, {}};
        out << Named{"VolomOption", "stop_sound", Kind::Button, {"play", "notPlay"}};
    }

    // The faces follow directly after the flip, so a card clip needs at least end + 52 frames.
    // cardFlip pins the exact place: face n is at frame end + n.
    const int end = cardart::flipEndFrame(k);
    QStringList faces{"waitbegin"};
    for (int n = 1; n <= 52; ++n) faces << "pk_" + QString::number(n);
    for (int i = 1; i <= 6; ++i)
        out << Named{"PKMC_Small", "pk_poker" + QString::number(i), Kind::Clip, faces, end + 52};
    out << Named{"PKMC_Small", "pk_jgshow_b", Kind::Clip, {}, 3}
        << Named{"PKMC_Small", "pk_jgshow_p", Kind::Clip, {}, 3};
    out << Named{"PKMC_Small", "pk_bankerwin", Kind::Clip, {"cn", "en"}, 3}
        << Named{"PKMC_Small", "pk_playwin", Kind::Clip, {"cn", "en"}, 3}
        << Named{"PKMC_Small", "pk_tiewin", Kind::Clip, {"hide", "cn", "en"}};
    out << Named{"Showpkbg1", "", Kind::Clip, {"hide", "show"}};
    out << Named{"Showpkbg1", dt ? "bnum1" : "bnum", Kind::Text, {}}
        << Named{"Showpkbg1", dt ? "pnum1" : "pnum", Kind::Text, {}};
    return out;
}

// A symbol as a screen gets it (the background with its banner).
Clip* make(test::TableHost& host, const QString& symbol) {
    // The background goes through newBg because the library's own copy has only a plain slot at
    // play_or_stop and would fail the Banner check. The caller owns the clip in both cases.
    if (symbol == cardart::bgSymbol(host.tableKind())) return cardart::newBg(host);
    return cardart::library(host.tableKind()).create(symbol);
}

// Every TextField under root, depth first.
void collectTexts(Clip* root, QList<TextField*>& out) {
    // The root itself counts, and hidden fields are collected too. A caller that cares about
    // visibility has to filter, as render does with isShown.
    if (auto* t = qobject_cast<TextField*>(root)) out << t;
    for (Clip* c : root->children()) collectTexts(c, out);
}

}  // namespace

// Qt Test runs each private slot as a test, once per row where a matching _data slot exists. The
// tests create their own clips, so a frame or text set in one does not carry over to the next.
// Playback is stepped by a ManualClock, which is created before the clips it drives, so frame
// counts do not depend on real time.
class TestCardArt : public QObject {
    Q_OBJECT

private slots:
    // One row per expected child and game. The row name joins game, symbol and path, so a failing
    // row tells which piece of art is missing without a look at the data.
    void namedChildren_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("childKind");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("frames");
        for (Game k : {Game::Baccarat, Game::DragonTiger})
            for (const Named& n : expectedChildren(k))
                QTest::addRow("%s %s %s", qPrintable(gameName(k)), qPrintable(n.symbol), qPrintable(n.path))
                    << k << n.symbol << n.path << int(n.kind) << n.labels << n.frames;
    }
    // Builds the symbol afresh for its row, finds the child and checks type, labels and frame
    // count in that order. The type comes first because it also tells how the labels have to be
    // asked for.
    void namedChildren() {
        QFETCH(Game, kind);
        QFETCH(QString, symbol);
        QFETCH(QString, path);
        QFETCH(int, childKind);
        QFETCH(QStringList, labels);
        QFETCH(int, frames);
        test::TableHost host(kind);
        // Declared after host, so the art is destroyed first; the background is built with a
        // reference to the host.
        std::unique_ptr<Clip> art(make(host, symbol));
        QVERIFY2(art, qPrintable(symbol));
        QCOMPARE(art->name(), symbol);
        Clip* c = path.isEmpty() ? art.get() : art->findClip(path);
        // QVERIFY2 returns from the test when it fails, so the lines below can use c without a
        // null check.
        QVERIFY2(c, qPrintable(path));
        switch (Kind(childKind)) {
        case Kind::Button: QVERIFY(qobject_cast<Button*>(c)); break;
        case Kind::Text: QVERIFY(qobject_cast<TextField*>(c)); break;
        case Kind::Banner: QVERIFY(qobject_cast<Play_or_stop*>(c)); break;
        // The loosest kind: whatever is not a text field passes, so a plain clip that later
        // becomes a button does not break its row.
        case Kind::Clip: QVERIFY(!qobject_cast<TextField*>(c)); break;
        }
        // A Notice is asked through resolve() instead of hasLabel(): the label has to come back
        // unchanged, so a fallback to some other label counts as a failure.
        if (auto* notice = qobject_cast<Notice*>(c)) {
            for (const QString& l : labels) QCOMPARE(notice->resolve(l), l);
        } else {
            for (const QString& l : labels) QVERIFY2(c->hasLabel(l), qPrintable(l));
        }
        // Rows that leave frames at its default 0 pass here whatever the count is.
        QVERIFY(c->totalFrames() >= frames);
    }

    // The library art holds a plain slot where newBg puts the banner, at the same place.
    void bannerSlot() {
        test::TableHost host(Game::Baccarat);
        std::unique_ptr<Clip> plain(cardart::library(Game::Baccarat).create("BjlBg"));
        std::unique_ptr<Clip> bg(cardart::newBg(host));
        Clip* slot = plain->findClip("info1.info2.play_or_stop");
        auto* banner = bg->find<Play_or_stop>("info1.info2.play_or_stop");
        QVERIFY(slot && banner);
        QVERIFY(!qobject_cast<Notice*>(slot));
        QCOMPARE(banner->pos(), slot->pos());
        // stopAt takes effect at once: currentLabel is read without any clock step in between.
        banner->stopAt("start_cn");
        QCOMPARE(banner->currentLabel(), QString("start_cn"));
    }

    void slides_data() {
        QTest::addColumn<QString>("slide");
        QTest::addColumn<QString>("content");
        QTest::newRow("info") << "info1"
                              << "info2";
        QTest::newRow("pool") << "pool1"
                              << "pool2";
    }
    // Runs a slide in and out again. The outer clip carries the labels while its child does the
    // moving, so positions are read from c and playback state from s. The starting x is remembered
    // in outX and compared at the end, which keeps the exact distance out of the test.
    void slides() {
        QFETCH(QString, slide);
        QFETCH(QString, content);
        ManualClock clock;
        std::unique_ptr<Clip> bg(cardart::library(Game::DragonTiger).create("LhBg"));
        Clip* s = bg->findClip(slide);
        Clip* c = s->child(content);
        // Stopping on the label first gives the position at the start of the movement, before any
        // frame has run.
        s->gotoAndStop("move1");
        const qreal outX = c->x();
        QVERIFY(outX >= 200);  // out of view: right of the column
        s->gotoAndPlay("move1");
        // Eight frames is an upper bound, not the length of the slide: by then it must have
        // stopped by itself.
        clock.frames(8);
        QVERIFY(!s->isPlaying());
        QCOMPARE(c->pos(), QPointF(0, 0));
        s->gotoAndPlay("move2");
        clock.frames(8);
        QVERIFY(!s->isPlaying());
        QCOMPARE(c->x(), outX);
    }

    // "move01" starts with the panel open and plays it shut, "move02" opens it again. The first
    // stop on "move01" is there to see the open state before the folding runs.
    void btnPoolFolds() {
        ManualClock clock;
        std::unique_ptr<Clip> bg(cardart::library(Game::Baccarat).create("BjlBg"));
        Clip* p = bg->findClip("btnPool");
        p->gotoAndStop("move01");
        QVERIFY(test::shownAt(bg.get(), "btnPool.btnPool2.pr.road"));
        p->gotoAndPlay("move01");
        clock.frames(8);
        QVERIFY(!p->isPlaying());
        QVERIFY(!test::shownAt(bg.get(), "btnPool.btnPool2.pr.road"));
        // The handle has to stay in view while the panel is folded, or there would be nothing left
        // to open it with.
        QVERIFY(test::shownAt(bg.get(), "btnPool.btnPool2.move0"));
        p->gotoAndPlay("move02");
        clock.frames(8);
        // A click is a stronger test than being shown: the button has to be reachable again after
        // the panel has unfolded.
        QVERIFY(test::clickAt(bg.get(), "btnPool.btnPool2.pr.pool"));
    }

    // "show" holds a frame round the spot, "flash" blinks until the highlight is hidden.
    void highlights() {
        ManualClock clock;
        std::unique_ptr<Clip> xg(cardart::library(Game::Baccarat).create("BetXG"));
        Clip* k = xg->findClip("a2_kuang");
        QVERIFY(!test::shownAt(k, "ring"));
        k->gotoAndPlay("show");
        clock.frames(3);
        QVERIFY(!k->isPlaying());
        QVERIFY(test::shownAt(k, "ring"));
        k->gotoAndPlay("flash");
        // Collects whether the ring was shown at each of 30 frames. Both true and false must turn
        // up, so a size of 2 proves a blink, while a steady ring or no ring at all gives 1.
        QSet<bool> seen;
        for (int i = 0; i < 30; ++i) {
            clock.frames(1);
            seen.insert(test::shownAt(k, "ring"));
            // The loop has to jump back to a frame inside the flash part. Falling back before its
            // label would run through "hide" or "show" again.
            QVERIFY(k->currentFrame() >= k->frameOf("flash"));
        }
        QVERIFY(k->isPlaying());
        QCOMPARE(seen.size(), 2);
        k->gotoAndStop("hide");
        // Steps the clock after the stop to see that the blinking does not go on by itself.
        clock.frames(3);
        QVERIFY(!test::shownAt(k, "ring"));
        QVERIFY(!test::shownAt(k, "glow"));
    }

    // Spots on the surface, apart from each other, their highlights over them, the chip anchors (the
    // board's dot_<area> and the overlay's points) inside them.
    void spotsApart_data() {
        // These rows also serve toolbarApart and cardFlip, so a game added here runs through all
        // three tests.
        QTest::addColumn<Game>("kind");
        QTest::newRow("bjl") << Game::Baccarat;
        QTest::newRow("lh") << Game::DragonTiger;
    }
    // Brings all places to surface coordinates before comparing them. The clips have no parent
    // here, so a rect mapped to the board still needs the board's own position added. The drawn
    // buttons are then held against spotRect, which the other tests and the highlights rely on.
    void spotsApart() {
        QFETCH(Game, kind);
        test::TableHost host(kind);
        std::unique_ptr<Clip> board(cardart::library(kind).create("BetArea"));
        std::unique_ptr<Clip> xg(cardart::library(kind).create("BetXG"));
        board->setPos(cardart::betAreaPlace(kind));
        xg->setPos(cardart::betXGPlace(kind));
        BJLChipMC overlay(host);
        QList<QRectF> rects;
        for (const spots::CardSpot& s : spots::cardBoard(kind)) {
            auto* b = board->find<Button>(s.art);
            const QRectF r = b->mapRectToParent(b->contentRect()).translated(board->pos());
            QVERIFY2(QRectF(0, 0, 1000, 700).contains(r), qPrintable(s.art));
            // One pixel is taken off each side, so spots may share an edge or a border line. A
            // spot from x = 200 to 300 is tested as 201 to 299 and passes beside one that ends at
            // 201.
            for (const QRectF& o : rects)
                QVERIFY2(!r.adjusted(1, 1, -1, -1).intersects(o), qPrintable(s.art));
            rects << r;
            // Both rects are widened to whole pixels first, so fractions do not matter: left edges
            // at 10.2 and 10.4 both become 10.
            QCOMPARE(r.toAlignedRect(), cardart::spotRect(kind, s.art).toAlignedRect());
            const Clip* k = xg->findClip(s.highlight());
            QCOMPARE(k->pos() + xg->pos(), cardart::spotRect(kind, s.art).topLeft());
            const QPointF dot = board->child("dot_" + s.areaName)->pos() + board->pos();
            QVERIFY2(r.contains(dot), qPrintable(s.areaName));
            // Only spots that take clicks are asked for an overlay point. The overlay is not
            // moved, so its points are compared directly as surface coordinates.
            if (s.takesClicks) QVERIFY2(r.contains(overlay.pointOf(s.areaName)), qPrintable(s.areaName));
        }
    }

    // The toolbar's buttons lie on the surface, apart from each other, from the board and from the chip
    // selector, and each has a face of the background under it.
    void toolbarApart_data() { spotsApart_data(); }
    // Puts toolbar, background and chip selector where the screens have them and tests each button
    // against the surface, the buttons before it, the spots and the selector. There is no pixel of
    // slack here as there is in spotsApart.
    void toolbarApart() {
        QFETCH(Game, kind);
        test::TableHost host(kind);
        std::unique_ptr<Clip> bar(cardart::library(kind).create("BtnOKVideoBen"));
        std::unique_ptr<Clip> bg(cardart::newBg(host));
        bar->setPos(cardart::toolbarPlace());
        bg->setPos(cardart::bgPlace(kind));
        SelectChip chips(host, host.menu());
        chips.setPos(cardart::chipSelectorPlace(kind));
        const QRectF chipsRect = chips.mapRectToParent(chips.contentRect());
        qInfo() << "chip selector" << chipsRect;
        QList<QRectF> rects;
        for (Clip* c : bar->children()) {
            auto* b = qobject_cast<Button*>(c);
            QVERIFY(b);
            const QRectF r = b->mapRectToParent(b->boundingRect()).translated(bar->pos());
            // The limit is 560 and not the full height of 700, so a button placed in the lowest
            // strip of the surface fails.
            QVERIFY2(QRectF(0, 0, 1000, 560).contains(r), qPrintable(b->name()));
            for (const QRectF& o : rects) QVERIFY2(!r.intersects(o), qPrintable(b->name()));
            rects << r;
            for (const spots::CardSpot& s : spots::cardBoard(kind))
                QVERIFY2(!r.intersects(cardart::spotRect(kind, s.art)), qPrintable(b->name() + " " + s.art));
            QVERIFY2(!r.intersects(chipsRect), qPrintable(b->name()));
            // Any direct child of the background counts as a face if it contains the button's
            // centre. The two need not have the same size, but a button moved without its face is
            // noticed.
            bool faced = false;
            for (Clip* f : bg->children())
                if (f->mapRectToParent(f->contentRect()).translated(bg->pos()).contains(r.center()))
                    faced = true;
            QVERIFY2(faced, qPrintable(b->name()));
        }
    }

    // In every language every caption fits the box it is written in.
    void textsFit_data() {
        // Rows come from cardart::languages(), so a new language is tested for both games without
        // a change here.
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("lng");
        for (Game k : {Game::Baccarat, Game::DragonTiger})
            for (const QString& l : cardart::languages())
                QTest::addRow("%s %s", qPrintable(gameName(k)), qPrintable(l)) << k << l;
    }
    void textsFit() {
        QFETCH(Game, kind);
        QFETCH(QString, lng);
        test::TableHost host(kind);
        std::unique_ptr<Clip> bg(cardart::newBg(host));
        // The background, info2 and pool2 each have their own language frames, and all three have
        // to be set.
        bg->gotoAndStop(lng);
        bg->findClip("info1.info2")->gotoAndStop(lng);
        bg->findClip("pool1.pool2")->gotoAndStop(lng);
        // These fields are filled while the game runs. They get long sample values, since a field
        // left empty is skipped below and would prove nothing.
        bg->setTextOf("info1.info2._game_num.num",
                      (kind == Game::DragonTiger ? "L05" : "T01") + QString(" - 123 - 45"));
        bg->setTextOf("info1.info2._money_left.num", "1234567.5");
        bg->setTextOf("pool1.pool2.limit1", "100000 - 1000000");
        QList<Clip*> roots{bg.get()};
        std::unique_ptr<Clip> board(cardart::library(kind).create("BetArea"));
        std::unique_ptr<Clip> pool(cardart::library(kind).create("PoolLimit"));
        std::unique_ptr<Clip> tray(cardart::library(kind).create("PKMC_Small"));
        std::unique_ptr<Clip> totals(cardart::library(kind).create("Showpkbg1"));
        // Only PoolLimit follows the language here; the board, the tray and the totals are
        // measured in the state in which they are created.
        pool->gotoAndStop(lng);
        roots << board.get() << pool.get() << tray.get() << totals.get();
        for (Clip* root : roots) {
            QList<TextField*> texts;
            collectTexts(root, texts);
            for (TextField* t : texts) {
                // A field without a width has no box to overflow, and an empty one has nothing to
                // measure.
                if (t->fieldWidth() <= 0 || t->text().isEmpty()) continue;
                // Half a pixel is allowed for rounding in the font metrics: a field 60 wide takes
                // a text of 60.5 but not one of 60.6.
                QVERIFY2(t->textSize().width() <= t->fieldWidth() + 0.5,
                         qPrintable(root->name() + " " + t->name() + " '" + t->text() + "' " +
                                    QString::number(t->textSize().width()) + " > " +
                                    QString::number(t->fieldWidth())));
            }
        }
        // Every label of the text table has a text in this language.
        for (const QString& label : cardart::labels())
            QVERIFY2(!cardart::text(label, lng).isEmpty(), qPrintable(label));
    }

    // Switches one background through its languages and reads the texts after each jump, so a
    // caption left over from the language before shows up as a wrong text.
    void languageSegments() {
        std::unique_ptr<Clip> bg(cardart::library(Game::Baccarat).create("BjlBg"));
        bg->gotoAndStop("cn");
        QCOMPARE(test::textAt(bg.get(), "bt_backFace.txt"), QString("大厅"));
        QCOMPARE(test::textAt(bg.get(), "bt_zt2.txt"), QString("2号桌"));
        QCOMPARE(test::textAt(bg.get(), "confirmBtn.txt"), QString("确定"));
        bg->gotoAndStop("tw");
        QCOMPARE(test::textAt(bg.get(), "bt_backFace.txt"), QString("大廳"));
        bg->gotoAndStop("en");
        QCOMPARE(test::textAt(bg.get(), "bt_backFace.txt"), QString("Lobby"));
        QCOMPARE(test::textAt(bg.get(), "bt_zt2.txt"), QString("Bac 2"));
        Clip* hd = bg->findClip("hd");
        QStringList shown;
        // The hd face picks its text by its own frame, not by the background's language: frames 1
        // and 2 are the English pair, 3 and 4 the Chinese one. With the background on "en" all
        // four can still be read.
        for (int f = 1; f <= 4; ++f) {
            hd->gotoAndStop(f);
            shown << test::textAt(hd, "txt");
        }
        QCOMPARE(shown, QStringList({"SD", "HD", "标清", "高清"}));
        bg->findClip("bt_zt1")->gotoAndStop("disable");
        QCOMPARE(bg->findClip("bt_zt1")->currentFrame(), 2);
        // The road area shows from the start (the baccarat screen hides it itself).
        QVERIFY(test::shownAt(bg.get(), "Masked_mc"));
        std::unique_ptr<Clip> lh(cardart::library(Game::DragonTiger).create("LhBg"));
        QVERIFY(test::shownAt(lh.get(), "Masked_mc"));
        QCOMPARE(lh->findClip("Masked_mc")->pos(), cardart::maskedPlace(Game::DragonTiger));
        // The DragonTiger background has its own offset on the surface, and its road area makes up
        // for it: offset plus inner position equals the baccarat position. Moving bgPlace
        // therefore means moving maskedPlace the other way.
        QCOMPARE(lh->findClip("Masked_mc")->pos() + cardart::bgPlace(Game::DragonTiger),
                 bg->findClip("Masked_mc")->pos());
    }

    // Cards count from 1, suit by suit in blocks of 13: suit (n - 1) / 13, rank from (n - 1) % 13.
    // For 31 that is 30 / 13 = 2, clubs, and 30 % 13 = 4, the fifth rank. The rows 13 and 14 sit
    // on both sides of a suit boundary, where counting from 0 by mistake would show.
    void cardNumbers_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("suit");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<bool>("red");
        QTest::newRow("ace of spades") << 1 << 0 << "A" << false;
        QTest::newRow("king of spades") << 13 << 0 << "K" << false;
        QTest::newRow("ace of hearts") << 14 << 1 << "A" << true;
        QTest::newRow("queen of hearts") << 25 << 1 << "Q" << true;
        QTest::newRow("five of clubs") << 31 << 2 << "5" << false;
        QTest::newRow("ten of clubs") << 36 << 2 << "10" << false;
        QTest::newRow("jack of diamonds") << 50 << 3 << "J" << true;
        QTest::newRow("king of diamonds") << 52 << 3 << "K" << true;
    }
    void cardNumbers() {
        QFETCH(int, n);
        QFETCH(int, suit);
        QFETCH(QString, rank);
        QFETCH(bool, red);
        QCOMPARE(cardart::suitOf(n), suit);
        QCOMPARE(cardart::rankText(n), rank);
        QCOMPARE(cardart::isRed(n), red);
    }

    // The card clip stands blank at frame 1, flips from "waitbegin" with the back shown and stops at
    // the flip's end frame; a face frame shows the face and no back.
    void cardFlip_data() { spotsApart_data(); }
    void cardFlip() {
        QFETCH(Game, kind);
        ManualClock clock;
        std::unique_ptr<Clip> card(cardart::library(kind).create("PK_Card"));
        const int end = cardart::flipEndFrame(kind);
        QCOMPARE(card->currentFrame(), 1);
        QVERIFY(!test::shownAt(card.get(), "back") && !test::shownAt(card.get(), "face"));
        QCOMPARE(card->frameOf("waitbegin"), 2);
        // Pins the order of the faces. If the flip gets longer, flipEndFrame has to grow with it,
        // or every face is off by the difference.
        for (int n = 1; n <= 52; ++n) QCOMPARE(card->frameOf("pk_" + QString::number(n)), end + n);
        card->gotoAndPlay("waitbegin");
        // Starting at frame 2, end - 3 steps lead to frame end - 1, the last one before the stop.
        // For an end of 10 that is 7 steps to frame 9, with the back turned almost edge on.
        clock.frames(end - 3);
        QVERIFY(card->isPlaying());
        QVERIFY(test::shownAt(card.get(), "back"));
        QVERIFY(card->findClip("back")->scaleX() < 0.5);  // turning
        // Far more steps than are left. The clip has to rest on its end frame and must not run on
        // into the faces that follow it.
        clock.frames(10);
        QVERIFY(!card->isPlaying());
        QCOMPARE(card->currentFrame(), end);
        card->gotoAndStop("pk_25");
        QVERIFY(test::shownAt(card.get(), "face"));
        QVERIFY(!test::shownAt(card.get(), "back"));
    }

    // The 52 faces differ from each other, hearts and diamonds are inked red and the others not; the
    // deck is saved at twice the tray size for a look (cardart_deck.png).
    void faces() {
        SymbolLibrary& lib = cardart::library(Game::Baccarat);
        // Holds a copy of each picture's pixels. Equal pictures fall together in the set, so two
        // cards drawn alike would leave 51 entries instead of 52.
        QSet<QByteArray> seen;
        Clip sheet("sheet");
        // The ground for 13 columns of 52 and 4 rows of 72, with a margin of 4.
        sheet.drawRect(QRectF(-4, -4, 13 * 52 + 4, 4 * 72 + 4), QColor("#0b3d2a"));
        for (int n = 1; n <= 52; ++n) {
            Clip* card = lib.create("PK_Card");
            card->gotoAndStop("pk_" + QString::number(n));
            const QImage img = test::renderClip(card);
            seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
            int red = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // Counts only nearly opaque pixels with a clear red, so soft edges do not add
                    // to the number. A red card needs more than 40 of them, a black one must have
                    // none, which also rules out red decoration on black cards.
                    if (c.alpha() > 200 && c.red() > 150 && c.green() < 90 && c.blue() < 90) ++red;
                }
            QVERIFY2(cardart::isRed(n) ? red > 40 : red == 0, qPrintable(QString::number(n)));
            // Places the card by rank across and by suit down. Card 25 gives column 24 % 13 = 11
            // and row 24 / 13 = 1, so x = 23 + 572 = 595 and y = 32 + 72 = 104.
            card->setPos(23 + 52 * ((n - 1) % 13), 32 + 72 * ((n - 1) / 13));
            sheet.addChild(card);
        }
        QCOMPARE(seen.size(), 52);
        QImage deck = test::renderClip(&sheet);
        // savePng gives back the path, and an empty one means that the picture was not written.
        QVERIFY(!test::savePng(deck.scaled(deck.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                               "cardart_deck")
                     .isEmpty());
    }

    void trayAndBanners() {
        std::unique_ptr<Clip> tray(cardart::library(Game::Baccarat).create("PKMC_Small"));
        for (int i = 1; i <= 6; ++i) {
            Clip* slot = tray->findClip("pk_poker" + QString::number(i));
            // A slot starts hidden, so picking a face frame is not enough to show a card; render
            // makes each slot visible as well.
            QVERIFY(!slot->isVisible());
            QCOMPARE(slot->rotation(), i >= 5 ? 90.0 : 0.0);
        }
        Clip* banker = tray->findClip("pk_bankerwin");
        QVERIFY(!test::shownAt(banker, "box"));
        banker->gotoAndStop("cn");
        QCOMPARE(test::textAt(banker, "box.txt"), QString("庄赢"));
        banker->gotoAndStop("en");
        QCOMPARE(test::textAt(banker, "box.txt"), QString("BANKER WINS"));
        // The win banners are cleared by frame number, while the tie banner has a "hide" label for
        // the same purpose.
        banker->gotoAndStop(3);
        QVERIFY(!test::shownAt(banker, "box"));
        Clip* tie = tray->findClip("pk_tiewin");
        QVERIFY(!test::shownAt(tie, "box"));
        tie->gotoAndStop("en");
        QCOMPARE(test::textAt(tie, "box.txt"), QString("TIE"));
        tie->gotoAndStop("hide");
        QVERIFY(!test::shownAt(tie, "box"));
        Clip* mark = tray->findClip("pk_jgshow_b");
        QCOMPARE(mark->shapeCount(), 0);
        // Frame 1 is the wider mark, frame 2 the narrower one, and frame 3 clears it. A new mark
        // is empty too, so a frame has to be chosen before anything shows.
        mark->gotoAndStop(2);
        const qreal two = mark->contentRect().width();
        mark->gotoAndStop(1);
        QVERIFY(mark->contentRect().width() > two);  // three cards
        mark->gotoAndStop(3);
        QCOMPARE(mark->shapeCount(), 0);

        std::unique_ptr<Clip> totals(cardart::library(Game::DragonTiger).create("Showpkbg1"));
        // The totals start out hidden, and the one label "show" brings up the box and both numbers
        // together.
        QVERIFY(!test::shownAt(totals.get(), "bnum1") && !test::shownAt(totals.get(), "box"));
        totals->gotoAndStop("show");
        QVERIFY(test::shownAt(totals.get(), "bnum1") && test::shownAt(totals.get(), "pnum1"));
        QVERIFY(test::shownAt(totals.get(), "box"));
    }

    // The screens' art composed as the screens place it, rendered at 1000 x 700.
    void render_data() {
        QTest::addColumn<Game>("kind");
        QTest::addColumn<QString>("lng");
        for (Game k : {Game::Baccarat, Game::DragonTiger})
            for (const QString& l : cardart::languages())
                QTest::addRow("%s %s", qPrintable(gameName(k)), qPrintable(l)) << k << l;
    }
    // Builds a whole screen with sample values, saves its picture and then checks that no two
    // visible texts overlap. The order of the add calls is the stacking order: the video lies at
    // the bottom, the board's spots and the chip selector on top.
    void render() {
        QFETCH(Game, kind);
        QFETCH(QString, lng);
        const bool dt = kind == Game::DragonTiger;
        ManualClock clock;
        Stage stage;
        auto* host = new test::TableHost(kind);
        // Set before any art is made, so that the parts built from the host find the language in
        // place.
        host->lng = lng;
        stage.root()->addChild(host);
        SymbolLibrary& lib = cardart::library(kind);
        auto add = [host](Clip* c, const QPointF& at) {
            c->setPos(at);
            host->addChild(c);
            return c;
        };
        // A stand-in for the video: a dim table with a dealer's silhouette.
        auto* video = new Clip("video");
        video->drawRect(QRectF(0, 0, 800, 480), QColor("#2a3b2f"));
        video->drawEllipse(QRectF(340, 40, 120, 120), QColor("#47594c"));
        video->drawRoundRect(QRectF(290, 150, 220, 160), 40, QColor("#47594c"));
        video->drawRect(QRectF(0, 300, 800, 180), QColor("#1e5a3a"));
        add(video, QPointF(-2, 1.9));
        Clip* bg = add(cardart::newBg(*host), cardart::bgPlace(kind));
        bg->gotoAndStop(lng);
        // Parts with only "cn" and "en" frames take the nearer of the two: "tw" uses "cn", every
        // other language "en".
        const QString sub = lng == "cn" || lng == "tw" ? "cn" : "en";
        bg->findClip("btnLngMc")->gotoAndStop(sub);
        bg->findClip("hd")->gotoAndStop(sub == "cn" ? 3 : 1);
        if (dt) bg->findClip("bbb")->gotoAndStop(lng == "cn" ? 1 : 3);
        // The slides are parked on a frame by hand, because the test itself does not step the
        // clock and a played slide would stay at its start.
        for (const char* s : {"info1", "pool1"}) bg->findClip(s)->gotoAndStop(6);
        bg->findClip("info1.info2")->gotoAndStop(lng);
        bg->findClip("pool1.pool2")->gotoAndStop(lng);
        const QString t = dt ? "L05" : "T01";
        bg->setTextOf("info1.info2._game_num.num", t + " - 12 - 34");
        bg->setTextOf("info1.info2._user_name.num", "PLAYER01");
        bg->setTextOf("info1.info2._tb_num.num", "L 0" + QString(dt ? "5" : "1"));
        bg->setTextOf("info1.info2._money_output.num", "1500");
        bg->setTextOf("info1.info2._money_won.num", "0");
        bg->setTextOf("info1.info2._money_left.num", "98500");
        bg->setTextOf("info1.info2._money_left_currency.num", "CNY");
        bg->setTextOf("info1.info2.gametime.num", "9");
        bg->textField("info1.info2.gametime.num")->setColor("#FF0000");
        bg->find<Play_or_stop>("info1.info2.play_or_stop")->stopAt("start_" + lng);
        for (int i = 1; i <= (dt ? 3 : 5); ++i) {
            bg->setTextOf("pool1.pool2.limit" + QString::number(i), "10 - 50000");
            bg->setTextOf("pool1.pool2.caichi" + QString::number(i), QString::number(1200 * i));
        }
        if (!dt) {
            bg->setTextOf("pool1.pool2.limit10", "+00 0000 0001");
            bg->findClip("bt_zt1")->gotoAndStop("disable");
        }
        for (int k = 1; k <= 6; ++k) {
            Clip* icon = bg->findClip("banker0" + QString::number(k));
            icon->setVisible(true);
            // k % 3 is 0 for icons 3 and 6, which get "lan"; the other four get "hong", so both
            // looks are in the picture.
            icon->gotoAndStop(k % 3 ? "hong" : "lan");
        }
        Clip* totals = add(lib.create("Showpkbg1"), cardart::totalsPlace());
        Clip* tray = add(lib.create("PKMC_Small"), cardart::trayPlace());
        add(lib.create("BtnOKVideoBen"), cardart::toolbarPlace());
        Clip* xg = add(lib.create("BetXG"), cardart::betXGPlace(kind));
        add(lib.create("BetArea"), cardart::betAreaPlace(kind));
        auto* chips = new SelectChip(*host, host->menu());
        add(chips, cardart::chipSelectorPlace(kind));
        chips->selectDefaultChip("bjl");

        totals->gotoAndStop("show");
        // Card numbers as in cardNumbers: 11 is the jack of spades and 44 the five of diamonds,
        // which fits the "J" and "5" set below. The totals are typed in by hand, not worked out
        // from the cards. Baccarat fills slots 1 to 5, including one that lies turned, and leaves
        // slot 6 hidden.
        const QList<int> cards = dt ? QList<int>{11, 44} : QList<int>{3, 25, 8, 31, 46};
        for (int i = 0; i < cards.size(); ++i) {
            Clip* slot = tray->findClip("pk_poker" + QString::number(i + 1));
            slot->setVisible(true);
            slot->gotoAndStop("pk_" + QString::number(cards.at(i)));
        }
        totals->setTextOf(dt ? "pnum1" : "pnum", dt ? "J" : "7");
        totals->setTextOf(dt ? "bnum1" : "bnum", dt ? "5" : "5");
        tray->findClip("pk_jgshow_p")->gotoAndStop(dt ? 1 : 1);
        tray->findClip("pk_playwin")->gotoAndStop(sub);
        xg->findClip("a1_kuang")->gotoAndStop("show");
        xg->findClip("a6_kuang")->gotoAndStop(3);

        const QImage img = test::renderStage(&stage);
        const QString path = test::savePng(img, "cardart_" + gameName(kind) + "_" + lng);
        QVERIFY(!path.isEmpty());
        qInfo() << "rendered" << path;
        // The texts that show do not run into each other.
        QList<TextField*> texts;
        collectTexts(host, texts);
        QList<std::pair<QRectF, QString>> shown;
        for (TextField* f : texts) {
            if (!isShown(f) || f->text().trimmed().isEmpty()) continue;
            // Takes the area that the letters cover rather than the whole field, since wide fields
            // may overlap while their texts do not. This first rect holds for a field without a
            // width.
            QRectF r = f->mapRectToScene(QRectF(QPointF(0, 0), f->textSize()));
            if (f->fieldWidth() > 0) {
                const qreal w = f->textSize().width();
                // Finds where the text begins inside its field. In a field 100 wide, a text of 60
                // starts at 20 when centred, at 40 when set right and at 0 otherwise.
                const qreal left = f->alignment() & Qt::AlignHCenter ? (f->fieldWidth() - w) / 2
                                   : f->alignment() & Qt::AlignRight ? f->fieldWidth() - w
                                                                     : 0;
                const qreal h = f->textSize().height();
                const qreal fh = f->fieldHeight();
                // The same for the height, with 0 for a field that has none: a text 20 high in a
                // field of 30 starts at 5 when centred and at 10 at the bottom.
                const qreal top = fh <= 0                             ? 0
                                  : f->alignment() & Qt::AlignVCenter ? (fh - h) / 2
                                  : f->alignment() & Qt::AlignBottom  ? fh - h
                                                                      : 0;
                r = f->mapRectToScene(QRectF(left, top, w, h));
            }
            // Text rects include blank space round the letters, so a little is cut off. As both
            // rects of a pair are trimmed, they may overlap by 2 across and 4 in height before it
            // counts.
            r = r.adjusted(1, 2, -1, -2);
            // Texts wholly outside the surface cannot be seen in the picture and are left out; one
            // that is partly inside still counts.
            if (!QRectF(0, 0, 1000, 700).intersects(r)) continue;
            // Each text is compared with those accepted before it, so every pair is tested once.
            for (const auto& [o, name] : shown)
                QVERIFY2(!r.intersects(o), qPrintable(f->text() + " overlaps " + name));
            shown.append({r, f->text()});
        }
        // Takes the host and its display tree down while the stage and the clock still exist.
        delete host;
    }
};

// Sets up the application object before the tests run, which fonts and text measuring need. The
// moc file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestCardArt)
#include "test_cardart.moc"
