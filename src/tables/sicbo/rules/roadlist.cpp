/*
 * Splits a road list answer into its throws and turns each throw into the texts and colour of one
 * row. roadListThrows does not check the dice; roadListRow does that for each throw.
 */
#include "tables/sicbo/rules/roadlist.h"

#include "tables/round/answer.h"

#include <QDebug>

namespace lt::sicbo {

std::optional<QStringList> roadListThrows(const QString& results) {
    const QStringList parts = results.split(kBar);
    if (parts.size() < 2 || parts.first() != QLatin1String("ok")) return std::nullopt;
    QStringList throws = parts.at(1).split(kHash);
    // Every throw ends with the separator, so "123#456#" splits into three pieces, the last one
    // empty. split returns at least one piece, so there is always one to remove.
    throws.removeLast();
    return throws;
}

std::optional<RoadListRow> roadListRow(const QString& throwText, const QString& lng) {
    int dice[3] = {0, 0, 0};
    for (qsizetype i = 0; i < throwText.size(); ++i) {
        const int d = throwText.at(i).digitValue();
        // digitValue is -1 for a character that is no digit, so this test refuses those too.
        // Characters after the third are checked but not summed.
        if (d < 1 || d > 6) return std::nullopt;
        if (i < 3) dice[i] = d;
    }
    if (throwText.size() < 3) {
        qDebug().noquote() << "sic bo road list: a throw of fewer than three dice:" << throwText.left(10);
        return std::nullopt;
    }
    const bool chinese = lng == QLatin1String("cn") || lng == QLatin1String("tw");
    const int sum = dice[0] + dice[1] + dice[2];
    RoadListRow r;
    r.dice = throwText;
    r.sum = QString::number(sum);
    // Tested before the sum: 4, 4, 4 adds up to 12 but is marked as a triple, not as big.
    if (dice[0] == dice[1] && dice[1] == dice[2]) {
        r.mark = chinese ? QStringLiteral("围") : QStringLiteral("T");
        r.colour = QStringLiteral("#FFFFFF");
    } else if (sum > 10) {
        r.mark = chinese ? QStringLiteral("大") : QStringLiteral("B");
        r.colour = QStringLiteral("#FF0000");
    } else {
        r.mark = chinese ? QStringLiteral("小") : QStringLiteral("S");
        r.colour = QStringLiteral("#00FFFF");
    }
    return r;
}

}  // namespace lt::sicbo
