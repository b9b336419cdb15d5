// The development layout engine: a chain of triangles, right triangles and
// trapezoids placed from side lengths, connections, moves and known points,
// with Heron areas and the outputs handed to a sink. No window, no store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tessaly/development/figure_lists.h"

namespace Tessaly {
namespace Helon {

struct Point {
  double X = 0, Y = 0;
  bool operator==(const Point&) const = default;
};

// P[0] .. P[3] are the corners P1 .. P4 (P4 = P1 for a triangle); Kind 3 for
// both triangles, 4 for a trapezoid; all zero until laid out.
struct FigureCorners {
  std::array<Point, 4> P{};
  int Kind = 0;
};

// Where the outputs go: the store writer in the program, a recorder in tests.
class DevelopmentSink {
 public:
  virtual ~DevelopmentSink() = default;
  virtual void EmitOutline(const FigureCorners& corners) = 0;
  virtual void EmitFaceMarker(double x, double y) = 0;
  virtual void EmitFaceNumber(int figure, double x, double y) = 0;
  // At the middle of the text's line; measured values in red.
  virtual void EmitDimensionText(double x, double y, double angle, const std::string& text, bool measured) = 0;
};

struct LayoutOptions {
  double UnitFactor = 1.0;
  i16 DimDecimals = 0;
  i16 AreaDecimals = 0;
  double TextSize = 0;
  i16 NumProp = 0;
  bool FaceNumbers = true;  // chkMenNo
  bool Dimensions = true;   // chkDim
};

inline constexpr const char* DataErrorTitle = "データエラー";
inline constexpr const char* DataErrorText = "番のデータに誤りがあり、実行できません。";
inline constexpr const char* ConnectionNumberErrorText = "番の接続番号に誤りがあり、実行できません。";
inline constexpr const char* ConnectionSideErrorText = "番の接続辺に誤りがあり、実行できません。";
inline constexpr const char* RunFinishedText = "ヘロン作図を終了しました。";

// " 3" followed by the text: the figure number with the blank of its sign.
std::string FigureMessage(int figure, const char* text);

// The first figure (1-based) up to table row lastRow that fails, 0 when all
// pass. A connection must name an earlier figure; figure 1 can only stand
// on the known points.
int CheckConnectionNumbers(const FigureTables& tables, int lastRow);
int CheckConnectionSides(const FigureTables& tables, int lastRow);

// The apex right of A -> B, or none when the sides do not close.
std::optional<Point> TriangleApex(Point a, Point b, double s2, double s3);
Point RightTriangleApex(Point a, Point b, double s1, double s2, double s3, i16 decimals);
// P3 and P4; none when no side 2 to 4 is 0.
std::optional<std::pair<Point, Point>> TrapezoidCorners(Point a, Point b, double s2, double s3, double s4);

// Area in square metres of a figure given in millimetres (kind 2, 3 or 4).
double FigureArea(int kind, double s1, double s2, double s3, double s4);

struct LayoutResult {
  int Error = 0;                        // the figure that stopped the run
  std::vector<FigureCorners> Corners;   // index f for figure f, 0 unused
};

// Lays out rows 2 to the last row (the chosen row for runs 1 and 11), writes
// the areas of planned runs into the planned grid and emits the outputs.
LayoutResult BuildDevelopment(int runKind, int chosenRow, const FigureTables& tables, FigureGrids& grids,
                              const LayoutOptions& options, DevelopmentSink& sink);

}  // namespace Helon
}  // namespace Tessaly
