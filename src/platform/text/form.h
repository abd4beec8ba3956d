#pragma once
// application/x-www-form-urlencoded bodies. Requests carry UTF-8 values percent-encoded byte for byte;
// answers are percent-decoded ("+" is a space) to bytes, which the caller decodes in the answer mode.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace lt {

using FormFields = QList<std::pair<QString, QString>>;
using FormBytes = QList<std::pair<QByteArray, QByteArray>>;

QByteArray encodeForm(const FormFields& fields);

// The name=value pairs of a body in order; empty pairs and pairs without "=" are skipped.
FormBytes decodeForm(QByteArrayView body);

// The value of the first variable called name, if the body has one.
std::optional<QByteArray> formValue(QByteArrayView body, QByteArrayView name);

}  // namespace lt
