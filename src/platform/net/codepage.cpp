#include "platform/net/codepage.h"

#include <QDebug>
#include <memory>
#include <unicode/ucnv.h>

namespace lt {
namespace {

AnswerDecoding::Mode g_mode = AnswerDecoding::Mode::LegacyCodePage;

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter openConverter(const char *name)
{
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(name, &err));
    if (U_FAILURE(err) || !c) {
        qWarning("codepage: no converter for %s (%s)", name, u_errorName(err));
        return nullptr;
    }
    return c;
}

const char *const kLegacy = "GBK";

} // namespace

AnswerDecoding::Mode AnswerDecoding::mode() { return g_mode; }
void AnswerDecoding::useLegacyCodePage() { g_mode = Mode::LegacyCodePage; }
void AnswerDecoding::switchToUtf8() { g_mode = Mode::Utf8; }

QString AnswerDecoding::decode(const QByteArray &bytes) { return decode(bytes, g_mode); }

QString AnswerDecoding::decode(const QByteArray &bytes, Mode mode)
{
    if (mode == Mode::Utf8)
        return QString::fromUtf8(bytes);
    if (bytes.isEmpty())
        return QString();
    Converter c = openConverter(kLegacy);
    if (!c)
        return QString::fromLatin1(bytes);
    // Every byte yields at most one UTF-16 unit.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(c.get(), reinterpret_cast<UChar *>(out.data()), int32_t(out.size()),
                                    bytes.constData(), int32_t(bytes.size()), &err);
    if (U_FAILURE(err)) {
        qWarning("codepage: decoding failed (%s)", u_errorName(err));
        return QString::fromLatin1(bytes);
    }
    out.truncate(n);
    return out;
}

QByteArray AnswerDecoding::encode(const QString &text, Mode mode)
{
    if (mode == Mode::Utf8)
        return text.toUtf8();
    if (text.isEmpty())
        return QByteArray();
    Converter c = openConverter(kLegacy);
    if (!c)
        return text.toLatin1();
    const auto *src = reinterpret_cast<const UChar *>(text.constData());
    UErrorCode err = U_ZERO_ERROR;
    const int32_t need = ucnv_fromUChars(c.get(), nullptr, 0, src, int32_t(text.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err))
        return QByteArray();
    QByteArray out(need, Qt::Uninitialized);
    err = U_ZERO_ERROR;
    ucnv_fromUChars(c.get(), out.data(), need, src, int32_t(text.size()), &err);
    if (U_FAILURE(err) && err != U_STRING_NOT_TERMINATED_WARNING) {
        qWarning("codepage: encoding failed (%s)", u_errorName(err));
        return QByteArray();
    }
    return out;
}

int gb2312Length(const QString &text)
{
    Converter c = openConverter("GB2312");
    if (!c)
        return int(text.toUtf8().size());
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    int total = 0;
    const auto *units = reinterpret_cast<const UChar *>(text.constData());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                               && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        char buf[8];
        err = U_ZERO_ERROR;
        ucnv_resetFromUnicode(c.get());
        const int32_t n = ucnv_fromUChars(c.get(), buf, sizeof buf, units + i, int32_t(len), &err);
        total += (U_FAILURE(err) || n <= 0) ? 2 : n;
        i += len;
    }
    return total;
}

} // namespace lt
