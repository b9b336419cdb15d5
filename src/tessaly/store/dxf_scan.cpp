#include "tessaly/store/dxf_scan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "common/cad_shared.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/dxf_shared.h"
#include "common/dxf_values.h"
#include "common/path_util.h"
#include "common/plane_constants.h"
#include "tessaly/store/dxf_import_messages.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/dxf_scan_file.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {

std::int32_t ScanRecordCount = 0;
std::int32_t ScanRecordLimit = 100000;
std::int64_t ScanBlockWorkLimit = 2000000;

namespace {

using Read = DxfInput::Read;

constexpr double kDegree = plane::Pi / 180;

// Where the points an entity reader reads go: world = M * point + T. The
// identity in the ENTITIES section; an INSERT's scale, rotation, base point
// and insertion point, and those of the INSERTs around it, inside its block.
struct DxfPlacement {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The direction of the x axis in degrees and whether the placement mirrors,
  // kept apart so that a plain turn adds its angle exactly.
  double rotation = 0;
  bool mirrored = false;
  bool identity = true;

  void Point(double& x, double& y) const {
    if (identity) return;
    const double px = x;
    x = a * px + b * y + tx;
    y = c * px + d * y + ty;
  }
  void Vector(double& x, double& y) const {
    const double px = x;
    x = a * px + b * y;
    y = c * px + d * y;
  }
  double Det() const { return a * d - b * c; }
  // Angles are kept and lengths scaled alike in every direction.
  bool Similar() const {
    const double s1 = a * a + c * c, s2 = b * b + d * d;
    const double tol = 1e-9 * std::max(s1, s2);
    return std::fabs(s1 - s2) <= tol && std::fabs(a * b + c * d) <= tol;
  }
  double Scale() const { return std::sqrt(std::fabs(Det())); }
  // A direction in degrees, placed (for a placement that keeps angles).
  double Angle(double degrees) const {
    if (!mirrored) {
      if (rotation == 0) return degrees;
      const double turned = degrees + rotation;
      return turned > 360 ? turned - 360 : turned;
    }
    double turned = std::fmod(rotation - degrees, 360.0);
    return turned < 0 ? turned + 360 : turned;
  }

  // An INSERT: its block point (x, y) goes to at + R(degrees) * S * ((x, y) - base).
  static DxfPlacement Insert(double atX, double atY, double sx, double sy, double degrees, double baseX,
                             double baseY) {
    DxfPlacement p;
    const double t = degrees * kDegree, cs = std::cos(t), sn = std::sin(t);
    p.a = cs * sx, p.b = -sn * sy, p.c = sn * sx, p.d = cs * sy;
    p.tx = atX - (p.a * baseX + p.b * baseY);
    p.ty = atY - (p.c * baseX + p.d * baseY);
    p.mirrored = (sx < 0) != (sy < 0);
    p.rotation = sx < 0 ? degrees + 180 : degrees;
    p.identity = p.a == 1 && p.b == 0 && p.c == 0 && p.d == 1 && p.tx == 0 && p.ty == 0;
    return p;
  }
  // This placement applied after `inner`.
  DxfPlacement After(const DxfPlacement& inner) const {
    if (identity) return inner;
    if (inner.identity) return *this;
    DxfPlacement p;
    p.a = a * inner.a + b * inner.c, p.b = a * inner.b + b * inner.d;
    p.c = c * inner.a + d * inner.c, p.d = c * inner.b + d * inner.d;
    p.tx = a * inner.tx + b * inner.ty + tx;
    p.ty = c * inner.tx + d * inner.ty + ty;
    p.mirrored = mirrored != inner.mirrored;
    p.rotation = mirrored ? rotation - inner.rotation : rotation + inner.rotation;
    p.identity = false;
    return p;
  }
};

// The principal axes of the ellipse centre + U cos t + V sin t: its major
// axis as a vector and the ratio of the minor axis to it.
void PrincipalAxes(double ux, double uy, double vx, double vy, double& mx, double& my, double& ratio) {
  const double sxx = ux * ux + vx * vx, syy = uy * uy + vy * vy, sxy = ux * uy + vx * vy;
  const double mean = (sxx + syy) / 2, root = std::hypot((sxx - syy) / 2, sxy);
  const double major = std::sqrt(mean + root), minor = std::sqrt(std::max(0.0, mean - root));
  const double angle = std::atan2(2 * sxy, sxx - syy) / 2;
  mx = major * std::cos(angle);
  my = major * std::sin(angle);
  ratio = major > 0 ? minor / major : 0;
}

// The parameter of a point on the ellipse of centre (cx, cy), major axis
// (mx, my) and ratio, counted from the major axis.
double ParameterOf(double px, double py, double cx, double cy, double mx, double my, double ratio) {
  const double len = std::hypot(mx, my);
  if (len == 0 || ratio == 0) return 0;
  const double ex = mx / len, ey = my / len, dx = px - cx, dy = py - cy;
  const double t = std::atan2((-ey * dx + ex * dy) / ratio, ex * dx + ey * dy);
  return t < 0 ? t + plane::TwoPi : t;
}

enum class Entity { None, Line, Circle, Arc, Ellipse, LwPolyline, Polyline, Solid, Text, MText, Dimension, Insert };

Entity EntityOfName(std::string_view name) {
  static const std::pair<std::string_view, Entity> kNames[] = {{"LINE", Entity::Line},
                                                               {"CIRCLE", Entity::Circle},
                                                               {"ARC", Entity::Arc},
                                                               {"ELLIPSE", Entity::Ellipse},
                                                               {"LWPOLYLINE", Entity::LwPolyline},
                                                               {"POLYLINE", Entity::Polyline},
                                                               {"SOLID", Entity::Solid},
                                                               {"TEXT", Entity::Text},
                                                               {"MTEXT", Entity::MText},
                                                               {"DIMENSION", Entity::Dimension},
                                                               {"INSERT", Entity::Insert}};
  for (const auto& [n, e] : kNames)
    if (n == name) return e;
  return Entity::None;
}

// What a block definition contributes: everything the ENTITIES section
// would, except a dimension directly inside a dimension's block.
bool ReadInBlock(Entity e, bool insertedBlock) {
  switch (e) {
    case Entity::None:
      return false;
    case Entity::Dimension:
      return insertedBlock;
    default:
      return true;
  }
}

bool IsStructureCode(i16 code) { return code >= 0 && code <= 4; }

// A value read as a field: blanks before it skipped, ended by a comma.
std::string_view SectionField(std::string_view v) { return TrimDxfBlanks(v.substr(0, v.find(','))); }

bool IsBinaryDxf(std::string_view bytes) { return bytes.substr(0, 18) == "AutoCAD Binary DXF"; }

bool PaperSpaceBlock(std::string_view name) {
  constexpr std::string_view kPaper = "*PAPER_SPACE";
  if (name.size() < kPaper.size()) return false;
  for (std::size_t k = 0; k < kPaper.size(); ++k)
    if (std::toupper(static_cast<unsigned char>(name[k])) != kPaper[k]) return false;
  return true;
}

// Files of version AC1021 and later are UTF-8 whatever their code page says.
bool Utf8Version(std::string_view version) {
  version = TrimDxfBlanks(version);
  if (version.size() < 3 || version.substr(0, 2) != "AC") return false;
  int n = 0;
  const auto res = std::from_chars(version.data() + 2, version.data() + version.size(), n);
  return res.ec == std::errc() && n >= 1021;
}

void GrowAround(double cx, double cy, double rx, double ry) {
  GrowExtent(cx, cy);
  GrowExtent(cx - rx, cy);
  GrowExtent(cx + rx, cy);
  GrowExtent(cx, cy - ry);
  GrowExtent(cx, cy + ry);
}

// Layer, colour and line type of an entity, from groups 8, 62 and 6, and
// whether group 67 puts it in paper space.
struct Props {
  std::string layer;
  i16 color = 0;
  i16 lineType = 0;
  bool paper = false;
};

// A block definition: where its entities begin and its base point.
struct BlockStart {
  std::size_t at = 0;
  double baseX = 0, baseY = 0;
};

class Scanner {
 public:
  // The store takes `entityRoom` more entities and `textRoom` more texts.
  Scanner(DxfInput& in, std::int64_t entityRoom, std::int64_t textRoom)
      : in_(in), entityRoom_(entityRoom), textRoom_(textRoom) {}

  // The section loop: true after a complete read.
  bool Run() {
    for (;;) {
      const Read r = Next();
      if (r == Read::End) return true;
      if (r == Read::Error) return false;
      if (!IsStructureCode(code_)) continue;
      const std::string_view v = SectionField(value_);
      if (v == "EOF") return true;
      std::int16_t result;
      if (v == "HEADER")
        result = ReadHeaderSection();
      else if (v == "CLASSES" || v == "TABLES" || v == "OBJECTS")
        result = SkipToEndsec(in_);
      else if (v == "BLOCKS")
        result = ReadBlocksSection();
      else if (v == "ENTITIES")
        result = ReadEntitiesSection();
      else
        continue;
      if (result == -1) return false;
      if (full_) return true;
    }
  }

  std::int32_t count() const { return count_; }
  bool skippedBlocks() const { return skippedBlocks_; }
  DxfScanWriter& out() { return out_; }

 private:
  // A record written that makes at least `entities` entities and `texts`
  // texts in the store. The pass ends after the first record that the second
  // pass meets with the store already full: that one brings the capacity
  // message, and nothing after it is read.
  void Counted(std::int64_t entities, std::int64_t texts) {
    if (certainEntities_ >= entityRoom_ || (texts > 0 && certainTexts_ >= textRoom_)) full_ = true;
    certainEntities_ += entities;
    certainTexts_ += texts;
    if (++count_ >= ScanRecordLimit) full_ = true;
  }

  Read Next() {
    before_ = in_.Tell();
    if (!expanding_.empty()) ++work_;
    return in_.ReadPair(code_, value_);
  }
  void Back() { in_.Seek(before_); }

  // Reads an entity's pairs up to its next code-0 pair, which is left for the
  // caller; `on` takes each other pair and answers false for a read error.
  // The groups after a group 101 belong to an embedded object that repeats
  // codes with other meanings, and are passed over. The input ending inside
  // the entity is a read error.
  template <class On>
  bool ReadGroups(On&& on) {
    bool embedded = false;
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        Back();
        return true;
      }
      embedded |= code_ == 101;
      if (!embedded && !on()) return false;
    }
  }

  bool TakeProps(Props& p, bool lineTypes) {
    switch (code_) {
      case 8:
        p.layer = value_;
        return true;
      case 62:
        p.color = DxfWholeInt16(value_);
        return true;
      case 67:
        p.paper = DxfWholeInt32(value_) == 1;
        return true;
      case 6:
        if (!lineTypes) return false;
        if (const i16 t = LineTypeOfName(value_); t != 0) p.lineType = t;
        return true;
      default:
        return false;
    }
  }

  bool Strict(double& target) { return DxfStrictNumber(value_, target); }

  std::size_t Begin(i16 kind, const Props& p) { return out_.BeginRecord(kind, p.color, p.lineType, p.layer); }

  bool ReadEntity(Entity e, const DxfPlacement& p) {
    switch (e) {
      case Entity::Line:
        return ReadLine(p);
      case Entity::Circle:
        return ReadCircleOrArc(p, false);
      case Entity::Arc:
        return ReadCircleOrArc(p, true);
      case Entity::Ellipse:
        return ReadEllipse(p);
      case Entity::LwPolyline:
        return ReadLwPolyline(p);
      case Entity::Polyline:
        return ReadPolyline(p);
      case Entity::Solid:
        return ReadSolid(p);
      case Entity::Text:
        return ReadText(p, false);
      case Entity::MText:
        return ReadText(p, true);
      case Entity::Dimension:
        return ReadBlockReference(p, false);
      case Entity::Insert:
        return ReadBlockReference(p, true);
      case Entity::None:
        return true;
    }
    return true;
  }

  bool ReadLine(const DxfPlacement& p) {
    Props props;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true)) return true;
      switch (code_) {
        case 10:
          return Strict(x1);
        case 20:
          return Strict(y1);
        case 11:
          return Strict(x2);
        case 21:
          return Strict(y2);
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (props.paper) return true;
    p.Point(x1, y1);
    p.Point(x2, y2);
    GrowExtent(x1, y1);
    GrowExtent(x2, y2);
    Begin(DxfScanKind::Line, props);
    out_.Doubles({x1, y1, x2, y2});
    Counted(1, 0);
    return true;
  }

  bool ReadCircleOrArc(const DxfPlacement& p, bool arc) {
    Props props;
    double cx = 0, cy = 0, r = 0, start = 0, end = 0;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true)) return true;
      switch (code_) {
        case 10:
          return Strict(cx);
        case 20:
          return Strict(cy);
        case 40:
          return Strict(r);
        case 50:
          return !arc || Strict(start);
        case 51:
          return !arc || Strict(end);
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (props.paper) return true;
    if (!p.Similar()) {
      // Scaled unequally, a circle is an ellipse and an arc an elliptical arc.
      WriteEllipse(p, props, cx, cy, r, 0, 1, arc ? start * kDegree : 0, arc ? end * kDegree : plane::TwoPi);
      return true;
    }
    p.Point(cx, cy);
    r *= p.identity ? 1 : p.Scale();
    GrowAround(cx, cy, r, r);
    Begin(arc ? DxfScanKind::Arc : DxfScanKind::Circle, props);
    if (arc) {
      double a0 = p.Angle(start), a1 = p.Angle(end);
      if (p.mirrored) std::swap(a0, a1);  // a mirrored arc runs the other way round
      out_.Doubles({cx, cy, r, a0, a1});
    } else {
      out_.Doubles({cx, cy, r});
    }
    Counted(1, 0);
    return true;
  }

  // The ellipse of centre (cx, cy), major axis (mx, my) and ratio from the
  // parameter t0 to t1, in block coordinates, written placed as an ELLIPSE record.
  void WriteEllipse(const DxfPlacement& p, const Props& props, double cx, double cy, double mx, double my,
                    double ratio, double t0, double t1) {
    const bool full = IsFullTurn(t0, t1);
    if (p.Similar()) {
      // The axes turn and scale alike; a mirror runs the parameters backwards.
      p.Point(cx, cy);
      p.Vector(mx, my);
      if (p.mirrored && !full) {
        const double s0 = plane::TwoPi - t1, s1 = plane::TwoPi - t0;
        t0 = std::fmod(s0, plane::TwoPi), t1 = std::fmod(s1, plane::TwoPi);
      }
    } else {
      // The points c + U cos t + V sin t; placed, U and V are no longer the axes.
      double ux = mx, uy = my, vx = -my * ratio, vy = mx * ratio;
      double sx = cx + ux * std::cos(t0) + vx * std::sin(t0), sy = cy + uy * std::cos(t0) + vy * std::sin(t0);
      double ex = cx + ux * std::cos(t1) + vx * std::sin(t1), ey = cy + uy * std::cos(t1) + vy * std::sin(t1);
      p.Point(cx, cy);
      p.Point(sx, sy);
      p.Point(ex, ey);
      p.Vector(ux, uy);
      p.Vector(vx, vy);
      PrincipalAxes(ux, uy, vx, vy, mx, my, ratio);
      if (full) {
        t0 = 0, t1 = plane::TwoPi;
      } else {
        t0 = ParameterOf(sx, sy, cx, cy, mx, my, ratio);
        t1 = ParameterOf(ex, ey, cx, cy, mx, my, ratio);
        // A placement that mirrors turns the arc the other way round.
        if (ux * vy - uy * vx < 0) std::swap(t0, t1);
      }
    }
    GrowAround(cx, cy, std::fabs(mx), std::fabs(my));
    Begin(DxfScanKind::Ellipse, props);
    out_.Doubles({cx, cy, mx, my, ratio, t0, t1});
    Counted(0, 0);  // a degenerate one makes nothing
  }

  bool ReadEllipse(const DxfPlacement& p) {
    Props props;
    double cx = 0, cy = 0, mx = 0, my = 0, ratio = 0, t0 = 0, t1 = 0;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true)) return true;
      switch (code_) {
        case 10:
          return Strict(cx);
        case 20:
          return Strict(cy);
        case 11:
          return Strict(mx);
        case 21:
          return Strict(my);
        case 40:
          return Strict(ratio);
        case 41:
          return Strict(t0);
        case 42:
          return Strict(t1);
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (props.paper) return true;
    WriteEllipse(p, props, cx, cy, mx, my, ratio, t0, t1);
    return true;
  }

  double PlacedBulge(const DxfPlacement& p, double bulge) const { return p.mirrored ? -bulge : bulge; }

  bool ReadLwPolyline(const DxfPlacement& p) {
    Props props;
    std::int32_t declared = 0, written = 0;
    i16 flags = 0;
    bool begun = false, haveX = false, haveVertex = false;
    std::size_t countAt = 0;
    double x = 0, y = 0, bulge = 0, lastBulge = 1;
    std::int64_t straight = 0;
    // A vertex is written at the next one or at the entity's end, so that its
    // bulge counts wherever it stands among the vertex's width groups.
    auto flush = [&] {
      if (!haveVertex) return;
      haveVertex = false;
      if (props.paper) return;
      if (!begun) {
        Begin(DxfScanKind::Polyline, props);
        countAt = out_.PolylineHead(0, flags);
        begun = true;
      }
      p.Point(x, y);
      out_.Vertex(x, y, PlacedBulge(p, bulge));
      GrowExtent(x, y);
      ++written;
      straight += lastBulge == 0;
      lastBulge = bulge;
    };
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        Back();
        break;
      }
      if (TakeProps(props, true)) continue;
      if (code_ == 90) {
        declared = DxfWholeInt32(value_);
      } else if (code_ == 70) {
        flags = DxfWholeInt16(value_);
      } else if (code_ == 10) {
        flush();
        // Without a vertex count every vertex up to the next entity is taken.
        if (written > 0 && written == declared) {
          Back();
          break;
        }
        x = DxfLenientNumber(value_);
        haveX = true;
      } else if (code_ == 20 && haveX) {
        y = DxfLenientNumber(value_);
        bulge = 0;
        haveX = false;
        haveVertex = true;
      } else if (code_ == 42 && haveVertex) {
        bulge = DxfLenientNumber(value_);
      }
    }
    flush();
    if (!begun) return true;
    // The count of the vertices read, wherever group 90 stood and however often.
    out_.RewritePolylineHead(countAt, written, flags);
    Counted(straight, 0);
    return true;
  }

  // POLYLINE with its VERTEX entities up to SEQEND. Layer, colour, line type
  // and flags are the POLYLINE's own: a vertex's layer and its vertex flags
  // (group 70 of a VERTEX) say nothing about the polyline.
  bool ReadPolyline(const DxfPlacement& p) {
    Props props;
    i16 flags = 0;
    const std::size_t headAt = Begin(DxfScanKind::Polyline, props);
    const std::size_t countAt = out_.PolylineHead(0, 0);
    std::int32_t count = 0;
    bool inVertex = false;
    double x = 0, y = 0, bulge = 0, lastBulge = 1;
    std::int64_t straight = 0;
    auto flush = [&] {
      if (!inVertex) return;
      p.Point(x, y);
      out_.Vertex(x, y, PlacedBulge(p, bulge));
      GrowExtent(x, y);
      straight += lastBulge == 0;
      lastBulge = bulge;
    };
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        if (value_ == "VERTEX") {
          flush();
          inVertex = true;
          ++count;
          x = 0, y = 0, bulge = 0;
        } else if (value_ == "SEQEND") {
          flush();
          break;
        }
        continue;
      }
      if (!inVertex) {
        if (!TakeProps(props, true) && code_ == 70) flags = DxfWholeInt16(value_);
        continue;
      }
      switch (code_) {
        case 10:
          x = DxfLenientNumber(value_);
          bulge = 0;
          break;
        case 20:
          y = DxfLenientNumber(value_);
          break;
        case 42:
          bulge = DxfLenientNumber(value_);
          break;
        default:
          break;
      }
    }
    if (props.paper) {
      out_.Truncate(headAt);
      return true;
    }
    out_.RewriteRecordHeader(headAt, DxfScanKind::Polyline, props.color, props.lineType, props.layer);
    out_.RewritePolylineHead(countAt, count, flags);
    Counted(straight, 0);
    return true;
  }

  bool ReadSolid(const DxfPlacement& p) {
    Props props;
    double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0};
    bool fourthX = false, fourthY = false;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, false)) return true;
      if (code_ >= 10 && code_ <= 13) {
        fourthX |= code_ == 13;
        return Strict(x[code_ - 10]);
      }
      if (code_ >= 20 && code_ <= 23) {
        fourthY |= code_ == 23;
        return Strict(y[code_ - 20]);
      }
      return true;
    });
    if (!ok) return false;
    if (props.paper) return true;
    // A three-corner solid may leave out its fourth corner, which is then its third.
    if (!fourthX) x[3] = x[2];
    if (!fourthY) y[3] = y[2];
    for (int k = 0; k < 4; ++k) {
      p.Point(x[k], y[k]);
      GrowExtent(x[k], y[k]);
    }
    Begin(DxfScanKind::Solid, props);
    out_.Doubles({x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
    Counted(3, 0);
    return true;
  }

  // TEXT and MTEXT; an MTEXT also has its x direction and attachment point,
  // and its value loses its leading format codes.
  bool ReadText(const DxfPlacement& p, bool mtext) {
    Props props;
    DxfScanText t;
    t.Align = mtext ? 1 : 7;
    std::string text;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, false)) return true;
      switch (code_) {
        case 1:
          text = value_;
          return true;
        case 10:
          return Strict(t.X);
        case 20:
          return Strict(t.Y);
        case 11:
          return !mtext || Strict(t.DirX);
        case 21:
          return !mtext || Strict(t.DirY);
        case 40:
          return Strict(t.Height);
        case 50:
          return Strict(t.Rotation);
        case 71:
          if (mtext) t.Align = DxfWholeInt16(value_);
          return true;
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (props.paper) return true;
    if (mtext && t.Rotation == 0 && (t.DirX != 0 || t.DirY != 0))
      t.Rotation = Cad::AngleDeg(static_cast<float>(t.Height * t.DirX), static_cast<float>(t.Height * t.DirY), 3);
    p.Point(t.X, t.Y);
    if (p.Similar()) {
      t.Rotation = p.Angle(t.Rotation);
      if (!p.identity) t.Height *= p.Scale();
    } else {
      // The baseline's placed direction, and the height across it.
      double dx = std::cos(t.Rotation * kDegree), dy = std::sin(t.Rotation * kDegree);
      p.Vector(dx, dy);
      const double len = std::hypot(dx, dy);
      if (len > 0) {
        t.Rotation = Cad::AngleDeg(static_cast<float>(dx), static_cast<float>(dy), 3);
        t.Height *= std::fabs(p.Det()) / len;
      }
    }
    WriteText(mtext ? DxfScanKind::MText : DxfScanKind::Text, props, t, mtext ? StripMTextFormat(text) : text);
    return true;
  }

  void WriteText(i16 kind, const Props& props, DxfScanText& t, const std::string& text) {
    // The text's CP932 form, made once: its width and its field come from it.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string converted = ascii ? std::string() : cp932::FromUtf8(text);
    const std::string_view bytes = ascii ? std::string_view(text) : std::string_view(converted);
    t.Width = t.Height * 0.56 * double(bytes.size());
    // Cut at a whole character, so that the end marker always fits in the field whole.
    std::string field(bytes.substr(0, cp932::WholeCharPrefix(bytes, ScanTextBytes - 4)));
    field += "null";
    GrowExtent(t.X, t.Y);
    Begin(kind, props);
    out_.TextBytes(t, field);
    // An empty text, or one that starts with the end marker, makes no text.
    const bool makesText = !text.empty() && text[0] != '\0' && text.compare(0, 4, "null") != 0;
    Counted(0, makesText ? 1 : 0);
  }

  // DIMENSION and INSERT: the entities of the named block, an INSERT's
  // scaled, turned and moved from the block's base point to its insertion
  // point, within the placement of the block it stands in. A DIMENSION's
  // block is drawn at the coordinates it holds.
  bool ReadBlockReference(const DxfPlacement& p, bool insert) {
    std::string name;
    double x = 0, y = 0, sx = 1, sy = 1, rotation = 0;
    bool paper = false;
    const bool ok = ReadGroups([&] {
      if (code_ == 2) name = value_;
      if (code_ == 67) paper = DxfWholeInt32(value_) == 1;
      if (!insert) return true;
      switch (code_) {
        case 10:
          return Strict(x);
        case 20:
          return Strict(y);
        case 41:
          sx = DxfLenientNumber(value_);
          return true;
        case 42:
          sy = DxfLenientNumber(value_);
          return true;
        case 50:
          rotation = DxfLenientNumber(value_);
          return true;
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (!haveBlocks_) return false;
    if (paper) return true;
    const auto it = blocks_.find(name);
    if (it == blocks_.end()) return true;
    return Expand(*it, insert, [&](const BlockStart& b) {
      return insert ? p.After(DxfPlacement::Insert(x, y, sx, sy, rotation, b.baseX, b.baseY)) : p;
    });
  }

  using BlockIndex = std::unordered_map<std::string, std::vector<BlockStart>>;
  using BlockEntry = BlockIndex::value_type;

  // A reference that comes round again inside its own expansion, nests too
  // deep or finds the work of the blocks used up is left out alone, and the
  // user hears of it once; the rest of the file is read as ever.
  // A block found to write nothing, with nothing left out on the way, writes
  // nothing wherever it is placed, and is not read again.
  template <class PlacementOf>
  bool Expand(const BlockEntry& block, bool insertedBlock, PlacementOf&& placementOf) {
    auto& empty = insertedBlock ? emptyInserted_ : emptyDimension_;
    if (empty.count(&block)) return true;
    if (std::find(expanding_.begin(), expanding_.end(), &block) != expanding_.end() ||
        expanding_.size() >= std::size_t(MaxBlockNesting) || work_ > ScanBlockWorkLimit) {
      Skipped();
      return true;
    }
    const std::size_t resume = in_.Tell();
    const std::int32_t countBefore = count_;
    const std::int64_t skipsBefore = skips_;
    expanding_.push_back(&block);
    bool ok = true;
    // The index is complete before any expansion, so its entries stay put meanwhile.
    for (const BlockStart& start : block.second)
      if (!(ok = ReadBlockEntities(start.at, placementOf(start), insertedBlock)) || full_) break;
    expanding_.pop_back();
    in_.Seek(resume);
    if (ok && !full_ && count_ == countBefore && skips_ == skipsBefore) empty.insert(&block);
    return ok;
  }

  void Skipped() {
    skippedBlocks_ = true;
    ++skips_;
  }

  bool ReadBlockEntities(std::size_t start, const DxfPlacement& q, bool insertedBlock) {
    in_.Seek(start);
    for (;;) {
      if (work_ > ScanBlockWorkLimit) {
        Skipped();
        return true;
      }
      if (Next() != Read::Pair) return false;
      if (code_ != 0) continue;
      if (value_ == "ENDBLK") return true;
      if (value_ == "ENDSEC" || value_ == "EOF") return false;  // a definition without its end
      const Entity e = EntityOfName(value_);
      if (ReadInBlock(e, insertedBlock) && !ReadEntity(e, q)) return false;
      if (full_) return true;
    }
  }

  // Takes the version and the code page, which say how the texts that
  // follow are encoded: AC1021 and later UTF-8, older files their code page.
  // A byte-order mark has said UTF-8 already.
  std::int16_t ReadHeaderSection() {
    std::string variable, version, codePage;
    for (;;) {
      const Read r = Next();
      if (r == Read::Error) return -1;
      if (r == Read::End || (IsStructureCode(code_) && value_ == "ENDSEC")) break;
      if (code_ == 9) {
        variable = value_;
      } else if (variable == "$ACADVER" && code_ == 1) {
        version = value_;
      } else if (variable == "$DWGCODEPAGE" && code_ == 3) {
        codePage = value_;
      }
    }
    if (!in_.Utf8()) {
      if (Utf8Version(version))
        in_.DecodeAsUtf8();
      else
        in_.DecodeAsCodePage(codePage);
    }
    return 0;
  }

  // Notes where each block definition's entities begin and its base point
  // (groups 10, 20 of the BLOCK), by block name (the first group 2 after
  // its BLOCK), and passes over the section. The blocks of the paper-space
  // layouts are no part of the model and are not noted.
  std::int16_t ReadBlocksSection() {
    haveBlocks_ = true;
    blocks_.clear();
    bool inBlock = false;
    std::vector<BlockStart>* current = nullptr;
    for (;;) {
      const Read r = Next();
      if (r == Read::End) return 0;
      if (r == Read::Error) return -1;
      if (IsStructureCode(code_) && value_ == "ENDSEC") return 0;
      if (code_ == 0) {
        inBlock = value_ == "BLOCK";
        current = nullptr;
      } else if (inBlock && code_ == 2 && !current) {
        if (PaperSpaceBlock(value_)) {
          inBlock = false;
          continue;
        }
        current = &blocks_[std::string(value_)];
        current->push_back({in_.Tell(), 0, 0});
      } else if (current && (code_ == 10 || code_ == 20)) {
        double v = 0;
        if (DxfStrictNumber(value_, v)) (code_ == 10 ? current->back().baseX : current->back().baseY) = v;
      }
    }
  }

  // Only a code-0 pair starts an entity: a name in another group (the SOLID
  // pattern of a hatch, an attribute's tag) is a value like any other.
  std::int16_t ReadEntitiesSection() {
    for (;;) {
      const Read r = Next();
      if (r == Read::End) return 0;
      if (r == Read::Error) return -1;
      if (IsStructureCode(code_) && (value_ == "EOF" || value_ == "ENDSEC")) return 0;
      if (code_ != 0) continue;
      const Entity e = EntityOfName(value_);
      if (e != Entity::None && !ReadEntity(e, DxfPlacement{})) return -1;
      if (full_) return 0;
    }
  }

  DxfInput& in_;
  DxfScanWriter out_;
  std::int32_t count_ = 0;
  // The room in the store, and the entities and texts that the records
  // written so far make at the least.
  std::int64_t entityRoom_, textRoom_;
  std::int64_t certainEntities_ = 0, certainTexts_ = 0;
  std::int16_t code_ = 0;
  std::string_view value_;  // valid until the next read
  std::size_t before_ = 0;
  bool haveBlocks_ = false;
  bool full_ = false;
  bool skippedBlocks_ = false;
  std::int64_t work_ = 0;  // pairs read inside blocks
  BlockIndex blocks_;
  std::vector<const BlockEntry*> expanding_;  // the blocks being expanded, outermost first
  std::int64_t skips_ = 0;                    // references left out so far
  std::unordered_set<const BlockEntry*> emptyInserted_, emptyDimension_;
};

}  // namespace

std::string StripMTextFormat(std::string_view value) {
  std::string text(value);
  const std::size_t open = text.find('{'), close = text.find('}');
  if (open != std::string::npos && close != std::string::npos && open < close) {
    text = text.substr(open + 1, close - open - 1);
    if (const std::size_t semi = text.find(';'); semi != std::string::npos) text = text.substr(semi + 1);
  }
  const std::size_t slash = text.find('\\'), semi = text.find(';');
  if (slash != std::string::npos && semi != std::string::npos && slash < semi) text = text.substr(semi + 1);
  return text;
}

bool ScanDxf(std::string_view dxfPath, std::string_view scanPath) {
  if (!pathutil::FileExists(dxfPath)) return false;
  pathutil::KillFile(scanPath);
  ResetExtent();
  ScanRecordCount = 0;
  auto refuse = [] {
    ShowDxfImportMessage(DxfUnreadableMessage);
    return false;
  };
  std::optional<std::string> bytes = pathutil::ReadWholeFile(dxfPath);
  if (!bytes || IsBinaryDxf(*bytes)) return refuse();
  const std::size_t fileSize = bytes->size();
  DxfInput in(std::move(*bytes));
  // The second pass adds entities while the store holds no more than its
  // limit, and texts alike.
  Scanner scanner(in, std::int64_t(Cad::InputEntityLimit) + 1 - Cad::EntityCount,
                  std::int64_t(Cad::InputTextLimit) + 1 - Cad::TextCount);
  scanner.out().Reserve(fileSize);
  const bool complete = scanner.Run();
  ScanRecordCount = scanner.count();
  if (!complete) return refuse();
  if (scanner.skippedBlocks()) ShowDxfImportMessage(DxfBlocksSkippedMessage);
  scanner.out().Header(XMin, YMin, XMax, YMax, ScanRecordCount);
  // The work file is read back by the second pass at once: no flush to disk.
  if (!pathutil::WriteWorkFileAtomic(scanPath, scanner.out().bytes())) return refuse();
  return true;
}

}  // namespace CNV

namespace Cad {

void RotatePoint(double cx, double cy, double& x, double& y, double degrees) {
  const double t = degrees * plane::Pi / 180;
  const double dx = x - cx, dy = y - cy;
  x = cx + dx * std::cos(t) - dy * std::sin(t);
  y = cy + dx * std::sin(t) + dy * std::cos(t);
}

}  // namespace Cad
}  // namespace Tessaly
