/*
 * Builds a fixed list of rows, one per table id, and answers questions about a table by searching
 * it. The list is built and sorted by id on the first call of tableCatalogue and does not change
 * afterwards, so row pointers handed out stay valid. Lookups by id go through tableRow; the others
 * scan the rows or, for the lobby, a list of ids in tile order that is also built once. A search
 * without a match gives nullptr, nullopt, 0, false or an empty string.
 */
#include "games/catalogue.h"

#include "games/spots.h"

#include <algorithm>

namespace lt {

namespace {

// A card table of the lobby: baccarat 1, 2, 3 (plates 1..3) and dragon tiger 5 (plate 4).
TableRow baccarat(int id, int tile) {
    // The braces fill TableRow by position, so a field added or moved among the first eight shifts
    // these values. Limit base 0 offers sets 1 to 4, and set 1 is the default.
    TableRow r{id,
               Game::Baccarat,
               "tb_bjl",
               "tb_bjl_multi",
               0,
               1,
               "money_zx_up",
               spots::limitFields(Game::Baccarat)};
    r.lobbyTile = tile;
    r.plate = id;
    r.carried = r.opensFlag = r.hasLines = r.tableButton = true;
    r.phone = QStringLiteral("Tel 400-800-010") + QString::number(id);  // our tables' service lines
    return r;
}

// A table whose screen this client does not carry; it still takes a baccarat-shaped limit set.
TableRow other(int id, const char* module, int defaultSet, const QStringList& fields) {
    return TableRow{
        id, std::nullopt, module, {}, -1, defaultSet, fields.isEmpty() ? QString() : "money_zx_up", fields};
}

std::vector<TableRow> build() {
    const QStringList& bjl = spots::limitFields(Game::Baccarat);
    std::vector<TableRow> rows{baccarat(1, 0), baccarat(2, 1), baccarat(3, 2)};

    // Limit sets continue in fours: base 4 offers 5 to 8 with 5 as the default, roulette has 9 to
    // 12 and sic bo 13 to 16.
    TableRow dt{5, Game::DragonTiger, "tb_lh", {}, 4, 5, "lhLimit_up", spots::limitFields(Game::DragonTiger)};
    dt.lobbyTile = 5;
    dt.plate = 4;
    dt.carried = dt.opensFlag = dt.hasLines = true;
    rows.push_back(dt);

    // Baccarat 4 has no tile; 8 is the multi-table room, entered (under multiFlag) from the
    // change-table windows, whose module this client does not carry.
    TableRow four{4, Game::Baccarat, "tb_bjl", "tb_bjl_multi", -1, 1, "money_zx_up", bjl};
    four.carried = true;
    rows.push_back(four);
    TableRow multi{8, Game::Baccarat, "tb_bjl", "tb_bjl_multi", -1, 1, "money_zx_up", bjl};
    multi.opensFlag = multi.multiRoom = true;
    rows.push_back(multi);

    TableRow lp{21, Game::Roulette, "tb_lp", {}, 8, 9, "lpLimit_35_up", spots::limitFields(Game::Roulette)};
    lp.lobbyTile = 3;
    lp.carried = lp.opensFlag = lp.hasLines = lp.hasSecondLine = true;
    rows.push_back(lp);

    TableRow sb{31, Game::SicBo, "tb_sb", {}, 12, 13, "sbLimit_up", spots::limitFields(Game::SicBo)};
    sb.lobbyTile = 4;
    sb.carried = sb.opensFlag = sb.hasLines = sb.hasSecondLine = true;
    rows.push_back(sb);

    rows.push_back(other(51, "tb_fish", 17, bjl));
    rows.push_back(other(52, "tb_sedie", 21, bjl));
    rows.push_back(other(53, "tb_sedie2", 25, bjl));
    rows.push_back(other(54, "tb_douji", 29, bjl.mid(0, 4)));
    for (int id : {80, 81, 82, 83, 85, 86, 87, 88, 89, 90}) rows.push_back(other(id, "tb_bjlvip", 0, {}));
    // The order of the additions above does not matter, but ids must be unique, because tableRow
    // returns the first match.
    std::sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) { return a.id < b.id; });
    return rows;
}

}  // namespace

const std::vector<TableRow>& tableCatalogue() {
    static const std::vector<TableRow> rows = build();
    return rows;
}

const TableRow* tableRow(int id) {
    const std::vector<TableRow>& rows = tableCatalogue();
    auto it = std::find_if(rows.begin(), rows.end(), [id](const TableRow& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

std::optional<Game> gameOfTable(int id) {
    const TableRow* r = tableRow(id);
    return r ? r->game : std::nullopt;
}

const QList<int>& lobbyTables() {
    static const QList<int> ids = [] {
        std::vector<const TableRow*> tiles;
        for (const TableRow& r : tableCatalogue())
            if (r.lobbyTile >= 0) tiles.push_back(&r);
        // Slot order differs from id order: table 5 sits in slot 5, so it comes after 21 (slot 3)
        // and 31 (slot 4).
        std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->lobbyTile < b->lobbyTile; });
        QList<int> out;
        for (const TableRow* r : tiles) out << r->id;
        return out;
    }();
    return ids;
}

// Tables 4 and 8 also play baccarat but have no tile, so baccarat gives 1, the table in slot 0.
int lobbyTableOf(Game game) {
    for (int id : lobbyTables())
        if (gameOfTable(id) == game) return id;
    return 0;
}

QStringList carriedModules() {
    QStringList out;
    for (const TableRow& r : tableCatalogue())
        if (r.carried && !out.contains(r.module)) out << r.module;
    return out;
}

// A plate of 0 marks a row without one; without the check on `plate`, asking for 0 would return
// table 4.
int plateTable(int plate) {
    for (const TableRow& r : tableCatalogue())
        if (plate > 0 && r.plate == plate) return r.id;
    return 0;
}

int multiTableId() {
    for (const TableRow& r : tableCatalogue())
        if (r.multiRoom) return r.id;
    return 0;
}

bool hasTableButton(int id) {
    const TableRow* r = tableRow(id);
    return r && r->tableButton;
}

QString tablePhone(int id) {
    const TableRow* r = tableRow(id);
    return r ? r->phone : QString();
}

}  // namespace lt
