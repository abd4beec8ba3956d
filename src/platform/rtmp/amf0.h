#pragma once
// AMF0 values and their binary form. The reader is bounded: it never reads past the end of its
// input, limits nesting, and reports malformed or truncated input as an error instead of guessing.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace lt::rtmp {

struct AmfProperty;

class AmfValue {
public:
    enum class Type { Undefined, Null, Number, Boolean, String, Object, EcmaArray, StrictArray, Date };

    AmfValue() = default;  // undefined
    AmfValue(double number);
    AmfValue(int number);
    AmfValue(bool boolean);
    AmfValue(const QString& string);
    AmfValue(const char* utf8);

    static AmfValue null();
    static AmfValue object();
    static AmfValue object(std::vector<AmfProperty> properties);
    static AmfValue ecmaArray();
    static AmfValue ecmaArray(std::vector<AmfProperty> properties);
    static AmfValue strictArray();
    static AmfValue strictArray(std::vector<AmfValue> elements);
    static AmfValue date(double msSinceEpoch, qint16 timezoneMinutes = 0);

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isString() const { return type_ == Type::String; }
    // Object or ECMA array: something with named properties.
    bool isMap() const { return type_ == Type::Object || type_ == Type::EcmaArray; }

    double toNumber(double otherwise = 0) const { return type_ == Type::Number ? number_ : otherwise; }
    bool toBool() const { return type_ == Type::Boolean && boolean_; }
    QString toString() const { return type_ == Type::String ? string_ : QString(); }
    double dateMs() const { return type_ == Type::Date ? number_ : 0; }
    qint16 timezone() const { return timezone_; }
    const std::vector<AmfProperty>& properties() const;
    const std::vector<AmfValue>& elements() const { return elements_; }
    // The first property of that name of an object or ECMA array; undefined when there is none.
    AmfValue property(QStringView name) const;
    void append(const QString& name, const AmfValue& value);  // object or ECMA array only

    // Number -> double, boolean -> bool, string -> QString, object and ECMA array -> QVariantMap,
    // strict array -> QVariantList, date -> QDateTime (UTC), null -> std::nullptr_t, undefined -> QVariant().
    QVariant toVariant() const;
    QVariantMap toVariantMap() const;  // empty unless isMap()
    // The reverse: integers and reals become numbers, maps objects, lists strict arrays,
    // std::nullptr_t null, an invalid QVariant undefined; anything else its string form.
    static AmfValue fromVariant(const QVariant& value);

    bool operator==(const AmfValue& other) const;

private:
    explicit AmfValue(Type type);

    Type type_ = Type::Undefined;
    bool boolean_ = false;
    qint16 timezone_ = 0;
    double number_ = 0;
    QString string_;
    std::vector<AmfProperty> properties_;
    std::vector<AmfValue> elements_;
};

struct AmfProperty {
    QString name;
    AmfValue value;
    bool operator==(const AmfProperty& other) const = default;
};

using AmfList = QList<AmfValue>;

QVariantList toVariantList(const AmfList& values);
AmfList fromVariantList(const QVariantList& values);

class Amf0Reader {
public:
    static constexpr int DefaultMaxDepth = 32;
    static constexpr int DefaultMaxValues = 65536;  // per reader, over all reads
    static constexpr qsizetype NoStringCap = -1;

    explicit Amf0Reader(QByteArrayView data, int maxDepth = DefaultMaxDepth,
                        int maxValues = DefaultMaxValues);

    // Strings (values and names) of more bytes than this are refused unread: the read fails with
    // isRefused() set, and the position stays where the value began. NoStringCap: no cap.
    void setMaxStringBytes(qsizetype bytes) { maxStringBytes_ = bytes; }
    bool isRefused() const { return refused_; }

    // Reads one value. On failure returns false, leaves the position where the value began and
    // sets error(); the rest of the input is then not to be trusted.
    bool read(AmfValue& out);
    // A string with a 16-bit length and no type marker (property names, shared-object fields).
    bool readShortString(QString& out);
    bool readU8(quint8& out);
    bool readU32(quint32& out);
    bool skip(qsizetype n);

    bool atEnd() const { return pos_ >= data_.size(); }
    qsizetype position() const { return pos_; }
    qsizetype remaining() const { return data_.size() - pos_; }
    QString error() const { return error_; }

private:
    bool readValue(AmfValue& out, int depth);
    bool readProperties(AmfValue& target, int depth);
    bool readBytes(qsizetype n, QByteArrayView& out);
    bool readStringBytes(qsizetype n, QByteArrayView& out);
    bool fail(const QString& why);

    QByteArrayView data_;
    qsizetype pos_ = 0;
    int maxDepth_;
    int valuesLeft_;
    qsizetype maxStringBytes_ = NoStringCap;
    bool refused_ = false;
    QString error_;
};

class Amf0Writer {
public:
    void write(const AmfValue& value);
    void writeShortString(const QString& s);  // 16-bit length, no marker
    void writeU8(quint8 v) { data_.append(char(v)); }
    void writeU16(quint16 v);
    void writeU32(quint32 v);
    void writeDouble(double v);
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

QByteArray encodeAmf0(const AmfList& values);
// Reads values to the end of the input; false (with *error set) if any value is malformed.
bool decodeAmf0(QByteArrayView data, AmfList& out, QString* error = nullptr);

}  // namespace lt::rtmp

Q_DECLARE_METATYPE(lt::rtmp::AmfValue)
