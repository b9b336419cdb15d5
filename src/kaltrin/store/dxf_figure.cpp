// The DXF converters of Kaltrin: one pass over the pairs, each entity read
// up to the code that closes it.
#include "kaltrin/store/dxf_figure.h"

#include <QString>

#include <cmath>
#include <map>

#include "common/dxf_values.h"
#include "common/path_util.h"
#include "kaltrin/store/structure_file.h"
#include "platform/message_box.h"
#include "kaltrin/formula/kaltrin_modules.h"

namespace Kaltrin {
namespace CNV {
namespace {

using Kaltrin::FigureRecord;
using Kaltrin::FigureVertex;
namespace Mode = Kaltrin::FigureMode;

constexpr double Pi = 3.14159265358979;

bool IsStructure(std::int16_t code) { return code >= 0 && code <= 4; }

// LINE, CIRCLE, ARC, ELLIPSE, SOLID: the codes taken in payload order and
// the code that closes the entity (the last one).
struct Simple {
  std::int16_t mode;
  std::vector<std::int16_t> codes;
  bool styled;
};

const std::map<std::string, Simple>& SimpleEntities() {
  static const std::map<std::string, Simple> table = {
      {"LINE", {Mode::Line, {10, 20, 11, 21}, true}},
      {"CIRCLE", {Mode::Circle, {10, 20, 40}, true}},
      {"ARC", {Mode::Arc, {10, 20, 40, 50, 51}, true}},
      {"ELLIPSE", {Mode::Ellipse, {10, 20, 11, 21, 40, 41, 42}, true}},
      {"SOLID", {Mode::Solid, {10, 20, 11, 21, 12, 22, 13, 23}, false}},
  };
  return table;
}

// The centre and the four points dx across and dy up and down from it.
void GrowCross(double x, double y, double dx, double dy) {
  GrowExtent(x, y);
  GrowExtent(x + dx, y);
  GrowExtent(x - dx, y);
  GrowExtent(x, y + dy);
  GrowExtent(x, y - dy);
}

void GrowSimple(std::int16_t mode, const std::vector<double>& v) {
  switch (mode) {
    case Mode::Line:
      GrowExtent(v[0], v[1]);
      GrowExtent(v[2], v[3]);
      break;
    case Mode::Circle:
      GrowCross(v[0], v[1], v[2], v[2]);
      break;
    case Mode::Arc:
      // Only the end points: the extent of an arc is taken that way.
      for (double a : {v[3], v[4]})
        GrowExtent(v[0] + v[2] * std::cos(a * Pi / 180), v[1] + v[2] * std::sin(a * Pi / 180));
      break;
    case Mode::Ellipse:
      GrowCross(v[0], v[1], v[2], v[3]);
      break;
    case Mode::Solid:
      for (int i = 0; i < 8; i += 2) GrowExtent(v[i], v[i + 1]);
      break;
  }
}

bool ConvertSimple(DxfInput& in, const Simple& e, std::vector<FigureRecord>& out) {
  FigureRecord rec;
  rec.Mode = e.mode;
  rec.Numbers.assign(e.codes.size(), 0.0);
  std::int16_t code;
  std::string value;
  for (;;) {
    if (in.ReadPair(code, value) != DxfInput::Read::Pair) return false;
    if (code == 6) {
      if (e.styled && LineStyleOf(value)) rec.LineStyle = LineStyleOf(value);
      continue;
    }
    for (std::size_t i = 0; i < e.codes.size(); ++i) {
      if (code != e.codes[i]) continue;
      if (!DxfStrictNumber(value, rec.Numbers[i])) return false;
      if (i + 1 == e.codes.size()) {
        GrowSimple(e.mode, rec.Numbers);
        out.push_back(std::move(rec));
        return true;
      }
      break;
    }
  }
}

// The vertex count written is the number of vertices read: the entity ends
// at its n-th vertex or, short of that, where the next entity begins.
bool ConvertLwPolyline(DxfInput& in, std::vector<FigureRecord>& out) {
  FigureRecord rec;
  rec.Mode = Mode::Polyline;
  double declared = 0;
  std::int16_t flag = 0;
  bool started = false, pendingX = false;
  FigureVertex v;
  std::int16_t code;
  std::string value;
  for (;;) {
    const std::size_t at = in.Tell();
    const auto read = in.ReadPair(code, value);
    if (read == DxfInput::Read::Error) return false;
    if (read == DxfInput::Read::End || code == 0) {
      if (read == DxfInput::Read::Pair) in.Seek(at);
      if (!started && read == DxfInput::Read::End) return false;
      break;
    }
    if (code == 90) declared = DxfWholeNumber(value);
    else if (code == 70) flag = DxfWholeInt16(value);
    else if (code == 6) {
      if (LineStyleOf(value)) rec.LineStyle = LineStyleOf(value);
    } else if (code == 10) {
      if (!started) rec.Closed = flag;
      started = true;
      v = {DxfLenientNumber(value), 0, 0};
      pendingX = true;
    } else if (code == 20 && pendingX) {
      v.Y = DxfLenientNumber(value);
      // A bulge counts only when it follows its vertex's Y directly.
      const std::size_t next = in.Tell();
      std::int16_t c2;
      std::string v2;
      const auto r2 = in.ReadPair(c2, v2);
      if (r2 == DxfInput::Read::Pair && c2 == 42) v.Bulge = DxfLenientNumber(v2);
      else in.Seek(next);
      rec.Vertices.push_back(v);
      GrowExtent(v.X, v.Y);
      pendingX = false;
      if (static_cast<double>(rec.Vertices.size()) == declared) break;
    }
  }
  out.push_back(std::move(rec));
  return true;
}

bool ConvertPolyline(DxfInput& in, std::vector<FigureRecord>& out) {
  FigureRecord rec;
  rec.Mode = Mode::Polyline;
  bool inVertex = false;
  FigureVertex v;
  std::int16_t code;
  std::string value;
  auto finishVertex = [&] {
    if (!inVertex) return;
    rec.Vertices.push_back(v);
    GrowExtent(v.X, v.Y);
  };
  for (;;) {
    if (in.ReadPair(code, value) != DxfInput::Read::Pair) return false;
    if (IsStructure(code) && value == "VERTEX") {
      finishVertex();
      inVertex = true;
      v = {};
    } else if (IsStructure(code) && value == "SEQEND") {
      finishVertex();
      out.push_back(std::move(rec));
      return true;
    } else if (code == 6) {
      if (LineStyleOf(value)) rec.LineStyle = LineStyleOf(value);
    } else if (!inVertex) {
      if (code == 70) rec.Closed = DxfWholeInt16(value);
    } else if (code == 10) {
      v.X = DxfLenientNumber(value);
      v.Bulge = 0;
    } else if (code == 20) {
      v.Y = DxfLenientNumber(value);
    } else if (code == 42) {
      v.Bulge = DxfLenientNumber(value);
    }
  }
}

// The next pair; false at the end of the input (end 0) or on a read error (end -1).
bool NextPair(DxfInput& in, std::int16_t& code, std::string& value, std::int16_t& end) {
  const auto read = in.ReadPair(code, value);
  end = read == DxfInput::Read::Error ? -1 : 0;
  return read == DxfInput::Read::Pair;
}

// 0 at "ENDSEC", 1 at "EOF", -1 on a read error.
std::int16_t ReadEntities(DxfInput& in, std::vector<FigureRecord>& out) {
  std::int16_t code;
  std::string value;
  std::int16_t end;
  for (;;) {
    if (!NextPair(in, code, value, end)) return end;
    if (!IsStructure(code)) continue;
    if (value == "EOF") return 1;
    if (value == "ENDSEC") return 0;
    bool ok = true;
    const auto& simple = SimpleEntities();
    if (auto it = simple.find(value); it != simple.end()) ok = ConvertSimple(in, it->second, out);
    else if (value == "LWPOLYLINE") ok = ConvertLwPolyline(in, out);
    else if (value == "POLYLINE") ok = ConvertPolyline(in, out);
    if (!ok) return -1;
  }
}

// TABLES ends only at "ENDSEC" with code 0.
std::int16_t SkipTables(DxfInput& in) {
  std::int16_t code;
  std::string value;
  std::int16_t end;
  for (;;) {
    if (!NextPair(in, code, value, end)) return end;
    if (code == 0 && value == "ENDSEC") return 0;
  }
}

}  // namespace

std::int16_t LineStyleOf(std::string_view name) { return LineTypeOfName(name); }

std::int16_t ReadDxfSections(DxfInput& in, std::vector<FigureRecord>& records) {
  std::int16_t code;
  std::string value;
  std::int16_t end;
  for (;;) {
    if (!NextPair(in, code, value, end)) return end;
    if (!IsStructure(code)) continue;
    std::int16_t result = 0;
    if (value == "EOF") return 0;
    if (value == "HEADER" || value == "CLASSES" || value == "BLOCKS" || value == "OBJECTS") result = SkipToEndsec(in);
    else if (value == "TABLES") result = SkipTables(in);
    else if (value == "ENTITIES") {
      result = ReadEntities(in, records);
      if (result == 1) return 0;
    }
    if (result != 0) return result;
  }
}

bool ConvertDxfToFigure(const std::string& dxfPath, const std::string& figurePath) {
  if (!pathutil::FileExists(dxfPath)) return false;
  auto in = DxfInput::Open(dxfPath);
  if (!in) return false;
  const bool exists = pathutil::FileExists(figurePath);
  if (exists) {
    // Only a structure file is written into: anything else would be lengthened with a figure.
    if (!Kaltrin::ReadStructureFile(figurePath)) return false;
    if (platform::MsgBox("ファイルが存在します，図形データを上書きしますか．", platform::mb::YesNo | platform::mb::Question,
                         "確認のメッセージ") != platform::mb::Yes)
      return false;
  }
  ResetExtent();
  std::vector<FigureRecord> records;
  const std::int16_t result = ReadDxfSections(*in, records);
  // A refused drawing leaves no new, empty structure file behind.
  if (!exists && (result != 0 || !Kaltrin::CreateStructureFile(figurePath))) return false;
  Kaltrin::FigureHeader head{XMin, YMin, XMax, YMax, static_cast<float>(records.size())};
  std::string bytes = Kaltrin::EncodeFigureHeader(head);
  for (const auto& r : records) bytes += Kaltrin::EncodeFigureRecord(r);
  if (!Kaltrin::WriteInPlace(figurePath, Kaltrin::FigureSectionPos - 1, bytes)) return false;
  return result == 0;
}

}  // namespace CNV
}  // namespace Kaltrin
