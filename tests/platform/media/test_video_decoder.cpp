/*
 * Tests the way from an FLV video tag body to a scaled picture. parseVideoTagHeader reads the
 * first bytes, PacketQueue holds bodies and drops back to a keyframe when it grows past its
 * bounds, VideoDecoder turns bodies into frames, and StreamDecoder queues pushed bodies for a
 * worker and hands out frames by signal. Clips have a known solid colour on each side, so pictures
 * are judged by colour rather than by exact pixels. Queue tests use tiny handmade bodies marked
 * with an id. StreamDecoder's frames arrive through the event loop, so those tests wait with a
 * time limit.
 */
#include "platform/media/flv_video.h"
#include "platform/media/packet_queue.h"
#include "platform/media/stream_decoder.h"
#include "platform/media/video_decoder.h"
#include "support/media/flv_file.h"
#include "support/media/test_clips.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace lt::media;
using lt::test::FlvTag;
using lt::test::TestClip;

namespace {

// Lossy coding and scaling shift colours a little, so an exact match would fail on good pictures.
constexpr int kTolerance = 40;
// The clips' own size, expected when a test sets no output size.
const QSize kClipSize(320, 240);

QList<FlvTag> loadTags(const TestClip& clip, QString* error) {
    return lt::test::readFlvVideo(clip.path, error);
}

// False for configuration tags and for bodies whose header cannot be read, so counting with it
// gives the number of frames to expect.
bool isPicture(const FlvTag& t) {
    const auto h = parseVideoTagHeader(t.body);
    return h && h->isPicture();
}

// The codec id is the low half of the first byte: 0x17 gives 7, with frame type 1 in the high
// half. Returns -1 when there is no first byte to read.
int codecOf(const QList<FlvTag>& tags) {
    return tags.isEmpty() || tags[0].body.isEmpty() ? -1 : (uchar(tags[0].body[0]) & 0x0f);
}

// An empty string means both sides match; otherwise the text says which half is wrong and why.
QString checkColours(const QImage& image, const TestClip& clip) {
    QString why;
    if (!lt::test::regionHasColour(image, lt::test::leftSolidRegion(image.size()), clip.left, kTolerance,
                                   &why))
        return QStringLiteral("left half: ") + why;
    if (!lt::test::regionHasColour(image, lt::test::rightSolidRegion(image.size()), clip.right, kTolerance,
                                   &why))
        return QStringLiteral("right half: ") + why;
    return {};
}

// A tag body of the given frame type and codec, marked with an id byte so it can be followed.
QByteArray avcBody(char kind, int id) {
    QByteArray b;
    switch (kind) {
    case 'K': b = QByteArray::fromHex("1701000000"); break;
    case 'I': b = QByteArray::fromHex("2701000000"); break;
    case 'C': b = QByteArray::fromHex("1700000000"); break;
    }
    b.append(char(id));
    return b;
}

}  // namespace

class TestVideoDecoder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // When initTestCase fails, QtTest runs none of the tests, so a missing clip shows up here
        // and not as a string of decoding failures.
        QVERIFY2(!lt::test::testClips().isEmpty(), "no test clips listed");
        for (const auto& c : lt::test::testClips())
            QVERIFY2(QFileInfo::exists(c.path), qPrintable(c.path + " was not made by the build"));
    }

    void tagHeader_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("codec");
        QTest::addColumn<bool>("keyframe");
        QTest::addColumn<bool>("config");
        QTest::addColumn<int>("compositionTime");
        QTest::addColumn<int>("headerSize");
        // The frame type says keyframe, but the packet holds a configuration, so isKeyframe must
        // be false. Code that jumps to keyframes depends on this.
        QTest::newRow("AVC configuration")
            << QByteArray::fromHex("1700000000014d") << true << 7 << false << true << 0 << 5;
        QTest::newRow("AVC keyframe")
            << QByteArray::fromHex("1701000028aa") << true << 7 << true << false << 40 << 5;
        // The composition time is a signed 24-bit number: ffffd8 is 0x28 below 0x1000000, which
        // makes -40.
        QTest::newRow("AVC negative composition time")
            << QByteArray::fromHex("2701ffffd8aa") << true << 7 << false << false << -40 << 5;
        // An AVC header takes five bytes and this body has four, so there is no header at all
        // rather than one with gaps.
        QTest::newRow("AVC too short")
            << QByteArray::fromHex("17010000") << false << 0 << false << false << 0 << 0;
        QTest::newRow("H.263 keyframe")
            << QByteArray::fromHex("1200") << true << 2 << true << false << 0 << 1;
        QTest::newRow("H.263 disposable")
            << QByteArray::fromHex("3200") << true << 2 << false << false << 0 << 1;
        // Frame type 4, a keyframe generated by a server, has to count as a keyframe too.
        QTest::newRow("generated keyframe")
            << QByteArray::fromHex("4400") << true << 4 << true << false << 0 << 1;
        QTest::newRow("empty") << QByteArray() << false << 0 << false << false << 0 << 0;
    }
    void tagHeader() {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        const auto h = parseVideoTagHeader(body);
        QCOMPARE(h.has_value(), valid);
        if (!valid) return;
        QTEST(h->codecId, "codec");
        QTEST(h->isKeyframe(), "keyframe");
        QTEST(h->isConfig(), "config");
        QTEST(int(h->compositionTime), "compositionTime");
        QTEST(h->headerSize, "headerSize");
    }

    // Every picture of each clip comes out at the asked size with the clip's colours and timestamps.
    void decodesClips_data() {
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QSize>("size");
        QTest::newRow("AVC to the card-table pane") << "myvideo3" << QSize(800, 480);
        QTest::newRow("AVC to the roulette pane") << "myvideo" << QSize(800, 370);
        QTest::newRow("AVC to the close-up") << "myvideo5" << QSize(320, 250);
        // An empty size asks for pictures at the size of the source.
        QTest::newRow("AVC at source size") << "myvideo2" << QSize();
        QTest::newRow("Sorenson H.263") << "flv1" << QSize(800, 480);
        QTest::newRow("screen video") << "flashsv" << QSize(160, 120);
        QTest::newRow("screen video 2") << "flashsv2" << QSize();
    }
    void decodesClips() {
        QFETCH(QString, clip);
        QFETCH(QSize, size);
        const TestClip c = lt::test::testClip(clip);
        QString error;
        const auto tags = loadTags(c, &error);
        QVERIFY2(!tags.isEmpty(), qPrintable(error));
        // Which decoders exist depends on how libavcodec was built, so a missing one skips the row
        // instead of failing it.
        if (!VideoDecoder::supportsCodec(codecOf(tags)))
            QSKIP("this libavcodec has no decoder for the clip's codec");

        VideoDecoder decoder;
        decoder.setOutputSize(size);
        QList<quint32> expected;
        std::vector<DecodedFrame> frames;
        for (const auto& t : tags) {
            if (isPicture(t)) expected.append(t.timestamp);
            // Nothing flushes the decoder after the last tag, so every picture must have come out
            // by the end of this loop. A decoder that held frames back would fail the count below.
            for (auto& f : decoder.decode(t.body, t.timestamp)) frames.push_back(std::move(f));
        }
        QCOMPARE(decoder.errorCount(), 0);
        QCOMPARE(int(frames.size()), expected.size());
        const QSize want = size.isEmpty() ? kClipSize : size;
        for (int i = 0; i < int(frames.size()); ++i) {
            QCOMPARE(frames[i].timestamp, expected[i]);
            QCOMPARE(frames[i].image.size(), want);
            const QString bad = checkColours(frames[i].image, c);
            QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("picture %1: %2").arg(i).arg(bad)));
        }
        // The moving pattern below the halves makes the pictures differ.
        const QRect moving(0, want.height() * 3 / 4, want.width(), want.height() / 4);
        // Compares the bottom quarter, rows 360 to 479 of a picture 480 high. A decoder that
        // repeated one picture would pass the colour checks but not this one.
        QVERIFY(frames.front().image.copy(moving) != frames.back().image.copy(moving));
    }

    // A steady stream reuses a few picture buffers, and never writes into a picture someone holds.
    void picturesReused() {
        const TestClip c = lt::test::testClip("myvideo3");
        QString error;
        const auto tags = loadTags(c, &error);
        QVERIFY2(tags.size() > 20, qPrintable(error));
        VideoDecoder decoder;
        decoder.setOutputSize(QSize(400, 240));
        // held keeps the first picture for the whole run, so its buffer must be left out of the
        // reuse.
        QImage held, heldCopy;
        QImage shown;  // what the display holds: the newest picture
        QSet<const uchar*> buffers;
        int pictures = 0;
        for (const auto& t : tags) {
            for (auto& f : decoder.decode(t.body, t.timestamp)) {
                ++pictures;
                if (held.isNull()) {
                    held = f.image;
                    // A deep copy is needed. A plain assignment would share the pixels, and the
                    // final comparison would then hold whatever the decoder wrote.
                    heldCopy = f.image.copy();
                }
                // constBits does not detach. The non-const bits would copy a shared image and
                // record the address of the copy.
                buffers.insert(f.image.constBits());
                // Replacing shown lets go of the previous picture, which frees its buffer for the
                // decoder to use again.
                shown = std::move(f.image);
            }
        }
        QVERIFY(pictures > 20);
        // With more than 20 pictures, a new buffer for each would give far more than five
        // addresses.
        QVERIFY2(buffers.size() <= 5, qPrintable(QString::number(buffers.size())));
        QVERIFY(held == heldCopy);
    }

    // Joining a stream between keyframes shows nothing until the next keyframe.
    void waitsForKeyframe() {
        const TestClip c = lt::test::testClip("myvideo3");
        QString error;
        const auto tags = loadTags(c, &error);
        QVERIFY2(tags.size() > 20, qPrintable(error));
        QVERIFY(parseVideoTagHeader(tags[0].body)->isConfig());
        int firstKey = -1;
        // Starts at tag 3, past the configuration at 0 and the first pictures, as if the viewer
        // had joined there.
        for (int i = 3; i < tags.size() && firstKey < 0; ++i)
            if (parseVideoTagHeader(tags[i].body)->isKeyframe()) firstKey = i;
        // Also fails if tag 3 is itself a keyframe, since the decoder would then have no picture
        // to hold back.
        QVERIFY(firstKey > 3);

        VideoDecoder decoder;
        // The configuration is supplied, so the missing keyframe is what keeps pictures from
        // coming out.
        decoder.decode(tags[0].body, tags[0].timestamp);
        std::vector<DecodedFrame> frames;
        for (int i = 3; i < tags.size(); ++i)
            for (auto& f : decoder.decode(tags[i].body, tags[i].timestamp)) frames.push_back(std::move(f));
        QCOMPARE(int(frames.size()), int(std::count_if(tags.begin() + firstKey, tags.end(), isPicture)));
        QCOMPARE(frames.front().timestamp, tags[firstKey].timestamp);
        QCOMPARE(checkColours(frames.front().image, c), QString());
    }

    // Bad input is counted and skipped; the clean clip that follows decodes correctly.
    void corruptInput_data() {
        QTest::addColumn<QList<QByteArray>>("bodies");
        QTest::addColumn<bool>("countsErrors");

        QString error;
        const auto tags = loadTags(lt::test::testClip("myvideo3"), &error);
        QVERIFY2(!tags.isEmpty(), qPrintable(error));
        // A fixed seed gives the same damaged bytes on each run, so a failure can be repeated.
        QRandomGenerator seeded(20240601);
        auto randomBytes = [&](int n) {
            QByteArray b(n, '\0');
            for (auto& ch : b) ch = char(seeded.bounded(256));
            return b;
        };

        QTest::newRow("empty body") << QList<QByteArray>{QByteArray()} << true;
        QTest::newRow("AVC header cut short") << QList<QByteArray>{QByteArray::fromHex("170100")} << true;
        QTest::newRow("unknown codec id") << QList<QByteArray>{QByteArray::fromHex("19000102")} << true;
        // Leaves out tags[0], the configuration, without which the decoder cannot read these
        // pictures.
        QTest::newRow("AVC pictures before any configuration")
            << QList<QByteArray>{tags[1].body, tags[2].body} << true;
        // The length field claims 0x7fffffff bytes while two follow, so trusting it would read far
        // past the body.
        QTest::newRow("NAL length beyond the data")
            << QList<QByteArray>{tags[0].body, QByteArray::fromHex("17010000007fffffff6588")} << true;
        QTest::newRow("unknown AVC packet type")
            << QList<QByteArray>{QByteArray::fromHex("1709000000ff")} << true;
        QTest::newRow("VP6 without its adjustment byte")
            << QList<QByteArray>{QByteArray::fromHex("14")} << true;

        // A well-formed header in front of random configuration data. The twelve good pictures
        // that follow then meet a decoder that was never set up properly.
        QList<QByteArray> garbageConfig{QByteArray::fromHex("1700000000") + randomBytes(40)};
        for (int i = 1; i < 13; ++i) garbageConfig.append(tags[i].body);
        QTest::newRow("garbage decoder configuration") << garbageConfig << true;

        QList<QByteArray> random;
        // 16 codec ids, two frame types and four lengths make 128 bodies, covering ids that no
        // codec uses.
        for (int codec = 0; codec < 16; ++codec)
            for (int type : {1, 2})
                for (int n : {1, 7, 100, 3000})
                    random.append(QByteArray(1, char(type << 4 | codec)) + randomBytes(n));
        QTest::newRow("random payloads for every codec id") << random << true;

        QList<QByteArray> flipped{tags[0].body};
        for (int i = 1; i < tags.size(); ++i) {
            QByteArray b = tags[i].body;
            // Flips up to eight bits per body, from byte 9 on, so the tag header and the four
            // bytes after it stay whole and the damage lands in the picture data. The size test
            // also keeps the argument of bounded above zero.
            for (int k = 0; k < 8 && b.size() > 9; ++k)
                b[9 + seeded.bounded(int(b.size()) - 9)] ^= char(1 << seeded.bounded(8));
            flipped.append(b);
        }
        // Damaged pictures may still decode without an error, so the row does not insist on a
        // count.
        QTest::newRow("bit flips in the pictures") << flipped << false;

        QList<QByteArray> truncated{tags[0].body};
        for (int i = 1; i < tags.size(); ++i) truncated.append(tags[i].body.left(tags[i].body.size() / 2));
        QTest::newRow("pictures cut in half") << truncated << false;
    }
    void corruptInput() {
        QFETCH(QList<QByteArray>, bodies);
        QFETCH(bool, countsErrors);
        VideoDecoder decoder;
        decoder.setOutputSize(QSize(200, 150));
        quint32 ts = 0;
        for (const auto& b : bodies) {
            // A picture that does come out of bad input must still have the size that was asked
            // for.
            for (const auto& f : decoder.decode(b, ts)) QCOMPARE(f.image.size(), QSize(200, 150));
            ts += 40;
        }
        if (countsErrors) QVERIFY(decoder.errorCount() > 0);

        const TestClip c = lt::test::testClip("myvideo3");
        QString error;
        const auto tags = loadTags(c, &error);
        std::vector<DecodedFrame> frames;
        // The same decoder goes on with the clean clip, whose first tag is a configuration. This
        // shows that bad input leaves no lasting damage.
        for (const auto& t : tags)
            for (auto& f : decoder.decode(t.body, t.timestamp)) frames.push_back(std::move(f));
        QVERIFY(!frames.empty());
        // Judging the last picture leaves the decoder the rest of the clip to recover in.
        QCOMPARE(frames.back().timestamp, tags.back().timestamp);
        QCOMPARE(checkColours(frames.back().image, c), QString());
    }

    // Packets are tokens: K keyframe, I inter, C configuration, each with an id; "!" catches up.
    void packetQueue_data() {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("rejected");
        QTest::addColumn<bool>("waiting");
        // The newest keyframe is already first, so there is nothing to skip.
        QTest::newRow("keyframe at the head stays") << 10 << "K1 I2 I3 !"
                                                    << "K1 I2 I3"
                                                    << "" << false;
        // K2 and I3 go, but C1 stays because K4 cannot be decoded without it.
        QTest::newRow("jumps to the newest keyframe") << 10 << "C1 K2 I3 K4 I5 !"
                                                      << "C1 K4 I5"
                                                      << "" << false;
        QTest::newRow("keeps the newest configuration before it") << 10 << "C1 K2 I3 C4 K5 I6 !"
                                                                  << "C4 K5 I6"
                                                                  << "" << false;
        QTest::newRow("configuration after the keyframe stays") << 10 << "C1 K2 I3 K4 C5 I6 !"
                                                                << "C1 K4 C5 I6"
                                                                << "" << false;
        // Catching up drops I2 and I3 and makes the queue wait. I4 is then refused, since it
        // builds on a picture that is gone, and K5 ends the wait.
        QTest::newRow("no keyframe queued waits for one") << 10 << "C1 I2 I3 ! I4 K5 I6"
                                                          << "C1 K5 I6"
                                                          << "I4" << false;
        QTest::newRow("only configuration queued") << 10 << "C1 !"
                                                   << "C1"
                                                   << "" << false;
        QTest::newRow("nothing queued") << 10 << "!"
                                        << ""
                                        << "" << false;
        // I5 would be the fifth packet with room for four, so the queue jumps to K4 just as if
        // asked to.
        QTest::newRow("over capacity catches up by itself") << 4 << "K1 I2 I3 K4 I5"
                                                            << "K4 I5"
                                                            << "" << false;
        // I4 is one too many, and starting from K2 frees nothing, so all pictures go and C1 stays.
        // push still reports I4 as taken; I5 and I6 are refused while the queue waits.
        QTest::newRow("over capacity after the keyframe drops all") << 3 << "C1 K2 I3 I4 I5 I6"
                                                                    << "C1"
                                                                    << "I5 I6" << true;
        // G3 serves as a keyframe to jump to, so K1 and D2 go.
        QTest::newRow("disposable and generated frames") << 10 << "K1 D2 G3 D4 !"
                                                         << "G3 D4"
                                                         << "" << false;
    }
    void packetQueue() {
        QFETCH(int, capacity);
        QFETCH(QString, ops);
        PacketQueue q(capacity);
        QStringList rejected;
        for (const QString& op : ops.split(u' ', Qt::SkipEmptyParts)) {
            if (op == u"!") {
                q.catchUpToKeyframe();
                continue;
            }
            const int id = op.mid(1).toInt();
            QByteArray body;
            switch (op[0].toLatin1()) {
            case 'D':
                body = QByteArray::fromHex("32");
                body.append(char(id));
                break;  // disposable H.263
            case 'G':
                body = QByteArray::fromHex("42");
                body.append(char(id));
                break;  // generated keyframe
            default: body = avcBody(op[0].toLatin1(), id);
            }
            // The id doubles as the timestamp, which is how a popped packet is matched to its
            // token.
            if (!q.push(body, quint32(id))) rejected.append(op);
        }
        QStringList left;
        // Read before the queue is emptied, so that popping cannot change the answer.
        const bool waiting = q.waitingForKeyframe();
        while (auto p = q.pop()) {
            const auto h = parseVideoTagHeader(p->body);
            // Rebuilds the letter from the body's header. Configuration is tested first, because
            // it has codec 7 and is no keyframe, and would otherwise come out as 'I'.
            const char kind = h->isConfig()     ? 'C'
                              : h->codecId == 7 ? (h->isKeyframe() ? 'K' : 'I')
                              : h->isKeyframe() ? 'G'
                                                : 'D';
            left.append(QString(QChar(kind)) + QString::number(p->timestamp));
        }
        QTEST(left.join(u' '), "remaining");
        QTEST(rejected.join(u' '), "rejected");
        QTEST(waiting, "waiting");
    }

    // Byte bound: "K1:400" is keyframe 1 of 400 bytes. Past the bound the queue catches up to the
    // newest keyframe, and drops everything when even that does not fit.
    void packetQueueByteBound_data() {
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<QString>("ops");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<bool>("waiting");
        // The three add up to exactly 1000, so reaching the bound is still allowed.
        QTest::newRow("under the bound nothing goes") << 1000 << "K1:400 I2:300 I3:300"
                                                      << "K1 I2 I3" << false;
        // I4 would make 1100 bytes; starting from K3 leaves 400.
        QTest::newRow("over it: from the newest keyframe") << 1000 << "K1:400 I2:300 K3:200 I4:200"
                                                           << "K3 I4" << false;
        QTest::newRow("configuration kept with the keyframe") << 1000 << "C1:50 K2:400 I3:300 K4:400 I5:300"
                                                              << "C1 K4 I5" << false;
        // K2 alone is over the bound and goes at once. I3 is refused while the queue waits, and K4
        // starts it again.
        QTest::newRow("one keyframe larger than the bound") << 1000 << "C1:50 K2:2000 I3:10 K4:100"
                                                            << "C1 K4" << false;
        QTest::newRow("heavy keyframes, one at a time") << 1000 << "K1:900 K2:900 K3:900"
                                                        << "K3" << false;
        // The total of 1200 is too much, and K1 is already the newest keyframe, so skipping to it
        // frees nothing and everything is dropped.
        QTest::newRow("keyframe and pictures past it") << 1000 << "K1:600 I2:300 I3:300"
                                                       << "" << true;
    }
    void packetQueueByteBound() {
        QFETCH(int, maxBytes);
        QFETCH(QString, ops);
        // Room for 250 packets, far more than a row pushes, so the byte bound decides alone.
        PacketQueue q(250, maxBytes);
        qint64 peak = 0;
        for (const QString& op : ops.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = op.split(u':');
            const int id = parts[0].mid(1).toInt();
            QByteArray body = avcBody(op[0].toLatin1(), id);
            // The number in the token is the size of the whole body: "K1:400" is 6 bytes of header
            // and id plus 394 of padding.
            body.append(QByteArray(qMax(0, parts.value(1).toInt() - int(body.size())), char(0)));
            q.push(body, quint32(id));
            // Holds after each push, even when a single body is larger than the bound.
            QVERIFY(q.bytes() <= maxBytes);
            peak = qMax(peak, q.bytes());
        }
        QStringList left;
        qint64 sum = 0;
        const bool waiting = q.waitingForKeyframe();
        const qint64 counted = q.bytes();
        while (auto p = q.pop()) {
            const auto h = parseVideoTagHeader(p->body);
            sum += p->body.size();
            left.append(QString(QChar(h->isConfig()     ? 'C'
                                      : h->isKeyframe() ? 'K'
                                                        : 'I')) +
                        QString::number(p->timestamp));
        }
        // The running byte count must match what is really queued. If it drifted, the bound would
        // act too early or too late.
        QCOMPARE(counted, sum);
        QCOMPARE(q.bytes(), 0);
        QTEST(left.join(u' '), "remaining");
        QTEST(waiting, "waiting");
    }

    // Keyframes of 4 MB pushed faster than they decode: the decoder's queue keeps to its bound.
    void heavyKeyframesKeepToTheByteBound() {
        StreamDecoder sd;
        // Room for two bodies of just over 4 MB but not for a third, so the bound is put to the
        // test however fast the worker takes them.
        constexpr qint64 bound = 9 * 1024 * 1024;
        sd.setQueueMaxBytes(bound);
        QByteArray body = avcBody('K', 1);
        // The filler is no real picture and no configuration is sent. The test looks at queue
        // sizes and not at frames.
        body.append(QByteArray(4 * 1024 * 1024, char(0x55)));
        for (int i = 0; i < 40; ++i) {
            sd.push(body, quint32(i * 40));
            QVERIFY(sd.queuedBytes() <= bound);
        }
        QVERIFY(sd.peakQueuedBytes() <= bound);
        // Shows that bodies really were queued; a decoder that refused them all would keep to the
        // bound too.
        QVERIFY(sd.peakQueuedBytes() >= body.size());
    }

    void streamDeliversScaledFrames() {
        const TestClip c = lt::test::testClip("myvideo3");
        QString error;
        const auto tags = loadTags(c, &error);
        QVERIFY2(!tags.isEmpty(), qPrintable(error));
        StreamDecoder sd;
        sd.setOutputSize(QSize(400, 300));
        QList<QImage> images;
        QList<quint32> stamps;
        // With this as context, frames emitted on the worker are handled in the test's thread
        // while it waits below, so the lists need no lock.
        connect(&sd, &StreamDecoder::frameReady, this, [&](const QImage& img, quint32 ts, quint64 gen) {
            QCOMPARE(gen, sd.generation());
            images.append(img);
            stamps.append(ts);
        });
        for (const auto& t : tags) sd.push(t.body, t.timestamp);
        // Waits for the last timestamp and not for a number of frames, so the test does not depend
        // on each picture being delivered.
        QTRY_VERIFY_WITH_TIMEOUT(!stamps.isEmpty() && stamps.last() == tags.last().timestamp, 20000);
        for (int i = 1; i < stamps.size(); ++i) QVERIFY(stamps[i] > stamps[i - 1]);
        for (const auto& img : images) QCOMPARE(img.size(), QSize(400, 300));
        QCOMPARE(checkColours(images.last(), c), QString());
    }

    // Pictures of the stream before a reset never arrive after it, however far decoding had got. The
    // new stream's pictures are large, so they are slower to come than an old one still on its way.
    void olderGenerationNeverDelivered() {
        const TestClip before = lt::test::testClip("myvideo3");
        const TestClip after = lt::test::testClip("myvideo2");
        QString error;
        const auto tagsBefore = loadTags(before, &error);
        const auto tagsAfter = loadTags(after, &error);
        QVERIFY2(!tagsBefore.isEmpty() && !tagsAfter.isEmpty(), qPrintable(error));

        StreamDecoder sd;
        // A large capacity lets the old stream pile up, so that there is work left over when the
        // reset comes.
        sd.setQueueCapacity(1000);
        sd.setOutputSize(QSize(160, 120));
        bool resetDone = false;
        quint64 newGeneration = 0;
        int framesBefore = 0;
        int staleAfterReset = 0;
        QList<quint32> stampsAfter;
        QImage lastAfter;
        connect(&sd, &StreamDecoder::frameReady, this, [&](const QImage& img, quint32 ts, quint64 gen) {
            if (!resetDone) {
                ++framesBefore;
                return;
            }
            // Two signs of an old picture: its generation, and a size other than the one set just
            // before the reset.
            if (gen != newGeneration || img.size() != QSize(1920, 1080)) ++staleAfterReset;
            stampsAfter.append(ts);
            lastAfter = img;
        });
        // Each round adds 10000 ms, so timestamps keep rising when the clip repeats; round 3
        // starts 30000 ms later.
        for (int round = 0; round < 5; ++round)
            for (const auto& t : tagsBefore) sd.push(t.body, t.timestamp + quint32(round) * 10000);
        const quint64 oldGeneration = sd.generation();
        // Reset while the worker is in the middle of the old stream, with a picture on its way.
        QDeadlineTimer deadline(20000);
        // Returns to the test as soon as a first picture has been delivered, with the rest of the
        // old stream still to come.
        while (framesBefore == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        QVERIFY(framesBefore > 0);

        sd.setOutputSize(QSize(1920, 1080));
        // No events are handled between this call and resetDone, so the frame handler cannot run
        // with one of the two values updated and the other not.
        newGeneration = sd.reset();
        resetDone = true;
        QVERIFY(newGeneration != oldGeneration);
        // The reset must empty the queue itself; packets left there would be decoded ahead of the
        // new stream.
        QCOMPARE(sd.queuedPackets(), 0);
        for (const auto& t : tagsAfter) sd.push(t.body, t.timestamp);
        QTRY_VERIFY_WITH_TIMEOUT(!stampsAfter.isEmpty() && stampsAfter.last() == tagsAfter.last().timestamp,
                                 20000);
        QCOMPARE(staleAfterReset, 0);
        QCOMPARE(checkColours(lastAfter, after), QString());

        // Destroyed with work queued: the worker stops without delivering or hanging.
        for (const auto& t : tagsBefore) sd.push(t.body, t.timestamp);
    }

    // A queue far smaller than the input stays bounded and still ends on the newest picture.
    void boundedQueueCatchesUp() {
        const TestClip c = lt::test::testClip("myvideo1");
        QString error;
        const auto tags = loadTags(c, &error);
        QVERIFY2(!tags.isEmpty(), qPrintable(error));
        StreamDecoder sd;
        // Small on purpose: four rounds are pushed without waiting for the worker, so the queue
        // has to skip.
        sd.setQueueCapacity(6);
        sd.setOutputSize(QSize(320, 250));
        QList<quint32> stamps;
        QImage last;
        connect(&sd, &StreamDecoder::frameReady, this, [&](const QImage& img, quint32 ts, quint64) {
            stamps.append(ts);
            last = img;
        });
        quint32 lastStamp = 0;
        for (int round = 0; round < 4; ++round) {
            for (const auto& t : tags) {
                lastStamp = t.timestamp + quint32(round) * 10000;
                sd.push(t.body, lastStamp);
                // Checked after each push, since a check at the end would miss a queue that grew
                // and was then worked off.
                QVERIFY(sd.queuedPackets() <= 6);
            }
        }
        QTRY_VERIFY_WITH_TIMEOUT(!stamps.isEmpty() && stamps.last() == lastStamp, 20000);
        // Skipping may leave gaps, but timestamps must neither repeat nor go back.
        for (int i = 1; i < stamps.size(); ++i) QVERIFY(stamps[i] > stamps[i - 1]);
        QCOMPARE(checkColours(last, c), QString());
    }
};

// QImage works without a window system, so a plain core application is enough and the tests run
// without a display.
QTEST_GUILESS_MAIN(TestVideoDecoder)
#include "test_video_decoder.moc"
