#include "tessaly/store/dxf_load.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "tessaly/store/app_globals.h"
#include "common/cad_shared.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "tessaly/store/dxf_import_messages.h"
#include "tessaly/store/dxf_scan_file.h"
#include "tessaly/store/geometry.h"
#include "tessaly/store/layer_table.h"
#include "common/module1_routines.h"
#include "common/path_util.h"
#include "common/plane_constants.h"
#include "platform/settings.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {
namespace {

// The layer name of a record: the field cut before its last blank when that
// stands after the first byte, then without trailing blanks.
std::string RecordLayerName(std::string_view field) {
  const std::size_t blank = field.rfind(' ');
  if (blank != std::string_view::npos && blank >= 1) field = field.substr(0, blank);
  const std::size_t end = field.find_last_not_of(' ');
  return cp932::ToUtf8(end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1));
}

std::string WithoutTrailingBlanks(std::string s) {
  const std::size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

// The values every entity made from one record carries.
struct RecordHeader {
  FixedString<12> LayerName;
  i16 LayerNo = 0;
  i16 Color = 1;
  i16 LineType = 0;
};

class Loader {
 public:
  Loader() : fontName_(platform::GetSetting("Font", "FontName").toStdString() + "/") {}

  // False once the store is full: no record after it is read.
  bool Take(const DxfScanRecord& r) {
    if (!RoomForEntity()) return false;
    RecordHeader h;
    ResolveLayer(r.Layer, h);
    h.Color = ColorIndexOfDxf(r.Color);
    h.LineType = r.LineType >= 0 && r.LineType <= 4 ? r.LineType : 0;
    return Convert(r, h);
  }

 private:
  // False, after the message, once the store is full.
  bool RoomForEntity() {
    if (Cad::EntityCount > Cad::InputEntityLimit) Stop();
    return !stopped_;
  }
  void Stop() {
    if (!stopped_) ShowDxfImportMessage(DxfCapacityMessage);
    stopped_ = true;
  }

  // Resolved layers are kept by their record field, so that each field is
  // decoded and looked up once.
  void ResolveLayer(const std::string& field, RecordHeader& h) {
    if (const auto it = known_.find(field); it != known_.end()) {
      h.LayerNo = it->second.first;
      h.LayerName = it->second.second;
      return;
    }
    const std::string name = WithoutTrailingBlanks(cp932::CutToBytes(RecordLayerName(field), 12));
    const int count = Cad::DrawingLayers.Count();
    i16 n = 0;
    for (int k = 1; k <= count && n == 0; ++k)
      if (Cad::Layers[std::size_t(k)].Name.trimmed() == name) n = static_cast<i16>(k);
    FixedString<12> layerName(name);
    if (n == 0 && count < Cad::MaxLayers) {
      n = static_cast<i16>(count + 1);
      Cad::DrawingLayers.Append(name);
      Cad::Layers[std::size_t(n)].Name = name;
      Cad::Layers[std::size_t(n)].Visible = -1;
    } else if (n == 0) {
      // No room for the name: its figures go on the first layer, and the user hears of it once.
      if (!toldLayersFull_) ShowDxfImportMessage(DxfLayersFullMessage);
      toldLayersFull_ = true;
      n = 1;
      layerName = Cad::Layers[1].Name;
    }
    known_.emplace(field, std::make_pair(n, layerName));
    h.LayerNo = n;
    h.LayerName = layerName;
  }

  bool Add(const RecordHeader& h, i16 kind, const EntityGeometry& g) {
    if (!RoomForEntity()) return false;
    EntityRecord e;
    e.LayerName = h.LayerName;
    e.LayerNo = h.LayerNo;
    e.Kind = kind;
    e.Color = h.Color;
    e.LineType = h.LineType;
    e.LineWidth = Cad::CurLineWidth;
    Cad::AppendEntity(e, g);  // a figure off the store's numbers is left out
    return true;
  }

  static float F(double v) { return Cad::StoreFloat(v); }

  // False when the store became full.
  bool Convert(const DxfScanRecord& r, const RecordHeader& h) {
    const std::vector<double>& v = r.Values;
    switch (r.Kind) {
      case DxfScanKind::Line:
        return Add(h, EntityKind::Line, {F(v[0]), F(v[1]), F(v[2]), F(v[3]), 0, 0});
      case DxfScanKind::Circle:
        return Add(h, EntityKind::Circle, {F(v[0]), F(v[1]), F(v[2]), 0, 0, 0});
      case DxfScanKind::Arc:
        return Add(h, EntityKind::CenterArc, {F(v[0]), F(v[1]), F(v[2]), 0, F(v[3]), F(v[4])});
      case DxfScanKind::Polyline:
        return Polyline(r, h);
      case DxfScanKind::Ellipse:
        return Ellipse(r, h);
      case DxfScanKind::Solid:
        return Solid(r, h);
      case DxfScanKind::Text:
      case DxfScanKind::MText:
        return Text(r.Text, h);
      default:
        return true;
    }
  }

  bool Polyline(const DxfScanRecord& r, const RecordHeader& h) {
    const std::vector<DxfScanVertex>& p = r.Vertices;
    std::size_t v = p.size();
    if (v == 0) return true;
    const bool closed = (r.Flags & 1) != 0;
    // A closed polyline that lists its first point again closes on it: no
    // closing segment of no length.
    if (closed && v > 1 && F(p[v - 1].X) == F(p[0].X) && F(p[v - 1].Y) == F(p[0].Y)) --v;
    const std::size_t segments = closed ? v : v - 1;
    bool bulged = false;
    for (const DxfScanVertex& q : p) bulged |= q.Bulge != 0;
    for (std::size_t s = 0; s < segments; ++s) {
      const DxfScanVertex& a = p[s];
      const DxfScanVertex& b = p[(s + 1) % v];
      bool ok = true;
      if (!bulged) {
        const float last = closed && s + 1 == segments ? 1.0f : 0.0f;
        ok = Add(h, EntityKind::PolylineSegment, {F(a.X), F(a.Y), F(b.X), F(b.Y), F(double(s + 1)), last});
      } else if (a.Bulge == 0) {
        ok = Add(h, EntityKind::Line, {F(a.X), F(a.Y), F(b.X), F(b.Y), 0, 0});
      } else if (std::hypot(a.X - b.X, a.Y - b.Y) > 0.001) {
        double cx = 0, cy = 0, radius = 0, rad = 0, start = 0, end = 0;
        Module1::BulgeArcCenter({a.X, a.Y, b.X, b.Y}, a.Bulge, cx, cy, radius);
        Module1::VectorAngle(a.X - cx, a.Y - cy, rad, start, 2);
        Module1::VectorAngle(b.X - cx, b.Y - cy, rad, end, 2);
        // The arc runs counter-clockwise from its start: a clockwise bulge swaps the ends.
        if (a.Bulge < 0) Module1::SwapDouble(start, end);
        ok = Add(h, EntityKind::CenterArc, {F(cx), F(cy), F(std::fabs(radius)), 0, F(start), F(end)});
      }
      if (!ok) return false;
    }
    return true;
  }

  // An elliptical arc: an open chain along it, 32 segments to the full turn.
  bool EllipticalArc(const DxfScanRecord& r, const RecordHeader& h) {
    const std::vector<double>& v = r.Values;
    const double cx = v[0], cy = v[1], mx = v[2], my = v[3], ratio = v[4];
    double span = std::fmod(v[6] - v[5], plane::TwoPi);
    if (span <= 0) span += plane::TwoPi;
    const int segments = std::max(2, int(std::ceil(32 * span / plane::TwoPi)));
    auto at = [&](int k, float& x, float& y) {
      const double t = v[5] + span * k / segments, c = std::cos(t), s = std::sin(t);
      x = F(cx + mx * c - my * ratio * s);
      y = F(cy + my * c + mx * ratio * s);
    };
    float x1, y1, x2, y2;
    at(0, x1, y1);
    for (int k = 1; k <= segments; ++k) {
      at(k, x2, y2);
      if (!Add(h, EntityKind::PolylineSegment, {x1, y1, x2, y2, F(double(k)), 0})) return false;
      x1 = x2, y1 = y2;
    }
    return true;
  }

  // Radius and aspect come from the axes alone, so they are found about the
  // origin of the major axis's frame; the centre stays where the file put it.
  bool Ellipse(const DxfScanRecord& r, const RecordHeader& h) {
    const std::vector<double>& v = r.Values;
    for (double x : v)
      if (!std::isfinite(x)) return true;
    if (!IsFullTurn(v[5], v[6])) return v[2] == 0 && v[3] == 0 ? true : EllipticalArc(r, h);
    const float major = static_cast<float>(std::sqrt(F(v[2]) * F(v[2]) + F(v[3]) * F(v[3])));
    if (major == 0) return true;
    float radius = 0, aspect = F(v[4]);
    if (!Cad::EllipseFromAxes(0, 0, major, 0, 0, major * F(v[4]), radius, aspect)) return true;
    const float rotation = static_cast<float>(plane::TwoPi - Cad::AngleRad(F(v[2]), F(v[3])));
    return Add(h, EntityKind::Ellipse, {F(v[0]), F(v[1]), radius, aspect, rotation, 0});
  }

  bool Solid(const DxfScanRecord& r, const RecordHeader& h) {
    const std::vector<double>& v = r.Values;
    auto same = [](double a, double b) { return CalSub::RoundDecimal(a, 3) == CalSub::RoundDecimal(b, 3); };
    const int corners = same(v[4], v[6]) && same(v[5], v[7]) ? 3 : 4;
    for (int k = 0; k < corners; ++k) {
      const int m = (k + 1) % corners;
      const float last = k + 1 == corners ? 1.0f : 0.0f;
      if (!Add(h, EntityKind::PolylineSegment,
               {F(v[2 * k]), F(v[2 * k + 1]), F(v[2 * m]), F(v[2 * m + 1]), F(k + 1), last}))
        return false;
    }
    return true;
  }

  bool Text(const DxfScanText& t, const RecordHeader& h) {
    const std::string text = Cad::StripTextMarker(WithoutTrailingBlanks(t.Text));
    if (text.empty()) return true;
    if (Cad::TextCount > Cad::InputTextLimit) {
      Stop();
      return false;
    }
    TextRecord r;
    r.LayerName = h.LayerName;
    r.LayerNo = h.LayerNo;
    r.Color = h.Color;
    r.X = F(t.X);
    r.Y = F(t.Y);
    r.Height = F(t.Height);
    r.Width = F(t.Width);
    r.Angle = NormalTextAngle(t.Rotation);
    r.Bold = r.Italic = r.Underline = 0;
    r.Size = F(t.Height);
    r.FontName = fontName_;  // converted once, copied as it stands
    r.Align = TextAlignOfAttachment(t.Align);
    // Cut at a whole character, so that the end marker fits in the field
    // whole; the field is made from one conversion to CP932.
    constexpr std::size_t width = decltype(r.Text)::Width;
    const std::string bytes = cp932::FromUtf8(text);
    std::string field = bytes.substr(0, cp932::WholeCharPrefix(bytes, width - 4)) + "null";
    field.resize(width, ' ');
    r.Text.AssignBytes(field);
    Cad::AppendText(r);
    return true;
  }

  decltype(TextRecord::FontName) fontName_;
  std::unordered_map<std::string, std::pair<i16, FixedString<12>>> known_;
  bool toldLayersFull_ = false;
  bool stopped_ = false;
};

}  // namespace

const char* TextAlignOfAttachment(i16 align) {
  static const char* const kAlign[] = {"30", "31", "32", "20", "21", "22", "10", "11", "12"};
  return align >= 1 && align <= 9 ? kAlign[align - 1] : "10";
}

i16 NormalTextAngle(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360;
  a = CalSub::RoundDecimal(a, 0);
  return static_cast<i16>(a >= 360 ? a - 360 : a);
}

bool LoadDxfData(std::string_view scanPath) {
  if (!pathutil::FileExists(scanPath)) return false;
  const std::optional<std::string> bytes = pathutil::ReadWholeFile(scanPath);
  if (!bytes) {
    ShowDxfImportMessage(DxfUnreadableMessage);
    return false;
  }
  Loader loader;
  if (!ForEachScanRecord(*bytes, [&](const DxfScanRecord& r) { return loader.Take(r); })) {
    ShowDxfImportMessage(DxfUnreadableMessage);
    return false;
  }
  return true;
}

}  // namespace CNV
}  // namespace Tessaly
