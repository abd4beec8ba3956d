// The roulette art as a player meets it: every chip anchor and its amount label inside its own spot
// only, every result marker on its number, the racetrack and the marquee clear of the live picture,
// the board's and the racetrack's parts all there, every caption written in every language.
#include "games/spots.h"
#include "platform/stage/button.h"
#include "platform/stage/symbollibrary.h"
#include "platform/stage/textfield.h"
#include "support/stage/stagefixture.h"
#include "tables/roulette/art/lpart.h"

#include <QtTest>
#include <memory>

using namespace lt;

namespace {

// Spot fields may carry a "zm_" prefix that the clip names leave out: "zm_17" gives "17", hence
// "bet_17" and "dot_17". A field without the prefix passes unchanged.
QString keyOf(const QString& field) { return field.startsWith("zm_") ? field.mid(3) : field; }

// A button's hit area in screen coordinates, its clip standing at `at`.
QRectF hitRect(const Clip* b, QPointF at) { return b->mapRectToParent(b->boundingRect()).translated(at); }

// Walks depth first and appends to `out` without clearing it, so the caller passes an empty list.
// The clip `c` itself is not tested, only what lies below it.
void textsUnder(const Clip* c, QList<TextField*>& out) {
    for (Clip* k : c->children()) {
        if (auto* t = qobject_cast<TextField*>(k)) out << t;
        textsUnder(k, out);
    }
}

}  // namespace

// Each test creates its own clip from the library and owns it through a unique_ptr. The clip has
// no parent here, so its place on the screen is added by hand before rectangles are compared. A
// failed QVERIFY returns from the test, which protects the pointer uses after it.
class TestLpArt : public QObject {
    Q_OBJECT
private slots:
    void anchorsInTheirOwnSpot() {
        std::unique_ptr<Clip> board(lpart::library().create("LPBetArea"));
        QVERIFY(board);
        const QPointF at = lpart::kBetAreaPlace;
        Clip* bet = board->child("lpBet");
        QVERIFY(bet);
        // Filled completely before any anchor is tested, because each anchor is compared with the
        // rectangles of all other spots too.
        QHash<QString, QRectF> rects;
        for (const QString& f : spots::lpFields()) {
            auto* b = bet->find<Button>("bet_" + keyOf(f));
            QVERIFY2(b, qPrintable(f));
            // The button is mapped into its parent only, so this counts on lpBet standing at the
            // board's origin.
            rects.insert(f, hitRect(b, at));
            QCOMPARE(rects[f], lpart::spotRect(f));
        }
        // The hash is keyed by field, so a duplicate name would also bring the count below 157.
        QCOMPARE(rects.size(), 157);
        for (const QString& f : spots::lpFields()) {
            Clip* dot = board->child("dot_" + keyOf(f));
            QVERIFY2(dot, qPrintable(f));
            const QPointF anchor = dot->pos() + at;
            // The second point is the amount label's, 20 left of the anchor and 8 below it: (100,
            // 100) gives (80, 108).
            for (const QPointF& p : {anchor, anchor + QPointF(-20, 8)}) {
                QVERIFY2(rects[f].contains(p), qPrintable(f));
                // QRectF::contains accepts the edge, so a point on a border shared by two spots
                // fails here.
                for (auto it = rects.cbegin(); it != rects.cend(); ++it)
                    if (it.key() != f) QVERIFY2(!it.value().contains(p), qPrintable(f + " in " + it.key()));
            }
        }
        int lights = 0;
        for (Clip* c : bet->children())
            if (c->name().startsWith("xiaoguo_")) {
                ++lights;
                QVERIFY(!c->isVisible());
            }
        // Without the count, a board with no lights would pass the loop.
        QCOMPARE(lights, 49);
    }

    void markersOnTheirNumbers() {
        const QStringList& places = spots::logoPostionArray();
        QCOMPARE(places.size(), 37);
        for (int n = 0; n <= 36; ++n) {
            // An entry reads "x:y", and its index is the wheel number.
            const QStringList xy = places[n].split(':');
            const QPointF centre =
                QPointF(xy[0].toDouble() - 117, xy[1].toDouble() - 260) + lpart::markerCentre();
            // Checks both ways: the centre must lie in its own cell and in none of the other 36.
            for (int m = 0; m <= 36; ++m)
                QVERIFY2(lpart::numberCell(m).contains(centre) == (m == n),
                         qPrintable(QString("marker %1 against cell %2").arg(n).arg(m)));
        }
    }

    // The racetrack within reach and, like the marquee, off the live picture.
    void clearOfTheVideo() {
        const QRectF screen(0, 0, 1000, 700);
        std::unique_ptr<Clip> track(lpart::library().create("LPQuckBet"));
        QVERIFY(track);
        const QPointF at = lpart::quckBetPlace();
        int buttons = 0, lights = 0;
        for (Clip* c : track->children()) {
            const QRectF r = c->mapRectToParent(c->boundingRect()).translated(at);
            if (c->name().startsWith("bet_")) {
                ++buttons;
                QVERIFY2(screen.contains(r), qPrintable(c->name()));
                // Rectangles that merely touch along an edge do not intersect.
                QVERIFY2(!r.intersects(lpart::kVideoRect), qPrintable(c->name()));
                // mid(4) drops "bet_", so "bet_tiers" is looked up as "tiers".
                QCOMPARE(r, lpart::racetrackRect(c->name().mid(4)));
            } else if (c->name().startsWith("xiaoguo_")) {
                ++lights;
            }
        }
        QCOMPARE(buttons, 42);
        QCOMPARE(lights, 42);
        const QRectF marquee(lpart::marqueePlace(), QSizeF(290, 36));
        QVERIFY(screen.contains(marquee));
        QVERIFY(!marquee.intersects(lpart::kVideoRect));
        QVERIFY(!marquee.intersects(QRectF(lpart::quckBetPlace(), QSizeF(1, 1))));
    }

    // The background's parts: slots with their labels, the strip's buttons, captions in each language.
    void background() {
        std::unique_ptr<Clip> bg(lpart::library().create("LPBG"));
        QVERIFY(bg);
        for (int j = 0; j < 22; ++j) {
            Clip* s = bg->findClip(QString("luzi_mc.luzi%1_mc").arg(j));
            QVERIFY(s);
            QCOMPARE(s->currentLabel(), QString("hide"));
            // A slot shows number n by its label "r_n", so all 37 must exist.
            for (int n = 0; n <= 36; ++n) QVERIFY(s->hasLabel(QString("r_%1").arg(n)));
        }
        Clip* strip = bg->findClip("bet_mc.betover_mc");
        QVERIFY(strip);
        QCOMPARE(strip->numChildren(), 41);
        Clip* area = bg->child("lpbetarea");
        for (const char* l : {"hide", "move2", "move3"}) QVERIFY(area->hasLabel(l));
        QVERIFY(bg->find<Button>("stop_sound")->hasLabel("noplay"));
        for (const QString& lng : lpart::languages()) {
            bg->gotoAndStop(lng);
            // Declared inside the loop so that it holds only the fields found under the current
            // language's label.
            QList<TextField*> texts;
            textsUnder(bg.get(), texts);
            // Keeps the caption check from passing on an empty or nearly empty list.
            QVERIFY(texts.size() > 20);
            for (TextField* t : texts)
                if (t->name() == "txt" || t->name().startsWith("cap_"))
                    QVERIFY2(!t->text().isEmpty(),
                             qPrintable(lng + " " + t->parentClip()->name() + "." + t->name()));
        }
    }
};

QTEST_MAIN(TestLpArt)
#include "test_lpart.moc"
