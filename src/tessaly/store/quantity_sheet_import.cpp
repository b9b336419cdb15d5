// The quantity sheet's placement: every file is read and checked whole
// before anything of it goes into the store.
#include "tessaly/store/quantity_sheet_import.h"

#include <QString>

#include <cmath>
#include <optional>
#include <vector>

#include "common/binary_io.h"
#include "common/record_codec.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "common/text_codec.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "tessaly/store/cad_state.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/drawing_file.h"
#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/editor_modules.h"

namespace Tessaly {
namespace Cad {
namespace {

const QString kReadTitle = "ファイルの読み込み";

void Refuse() {
  platform::MsgBox("このデータは読み込むことができません。", platform::mb::Exclamation | platform::mb::SetForeground,
                   kReadTitle);
}

void NotFound(const std::string& path) {
  platform::MsgBox("ﾌｧｲﾙ[" + QString::fromStdString(path) + "]が見つかりません。",
                   platform::mb::Exclamation | platform::mb::SetForeground, kReadTitle);
}

// The file's bytes; nullopt after the missing-file message.
std::optional<std::string> ReadOrSay(const std::string& path) {
  // A file that exists but cannot be read gets the same message as a missing one.
  auto bytes = pathutil::FileExists(path) ? pathutil::ReadWholeFile(path) : std::nullopt;
  if (!bytes) NotFound(path);
  return bytes;
}

// By the time this gives nullopt one of the two message boxes has been shown, so callers just
// return false.
std::optional<kzc::DrawingFile> ReadTemplate(const std::string& path) {
  auto bytes = ReadOrSay(path);
  if (!bytes) return std::nullopt;
  kzc::ParseResult r = kzc::Parse(*bytes, StoreLimits());
  if (!r) {
    Refuse();
    return std::nullopt;
  }
  return std::move(r.file);
}

// Places a text at o + k·p with its sizes times f cut to whole units; the
// append leaves out one whose values would not be finite.
void PlaceText(TextRecord t, float k, float ox, float oy, float f) {
  t.X = ox + k * t.X;
  t.Y = oy + k * t.Y;
  // Rounded down, not to nearest: a height of 125 at f = 0.5 is 62.5 and is stored as 62.
  t.Height = std::floor(t.Height * f);
  t.Width = std::floor(t.Width * f);
  t.Size = std::floor(t.Size * f);
  AppendText(t);
}

// The lines of a text file, CR LF or LF ended; a last line without its end counts.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    // Cutting comes before decoding: a CP932 trail byte is never 0x0A or 0x0D, so no double-byte
    // character is split here.
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // An empty line still gets its entry, because ImportQuantityList tells the columns apart by
    // line position.
    out.push_back(cp932::ToUtf8(line));
    start = end + 1;
  }
  return out;
}

// The figure exchange file, checked against its counts and its length.
struct FigureFile {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  // Entities[i] and Geometry[i] belong to the same figure, so both must grow together.
  std::vector<EntityRecord> Entities;
  std::vector<EntityGeometry> Geometry;
  std::vector<TextRecord> Texts;
};

// File order: a 16-bit entity count, four doubles of extents, four bytes passed over, the entity
// records, a 16-bit text count and the text records.
std::optional<FigureFile> ParseFigureFile(const std::string& bytes) {
  binio::Reader r(bytes);
  FigureFile f;
  const int n = r.I16();
  f.MinX = r.F64(), f.MinY = r.F64(), f.MaxX = r.F64(), f.MaxY = r.F64();
  r.Skip(4);
  // The count is held against the bytes left before the loop starts: with room for 3 records a
  // count of 4 is refused. The sign is tested first, since a negative count would turn huge as
  // std::size_t.
  if (!r.ok() || n < 0 || std::size_t(n) > r.remaining() / records::EntitySize) return std::nullopt;
  // Extents past what the store's floats hold are as broken as non-numbers.
  for (double v : {f.MinX, f.MinY, f.MaxX, f.MaxY})
    if (!FitsStore(v)) return std::nullopt;
  auto inRange = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  for (int i = 0; i < n; ++i) {
    EntityRecord e;
    EntityGeometry g;
    records::ReadEntityRecord(r, e, g);
    // What the drawing file could not hold again is a broken file.
    if (!inRange(e.Kind, EntityKind::Line, EntityKind::Leader) || !inRange(e.Color, 1, 16) ||
        !inRange(e.LineType, 0, 4) || !inRange(e.LineWidth, 1, 3))
      return std::nullopt;
    f.Entities.push_back(e);
    f.Geometry.push_back(g);
  }
  const int t = r.I16();
  if (!r.ok() || t < 0 || std::size_t(t) > r.remaining() / records::TextSize) return std::nullopt;
  for (int i = 0; i < t; ++i) {
    TextRecord x;
    records::ReadTextRecord(r, x);
    // A text keeps its own LayerNo, so it is checked here; an entity's is not checked above
    // because InsertStructureFigure overwrites it.
    if (!inRange(x.LayerNo, 0, MaxLayers) || !inRange(x.Color, 1, 16)) return std::nullopt;
    f.Texts.push_back(x);
  }
  return f;
}

}  // namespace

bool PlaceEntity(i16 kind, EntityGeometry& g, float k, float ox, float oy) {
  // Measured before scaling, so k has no say in what is dropped: a line of length 2 passes at k =
  // 0.1, one of length 1 fails at k = 10.
  const bool longEnough = std::hypot(g.X2 - g.X1, g.Y2 - g.Y1) > 1;
  auto point = [&](float& x, float& y) { x = ox + k * x, y = oy + k * y; };
  switch (kind) {
    case EntityKind::Line:
      if (!longEnough) return false;
      point(g.X1, g.Y1), point(g.X2, g.Y2);
      g.X3 = g.Y3 = 0;
      break;
    case EntityKind::Rectangle:
      if (!longEnough) return false;
      point(g.X1, g.Y1), point(g.X2, g.Y2);
      // X3 is the rectangle's height (AddEntity stores y2 - y1 there), a length that scales but
      // does not shift with the origin.
      g.X3 *= k;
      break;
    // A polyline segment's X3 and Y3 are its ordinal and closing flag and must stay unscaled, or
    // ChainLast loses the chain. Short segments are kept too, as a gap in the ordinals would end
    // the chain early.
    case EntityKind::PolylineSegment:
    case EntityKind::Arrow:
      if (kind == EntityKind::Arrow && !longEnough) return false;
      point(g.X1, g.Y1), point(g.X2, g.Y2);
      break;
    case EntityKind::Circle:
    case EntityKind::Ellipse:
      // Written as a negation so that a NaN in X2 is refused as well.
      if (!(g.X2 > 1)) return false;
      point(g.X1, g.Y1);
      g.X2 *= k;
      break;
    case EntityKind::CenterArc:
      // X3 and Y3 are the start and end angles (see ReadPath in the SVG import), which scaling
      // leaves alone; X2 is the radius.
      point(g.X1, g.Y1);
      g.X2 *= k;
      break;
    case EntityKind::DimensionLine:
    case EntityKind::Dimension:
    case EntityKind::Leader:
      if (!longEnough) return false;
      [[fallthrough]];
    case EntityKind::Arc3P:
      point(g.X1, g.Y1), point(g.X2, g.Y2), point(g.X3, g.Y3);
      break;
    default: break;
  }
  // By now g has been moved even if the answer is false, so callers hand in a copy.
  return FiniteGeometry(g);
}

FigureFit FitFigure(double minX, double minY, double maxX, double maxY, float s, float px, float py) {
  const float wb = FigureBoxWidth * s, yb = FigureBoxBottom * s, yt = FigureBoxTop * s, hb = yt - yb;
  // Dividing by 0.8 leaves the margin. At s = 1 the box is 17000 by 10500; a figure of 8000 by
  // 2100 gives fw = 10000 and fh = 2625, so k = min(1.7, 4) = 1.7 and the figure becomes 13600
  // wide, 80 percent of the box.
  const float fw = StoreFloat(maxX - minX) / 0.8f, fh = StoreFloat(maxY - minY) / 0.8f;
  FigureFit fit;
  // A side of no size does not limit the fit; a point, or the empty figure's
  // reversed extents, keeps the sheet's scale.
  if (!(fw > 0) && !(fh > 0)) fit.k = s;
  else if (!(fw > 0)) fit.k = hb / fh;
  else if (!(fh > 0)) fit.k = wb / fw;
  else fit.k = std::min(wb / fw, hb / fh);
  // A tiny side can push the quotient past the float range; the sheet's scale takes over then.
  if (!std::isfinite(fit.k)) fit.k = s;
  // Puts the middle of the extents on the middle of the box, which for s = 1 and a picked point of
  // (0, 0) is (8500, 17250).
  fit.ox = px + wb / 2 - fit.k * StoreFloat((minX + maxX) / 2);
  fit.oy = py + (yb + yt) / 2 - fit.k * StoreFloat((minY + maxY) / 2);
  return fit;
}

bool ReadSheetTemplateHeader(const std::string& path, float s) {
  // The whole template is parsed although only its extents are used, so it meets the same checks
  // as in MergeSheetTemplate. On failure the rubber band keeps its values.
  const auto file = ReadTemplate(path);
  if (!file) return false;
  Band& b = Bands.RubberBand;
  b.X1 = b.Y1 = 0;
  b.X2 = file->Extents.X2 * s;
  b.Y2 = file->Extents.Y2 * s;
  return true;
}

bool MergeSheetTemplate(const std::string& path, float s, float q) {
  const auto file = ReadTemplate(path);
  if (!file) return false;
  const float px = Bands.RubberBand.X1, py = Bands.RubberBand.Y1;
  // Entry 0 of the store's table is left alone: the template's first layer goes to entry 1, and
  // layers beyond the table's end are dropped.
  for (std::size_t i = 0; i < file->Layers.size() && i + 1 < Layers.size(); ++i) Layers[i + 1] = file->Layers[i];
  for (std::size_t i = 0; i < file->Entities.size(); ++i) {
    // Tested against the live count, so entities that PlaceEntity drops do not use up the limit.
    // Reaching it ends this loop only; the texts still follow.
    if (EntityCount >= PlacementEntityLimit) break;
    EntityGeometry g = file->Geometry[i];
    if (PlaceEntity(file->Entities[i].Kind, g, s, px, py)) AppendEntity(file->Entities[i], g);
  }
  for (const TextRecord& t : file->Texts) {
    if (TextCount >= PlacementTextLimit) break;
    PlaceText(t, s, px, py, q);
  }
  Modified = -1;
  return true;
}

bool ImportQuantityList(float s, float q) {
  const std::string path = platform::GetSetting("Settings", "AppPath").toStdString() + "Temp\\一覧表.txt";
  const auto bytes = ReadOrSay(path);
  if (!bytes) return false;
  TextRecord base;
  base.LayerName = "S-STR-TXT";
  base.LayerNo = 50;
  base.Color = 1;
  base.FontName = platform::GetSetting("Font", "FontName").toStdString() + "/";
  base.Align = "10";
  const float px = Bands.RubberBand.X1, py = Bands.RubberBand.Y1;
  // A line at its sheet point: its height before the text ratio and its width factor.
  auto place = [&](const std::string& line, double x, double y, double height, double widthFactor) {
    if (TextCount >= PlacementTextLimit) return;
    TextRecord t = base;
    t.X = px + s * float(x);
    t.Y = py + s * float(y);
    t.Height = t.Size = float(std::floor(height * q));
    // Width follows the line alone, without the "null" added below: a CharCount of 5 at height
    // 260, factor 1 and q = 0.5 gives 650. Sizes scale by q, positions by s.
    t.Width = float(std::floor(double(textcodec::CharCount(line)) * height * widthFactor * q));
    t.Text = line + "null";
    AppendText(t);
  };
  const std::vector<std::string> lines = Lines(*bytes);
  if (!lines.empty()) place(lines[0], 500, 21800, 300, 0.9);
  if (lines.size() > 1 && !lines[1].empty()) place(lines[1], 12200, 10520, 180, 0.8);
  double y = 10050;
  for (std::size_t row = 2; row < lines.size(); row += 5, y -= 500) {
    // A last row with fewer than five lines fills just its leading columns.
    for (std::size_t c = 0; c < 5 && row + c < lines.size(); ++c) {
      const std::string& line = lines[row + c];
      if (line.empty()) continue;
      const double n = double(textcodec::CharCount(line));
      switch (c) {
        case 0: place(line, 100, y, 260, 1); break;
        case 1: place(line, 3600, y, 260, 1); break;
        // Shorter entries start further right: n = 10 starts at 14250, n = 4 at 14250 + 6 * 182 =
        // 15342.
        case 2: place(line, 14250 + std::floor((10 - n) * 182), y, 260, 0.8); break;
        case 3: {
          // Stepped starts instead of a formula: 16460, 16340 and 16220 for n = 1, 2 and 3,
          // otherwise 16000.
          const double shift = n == 1 ? 460 : n == 2 ? 340 : n == 3 ? 220 : 0;
          place(line, 16000 + shift, y, 240, 0.8);
          break;
        }
        // The fifth line of a row lands between the second and third columns, so file order is not
        // left to right.
        default: place(line, 7100, y, 260, 0.7); break;
      }
    }
  }
  return true;
}

bool InsertStructureFigure(const std::string& path, float s) {
  const auto bytes = ReadOrSay(path);
  if (!bytes) return false;
  const auto fig = ParseFigureFile(*bytes);
  if (!fig) {
    Refuse();
    return false;
  }
  const FigureFit fit = FitFigure(fig->MinX, fig->MinY, fig->MaxX, fig->MaxY, s, Bands.RubberBand.X1, Bands.RubberBand.Y1);
  const CurrentLayer layer = DrawingLayers.Current();
  for (std::size_t i = 0; i < fig->Entities.size(); ++i) {
    if (EntityCount >= PlacementEntityLimit) break;
    EntityRecord e = fig->Entities[i];
    e.LayerName = layer.name;
    // The table position counts from 0 and LayerNo from 1, so position 0 is stored as layer 1.
    e.LayerNo = static_cast<i16>(layer.listIndex + 1);
    EntityGeometry g = fig->Geometry[i];
    if (PlaceEntity(e.Kind, g, fit.k, fit.ox, fit.oy)) AppendEntity(e, g);
  }
  for (const TextRecord& t : fig->Texts) {
    if (TextCount >= PlacementTextLimit) break;
    // Sizes take fit.k as well, not a separate text ratio, so the lettering keeps its proportion
    // to the fitted figure.
    PlaceText(t, fit.k, fit.ox, fit.oy, fit.k);
  }
  return true;
}

}  // namespace Cad
}  // namespace Tessaly
