/*
 * Appends the output of a run to the global drawing store, draws each accepted record at once, and
 * can take the last run back. The writer resolves its layers when it is built and counts the
 * records of the run; table rules and texts go through the same append but stay out of these
 * counts. The undo works in a fixed order: Begin notes where the output will start, Seal takes the
 * writer's counts and a digest of the records, and Undo deletes that range only if both still
 * match. The counts start at 0 with a new writer and are never reset, so each run needs its own
 * writer.
 */
#include "tessaly/development/store_writer.h"

#include <cmath>
#include <cstring>

#include "tessaly/engine/property_combos.h"
#include "tessaly/output/canvas.h"
#include "tessaly/output/dimension_output.h"
#include "tessaly/output/text_output.h"
#include "tessaly/store/canvas_ui.h"
#include "tessaly/store/cad_store.h"
#include "tessaly/store/store_append.h"
#include "tessaly/store/store_ops.h"

namespace Tessaly {
namespace Helon {

namespace {

constexpr int kEntityLimit = Cad::InputEntityLimit;
constexpr int kTextLimit = Cad::InputTextLimit;

// Past the store's floats a value becomes NaN, which the append refuses.
float Single(double v) { return Cad::StoreFloat(v); }

EntityRecord Header(const LayerRef& layer, i16 kind, i16 color) {
  EntityRecord e;
  e.LayerName = layer.Name;
  e.LayerNo = layer.No;
  e.Kind = kind;
  e.Color = color;
  e.LineType = 0;
  e.LineWidth = Cad::CurLineWidth;
  return e;
}

i16 AddEntityRecord(const EntityRecord& header, const EntityGeometry& g) { return Cad::AppendEntity(header, g); }

}  // namespace

LayerRef ResolveLayer(const std::string& configured) {
  const i16 no = Cad::FindLayer(configured);
  if (no >= 1) return {Cad::Layers[no].Name.trimmed(), no};
  const Cad::CurrentLayer current = Cad::DrawingLayers.Current();
  // The list index is 0-based and layer numbers are 1-based: the first layer in the list, index 0,
  // becomes number 1.
  return {current.name, static_cast<i16>(current.listIndex + 1)};
}

StoreWriter::StoreWriter(const DevelopmentStyle& style)
    : style_(style),
      outline_(ResolveLayer(style.OutlineLayer)),
      number_(ResolveLayer(style.NumberLayer)),
      dim_(ResolveLayer(style.DimLayer)),
      rule_(ResolveLayer(style.RuleLayer)),
      area_(ResolveLayer(style.AreaLayer)) {}

void StoreWriter::EmitOutline(const FigureCorners& c) {
  if (Cad::EntityCount >= kEntityLimit) return;
  const int k = c.Kind == 4 ? 4 : 3;
  // Taken before the appends, because the drawing call below needs the number of the first side
  // and the count moves on with each record.
  const i16 first = static_cast<i16>(Cad::EntityCount + 1);
  const EntityRecord header = Header(outline_, EntityKind::PolylineSegment, style_.OutlineColor);
  EntityGeometry sides[4];
  for (int i = 0; i < k; ++i) {
    const Point& p = c.P[i];
    const Point& q = c.P[(i + 1) % k];
    // The last two values are the side's number from 1 and a mark on the closing side: a triangle
    // gets 1, 2, 3 with marks 0, 0, 1, its third side running back to corner 0.
    sides[i] = {Single(p.X), Single(p.Y), Single(q.X), Single(q.Y), static_cast<float>(i + 1), i + 1 == k ? 1.0f : 0.0f};
    if (!Cad::FiniteGeometry(sides[i])) return;  // a closed figure is stored whole or not at all
  }
  for (int i = 0; i < k; ++i) AddEntityRecord(header, sides[i]);
  entities_ += k;
  Cad::DrawEntity(first, style_.OutlineColor, 1, "");
}

void StoreWriter::EmitFaceMarker(double x, double y) {
  if (Cad::EntityCount >= kEntityLimit) return;
  const i16 n = AddEntityRecord(Header(number_, EntityKind::Circle, style_.NumberColor),
                                {Single(x), Single(y), Single(style_.TextSize), 0, 0, 0});
  if (n == 0) return;
  ++entities_;
  Cad::DrawEntity(n, style_.NumberColor, 1, "");
}

void StoreWriter::EmitFaceNumber(int figure, double x, double y) {
  const float h = Single(style_.TextSize);
  const std::string t = std::to_string(figure);
  const float w = Cad::TextWidth(t, h);
  float px = 0, py = 0;
  Cad::TextPosition(Single(x) - w, Single(y) - h / 2, Single(x), Single(y) - h / 2, -w / 2, 3, px, py);
  AddText(number_, style_.NumberColor, px, py, h, w, 0, style_.DimFont, t);
}

void StoreWriter::EmitDimensionText(double x, double y, double angle, const std::string& text, bool measured) {
  const float h = Single(style_.TextSize);
  const float w = Cad::TextWidth(text, h);
  const double a = angle * 3.14159265358979 / 180;
  // The far end of the text line, one text width from (x, y) along the angle, which comes in
  // degrees: at 0 degrees with width 10 it is (x + 10, y).
  const float ex = Single(x + w * std::cos(a)), ey = Single(y + w * std::sin(a));
  float px = 0, py = 0;
  Cad::TextPosition(ex, ey, Single(x), Single(y), w / 2, 3, px, py);
  AddText(dim_, measured ? 2 : style_.DimColor, px, py, h, w, angle, Cad::Texts[0].FontName.str(), text);
}

// Leaves entities_ alone, so a rule is never among the records that RunUndo removes.
void StoreWriter::AddRule(const TableRule& r) {
  if (Cad::EntityCount >= kEntityLimit) return;
  const i16 n = AddEntityRecord(Header(rule_, r.Kind, style_.RuleColor), {r.X1, r.Y1, r.X2, r.Y2, r.X3, r.Y3});
  if (n == 0) return;
  Cad::DrawEntity(n, style_.RuleColor, 1, "");
}

void StoreWriter::AddTableText(const TableText& t, float h) {
  const float w = Cad::TextWidth(t.Text, h);
  // Uncentred text is set one text width and a quarter of its height left of t.X: with t.X 100,
  // width 10 and height 4, px is 86.
  float px = t.X - w - h / 4, py = t.Y;
  if (t.Centred) Cad::TextPosition(t.X - w, t.Y, t.X, t.Y, -w / 2, 3, px, py);
  // The table is no part of a run: it keeps no undo count.
  const int before = texts_;
  AddText(area_, t.Measured ? 2 : style_.AreaColor, px, py, h, w, 0, Cad::Texts[0].FontName.str(), t.Text);
  texts_ = before;
}

void StoreWriter::AddText(const LayerRef& layer, i16 color, float x, float y, float height, float width,
                          double angle, const std::string& font, const std::string& text) {
  if (Cad::TextCount >= kTextLimit) return;
  TextRecord r;
  r.LayerName = layer.Name;
  r.LayerNo = layer.No;
  r.Color = color;
  r.X = x;
  r.Y = y;
  r.Height = height;
  r.Size = height;
  r.Width = width;
  // The record keeps whole degrees only; in the default rounding mode a half goes to the even
  // neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
  r.Angle = static_cast<i16>(std::nearbyint(angle));
  r.FontName = font;
  r.Align = "10";
  // The stored text carries this suffix, while the callers measured width without it.
  r.Text = text + "null";
  const i16 n = Cad::AppendText(r);
  // A refused record is neither counted nor drawn; counting it would make the undo range reach
  // past the run's own texts.
  if (n == 0) return;
  ++texts_;
  Cad::DrawTextOnCanvas(n, color, 0, 1);
}

// Must run before the first record is written, since the start numbers are the next free ones at
// this moment. It also drops the undo of the run before.
void RunUndo::Begin() {
  armed_ = false;
  startEntity_ = static_cast<i16>(Cad::EntityCount + 1);
  startText_ = static_cast<i16>(Cad::TextCount + 1);
  entities_ = texts_ = 0;
}

void RunUndo::Seal(const StoreWriter& w) {
  entities_ = w.EntitiesWritten();
  texts_ = w.TextsWritten();
  endEntityCount_ = Cad::EntityCount;
  endTextCount_ = Cad::TextCount;
  // Needs the counts assigned above, as they set the range that is digested.
  digest_ = Digest(startEntity_, entities_, startText_, texts_);
  armed_ = entities_ + texts_ > 0;
}

// Compares the counts first, then the digest, which catches a record edited in place while the
// counts stayed the same.
bool RunUndo::Available() const {
  return armed_ && Cad::EntityCount == endEntityCount_ && Cad::TextCount == endTextCount_ &&
         Digest(startEntity_, entities_, startText_, texts_) == digest_;
}

bool RunUndo::Undo() {
  if (!Available()) return false;
  // Disarmed before anything is deleted, so one run can be undone once only.
  armed_ = false;
  Cad::CanvasUi& ui = Cad::Ui();
  // With start 11 and 3 entities the last is 13. With none it is 10, one before the start, and the
  // flag loop below does nothing.
  const int lastEntity = startEntity_ + entities_ - 1, lastText = startText_ + texts_ - 1;
  for (int i = startEntity_; i <= lastEntity; ++i) Cad::EntityFlags[i] = "2";
  ui.SetSelectionCount(entities_);
  Cad::DeleteEntities(startEntity_, static_cast<i16>(lastEntity));
  for (int i = startText_; i <= lastText; ++i) Cad::TextFlags[i] = "2";
  // The texts go even when the run wrote no entity (a full entity store).
  ui.SetSelectionCount(texts_);
  Cad::DeleteTexts(startText_, static_cast<i16>(lastText));
  ui.SetSelectionCount(0);
  Cad::Modified = -1;
  return true;
}

// Mixes the records byte by byte, so both content and order count. A field added to the records
// takes part in the undo check only once it is added here.
std::uint64_t RunUndo::Digest(int firstEntity, int entities, int firstText, int texts) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  auto mixText = [&](const std::string& s) { mix(s.data(), s.size()); };
  for (int i = firstEntity; i < firstEntity + entities && i < static_cast<int>(Cad::Entities.size()); ++i) {
    const EntityRecord& e = Cad::Entities[i];
    const i16 fields[] = {e.LayerNo, e.Kind, e.Color, e.LineType, e.LineWidth};
    mix(fields, sizeof fields);
    mixText(e.LayerName.str());
    mix(&Cad::EntityGeom[i], sizeof(EntityGeometry));
  }
  for (int i = firstText; i < firstText + texts && i < static_cast<int>(Cad::Texts.size()); ++i) {
    const TextRecord& t = Cad::Texts[i];
    const i16 fields[] = {t.LayerNo, t.Color, t.Angle};
    const float place[] = {t.X, t.Y, t.Height, t.Width};
    mix(fields, sizeof fields);
    mix(place, sizeof place);
    mixText(t.Text.str());
  }
  return h;
}

}  // namespace Helon
}  // namespace Tessaly
