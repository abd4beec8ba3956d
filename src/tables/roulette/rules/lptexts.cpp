/*
 * Holds the messages that refuse betting on all columns, all dozens or both sides of an even
 * chance in one game, and returns the language list of the set asked for. The table is built on
 * the first call and kept, so the returned reference stays valid.
 */
#include "tables/roulette/rules/lptexts.h"

#include <QList>
#include <stdexcept>

namespace lt::lptexts {

const QStringList& exclusion(qsizetype set) {
    static const QList<QStringList> t{
        {QStringLiteral("不能同局下注全部列注"), QStringLiteral("不能同局下注全部列注"),
         QStringLiteral("Can not be bet row in the same game"),
         QStringLiteral("같은 게임에서 모든 컬럼에 베팅할 수 없습니다"),
         QStringLiteral("Không thể đặt cược tất cả các cột trong cùng một ván")},
        {QStringLiteral("不能同局下注全部打注"), QStringLiteral("不能同局下注全部打注"),
         QStringLiteral("Can not be bet column in the same game"),
         QStringLiteral("같은 게임에서 모든 더즌에 베팅할 수 없습니다"),
         QStringLiteral("Không thể đặt cược tất cả các tá trong cùng một ván")},
        {QStringLiteral("不能同局下注红黑"), QStringLiteral("不能同局下注紅黑"),
         QStringLiteral("Can not be bet red/blank in the same game"),
         QStringLiteral("같은 게임에서 레드와 블랙에 함께 베팅할 수 없습니다"),
         QStringLiteral("Không thể đặt cược cả đỏ và đen trong cùng một ván")},
        {QStringLiteral("不能同局下注单双"), QStringLiteral("不能同局下注單雙"),
         QStringLiteral("Can not be bet odd/even in the same game"),
         QStringLiteral("같은 게임에서 홀과 짝에 함께 베팅할 수 없습니다"),
         QStringLiteral("Không thể đặt cược cả lẻ và chẵn trong cùng một ván")},
        {QStringLiteral("不能同局下注大小"), QStringLiteral("不能同局下注大小"),
         QStringLiteral("Can not be bet big/small in the same game"),
         QStringLiteral("같은 게임에서 빅과 스몰에 함께 베팅할 수 없습니다"),
         QStringLiteral("Không thể đặt cược cả lớn và nhỏ trong cùng một ván")},
    };
    // Five rows allow 0 to 4; -1 or 5 throws here, because QList::at() checks its index only by an
    // assertion. A new exclusion set needs its row at the same place, or asking for its message
    // ends in this exception.
    if (set < 0 || set >= t.size()) throw std::out_of_range("no exclusion set " + std::to_string(set));
    return t.at(set);
}

}  // namespace lt::lptexts
