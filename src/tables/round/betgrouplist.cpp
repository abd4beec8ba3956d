/*
 * Converts a bet group between its item list and its wire text. Writing ends every item with "|",
 * so reading has to deal with the empty piece after the last one, and the two readings differ in
 * how they do it.
 */
#include "tables/round/betgrouplist.h"

#include "platform/text/numbertext.h"
#include "tables/round/answer.h"

namespace lt::betgrouplist {

QString write(const QList<Item>& items) {
    if (items.isEmpty()) return QStringLiteral("0");
    QString out;
    for (const Item& item : items) out += item.key + u'#' + numberText(item.amount) + u'|';
    return out;
}

std::optional<QList<Item>> read(QStringView list, Reading reading) {
    QList<QStringView> pieces = list.split(u'|');
    // The single "0" has no "#", so skipping passes over it and dropping removes it; both give an
    // empty list, not an error.
    if (reading == Reading::DropLastPiece) pieces.removeLast();
    QList<Item> items;
    for (QStringView piece : pieces) {
        const qsizetype hash = piece.indexOf(u'#');
        if (hash < 0) {
            if (reading == Reading::SkipPiecesWithoutHash) continue;
            return std::nullopt;
        }
        QString key = piece.first(hash).toString();
        // Commas go before the emptiness test, so a key made only of commas is refused.
        key.remove(u',');
        const std::optional<double> amount = answer::money(piece.sliced(hash + 1));
        if (key.isEmpty() || !amount) return std::nullopt;
        items.append({key, *amount});
    }
    return items;
}

}  // namespace lt::betgrouplist
