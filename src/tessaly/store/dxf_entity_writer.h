// The DXF entity writers: one LINE, ARC, CIRCLE or TEXT per call, the
// POLYLINE of an ellipse or of the vertex list in the work file
// Temp\Polyline.tmp, and the group writers with their number forms.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/records.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

// How a group's number is written.
namespace DxfNumberForm {
enum : i16 {
  Padded = -1,        // whole number right-aligned in six places
  Whole = 0,          // rounded to a whole number
  OneDecimal = 1,     // rounded to one decimal
  ThreeDecimals = 3,  // rounded to three decimals
  General = 4         // a blank (or the minus sign), up to 15 significant digits, a blank
};
}

// The DXF text of the export in progress: CP932 bytes with CR LF line ends.
// The export empties it when it starts and writes it to its file at the end.
extern std::string DxfOutput;
// Layer (trimmed) and DXF colour number of the entity or text being written;
// the export sets them before each one.
extern std::string LayerName;
extern double ColorNumber;

// Figures left out of the export in progress because a number of theirs
// is not finite (no reader takes "inf" or "nan"); the export sets it to 0
// when it starts.
extern int DxfSkippedFigures;
// Every value is finite; otherwise the figure they make counts as skipped.
bool WritableFigure(std::initializer_list<double> values);

std::string NumberText(double value, i16 form);
void WriteGroupNumber(i16 code, double value, i16 form);
void WriteGroupText(i16 code, std::string_view text);

void WriteLine(double x1, double y1, double x2, double y2);
// Angles in degrees.
void WriteArc(double cx, double cy, double radius, double startDeg, double endDeg);
void WriteCircle(double cx, double cy, double radius);
// A closed POLYLINE of 32 vertices; rotation in radians.
void WriteEllipse(double cx, double cy, double radius, double aspect, double rotation);
// One TEXT at the record's point, its height the size times percent / 100.
void WriteText(const TextRecord& text, float sizePercent);

// The polyline work file: AppPath + "Temp\Polyline.tmp".
struct PolyVertex {
  float X = 0, Y = 0;
};
std::string PolylineWorkPath();
// Rewrites the work file with the vertex list (with none, when a vertex is
// not finite: the figure is skipped); false when it cannot be written (the
// Temp folder is missing, for one).
bool WritePolylineWork(std::span<const PolyVertex> vertices, bool closed);
// One POLYLINE from the work file; nothing for a count of 0 or less. False
// when the file is missing or holds fewer vertices than its count says
// (then nothing is written).
bool WritePolylineRun();

}  // namespace CNV
}  // namespace Tessaly
