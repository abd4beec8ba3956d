#pragma once
// Numbers shown as text the way the answers' numbers print: the shortest digits that read back to the
// same value, without exponent from 1e-6 up to 1e21 ("150", "150.5", "0.000001", "1e+21"), "NaN",
// "Infinity", "-Infinity"; -0 prints as "0".
#include <QString>

namespace lt {

QString numberText(double value);

}  // namespace lt
