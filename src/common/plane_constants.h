// The constants and the whole-unit rounding that every geometry routine of
// the programs shares, so that the editor, its imports and Kaltrin agree to
// the last digit.
#pragma once

#include <cmath>

namespace plane {

constexpr double Pi = 3.14159265358979;
constexpr double TwoPi = 6.28318530717958;
constexpr double HalfPi = 1.570796326794895;
constexpr double ThreeHalfPi = 4.712388980384685;
// The upper bound of stepping loops that run in single precision.
constexpr float TwoPiSingle = 6.2831855f;

// The greatest integer not above v + 0.5: halves go up (2.5 gives 3, -2.5 gives -2).
inline double WholeUnit(double v) { return std::floor(v + 0.5); }

}  // namespace plane
