/*
 * Turns AMF0 bytes into AmfValue trees and back, and AmfValue into QVariant and back. Amf0Reader
 * moves pos_ through its input: readValue() takes a marker byte and the data after it, calling
 * itself for array elements and, through readProperties(), for property values. A failure is
 * recorded by fail() and passed up as false through every level. Amf0Writer appends the same forms
 * to its buffer, and encodeAmf0() and decodeAmf0() run the two over a list of values that stand
 * one after another.
 */
#include "platform/rtmp/amf0.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace lt::rtmp {

namespace {

// The byte in front of each value that tells its form. MovieClipMarker has no case in readValue(),
// so it ends in the default failure there.
enum Marker : quint8 {
    NumberMarker = 0x00,
    BooleanMarker = 0x01,
    StringMarker = 0x02,
    ObjectMarker = 0x03,
    MovieClipMarker = 0x04,
    NullMarker = 0x05,
    UndefinedMarker = 0x06,
    ReferenceMarker = 0x07,
    EcmaArrayMarker = 0x08,
    ObjectEndMarker = 0x09,
    StrictArrayMarker = 0x0A,
    DateMarker = 0x0B,
    LongStringMarker = 0x0C,
    UnsupportedMarker = 0x0D,
};

// Gives properties() something to return a reference to when the value is not a map.
const std::vector<AmfProperty> noProperties;

}  // namespace

AmfValue::AmfValue(Type type) : type_(type) {}
AmfValue::AmfValue(double number) : type_(Type::Number), number_(number) {}
// Without this overload an int argument would be ambiguous between double and bool.
AmfValue::AmfValue(int number) : type_(Type::Number), number_(number) {}
AmfValue::AmfValue(bool boolean) : type_(Type::Boolean), boolean_(boolean) {}
AmfValue::AmfValue(const QString& string) : type_(Type::String), string_(string) {}
// Without this overload a string literal would become a Boolean, since C++ prefers pointer to bool
// over a conversion to QString.
AmfValue::AmfValue(const char* utf8) : type_(Type::String), string_(QString::fromUtf8(utf8)) {}

AmfValue AmfValue::null() { return AmfValue(Type::Null); }
AmfValue AmfValue::object() { return AmfValue(Type::Object); }
AmfValue AmfValue::ecmaArray() { return AmfValue(Type::EcmaArray); }
AmfValue AmfValue::strictArray() { return AmfValue(Type::StrictArray); }

AmfValue AmfValue::object(std::vector<AmfProperty> properties) {
    AmfValue v(Type::Object);
    v.properties_ = std::move(properties);
    return v;
}

AmfValue AmfValue::ecmaArray(std::vector<AmfProperty> properties) {
    AmfValue v(Type::EcmaArray);
    v.properties_ = std::move(properties);
    return v;
}

AmfValue AmfValue::strictArray(std::vector<AmfValue> elements) {
    AmfValue v(Type::StrictArray);
    v.elements_ = std::move(elements);
    return v;
}

// The time shares number_ with the Number type; the time zone is kept beside it and does not shift
// it.
AmfValue AmfValue::date(double msSinceEpoch, qint16 timezoneMinutes) {
    AmfValue v(Type::Date);
    v.number_ = msSinceEpoch;
    v.timezone_ = timezoneMinutes;
    return v;
}

const std::vector<AmfProperty>& AmfValue::properties() const { return isMap() ? properties_ : noProperties; }

// Takes the first property of that name. A missing name, or a value that is not a map, gives a
// default AmfValue, the same that readValue() returns for the undefined marker.
AmfValue AmfValue::property(QStringView name) const {
    for (const AmfProperty& p : properties())
        if (p.name == name) return p.value;
    return {};
}

// Does nothing on a value that is not a map. A name already there is not replaced: both entries
// stay, in order, and property() finds the earlier one.
void AmfValue::append(const QString& name, const AmfValue& value) {
    if (isMap()) properties_.push_back({name, value});
}

QVariant AmfValue::toVariant() const {
    switch (type_) {
    case Type::Undefined: return {};
    // A valid variant holding nullptr, so that null stays distinct from undefined, which is the
    // invalid variant; fromVariant() tells them apart the same way.
    case Type::Null: return QVariant::fromValue(nullptr);
    case Type::Number: return number_;
    case Type::Boolean: return boolean_;
    case Type::String: return string_;
    case Type::Object:
    // Both map types end as a QVariantMap, and fromVariant() makes an Object of that, so an
    // EcmaArray does not survive the round trip as one.
    case Type::EcmaArray: return toVariantMap();
    case Type::StrictArray: {
        QVariantList list;
        list.reserve(qsizetype(elements_.size()));
        for (const AmfValue& e : elements_) list.append(e.toVariant());
        return list;
    }
    case Type::Date:
        // NaN, infinity and doubles beyond qint64 have no defined cast, so they are caught before
        // it and give an invalid QDateTime.
        if (!std::isfinite(number_) || std::fabs(number_) > 8.64e15) return QDateTime();
        // The result is in UTC; timezone_ is not used, and a fraction of a millisecond is dropped.
        return QDateTime::fromMSecsSinceEpoch(qint64(number_), Qt::UTC);
    }
    return {};
}

// QVariantMap sorts by key and holds one value per key, so the order of the properties is lost and
// the last of two equal names wins, where property() takes the first.
QVariantMap AmfValue::toVariantMap() const {
    QVariantMap map;
    for (const AmfProperty& p : properties()) map.insert(p.name, p.value.toVariant());
    return map;
}

AmfValue AmfValue::fromVariant(const QVariant& value) {
    if (!value.isValid()) return {};
    switch (value.typeId()) {
    case QMetaType::Nullptr: return null();
    case QMetaType::Bool: return AmfValue(value.toBool());
    // All number types become a double, so 64-bit integers beyond 2^53 are rounded:
    // 9007199254740993 becomes 9007199254740992.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return AmfValue(value.toDouble());
    case QMetaType::QString: return AmfValue(value.toString());
    case QMetaType::QByteArray: return AmfValue(QString::fromUtf8(value.toByteArray()));
    case QMetaType::QVariantMap: {
        AmfValue obj = object();
        const QVariantMap map = value.toMap();
        // The properties come out in the map's key order, not in the order they were inserted.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            obj.properties_.push_back({it.key(), fromVariant(it.value())});
        return obj;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        AmfValue arr = strictArray();
        const QVariantList list = value.toList();
        for (const QVariant& v : list) arr.elements_.push_back(fromVariant(v));
        return arr;
    }
    // toMSecsSinceEpoch() counts from the epoch in UTC, so the moment is kept but the zone of the
    // QDateTime is not.
    case QMetaType::QDateTime: return date(double(value.toDateTime().toMSecsSinceEpoch()));
    default:
        // Lets an AmfValue stored inside a variant through unchanged, for types a plain variant
        // cannot express, such as an EcmaArray.
        if (value.canConvert<AmfValue>()) return value.value<AmfValue>();
        return AmfValue(value.toString());
    }
}

// Two NaNs count as equal here, unlike in C++, so that a value equals its own copy. Maps compare
// as lists: the same properties in another order are not equal, and an Object does not equal an
// EcmaArray with the same content.
bool AmfValue::operator==(const AmfValue& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Number: return number_ == other.number_ || (std::isnan(number_) && std::isnan(other.number_));
    case Type::Boolean: return boolean_ == other.boolean_;
    case Type::String: return string_ == other.string_;
    case Type::Object:
    case Type::EcmaArray: return properties_ == other.properties_;
    case Type::StrictArray: return elements_ == other.elements_;
    case Type::Date:
        return timezone_ == other.timezone_ &&
               (number_ == other.number_ || (std::isnan(number_) && std::isnan(other.number_)));
    }
    return false;
}

QVariantList toVariantList(const AmfList& values) {
    QVariantList list;
    list.reserve(values.size());
    for (const AmfValue& v : values) list.append(v.toVariant());
    return list;
}

AmfList fromVariantList(const QVariantList& values) {
    AmfList list;
    list.reserve(values.size());
    for (const QVariant& v : values) list.append(AmfValue::fromVariant(v));
    return list;
}

// ---- reader

Amf0Reader::Amf0Reader(QByteArrayView data, int maxDepth, int maxValues)
    : data_(data), maxDepth_(maxDepth), valuesLeft_(maxValues) {}

// Keeps the first error, with the position where it arose; later calls leave the text as it is.
// Returns false so that a caller can fail and return in one statement.
bool Amf0Reader::fail(const QString& why) {
    if (error_.isEmpty()) error_ = QStringLiteral("%1 at byte %2").arg(why).arg(pos_);
    return false;
}

// out is a view into the input, not a copy. When too few bytes are left, pos_ stays where it was.
bool Amf0Reader::readBytes(qsizetype n, QByteArrayView& out) {
    if (n < 0 || n > remaining()) return fail(QStringLiteral("truncated"));
    out = data_.sliced(pos_, n);
    pos_ += n;
    return true;
}

// The cap is tested before the bytes are looked for, and refused_ is set so that a string over the
// cap can be told from broken input. A negative cap means none. Property names come through here
// too.
bool Amf0Reader::readStringBytes(qsizetype n, QByteArrayView& out) {
    if (maxStringBytes_ >= 0 && n > maxStringBytes_) {
        refused_ = true;
        return fail(QStringLiteral("string of %1 bytes over the cap of %2").arg(n).arg(maxStringBytes_));
    }
    return readBytes(n, out);
}

bool Amf0Reader::skip(qsizetype n) {
    QByteArrayView b;
    return readBytes(n, b);
}

bool Amf0Reader::readU8(quint8& out) {
    QByteArrayView b;
    if (!readBytes(1, b)) return false;
    out = quint8(b[0]);
    return true;
}

bool Amf0Reader::readU32(quint32& out) {
    QByteArrayView b;
    if (!readBytes(4, b)) return false;
    out = qFromBigEndian<quint32>(b.data());
    return true;
}

// The length in front is big-endian and counts UTF-8 bytes, not characters: 00 02 68 69 gives
// "hi".
bool Amf0Reader::readShortString(QString& out) {
    QByteArrayView b;
    if (!readBytes(2, b)) return false;
    const quint16 len = qFromBigEndian<quint16>(b.data());
    if (!readStringBytes(len, b)) return false;
    out = QString::fromUtf8(b);
    return true;
}

// A failure puts pos_ back to the start of the value and leaves out untouched, but the error text
// keeps the position of the fault. The values counted off valuesLeft_ are not given back.
bool Amf0Reader::read(AmfValue& out) {
    const qsizetype start = pos_;
    AmfValue v;
    if (!readValue(v, 0)) {
        pos_ = start;
        return false;
    }
    out = std::move(v);
    return true;
}

// Reads name and value pairs until the bytes 00 00 09, an empty name and the end marker. target
// must already be a map, or append() would drop each property; readValue() sets its type before
// the call.
bool Amf0Reader::readProperties(AmfValue& target, int depth) {
    for (;;) {
        QString name;
        if (!readShortString(name)) return false;
        if (name.isEmpty()) {
            // An empty name is followed by the object-end marker.
            quint8 marker = 0;
            if (!readU8(marker)) return false;
            if (marker != ObjectEndMarker)
                return fail(QStringLiteral("empty property name without object end"));
            return true;
        }
        AmfValue value;
        if (!readValue(value, depth + 1)) return false;
        target.append(name, value);
    }
}

bool Amf0Reader::readValue(AmfValue& out, int depth) {
    // Bounds the recursion, and so the stack. The outermost value has depth 0, so a maxDepth_ of 2
    // allows two levels below it.
    if (depth > maxDepth_) return fail(QStringLiteral("nested too deep"));
    // Counts nested values as well, so the budget covers the whole tree and not just one level.
    if (--valuesLeft_ < 0) return fail(QStringLiteral("too many values"));
    quint8 marker = 0;
    if (!readU8(marker)) return false;
    QByteArrayView b;
    switch (marker) {
    case NumberMarker: {
        if (!readBytes(8, b)) return false;
        const quint64 bits = qFromBigEndian<quint64>(b.data());
        double d;
        // Copies the bits into a double; reading the integer through a double pointer would break
        // the aliasing rules.
        std::memcpy(&d, &bits, sizeof d);
        out = AmfValue(d);
        return true;
    }
    case BooleanMarker: {
        quint8 v = 0;
        if (!readU8(v)) return false;
        out = AmfValue(v != 0);
        return true;
    }
    case StringMarker: {
        QString s;
        if (!readShortString(s)) return false;
        out = AmfValue(s);
        return true;
    }
    case LongStringMarker: {
        quint32 len = 0;
        if (!readU32(len)) return false;
        // Comes before the cap, so a long string that runs past the input is reported as truncated
        // and does not set refused_, while a short one meets the cap first.
        if (len > quint32(remaining())) return fail(QStringLiteral("truncated long string"));
        if (!readStringBytes(qsizetype(len), b)) return false;
        out = AmfValue(QString::fromUtf8(b));
        return true;
    }
    case ObjectMarker: out = AmfValue::object(); return readProperties(out, depth);
    case EcmaArrayMarker: {
        quint32 count = 0;  // advisory only; the properties end with the object-end marker
        if (!readU32(count)) return false;
        out = AmfValue::ecmaArray();
        return readProperties(out, depth);
    }
    case StrictArrayMarker: {
        quint32 count = 0;
        if (!readU32(count)) return false;
        // Every element takes at least one byte.
        if (count > quint32(remaining())) return fail(QStringLiteral("strict array longer than its input"));
        std::vector<AmfValue> elements;
        // The count is the sender's claim: one of 100000 reserves 256 slots, and the vector grows
        // past that as elements are really read.
        elements.reserve(qMin<quint32>(count, 256));
        for (quint32 i = 0; i < count; ++i) {
            AmfValue e;
            if (!readValue(e, depth + 1)) return false;
            elements.push_back(std::move(e));
        }
        out = AmfValue::strictArray(std::move(elements));
        return true;
    }
    case DateMarker: {
        // Eight bytes of double for the time, then two for the signed time zone.
        if (!readBytes(10, b)) return false;
        const quint64 bits = qFromBigEndian<quint64>(b.data());
        double d;
        std::memcpy(&d, &bits, sizeof d);
        out = AmfValue::date(d, qFromBigEndian<qint16>(b.data() + 8));
        return true;
    }
    case NullMarker: out = AmfValue::null(); return true;
    case UndefinedMarker:
    // Unsupported is read as undefined, so writing the value again gives the undefined marker.
    case UnsupportedMarker: out = AmfValue(); return true;
    case ObjectEndMarker: return fail(QStringLiteral("object end outside an object"));
    case ReferenceMarker: return fail(QStringLiteral("references are not accepted"));
    default:
        // Steps back over the marker so that the error names the position of the marker itself,
        // not of the byte after it.
        --pos_;
        return fail(QStringLiteral("unsupported type marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
    }
}

// ---- writer

void Amf0Writer::writeU16(quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    data_.append(b, 2);
}

void Amf0Writer::writeU32(quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    data_.append(b, 4);
}

void Amf0Writer::writeDouble(double v) {
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    data_.append(b, 8);
}

void Amf0Writer::writeShortString(const QString& s) {
    QByteArray utf8 = s.toUtf8();
    // A name has a two-byte length and no long form, so more than 65535 bytes cannot be expressed;
    // the cut keeps the length in step with the bytes that follow.
    if (utf8.size() > 0xFFFF) {
        qWarning("amf0: name of %lld bytes cut to 65535", qlonglong(utf8.size()));
        utf8.truncate(0xFFFF);
    }
    writeU16(quint16(utf8.size()));
    data_.append(utf8);
}

// Writes the marker and then the data, calling itself for property values and elements. There is
// no depth limit here, unlike in the reader.
void Amf0Writer::write(const AmfValue& value) {
    switch (value.type()) {
    case AmfValue::Type::Undefined: writeU8(UndefinedMarker); return;
    case AmfValue::Type::Null: writeU8(NullMarker); return;
    case AmfValue::Type::Number:
        writeU8(NumberMarker);
        writeDouble(value.toNumber());
        return;
    case AmfValue::Type::Boolean:
        writeU8(BooleanMarker);
        writeU8(value.toBool() ? 1 : 0);
        return;
    case AmfValue::Type::String: {
        const QByteArray utf8 = value.toString().toUtf8();
        // The size in UTF-8 decides, not the number of characters: 40000 letters of two bytes each
        // make 80000 bytes and take the long form.
        if (utf8.size() <= 0xFFFF) {
            writeU8(StringMarker);
            writeU16(quint16(utf8.size()));
        } else {
            writeU8(LongStringMarker);
            writeU32(quint32(utf8.size()));
        }
        data_.append(utf8);
        return;
    }
    case AmfValue::Type::Object:
    case AmfValue::Type::EcmaArray:
        if (value.type() == AmfValue::Type::Object) {
            writeU8(ObjectMarker);
        } else {
            writeU8(EcmaArrayMarker);
            writeU32(quint32(value.properties().size()));
        }
        for (const AmfProperty& p : value.properties()) {
            // On the wire an empty name announces the end of the object, so readProperties() would
            // stop or fail at such a property.
            if (p.name.isEmpty()) {
                qWarning("amf0: property with an empty name left out");
                continue;
            }
            writeShortString(p.name);
            write(p.value);
        }
        // The empty name and the end marker that readProperties() waits for.
        writeU16(0);
        writeU8(ObjectEndMarker);
        return;
    case AmfValue::Type::StrictArray:
        writeU8(StrictArrayMarker);
        // A strict array has no end marker, so this count is what tells the reader where it stops
        // and must match the elements written.
        writeU32(quint32(value.elements().size()));
        for (const AmfValue& e : value.elements()) write(e);
        return;
    case AmfValue::Type::Date: {
        writeU8(DateMarker);
        writeDouble(value.dateMs());
        char b[2];
        qToBigEndian(value.timezone(), b);
        data_.append(b, 2);
        return;
    }
    }
}

QByteArray encodeAmf0(const AmfList& values) {
    Amf0Writer w;
    for (const AmfValue& v : values) w.write(v);
    return w.data();
}

// One reader serves the whole list, so its budget of values is shared by all of them. out is
// assigned after the last value is read: on failure it keeps its old content, and error, if given,
// gets the reader's text. Empty input gives an empty list and true.
bool decodeAmf0(QByteArrayView data, AmfList& out, QString* error) {
    Amf0Reader r(data);
    AmfList values;
    while (!r.atEnd()) {
        AmfValue v;
        if (!r.read(v)) {
            if (error) *error = r.error();
            return false;
        }
        values.append(std::move(v));
    }
    out = std::move(values);
    return true;
}

}  // namespace lt::rtmp
