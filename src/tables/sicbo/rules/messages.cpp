/*
 * Supplies the message texts for two opposing spots and the range texts of the limits panel. The
 * messages are function-local statics returned by reference, while the ranges are built anew from
 * the session on each call and so follow its current limits.
 */
#include "tables/sicbo/rules/messages.h"

#include "platform/text/numbertext.h"
#include "shell/state/session.h"

namespace lt::sicbo {

const QStringList& exclusionTexts(const QString& spotA, const QString& spotB) {
    static const QStringList oddEven{
        QStringLiteral("不能同时下注单双"),
        QStringLiteral("不能同時下注單雙"),
        QStringLiteral("Can not be bet odd/even in the same game"),
        QStringLiteral("같은 게임에서 홀/짝에 동시에 베팅할 수 없습니다"),
        QStringLiteral("Không thể đặt cả lẻ và chẵn trong cùng một ván"),
    };
    static const QStringList bigSmall{
        QStringLiteral("不能同时下注大小"),
        QStringLiteral("不能同時下注大小"),
        QStringLiteral("Can not be bet big/small in the same game"),
        QStringLiteral("같은 게임에서 대/소에 동시에 베팅할 수 없습니다"),
        QStringLiteral("Không thể đặt cả lớn và nhỏ trong cùng một ván"),
    };
    // Static because the function returns a reference, which must outlive the call. A pair with no
    // message gets this empty list, so check the size before indexing it by language.
    static const QStringList none;
    // Matches the pair in either order, so the caller need not sort the two spots.
    const auto is = [&](const char* a, const char* b) {
        return (spotA == QLatin1String(a) && spotB == QLatin1String(b)) ||
               (spotA == QLatin1String(b) && spotB == QLatin1String(a));
    };
    if (is("odd", "even")) return oddEven;
    if (is("big", "small")) return bigSmall;
    return none;
}

QList<std::pair<QString, QString>> gameLimits(const SessionState& session) {
    static const QList<std::pair<QString, QString>> ranges{
        {"taihong1", "sbLimit"},       {"taihong2", "sbLimit_1"},    {"taihong3", "sbLimit_threeForces"},
        {"taihong4", "sbLimit_short"}, {"taihong5", "sbLimit_long"}, {"taihong6", "sbLimit_dices"},
        {"taihong7", "sbLimit_150"},
    };
    QList<std::pair<QString, QString>> out;
    for (const auto& [text, group] : ranges) {
        // The group name is a stem: "sbLimit" reads sbLimit_down and sbLimit_up, and limits
        // printed as 10 and 500 give "10-500".
        const QString down = numberText(session.limit(group + QStringLiteral("_down")));
        const QString up = numberText(session.limit(group + QStringLiteral("_up")));
        out.append({text, down + u'-' + up});
    }
    return out;
}

}  // namespace lt::sicbo
