#include "tessaly/store/dxf_scan.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "common/cad_shared.h"
#include "common/calsub.h"
#include "tessaly/store/dxf_scan_file.h"
#include "common/dxf_shared.h"
#include "common/path_util.h"
#include "common/plane_constants.h"

namespace CNV {

std::int32_t ScanRecordCount = 0;
std::int32_t ScanRecordLimit = 100000;

namespace {

using Read = DxfInput::Read;

// The insertion point and rotation (degrees) applied to every point an
// entity reader reads: zero in the ENTITIES section, an INSERT's inside its block.
struct DxfPlacement {
  double X = 0, Y = 0, Rotation = 0;
};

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

// What a block definition contributes: a dimension's block its strokes,
// texts and arrowhead insertions, an inserted block its figures and dimensions.
bool ReadInBlock(Entity e, bool insertedBlock) {
  switch (e) {
    case Entity::None:
    case Entity::Ellipse:
      return false;
    case Entity::Insert:
      return !insertedBlock;
    case Entity::Dimension:
      return insertedBlock;
    default:
      return true;
  }
}

bool IsStructureCode(i16 code) { return code >= 0 && code <= 4; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A value read as a field: blanks before it skipped, ended by a comma.
std::string_view SectionField(std::string_view v) { return TrimBlanks(v.substr(0, v.find(','))); }

// The whole value must be a decimal number.
bool StrictNumber(std::string_view v, double& out) {
  v = TrimBlanks(v);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return false;
  const char c = v.front();
  if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-')) return false;
  double d = 0;
  const auto res = std::from_chars(v.data(), v.data() + v.size(), d, std::chars_format::general);
  if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(d)) return false;
  out = d;
  return true;
}

double Lenient(std::string_view v) { return CalSub::LeadingNumber(v); }

template <class Int>
Int Whole(std::string_view v) {
  const double r = CalSub::RoundDecimal(Lenient(v), 0);
  return static_cast<Int>(
      std::clamp(r, double(std::numeric_limits<Int>::min()), double(std::numeric_limits<Int>::max())));
}

void Turn(const DxfPlacement& p, double& x, double& y) {
  if (p.Rotation != 0) Cad::RotatePoint(p.X, p.Y, x, y, p.Rotation);
}

double TurnAngle(const DxfPlacement& p, double angle) {
  if (p.Rotation == 0) return angle;
  angle += p.Rotation;
  return angle > 360 ? angle - 360 : angle;
}

void GrowAround(double cx, double cy, double rx, double ry) {
  GrowExtent(cx, cy);
  GrowExtent(cx - rx, cy);
  GrowExtent(cx + rx, cy);
  GrowExtent(cx, cy - ry);
  GrowExtent(cx, cy + ry);
}

double TextWidthOf(double height, std::string_view text) { return height * 0.56 * double(HalfWidthUnits(text)); }

// Layer, colour and line type of an entity, from groups 8, 62 and 6.
struct Props {
  std::string layer;
  i16 color = 0;
  i16 lineType = 0;
};

class Scanner {
 public:
  explicit Scanner(DxfInput& in) : in_(in) {}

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
      if (v == "HEADER" || v == "CLASSES" || v == "TABLES" || v == "OBJECTS")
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
  DxfScanWriter& out() { return out_; }

 private:
  void Counted() { full_ = ++count_ >= ScanRecordLimit; }

  Read Next() {
    before_ = in_.Tell();
    return in_.ReadPair(code_, value_);
  }
  void Back() { in_.Seek(before_); }

  // Reads an entity's pairs up to its next code-0 pair, which is left for the
  // caller; `on` takes each other pair and answers false for a read error.
  // The input ending inside the entity is a read error.
  template <class On>
  bool ReadGroups(On&& on) {
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        Back();
        return true;
      }
      if (!on()) return false;
    }
  }

  bool TakeProps(Props& p, bool lineTypes, bool colour = true) {
    switch (code_) {
      case 8:
        p.layer = value_;
        return true;
      case 62:
        if (!colour) return false;
        p.color = Whole<i16>(value_);
        return true;
      case 6:
        if (!lineTypes) return false;
        if (const i16 t = LineTypeOfName(value_); t != 0) p.lineType = t;
        return true;
      default:
        return false;
    }
  }

  // value + offset into target; false when the value is no number.
  bool Placed(double& target, double offset) {
    double v;
    if (!StrictNumber(value_, v)) return false;
    target = v + offset;
    return true;
  }
  bool Strict(double& target) { return StrictNumber(value_, target); }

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
    double x1 = p.X, y1 = p.Y, x2 = p.X, y2 = p.Y;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true)) return true;
      switch (code_) {
        case 10:
          return Placed(x1, p.X);
        case 20:
          return Placed(y1, p.Y);
        case 11:
          return Placed(x2, p.X);
        case 21:
          return Placed(y2, p.Y);
        default:
          return true;
      }
    });
    if (!ok) return false;
    Turn(p, x1, y1);
    Turn(p, x2, y2);
    GrowExtent(x1, y1);
    GrowExtent(x2, y2);
    Begin(DxfScanKind::Line, props);
    out_.Doubles({x1, y1, x2, y2});
    Counted();
    return true;
  }

  bool ReadCircleOrArc(const DxfPlacement& p, bool arc) {
    Props props;
    double cx = p.X, cy = p.Y, r = 0, start = 0, end = 0;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true)) return true;
      switch (code_) {
        case 10:
          return Placed(cx, p.X);
        case 20:
          return Placed(cy, p.Y);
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
    Turn(p, cx, cy);
    GrowAround(cx, cy, r, r);
    Begin(arc ? DxfScanKind::Arc : DxfScanKind::Circle, props);
    if (arc)
      out_.Doubles({cx, cy, r, TurnAngle(p, start), TurnAngle(p, end)});
    else
      out_.Doubles({cx, cy, r});
    Counted();
    return true;
  }

  bool ReadEllipse(const DxfPlacement& p) {
    Props props;
    props.color = 1;
    double cx = p.X, cy = p.Y, mx = 0, my = 0, ratio = 0, t0 = 0, t1 = 0;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, true, false)) return true;
      switch (code_) {
        case 10:
          return Placed(cx, p.X);
        case 20:
          return Placed(cy, p.Y);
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
    Turn(p, cx, cy);
    GrowAround(cx, cy, std::fabs(mx), std::fabs(my));
    Begin(DxfScanKind::Ellipse, props);
    out_.Doubles({cx, cy, mx, my, ratio, t0, t1});
    Counted();
    return true;
  }

  bool ReadLwPolyline(const DxfPlacement& p) {
    Props props;
    std::int32_t declared = 0, written = 0;
    i16 flags = 0;
    bool begun = false, pending = false;
    std::size_t countAt = 0;
    double x = 0;
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        Back();
        break;
      }
      if (TakeProps(props, true)) continue;
      if (code_ == 90) {
        declared = Whole<std::int32_t>(value_);
      } else if (code_ == 70) {
        flags = Whole<i16>(value_);
      } else if (code_ == 10) {
        if (!begun) {
          Begin(DxfScanKind::Polyline, props);
          countAt = out_.PolylineHead(declared, flags);
          begun = true;
        }
        x = Lenient(value_) + p.X;
        pending = true;
      } else if (code_ == 20 && pending) {
        double y = Lenient(value_) + p.Y, bulge = 0;
        // A bulge counts only when it follows the vertex's y directly.
        if (Next() == Read::Pair && code_ == 42)
          bulge = Lenient(value_);
        else
          Back();
        Turn(p, x, y);
        out_.Vertex(x, y, bulge);
        GrowExtent(x, y);
        pending = false;
        // Without a vertex count every vertex up to the next entity is taken.
        if (++written == declared) break;
      }
    }
    if (!begun) return true;
    if (written != declared) out_.RewriteCount(countAt, written);
    Counted();
    return true;
  }

  // POLYLINE with its VERTEX entities up to SEQEND. Layer, colour, line type
  // and flags are the POLYLINE's own: a vertex's layer and its vertex flags
  // (group 70 of a VERTEX) say nothing about the polyline.
  bool ReadPolyline(const DxfPlacement& p) {
    Props props;
    props.color = 1;
    i16 flags = 0;
    const std::size_t headAt = Begin(DxfScanKind::Polyline, props);
    const std::size_t countAt = out_.PolylineHead(0, 0);
    std::int32_t count = 0;
    bool inVertex = false;
    double x = 0, y = 0, bulge = 0;
    auto flush = [&] {
      if (!inVertex) return;
      out_.Vertex(x, y, bulge);
      GrowExtent(x, y);
    };
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ == 0) {
        if (value_ == "VERTEX") {
          flush();
          inVertex = true;
          ++count;
          x = p.X, y = p.Y, bulge = 0;
        } else if (value_ == "SEQEND") {
          flush();
          break;
        }
        continue;
      }
      if (!inVertex) {
        if (!TakeProps(props, true) && code_ == 70) flags = Whole<i16>(value_);
        continue;
      }
      switch (code_) {
        case 10:
          x = Lenient(value_) + p.X;
          bulge = 0;
          break;
        case 20:
          y = Lenient(value_) + p.Y;
          Turn(p, x, y);
          break;
        case 42:
          bulge = Lenient(value_);
          break;
        default:
          break;
      }
    }
    out_.RewriteRecordHeader(headAt, DxfScanKind::Polyline, props.color, props.lineType, props.layer);
    out_.RewritePolylineHead(countAt, count, flags);
    Counted();
    return true;
  }

  bool ReadSolid(const DxfPlacement& p) {
    Props props;
    double x[4] = {p.X, p.X, p.X, p.X}, y[4] = {p.Y, p.Y, p.Y, p.Y};
    bool fourthX = false, fourthY = false;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, false)) return true;
      if (code_ >= 10 && code_ <= 13) {
        fourthX |= code_ == 13;
        return Placed(x[code_ - 10], p.X);
      }
      if (code_ >= 20 && code_ <= 23) {
        fourthY |= code_ == 23;
        return Placed(y[code_ - 20], p.Y);
      }
      return true;
    });
    if (!ok) return false;
    // A three-corner solid may leave out its fourth corner, which is then its third.
    if (!fourthX) x[3] = x[2];
    if (!fourthY) y[3] = y[2];
    for (int k = 0; k < 4; ++k) {
      Turn(p, x[k], y[k]);
      GrowExtent(x[k], y[k]);
    }
    Begin(DxfScanKind::Solid, props);
    out_.Doubles({x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3]});
    Counted();
    return true;
  }

  // TEXT and MTEXT; an MTEXT also has its x direction and attachment point,
  // and its value loses its leading format codes.
  bool ReadText(const DxfPlacement& p, bool mtext) {
    Props props;
    DxfScanText t;
    t.X = p.X, t.Y = p.Y;
    t.Align = mtext ? 1 : 7;
    std::string text;
    const bool ok = ReadGroups([&] {
      if (TakeProps(props, false)) return true;
      switch (code_) {
        case 1:
          text = value_;
          return true;
        case 10:
          return Placed(t.X, p.X);
        case 20:
          return Placed(t.Y, p.Y);
        case 11:
          return !mtext || Strict(t.DirX);
        case 21:
          return !mtext || Strict(t.DirY);
        case 40:
          return Strict(t.Height);
        case 50:
          return Strict(t.Rotation);
        case 71:
          if (mtext) t.Align = Whole<i16>(value_);
          return true;
        default:
          return true;
      }
    });
    if (!ok) return false;
    if (mtext && t.Rotation == 0 && (t.DirX != 0 || t.DirY != 0))
      t.Rotation = Cad::AngleDeg(static_cast<float>(t.Height * t.DirX), static_cast<float>(t.Height * t.DirY), 3);
    Turn(p, t.X, t.Y);
    t.Rotation = TurnAngle(p, t.Rotation);
    WriteText(mtext ? DxfScanKind::MText : DxfScanKind::Text, props, t, mtext ? StripMTextFormat(text) : text);
    return true;
  }

  void WriteText(i16 kind, const Props& props, DxfScanText& t, const std::string& text) {
    t.Width = TextWidthOf(t.Height, text);
    t.Text = text + "null";
    GrowExtent(t.X, t.Y);
    Begin(kind, props);
    out_.Text(t);
    Counted();
  }

  // DIMENSION and INSERT: the entities of the named block, an INSERT's placed
  // at its own insertion point and rotation.
  bool ReadBlockReference(const DxfPlacement& p, bool insert) {
    std::string name;
    DxfPlacement q = p;
    const bool ok = ReadGroups([&] {
      if (code_ == 2) name = value_;
      if (!insert) return true;
      switch (code_) {
        case 10:
          return Strict(q.X);
        case 20:
          return Strict(q.Y);
        case 50:
          q.Rotation = Lenient(value_);
          return true;
        default:
          return true;
      }
    });
    return ok && Expand(name, q, insert);
  }

  bool Expand(const std::string& name, const DxfPlacement& q, bool insertedBlock) {
    if (!haveBlocks_) return false;
    const auto it = blocks_.find(name);
    if (it == blocks_.end()) return true;
    // A block that comes round again inside its own expansion would never end.
    const BlockStarts* block = &*it;
    if (std::find(expanding_.begin(), expanding_.end(), block) != expanding_.end()) return false;
    if (expanding_.size() >= std::size_t(MaxBlockNesting)) return false;
    const std::size_t resume = in_.Tell();
    expanding_.push_back(block);
    bool ok = true;
    // The index is complete before any expansion, so its entries stay put meanwhile.
    for (std::size_t start : block->second)
      if (!(ok = ReadBlockEntities(start, q, insertedBlock)) || full_) break;
    expanding_.pop_back();
    in_.Seek(resume);
    return ok;
  }

  bool ReadBlockEntities(std::size_t start, const DxfPlacement& q, bool insertedBlock) {
    in_.Seek(start);
    for (;;) {
      if (Next() != Read::Pair) return false;
      if (code_ != 0) continue;
      if (value_ == "ENDBLK") return true;
      if (value_ == "ENDSEC" || value_ == "EOF") return false;  // a definition without its end
      const Entity e = EntityOfName(value_);
      if (ReadInBlock(e, insertedBlock) && !ReadEntity(e, q)) return false;
      if (full_) return true;
    }
  }

  // Notes where each block definition's entities begin, by block name (the
  // first group 2 after its BLOCK), and passes over the section.
  std::int16_t ReadBlocksSection() {
    haveBlocks_ = true;
    blocks_.clear();
    bool awaitingName = false;
    for (;;) {
      const Read r = Next();
      if (r == Read::End) return 0;
      if (r == Read::Error) return -1;
      if (IsStructureCode(code_) && value_ == "ENDSEC") return 0;
      if (code_ == 0) {
        awaitingName = value_ == "BLOCK";
      } else if (code_ == 2 && awaitingName) {
        blocks_[value_].push_back(in_.Tell());
        awaitingName = false;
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
  std::int16_t code_ = 0;
  std::string value_;
  std::size_t before_ = 0;
  bool haveBlocks_ = false;
  bool full_ = false;
  // Where each block definition's entities begin, by block name.
  using BlockIndex = std::unordered_map<std::string, std::vector<std::size_t>>;
  using BlockStarts = BlockIndex::value_type;
  BlockIndex blocks_;
  std::vector<const BlockStarts*> expanding_;  // the blocks being expanded, outermost first
};

}  // namespace

i16 LineTypeOfName(std::string_view name) {
  static const std::pair<std::string_view, i16> kNames[] = {
      {"DASHED", 2},         {"DASHED2", 2},        {"DASHEDX2", 2},       {"DOT", 2},
      {"DOT2", 2},           {"DOTX2", 2},          {"HIDDEN", 2},         {"HIDDEN2", 2},
      {"HIDDENX2", 2},       {"ACAD_ISO02W100", 2}, {"ACAD_ISO03W100", 2}, {"ACAD_ISO07W100", 2},
      {"BORDER", 3},         {"BORDER2", 3},        {"BORDERX2", 3},       {"CENTER", 3},
      {"CENTER2", 3},        {"CENTERX2", 3},       {"DASHDOT", 3},        {"DASHDOT2", 3},
      {"DASHDOTX2", 3},      {"ACAD_ISO04W100", 3}, {"ACAD_ISO08W100", 3}, {"ACAD_ISO102W100", 3},
      {"DIVIDE", 4},         {"DIVIDE2", 4},        {"DIVIDEX2", 4},       {"PHANTOM", 4},
      {"PHANTOM2", 4},       {"PHANTOMX2", 4},      {"ACAD_ISO05W100", 4}, {"ACAD_ISO06W100", 4},
      {"ACAD_ISO09W100", 4}, {"ACAD_ISO11W100", 4}, {"ACAD_ISO12W100", 4}, {"ACAD_ISO13W100", 4},
      {"ACAD_ISO14W100", 4}, {"ACAD_ISO15W100", 4}};
  for (const auto& [n, t] : kNames)
    if (n == name) return t;
  return 0;
}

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
  std::optional<DxfInput> in = DxfInput::Open(dxfPath);
  if (!in) return false;
  Scanner scanner(*in);
  const bool complete = scanner.Run();
  ScanRecordCount = scanner.count();
  if (!complete) return false;
  scanner.out().Header(XMin, YMin, XMax, YMax, ScanRecordCount);
  return pathutil::WriteFileAtomic(scanPath, scanner.out().bytes());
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
