#pragma once
// The dice rule: a throw sorted ascending, its kind, and the spots it lights on the board.
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace lt::sicbo {

enum class ThrowKind { ThreeDifferent, LowPair, HighPair, Triple };

struct Throw {
    std::array<int, 3> dice{};  // ascending: d0 <= d1 <= d2
    ThrowKind kind = ThrowKind::ThreeDifferent;
    int sum() const { return dice[0] + dice[1] + dice[2]; }
    // win_sb: the dice as the round banner shows them.
    QList<double> win_sb() const { return {double(dice[0]), double(dice[1]), double(dice[2])}; }
    bool operator==(const Throw&) const = default;
};

// Three faces 1 to 6 in any order; nothing for a face outside 1 to 6.
std::optional<Throw> throwOf(int a, int b, int c);
// win_haoma, the three dice as digits ("513"); nothing for any other text.
std::optional<Throw> readThrow(QStringView win_haoma);

// The spots a throw wins, in board order. Big, small, odd, even and the points lose on a triple.
QStringList litSpots(const Throw& t);

}  // namespace lt::sicbo
