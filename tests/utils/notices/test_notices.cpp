// The notice clips of every screen module: every label the screens play or stop at, its picture and
// language, how its segment ends, the fallback for labels a variant lacks, what the notices read from
// their table screen, and the failure-notice latch.
#include "platform/stage/textfield.h"
#include "platform/text/numbertext.h"
#include "support/stage/stagefixture.h"
#include "support/tablehost/tablehost.h"
#include "utils/notices/failurelatch.h"
#include "utils/notices/notices.h"

#include <QRegularExpression>
#include <QtTest>
#include <memory>

using namespace lt;
using lt::test::ManualClock;
using lt::test::TableHost;

// QTest data columns carry their values through QVariant, so both enums have to be registered as
// metatypes before any test function adds a column of that type or fetches from one.
Q_DECLARE_METATYPE(lt::NoticeKind)
Q_DECLARE_METATYPE(lt::NoticeVariant)

namespace {

using V = NoticeVariant;
using K = NoticeKind;

// The order matches the five text slots that Rig fills in strBArray and strSArray, so index 2 is
// English in both. The code "vnn" is left out on purpose: everyLabel_data adds it for roulette
// only, and fallback checks that it turns into English elsewhere.
const QStringList kLanguages{"cn", "tw", "en", "kn", "vn"};

// Picks the game the host is built for. The lobby has no game of its own here, so it falls into
// the default with baccarat and gets a baccarat host.
Game tableKindOf(V v) {
    switch (v) {
    case V::DragonTiger: return Game::DragonTiger;
    case V::Roulette: return Game::Roulette;
    case V::SicBo: return Game::SicBo;
    default: return Game::Baccarat;
    }
}

QString variantName(V v) { return noticeModuleName(v); }

// Used only for test row names. The switch has no default, so a compiler can warn when a new kind
// is added; the return after it covers a value outside the enum.
QString kindName(K k) {
    switch (k) {
    case K::Killyou: return "Killyou";
    case K::StopInfo: return "StopInfo";
    case K::Play_or_stop: return "Play_or_stop";
    case K::Xz_ok_big: return "Xz_ok_big";
    case K::Syjg: return "Syjg";
    }
    return QString();
}

// A host with a notice of that kind as its child; the host's reads hold recognisable values.
struct Rig {
    // Declared before the host, so it is constructed first and destroyed last. Tests move time by
    // calling frames(), and the existing limits put 12 frames in a second: 360 frames are 30 s and
    // 240 are 20 s.
    ManualClock clock;
    std::unique_ptr<TableHost> host;
    // Plain pointer to the notice handed to the host's addChild; the rig does not delete it
    // itself.
    Notice* notice = nullptr;

    // Builds a host and one notice that is not playing yet. The lobby variant makes sense only
    // with Killyou: the other four kinds are built from the host alone, so asking for a lobby
    // StopInfo would still give a notice on the baccarat host.
    Rig(K kind, V variant) {
        host = std::make_unique<TableHost>(tableKindOf(variant));
        TableHost& h = *host;
        // These values differ from each other, so a notice that reads the wrong member shows a
        // text the test does not expect. Tests that check a value overwrite it before they play or
        // stop the notice, because that is when it is read.
        h.errorStr = "rule text";
        h.strBArray = {"B-cn", "B-tw", "B-en", "B-kn", "B-vn"};
        h.strSArray = {"S-cn", "S-tw", "S-en", "S-kn", "S-vn"};
        h.xz_current = 150;
        h.win_lp = 17;
        h.win_sb = {1, 3, 5};
        h.yin_current = 20;
        h.yin_current_txt = "result text";
        switch (kind) {
        case K::Killyou:
            // The lobby's Killyou is given the lobby exit, while a table's gets the host and its
            // menu. That is why the same label can end differently: kill2_ ends with "lobbyExit"
            // in the lobby and with "backMeun" at a table.
            notice = variant == V::Lobby ? new Killyou(h.lobbyExit()) : new Killyou(h, h.menu());
            break;
        case K::StopInfo: notice = new StopInfo(h); break;
        case K::Play_or_stop: notice = new Play_or_stop(h); break;
        case K::Xz_ok_big: notice = new Xz_ok_big(h); break;
        case K::Syjg: notice = new Syjg(h); break;
        }
        h.addChild(notice);
        h.watch(notice);
    }
    // Runs a played segment until it stops (at most 30 s).
    void runOut() {
        // Steps one frame at a time so that it stops on the exact frame where the segment ends. A
        // notice that is not playing costs no frames, and one still playing after 360 is left as
        // it is, so callers check isPlaying() themselves.
        for (int i = 0; i < 360 && notice->isPlaying(); ++i) clock.frames(1);
    }
    bool shown() const { return test::shownAt(notice, "box"); }
};

enum class Script { Chinese, English, Korean, Vietnamese };

// Both "vn" and "vnn" count as Vietnamese. An unknown code counts as English, the same choice the
// notices make for a label with an unknown language.
Script scriptOf(const QString& lng) {
    if (lng == "cn" || lng == "tw") return Script::Chinese;
    if (lng == "kn") return Script::Korean;
    if (lng == "vn" || lng == "vnn") return Script::Vietnamese;
    return Script::English;
}

// Scans the whole text once, noting which kinds of character occur, then judges by script. Digits
// alone fit no script: "150" has no Han, no Hangul, no accented letter and no letter at all, so it
// fails in all four cases.
bool writtenIn(const QString& text, Script s) {
    bool han = false, hangul = false, vietLetter = false, nonAscii = false, letter = false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        han = han || (u >= 0x4E00 && u <= 0x9FFF);
        hangul = hangul || (u >= 0xAC00 && u <= 0xD7A3);
        // A wide range that starts at the accented Latin letters and ends below the Han and Hangul
        // blocks. Plain ASCII does not count, so a Vietnamese text needs at least one character
        // from this range to tell it from English.
        vietLetter = vietLetter || (u >= 0x00C0 && u <= 0x1EFF);
        nonAscii = nonAscii || u >= 0x80;
        letter = letter || c.isLetter();
    }
    switch (s) {
    // Chinese punctuation and digits are allowed, since only the presence of Han and the absence
    // of Hangul matter. Simplified and traditional text are not told apart, so "cn" and "tw" pass
    // the same test.
    case Script::Chinese: return han && !hangul;
    case Script::Korean: return hangul && !han;
    case Script::Vietnamese: return vietLetter && !han && !hangul;
    // One character outside ASCII is enough to fail, even a curly quote or a long dash, so English
    // notice texts have to keep to plain punctuation.
    case Script::English: return letter && !nonAscii;
    }
    return false;
}

// Counts pixels with any opacity, so a faint edge counts as much as a solid one. It tells an empty
// picture from a drawn one and says nothing about what was drawn.
int paintedPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) ++n;
    return n;
}

}  // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Every test function builds its own Rig for each row, so no clock, host or
// notice state passes from one row to the next.
class TestNotices : public QObject {
    Q_OBJECT

private slots:
    void everyLabel_data();
    void everyLabel();
    void segmentMeaning_data();
    void segmentMeaning();
    void fallback_data();
    void fallback();
    void failureLatch_data();
    void failureLatch();
    void betAccepted_data();
    void betAccepted();
    void winLose_data();
    void winLose();
    void bannerResult_data();
    void bannerResult();
    void ruleTexts_data();
    void ruleTexts();
    void newNoticesAreEmpty_data();
    void newNoticesAreEmpty();
};

// ---------------------------------------------------------------- every label of the notice tables

void TestNotices::everyLabel_data() {
    QTest::addColumn<K>("kind");
    QTest::addColumn<V>("variant");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("lng");  // "" for a label without a language part
    QTest::addColumn<bool>("played");

    struct Labels {
        K kind;
        QList<V> variants;
        QStringList played, stopped;  // words ending in "_" take every language
    };
    const QList<V> tables{V::Baccarat, V::DragonTiger, V::Roulette, V::SicBo};
    // The lists for one kind add up across entries: sic bo's StopInfo labels come from four of
    // them. A label listed twice for the same kind and variant would give two rows with the same
    // name. Dragon tiger has no exit_ or tableLimit_, and roulette has no net_err_.
    const QList<Labels> parts = {
        {K::Killyou, {V::Lobby}, {"exit1_", "kill2_"}, {"hide"}},
        {K::Killyou, {V::Baccarat, V::Roulette, V::SicBo}, {"exit_"}, {}},
        {K::Killyou, tables, {"killagent_", "kill2_", "kill_ts_", "kill_", "userLimit_", "max_"}, {"hide"}},
        {K::StopInfo, tables, {"no_action_", "selectclip_", "no_money_", "xz_no_"}, {}},
        {K::StopInfo, {V::Baccarat, V::DragonTiger}, {"zx_up_", "zx_down_", "bp_"}, {"net_err_"}},
        {K::StopInfo,
         {V::Baccarat},
         {"he_up_", "he_down_", "dz_up_", "dz_down_", "big_up_", "big_down_", "sml_up_", "sml_down_",
          "nobs_"},
         {}},
        {K::StopInfo, {V::DragonTiger}, {"dragonRed_", "dragonOdd_", "tigerRed_", "tigerOdd_"}, {}},
        {K::StopInfo, {V::Baccarat, V::Roulette, V::SicBo}, {"tableLimit_"}, {}},
        {K::StopInfo, {V::SicBo}, {"sb_up", "sb_down", "errorInfo"}, {"net_err_"}},
        {K::StopInfo, {V::Roulette}, {"lp_up", "lp_down", "sn"}, {}},
        {K::Play_or_stop, tables, {}, {"hide", "start_", "stop_", "kaipai_"}},
        {K::Play_or_stop, {V::Baccarat, V::DragonTiger}, {}, {"rs_b_", "rs_p_", "rs_t_"}},
        {K::Play_or_stop, {V::Roulette, V::SicBo}, {}, {"rs_"}},
        {K::Xz_ok_big, tables, {"xzok_"}, {"hide"}},
        {K::Xz_ok_big, {V::Roulette, V::SicBo}, {}, {"vail_"}},
        {K::Syjg, tables, {"show"}, {"hide"}},
    };
    for (const Labels& p : parts)
        for (V v : p.variants)
            for (int mode = 0; mode < 2; ++mode)
                for (const QString& word : mode == 0 ? p.played : p.stopped) {
                    // A word without a language part needs one pass of the loop below, so it gets
                    // a list with a single entry; that "kn" does not reach the label or the lng
                    // column. So "kill_" at baccarat gives five rows, kill_cn to kill_vn, while
                    // "sb_up" gives one.
                    QStringList lngs = word.endsWith('_') ? kLanguages : QStringList{"kn"};
                    // Roulette is the one variant with labels for "vnn", so its "kill_" gives six
                    // rows instead of five.
                    if (word.endsWith('_') && v == V::Roulette) lngs << "vnn";
                    for (const QString& lng : lngs) {
                        const QString label = word.endsWith('_') ? word + lng : word;
                        QTest::addRow("%s %s %s", qPrintable(variantName(v)), qPrintable(kindName(p.kind)),
                                      qPrintable(label))
                            << p.kind << v << label << (word.endsWith('_') ? lng : QString()) << (mode == 0);
                    }
                }
}

void TestNotices::everyLabel() {
    QFETCH(K, kind);
    QFETCH(V, variant);
    QFETCH(QString, label);
    QFETCH(QString, lng);
    QFETCH(bool, played);

    Rig rig(kind, variant);
    rig.host->lng = "kn";  // the language of the labels without a language part
    Notice* n = rig.notice;
    // A label the variant has resolves to itself. If it resolved to something else, the fallback
    // would be at work and the rest of the test would be checking another segment.
    QCOMPARE(n->resolve(label), label);
    const Notice::Segment* seg = n->segment(label);
    QVERIFY(seg);
    const NoticeRule* rule = seg->rule;

    // Labels are entered the way the screens use them. One reached by stopAt is not playing, so
    // runOut below spends no frames on it and the end checks look at the frame it stopped on.
    if (played)
        n->playFrom(label);
    else
        n->stopAt(label);
    QCOMPARE(n->currentFrameLabel(), label);

    if (label == "hide") {
        QVERIFY(!rig.shown());
        QVERIFY(test::shownTexts(n).isEmpty());
    } else {
        QVERIFY(rig.shown());
        QVERIFY2(!test::shownTexts(n).isEmpty(), "no text on the picture");
        // Having text fields is not enough: the picture must also be painted when rendered. The
        // limit is far above a few stray pixels.
        QVERIFY(paintedPixels(test::renderClip(n)) > 1000);
        // Every text stands centred inside the panel.
        const QRectF panel = n->panelRect();
        // Only direct children of the box that are text fields, visible and not empty are
        // measured. Each rectangle is mapped into the box's coordinates before it is compared with
        // the panel: its middle may be off by less than one unit sideways, and the whole field
        // must lie inside.
        for (Clip* c : n->box()->children()) {
            auto* f = qobject_cast<TextField*>(c);
            if (!f || !f->isVisibleTo(n->box()) || f->text().isEmpty()) continue;
            const QRectF r = f->mapRectToParent(f->boundingRect());
            QVERIFY2(qAbs(r.center().x() - panel.center().x()) < 1, qPrintable(f->name()));
            QVERIFY2(panel.contains(r), qPrintable(f->name()));
        }
        // A rule without a text of its own is skipped here; such notices fill their fields from
        // the host, which the later tests check. For a label without a language part the expected
        // language is the host's, set to "kn" above.
        if (rule->text[0] != '\0') {
            const QString textLng = lng.isEmpty() ? rig.host->lng : lng;
            const QString text = n->artText()->text();
            QCOMPARE(text, noticeText(rule->text, textLng));
            QVERIFY2(writtenIn(text, scriptOf(textLng)), qPrintable(text));
        }
    }

    // The segment runs to its end and ends the way the rules say.
    const QStringList callsBefore = rig.host->calls;
    rig.runOut();
    QVERIFY(!n->isPlaying());
    QStringList newCalls = rig.host->calls.mid(callsBefore.size());
    const QString hideLabel = "hide";
    // The expected ending is read from the notice's own rule, so this switch proves that the clip
    // obeys its table, not that the table holds the right ending. segmentMeaning spells out the
    // endings by hand for that purpose.
    switch (rule->end) {
    case NoticeEnd::Hold:
        QCOMPARE(n->currentFrame(), seg->last);
        // "hide" may hold its last frame too, but with the box out of sight, so what should be
        // shown depends on the label.
        QCOMPARE(rig.shown(), label != hideLabel);
        QVERIFY(newCalls.isEmpty());
        break;
    case NoticeEnd::Blank:
        QCOMPARE(n->currentFrame(), 1);
        QVERIFY(!rig.shown());
        QVERIFY(newCalls.isEmpty());
        break;
    case NoticeEnd::Hide:
        QCOMPARE(n->currentFrameLabel(), hideLabel);
        QVERIFY(!rig.shown());
        QVERIFY(newCalls.isEmpty());
        break;
    case NoticeEnd::Lobby:
        QCOMPARE(n->currentFrame(), seg->last);
        // Comparing the whole list means that the host is called exactly once and for nothing
        // else.
        QCOMPARE(newCalls, QStringList{"backMeun"});
        break;
    case NoticeEnd::HideAndLobby:
        QCOMPARE(n->currentFrameLabel(), hideLabel);
        QCOMPARE(newCalls, QStringList{"backMeun"});
        break;
    case NoticeEnd::Quit:
        QCOMPARE(n->currentFrame(), seg->last);
        QCOMPARE(newCalls, QStringList{"exitGame"});
        break;
    case NoticeEnd::LobbyExit:
        QCOMPARE(n->currentFrame(), seg->last);
        QCOMPARE(newCalls, QStringList{"lobbyExit"});
        break;
    case NoticeEnd::HoldAndClear:
        QCOMPARE(n->currentFrame(), seg->last);
        QVERIFY(test::shownTexts(n).isEmpty());
        // The fields must really be emptied, not just be out of sight, or the old amount would
        // come back the next time the box is shown. A notice kind may lack one of the two fields.
        for (const char* f : {"test_txt", "rs_txt"})
            if (TextField* t = n->field(f)) QCOMPARE(t->text(), QString());
        QVERIFY(newCalls.isEmpty());
        break;
    }
    // Nothing moves it on afterwards.
    const int at = n->currentFrame();
    // Two more seconds. The frame must stay put and the number of calls must not grow, so an
    // ending that ran again on a later frame would fail here.
    rig.clock.frames(24);
    QCOMPARE(n->currentFrame(), at);
    QCOMPARE(rig.host->calls.size(), callsBefore.size() + newCalls.size());
}

// ---------------------------------------------------------------- what each ending means

enum class After { Stays, GoesAway, Lobby, Quit, Logout };
Q_DECLARE_METATYPE(After)

void TestNotices::segmentMeaning_data() {
    QTest::addColumn<K>("kind");
    QTest::addColumn<V>("variant");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("played");
    QTest::addColumn<After>("after");

    // The expected result is written out in each row and not taken from the rule table, so a
    // changed ending in that table fails here even though everyLabel would still pass.
    auto row = [](K k, V v, const QString& label, bool played, After a) {
        QTest::addRow("%s %s %s", qPrintable(variantName(v)), qPrintable(kindName(k)), qPrintable(label))
            << k << v << label << played << a;
    };
    row(K::Killyou, V::Lobby, "exit1_en", true, After::Logout);
    // The same kill2_ label logs out here but returns to the lobby in the table rows below, so its
    // ending belongs to the variant and not to the label.
    row(K::Killyou, V::Lobby, "kill2_cn", true, After::Logout);
    for (V v : {V::Baccarat, V::DragonTiger, V::Roulette, V::SicBo}) {
        row(K::Killyou, v, "killagent_en", true, After::Stays);   // until the next good answer
        row(K::Killyou, v, "kill_ts_en", true, After::GoesAway);  // the idle warning
        row(K::Killyou, v, "kill_en", true, After::Lobby);        // the idle kick
        row(K::Killyou, v, "kill2_en", true, After::Lobby);       // connection lost on a bet
        row(K::Killyou, v, "userLimit_en", true, After::GoesAway);
        row(K::Killyou, v, "max_en", true, After::GoesAway);
        row(K::StopInfo, v, "no_money_en", true, After::GoesAway);
        row(K::Xz_ok_big, v, "xzok_en", true, After::GoesAway);
        row(K::Play_or_stop, v, "start_en", false, After::Stays);
    }
    for (V v : {V::Baccarat, V::Roulette, V::SicBo}) row(K::Killyou, v, "exit_en", true, After::Quit);
    for (V v : {V::Baccarat, V::DragonTiger, V::SicBo})
        row(K::StopInfo, v, "net_err_en", false, After::Stays);
    row(K::StopInfo, V::Roulette, "sn", true, After::Stays);
    for (const char* l : {"sb_up", "sb_down", "errorInfo"})
        row(K::StopInfo, V::SicBo, l, true, After::GoesAway);
    for (V v : {V::Roulette, V::SicBo}) row(K::Xz_ok_big, v, "vail_en", false, After::Stays);
}

void TestNotices::segmentMeaning() {
    QFETCH(K, kind);
    QFETCH(V, variant);
    QFETCH(QString, label);
    QFETCH(bool, played);
    QFETCH(After, after);

    Rig rig(kind, variant);
    if (played)
        rig.notice->playFrom(label);
    else
        rig.notice->stopAt(label);
    // Long enough for the played segments listed above to finish. The frames run on after the end,
    // so an ending that fires twice would leave two calls in the list.
    rig.clock.frames(240);  // 20 s

    // The whole record since the host was built, with no snapshot as in everyLabel, so a call made
    // while the notice was created or first played counts as well.
    const QStringList& calls = rig.host->calls;
    switch (after) {
    case After::Stays:
        QVERIFY(rig.shown());
        QVERIFY(calls.isEmpty());
        break;
    case After::GoesAway:
        QVERIFY(!rig.shown());
        QVERIFY(calls.isEmpty());
        break;
    case After::Lobby: QCOMPARE(calls, QStringList{"backMeun"}); break;
    case After::Quit: QCOMPARE(calls, QStringList{"exitGame"}); break;
    case After::Logout: QCOMPARE(calls, QStringList{"lobbyExit"}); break;
    }
}

// ---------------------------------------------------------------- labels a variant lacks

void TestNotices::fallback_data() {
    QTest::addColumn<K>("kind");
    QTest::addColumn<V>("variant");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shows");

    QTest::newRow("unknown language: English") << K::Killyou << V::Baccarat << "kill2_xx"
                                               << "kill2_en";
    QTest::newRow("vnn outside roulette: English") << K::StopInfo << V::SicBo << "no_money_vnn"
                                                   << "no_money_en";
    QTest::newRow("vnn in the lobby: English") << K::Killyou << V::Lobby << "kill2_vnn"
                                               << "kill2_en";
    QTest::newRow("lobby label at a table: blank") << K::Killyou << V::DragonTiger << "exit1_en"
                                                   << "hide";
    QTest::newRow("void round at baccarat: blank") << K::Xz_ok_big << V::Baccarat << "vail_en"
                                                   << "hide";
    QTest::newRow("card result at roulette: its result") << K::Play_or_stop << V::Roulette << "rs_b_en"
                                                         << "rs_en";
    QTest::newRow("empty label: blank") << K::Syjg << V::SicBo << ""
                                        << "hide";
}

void TestNotices::fallback() {
    QFETCH(K, kind);
    QFETCH(V, variant);
    QFETCH(QString, label);
    QFETCH(QString, shows);

    for (bool played : {true, false}) {
        Rig rig(kind, variant);
        // Has to come before the play or stop, which logs the message. Qt Test also fails the row
        // if the message does not appear, so this checks that the fallback is reported. One call
        // covers one message, hence one in each pass.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("has no segment"));
        if (played)
            rig.notice->playFrom(label);
        else
            rig.notice->stopAt(label);
        QCOMPARE(rig.notice->currentFrameLabel(), shows);
        QCOMPARE(rig.shown(), shows != "hide");
        rig.runOut();
    }
}

// ---------------------------------------------------------------- the failure latch

void TestNotices::failureLatch_data() {
    QTest::addColumn<V>("variant");
    QTest::addColumn<QString>("label");
    for (V v : {V::Baccarat, V::DragonTiger, V::Roulette, V::SicBo})
        QTest::addRow("%s", qPrintable(variantName(v))) << v << "killagent_en";
    // The lobby uses kill2_en because its segment ends in a logout. That makes a cut-off segment
    // visible: had it run on, the host would have recorded "lobbyExit".
    QTest::addRow("select_tb") << V::Lobby << "kill2_en";
}

void TestNotices::failureLatch() {
    QFETCH(V, variant);
    QFETCH(QString, label);

    Rig rig(K::Killyou, variant);
    // The notice is put on "hide" first and the record cleared afterwards, so that labels holds
    // only what the latch itself plays or stops.
    rig.notice->stopAt("hide");
    rig.host->labels.clear();
    const bool lobby = variant == V::Lobby;
    FailureLatch latch(*rig.notice,
                       lobby ? FailureLatch::HideOn::EveryGoodAnswer : FailureLatch::HideOn::AfterFailure);
    const QString played = "killyou play " + label;

    latch.failed(label);  // fails
    QVERIFY(rig.shown());
    QVERIFY(!latch.killyouflag);
    rig.clock.frames(24);
    // The notice is 24 frames into its segment. Playing it again would start it over and add a
    // second entry to labels, so a run of failures must leave the first play alone.
    latch.failed(label);  // fails again: nothing new
    rig.clock.frames(12);
    QCOMPARE(rig.host->labels, QStringList{played});
    QVERIFY(rig.shown());

    latch.answered();  // succeeds: hidden, before the segment's end
    QVERIFY(!rig.shown());
    QVERIFY(latch.killyouflag);
    // Ten seconds, enough for the cut-off segment to have ended if stopping at "hide" had not
    // really replaced it.
    rig.clock.frames(120);
    QVERIFY(rig.host->calls.isEmpty());  // the cut-off segment's end never ran
    QCOMPARE(rig.host->labels, (QStringList{played, "killyou stop hide"}));

    // The good answer has re-armed the latch, so the next failure plays the label from its start
    // once more.
    latch.failed(label);  // fails: shown again
    QVERIFY(rig.shown());
    QCOMPARE(rig.host->labels, (QStringList{played, "killyou stop hide", played}));

    // In the lobby a connection notice that no good answer cuts short ends with the logout page.
    rig.runOut();
    QCOMPARE(rig.host->calls, lobby ? QStringList{"lobbyExit"} : QStringList());
}

// ---------------------------------------------------------------- bet accepted

void TestNotices::betAccepted_data() {
    QTest::addColumn<V>("variant");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("shown");
    QTest::newRow("baccarat whole") << V::Baccarat << 150.0 << "150";
    QTest::newRow("dragon tiger zero") << V::DragonTiger << 0.0 << "0";
    QTest::newRow("roulette fraction") << V::Roulette << 150.5 << "150.5";
    QTest::newRow("sic bo large") << V::SicBo << 12345678.25 << "12345678.25";
    // In binary floating point 0.1 + 0.2 is not exactly 0.3, and the field shows all the digits
    // needed to give back the same double. Rounding the total to two decimals would break this
    // row, and switching to exponent form for large totals would break the one above.
    QTest::newRow("sic bo tiny") << V::SicBo << 0.1 + 0.2 << "0.30000000000000004";
}

void TestNotices::betAccepted() {
    QFETCH(V, variant);
    QFETCH(double, total);
    QFETCH(QString, shown);

    Rig rig(K::Xz_ok_big, variant);
    rig.host->xz_current = total;
    rig.notice->playFrom("xzok_cn");
    TextField* t = rig.notice->field("test_txt");
    QVERIFY(t);
    QCOMPARE(t->text(), shown);
    QVERIFY(test::shownTexts(rig.notice).contains(shown));
    // Read once, when the segment begins.
    rig.host->xz_current = total + 1;
    rig.clock.frames(12);
    QCOMPARE(t->text(), shown);
    // Played again, it shows the total given now.
    rig.notice->playFrom("xzok_cn");
    // The expected text comes from numberText because the sum has no handy literal in each row;
    // 150 gives "151" and 150.5 gives "151.5".
    QCOMPARE(t->text(), numberText(total + 1));
    rig.runOut();
    QCOMPARE(rig.notice->currentFrameLabel(), QString("hide"));
}

// ---------------------------------------------------------------- win and lose

void TestNotices::winLose_data() {
    QTest::addColumn<V>("variant");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("amountText");
    // Sic bo keeps its panel and texts on frame 37, where the other tables empty the fields and
    // hide the box.
    QTest::addColumn<bool>("keptAt37");
    QTest::newRow("baccarat win") << V::Baccarat << 150.0 << "You win"
                                  << "#33ff00"
                                  << "150" << false;
    QTest::newRow("dragon tiger tie") << V::DragonTiger << 0.0 << "Tie"
                                      << "#00cc00"
                                      << "0" << false;
    QTest::newRow("roulette loss") << V::Roulette << -50.5 << "You lose"
                                   << "#ff0000"
                                   << "-50.5" << false;
    QTest::newRow("sic bo win") << V::SicBo << 200.0 << "You win"
                                << "#00ffff"
                                << "200" << true;
    QTest::newRow("sic bo loss") << V::SicBo << -10.0 << "You lose"
                                 << "#ff0000"
                                 << "-10" << true;
}

void TestNotices::winLose() {
    QFETCH(V, variant);
    QFETCH(double, amount);
    QFETCH(QString, text);
    QFETCH(QString, colour);
    QFETCH(QString, amountText);
    QFETCH(bool, keptAt37);

    Rig rig(K::Syjg, variant);
    // The rig was built with K::Syjg just above, so the notice really is a Syjg and the cast needs
    // no run-time check.
    auto* syjg = static_cast<Syjg*>(rig.notice);
    QVERIFY(syjg->test_txt && syjg->rs_txt);
    QCOMPARE(syjg->currentFrameLabel(), QString("hide"));

    rig.host->yin_current = amount;
    rig.host->yin_current_txt = text;
    // The colours are set before the play, as they must survive it: filling in the new texts may
    // not reset them, which the checks at frame 36 confirm.
    QVERIFY(syjg->test_txt->setColor(colour));
    QVERIFY(syjg->rs_txt->setColor(colour));
    syjg->playFrom("show");
    QCOMPARE(syjg->currentFrame(), 1);
    QCOMPARE(syjg->test_txt->text(), amountText);
    QCOMPARE(syjg->rs_txt->text(), text);
    // The order counts here: the result words come first and the amount second.
    QCOMPARE(test::shownTexts(syjg), (QStringList{text, amountText}));

    // The play starts on frame 1, so 35 steps lead to frame 36, the last one on which every
    // variant still shows its texts. One more step reaches 37, where the segment stops.
    rig.clock.frames(35);
    QCOMPARE(syjg->currentFrame(), 36);
    QCOMPARE(syjg->test_txt->text(), amountText);
    QCOMPARE(syjg->test_txt->color(), colour);
    QCOMPARE(syjg->rs_txt->color(), colour);

    rig.clock.frames(1);
    QCOMPARE(syjg->currentFrame(), 37);
    QVERIFY(!syjg->isPlaying());
    const QString amountAt37 = keptAt37 ? amountText : QString();
    const QString textAt37 = keptAt37 ? text : QString();
    QCOMPARE(syjg->test_txt->text(), amountAt37);
    QCOMPARE(syjg->rs_txt->text(), textAt37);
    QCOMPARE(rig.shown(), keptAt37);
    rig.clock.frames(120);
    QCOMPARE(syjg->currentFrame(), 37);
    QCOMPARE(syjg->test_txt->text(), amountAt37);

    // For sic bo this is what takes the panel away, since its segment ends with the box still
    // showing.
    syjg->stopAt("hide");
    QVERIFY(!rig.shown());
}

// ---------------------------------------------------------------- round banner results

void TestNotices::bannerResult_data() {
    QTest::addColumn<V>("variant");
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<double>>("dice");
    QTest::addColumn<QString>("shown");
    // Zero is a real result on the wheel and must be shown as "0", not treated as no result. Each
    // row fills both number and dice, but roulette shows only the number and sic bo only the dice,
    // joined by commas.
    QTest::newRow("roulette zero") << V::Roulette << 0 << QList<double>{} << "0";
    QTest::newRow("roulette 36") << V::Roulette << 36 << QList<double>{} << "36";
    QTest::newRow("sic bo dice") << V::SicBo << 0 << QList<double>{1, 3, 5} << "1,3,5";
    QTest::newRow("sic bo triple") << V::SicBo << 0 << QList<double>{6, 6, 6} << "6,6,6";
}

void TestNotices::bannerResult() {
    QFETCH(V, variant);
    QFETCH(int, number);
    QFETCH(QList<double>, dice);
    QFETCH(QString, shown);

    Rig rig(K::Play_or_stop, variant);
    rig.host->win_lp = number;
    rig.host->win_sb = dice;
    rig.notice->stopAt("rs_en");
    TextField* rs = rig.notice->field("rs_txt");
    QVERIFY(rs);
    QCOMPARE(rs->text(), shown);
    QVERIFY(test::shownTexts(rig.notice).contains(shown));
    // A later change does not reach the picture until the banner is stopped at a result again.
    rig.host->win_lp = number + 1;
    rig.host->win_sb = {2, 2, 4};
    rig.clock.frames(12);
    QCOMPARE(rs->text(), shown);
    rig.notice->stopAt("start_en");
    // The result belongs to the rs_ pictures only, so moving to "start_en" must take it off the
    // screen.
    QVERIFY(!test::shownTexts(rig.notice).contains(shown));
    rig.notice->stopAt("rs_cn");
    QCOMPARE(rs->text(), variant == V::Roulette ? QString::number(number + 1) : QString("2,2,4"));
}

// ---------------------------------------------------------------- texts read from the table screen

void TestNotices::ruleTexts_data() {
    QTest::addColumn<V>("variant");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("lng");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("sn") << V::Roulette << "sn"
                        << "en"
                        << "info"
                        << "E1";
    QTest::newRow("errorInfo") << V::SicBo << "errorInfo"
                               << "cn"
                               << "txt"
                               << "E1";
    QTest::newRow("sb_up kn") << V::SicBo << "sb_up"
                              << "kn"
                              << "errorInfo"
                              << "B-kn";
    QTest::newRow("sb_up tw") << V::SicBo << "sb_up"
                              << "tw"
                              << "errorInfo"
                              << "B-tw";
    // The arrays have one slot for each of the five languages. "kn" finds its own text, B-kn,
    // while "xx" and "vnn" have no slot and get the English one.
    QTest::newRow("sb_up unknown code") << V::SicBo << "sb_up"
                                        << "xx"
                                        << "errorInfo"
                                        << "B-en";
    QTest::newRow("sb_down vn") << V::SicBo << "sb_down"
                                << "vn"
                                << "errorInfo"
                                << "S-vn";
    QTest::newRow("sb_down vnn") << V::SicBo << "sb_down"
                                 << "vnn"
                                 << "errorInfo"
                                 << "S-en";
}

void TestNotices::ruleTexts() {
    QFETCH(V, variant);
    QFETCH(QString, label);
    QFETCH(QString, lng);
    QFETCH(QString, field);
    QFETCH(QString, shown);

    Rig rig(K::StopInfo, variant);
    TableHost& h = *rig.host;
    h.lng = lng;
    h.errorStr = "E1";
    h.strBArray = {"B-cn", "B-tw", "B-en", "B-kn", "B-vn"};
    h.strSArray = {"S-cn", "S-tw", "S-en", "S-kn", "S-vn"};
    rig.notice->playFrom(label);
    QCOMPARE(rig.notice->field(field)->text(), shown);
    // The text taken from the host is the only one on the picture, so these labels bring no art
    // text along.
    QCOMPARE(test::shownTexts(rig.notice), QStringList{shown});

    // The screen rewrites the member before the next play: each play shows its own text.
    h.errorStr = "E2";
    // Only the English slots change. Rows that show another language, such as B-kn, must therefore
    // look the same after the second play, while "xx" and "vnn" must pick up the new English text.
    h.strBArray[2] = "B2-en";
    h.strSArray[2] = "S2-en";
    rig.clock.frames(6);
    QCOMPARE(rig.notice->field(field)->text(), shown);
    rig.notice->playFrom(label);
    QString again = shown;
    // Turns the first expected text into the second: E1 becomes E2 and B-en becomes B2-en. A text
    // like S-vn contains none of the three patterns and stays as it is.
    again.replace("E1", "E2").replace("B-en", "B2-en").replace("S-en", "S2-en");
    QCOMPARE(rig.notice->field(field)->text(), again);
}

// ---------------------------------------------------------------- new notices

void TestNotices::newNoticesAreEmpty_data() {
    QTest::addColumn<K>("kind");
    QTest::addColumn<V>("variant");
    // Gives 21 rows: Killyou for the lobby and the four tables, and the other four kinds for the
    // tables only, since the rig cannot build them for a lobby.
    for (K k : {K::Killyou, K::StopInfo, K::Play_or_stop, K::Xz_ok_big, K::Syjg})
        for (V v : {V::Lobby, V::Baccarat, V::DragonTiger, V::Roulette, V::SicBo})
            if (k == K::Killyou || v != V::Lobby)
                QTest::addRow("%s %s", qPrintable(variantName(v)), qPrintable(kindName(k))) << k << v;
}

void TestNotices::newNoticesAreEmpty() {
    QFETCH(K, kind);
    QFETCH(V, variant);
    Rig rig(kind, variant);
    QVERIFY(!rig.shown());
    QVERIFY(!rig.notice->isPlaying());
    const int frame = rig.notice->currentFrame();
    // An empty notice may rest on frame 1 or on "hide". Syjg needs the second, because frame 1 is
    // where its "show" segment begins.
    QVERIFY(frame == 1 || rig.notice->currentFrameLabel() == "hide");
    rig.clock.frames(48);
    QCOMPARE(rig.notice->currentFrame(), frame);
    QVERIFY(rig.host->calls.isEmpty());
}

// Supplies main() and runs the slots of the class. The moc file has to be included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestNotices)
#include "test_notices.moc"
