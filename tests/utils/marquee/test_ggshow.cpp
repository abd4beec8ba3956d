// The announcement marquee against the simulator: request, scroll, wrap and refetch, pause under the
// pointer, answers, the switch of all later answers to UTF-8, removal.
#include "platform/net/codepage.h"
#include "platform/net/formrequest.h"
#include "platform/stage/stage.h"
#include "shell/menu.h"
#include "shell/placeholderscreen.h"
#include "shell/screenmodule.h"
#include "support/client/clientrig.h"
#include "utils/marquee/ggshow.h"

#include <QtTest>
#include <memory>

using namespace lt;

namespace {

const QString kChinese = QString::fromUtf8("欢迎光临真人娱乐厅，祝您好运");

QString repeated(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

std::unique_ptr<GGShow> makeMarquee(const QString& variant, const SessionState& s) {
    if (variant == "BJLGGShow") return std::make_unique<BJLGGShow>(s);
    return std::make_unique<SelectGGShow>(s);
}

}  // namespace

class TestGGShow : public QObject {
    Q_OBJECT

    // A logged-in session against the simulator, a stage with a view, and a marquee on it.
    struct Rig : test::ClientRig {
        StageView view{&stage};
        SessionState& s = *menu;
        std::unique_ptr<GGShow> gg;
        QString announcement = "ok|Welcome";
        explicit Rig(const QString& variant = "SelectGGShow") {
            AnswerDecoding::useLegacyCodePage();
            signIn("DEMO1");
            sim.sim().addEndpoint("gameGG.jsp", [this](const sim::SimRequest&) { return announcement; });
            gg = makeMarquee(variant, s);
            gg->setPos(342, 57);
            stage.root()->addChild(gg.get());
            view.resize(1000, 700);
        }
        using ClientRig::requests;
        int requests() { return ClientRig::requests("gameGG.jsp"); }
        qreal x() const { return gg->scroller()->x(); }
        // Steps frame by frame until the text wraps (restarts); the number of frames stepped.
        int framesToWrap(int limit = 3000) {
            for (int n = 1; n <= limit; ++n) {
                const qreal before = x();
                clock.frames(1);
                if (x() > before) return n;
            }
            return -1;
        }
        // True once every request of the marquee has been answered and its answer handled.
        bool answered() {
            return QTest::qWaitFor([this] { return gg->findChildren<FormRequest*>().isEmpty(); }, 10000);
        }
        void pointerAt(const QPointF& design) {
            QTest::mouseMove(view.viewport(), view.mapFromScene(design));
            QCoreApplication::processEvents();
        }
    };

private slots:
    // A huge announcement is cut to the cap: the text shown and its scroll length are those of the cut.
    void hugeAnnouncementIsCapped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString ascii = repeated("abcdefghij", 4 * 1024);  // 40 KB, within the answer's bound
        QTest::newRow("40 KB of ASCII") << ascii << ascii.left(GGShow::kMaxChars);
        const QString emoji = "x" + repeated(QString::fromUtf8("\U0001F600"), GGShow::kMaxChars);
        QTest::newRow("cut inside a surrogate pair") << emoji << emoji.left(GGShow::kMaxChars - 1);
        const QString exact = repeated("a", GGShow::kMaxChars);
        QTest::newRow("exactly the cap") << exact << exact;
    }
    void hugeAnnouncementIsCapped() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Rig r;
        r.announcement = "ok|" + text;
        r.gg->init(440);
        QTRY_COMPARE(r.requests(), 1);
        QVERIFY(r.answered());
        QCOMPARE(r.gg->txt()->text(), shown);
        QCOMPARE(r.gg->txtLen, r.gg->scrollLength(shown));
    }

    // An announcement answer over its bound is refused as it arrives: nothing of it shows.
    void answerOverItsBound() {
        Rig r;
        r.announcement = "ok|" + repeated("abcdefghij", 500 * 1024);  // 5 MB
        r.gg->init(440);
        QTRY_COMPARE(r.requests(), 1);
        QVERIFY(r.answered());
        QCOMPARE(r.gg->txt()->text(), QString());
    }

    // One pass: from the restart position until the text has travelled past the wrap bound.
    void passLength_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("length");  // L
        QTest::addColumn<int>("restart");
        QTest::addColumn<int>("pass");  // frames per pass, one request each
        QTest::newRow("lobby, 100 ASCII characters")
            << "SelectGGShow" << 440 << repeated("abcde", 20) << 800.0 << 440 << 621;
        QTest::newRow("lobby, 50 Chinese characters")
            << "SelectGGShow" << 440 << repeated(QString::fromUtf8("公告栏通知"), 10) << 800.0 << 440 << 621;
        QTest::newRow("lobby, two characters")
            << "SelectGGShow" << 440 << QString::fromUtf8("公告") << 0.0 << 440 << 221;
        QTest::newRow("lobby, three characters") << "SelectGGShow" << 440 << "abc" << 24.0 << 440 << 233;
        QTest::newRow("sic bo, mixed with a sign outside GB2312")
            << "SelectGGShow" << 220 << QString::fromUtf8("公告: 5€") << 72.0 << 220 << 147;
        QTest::newRow("baccarat, 100 bytes")
            << "BJLGGShow" << 280 << repeated("0123456789", 10) << 126.0 << 180 << 344;
        QTest::newRow("baccarat, one character") << "BJLGGShow" << 280 << "x" << 0.0 << 180 << 281;
    }
    void passLength() {
        QFETCH(QString, variant);
        QFETCH(int, width);
        QFETCH(QString, text);
        QFETCH(double, length);
        QFETCH(int, restart);
        QFETCH(int, pass);
        Rig r(variant);
        r.announcement = "ok|" + text;
        r.gg->init(width);
        QCOMPARE(r.gg->GGLength, width);
        QTRY_COMPARE(r.requests(), 1);  // sent by init
        QTRY_COMPARE(r.gg->txt()->text(), text);
        QCOMPARE(r.gg->txtLen, length);

        // the art's start: the first wrap asks again
        QVERIFY(r.framesToWrap() > 0);
        QCOMPARE(r.x(), qreal(restart));
        QTRY_COMPARE(r.requests(), 2);
        for (int round = 1; round <= 2; ++round) {
            QCOMPARE(r.framesToWrap(), pass);
            QCOMPARE(r.x(), qreal(restart));
            QTRY_COMPARE(r.requests(), 2 + round);
        }
    }

    // x moves by 2 a frame while the pointer is away and stands while it is over the strip; the wrap
    // test runs either way.
    void pauseUnderThePointer() {
        Rig r;
        r.announcement = "ok|" + kChinese;
        r.view.show();
        r.gg->init(440);
        QTRY_COMPARE(r.gg->txt()->text(), kChinese);
        r.framesToWrap();
        r.clock.frames(10);
        QCOMPARE(r.x(), 440.0 - 20);

        r.pointerAt(QPointF(342 + 200, 57 + 18));
        QVERIFY(!r.gg->isMov);
        r.clock.frames(30);
        QCOMPARE(r.x(), 440.0 - 20);
        r.pointerAt(QPointF(342 + 300, 57 + 10));  // still over the strip
        r.clock.frames(5);
        QCOMPARE(r.x(), 440.0 - 20);

        r.pointerAt(QPointF(500, 300));
        QVERIFY(r.gg->isMov);
        r.clock.frames(5);
        QCOMPARE(r.x(), 440.0 - 30);

        // Paused far to the left, a shorter text arrives: the text jumps to the restart place and waits
        // there until the pointer leaves.
        r.clock.frames(300);
        QCOMPARE(r.x(), 440.0 - 630);
        r.pointerAt(QPointF(342 + 10, 57 + 30));
        const int asked = r.requests();
        r.announcement = "ok|abc";
        r.gg->connGG();
        QTRY_COMPARE(r.gg->txt()->text(), QString("abc"));
        r.clock.frames(1);
        QCOMPARE(r.x(), 440.0);
        r.clock.frames(20);
        QCOMPARE(r.x(), 440.0);
        QTRY_COMPARE(r.requests(), asked + 2);  // ours and the wrap's
        r.pointerAt(QPointF(900, 650));
        r.clock.frames(1);
        QCOMPARE(r.x(), 438.0);

        QDir().mkpath(LT_BINARY_DIR "/shots");
        r.gg->txt()->setText(kChinese);
        r.gg->scroller()->setX(330);  // running out on the right: the mask cuts it
        QVERIFY(!test::savePng(test::renderStage(&r.stage), "ggshow_lobby").isEmpty());
    }

    // What an answer does to the text and the scroll length.
    void answers_data() {
        QTest::addColumn<QString>("results");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("length");
        QTest::newRow("announcement") << "ok|" + kChinese << kChinese << 8.0 * 28;
        QTest::newRow("more fields are not read") << "ok|Hello there|2024"
                                                  << "Hello there" << 88.0;
        QTest::newRow("no") << "no"
                            << "Before" << 48.0;
        QTest::newRow("not ok keeps the text") << "error|Other"
                                               << "Before" << 0.0;
        QTest::newRow("ok without a text") << "ok"
                                           << "Before" << 48.0;
        QTest::newRow("empty text") << "ok|"
                                    << "" << 0.0;
        QTest::newRow("no at the start of a text is not no") << "no|x"
                                                             << "Before" << 0.0;
    }
    void answers() {
        QFETCH(QString, results);
        QFETCH(QString, text);
        QFETCH(double, length);
        Rig r;
        r.announcement = "ok|Before";
        r.gg->init(440);
        QTRY_COMPARE(r.gg->txt()->text(), QString("Before"));
        r.announcement = results;
        r.gg->connGG();
        QVERIFY(r.answered());
        QCOMPARE(r.requests(), 2);
        QCOMPARE(r.gg->txt()->text(), text);
        QCOMPARE(r.gg->txtLen, length);
    }

    // Each request reads the session as it is then; a failed request changes nothing.
    void requestFieldsAndFailures() {
        Rig r;
        r.sim.sim().addEndpoint("gameGG.jsp", [](const sim::SimRequest& q) -> sim::SimAnswer {
            return q.value("lng") == "cn" ? "ok|" + kChinese : "ok|Welcome to the tables";
        });
        r.s.root_lng = "cn";
        r.s.GAMETYPE = "11";
        r.gg->init(440);
        QTRY_COMPARE(r.gg->txt()->text(), kChinese);
        r.s.root_lng = "en";
        r.framesToWrap();
        QTRY_COMPARE(r.gg->txt()->text(), QString("Welcome to the tables"));
        const QList<sim::SimRequest> asked = r.sim.sim().received("gameGG.jsp");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked.at(0).value("lng"), QString("cn"));
        QCOMPARE(asked.at(1).value("lng"), QString("en"));
        for (const sim::SimRequest& q : asked) {
            QCOMPARE(q.value("Usid"), QString("DEMO1"));
            QCOMPARE(q.value("GameType"), QString("11"));
        }

        const double before = r.gg->txtLen;
        for (sim::Fault f : {sim::Fault::HttpStatus, sim::Fault::NoResults}) {
            r.sim.sim().setFault("gameGG.jsp", f, 500);
            r.gg->connGG();
            QVERIFY(r.answered());
            QCOMPARE(r.gg->txt()->text(), QString("Welcome to the tables"));
            QCOMPARE(r.gg->txtLen, before);
        }
    }

    // Taken off the display it stops: no frames, no requests, a late answer is dropped.
    void removalStopsEverything() {
        Rig r;
        r.gg->init(440);
        QTRY_VERIFY(!r.gg->txt()->text().isEmpty());
        r.sim.sim().setFault("gameGG.jsp", sim::Fault::Hold);
        r.gg->connGG();
        QTRY_COMPARE(r.sim.sim().heldCount(), 1);
        const int asked = r.requests();
        r.stage.root()->removeChild(r.gg.get());
        QCOMPARE(r.gg->strip(), nullptr);
        QCOMPARE(r.gg->numChildren(), 0);
        QVERIFY(r.gg->findChildren<FormRequest*>().isEmpty());  // the held one is dropped
        r.clock.frames(1000);
        QVERIFY(r.gg->findChildren<FormRequest*>().isEmpty());  // no wrap asked again
        r.sim.sim().releaseHeld();
        QVERIFY(QTest::qWaitFor([&] { return r.sim.sim().heldCount() == 0; }, 10000));
        QCOMPARE(r.requests(), asked);
    }

    // The login answer is read in the legacy code page; from the first announcement request on, every
    // answer is read as UTF-8, and the simulator writes them so.
    void firstRequestSwitchesToUtf8() {
        ModuleRegistry::add("select_tb", [](Menu& m) { return new PlaceholderScreen("select_tb", m); });
        test::ClientRig r;
        Menu* menu = r.menu;
        test::SimFixture& sim = r.sim;
        QCOMPARE(AnswerDecoding::mode(), AnswerDecoding::Mode::LegacyCodePage);

        const QString currency = QString::fromUtf8("人民币");
        sim.sim().overrideNext("login.jsp", "ok#" + currency + "#1.0.8#");
        sim.sim().openSession("DEMO2");  // the overridden answer stands in for the login
        r.type("demo2", "demo2", 1);     // Chinese
        QVERIFY(r.clickLogin());
        QTRY_COMPARE(menu->sCurrency, currency);  // GBK on the wire, read as GBK
        QTRY_VERIFY(menu->selectInfo.startsWith("ok#DEMO2#"));
        r.settle();
        QVERIFY(menu->currentModule());

        auto* gg = new SelectGGShow(*menu);
        menu->currentModule()->addChild(gg);
        gg->init(440);
        QCOMPARE(AnswerDecoding::mode(), AnswerDecoding::Mode::Utf8);  // at the request, before any answer
        QTRY_VERIFY(gg->txt()->text().startsWith(QString::fromUtf8("欢迎光临")));
        const sim::SimRequest asked = sim.sim().received("gameGG.jsp").first();
        QCOMPARE(asked.value("Usid"), QString("DEMO2"));
        QCOMPARE(asked.value("lng"), QString("cn"));

        // a later table-list answer with Chinese in it
        const QString balance = QString::fromUtf8("五千");
        sim.sim().overrideNext("select_tb_info.jsp", "ok#" + QString::fromUtf8("玩家") + "#" + balance);
        menu->connSelectInfo();
        QTRY_COMPARE(menu->selectInfo, "ok#" + QString::fromUtf8("玩家") + "#" + balance);
        QCOMPARE(sim.sim().settings().encoding, AnswerDecoding::Mode::Utf8);

        // the next pass asks in the language of the moment
        menu->root_lng = "tw";
        gg->connGG();
        QTRY_VERIFY(gg->txt()->text().startsWith(QString::fromUtf8("歡迎光臨")));
    }
};

QTEST_MAIN(TestGGShow)
#include "test_ggshow.moc"
