#include "platform/text/texttable.h"

#include <QDebug>

namespace lt {

TextTable::TextTable(const char* owner, std::initializer_list<std::pair<const char*, Row>> rows)
    : owner_(owner) {
    for (const auto& [label, row] : rows) rows_.insert(QString::fromLatin1(label), row);
}

const QStringList& TextTable::languages() {
    static const QStringList l{"cn", "tw", "en", "kn", "vn"};
    return l;
}

QString TextTable::language(const QString& lng) {
    return languages().contains(lng) ? lng : QStringLiteral("en");
}

QString TextTable::text(const QString& label, const QString& lng) const {
    const auto it = rows_.constFind(label);
    if (it == rows_.cend()) {
        qWarning() << owner_ << ": no text for" << label;
        return label;
    }
    return QString::fromUtf8(it.value()[languages().indexOf(language(lng))]);
}

QStringList TextTable::labels() const {
    QStringList out = rows_.keys();
    out.sort();
    return out;
}

}  // namespace lt
