// The sheet frame drawing, laid out to match the table the editor puts the
// list texts in: the figure box from y 12000 to 22500, the headings below
// it, and 18 rows of 500 from y 10500 down.
#include "sheet_frame.h"

#include <algorithm>

#include "tessaly/store/drawing_file_format.h"
#include "tessaly/store/store_ops.h"

namespace make_quantity_templates {
namespace kzc = Tessaly::kzc;
namespace {

constexpr float kWidth = 17000, kTop = 23000, kBoxBottom = 12000, kBoxTop = 22500;
constexpr float kUnitColumn = 16140;
constexpr float kTableTop = 10500, kRowHeight = 500, kTableBottom = kTableTop - 18 * kRowHeight;

struct Frame {
  kzc::DrawingFile file;
  i16 frameLayer = 1, textLayer = 1;
  std::string frameName, textName;

  void Line(float x1, float y1, float x2, float y2, i16 width = 1) {
    EntityRecord e;
    e.LayerName = frameName;
    e.LayerNo = frameLayer;
    e.Kind = EntityKind::Line;
    e.Color = 1;
    e.LineWidth = width;
    file.Entities.push_back(e);
    file.Geometry.push_back({x1, y1, x2, y2, 0, 0});
  }
  void Text(float x, float y, float height, const std::string& text) {
    TextRecord t;
    t.LayerName = textName;
    t.LayerNo = textLayer;
    t.Color = 1;
    t.X = x, t.Y = y;
    t.Height = t.Size = height;
    t.Width = Tessaly::Cad::TextWidth(text, height);
    t.FontName = "ＭＳ ゴシック/";
    t.Align = "10";
    t.Text = text + "null";
    file.Texts.push_back(t);
  }
};

// 1-based position of a layer by name; the first layer when it is missing.
i16 LayerNo(const std::vector<std::string>& names, const std::string& name) {
  const auto at = std::find(names.begin(), names.end(), name);
  return at == names.end() ? 1 : static_cast<i16>(at - names.begin() + 1);
}

}  // namespace

std::optional<std::string> SheetFrameDrawing(const std::vector<std::string>& layerNames, std::string* error) {
  if (layerNames.empty() || layerNames.size() > 300) {
    *error = "the layer list must hold 1 to 300 names";
    return std::nullopt;
  }
  Frame f;
  for (const std::string& name : layerNames) {
    LayerRecord l;
    l.Name = name;
    f.file.Layers.push_back(l);
  }
  f.frameLayer = LayerNo(layerNames, "C-FRM");
  f.textLayer = LayerNo(layerNames, "C-TTL-TXT");
  f.frameName = layerNames[std::size_t(f.frameLayer - 1)];
  f.textName = layerNames[std::size_t(f.textLayer - 1)];
  f.file.PaperIndex = 3;  // A3
  f.file.Extents = {0, 0, kWidth, kTop};
  f.file.PaperOutline = f.file.Extents;
  f.file.View = {0, 0, kWidth, kTop};

  // The outline, the title band, the figure box and the list table.
  f.Line(0, 0, kWidth, 0, 2);
  f.Line(kWidth, 0, kWidth, kTop, 2);
  f.Line(kWidth, kTop, 0, kTop, 2);
  f.Line(0, kTop, 0, 0, 2);
  f.Line(0, kBoxTop, kWidth, kBoxTop);
  f.Line(0, kBoxBottom, kWidth, kBoxBottom);
  for (int r = 0; r <= 18; ++r) f.Line(0, kTableTop - r * kRowHeight, kWidth, kTableTop - r * kRowHeight);
  // The quantity column spans the values as the list right-aligns them
  // (from x 14250 to 16070) and stops before the units of up to three
  // characters begin (16220 and on).
  for (float x : {3500.0f, 7000.0f, 14200.0f, kUnitColumn}) f.Line(x, kTableBottom, x, kBoxBottom);

  f.Text(6000, 22620, 300, "数　量　計　算　書");
  const struct {
    float x;
    const char* text;
  } headings[] = {{900, "名　　称"}, {4400, "規　　格"}, {9800, "計　　算　　式"}, {14500, "数　量"}, {kUnitColumn + 60, "単位"}};
  for (const auto& h : headings) f.Text(h.x, 11100, 260, h.text);
  f.Text(100, 600, 240, "備考");
  return kzc::Serialize(f.file);
}

}  // namespace make_quantity_templates
