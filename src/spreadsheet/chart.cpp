// Chart members over the chart part's XML.
#include "spreadsheet/chart.h"

#include <algorithm>
#include <cmath>

#include "spreadsheet/drawing_xml.h"
#include "spreadsheet/formula_tokens.h"
#include "spreadsheet/refused.h"
#include "spreadsheet/workbook.h"

namespace spreadsheet {

namespace {

// Reads and edits a chart directly in the XML of its part: Chart, Axis, PlotArea and Series look
// settings up in the nodes when asked and change them in place. Child elements are placed by
// KidInOrder and SetVal according to the order lists here, since the chart schema fixes their
// sequence. Series data go from a source range through SeriesFromSource to reference formulas,
// which RefValues resolves to cell values for the caches and for the axis scale. Requests that
// cannot be met throw Refused.
constexpr std::initializer_list<const char*> kSpaceOrder = {
    "date1904", "lang", "roundedCorners", "AlternateContent", "clrMapOvr", "pivotSource", "protection", "chart",
    "spPr", "txPr", "externalData", "printSettings", "userShapes", "extLst"};
constexpr std::initializer_list<const char*> kChartOrder = {
    "title", "autoTitleDeleted", "pivotFmts", "view3D", "floor", "sideWall", "backWall", "plotArea", "legend",
    "plotVisOnly", "dispBlanksAs", "showDLblsOverMax", "extLst"};
// One list for category, date and value axes, so it names elements that not all of them may carry,
// such as lblOffset and majorUnit.
constexpr std::initializer_list<const char*> kAxisOrder = {
    "axId", "scaling", "delete", "axPos", "majorGridlines", "minorGridlines", "title", "numFmt", "majorTickMark",
    "minorTickMark", "tickLblPos", "spPr", "txPr", "crossAx", "crosses", "crossesAt", "crossBetween", "auto",
    "lblAlgn", "lblOffset", "tickLblSkip", "tickMarkSkip", "noMultiLvlLbl", "majorUnit", "minorUnit", "dispUnits",
    "extLst"};
constexpr std::initializer_list<const char*> kScalingOrder = {"logBase", "orientation", "max", "min", "extLst"};
constexpr std::initializer_list<const char*> kTitleOrder = {"tx", "layout", "overlay", "spPr", "txPr", "extLst"};
// Line and bar series need lists of their own: marker and smooth belong to lines, invertIfNegative
// and shape to bars.
constexpr std::initializer_list<const char*> kLineSerOrder = {"idx", "order", "tx", "spPr", "marker", "dPt", "dLbls",
                                                              "trendline", "errBars", "cat", "val", "smooth", "extLst"};
constexpr std::initializer_list<const char*> kBarSerOrder = {
    "idx", "order", "tx", "spPr", "invertIfNegative", "pictureOptions", "dPt", "dLbls", "trendline", "errBars", "cat",
    "val", "shape", "extLst"};
// What a series looks like, kept when its data change.
constexpr const char* kSeriesLooks[] = {"spPr", "marker", "dPt", "dLbls", "trendline", "errBars", "invertIfNegative",
                                        "shape", "smooth"};
constexpr std::initializer_list<const char*> kMarkerOrder = {"symbol", "size", "spPr", "extLst"};
constexpr std::initializer_list<const char*> kLayoutOrder = {"layoutTarget", "xMode", "yMode", "wMode", "hMode",
                                                             "x", "y", "w", "h", "extLst"};

// The start of a txPr; its users append one paragraph with a defRPr, which is where the font size
// goes.
const char* kEmptyTextBody = "<a:bodyPr/><a:lstStyle/>";

// The values a series formula refers to, row by row; nullopt when the
// formula names no sheet of the workbook.
std::optional<std::vector<Value>> RefValues(Workbook& book, std::string_view formula) {
  auto tokens = Tokenize(formula);
  if (!tokens) return std::nullopt;
  std::vector<Value> out;
  bool any = false;
  // The values of several references are joined in the order of the formula, so point numbers in a
  // cache run on from one area to the next.
  for (const Token& t : *tokens) {
    if (t.kind != Token::Kind::Ref) continue;
    // A chart formula has no sheet of its own to fall back on, so a reference without a sheet name
    // cannot be resolved.
    if (t.refError || !t.hasSheet) return std::nullopt;
    Worksheet* sheet = book.FindSheet(t.sheet);
    if (!sheet) return std::nullopt;
    // A single cell is treated as an area with two equal ends; the min and max below accept the
    // ends in either order.
    const RefEnd b = t.area ? t.b : t.a;
    const int r1 = std::min(t.a.row, b.row), r2 = std::max(t.a.row, b.row);
    const int c1 = std::min(t.a.col, b.col), c2 = std::max(t.a.col, b.col);
    if (r1 < 1 || c1 < 1 || long(r2 - r1 + 1) * (c2 - c1 + 1) > 1'000'000) return std::nullopt;
    sheet->Cells(r1, c1);  // refused on a sheet without cells, as each of them would be
    const int index = sheet->Index() - 1;
    out.reserve(out.size() + size_t(r2 - r1 + 1) * size_t(c2 - c1 + 1));
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) out.push_back(book.CellValue(index, r, c));
    any = true;
  }
  // A formula without a reference, such as a literal list, gives nullopt and not an empty list, so
  // callers can tell it from a range of empty cells.
  if (!any) return std::nullopt;
  return out;
}

// One row or column of a source range.
struct Line {
  Worksheet* sheet;
  // True when the line runs down a column: index is then the column and from to to are rows.
  // Otherwise index is the row and from to to are columns.
  bool column;
  int index, from, to;
  Value At(int i) const { return column ? sheet->Cells(from + i, index).GetValue() : sheet->Cells(index, from + i).GetValue(); }
  int Size() const { return to - from + 1; }
  // The arguments are 0-based offsets into the line. With column B and from 3, offsets 1 and 3
  // give $B$4:$B$6; equal offsets give one cell without a colon.
  std::string Ref(int first, int last) const {
    std::string a = column ? "$" + ColumnName(index) + "$" + std::to_string(from + first)
                           : "$" + ColumnName(from + first) + "$" + std::to_string(index);
    std::string b = column ? "$" + ColumnName(index) + "$" + std::to_string(from + last)
                           : "$" + ColumnName(from + last) + "$" + std::to_string(index);
    return QuoteSheetName(sheet->Name()) + "!" + a + (first == last ? "" : ":" + b);
  }
};

// Reference formulas of one series, not values. An empty name or categories leaves that element
// out of the series XML.
struct SeriesSpec {
  std::string name, categories, values;
};

// Truth values and errors count as labels too, not just texts.
bool IsLabel(const Value& v) { return !v.IsNumber() && !v.IsEmpty(); }

// Cuts the source into parallel lines, then decides whether the first line holds categories and
// the first cell of the lines holds names. A1:C4 with an empty A1 has 4 rows against 3 columns, so
// it plots by columns: B1 and C1 become names, A2:A4 the categories, and two series result over
// B2:B4 and C2:C4.
std::vector<SeriesSpec> SeriesFromSource(const Range& source, const ChartWizardArgs& args) {
  const auto& areas = source.Areas();
  Worksheet& sheet = source.Sheet();
  int rows = 0, cols = 0;
  for (const Area& a : areas) {
    if (a.row1 == 1 && a.row2 == MaxRows) throw Refused("a chart's source cannot be whole columns");
    if (a.col1 == 1 && a.col2 == MaxColumns) throw Refused("a chart's source cannot be whole rows");
    // Several areas are taken as lying side by side: the tallest sets the rows and the columns add
    // up.
    rows = std::max(rows, a.Rows());
    cols += a.Columns();
  }
  // On a tie, such as 3 rows by 3 columns, the series run along the rows.
  const int plotBy = args.plotBy.value_or(rows > cols ? xl::ByColumns : xl::ByRows);
  if (plotBy != xl::ByColumns && plotBy != xl::ByRows) throw Refused("no PlotBy " + std::to_string(plotBy));
  std::vector<Line> lines;
  for (const Area& a : areas) {
    if (plotBy == xl::ByColumns) {
      // The length of the first line is used for all of them, so the areas must agree along the
      // direction of the series.
      if (a.Rows() != areas.front().Rows()) throw Refused("the source's areas differ in their number of rows");
      for (int c = a.col1; c <= a.col2; ++c) lines.push_back({&sheet, true, c, a.row1, a.row2});
    } else {
      if (a.Columns() != areas.front().Columns()) throw Refused("the source's areas differ in their number of columns");
      for (int r = a.row1; r <= a.row2; ++r) lines.push_back({&sheet, false, r, a.col1, a.col2});
    }
  }
  const int n = lines.front().Size();
  // Labels, when not given, as the spreadsheet guesses them: an empty
  // corner means both; else a line or row of texts.
  bool categories = false, names = false;
  if (lines.front().At(0).IsEmpty()) {
    categories = lines.size() > 1;
    names = n > 1;
  } else {
    categories = lines.size() > 1;
    // The first cell is skipped, as it may be a heading above the categories. Empty cells do not
    // speak against labels, but a single number makes the line data.
    for (int i = 1; i < n && categories; ++i) categories = !lines.front().At(i).IsNumber();
    names = n > 1;
    // Stricter than the test for categories: one empty first cell is enough to rule names out. The
    // corner above the categories is not looked at.
    for (size_t l = categories ? 1 : 0; l < lines.size() && names; ++l) names = IsLabel(lines[l].At(0));
  }
  // What the caller gives overrides the guess. A count above 0 means one label line however large
  // it is, and a lone line stays data because something must be left to plot.
  if (args.categoryLabels) categories = *args.categoryLabels > 0 && lines.size() > 1;
  if (args.seriesLabels) names = *args.seriesLabels > 0 && n > 1;
  const int first = names ? 1 : 0;
  std::vector<SeriesSpec> out;
  for (size_t l = categories ? 1 : 0; l < lines.size(); ++l) {
    SeriesSpec s;
    if (names) s.name = lines[l].Ref(0, 0);
    if (categories) s.categories = lines.front().Ref(first, n - 1);
    s.values = lines[l].Ref(first, n - 1);
    out.push_back(std::move(s));
  }
  return out;
}

// The cache of a series part from the values its reference gave.
std::string CacheOf(const std::optional<std::vector<Value>>& values, bool numbers, bool& allNumbers) {
  std::string pts;
  int count = 0;
  // An unresolved reference or one with only empty cells leaves this true, and SeriesXml then
  // writes the categories as a numRef.
  allNumbers = true;
  if (values) {
    count = int(values->size());
    for (size_t i = 0; i < values->size(); ++i) {
      const Value& v = (*values)[i];
      // An empty cell gets no point, yet the numbering counts it: 5, empty, 7 give a ptCount of 3
      // with points 0 and 2, so later points keep their places.
      if (v.IsEmpty()) continue;
      // Noted before non-numbers are dropped, so the answer describes the values and not what ends
      // up in the cache.
      if (!v.IsNumber()) allNumbers = false;
      if (numbers && !v.IsNumber()) continue;
      // NumberText and not ValueText for numbers, so they keep up to 17 digits and read back
      // unchanged even from a text cache.
      pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + XmlText(v.IsNumber() ? NumberText(v.number) : ValueText(v)) + "</c:v></c:pt>";
    }
  }
  return (numbers ? "<c:formatCode>General</c:formatCode>" : "") + std::string("<c:ptCount val=\"") +
         std::to_string(count) + "\"/>" + pts;
}

// For references needed once. SeriesXml resolves categories itself, because it may build two
// caches from the same values.
std::string Cache(Workbook& book, const std::string& ref, bool numbers, bool& allNumbers) {
  return CacheOf(RefValues(book, ref), numbers, allNumbers);
}

// Series colours of their own: a workbook without a theme gives readers
// nothing to take automatic colours from.
constexpr const char* kSeriesColours[] = {"4472C4", "ED7D31", "A5A5A5", "FFC000", "5B9BD5", "70AD47"};

// The text is parsed as a whole, so its pieces must already stand in the order of kLineSerOrder or
// kBarSerOrder. index becomes both idx and order and must differ between the series of a plot.
std::string SeriesXml(Workbook& book, const SeriesSpec& s, int index, bool line) {
  const std::string i = std::to_string(index);
  std::string x = "<c:ser><c:idx val=\"" + i + "\"/><c:order val=\"" + i + "\"/>";
  bool numeric = false;
  if (!s.name.empty())
    x += "<c:tx><c:strRef><c:f>" + XmlText(s.name) + "</c:f><c:strCache>" + Cache(book, s.name, false, numeric) +
         "</c:strCache></c:strRef></c:tx>";
  // The colours repeat after six: the series with index 6 looks like the one with index 0.
  const std::string fill = std::string("<a:solidFill><a:srgbClr val=\"") + kSeriesColours[index % 6] + "\"/></a:solidFill>";
  // A line is coloured through its outline, a column through its fill. The width is in EMU, 12700
  // to the point, so 19050 is 1.5 points.
  x += line ? "<c:spPr><a:ln w=\"19050\">" + fill + "</a:ln></c:spPr>" : "<c:spPr>" + fill + "</c:spPr>";
  if (!line) x += "<c:invertIfNegative val=\"0\"/>";
  if (!s.categories.empty()) {
    const auto categories = RefValues(book, s.categories);
    // Built as text first to learn whether all categories are numbers. If they are, this text is
    // dropped and a number cache is made from the same values.
    const std::string texts = CacheOf(categories, false, numeric);
    x += numeric ? "<c:cat><c:numRef><c:f>" + XmlText(s.categories) + "</c:f><c:numCache>" +
                       CacheOf(categories, true, numeric) + "</c:numCache></c:numRef></c:cat>"
                 : "<c:cat><c:strRef><c:f>" + XmlText(s.categories) + "</c:f><c:strCache>" + texts +
                       "</c:strCache></c:strRef></c:cat>";
  }
  x += "<c:val><c:numRef><c:f>" + XmlText(s.values) + "</c:f><c:numCache>" + Cache(book, s.values, true, numeric) +
       "</c:numCache></c:numRef></c:val>";
  if (line) x += "<c:smooth val=\"0\"/>";
  return x + "</c:ser>";
}

// Takes the first f at any depth, so it serves strRef and numRef alike. The result is empty when
// there is none, as with literal data.
std::string FormulaOf(pugi::xml_node n) {
  for (auto x : n.select_nodes(".//*[local-name()='f']")) return x.node().text().get();
  return {};
}

// Runs and paragraphs are joined with nothing between them.
std::string AllText(pugi::xml_node n) {
  std::string s;
  for (auto x : n.select_nodes(".//*[local-name()='t']")) s += x.node().text().get();
  return s;
}

// A title with the text as one run; an orientation set before stays.
void WriteTitle(pugi::xml_node owner, std::initializer_list<const char*> order, const std::string& text) {
  auto title = KidInOrder(owner, "title", order);
  pugi::xml_node oldBody = Kid(title, "tx/rich/bodyPr");
  if (!oldBody) oldBody = Kid(title, "txPr/bodyPr");
  if (auto tx = Kid(title, "tx")) title.remove_child(tx);
  if (auto txPr = Kid(title, "txPr")) title.remove_child(txPr);
  auto tx = KidInOrder(title, "tx", kTitleOrder);
  AppendFragment(tx, "<c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t>" + XmlText(text) +
                         "</a:t></a:r></a:p></c:rich>");
  if (oldBody) {
    auto rich = Kid(tx, "rich");
    rich.remove_child(Kid(rich, "bodyPr"));
    rich.insert_copy_before(oldBody, rich.first_child());
  }
  // With overlay at 0 the title gets room of its own instead of lying over the plot.
  SetVal(title, "overlay", kTitleOrder, "0");
}

// Pairs a marker constant with its symbol name in the XML; Series searches the table in both
// directions. MarkerAutomatic has no entry, because it is expressed by leaving the symbol out.
struct MarkerName {
  int style;
  const char* symbol;
};
constexpr MarkerName kMarkers[] = {{xl::MarkerNone, "none"},     {xl::MarkerSquare, "square"},
                                   {xl::MarkerDiamond, "diamond"}, {xl::MarkerTriangle, "triangle"},
                                   {xl::MarkerX, "x"},           {xl::MarkerStar, "star"},
                                   {xl::MarkerDot, "dot"},       {xl::MarkerDash, "dash"},
                                   {xl::MarkerCircle, "circle"}, {xl::MarkerPlus, "plus"},
                                   {xl::MarkerPicture, "picture"}};

}  // namespace

// Fills a document with a clustered column chart that has axes but no series; ChartWizard can add
// those. The axId and crossAx numbers tie the plot and the two axes to each other, so they must
// change together. The root declares the prefixes c, a and r that later fragments use. Nothing is
// removed from doc, which should therefore come in without a root element.
void WriteNewChart(pugi::xml_document& doc) {
  pugi::xml_document parsed;
  parsed.load_string(
      R"(<c:chartSpace xmlns:c="http://schemas.openxmlformats.org/drawingml/2006/chart" )"
      R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
      R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
      R"(<c:roundedCorners val="0"/><c:chart><c:autoTitleDeleted val="1"/><c:plotArea><c:layout/>)"
      R"(<c:barChart><c:barDir val="col"/><c:grouping val="clustered"/><c:varyColors val="0"/>)"
      R"(<c:gapWidth val="150"/><c:axId val="50010001"/><c:axId val="50010002"/></c:barChart>)"
      R"(<c:catAx><c:axId val="50010001"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="b"/><c:numFmt formatCode="General" sourceLinked="1"/><c:majorTickMark val="out"/>)"
      R"(<c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/><c:crossAx val="50010002"/>)"
      R"(<c:crosses val="autoZero"/><c:auto val="1"/><c:lblAlgn val="ctr"/><c:lblOffset val="100"/>)"
      R"(<c:noMultiLvlLbl val="0"/></c:catAx>)"
      R"(<c:valAx><c:axId val="50010002"/><c:scaling><c:orientation val="minMax"/></c:scaling><c:delete val="0"/>)"
      R"(<c:axPos val="l"/><c:majorGridlines/><c:numFmt formatCode="General" sourceLinked="1"/>)"
      R"(<c:majorTickMark val="out"/><c:minorTickMark val="none"/><c:tickLblPos val="nextTo"/>)"
      R"(<c:crossAx val="50010001"/><c:crosses val="autoZero"/><c:crossBetween val="between"/></c:valAx>)"
      R"(</c:plotArea><c:plotVisOnly val="1"/><c:dispBlanksAs val="gap"/></c:chart>)"
      R"(<c:spPr><a:solidFill><a:srgbClr val="FFFFFF"/></a:solidFill><a:ln><a:solidFill><a:srgbClr val="000000"/>)"
      R"(</a:solidFill></a:ln></c:spPr></c:chartSpace>)");
  doc.append_copy(parsed.document_element());
}

// Rewrites the stored points of the chart parts from the present cell values. It goes by numRef
// and strRef elements and not by chart type, so charts that Gallery refuses, such as pies, are
// refreshed as well.
void RefreshChartCaches(Workbook& book) {
  Package& package = book.Parts();
  for (const auto& part : package.PartNames()) {
    if (package.ContentType(part) != ct::Chart) continue;
    pugi::xml_document* doc = package.Xml(part);
    if (!doc) continue;
    std::vector<pugi::xml_node> refs;
    for (auto x : doc->select_nodes("//*[local-name()='numRef' or local-name()='strRef']")) refs.push_back(x.node());
    for (pugi::xml_node ref : refs) {
      const std::string f = Kid(ref, "f").text().get();
      // A reference that cannot be read keeps the cache it has.
      const auto values = f.empty() ? std::nullopt : RefValues(book, f);
      if (!values) continue;
      const bool numbers = LocalName(ref) == "numRef";
      const char* name = numbers ? "numCache" : "strCache";
      pugi::xml_node old = Kid(ref, name);
      // Copied out before the old cache is removed and put back below, since CacheOf writes
      // General as the format.
      const std::string format = Kid(old, "formatCode").text().get();
      if (old) ref.remove_child(old);
      bool allNumbers = false;
      pugi::xml_node cache =
          AppendFragment(ref, std::string("<c:") + name + ">" + CacheOf(values, numbers, allNumbers) + "</c:" + name + ">");
      if (numbers && !format.empty()) Kid(cache, "formatCode").text() = format.c_str();
    }
  }
}

// The workbook is held by pointer and must outlive the chart. The part is held by name, and its
// XML is looked up again on each access.
Chart::Chart(Workbook& book, std::string part, double width, double height)
    : book_(&book), part_(std::move(part)), width_(width), height_(height) {}

pugi::xml_node Chart::Space() const {
  pugi::xml_document* doc = book_->Parts().Xml(part_);
  // A part without a document gives a null root, which the name check turns into the same refusal
  // as a wrong root element.
  auto root = doc ? doc->document_element() : pugi::xml_node();
  if (LocalName(root) != "chartSpace") throw Refused("the chart " + part_ + " is unreadable");
  return root;
}

pugi::xml_node Chart::ChartNode() const {
  auto chart = Kid(Space(), "chart");
  if (!chart) throw Refused("the chart " + part_ + " holds no chart");
  return chart;
}

// Finds the first child of the plot area whose name ends in Chart, such as barChart or pieChart.
// In a combined chart the later plots are passed over here, while AllSeries includes them.
pugi::xml_node Chart::PlotNode() const {
  for (auto c : Kid(ChartNode(), "plotArea").children())
    if (LocalName(c).size() > 5 && LocalName(c).substr(LocalName(c).size() - 5) == "Chart") return c;
  throw Refused("the chart " + part_ + " has no plot");
}

// Lists the series of all plots in document order; SeriesCollection counts along this list.
std::vector<pugi::xml_node> Chart::AllSeries() const {
  std::vector<pugi::xml_node> out;
  for (auto c : Kid(ChartNode(), "plotArea").children())
    for (auto s : c.children())
      if (LocalName(s) == "ser") out.push_back(s);
  return out;
}

// barDir is not looked at, so bars that lie on their side also count as columns.
int Chart::Gallery() const {
  const std::string_view kind = LocalName(PlotNode());
  if (kind == "lineChart") return xl::GalleryLine;
  if (kind == "barChart") return xl::GalleryColumn;
  throw Refused("the chart " + part_ + " is no line or column chart");
}

// An argument left out leaves its part of the chart as it is. New data for the same type exchange
// the series and carry their looks over; otherwise the plot is built anew. A Series object holds
// its ser node, so fetch it again after a call that replaces the series.
void Chart::ChartWizard(const ChartWizardArgs& args) {
  if (args.gallery && *args.gallery != xl::GalleryLine && *args.gallery != xl::GalleryColumn)
    throw Refused("chart gallery " + std::to_string(*args.gallery) + " is not supported");
  // The formulas are worked out before the XML changes, so a source that SeriesFromSource refuses
  // leaves the chart as it was.
  std::vector<SeriesSpec> specs;
  if (args.source) {
    if (&args.source->Sheet().Parent() != book_) throw Refused("the chart's source lies in another workbook");
    specs = SeriesFromSource(*args.source, args);
  } else {
    // Without a source the present series supply their own formulas, so a change of type draws the
    // same data.
    for (auto s : AllSeries())
      specs.push_back({FormulaOf(Kid(s, "tx")), FormulaOf(Kid(s, "cat")), FormulaOf(Kid(s, "val"))});
  }
  // Without a gallery argument a chart of another type is refused here. With a gallery but no
  // source its present type is never asked for, so a pie, say, can still be turned into a line or
  // column chart.
  const bool line = args.gallery ? *args.gallery == xl::GalleryLine : Gallery() == xl::GalleryLine;
  if (args.source && line == (Gallery() == xl::GalleryLine)) {
    // The same type with new data: the plot and each series keep their looks.
    pugi::xml_node plot = PlotNode();
    std::vector<pugi::xml_node> old;
    for (auto c : plot.children())
      if (LocalName(c) == "ser") old.push_back(c);
    // The new series go in right behind the old ones, ahead of elements such as gapWidth and axId
    // that have to follow them.
    pugi::xml_node before = old.empty() ? pugi::xml_node() : old.back().next_sibling();
    // With no series to go by, the place is before the first child that is not barDir, grouping or
    // varyColors; in a chart from WriteNewChart that is gapWidth.
    if (old.empty())
      for (auto c : plot.children())
        if (LocalName(c) != "barDir" && LocalName(c) != "grouping" && LocalName(c) != "varyColors") {
          before = c;
          break;
        }
    for (size_t i = 0; i < specs.size(); ++i) {
      pugi::xml_node ser = AppendFragment(plot, SeriesXml(*book_, specs[i], int(i), line), before);
      // Looks are handed on by position. Series beyond the old number keep the colours SeriesXml
      // gave them.
      if (i >= old.size()) continue;
      for (const char* look : kSeriesLooks) {
        pugi::xml_node kept = Kid(old[i], look);
        if (!kept) continue;
        if (auto mine = Kid(ser, look)) ser.remove_child(mine);
        // KidInOrder makes an empty element at the right place. The kept look is copied in front
        // of it, then the placeholder is removed.
        pugi::xml_node slot = KidInOrder(ser, look, line ? kLineSerOrder : kBarSerOrder);
        ser.insert_copy_before(kept, slot);
        ser.remove_child(slot);
      }
    }
    // The old series have to stay until here, because their looks are copied from them in the loop
    // above.
    for (auto o : old) plot.remove_child(o);
  } else if (args.source || args.gallery) {
    // Also reached when a gallery comes without a source, even if it names the present type. No
    // looks are carried over: the series start again with the colours of SeriesXml.
    pugi::xml_node old = PlotNode();
    std::string axes;
    // The axes stay in the plot area, so the new plot must repeat their ids to remain attached to
    // them.
    for (auto c : old.children())
      if (LocalName(c) == "axId") axes += std::string("<c:axId val=\"") + c.attribute("val").value() + "\"/>";
    std::string x = line ? "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>"
                         : "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>";
    for (size_t i = 0; i < specs.size(); ++i) x += SeriesXml(*book_, specs[i], int(i), line);
    x += line ? "<c:marker val=\"1\"/>" + axes + "</c:lineChart>" : "<c:gapWidth val=\"150\"/>" + axes + "</c:barChart>";
    pugi::xml_node plotArea = old.parent();
    // Placed before the old plot and not at the end, since plots must precede the axes.
    AppendFragment(plotArea, x, old);
    plotArea.remove_child(old);
  }
  if (args.hasLegend) SetHasLegend(*args.hasLegend);
  // An empty text removes the title, while an absent one leaves it alone. The axis titles below
  // follow the same rule.
  if (args.title) {
    if (args.title->empty()) SetHasTitle(false);
    else SetTitleText(*args.title);
  }
  if (args.categoryTitle) {
    Axis a = Axes(xl::Category);
    if (args.categoryTitle->empty()) a.SetHasTitle(false);
    else a.SetTitleText(*args.categoryTitle);
  }
  if (args.valueTitle) {
    Axis a = Axes(xl::Value);
    if (args.valueTitle->empty()) a.SetHasTitle(false);
    else a.SetTitleText(*args.valueTitle);
  }
}

bool Chart::HasTitle() const { return Kid(ChartNode(), "title"); }

void Chart::SetHasTitle(bool on) {
  auto chart = ChartNode();
  if (!on) {
    if (auto t = Kid(chart, "title")) chart.remove_child(t);
  } else if (!Kid(chart, "title")) {
    // A title element without tx asks the reader for its automatic text; TitleText returns an
    // empty string for it.
    SetVal(KidInOrder(chart, "title", kChartOrder), "overlay", kTitleOrder, "0");
  }
  // The flag has to move with the title: while it is 0, a reader may show the name of a single
  // series as a title although no title element exists.
  SetVal(chart, "autoTitleDeleted", kChartOrder, on ? "0" : "1");
}

// Finds typed text only. A title linked to a cell holds no t elements and gives an empty string.
std::string Chart::TitleText() const { return AllText(Kid(ChartNode(), "title/tx")); }

void Chart::SetTitleText(const std::string& text) {
  WriteTitle(ChartNode(), kChartOrder, text);
  SetVal(ChartNode(), "autoTitleDeleted", kChartOrder, "0");
}

bool Chart::HasLegend() const { return Kid(ChartNode(), "legend"); }

void Chart::SetHasLegend(bool on) {
  auto chart = ChartNode();
  if (!on) {
    if (auto l = Kid(chart, "legend")) chart.remove_child(l);
    return;
  }
  // A legend already there keeps its position and format; only a new one is put at the right.
  if (Kid(chart, "legend")) return;
  auto legend = KidInOrder(chart, "legend", kChartOrder);
  SetVal(legend, "legendPos", {"legendPos", "legendEntry", "layout", "overlay"}, "r");
  SetVal(legend, "overlay", {"legendPos", "legendEntry", "layout", "overlay"}, "0");
}

double Chart::ChartAreaFontSize() const {
  auto sz = Kid(Space(), "txPr/p/pPr/defRPr").attribute("sz");
  // sz counts hundredths of a point, so 1050 is 10.5. Without a stored size the answer is 10.
  return sz ? sz.as_double() / 100 : 10;
}

void Chart::SetChartAreaFontSize(double points) {
  // Written as a negated range test so that NaN is refused too.
  if (!(points >= 1 && points <= 409)) throw Refused("no font size " + std::to_string(points));
  auto space = Space();
  // If any step of this path is absent, the text properties are replaced as a whole and not
  // completed.
  if (!Kid(space, "txPr/p/pPr/defRPr")) {
    if (auto old = Kid(space, "txPr")) space.remove_child(old);
    auto txPr = KidInOrder(space, "txPr", kSpaceOrder);
    AppendFragment(txPr, std::string(kEmptyTextBody) + "<a:p><a:pPr><a:defRPr/></a:pPr><a:endParaRPr lang=\"ja-JP\"/></a:p>");
  }
  auto defRPr = Kid(space, "txPr/p/pPr/defRPr");
  if (!defRPr.attribute("sz")) defRPr.append_attribute("sz");
  defRPr.attribute("sz") = int(std::lround(points * 100));
}

// Returns the first axis of the wanted kind, with a date axis passing for a category axis. The
// Axis keeps the node, which ChartWizard leaves in place.
Axis Chart::Axes(int type, int group) const {
  if (group != xl::Primary) throw Refused("the chart has no secondary axes");
  if (type != xl::Value && type != xl::Category) throw Refused("no axis type " + std::to_string(type));
  for (auto c : Kid(ChartNode(), "plotArea").children()) {
    const std::string_view l = LocalName(c);
    if (type == xl::Value ? l == "valAx" : (l == "catAx" || l == "dateAx")) return Axis(*this, c, type == xl::Value);
  }
  throw Refused(std::string("the chart has no ") + (type == xl::Value ? "value" : "category") + " axis");
}

int Chart::SeriesCount() const { return int(AllSeries().size()); }

Series Chart::SeriesCollection(int index) const {
  auto all = AllSeries();
  if (index < 1 || index > int(all.size())) throw Refused("the chart has no series " + std::to_string(index));
  return Series(*this, all[size_t(index - 1)]);
}

// Supplies the numbers from which Axis::Scale works. The cells come first; the stored cache is
// read only when the reference cannot be resolved, for instance because its sheet is not in the
// workbook. Texts and empty cells are left out, so positions are not preserved.
std::vector<double> Chart::PlottedValues() const {
  std::vector<double> out;
  for (auto s : AllSeries()) {
    auto val = Kid(s, "val");
    if (auto values = RefValues(*book_, FormulaOf(val))) {
      for (const Value& v : *values)
        if (v.IsNumber()) out.push_back(v.number);
      continue;
    }
    for (auto pt : val.select_nodes(".//*[local-name()='pt']")) out.push_back(Kid(pt.node(), "v").text().as_double());
  }
  return out;
}

// Axes.

Axis::Axis(const Chart& chart, pugi::xml_node axis, bool value)
    : chart_(std::make_shared<const Chart>(chart)), axis_(axis), value_(value) {}

// Axis, PlotArea and Series each keep a copy of the chart and so may outlive the object they came
// from. The copies still reach the same XML through the workbook.
PlotArea::PlotArea(const Chart& chart) : chart_(std::make_shared<const Chart>(chart)) {}

Series::Series(const Chart& chart, pugi::xml_node ser) : chart_(std::make_shared<const Chart>(chart)), ser_(ser) {}

// Limits and units found in the XML are passed on as fixed, and AutoScale gets the plotted values
// for the rest. Computed on each call, so the result follows the cells.
AxisScale Axis::Scale() const {
  if (!value_) throw Refused("a category axis has no scale");
  FixedScale fixed;
  auto read = [&](pugi::xml_node n) { return n ? std::optional<double>(n.attribute("val").as_double()) : std::nullopt; };
  fixed.minimum = read(Kid(axis_, "scaling/min"));
  fixed.maximum = read(Kid(axis_, "scaling/max"));
  fixed.majorUnit = read(Kid(axis_, "majorUnit"));
  fixed.minorUnit = read(Kid(axis_, "minorUnit"));
  return AutoScale(chart_->PlottedValues(), fixed);
}

// No value removes the element, which is how the XML says automatic. The limits sit under scaling
// and the units directly under the axis, hence the two parents and two order lists.
void Axis::SetFixed(const char* element, std::optional<double> v) {
  if (!value_) throw Refused("a category axis has no scale");
  const bool scaling = std::string_view(element) == "min" || std::string_view(element) == "max";
  pugi::xml_node parent = scaling ? KidInOrder(axis_, "scaling", kAxisOrder) : axis_;
  if (!v) {
    if (auto n = Kid(parent, element)) parent.remove_child(n);
    return;
  }
  // Must come before the test for units, because NaN would pass the comparison with 0.
  if (!std::isfinite(*v)) throw Refused("no axis value");
  if (!scaling && *v <= 0) throw Refused("an axis unit must be positive");
  SetVal(parent, element, scaling ? kScalingOrder : kAxisOrder, NumberText(*v));
}

void Axis::SetMinimumScale(double v) { SetFixed("min", v); }
void Axis::SetMaximumScale(double v) { SetFixed("max", v); }
void Axis::SetMajorUnit(double v) { SetFixed("majorUnit", v); }
void Axis::SetMinorUnit(double v) { SetFixed("minorUnit", v); }
bool Axis::MinimumScaleIsAuto() const { return !Kid(axis_, "scaling/min"); }
bool Axis::MaximumScaleIsAuto() const { return !Kid(axis_, "scaling/max"); }
bool Axis::MajorUnitIsAuto() const { return !Kid(axis_, "majorUnit"); }
bool Axis::MinorUnitIsAuto() const { return !Kid(axis_, "minorUnit"); }
// Turning a flag off fixes the value the axis shows now.
void Axis::SetMinimumScaleIsAuto(bool on) { SetFixed("min", on ? std::nullopt : std::optional(MinimumScale())); }
// The current maximum is computed before SetFixed touches the XML, so it is still the automatic
// one if none was fixed.
void Axis::SetMaximumScaleIsAuto(bool on) { SetFixed("max", on ? std::nullopt : std::optional(MaximumScale())); }
void Axis::SetMajorUnitIsAuto(bool on) { SetFixed("majorUnit", on ? std::nullopt : std::optional(MajorUnit())); }
void Axis::SetMinorUnitIsAuto(bool on) { SetFixed("minorUnit", on ? std::nullopt : std::optional(MinorUnit())); }

bool Axis::HasTitle() const { return Kid(axis_, "title"); }

// Axes have no counterpart to autoTitleDeleted; the title element alone decides.
void Axis::SetHasTitle(bool on) {
  if (!on) {
    if (auto t = Kid(axis_, "title")) axis_.remove_child(t);
  } else if (!HasTitle()) {
    SetVal(KidInOrder(axis_, "title", kAxisOrder), "overlay", kTitleOrder, "0");
  }
}

std::string Axis::TitleText() const { return AllText(Kid(axis_, "title/tx")); }
void Axis::SetTitleText(const std::string& text) { WriteTitle(axis_, kAxisOrder, text); }

int Axis::TitleOrientation() const {
  auto title = Kid(axis_, "title");
  if (!title) throw Refused("the axis has no title");
  pugi::xml_node body = Kid(title, "tx/rich/bodyPr");
  if (!body) body = Kid(title, "txPr/bodyPr");
  const std::string_view vert = body.attribute("vert").value();
  // Checked before the rotation, so stacked text counts as vertical whatever its rot says.
  if (vert == "wordArtVert" || vert == "eaVert" || vert == "wordArtVertRtl") return xl::Vertical;
  // rot is in 60000ths of a degree and grows clockwise, while the result grows counter-clockwise:
  // -2700000 gives 45. A quarter turn comes back as Upward or Downward, not as 90 or -90.
  const long rot = body.attribute("rot").as_int();
  if (rot == -5400000) return xl::Upward;
  if (rot == 5400000) return xl::Downward;
  if (rot == 0) return xl::Horizontal;
  return int(-rot / 60000);
}

void Axis::SetTitleOrientation(int orientation) {
  long rot = 0;
  const char* vert = "horz";
  switch (orientation) {
    case xl::Horizontal: break;
    case xl::Vertical: vert = "wordArtVert"; break;
    case xl::Upward: rot = -5400000; break;
    case xl::Downward: rot = 5400000; break;
    default:
      if (orientation < -90 || orientation > 90) throw Refused("no orientation " + std::to_string(orientation));
      // The sign turns because the file counts clockwise: 30 becomes -1800000. An angle of 90 is
      // stored just like Upward and reads back as such.
      rot = -long(orientation) * 60000;
  }
  if (!HasTitle()) SetHasTitle(true);
  auto title = Kid(axis_, "title");
  pugi::xml_node body = Kid(title, "tx/rich/bodyPr");
  // Typed text keeps its body properties under tx. A title with automatic text has them in txPr,
  // which is made here when absent.
  if (!body) {
    if (!Kid(title, "txPr")) {
      AppendFragment(KidInOrder(title, "txPr", kTitleOrder),
                     std::string(kEmptyTextBody) + "<a:p><a:pPr><a:defRPr/></a:pPr><a:endParaRPr lang=\"ja-JP\"/></a:p>");
    }
    body = Kid(title, "txPr/bodyPr");
  }
  // Both attributes are written each time, so that a new rotation clears stacked text and the
  // other way round.
  for (const char* a : {"rot", "vert"})
    if (!body.attribute(a)) body.append_attribute(a);
  body.attribute("rot") = rot;
  body.attribute("vert") = vert;
}

// The plot area.

PlotArea::Frac PlotArea::Get() const {
  auto m = Kid(chart_->ChartNode(), "plotArea/layout/manualLayout");
  // A stored layout counts only when all four numbers are there.
  if (Kid(m, "x") && Kid(m, "y") && Kid(m, "w") && Kid(m, "h"))
    return {Kid(m, "x").attribute("val").as_double(), Kid(m, "y").attribute("val").as_double(),
            Kid(m, "w").attribute("val").as_double(), Kid(m, "h").attribute("val").as_double()};
  // Where the program puts an automatic plot area, roughly: room for the
  // title above and the legend at the right.
  const bool title = chart_->HasTitle(), legend = chart_->HasLegend();
  // In the order x, y, w, h. On a chart 400 points wide with a legend, Width() gives 0.78 of it,
  // 312 points.
  return {0.02, title ? 0.14 : 0.04, legend ? 0.78 : 0.96, title ? 0.82 : 0.92};
}

// Writes all four numbers even when a setter changed one, since Get ignores a partial layout. The
// first setter used on an automatic plot area therefore fixes the other values at their estimates.
void PlotArea::Put(const Frac& f) {
  auto plotArea = Kid(chart_->ChartNode(), "plotArea");
  auto layout = KidInOrder(plotArea, "layout", {"layout"});
  // The schema wants layout as the first child, and the list above says nothing about the plots
  // and axes it must precede.
  if (layout != plotArea.first_child()) plotArea.prepend_move(layout);
  auto m = KidInOrder(layout, "manualLayout", {"manualLayout", "extLst"});
  // The outer target means that the rectangle includes the tick marks and axis labels.
  SetVal(m, "layoutTarget", kLayoutOrder, "outer");
  SetVal(m, "xMode", kLayoutOrder, "edge");
  SetVal(m, "yMode", kLayoutOrder, "edge");
  // Without these modes w and h are sizes; in edge mode they would be read as the right and bottom
  // edges.
  for (const char* mode : {"wMode", "hMode"})
    if (auto n = Kid(m, mode)) m.remove_child(n);
  SetVal(m, "x", kLayoutOrder, NumberText(f.x));
  SetVal(m, "y", kLayoutOrder, NumberText(f.y));
  SetVal(m, "w", kLayoutOrder, NumberText(f.w));
  SetVal(m, "h", kLayoutOrder, NumberText(f.h));
}

double PlotArea::Left() const { return Get().x * chart_->Width(); }
double PlotArea::Top() const { return Get().y * chart_->Height(); }
double PlotArea::Width() const { return Get().w * chart_->Width(); }
double PlotArea::Height() const { return Get().h * chart_->Height(); }

namespace {
// A position or size in points as a fraction of the chart's side, kept
// within it.
double Fraction(double points, double side, double lo, double hi) {
  // Catches a side of zero, a negative one and NaN before the division.
  if (!(side > 0)) return 0;
  return std::clamp(points / side, lo, hi);
}
}  // namespace

void PlotArea::SetLeft(double v) {
  Frac f = Get();
  f.x = Fraction(v, chart_->Width(), 0, 1);
  // The width gives way when the area would pass the right edge: moving to x 0.5 with a width of
  // 0.78 leaves 0.5.
  f.w = std::min(f.w, 1 - f.x);
  Put(f);
}
void PlotArea::SetTop(double v) {
  Frac f = Get();
  f.y = Fraction(v, chart_->Height(), 0, 1);
  f.h = std::min(f.h, 1 - f.y);
  Put(f);
}
void PlotArea::SetWidth(double v) {
  Frac f = Get();
  // Here the position stays and the width stops at the right edge.
  f.w = Fraction(v, chart_->Width(), 0, 1 - f.x);
  Put(f);
}
void PlotArea::SetHeight(double v) {
  Frac f = Get();
  f.h = Fraction(v, chart_->Height(), 0, 1 - f.y);
  Put(f);
}

// Series.

int Series::MarkerStyle() const {
  const std::string_view symbol = Kid(ser_, "marker/symbol").attribute("val").value();
  for (const auto& m : kMarkers)
    if (symbol == m.symbol) return m.style;
  // No marker, no symbol and a symbol outside the table all count as automatic.
  return xl::MarkerAutomatic;
}

void Series::SetMarkerStyle(int style) {
  if (LocalName(ser_.parent()) != "lineChart") throw Refused("only a line chart's series have markers");
  auto marker = KidInOrder(ser_, "marker", kLineSerOrder);
  if (style == xl::MarkerAutomatic) {
    if (auto s = Kid(marker, "symbol")) marker.remove_child(s);
    // A marker that still holds a size or format stays, so only its symbol becomes automatic; an
    // emptied one is removed.
    if (!marker.first_child()) ser_.remove_child(marker);
    return;
  }
  for (const auto& m : kMarkers)
    if (m.style == style) {
      SetVal(marker, "symbol", kMarkerOrder, m.symbol);
      return;
    }
  throw Refused("no marker style " + std::to_string(style));
}

// These three return the formula as stored, without resolving it.
std::string Series::NameRef() const { return FormulaOf(Kid(ser_, "tx")); }
std::string Series::CategoryRef() const { return FormulaOf(Kid(ser_, "cat")); }
std::string Series::ValueRef() const { return FormulaOf(Kid(ser_, "val")); }

}  // namespace spreadsheet
