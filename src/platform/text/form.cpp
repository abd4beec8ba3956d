#include "platform/text/form.h"

#include <QDebug>

namespace lt {
namespace {

QByteArray formDecode(QByteArrayView part) {
    QByteArray bytes = part.toByteArray();
    bytes.replace('+', ' ');
    return QByteArray::fromPercentEncoding(bytes);
}

}  // namespace

QByteArray encodeForm(const FormFields& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty()) out += '&';
        out += name.toUtf8().toPercentEncoding();
        out += '=';
        out += value.toUtf8().toPercentEncoding();
    }
    return out;
}

FormBytes decodeForm(QByteArrayView body) {
    FormBytes out;
    qsizetype start = 0;
    while (start <= body.size()) {
        qsizetype end = body.indexOf('&', start);
        if (end < 0) end = body.size();
        const QByteArrayView pair = body.sliced(start, end - start);
        if (!pair.isEmpty()) {
            const qsizetype eq = pair.indexOf('=');
            if (eq < 0)
                qDebug("form: skipped a part without \"=\" (%lld bytes)", qlonglong(pair.size()));
            else
                out.append({formDecode(pair.first(eq)), formDecode(pair.sliced(eq + 1))});
        }
        start = end + 1;
    }
    return out;
}

std::optional<QByteArray> formValue(QByteArrayView body, QByteArrayView name) {
    for (const auto& [n, v] : decodeForm(body)) {
        if (n == name) return v;
    }
    return std::nullopt;
}

}  // namespace lt
