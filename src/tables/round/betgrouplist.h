#pragma once
// betGroupList: the wire list of one bet group at roulette and sic bo. Items of key, "#", amount and
// "|" run together ("0102#100|1720#50|"); the single "0" is a list without items.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace lt::betgrouplist {

struct Item {
    QString key;  // as on the wire (sic bo keys may carry commas)
    double amount = 0;
    bool operator==(const Item&) const = default;
};

// Request direction: the items as given (the caller leaves out spots with nothing pending); "0" when
// there are none. Amounts are written in decimal, a whole number without a fraction.
QString write(const QList<Item>& items);

// Answer direction. Roulette splits at "|" and skips every piece without "#"; sic bo drops the last
// piece instead. Both remove every "," from the key. Nothing is returned (a parse error) when a piece
// that is read has no "#" (sic bo), an empty key, or an amount that is not a finite number.
enum class Reading { SkipPiecesWithoutHash, DropLastPiece };
std::optional<QList<Item>> read(QStringView list, Reading reading);

}  // namespace lt::betgrouplist
