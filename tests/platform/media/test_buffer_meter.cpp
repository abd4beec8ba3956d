/*
 * Feeds BufferMeter picture timestamps and clock times, and checks when it reports Full and Empty
 * and how it jumps ahead when too much is buffered. All times are passed in as numbers, so no real
 * clock is involved. The events rows play a script step by step on one meter and compare after
 * each step; catchUp sends a burst at time 0 and follows position and buffer length across the
 * jump.
 */
#include "platform/media/buffer_meter.h"

#include <QtTest>

using lt::media::BufferMeter;

namespace {

// Keeps the order of the events, so "EF" and "FE" stay different results.
QString eventText(const BufferMeter::Events& events) {
    QString s;
    for (auto e : events) s += e == BufferMeter::Event::Full ? u'F' : u'E';
    return s;
}

}  // namespace

class TestBufferMeter : public QObject {
    Q_OBJECT
private slots:
    // A script of steps: "k0@0" keyframe with timestamp 0 arriving at 0 ms, "40@40" another picture,
    // "a120" the clock at 120 ms, "r" a new stream; "=F", "=E", "=EF" the events a step must report
    // (a step without "=" reports none).
    void events_data() {
        QTest::addColumn<double>("bufferTime");
        QTest::addColumn<QString>("script");
        // The newest picture counts as lasting one 40 ms step. At 40 the media covers 80 ms, at 80
        // it covers 120 and passes the 100 asked for.
        QTest::newRow("full once the buffer time is buffered") << 0.1 << "k0@0 40@40 80@80=F";
        QTest::newRow("zero buffer time: full once a picture lasts") << 0.0 << "k0@0 40@40=F";
        QTest::newRow("runs dry, then refills")
            << 0.1 << "k0@0 40@0 80@0=F a119 a120=E 120@130 160@130 200@130=F";
        // Playing starts at 40 ms with 80 ms of media and runs dry at 120. The picture at 130
        // therefore reports Empty first, then Full.
        QTest::newRow("dry and refilled in one step") << 0.0 << "k0@0 40@40=F 80@130=EF";
        // 4294967280 + 40 passes 2^32 and becomes 24. Four pictures make 160 ms, started at 80, so
        // the end comes at 240.
        QTest::newRow("timestamps wrap around 32 bits")
            << 0.1 << "k4294967200@0 4294967240@40 4294967280@80=F 24@120 a239 a240=E";
        QTest::newRow("an older timestamp does not extend the buffer")
            << 0.1 << "k0@0 40@40 80@80=F 20@90 a199 a200=E";
        QTest::newRow("a new stream buffers afresh")
            << 0.1 << "k0@0 40@40 80@80=F r 5000@100 5040@140 5080@180=F";
        QTest::newRow("without reset a jump is just more media")
            << 0.1 << "k0@0 40@40 80@80=F 5000@100 5040@140 a4000";

        QString steady = "k0@0 40@40 80@80=F";
        // Playing starts at 80 ms and the media ends at 2040, so it runs dry at 2120.
        for (int t = 120; t <= 2000; t += 40) steady += QStringLiteral(" %1@%1").arg(t);
        QTest::newRow("a steady live stream stays full") << 0.1 << steady + " a2119 a2120=E";
    }
    void events() {
        QFETCH(double, bufferTime);
        QFETCH(QString, script);
        BufferMeter m;
        m.setBufferTime(bufferTime);
        for (const QString& step : script.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = step.split(u'=');
            QString op = parts[0];
            // Empty without "=", so an event nobody asked for fails at that very step.
            const QString want = parts.size() > 1 ? parts[1] : QString();
            BufferMeter::Events got;
            if (op == u"r") {
                m.reset();
            } else if (op.startsWith(u'a')) {
                got = m.advance(op.mid(1).toLongLong());
            } else {
                const bool key = op.startsWith(u'k');
                if (key) op.remove(0, 1);
                const QStringList tn = op.split(u'@');
                got = m.onMedia(tn[0].toUInt(), key, tn[1].toLongLong());
            }
            QVERIFY2(eventText(got) == want,
                     qPrintable(QStringLiteral("step %1 gave \"%2\"").arg(step, eventText(got))));
        }
    }

    // Pictures every 40 ms, all arriving at once; a keyframe every keyEvery pictures.
    void catchUp_data() {
        QTest::addColumn<double>("maxTime");
        QTest::addColumn<int>("keyEvery");
        QTest::addColumn<int>("pictures");
        QTest::addColumn<bool>("needed");
        QTest::newRow("over the maximum") << 0.3 << 12 << 26 << true;
        // The one keyframe is the first picture, already at the playing position, so there is
        // nowhere to jump.
        QTest::newRow("over the maximum, no keyframe ahead") << 0.3 << 100 << 26 << false;
        QTest::newRow("under the maximum") << 2.0 << 12 << 26 << false;
        QTest::newRow("no maximum") << 0.0 << 12 << 26 << false;
    }
    void catchUp() {
        QFETCH(double, maxTime);
        QFETCH(int, keyEvery);
        QFETCH(int, pictures);
        BufferMeter m;
        m.setBufferTime(0.1);
        m.setMaxBufferTime(maxTime);
        for (int i = 0; i < pictures; ++i) m.onMedia(quint32(i * 40), i % keyEvery == 0, 0);
        QVERIFY(m.isPlaying());
        const qint64 end = pictures * 40;  // the last picture lasts one step
        QCOMPARE(m.bufferLength(0), end / 1000.0);
        QTEST(m.needsCatchUp(0), "needed");
        if (!m.needsCatchUp(0)) return;
        // For 26 pictures and a keyframe every 12, this is 25 / 12 * 12 * 40 = 960 ms. Of 1040 ms,
        // 80 remain, below the 300 ms maximum.
        const qint64 newestKey = qint64((pictures - 1) / keyEvery) * keyEvery * 40;
        QCOMPARE(m.catchUp(0), newestKey);
        QCOMPARE(m.position(0), newestKey);
        QCOMPARE(m.bufferLength(0), (end - newestKey) / 1000.0);
        QVERIFY(!m.needsCatchUp(0));
        // With nothing to skip, the answer is -1 and no position.
        QCOMPARE(m.catchUp(0), qint64(-1));
        // The clock runs on from the keyframe.
        QCOMPARE(m.position(30), newestKey + 30);
    }
};

QTEST_GUILESS_MAIN(TestBufferMeter)
#include "test_buffer_meter.moc"
