/*
 * Finds the newest stretch of a road to draw and splits the answer that carries several tables'
 * roads. roadWindow measures the runs with dbanSumRow, lets js_dban_sum_array add them from the
 * newest back, and keeps that many trailing entries. parseTablesRoadAnswer works apart from these
 * and fills its fields by part position.
 */
#include "utils/roads/tablesroad.h"

#include "utils/roads/roadcode.h"
#include "utils/roads/roadrecord.h"

#include <algorithm>

namespace lt::roads {

std::vector<int> dbanSumRow(const QList<QString>& codes) {
    std::vector<int> runs;
    int side = 0;
    for (const QString& c : codes) {
        const int d = roadSide(numericCode(c));
        if (d == 0) continue;
        if (runs.empty() || d != side) runs.push_back(0);
        ++runs.back();
        side = d;
    }
    return runs;
}

int js_dban_sum_array(const std::vector<int>& runLengths) {
    int width = 0, count = 0;
    for (auto it = runLengths.rbegin(); it != runLengths.rend(); ++it) {
        count += *it;
        // Each older run pushes the newer ones one column right, unless its own tail reaches
        // further. For runs 9 then 1, the newest gives 1, then the 9 gives max(2, 4) = 4.
        width = std::max(width + 1, *it - 5);
        if (width > 10) return count;
    }
    return 0;
}

QList<QString> roadWindow(const QList<QString>& codes) {
    const int n = js_dban_sum_array(dbanSumRow(codes));
    if (n <= 0 || n >= codes.size()) return codes;
    return codes.mid(codes.size() - n);
}

std::optional<TablesRoadAnswer> parseTablesRoadAnswer(const QString& results) {
    const QStringList parts = results.split(QLatin1Char('|'));
    if (parts.at(0) != QLatin1String("ok") || parts.size() < 2) return std::nullopt;
    TablesRoadAnswer a;
    a.road1Received = parts.at(1).size();
    for (int p = 1; p <= 4 && p < parts.size(); ++p) {
        const QString text = removePlaceholders(parts.at(p));
        if (p == 1) a.road1 = text;
        QList<QString> codes;
        for (const RoadRecord& r : cutRecords(text)) codes << r.code;
        a.roads << codes;
    }
    // An empty part still sets the field, to a list with one empty string.
    if (parts.size() > 5) a.roulette = parts.at(5).split(QLatin1Char('#'));
    if (parts.size() > 6) {
        QList<QStringList> throws;
        for (const QString& t : parts.at(6).split(QLatin1Char('#'))) throws << t.split(QLatin1Char('-'));
        a.throws = throws;
    }
    return a;
}

}  // namespace lt::roads
