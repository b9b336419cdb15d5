// Plane geometry in double precision on points and segments, the texts of
// dimension values beside a segment, list lookup, file names and the silent
// delete that the drawing tools, the imports and Kaltrin share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Module1 {

struct GeoLine {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct GeoLineBearing {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, Bearing = 0, Length = 0;
};

struct GeoArrow {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, W1X = 0, W1Y = 0, W2X = 0, W2Y = 0, MarkRadius = 0;
};

struct GeoCross {
  double AX1 = 0, AY1 = 0, AX2 = 0, AY2 = 0, BX1 = 0, BY1 = 0, BX2 = 0, BY2 = 0, X = 0, Y = 0;
};

// The midpoint; coincident points give P1.
void MidPoint(double x1, double y1, double x2, double y2, double& x, double& y);
// P2 becomes P1 + d along P1 -> P2 (along -x for coincident points), then
// rounded to n decimals unless n is -1.
void PointAlong(double x1, double y1, double& x2, double& y2, double d, std::int16_t n);
// The point d to the left of P1 across the segment; coincident points leave x, y alone.
void PerpendicularPoint(double x1, double y1, double x2, double y2, double d, double& x, double& y);
// Both ends moved d along the left normal (along +y for a segment shorter than 1).
void OffsetLine(GeoLine& line, double d);
// P lies left of P1 -> P2 or on it (true for a segment shorter than 1).
bool IsLeftOfLine(const GeoLine& line, double px, double py);
// Direction of the segment in degrees, rounded to n decimals unless n is -1.
double LineAngle(const GeoLine& line, std::int16_t n);
// The angle in radians between sides a and c of a triangle with third side b.
double AngleFromSides(double a, double b, double c);
// Direction of (dx, dy): radians 0 up to 2 pi, degrees rounded to n decimals
// unless n is -1.
void VectorAngle(double dx, double dy, double& radians, double& degrees, std::int16_t n);
// Length and bearing (the direction from P2 back to P1, clockwise from +x),
// both rounded to n decimals.
void LineLengthBearing(GeoLineBearing& line, std::int16_t n);

// Turns a segment into the reading base line of a text along it; "bc " or "tc ".
std::string TextSide(GeoLine& line, std::int16_t swap);
// "(value)" beside the segment; the base line is moved clear of the segment.
std::string DimensionText(GeoLine& line, std::int16_t n, double textHeight, double& value, std::int16_t trimmed,
                          std::string& align);
// The segment's length / divisor as a text beside the segment.
std::string DistanceText(GeoLine& line, std::int16_t n, double textHeight, double divisor, std::int16_t trimmed,
                         std::string& align);

// Centre and signed radius of the arc of a polyline vertex with a bulge;
// nothing is written for coincident points or a zero bulge.
void BulgeArcCenter(const GeoLine& line, double bulge, double& cx, double& cy, double& radius);
// -1 crossing, 1 shared end point, 0 no meeting, on whole-unit coordinates.
std::int16_t SegmentIntersection(GeoCross& cross);
// Wings at P2 and the mark radius at P1; a zero-length segment is left alone.
void ArrowHead(GeoArrow& arrow);

// The three numbers in general form joined by "," with a blank after.
std::string FormatXYZ(double x, double y, double z);
void SwapSingle(float& a, float& b);
void SwapDouble(double& a, double& b);
// The text after the last path separator ("\" or "/").
std::string FileNameOf(std::string_view path);
// Deletes a file; every failure is ignored.
void KillFile(std::string_view path);

// The items of the list a kind names ("記号", "規格名", "単位",
// "フォントサイズ"), installed by the windows that own those lists.
extern std::function<std::vector<std::string>(std::string_view kind)> ListItemsSource;
// 0-based index of the first item equal to text; -1 for an empty text, an
// unknown kind or no equal item.
std::int16_t FindListIndex(std::string_view kind, std::string_view text);

}  // namespace Module1
