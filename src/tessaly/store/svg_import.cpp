#include "tessaly/store/svg_import.h"

#include <QString>

#include <cmath>
#include <fstream>
#include <string_view>

#include "common/calsub.h"
#include "common/cad_shared.h"
#include "common/module1_routines.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

// What one element becomes: an entity of its kind, or (kind 0) the working
// text record placed at X1, Y1.
struct Element {
  i16 kind = 0;
  EntityGeometry g;
};

// The one place where the import writes into the store. A full store is
// told once and ends the import (false), instead of a box per element.
bool StoreElement(const Element& p) {
  const bool full = p.kind == 0 ? TextCount > InputTextLimit : EntityCount > InputEntityLimit;
  if (full) {
    ShowCapacityMessage();
    return false;
  }
  // An imported figure takes the current properties, as one drawn by hand.
  const ItemProperties props = CurrentProperties();
  if (p.kind == 0) AddText(p.g.X1, p.g.Y1, props);
  else AddEntity(p.kind, props, p.g.X1, p.g.Y1, p.g.X2, p.g.Y2, p.g.X3, p.g.Y3);
  return true;
}

// Reads numbers off a text the converter's way: each up to a separator,
// then on after it; a separator that never comes takes the rest.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  // A number the store could not hold once scaled to world units reads as
  // a text without a number does: 0.
  double NumberUpTo(char separator) {
    const std::size_t end = text_.find(separator, pos_);
    const std::string_view part = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
    pos_ = end == std::string_view::npos ? text_.size() : end + 1;
    return Storable(CalSub::LeadingNumber(part));
  }
  static double Storable(double v) { return FitsStore(10 * v) ? v : 0; }
  // Moves just past the next occurrence; false (and stays) when there is none.
  bool SkipPast(std::string_view what) {
    const std::size_t at = text_.find(what, pos_);
    if (at == std::string_view::npos) return false;
    pos_ = at + what.size();
    return true;
  }
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The text between the first double quote of the line and the next one.
std::string_view Quoted(std::string_view line) {
  const std::size_t open = line.find('"');
  if (open == std::string_view::npos) return {};
  const std::size_t close = line.find('"', open + 1);
  return line.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
}

struct Placement {
  double top;  // the paper outline's top edge in world units
  double X(double x) const { return 10 * x; }
  double Y(double y) const { return top - 10 * y; }
};

bool ReadPolyline(std::string_view line, const Placement& at) {
  Cursor c(Quoted(line));
  const double x1 = c.NumberUpTo(','), y1 = c.NumberUpTo(' ');
  const double x2 = c.NumberUpTo(','), y2 = c.NumberUpTo(' ');
  Element p{EntityKind::Line,
          {StoreFloat(at.X(x1)), StoreFloat(at.Y(y1)), StoreFloat(at.X(x2)), StoreFloat(at.Y(y2)), 0, 0}};
  return StoreElement(p);
}

bool ReadEllipse(std::string_view line, const Placement& at) {
  double values[4] = {0, 0, 0, 0};  // cx, cy, rx, ry
  const char* names[4] = {"cx", "cy", "rx", "ry"};
  for (int i = 0; i < 4; ++i) {
    const std::size_t found = line.find(names[i]);
    if (found == std::string_view::npos) continue;
    // After the two letters, the "=" and the opening quote.
    Cursor c(line.substr(std::min(found + 4, line.size())));
    values[i] = c.NumberUpTo('"');
  }
  const std::size_t transform = line.find("transform=");
  if (transform != std::string_view::npos) {
    Cursor c(line.substr(transform));
    if (c.SkipPast("(")) {
      values[0] = c.NumberUpTo(' ');
      values[1] = c.NumberUpTo(')');
    }
  }
  if (values[2] != values[3]) return true;
  Element p{EntityKind::Circle,
            {StoreFloat(at.X(values[0])), StoreFloat(at.Y(values[1])), StoreFloat(10 * values[2]), 0, 0, 0}};
  return StoreElement(p);
}

bool ReadPath(std::string_view line, const Placement& at) {
  const std::size_t quote = line.find('"');
  Cursor c(quote == std::string_view::npos ? std::string_view() : line.substr(quote + 1));
  if (!c.SkipPast("M")) return true;
  const double x1 = at.X(c.NumberUpTo(',')), y1 = at.Y(c.NumberUpTo(' '));
  if (!c.SkipPast("A")) return true;
  const double r = 10 * c.NumberUpTo(',');
  c.NumberUpTo(' ');  // the y radius
  c.NumberUpTo(' ');  // the axis rotation
  c.NumberUpTo(',');  // the large-arc flag
  const double sweep = c.NumberUpTo(' ');
  const double x2 = at.X(c.NumberUpTo(',')), y2 = at.Y(c.NumberUpTo(' '));
  double cx = 0, cy = 0;
  if (!SvgArcCenter(x1, y1, x2, y2, r, sweep, cx, cy)) return true;
  double start = AngleDegDouble(x1 - cx, y1 - cy, 3);
  double end = AngleDegDouble(x2 - cx, y2 - cy, 3);
  // The stored arc runs counter-clockwise from its start angle.
  if (sweep == 1) std::swap(start, end);
  // A centre beyond the store's floats is refused by the append.
  Element p{EntityKind::CenterArc, {StoreFloat(cx), StoreFloat(cy), StoreFloat(r), 0, float(start), float(end)}};
  return StoreElement(p);
}

// A content holding character references: parts cut at ";", each
// "&#<code>" one UTF-16 unit; a part without one stands as it is.
std::string DecodeReferences(std::string_view content) {
  std::u16string out;
  auto plain = [&out](std::string_view s) {
    out += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())).toStdU16String();
  };
  std::size_t from = 0;
  for (std::size_t semi; (semi = content.find(';', from)) != std::string_view::npos; from = semi + 1) {
    const std::string_view part = content.substr(from, semi - from);
    const std::size_t ref = part.find("&#");
    if (ref == std::string_view::npos) {
      plain(part);
      continue;
    }
    plain(part.substr(0, ref));
    const double code = CalSub::LeadingNumber(part.substr(ref + 2));
    // A code no UTF-16 unit holds (or 0) would only put a control into the field.
    if (code >= 1 && code <= 0xFFFF) out += static_cast<char16_t>(code);
  }
  plain(content.substr(from));
  return QString::fromStdU16String(out).toStdString();
}

bool ReadText(std::string_view line, const Placement& at) {
  const std::size_t matrix = line.find("matrix(");
  if (matrix == std::string_view::npos) return true;
  std::string_view numbers = line.substr(matrix + 7);
  numbers = numbers.substr(0, numbers.find(')'));
  Cursor c(numbers);
  double m[6];
  for (int i = 0; i < 5; ++i) m[i] = 10 * c.NumberUpTo(' ');
  m[5] = 10 * Cursor::Storable(CalSub::LeadingNumber(c.Rest()));
  const double a = m[0], b = m[1], e = m[4], f = m[5];
  double size = std::sqrt(a * a + b * b);
  // The working record keeps only what the store can hold.
  if (!FitsStore(size * 1.2 + 0.5) || !FitsStore(at.top - f)) return true;
  const float angle = CalSub::RoundDecimal(AngleDeg(float(a), float(-b), 3), 0);

  std::string_view content;
  const std::size_t gt = line.find('>');
  if (gt != std::string_view::npos) {
    content = line.substr(gt + 1);
    content = content.substr(0, content.find('<'));
  }
  std::string text;
  if (content.find("&#") == std::string_view::npos) {
    text = std::string(content);
    size = std::floor(size * 1.2 + 0.5);
  } else {
    text = DecodeReferences(content);
  }
  TextRecord& w = Texts[0];
  w.Angle = static_cast<i16>(angle);
  w.Size = static_cast<float>(size);
  w.Text = text;
  w.Align = "10";
  w.FontName = "ＭＳ Ｐゴシック";
  Element p;
  p.g.X1 = StoreFloat(e);
  p.g.Y1 = StoreFloat(at.top - f);
  return StoreElement(p);
}

// One line of a group: every element start it holds, in this order; false
// once the store is full.
bool ReadLine(std::string_view line, const Placement& at) {
  if (line.find("<polyline points=") != std::string_view::npos && !ReadPolyline(line, at)) return false;
  if (line.find("<ellipse") != std::string_view::npos && !ReadEllipse(line, at)) return false;
  if (line.find("<path d=") != std::string_view::npos && !ReadPath(line, at)) return false;
  if (line.find("<text transform=") != std::string_view::npos && !ReadText(line, at)) return false;
  return true;
}

}  // namespace

bool ImportSvg(const std::string& path) {
  Modified = 0;
  std::ifstream in(pathutil::Resolve(path), std::ios::binary);
  std::string line;
  // The converter's files open with the XML declaration; nothing on that line is read.
  if (!in || !std::getline(in, line) || line.find("?xml") == std::string::npos) {
    platform::MsgBox(QString::fromUtf8(SvgRefusedMessage),
                     platform::mb::Exclamation | platform::mb::SetForeground, QString::fromUtf8(SvgReadTitle));
    return false;
  }
  const Placement at{ViewRects[1].Y2};
  bool inGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Once a group opens, every later line is read; a closing group does not end it.
    if (line.compare(0, 3, "<g ") == 0) inGroup = true;
    if (inGroup && !ReadLine(line, at)) break;
  }
  return EntityCount > 0 || TextCount > 0;
}

bool SvgArcCenter(double x1, double y1, double x2, double y2, double r, double sweep, double& cx, double& cy) {
  // Coincident points make no chord; the vertical case below would divide by zero.
  if (x1 == x2 && y1 == y2) return false;
  // A half circle, as converters write them: its centre is the chord's
  // middle, which the discriminant (0, or just below it in rounding) misses.
  const double chord = std::hypot(x2 - x1, y2 - y1);
  if (std::fabs(2 * r - chord) <= 1e-9 * chord) {
    cx = (x1 + x2) / 2;
    cy = (y1 + y2) / 2;
    return true;
  }
  double ax, ay, bx, by;
  if (x1 != x2) {
    const double m = (y2 - y1) / (x2 - x1);
    const double h = (x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1) / (x2 - x1) / 2;
    const double d = x1 - h, q = m * d - y1, k = d * d + y1 * y1 - r * r;
    const double t = q * q - (m * m + 1) * k;
    if (!(t > 0)) return false;
    ay = (-q + std::sqrt(t)) / (m * m + 1);
    ax = h - m * ay;
    by = (-q - std::sqrt(t)) / (m * m + 1);
    bx = h - m * by;
  } else {
    const double c = (x2 * x2 + y2 * y2 - x1 * x1 - y1 * y1) / (y2 - y1) / 2;
    // The absolute value: a radius shorter than half the chord still gives
    // two centres close to the chord's middle.
    const double g = std::fabs(r * r - (y1 - c) * (y1 - c));
    if (g == 0) return false;
    ax = x1 + std::sqrt(g);
    bx = x1 - std::sqrt(g);
    ay = by = c;
  }
  const bool left = IsLeftOfChord(x1, y1, x2, y2, bx, by);
  const bool takeA = sweep != 0 ? left : !left;
  cx = takeA ? ax : bx;
  cy = takeA ? ay : by;
  return true;
}

double AngleDegDouble(double dx, double dy, std::int16_t n) {
  double radians = 0, degrees = 0;
  Module1::VectorAngle(dx, dy, radians, degrees, n);
  return degrees;
}

bool IsLeftOfChord(double x1, double y1, double x2, double y2, double px, double py) {
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length < 1) return true;
  const double nx = -(y2 - y1) / length, ny = (x2 - x1) / length;
  return nx * (px - x1) + ny * (py - y1) >= 0;
}

}  // namespace Cad
}  // namespace Tessaly
