#include "platform/net/codepage.h"

#include <QDebug>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lt {
namespace {

AnswerDecoding::Mode g_mode = AnswerDecoding::Mode::LegacyCodePage;

const char* const kLegacy = "GBK";

}  // namespace

AnswerDecoding::Mode AnswerDecoding::mode() { return g_mode; }
void AnswerDecoding::useLegacyCodePage() { g_mode = Mode::LegacyCodePage; }
void AnswerDecoding::switchToUtf8() { g_mode = Mode::Utf8; }

QString AnswerDecoding::decode(const QByteArray& bytes) { return decode(bytes, g_mode); }

QString AnswerDecoding::decode(const QByteArray& bytes, Mode mode) {
    if (mode == Mode::Utf8) return QString::fromUtf8(bytes);
    if (bytes.isEmpty()) return QString();
    QStringDecoder d(kLegacy);
    if (!d.isValid()) {
        qWarning("codepage: no decoder for %s", kLegacy);
        return QString::fromLatin1(bytes);
    }
    // A trailing ASCII byte makes the decoder give up a cut sequence at the end (as U+FFFD) instead
    // of holding it back for more input; it never joins a sequence, so it is cut off again.
    QString out = d.decode(bytes + '\n');
    if (out.endsWith(QLatin1Char('\n'))) out.chop(1);
    return out;
}

QByteArray AnswerDecoding::encode(const QString& text, Mode mode) {
    if (mode == Mode::Utf8) return text.toUtf8();
    if (text.isEmpty()) return QByteArray();
    QStringEncoder e(kLegacy);
    if (!e.isValid()) {
        qWarning("codepage: no encoder for %s", kLegacy);
        return text.toLatin1();
    }
    return e.encode(text);
}

int gb2312Length(const QString& text) {
    if (!QStringEncoder("GB2312").isValid()) return int(text.toUtf8().size());
    int total = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype len =
            (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        QStringEncoder e("GB2312");
        const QByteArray b = e.encode(QStringView(text).mid(i, len));
        total += (e.hasError() || b.isEmpty()) ? 2 : int(b.size());
        i += len;
    }
    return total;
}

}  // namespace lt
