// Shapes over the drawing part's anchors; pasted pictures and chart frames.
#include "spreadsheet/drawing.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/metafile/emf_reader.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/drawing_xml.h"
#include "spreadsheet/formula_tokens.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Matched by local name, so the prefix the drawing binds to its namespace does not matter.
// Children of the root that are none of the three are not counted as shapes.
bool IsAnchor(pugi::xml_node n) {
  const std::string_view l = LocalName(n);
  return l == "twoCellAnchor" || l == "oneCellAnchor" || l == "absoluteAnchor";
}

// Takes a 1-based column, while the markers in the drawing count from 0; each caller has to make
// up the difference of one.
double ColumnPoints(Worksheet& sheet, int col) { return Range(sheet, {Area{1, col, 1, col}}).Width(); }
double RowPoints(Worksheet& sheet, int row) { return Range(sheet, {Area{row, 1, row, 1}}).Height(); }

// Rounds to the nearest whole unit, since the file stores integers. 72 points, one inch, come to
// 914400.
long long Emu(double points) { return std::llround(points * kEmuPerPoint); }

// Points from the sheet's edge to a marker (0-based cell and EMU offset).
double MarkerX(Worksheet& sheet, pugi::xml_node m) {
  // The stored index is 0-based, so it equals the number of columns to the left of the marker, and
  // the loop adds exactly those. With col 2, widths of 50 and 60 points and an offset of 12700
  // EMU, the result is 50 + 60 + 1 = 111. The clamp keeps a damaged index from running past the
  // sheet.
  const int col = std::clamp(Kid(m, "col").text().as_int(), 0, MaxColumns - 1);
  double x = 0;
  for (int c = 1; c <= col; ++c) x += ColumnPoints(sheet, c);
  return x + Kid(m, "colOff").text().as_llong() / kEmuPerPoint;
}
double MarkerY(Worksheet& sheet, pugi::xml_node m) {
  // Works as MarkerX does, one row at a time, so the cost grows with how far down the marker lies.
  const int row = std::clamp(Kid(m, "row").text().as_int(), 0, MaxRows - 1);
  double y = 0;
  for (int r = 1; r <= row; ++r) y += RowPoints(sheet, r);
  return y + Kid(m, "rowOff").text().as_llong() / kEmuPerPoint;
}

// The cell a point lies in and the offset into it.
void SetMarker(Worksheet& sheet, pugi::xml_node m, double x, double y) {
  // A point above or left of the sheet has no cell, so it is moved to the edge.
  x = std::max(0.0, x);
  y = std::max(0.0, y);
  int col = 0;
  double acc = 0;
  // At each test acc is the left edge of 0-based column col and w is its width. A point exactly on
  // a border belongs to the next column: widths 50 and 60 with x = 110 give col 2, offset 0.
  // Columns of zero width are stepped over. The last column ends the walk and takes whatever
  // distance is left as its offset.
  for (double w = ColumnPoints(sheet, 1); col < MaxColumns - 1 && acc + w <= x; w = ColumnPoints(sheet, col + 1)) {
    acc += w;
    ++col;
  }
  const double colOff = x - acc;
  // The same walk down the rows, with acc started again from the top edge.
  int row = 0;
  acc = 0;
  for (double h = RowPoints(sheet, 1); row < MaxRows - 1 && acc + h <= y; h = RowPoints(sheet, row + 1)) {
    acc += h;
    ++row;
  }
  // The four children must already be in the marker; assigning text through a missing node writes
  // nothing. That is why the templates below spell out all four.
  Kid(m, "col").text() = col;
  Kid(m, "colOff").text() = Emu(colOff);
  Kid(m, "row").text() = row;
  Kid(m, "rowOff").text() = Emu(y - acc);
}

// The wrapper's name depends on the kind of shape (nvSpPr, nvPicPr, nvGraphicFramePr and so on),
// so the prefix "nv" is tested instead of a list. The result is a null node when there is no such
// child.
pugi::xml_node NonVisual(pugi::xml_node body) {
  for (auto c : body.children())
    if (LocalName(c).rfind("nv", 0) == 0) return Kid(c, "cNvPr");
  return {};
}

// The relationship ids a shape's body refers to (blips, charts).
std::vector<std::string> BodyRelIds(pugi::xml_node body) {
  // Descendants at any depth are visited, so pictures inside a group are found too. An id used
  // twice is listed twice, which does no harm to Delete.
  std::vector<std::string> ids;
  for (auto x : body.select_nodes(".//*")) {
    const std::string_view l = LocalName(x.node());
    if (l != "blip" && l != "chart") continue;
    if (auto a = RelAttribute(x.node(), l == "blip" ? "embed" : "id")) ids.emplace_back(a.value());
  }
  return ids;
}

// Looks at the whole drawing, grouped shapes included, because ids are shared between them. An
// empty drawing yields 2, so callers that number names from id - 1 begin with 1.
int NextShapeId(pugi::xml_node root) {
  int id = 1;
  for (auto x : root.select_nodes(".//*[local-name()='cNvPr']")) id = std::max(id, x.node().attribute("id").as_int());
  return id + 1;
}

// Tries n first and counts up past names already taken. If the stem with 4 and with 5 both exist,
// a call with n = 4 returns the stem with 6.
std::string FreeShapeName(pugi::xml_node root, const std::string& stem, int n) {
  std::set<std::string> used;
  for (auto x : root.select_nodes(".//*[local-name()='cNvPr']")) used.insert(x.node().attribute("name").value());
  while (used.count(stem + " " + std::to_string(n))) ++n;
  return stem + " " + std::to_string(n);
}

// Adjacent string literals join at compile time, so name has to be a literal too.
#define MARKER(name) \
  "<xdr:" name "><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" name ">"
// For a two-cell anchor, whose size is the distance between its markers; the line after it is for
// a one-cell anchor, which stores its size in ext.
const char* kMarkers = MARKER("from") MARKER("to");
const char* kFromAndSize = MARKER("from") "<xdr:ext cx=\"0\" cy=\"0\"/>";
#undef MARKER

// The sheet's drawing part, made when it has none.
pugi::xml_node DrawingRoot(Worksheet& sheet, std::string& part) {
  // The part's name is handed back as well, because callers add relationships to that part.
  part = sheet.DrawingPart(true);
  pugi::xml_document* doc = sheet.Parent().Parts().Xml(part);
  if (!doc || !doc->document_element()) throw Refused("the drawing " + part + " is unreadable");
  return doc->document_element();
}

}  // namespace

// The shape owns nothing: it keeps a pointer to the sheet and a handle into the parsed drawing. It
// is usable only while both live and the anchor stays in the tree.
Shape::Shape(Worksheet& sheet, std::string drawingPart, pugi::xml_node anchor)
    : sheet_(&sheet), drawing_(std::move(drawingPart)), anchor_(anchor) {}

// An anchor also holds its markers and client data, so the first child of a known shape kind is
// taken. Content of another kind gives a null node, which the readers below turn into empty or
// default answers.
pugi::xml_node Shape::Body() const {
  for (auto c : anchor_.children()) {
    const std::string_view l = LocalName(c);
    if (l == "sp" || l == "pic" || l == "graphicFrame" || l == "grpSp" || l == "cxnSp") return c;
  }
  return {};
}

// A missing body or attribute reads as an empty string, since pugixml lets null nodes be queried.
std::string Shape::Name() const { return NonVisual(Body()).attribute("name").value(); }

void Shape::SetName(const std::string& name) {
  auto nv = NonVisual(Body());
  if (!nv) throw Refused("the shape has no name to set");
  if (!nv.attribute("name")) nv.append_attribute("name");
  nv.attribute("name") = name.c_str();
}

// The anchor is the source of the position, not the frame stored in the shape. For a two-cell
// anchor the size is computed from the markers, so it changes when the columns or rows under it
// do.
Shape::Box Shape::Bounds() const {
  Box b;
  const std::string_view kind = LocalName(anchor_);
  auto from = Kid(anchor_, "from");
  if (kind == "absoluteAnchor") {
    b.x = Kid(anchor_, "pos").attribute("x").as_llong() / kEmuPerPoint;
    b.y = Kid(anchor_, "pos").attribute("y").as_llong() / kEmuPerPoint;
  } else {
    b.x = MarkerX(*sheet_, from);
    b.y = MarkerY(*sheet_, from);
  }
  if (kind == "twoCellAnchor") {
    auto to = Kid(anchor_, "to");
    // Markers in reverse order give a size of zero, not a negative one.
    b.w = std::max(0.0, MarkerX(*sheet_, to) - b.x);
    b.h = std::max(0.0, MarkerY(*sheet_, to) - b.y);
  } else {
    b.w = Kid(anchor_, "ext").attribute("cx").as_llong() / kEmuPerPoint;
    b.h = Kid(anchor_, "ext").attribute("cy").as_llong() / kEmuPerPoint;
  }
  return b;
}

void Shape::SetBounds(const Box& b) {
  const std::string_view kind = LocalName(anchor_);
  if (kind == "absoluteAnchor") {
    Kid(anchor_, "pos").attribute("x") = Emu(b.x);
    Kid(anchor_, "pos").attribute("y") = Emu(b.y);
  } else {
    // One-cell and two-cell anchors both keep their top left corner in from; only the way they
    // store the size differs, and that is settled below.
    SetMarker(*sheet_, Kid(anchor_, "from"), b.x, b.y);
  }
  if (kind == "twoCellAnchor") {
    // The far corner is found from the sheet's edge again, not from the first marker, because the
    // columns between the two may all differ in width.
    SetMarker(*sheet_, Kid(anchor_, "to"), b.x + std::max(0.0, b.w), b.y + std::max(0.0, b.h));
  } else {
    Kid(anchor_, "ext").attribute("cx") = Emu(b.w);
    Kid(anchor_, "ext").attribute("cy") = Emu(b.h);
  }
  // The shape's own frame says the same, for readers that look there.
  if (auto xfrm = Kid(Body(), "spPr/xfrm")) {
    Kid(xfrm, "off").attribute("x") = Emu(b.x);
    Kid(xfrm, "off").attribute("y") = Emu(b.y);
    Kid(xfrm, "ext").attribute("cx") = Emu(b.w);
    Kid(xfrm, "ext").attribute("cy") = Emu(b.h);
  }
}

// Each getter works the box out anew from the anchor, so it reflects current column widths, at the
// price of walking the cells every time.
double Shape::Left() const { return Bounds().x; }
double Shape::Top() const { return Bounds().y; }
double Shape::Width() const { return Bounds().w; }
double Shape::Height() const { return Bounds().h; }
// The whole box is read, changed in one field and written back. Moving only the from marker would
// resize a two-cell shape: at x = 10 and width 100, SetLeft(50) must also bring the far edge from
// 110 to 150.
void Shape::SetLeft(double v) {
  Box b = Bounds();
  b.x = v;
  SetBounds(b);
}
void Shape::SetTop(double v) {
  Box b = Bounds();
  b.y = v;
  SetBounds(b);
}
void Shape::SetWidth(double v) {
  // Checked here because SetBounds treats a negative size differently by anchor kind: it is cut to
  // zero for two cells but written as it is into ext.
  if (v < 0) throw Refused("a shape's width cannot be negative");
  Box b = Bounds();
  b.w = v;
  SetBounds(b);
}
void Shape::SetHeight(double v) {
  if (v < 0) throw Refused("a shape's height cannot be negative");
  Box b = Bounds();
  b.h = v;
  SetBounds(b);
}

// For a chart the outline belongs to the chart part's root, not to the frame in the drawing. A
// chart with no outline element, or whose part cannot be read, counts as having a visible line.
bool Shape::LineVisible() const {
  pugi::xml_node ln;
  if (IsChart()) {
    if (pugi::xml_document* doc = sheet_->Parent().Parts().Xml(ChartPart())) ln = Kid(doc->document_element(), "spPr/ln");
    return !Kid(ln, "noFill");
  }
  ln = Kid(Body(), "spPr/ln");
  // A picture without an outline of its own shows none; a placeholder
  // shape takes its style's line.
  if (!ln) return LocalName(Body()) != "pic";
  // Only an explicit noFill hides the line; an ln that sets just a width, for example, still
  // counts as shown.
  return !Kid(ln, "noFill");
}

void Shape::SetLineVisible(bool visible) {
  pugi::xml_node spPr;
  if (IsChart()) {
    pugi::xml_document* doc = sheet_->Parent().Parts().Xml(ChartPart());
    if (!doc) throw Refused("the chart " + ChartPart() + " is unreadable");
    // The schema fixes the order of the root's children, so a chart without spPr needs its new one
    // put in the right place; the list gives that order.
    spPr = KidInOrder(doc->document_element(), "spPr",
                      {"date1904", "lang", "roundedCorners", "AlternateContent", "style", "clrMapOvr", "pivotSource",
                       "protection", "chart", "spPr", "txPr", "externalData", "printSettings", "userShapes", "extLst"});
  } else {
    spPr = Kid(Body(), "spPr");
    if (!spPr) throw Refused("the shape has no outline");
  }
  // The document may bind the drawing namespace to another prefix or make it the default, so
  // element names are built from what it declares: "a:ln" in one file, plain "ln" in another.
  const std::string a = Prefix(DocumentElement(spPr), ns::A, "a");
  const std::string p = a.empty() ? "" : a + ":";
  auto ln = Kid(spPr, "ln");
  if (!ln) {
    // ln follows the geometry and the fill, before effects.
    pugi::xml_node before;
    // Finds the first child that must come after ln; without one, ln goes at the end.
    for (auto c : spPr.children()) {
      const std::string_view l = LocalName(c);
      if (l == "effectLst" || l == "effectDag" || l == "scene3d" || l == "sp3d" || l == "extLst") {
        before = c;
        break;
      }
    }
    ln = before ? spPr.insert_child_before((p + "ln").c_str(), before) : spPr.append_child((p + "ln").c_str());
  }
  // A line may hold one fill only, so every existing one goes before the new one is added, even
  // repeated ones.
  for (const char* fill : {"noFill", "solidFill", "gradFill", "pattFill"})
    while (auto f = Kid(ln, fill)) ln.remove_child(f);
  // The fill goes first because the schema puts it before dashes, joins and arrowheads. Showing a
  // line sets it to black whatever colour it had, while its width, an attribute of ln, is kept.
  if (visible) {
    auto solid = ln.prepend_child((p + "solidFill").c_str());
    solid.append_child((p + "srgbClr").c_str()).append_attribute("val") = "000000";
  } else {
    ln.prepend_child((p + "noFill").c_str());
  }
}

void Shape::Delete() {
  Package& package = sheet_->Parent().Parts();
  // The ids have to be read now, since removing the anchor destroys the nodes they come from.
  const std::vector<std::string> ids = BodyRelIds(Body());
  pugi::xml_node root = anchor_.parent();
  root.remove_child(anchor_);
  // The old handle would point at a freed node; cleared, the shape reads as having no body.
  anchor_ = {};
  // Parts no other shape of the drawing refers to go with the shape.
  std::set<std::string> still;
  for (auto a : root.children())
    for (const auto& id : BodyRelIds(a)) still.insert(id);
  auto& rels = package.Rels(drawing_);
  bool dropped = false;
  // A picture pasted once may be used by two shapes under one id; deleting the first leaves the
  // relationship for the second. The package is searched for unreachable parts only if a
  // relationship really went.
  for (const auto& id : ids)
    if (!still.count(id)) dropped |= std::erase_if(rels, [&](const Relationship& r) { return r.id == id; }) > 0;
  if (dropped) DropUnreachable(package);
}

// Follows the frame's chart element to its relationship id, then through the drawing's
// relationships to the part name. The result is empty if either step finds nothing.
std::string Shape::ChartPart() const {
  auto chart = Kid(Body(), "graphic/graphicData/chart");
  if (!chart) return {};
  const Relationship* r = sheet_->Parent().Parts().RelById(drawing_, RelAttribute(chart, "id").value());
  return r ? sheet_->Parent().Parts().TargetOf(drawing_, *r) : std::string();
}

// Other content can sit in a graphicFrame as well, so the chart element is required too. Whether
// its relationship leads anywhere is left to GetChart.
bool Shape::IsChart() const { return LocalName(Body()) == "graphicFrame" && Kid(Body(), "graphic/graphicData/chart"); }

Chart Shape::GetChart() const {
  const std::string part = ChartPart();
  if (part.empty() || !sheet_->Parent().Parts().Has(part)) throw Refused("the shape " + Name() + " holds no chart");
  // The size is copied into the Chart, so one taken before the shape is resized keeps the old
  // width and height.
  const Box b = Bounds();
  return Chart(sheet_->Parent(), part, b.w, b.h);
}

namespace drawing {

// Asks for the drawing without making one, so counting shapes does not change the workbook. A
// missing or unreadable drawing gives an empty list, where DrawingRoot refuses. The order is that
// of the document, and shape indexes rest on it.
std::vector<pugi::xml_node> Anchors(Worksheet& sheet, std::string& part) {
  std::vector<pugi::xml_node> out;
  part = sheet.DrawingPart(false);
  if (part.empty()) return out;
  pugi::xml_document* doc = sheet.Parent().Parts().Xml(part);
  if (!doc) return out;
  for (auto c : doc->document_element().children())
    if (IsAnchor(c)) out.push_back(c);
  return out;
}

// Anchored at one cell with its size in the anchor, so that every reader
// shows it at its natural size whatever widths it gives the columns.
Shape PastePicture(Worksheet& sheet, std::string_view emf, int row, int col) {
  QString why;
  // Parsed before the workbook is touched, so a refusal leaves no stray part behind.
  auto parsed = metafile::ParseEmf(emf, &why);
  if (!parsed) throw Refused("nothing to paste: the picture is no enhanced metafile (" + why.toStdString() + ")");
  const auto& frame = parsed->header.frame;  // 0.01 mm
  // An inch is 2540 hundredths of a millimetre and 72 points, so a frame from 0 to 5080 is 144
  // points wide. Subtracting as doubles avoids integer overflow, and the absolute value accepts a
  // frame with its edges swapped.
  const double width = std::abs(double(frame.right) - frame.left) / 2540.0 * 72;
  const double height = std::abs(double(frame.bottom) - frame.top) / 2540.0 * 72;

  std::string part;
  pugi::xml_node root = DrawingRoot(sheet, part);
  Package& package = sheet.Parent().Parts();
  const std::string media = package.FreeName("xl/media/image%d.emf");
  package.SetBytes(media, ct::Emf, std::string(emf));
  // The relationship is added to the drawing part, not the sheet, because the blip's r:embed is
  // looked up there. Its id must exist before the anchor's text is put together.
  const std::string relId = package.AddRel(part, rel::Image, media);
  const int id = NextShapeId(root);
  const std::string name = FreeShapeName(root, "ピクチャ", id - 1);
  const std::string nvText = "<xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name + "\"/>";
  // The zeros for position and size are placeholders until the Place call below.
  auto anchor = AppendFragment(
      root, std::string("<xdr:oneCellAnchor>") + kFromAndSize + "<xdr:pic><xdr:nvPicPr>" + nvText +
                "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
                "<xdr:blipFill><a:blip r:embed=\"" + relId + "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill>"
                "<xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>"
                "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic><xdr:clientData/></xdr:oneCellAnchor>");
  Shape shape(sheet, part, anchor);
  const Range at(sheet, {Area{row, col, row, col}});
  shape.Place(at.Left(), at.Top(), width, height);
  return shape;
}

Shape AddChart(Worksheet& sheet, double left, double top, double width, double height) {
  // Refused before anything is created, so a bad size leaves no empty chart part.
  if (width < 0 || height < 0) throw Refused("a chart's size cannot be negative");
  std::string part;
  pugi::xml_node root = DrawingRoot(sheet, part);
  Package& package = sheet.Parent().Parts();
  const std::string chartPart = package.FreeName("xl/charts/chart%d.xml");
  WriteNewChart(package.NewXml(chartPart, ct::Chart));
  // The frame names the chart only by this id, so the part and its relationship come before the
  // anchor.
  const std::string relId = package.AddRel(part, rel::ChartPart, chartPart);
  const int id = NextShapeId(root);
  const std::string name = FreeShapeName(root, "グラフ", id - 1);
  // Two markers tie the chart to the cells at both corners, so unlike a pasted picture it grows
  // and shrinks with the columns and rows it covers.
  auto anchor = AppendFragment(
      root, std::string("<xdr:twoCellAnchor>") + kMarkers + "<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr>"
                "<xdr:cNvPr id=\"" + std::to_string(id) + "\" name=\"" + name + "\"/><xdr:cNvGraphicFramePr/>"
                "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></xdr:xfrm>"
                "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
                "<c:chart r:id=\"" + relId + "\"/></a:graphicData></a:graphic></xdr:graphicFrame>"
                "<xdr:clientData/></xdr:twoCellAnchor>");
  Shape shape(sheet, part, anchor);
  shape.Place(left, top, width, height);
  return shape;
}

void ShiftAnchors(Worksheet& sheet, int row, int count) {
  std::string part;
  for (auto anchor : Anchors(sheet, part)) {
    // Such an anchor has no markers: it is placed by distance from the sheet's corner, which
    // inserted rows do not alter.
    if (LocalName(anchor) == "absoluteAnchor") continue;
    const std::string_view editAs = anchor.attribute("editAs").value();
    auto from = Kid(anchor, "from"), to = Kid(anchor, "to");
    // row is 1-based and the marker 0-based. Inserting at row 5 moves a shape that starts in row
    // 5, stored as 4, but not one that starts in row 4.
    const bool fromBelow = Kid(from, "row").text().as_int() >= row - 1;
    // A one-cell anchor has no to marker, hence the test. The result stops at the sheet's last
    // row.
    auto shift = [&](pugi::xml_node m) {
      if (m) Kid(m, "row").text() = std::min(MaxRows - 1, Kid(m, "row").text().as_int() + count);
    };
    if (editAs == "absolute") continue;
    // A shape that keeps its size moves whole; one that sizes with its
    // cells stretches when the rows go in under it.
    if (editAs == "oneCell") {
      // The far marker goes by the same count even though only the near one is tested, which keeps
      // the distance between them in rows.
      if (fromBelow) shift(from), shift(to);
      continue;
    }
    // The markers are tested separately. With from at 2 and to at 9, three rows inserted at row 6
    // leave from alone and move to to 12, so the shape stretches.
    if (fromBelow) shift(from);
    if (to && Kid(to, "row").text().as_int() >= row - 1) shift(to);
  }
}

// Returns a description of the first reference that leads nowhere, or an empty string. Sheets and
// their drawings come first and gather the chart parts, which are then searched.
std::string BrokenReference(Workbook& book) {
  Package& package = book.Parts();
  auto resolves = [&](const std::string& source, const char* id, std::string& why) {
    const Relationship* r = package.RelById(source, id);
    if (!r) {
      why = source + " refers to the relationship " + id + ", which it does not have";
      return false;
    }
    // An external target lies outside the package, so there is no part to look for.
    if (!r->external && !package.Has(package.TargetOf(source, *r))) {
      why = source + " refers to the missing part " + package.TargetOf(source, *r);
      return false;
    }
    return true;
  };
  std::string why;
  // A set, so a chart reached from several places is examined once.
  std::set<std::string> charts;
  for (int i = 1; i <= book.SheetCount(); ++i) {
    Worksheet& sheet = book.Sheets(i);
    pugi::xml_document* sheetDoc = package.Xml(sheet.PartName());
    if (auto d = sheetDoc ? Kid(sheetDoc->document_element(), "drawing") : pugi::xml_node())
      if (!resolves(sheet.PartName(), RelAttribute(d, "id").value(), why)) return why;
    const std::string part = sheet.DrawingPart(false);
    if (part.empty()) continue;
    pugi::xml_document* doc = package.Xml(part);
    if (!doc) return "the drawing " + part + " is unreadable";
    for (auto x : doc->select_nodes("//*")) {
      const std::string_view l = LocalName(x.node());
      if (l != "blip" && l != "chart") continue;
      auto a = RelAttribute(x.node(), l == "blip" ? "embed" : "id");
      // A blip without an embedded picture has no id to check.
      if (!a) continue;
      if (!resolves(part, a.value(), why)) return why;
      // The lookup can be dereferenced because resolves has just found the same id.
      if (l == "chart") charts.insert(package.TargetOf(part, *package.RelById(part, a.value())));
    }
  }
  for (const auto& chart : charts) {
    pugi::xml_document* doc = package.Xml(chart);
    if (!doc) return "the chart " + chart + " is unreadable";
    for (auto x : doc->select_nodes("//*[local-name()='f']")) {
      auto tokens = Tokenize(x.node().text().get());
      // Text that cannot be split into tokens is passed over, not reported. Of the rest, only
      // references that name a sheet can point to a missing one.
      if (!tokens) continue;
      for (const Token& t : *tokens)
        if (t.kind == Token::Kind::Ref && t.hasSheet && !t.refError && !book.FindSheet(t.sheet))
          return "the chart " + chart + " refers to the missing sheet " + t.sheet;
    }
    for (auto x : doc->select_nodes("//*")) {
      // Catches the chart's other links, whatever element carries them. The id of a cNvPr is a
      // shape number, not a relationship, and would be reported wrongly.
      auto a = RelAttribute(x.node(), "id");
      if (a && LocalName(x.node()) != "cNvPr" && !resolves(chart, a.value(), why)) return why;
    }
  }
  return {};
}

}  // namespace drawing

}  // namespace spreadsheet

namespace spreadsheet {

// The picture's top left corner goes to the active cell, held as row, then column.
Shape Worksheet::Paste(std::string_view emf) {
  return drawing::PastePicture(*this, emf, activeCell_.first, activeCell_.second);
}

int Worksheet::ShapeCount() {
  std::string part;
  return int(drawing::Anchors(*this, part).size());
}

// Counts from 1 in document order, over pictures, charts and other shapes alike.
Shape Worksheet::Shapes(int index) {
  std::string part;
  auto anchors = drawing::Anchors(*this, part);
  if (index < 1 || index > int(anchors.size())) throw Refused("no shape " + std::to_string(index) + " on " + name_);
  return Shape(*this, part, anchors[size_t(index - 1)]);
}

Shape Worksheet::Shapes(std::string_view name) {
  std::string part;
  for (auto a : drawing::Anchors(*this, part)) {
    Shape s(*this, part, a);
    // Both names are folded before they are compared. If several shapes match, the first in the
    // drawing is returned.
    if (FoldName(s.Name()) == FoldName(name)) return s;
  }
  throw Refused("no shape named " + std::string(name) + " on " + name_);
}

int Worksheet::ChartObjectCount() {
  std::string part;
  int n = 0;
  for (auto a : drawing::Anchors(*this, part)) n += Shape(*this, part, a).IsChart();
  return n;
}

// The index counts charts only: with a picture followed by two charts, 2 is the third anchor. Zero
// or a negative index never matches and ends in the refusal.
ChartObject Worksheet::ChartObjects(int index) {
  std::string part;
  int n = 0;
  for (auto a : drawing::Anchors(*this, part)) {
    Shape s(*this, part, a);
    if (s.IsChart() && ++n == index) return s;
  }
  throw Refused("no chart object " + std::to_string(index) + " on " + name_);
}

ChartObject Worksheet::ChartObjects(std::string_view name) {
  std::string part;
  for (auto a : drawing::Anchors(*this, part)) {
    Shape s(*this, part, a);
    // A shape that has the name but is no chart is passed over, so a chart later in the drawing
    // can still be found.
    if (s.IsChart() && FoldName(s.Name()) == FoldName(name)) return s;
  }
  throw Refused("no chart object named " + std::string(name) + " on " + name_);
}

ChartObject Worksheet::AddChartObject(double left, double top, double width, double height) {
  return drawing::AddChart(*this, left, top, width, height);
}

}  // namespace spreadsheet
