#pragma once
// Decoding of answer bytes. Answers are read in the legacy code page (GBK) until the process switches to
// UTF-8 for good; the switch applies to every answer that completes after it.
#include <QByteArray>
#include <QString>

namespace lt {

class AnswerDecoding {
public:
    enum class Mode { LegacyCodePage, Utf8 };

    static Mode mode();
    static void useLegacyCodePage();  // the start state
    static void switchToUtf8();

    static QString decode(const QByteArray& bytes);  // in the current mode
    static QString decode(const QByteArray& bytes, Mode mode);
    static QByteArray encode(const QString& text, Mode mode);  // for peers that write answers
};

// Length in bytes of the text encoded in GB2312. A character that GB2312 cannot encode counts as two
// bytes, the width of a GB2312 ideograph.
int gb2312Length(const QString& text);

}  // namespace lt
