/*
 * Reads the newest sic bo throws out of a road answer, walking the records from the end.
 */
#include "utils/roads/dicestrip.h"

#include "utils/roads/roadrecord.h"

namespace lt::roads {

DiceFaces diceOfPoint(const QString& point) {
    DiceFaces f{0, 0, 0};
    // A short point leaves the remaining dice empty: "27" gives 2, 0, 0.
    for (int i = 0; i < 3 && i < point.size(); ++i) {
        const char16_t c = point.at(i).unicode();
        if (c >= u'1' && c <= u'6') f[size_t(i)] = int(c - u'0');
    }
    return f;
}

std::optional<std::array<DiceFaces, kDiceSlots>> diceStrip(const QString& results) {
    const std::optional<QString> road = parseRoadAnswer(results);
    if (!road) return std::nullopt;
    const QList<RoadRecord> records = cutRecords(removePlaceholders(*road));
    std::array<DiceFaces, kDiceSlots> strip{};
    // With 30 records, slot 0 takes record 29 and slot 21 record 8.
    for (int n = 0; n < kDiceSlots && n < records.size(); ++n)
        strip[size_t(n)] = diceOfPoint(records[records.size() - 1 - n].point);
    return strip;
}

}  // namespace lt::roads
