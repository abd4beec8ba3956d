/*
 * Splits an amount greedily into chips and shortens chip values for display.
 */
#include "utils/betting/chipstack.h"

namespace lt {

bool isChipValue(int value) {
    for (int v : chipNumArr)
        if (v == value) return true;
    return false;
}

QList<int> chipStack(qint32 amount) {
    QList<int> chips;
    if (amount <= 0) return chips;
    qint32 rest = amount;
    for (int v : real_ban_d_array) {
        const qint32 count = rest / v;
        // Subtracts the full count, not the capped one: 60000000 draws 49 million chips and leaves
        // rest 0, where subtracting only the drawn chips would spill the excess into smaller
        // values.
        rest -= count * v;
        const int drawn = count > kMaxChipsPerValue ? kMaxChipsPerValue : int(count);
        for (int i = 0; i < drawn; ++i) chips.append(v);
    }
    return chips;
}

QString chipText(int value) {
    if (value >= 1000000 && value % 1000000 == 0) return QString::number(value / 1000000) + 'M';
    if (value >= 1000 && value % 1000 == 0) return QString::number(value / 1000) + 'K';
    return QString::number(value);
}

}  // namespace lt
