/*
 * Converts between the texts of the known-point boxes and numbers, in both directions. Point 2 can
 * be computed from a bearing and distance, or the bearing and distance from two points; results go
 * back into the same boxes as rounded texts. The boxes can then be copied to a planned row or read
 * as floats.
 */
#include "tessaly/development/known_points.h"

#include <cctype>
#include <cmath>

#include "common/calsub.h"
#include "common/module1_routines.h"
#include "common/plane_constants.h"

namespace Tessaly {
namespace Helon {

namespace {

// Rounding a tiny negative remainder leaves -0, which reads as plain 0.
std::string Text(double v) { return CalSub::GeneralText(v + 0.0); }

// Only the first character that is not a blank decides: "3-" and a lone "-" pass, "既知点" and an
// empty text do not.
bool HoldsNumber(const std::string& text) {
  for (char ch : text) {
    if (ch == ' ') continue;
    return std::isdigit(static_cast<unsigned char>(ch)) || ch == '-' || ch == '+' || ch == '.';
  }
  return false;
}

}  // namespace

void SecondPointFromBearing(KnownPointBoxes& b, double unitFactor, i16 decimals) {
  const double x1 = CellNumber(b.X1), y1 = CellNumber(b.Y1);
  // Turns the box bearing into the angle used by cos and sin: 0 becomes 180, towards -X, and 270
  // becomes -90, then 270.
  double a = 180 - CellNumber(b.Angle);
  if (a < 0) a += 360;
  const double r = a * plane::Pi / 180;
  const double d = CellNumber(b.Leng) * unitFactor;
  b.X2 = Text(CalSub::RoundDecimal(x1 + d * std::cos(r), decimals));
  b.Y2 = Text(CalSub::RoundDecimal(y1 + d * std::sin(r), decimals));
}

void ShowKnownPointBearing(KnownPointBoxes& b, double unitFactor, i16 decimals) {
  Module1::GeoLineBearing line;
  line.X1 = CellNumber(b.X1), line.Y1 = CellNumber(b.Y1), line.X2 = CellNumber(b.X2), line.Y2 = CellNumber(b.Y2);
  Module1::LineLengthBearing(line, decimals);
  b.Angle = Text(line.Bearing);
  // A zero factor leaves the length undivided.
  b.Leng = Text(unitFactor != 0 ? line.Length / unitFactor : line.Length);
}

void StorePickedPoints(KnownPointBoxes& b, float x1, float y1, float x2, float y2, i16 decimals) {
  auto text = [&](float v) { return CalSub::GeneralText(CalSub::RoundDecimal(v, decimals)); };
  b.X1 = text(x1), b.Y1 = text(y1), b.X2 = text(x2), b.Y2 = text(y2);
}

void StoreKnownPointsInRow(FigureGrids& grids, int row, const KnownPointBoxes& b, bool connected) {
  const std::string* boxes[] = {&b.X1, &b.Y1, &b.X2, &b.Y2};
  for (int i = 0; i < 4; ++i) {
    // BuildDevelopment reads these columns as table columns 10 to 13, and only for a figure
    // without a connection.
    if (connected) grids.SetPlannedCell(row, 9 + i, "");
    else grids.SetPlannedNumber(row, 9 + i, ReadFigureValue(*boxes[i]).Number);
  }
}

bool KnownPointsOf(const KnownPointBoxes& b, float& x1, float& y1, float& x2, float& y2) {
  for (const std::string* t : {&b.X1, &b.Y1, &b.X2, &b.Y2})
    if (!HoldsNumber(*t)) return false;
  x1 = static_cast<float>(CellNumber(b.X1)), y1 = static_cast<float>(CellNumber(b.Y1));
  x2 = static_cast<float>(CellNumber(b.X2)), y2 = static_cast<float>(CellNumber(b.Y2));
  // A number too large for a float fails here, after the outputs have been set.
  return std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2);
}

}  // namespace Helon
}  // namespace Tessaly
