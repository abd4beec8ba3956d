#include "platform/rtmp/amf0.h"
#include "platform/rtmp/protocol.h"

#include <QDateTime>
#include <QTest>
#include <cmath>
#include <limits>
#include <vector>

using lt::rtmp::Amf0Reader;
using lt::rtmp::AmfList;
using lt::rtmp::AmfValue;

Q_DECLARE_METATYPE(AmfList)

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

AmfValue nested(int depth) {
    AmfValue v = AmfValue::null();
    for (int i = 0; i < depth; ++i) {
        AmfValue o = AmfValue::object();
        o.append(QStringLiteral("n"), v);
        v = o;
    }
    return v;
}

// The bytes in a heap block of exactly their size, so that a read past the end is caught.
struct Exact {
    explicit Exact(const QByteArray& b) : bytes(b.begin(), b.end()) {}
    QByteArrayView view() const { return QByteArrayView(bytes.data(), qsizetype(bytes.size())); }
    std::vector<char> bytes;
};

}  // namespace

class TestRtmpAmf0 : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void wireForm_data();
    void wireForm();
    void malformed_data();
    void malformed();
    void everyTruncationFails();
    void variants();
    void sharedObjectMessages();
    void sharedObjectMalformed_data();
    void sharedObjectMalformed();
    void stringCap_data();
    void stringCap();
};

void TestRtmpAmf0::roundTrip_data() {
    QTest::addColumn<AmfValue>("value");
    QTest::newRow("zero") << AmfValue(0.0);
    QTest::newRow("negative fraction") << AmfValue(-1234.5625);
    QTest::newRow("huge") << AmfValue(1.7e308);
    QTest::newRow("infinity") << AmfValue(std::numeric_limits<double>::infinity());
    QTest::newRow("nan") << AmfValue(std::nan(""));
    QTest::newRow("true") << AmfValue(true);
    QTest::newRow("false") << AmfValue(false);
    QTest::newRow("empty string") << AmfValue(QString());
    QTest::newRow("utf-8 string") << AmfValue(QStringLiteral("连接成功！ Connection Success!!"));
    QTest::newRow("string of 65535 bytes") << AmfValue(QString(65535, QLatin1Char('a')));
    QTest::newRow("long string") << AmfValue(QString(70000, QLatin1Char('b')));
    QTest::newRow("null") << AmfValue::null();
    QTest::newRow("undefined") << AmfValue();
    QTest::newRow("date") << AmfValue::date(1700000000123.0, -480);
    QTest::newRow("empty object") << AmfValue::object();
    AmfValue info = AmfValue::object();
    info.append(QStringLiteral("level"), "status");
    info.append(QStringLiteral("code"), "NetConnection.Connect.Success");
    info.append(QStringLiteral("objectEncoding"), 0.0);
    info.append(QStringLiteral("data"), AmfValue::ecmaArray({{QStringLiteral("version"), "3,5,7"}}));
    QTest::newRow("object with nested ECMA array") << info;
    QTest::newRow("ECMA array keeps its order") << AmfValue::ecmaArray({{QStringLiteral("width"), 800.0},
                                                                        {QStringLiteral("height"), 480.0},
                                                                        {QStringLiteral("duration"), 0.0}});
    QTest::newRow("strict array of mixed values")
        << AmfValue::strictArray({AmfValue(1.0), AmfValue("two"), AmfValue::null(), AmfValue(),
                                  AmfValue::strictArray({AmfValue(false)})});
    QTest::newRow("nesting at the limit") << nested(Amf0Reader::DefaultMaxDepth);
}

void TestRtmpAmf0::roundTrip() {
    QFETCH(AmfValue, value);
    const QByteArray bytes = lt::rtmp::encodeAmf0({value});
    const Exact exact(bytes);
    Amf0Reader r(exact.view());
    AmfValue back;
    QVERIFY2(r.read(back), qPrintable(r.error()));
    QVERIFY(r.atEnd());
    QVERIFY(back == value);
    QCOMPARE(back.type(), value.type());
    QCOMPARE(lt::rtmp::encodeAmf0({back}), bytes);
}

void TestRtmpAmf0::wireForm_data() {
    // Encodings as the AMF0 format defines them.
    QTest::addColumn<AmfValue>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("number 1") << AmfValue(1.0) << hex("003ff0000000000000");
    QTest::newRow("true") << AmfValue(true) << hex("0101");
    QTest::newRow("string") << AmfValue("play") << hex("020004706c6179");
    QTest::newRow("null") << AmfValue::null() << hex("05");
    QTest::newRow("undefined") << AmfValue() << hex("06");
    QTest::newRow("object") << AmfValue::object({{QStringLiteral("a"), 1.0}})
                            << hex("03000161003ff0000000000000000009");
    QTest::newRow("ECMA array") << AmfValue::ecmaArray({{QStringLiteral("a"), true}})
                                << hex("08000000010001610101000009");
    QTest::newRow("strict array") << AmfValue::strictArray({AmfValue::null(), AmfValue(false)})
                                  << hex("0a00000002050100");
    QTest::newRow("date") << AmfValue::date(0.0, 60) << hex("0b0000000000000000003c");
    QTest::newRow("long string") << AmfValue(QString(65536, QLatin1Char('z')))
                                 << hex("0c00010000") + QByteArray(65536, 'z');
}

void TestRtmpAmf0::wireForm() {
    QFETCH(AmfValue, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(lt::rtmp::encodeAmf0({value}).toHex(), bytes.toHex());
    AmfList back;
    QVERIFY(lt::rtmp::decodeAmf0(bytes, back));
    QCOMPARE(back.size(), 1);
    QVERIFY(back[0] == value);
}

void TestRtmpAmf0::malformed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("number cut") << hex("003ff000");
    QTest::newRow("boolean without its byte") << hex("01");
    QTest::newRow("string length cut") << hex("0200");
    QTest::newRow("string longer than input") << hex("0200ff6162");
    QTest::newRow("long string of 4 GB") << hex("0cffffffff6162");
    QTest::newRow("object without end") << hex("030001610101");
    QTest::newRow("object cut in a name") << hex("03000561");
    QTest::newRow("empty name without end marker") << hex("03000005");
    QTest::newRow("object end alone") << hex("09");
    QTest::newRow("ECMA array without end") << hex("08000000010001610101");
    QTest::newRow("ECMA array count cut") << hex("080000");
    QTest::newRow("strict array count beyond input") << hex("0affffffff05");
    QTest::newRow("strict array cut") << hex("0a000000030505");
    QTest::newRow("date cut") << hex("0b00000000000000");
    QTest::newRow("reference") << hex("070001");
    QTest::newRow("movie clip") << hex("04");
    QTest::newRow("record set") << hex("0e");
    QTest::newRow("xml document") << hex("0f0000000161");
    QTest::newRow("typed object") << hex("100001410000000009");
    QTest::newRow("switch to AMF3") << hex("1106");
    QTest::newRow("unknown marker") << hex("ff");
    QByteArray deep;
    for (int i = 0; i <= Amf0Reader::DefaultMaxDepth + 1; ++i) deep += hex("0300016e");
    deep += hex("05");
    QTest::newRow("nesting beyond the limit") << deep;
    QByteArray deepArrays(100000, '\x0a');
    QTest::newRow("strict arrays nested without end") << deepArrays;
    QByteArray manyNulls = hex("0a00010001") + QByteArray(0x10001, '\x05');
    QTest::newRow("more values than allowed") << manyNulls;
}

void TestRtmpAmf0::malformed() {
    QFETCH(QByteArray, bytes);
    const Exact exact(bytes);
    Amf0Reader r(exact.view());
    AmfValue v("untouched");
    QVERIFY(!r.read(v));
    QVERIFY(!r.error().isEmpty());
    QCOMPARE(r.position(), 0);
    QVERIFY(v == AmfValue("untouched"));
    AmfList list;
    if (!bytes.isEmpty())  // no values at all is a valid, empty list
        QVERIFY(!lt::rtmp::decodeAmf0(exact.view(), list));
}

void TestRtmpAmf0::everyTruncationFails() {
    // A command as servers send it; every proper prefix of it must be refused, within its bounds.
    AmfValue info = AmfValue::object();
    info.append(QStringLiteral("level"), "status");
    info.append(QStringLiteral("code"), "NetStream.Play.Start");
    info.append(QStringLiteral("meta"), AmfValue::ecmaArray({{QStringLiteral("w"), 320.0}}));
    info.append(QStringLiteral("list"), AmfValue::strictArray({AmfValue(1.0), AmfValue::date(5.0)}));
    const QByteArray whole =
        lt::rtmp::encodeAmf0({AmfValue("onStatus"), AmfValue(0.0), AmfValue::null(), info});
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const Exact exact(whole.first(n));
        AmfList out;
        // A prefix may end between two values; then it is a shorter valid list, never the whole.
        if (lt::rtmp::decodeAmf0(exact.view(), out))
            QVERIFY2(out.size() < 4, qPrintable(QStringLiteral("prefix %1").arg(n)));
    }
    AmfList out;
    QVERIFY(lt::rtmp::decodeAmf0(whole, out));
    QCOMPARE(out.size(), 4);
}

void TestRtmpAmf0::variants() {
    // What the card channel passes to connect, and how server values reach the application.
    const QVariantList args{
        QStringLiteral("tmpuser"),           5,          true,
        QVariant::fromValue(nullptr),        QVariant(), QVariantMap{{QStringLiteral("k"), 2.5}},
        QVariantList{1, QStringLiteral("x")}};
    const AmfList values = lt::rtmp::fromVariantList(args);
    QCOMPARE(values[0].type(), AmfValue::Type::String);
    QCOMPARE(values[1].type(), AmfValue::Type::Number);
    QCOMPARE(values[2].type(), AmfValue::Type::Boolean);
    QCOMPARE(values[3].type(), AmfValue::Type::Null);
    QCOMPARE(values[4].type(), AmfValue::Type::Undefined);
    QCOMPARE(values[5].type(), AmfValue::Type::Object);
    QCOMPARE(values[6].type(), AmfValue::Type::StrictArray);
    const QVariantList back = lt::rtmp::toVariantList(values);
    QCOMPARE(back[0].toString(), QStringLiteral("tmpuser"));
    QCOMPARE(back[1].toDouble(), 5.0);
    QCOMPARE(back[2].toBool(), true);
    QCOMPARE(back[3].typeId(), int(QMetaType::Nullptr));
    QVERIFY(!back[4].isValid());
    QCOMPARE(back[5].toMap().value(QStringLiteral("k")).toDouble(), 2.5);
    QCOMPARE(back[6].toList().size(), 2);
    QCOMPARE(AmfValue::date(86400000.0).toVariant().toDateTime(),
             QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
}

void TestRtmpAmf0::sharedObjectMessages() {
    using namespace lt::rtmp;
    SharedObjectMessage m{QStringLiteral("users_so"), 7, false, {}};
    m.events.append({SharedObjectEventType::UseSuccess, {}, {}, {}});
    m.events.append({SharedObjectEventType::Clear, {}, {}, {}});
    m.events.append({SharedObjectEventType::Change, QStringLiteral("k"), AmfValue(3.0), {}});
    m.events.append({SharedObjectEventType::Remove, QStringLiteral("gone"), {}, {}});
    m.events.append({SharedObjectEventType::Status,
                     QStringLiteral("SharedObject.BadPersistence"),
                     AmfValue("error"),
                     {}});
    m.events.append({SharedObjectEventType::SendMessage,
                     QStringLiteral("msgFromSrvr"),
                     {},
                     {AmfValue("03-112-08-205-")}});
    const auto back = decodeSharedObject(encodeSharedObject(m));
    QVERIFY(back);
    QCOMPARE(back->name, m.name);
    QCOMPARE(back->version, 7u);
    QCOMPARE(back->events.size(), m.events.size());
    for (int i = 0; i < m.events.size(); ++i) {
        QCOMPARE(int(back->events[i].type), int(m.events[i].type));
        QCOMPARE(back->events[i].name, m.events[i].name);
        QVERIFY(back->events[i].value == m.events[i].value);
        QVERIFY(back->events[i].args == m.events[i].args);
    }

    // One change event may carry several pairs.
    QByteArray pairs;
    {
        Amf0Writer w;
        w.writeShortString(QStringLiteral("a"));
        w.write(AmfValue(1.0));
        w.writeShortString(QStringLiteral("b"));
        w.write(AmfValue("two"));
        pairs = w.data();
    }
    Amf0Writer head;
    head.writeShortString(QStringLiteral("so"));
    head.writeU32(1);
    head.writeU32(0);
    head.writeU32(0);
    head.writeU8(quint8(SharedObjectEventType::Change));
    head.writeU32(quint32(pairs.size()));
    const auto two = decodeSharedObject(head.data() + pairs);
    QVERIFY(two);
    QCOMPARE(two->events.size(), 2);
    QCOMPARE(two->events[1].name, QStringLiteral("b"));
    QVERIFY(two->events[1].value == AmfValue("two"));
}

void TestRtmpAmf0::sharedObjectMalformed_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray header = hex("0002736f000000010000000000000000");
    QTest::newRow("header cut") << hex("0002736f0000");
    QTest::newRow("event length beyond message") << header + hex("0600000010") + hex("0200");
    QTest::newRow("event header cut") << header + hex("0600");
    QTest::newRow("send message without a method name") << header + hex("060000000105");
    QTest::newRow("send message with a bad argument") << header + hex("060000000702000166020009");
    QTest::newRow("change with a value cut") << header + hex("0400000005000161003f");
    QTest::newRow("status with one string") << header + hex("07000000030001") + hex("61");
}

void TestRtmpAmf0::sharedObjectMalformed() {
    QFETCH(QByteArray, bytes);
    const Exact exact(bytes);
    QString error;
    QVERIFY(!lt::rtmp::decodeSharedObject(exact.view(), &error));
    QVERIFY(!error.isEmpty());
}

// A string over the caller's cap is refused before it is converted: the reader fails without moving,
// and a shared-object message leaves out the events holding one and reads on.
void TestRtmpAmf0::stringCap_data() {
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the cap") << 64 << false;
    QTest::newRow("one over") << 65 << true;
    QTest::newRow("long string") << 8 * 1024 * 1024 << true;
}

void TestRtmpAmf0::stringCap() {
    using namespace lt::rtmp;
    QFETCH(int, bytes);
    QFETCH(bool, refused);
    const QString text(bytes, QLatin1Char('1'));
    const QByteArray one = encodeAmf0({AmfValue(text)});
    Amf0Reader r(one);
    r.setMaxStringBytes(64);
    AmfValue v;
    QCOMPARE(r.read(v), !refused);
    QCOMPARE(r.isRefused(), refused);
    QCOMPARE(r.position(), refused ? 0 : one.size());

    SharedObjectMessage m{QStringLiteral("so"), 1, false, {}};
    m.events.append({SharedObjectEventType::SendMessage, QStringLiteral("f"), {}, {AmfValue("before")}});
    m.events.append({SharedObjectEventType::SendMessage, QStringLiteral("f"), {}, {AmfValue(text)}});
    m.events.append({SharedObjectEventType::Change, QStringLiteral("k"), AmfValue(text), {}});
    m.events.append({SharedObjectEventType::SendMessage, QStringLiteral("f"), {}, {AmfValue("after")}});
    const auto back = decodeSharedObject(encodeSharedObject(m), nullptr, MaxSharedObjectEvents, 64);
    QVERIFY(back);
    QCOMPARE(back->refused, refused ? 2 : 0);
    QStringList texts;
    for (const SharedObjectEvent& e : back->events)
        texts.append(e.args.isEmpty() ? e.value.toString() : e.args.first().toString());
    QCOMPARE(texts,
             refused ? QStringList({"before", "after"}) : QStringList({"before", text, text, "after"}));
}

QTEST_GUILESS_MAIN(TestRtmpAmf0)
#include "test_rtmp_amf0.moc"
