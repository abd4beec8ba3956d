/*
 * Holds the two limit notices as lists built on first use and shared by reference afterwards, so
 * both lists must keep the same language order.
 */
#include "tables/round/limittexts.h"

namespace lt {

const QStringList& strBArray() {
    static const QStringList t{
        QStringLiteral("下注金额高于本局上限"),
        QStringLiteral("下注金額高於本局上限"),
        QStringLiteral("Sorry, over max."),
        QStringLiteral("합계는 뱅커/플레이어의 최대한도를 넘을 수 없습니다"),
        QStringLiteral("Tiền không thể cao hơn mức đặt cái con lớn nhất"),
    };
    return t;
}

const QStringList& strSArray() {
    // Index 2 is the English text here as in strBArray; an inserted language has to go at the same
    // position in both.
    static const QStringList t{
        QStringLiteral("下注金额低于本局下限"),
        QStringLiteral("下注金額低於本局下限"),
        QStringLiteral("Sorry, under min."),
        QStringLiteral("베팅 한도는 뱅커/플레이어의 최저한도보다 낮을 수 없습니다"),
        QStringLiteral("Không thể đặt ít hơn mức cái con thấp nhất"),
    };
    return t;
}

}  // namespace lt
