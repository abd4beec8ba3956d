#pragma once
// What the table requests share in the way they write values.
#include <QString>

namespace lt::wire {

// A number as the requests send it: shortest fixed-point digits ("1000", "0.5"), "NaN", "Infinity".
QString numberText(double value);

}  // namespace lt::wire
