/*
 * Turns figures and texts into DXF groups appended to DxfOutput, each group a code line and a
 * value line. A figure writer first passes its numbers to WritableFigure, so a rejected figure
 * leaves no half-written entity, and then writes with the LayerName and ColorNumber set at that
 * moment. These globals are shared by all the writers, so one export runs at a time. A vertex list
 * takes two steps: WritePolylineWork stores it in the work file, and WritePolylineRun turns that
 * file into a POLYLINE before the next list overwrites it.
 */
#include "tessaly/store/dxf_entity_writer.h"

#include <cmath>
#include <vector>

#include "common/app_path.h"
#include "common/cad_shared.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "common/plane_constants.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

std::string DxfOutput;
std::string LayerName;
double ColorNumber = 0;
int DxfSkippedFigures = 0;

// Returns at the first bad value, so a figure with several of them still counts once. Call it
// before the figure's first group, as nothing written is taken back.
bool WritableFigure(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) {
      ++DxfSkippedFigures;
      return false;
    }
  return true;
}

namespace {

// ASCII text is the same in CP932 and skips the conversion; one byte of 0x80 or more sends the
// whole line through it.
void AppendLine(std::string& out, std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  out += ascii ? std::string(utf8) : cp932::FromUtf8(utf8);
  out += "\r\n";
}

// Group codes stand right-aligned in three places: 0 becomes "  0", 62 becomes " 62" and 100 stays
// as it is.
std::string CodeText(i16 code) {
  std::string c = std::to_string(code);
  if (c.size() < 3) c.insert(0, 3 - c.size(), ' ');
  return c;
}

// A number between blanks: a blank or its minus sign, the number, a blank.
std::string Blanked(const std::string& general, bool negative) { return (negative ? "" : " ") + general + " "; }

// Group 66 announces the vertices that follow, so WritePolylineEnd must close them. An open
// polyline leaves out group 70, whose default is 0.
void WritePolylineHeader(bool closed) {
  WriteGroupText(0, "POLYLINE");
  WriteGroupText(100, "AcDbEntity");
  WriteGroupText(8, LayerName);
  WriteGroupText(100, "AcDb2dPolyline");
  WriteGroupText(66, "  1");
  WriteGroupNumber(62, ColorNumber, DxfNumberForm::Whole);
  WriteGroupText(10, "0.0");
  WriteGroupText(20, "0.0");
  WriteGroupText(30, "0.0");
  if (closed) WriteGroupText(70, "  1");
}

// The vertices go on layer "0" and carry no colour; the import likewise takes both from the
// POLYLINE alone.
void WriteVertex(double x, double y) {
  WriteGroupText(0, "VERTEX");
  WriteGroupText(100, "AcDbEntity");
  WriteGroupText(8, "0");
  WriteGroupText(100, "AcDbVertex");
  WriteGroupText(100, "AcDb2dVertex");
  WriteGroupNumber(10, x, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(20, y, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(30, 0, DxfNumberForm::ThreeDecimals);
}

void WritePolylineEnd() {
  WriteGroupText(0, "SEQEND");
  WriteGroupText(100, "AcDbEntity");
  WriteGroupText(8, "0");
}

void WriteEntityStart(std::string_view name) {
  WriteGroupText(0, name);
  WriteGroupText(8, LayerName);
  WriteGroupNumber(62, ColorNumber, DxfNumberForm::Whole);
}

// Also writes the start point of a LINE, which uses the same groups 10, 20 and 30.
void WriteCentre(double cx, double cy) {
  WriteGroupNumber(10, cx, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(20, cy, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(30, 0, DxfNumberForm::ThreeDecimals);
}

std::string TrimBlanks(std::string s) {
  std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

}  // namespace

std::string NumberText(double value, i16 form) {
  switch (form) {
    case DxfNumberForm::Padded: {
      std::string t = CalSub::FormatFixed(value, 0);
      // 12 becomes four blanks and "12"; a number longer than six places is not cut.
      if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
      return t;
    }
    case DxfNumberForm::Whole:
    case DxfNumberForm::OneDecimal:
    case DxfNumberForm::ThreeDecimals:
      // The value of these three forms is itself the number of decimals.
      return CalSub::FormatFixed(value, form);
    default:
      return Blanked(CalSub::GeneralText(value), value < 0);
  }
}

void WriteGroupNumber(i16 code, double value, i16 form) {
  AppendLine(DxfOutput, CodeText(code));
  AppendLine(DxfOutput, NumberText(value, form));
}

void WriteGroupText(i16 code, std::string_view text) {
  AppendLine(DxfOutput, CodeText(code));
  AppendLine(DxfOutput, text);
}

void WriteLine(double x1, double y1, double x2, double y2) {
  if (!WritableFigure({x1, y1, x2, y2})) return;
  WriteEntityStart("LINE");
  WriteCentre(x1, y1);
  WriteGroupNumber(11, x2, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(21, y2, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(31, 0, DxfNumberForm::ThreeDecimals);
}

void WriteArc(double cx, double cy, double radius, double startDeg, double endDeg) {
  if (!WritableFigure({cx, cy, radius, startDeg, endDeg})) return;
  WriteEntityStart("ARC");
  WriteCentre(cx, cy);
  // Radius and angles keep up to 15 digits here, while the centre is rounded to three decimals.
  WriteGroupNumber(40, radius, DxfNumberForm::General);
  WriteGroupNumber(50, startDeg, DxfNumberForm::General);
  WriteGroupNumber(51, endDeg, DxfNumberForm::General);
}

void WriteCircle(double cx, double cy, double radius) {
  if (!WritableFigure({cx, cy, radius})) return;
  WriteEntityStart("CIRCLE");
  WriteCentre(cx, cy);
  WriteGroupNumber(40, radius, DxfNumberForm::ThreeDecimals);
}

void WriteEllipse(double cx, double cy, double radius, double aspect, double rotation) {
  if (!WritableFigure({cx, cy, radius, aspect, rotation})) return;
  if (rotation > plane::TwoPi) rotation -= plane::TwoPi;
  // The radius is the longer half axis whichever way the ellipse lies: radius 10 with aspect 2
  // gives a = 5 and b = 10, with aspect 0.5 a = 10 and b = 5.
  const double a = aspect > 1 ? radius / aspect : radius;
  const double b = a * aspect;
  const double s = plane::TwoPi / 32;
  const double cr = std::cos(rotation), sr = std::sin(rotation);
  WritePolylineHeader(true);
  // The vertices stand at the parameters -s, 0, s, ..., 30 s, as the canvas draws them.
  for (int k = 0; k < 32; ++k) {
    double t = (k - 1) * s;
    double dx = a * std::cos(t), dy = -b * std::sin(t);
    // The offset is turned by the rotation about the centre. At k = 1, t is 0 and the vertex is
    // the end of the half axis a: (cx + a * cr, cy + a * sr).
    WriteVertex(cx + dx * cr - dy * sr, cy + dx * sr + dy * cr);
  }
  WritePolylineEnd();
}

namespace {

// The stored text without its end marker. A text that filled its field has
// lost the marker's end to the cut; what is left of the marker goes too.
std::string TextWithoutMarker(const FixedString<128>& stored) {
  const std::string& field = stored.str();
  if (field.find("null") != std::string::npos) return Cad::StripTextMarker(field);
  std::string text = stored.trimmed();
  // The field is 128 bytes wide, so this holds from 125 bytes on: 126 bytes of text leave room
  // only for "nu". A shorter text keeps a final "n" of its own.
  if (cp932::ByteLength(text) + 3 >= FixedString<128>::Width)
    for (std::string_view remnant : {"nul", "nu", "n"})
      if (text.size() >= remnant.size() && text.compare(text.size() - remnant.size(), remnant.size(), remnant) == 0) {
        text.erase(text.size() - remnant.size());
        break;
      }
  return text;
}

}  // namespace

void WriteText(const TextRecord& text, float sizePercent) {
  // In single precision with its decimals, as the store holds the size: 2.5 stays 2.5.
  const float height = sizePercent / 100.0f * text.Size;
  if (!WritableFigure({text.X, text.Y, height})) return;
  WriteGroupText(0, "TEXT");
  WriteGroupText(100, "AcDbEntity");
  WriteGroupText(8, LayerName);
  WriteGroupNumber(62, ColorNumber, DxfNumberForm::Whole);
  WriteGroupText(100, "AcDbText");
  WriteGroupNumber(10, text.X, DxfNumberForm::General);
  WriteGroupNumber(20, text.Y, DxfNumberForm::General);
  WriteGroupNumber(30, 0, DxfNumberForm::OneDecimal);
  // WriteGroupNumber would widen the height to double, where 0.1f reads 0.100000001490116 at 15
  // digits.
  WriteGroupText(40, Blanked(CalSub::GeneralText(height), height < 0));
  WriteGroupNumber(41, 1, DxfNumberForm::OneDecimal);
  WriteGroupNumber(50, text.Angle, DxfNumberForm::General);
  // Blanks are trimmed last, because removing a marker can leave the blanks before it at the end.
  WriteGroupText(1, TrimBlanks(TextWithoutMarker(text.Text)));
}

std::string PolylineWorkPath() { return AppPath + "Temp\\Polyline.tmp"; }

bool WritePolylineWork(std::span<const PolyVertex> vertices, bool closed) {
  for (const PolyVertex& v : vertices)
    if (!WritableFigure({v.X, v.Y})) {
      // An empty list is still written, with count 0, so that WritePolylineRun adds nothing
      // instead of repeating the previous polyline.
      vertices = {};
      break;
    }
  std::string out;
  auto whole = [](double v) { return Blanked(CalSub::GeneralText(v), v < 0); };
  // One number per line: the count, 1 or 0 for closed, then X and Y of each vertex. A triangle
  // takes 8 lines.
  AppendLine(out, whole(static_cast<double>(vertices.size())));
  AppendLine(out, whole(closed ? 1 : 0));
  for (const PolyVertex& v : vertices) {
    AppendLine(out, Blanked(CalSub::GeneralText(v.X), v.X < 0));
    AppendLine(out, Blanked(CalSub::GeneralText(v.Y), v.Y < 0));
  }
  return pathutil::WriteFileAtomic(PolylineWorkPath(), out);
}

bool WritePolylineRun() {
  std::optional<std::string> bytes = pathutil::ReadWholeFile(PolylineWorkPath());
  if (!bytes) return false;
  std::vector<double> values;
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t nl = bytes->find('\n', start);
    std::size_t end = nl == std::string::npos ? bytes->size() : nl;
    values.push_back(CalSub::LeadingNumber(std::string_view(*bytes).substr(start, end - start)));
    // Steps past the line feed; one at the end of the file therefore adds no empty value.
    start = end + 1;
  }
  if (values.size() < 2) return false;
  const double count = CalSub::RoundDecimal(values[0], 0);
  if (count <= 0) return true;
  // Checked before the header is written, so DxfOutput stays untouched on failure. A count of 3
  // needs at least 8 values; further ones are ignored.
  if (count > 32767 || values.size() < 2 + 2 * static_cast<std::size_t>(count)) return false;
  const std::size_t n = static_cast<std::size_t>(count);
  WritePolylineHeader(values[1] == 1);
  for (std::size_t i = 0; i < n; ++i)
    WriteVertex(values[2 + 2 * i], values[3 + 2 * i]);
  WritePolylineEnd();
  return true;
}

}  // namespace CNV
}  // namespace Tessaly
