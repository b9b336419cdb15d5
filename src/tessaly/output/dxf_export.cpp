#include "tessaly/output/dxf_export.h"

#include <QString>

#include <cmath>
#include <unordered_set>
#include <vector>

#include "tessaly/store/cad_store.h"
#include "tessaly/output/entity_output.h"
#include "tessaly/store/dxf_colors.h"
#include "tessaly/store/dxf_entity_writer.h"
#include "tessaly/store/layer_table.h"
#include "platform/message_box.h"
#include "tessaly/output/output_primitives.h"
#include "common/path_util.h"
#include "platform/settings.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/view_state.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace CNV {
namespace {

constexpr i16 kDxf = Cad::OutputTarget::Dxf;

void Warn(const QString& text) {
  platform::MsgBox(text, platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromUtf8(DxfSaveTitle));
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// The last segment of the polyline chain that starts at entity i (a
// polyline segment): its segments follow while they are segments that start
// no chain of their own, up to the one that closes it.
int ChainEnd(int i) {
  int last = i;
  while (Cad::EntityGeom[std::size_t(last)].Y3 != 1.0f && last + 1 <= Cad::EntityCount &&
         Cad::Entities[std::size_t(last + 1)].Kind == EntityKind::PolylineSegment &&
         Cad::EntityGeom[std::size_t(last + 1)].X3 != 1.0f)
    ++last;
  return last;
}

// One POLYLINE through the work file: the chain's start point, then the end
// point of each segment. A closed chain whose last segment comes back to
// its start leaves that point out: the closed flag draws the segment, and
// a reader would otherwise make one more of no length.
bool WriteChain(int first, int last) {
  std::vector<PolyVertex> vertices;
  vertices.reserve(std::size_t(last - first + 2));
  vertices.push_back({Cad::EntityGeom[std::size_t(first)].X1, Cad::EntityGeom[std::size_t(first)].Y1});
  for (int k = first; k <= last; ++k)
    vertices.push_back({Cad::EntityGeom[std::size_t(k)].X2, Cad::EntityGeom[std::size_t(k)].Y2});
  const bool closed = Cad::EntityGeom[std::size_t(last)].Y3 == 1.0f;
  if (closed && vertices.size() > 2 && vertices.back().X == vertices.front().X &&
      vertices.back().Y == vertices.front().Y)
    vertices.pop_back();
  return WritePolylineWork(vertices, closed) && WritePolylineRun();
}

// A rectangle reaches the POLYLINE writer through the work file that the band
// primitive writes; the old file goes first, so that a failed write cannot
// hand on the previous figure's vertices.
bool WriteRectangle(const EntityGeometry& g) {
  pathutil::KillFile(PolylineWorkPath());
  Cad::OutBand(g.X1, g.Y1, g.X2, g.Y2, g.X3, 0, kDxf);
  const double len = std::sqrt(double(g.X1 - g.X2) * (g.X1 - g.X2) + double(g.Y1 - g.Y2) * (g.Y1 - g.Y2));
  if (!(static_cast<float>(len) > 0.01f)) return true;  // too short: the band draws nothing
  return WritePolylineRun();
}

// A figure other than a chain; a dimension writes its value as a text too.
bool WriteEntity(int i) {
  const EntityRecord& e = Cad::Entities[std::size_t(i)];
  const EntityGeometry& g = Cad::EntityGeom[std::size_t(i)];
  if (e.Kind == EntityKind::Rectangle) return WriteRectangle(g);
  Cad::OutEntity(e, g, e.Color, kDxf);
  return true;
}

}  // namespace

float TextSizePercent() {
  const double p = platform::GetSettingNumber("Font", "FontOut");
  return p < 50 || p > 200 ? 100.0f : static_cast<float>(p);
}

void WriteHeader() {
  // A damaged drawing file may bring an outline that is no number: no
  // reader takes "nan", so such a corner is written as 0.
  ViewRect paper = Cad::ViewRects[1];
  for (float* v : {&paper.X1, &paper.Y1, &paper.X2, &paper.Y2})
    if (!std::isfinite(*v)) *v = 0;
  WriteGroupText(0, "SECTION");
  WriteGroupText(2, "HEADER");
  // The version whose groups the file holds, and the code page of its
  // texts, so that other programs read the Japanese without being told.
  WriteGroupText(9, "$ACADVER");
  WriteGroupText(1, DxfExportVersion);
  WriteGroupText(9, "$DWGCODEPAGE");
  WriteGroupText(3, "ANSI_932");
  WriteGroupText(9, "$EXTMIN");
  WriteGroupNumber(10, paper.X1, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(20, paper.Y1, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(30, 0, DxfNumberForm::ThreeDecimals);
  WriteGroupText(9, "$EXTMAX");
  WriteGroupNumber(10, paper.X2, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(20, paper.Y2, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(30, 0, DxfNumberForm::ThreeDecimals);
  WriteGroupText(9, "$LIMMIN");
  WriteGroupText(10, "0.0");
  WriteGroupText(20, "0.0");
  WriteGroupText(9, "$LIMMAX");
  WriteGroupNumber(10, paper.X2, DxfNumberForm::ThreeDecimals);
  WriteGroupNumber(20, paper.Y2, DxfNumberForm::ThreeDecimals);
  WriteGroupText(0, "ENDSEC");
}

void WriteTables() {
  // The 12-character names in use, blanks included.
  std::unordered_set<std::string> used;
  for (int i = 1; i <= Cad::EntityCount; ++i) used.insert(Cad::Entities[std::size_t(i)].LayerName.str());
  for (int i = 1; i <= Cad::TextCount; ++i) used.insert(Cad::Texts[std::size_t(i)].LayerName.str());
  std::vector<int> listed;
  const int n = Cad::DrawingLayers.Count();
  for (int j = 1; j <= n; ++j)
    if (used.count(Cad::Layers[std::size_t(j)].Name.str())) listed.push_back(j);

  WriteGroupText(0, "SECTION");
  WriteGroupText(2, "TABLES");
  WriteGroupText(0, "TABLE");
  WriteGroupText(2, "LAYER");
  WriteGroupNumber(70, double(listed.size()), DxfNumberForm::Padded);
  for (int j : listed) {
    WriteGroupText(0, "LAYER");
    WriteGroupText(2, Trimmed(Cad::Layers[std::size_t(j)].Name.str()));
    WriteGroupNumber(70, 0, DxfNumberForm::Padded);
    WriteGroupNumber(62, 1, DxfNumberForm::Padded);
    WriteGroupText(6, "CONTINUOUS");
  }
  WriteGroupText(0, "ENDTAB");
  WriteGroupText(0, "ENDSEC");
}

void WriteBlocks() {
  WriteGroupText(0, "SECTION");
  WriteGroupText(2, "BLOCKS");
  WriteGroupText(0, "ENDSEC");
}

bool WriteEntities() {
  WriteGroupText(0, "SECTION");
  WriteGroupText(2, "ENTITIES");
  for (int i = 1; i <= Cad::EntityCount; ++i) {
    const EntityRecord& e = Cad::Entities[std::size_t(i)];
    // A chain goes whole, shown or hidden by its first segment.
    const int last = e.Kind == EntityKind::PolylineSegment ? ChainEnd(i) : i;
    if (Cad::EntityLayerShown(e.LayerNo)) {
      LayerName = Trimmed(e.LayerName.str());
      ColorNumber = DxfColorOfIndex(e.Color);
      if (!(e.Kind == EntityKind::PolylineSegment ? WriteChain(i, last) : WriteEntity(i))) return false;
    }
    i = last;
  }
  const float percent = TextSizePercent();
  for (int i = 1; i <= Cad::TextCount; ++i) {
    const TextRecord& t = Cad::Texts[std::size_t(i)];
    LayerName = Trimmed(t.LayerName.str());
    ColorNumber = DxfColorOfIndex(t.Color);
    WriteText(t, percent);
  }
  WriteGroupText(0, "ENDSEC");
  WriteGroupText(0, "EOF");
  return true;
}

bool SaveDxf(const std::string& path) {
  const std::string folder = pathutil::FolderOf(path);
  if (!folder.empty() && !pathutil::DirExists(folder)) {
    Warn(QString::fromUtf8(DxfPathNotFoundMessage));
    return false;
  }
  DxfOutput.clear();
  DxfSkippedFigures = 0;
  WriteHeader();
  WriteTables();
  WriteBlocks();
  if (!WriteEntities()) {
    // The Temp folder for the polyline work file is missing (or cannot be written).
    Warn(QString::fromUtf8(DxfPathNotFoundMessage));
    return false;
  }
  if (!pathutil::WriteFileAtomic(path, DxfOutput)) {
    Warn(QString::fromUtf8("ﾌｧｲﾙ[") + QString::fromStdString(path) + QString::fromUtf8("]に書き込めませんでした。"));
    return false;
  }
  return true;
}

}  // namespace CNV
}  // namespace Tessaly
