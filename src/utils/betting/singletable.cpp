#include "utils/betting/singletable.h"

#include "platform/text/numbers.h"

#include <QStringList>

namespace lt {

namespace {
int idAt(const QStringList& pieces, qsizetype i) {
    return i < pieces.size() ? toWhole(QStringView(pieces.at(i))) : 0;
}
}  // namespace

FormFields selectSingleFields(const QString& usid, int tbid) {
    return {{QStringLiteral("Usid"), usid}, {QStringLiteral("Tbid"), QString::number(tbid)}};
}

FormFields selectMultiFields(int tbid) { return {{QStringLiteral("Tbid"), QString::number(tbid)}}; }

std::optional<SingleTableIds> readSingleTableFirstForm(const QString& results) {
    const QStringList pieces = results.split(QLatin1Char('#'));
    if (pieces.at(0) != QLatin1String("ok")) return std::nullopt;
    return SingleTableIds{idAt(pieces, 1), idAt(pieces, 2)};
}

std::optional<SingleTableIds> readSingleTableSecondForm(const QString& results) {
    QStringList pieces = results.split(QLatin1Char('^'));
    pieces.removeLast();
    if (pieces.isEmpty() || pieces.at(0) != QLatin1String("ok") || pieces.size() < 2) return std::nullopt;
    const QStringList ids = pieces.at(1).split(QLatin1Char('#'));
    return SingleTableIds{idAt(ids, 0), idAt(ids, 1)};
}

}  // namespace lt
