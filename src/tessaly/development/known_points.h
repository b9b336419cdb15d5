// The known-point boxes of the tool: point 2 from a bearing and a distance,
// the bearing and distance shown for two points, the picked points written
// as texts, the copy into a planned row, and the points the overlay reads.
#pragma once

#include <string>

#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

// txtX1, txtY1, txtX2, txtY2, txtAngle, txtLeng. The bearing is in degrees,
// 0 towards -X, growing clockwise.
struct KnownPointBoxes {
  std::string X1, Y1, X2, Y2, Angle, Leng;
};

inline constexpr const char* ZeroDistanceText = "距離を0以上に設定してください。";

void SecondPointFromBearing(KnownPointBoxes& boxes, double unitFactor, i16 decimals);
void ShowKnownPointBearing(KnownPointBoxes& boxes, double unitFactor, i16 decimals);
// The two picked points (single precision), rounded to the decimals.
void StorePickedPoints(KnownPointBoxes& boxes, float x1, float y1, float x2, float y2, i16 decimals);
// Columns 9 to 12 of the row: the boxes' values, or empty for a connected row.
void StoreKnownPointsInRow(FigureGrids& grids, int row, const KnownPointBoxes& boxes, bool connected);
// The two points for the overlay; false when a box is empty or holds no number.
bool KnownPointsOf(const KnownPointBoxes& boxes, float& x1, float& y1, float& x2, float& y2);

}  // namespace Helon
}  // namespace Tessaly
