#pragma once
// The answer of "luzis.jsp" (the roads of every table at once) and the window of newest runs that the
// road board draws of each big road.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lt::roads {

// Run lengths of a list of codes, oldest first: side-0 entries (ties, codes outside 1..8) neither end
// nor lengthen a run.
std::vector<int> dbanSumRow(const QList<QString>& codes);

// Number of newest banker and player hands whose runs take the drawn road past ten columns (a run of
// r hands reaches max(1, r - 5) columns with its tail); 0 when the runs never do.
int js_dban_sum_array(const std::vector<int>& runLengths);

// The last n entries of the codes, n from js_dban_sum_array (ties among them included, so the oldest
// run of the window loses hands at its start); the whole list when n is 0.
QList<QString> roadWindow(const QList<QString>& codes);

// Results of "luzis.jsp": "ok" | road 1 | road 2 | road 3 | road 5 | roulette numbers "#" | throws "#".
struct TablesRoadAnswer {
    // Codes of tables 1, 2, 3 and 5, placeholders removed, cut into records; a missing part is absent.
    QList<QList<QString>> roads;
    QString road1;                             // table 1's road text after placeholder removal
    qsizetype road1Received = 0;               // length of part 1 as received
    std::optional<QStringList> roulette;       // part 5 split at "#", nothing dropped
    std::optional<QList<QStringList>> throws;  // part 6 split at "#", each throw at "-"
};

// Nothing unless part 0 is "ok" and part 1 is present.
std::optional<TablesRoadAnswer> parseTablesRoadAnswer(const QString& results);

}  // namespace lt::roads
