#pragma once
// What the table requests share in the way they write values.
#include <QString>

namespace lt::wire {

// A number as the card requests send it: shortest fixed-point digits ("1000", "0.5"), "NaN", "Infinity".
// Beside lt::numberText: card requests keep plain digits where roulette/sic bo ones write "1e+21".
QString numberText(double value);

}  // namespace lt::wire
