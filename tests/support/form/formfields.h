#pragma once
// Reading the form variables a request writes. Header only, so that rules tests use it without
// linking anything beyond their rules library.
#include "platform/text/form.h"

#include <QString>
#include <QStringList>

namespace lt::test {

// The variable names in the order they are written.
inline QStringList names(const FormFields& f) {
    QStringList out;
    for (const auto& [k, v] : f) out.append(k);
    return out;
}

// The first value of that name; "<absent>" when there is none.
inline QString valueOf(const FormFields& f, const QString& name) {
    for (const auto& [k, v] : f)
        if (k == name) return v;
    return QStringLiteral("<absent>");
}

// A decoded body's variables as text (UTF-8).
inline FormFields textFields(const FormBytes& bytes) {
    FormFields out;
    for (const auto& [k, v] : bytes) out.append({QString::fromUtf8(k), QString::fromUtf8(v)});
    return out;
}

}  // namespace lt::test
