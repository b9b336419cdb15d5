// The sheets of forms 04 and 05. Charts of up to 20 (form 05's control
// chart: 30) stations read a small copy of the stations kept on their own
// sheet from column AA, so that every copy of a sheet charts its own data.
#include "form04_05_sheets.h"

#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"
#include "templates.h"

namespace make_templates {

using namespace spreadsheet;

namespace {

constexpr const char* List = "'測定結果一覧表'!";
constexpr const char* Summary = "'測定結果総括表'!";
constexpr int HelperColumn = 27;  // AA
const int Markers[] = {xl::MarkerDiamond, xl::MarkerSquare, xl::MarkerTriangle, xl::MarkerCircle, xl::MarkerX};

int ListRow(int i) { return i <= 10 ? 8 + i : 11 + i; }

std::string Ref(const char* sheet, int row, int col) { return std::string(sheet) + "$" + ColumnName(col) + "$" + std::to_string(row); }
std::string Blank(const std::string& ref) { return "=IF(" + ref + "=\"\",\"\"," + ref + ")"; }
// A chart's value past the filled stations: #N/A, which charts leave out
// where an empty text would be drawn as zero.
std::string Gap(const std::string& ref) { return "=IF(" + ref + "=\"\",NA()," + ref + ")"; }
// A statistic over cells; the mode shows "-" where no value repeats, not an error.
std::string Statistic(const std::string& function, const std::string& cells) {
  const std::string call = function + "(" + cells + ")";
  return function == "MODE" ? "IF(ISERROR(" + call + "),\"-\"," + call + ")" : call;
}
std::string Span(int row1, int col1, int row2, int col2) { return CellName(row1, col1) + ":" + CellName(row2, col2); }

void Labels(Worksheet& sheet, int row, int col, std::initializer_list<const char*> texts) {
  for (const char* t : texts) sheet.Cells(row++, col).SetValue(t);
}

void BlockHeadings(Worksheet& sheet, int row, int specs) {
  for (int k = 0; k < specs; ++k) {
    sheet.Cells(row, 2 + 3 * k).SetValue("設計値");
    sheet.Cells(row, 3 + 3 * k).SetValue("実測値");
    sheet.Cells(row, 4 + 3 * k).SetValue("差");
  }
}

// Station names and every spec's differences of list rows 9-31, row 3 the
// spec names, rows 4-23 the stations.
void StationCopy(Worksheet& sheet, int specs) {
  sheet.Cells(3, HelperColumn).SetValue("測点");
  for (int k = 1; k <= specs; ++k) sheet.Cells(3, HelperColumn + k).SetValue(Blank(Ref(List, 6, 2 + 3 * (k - 1))));
  for (int i = 1; i <= 20; ++i) {
    sheet.Cells(3 + i, HelperColumn).SetValue(Blank(Ref(List, ListRow(i), 1)));
    for (int k = 1; k <= specs; ++k) sheet.Cells(3 + i, HelperColumn + k).SetValue(Gap(Ref(List, ListRow(i), 4 + 3 * (k - 1))));
  }
}

// A chart of the template: categories in the source's first column, the
// series' names in its first row when it has one.
Chart NewChart(Worksheet& sheet, double left, double top, double width, double height, const std::string& source,
               int gallery, bool namesRow, const std::string& title, const std::string& valueTitle) {
  Chart chart = sheet.AddChartObject(left, top, width, height).GetChart();
  ChartWizardArgs args;
  args.source = sheet.GetRange(source);
  args.gallery = gallery;
  args.plotBy = xl::ByColumns;
  args.categoryLabels = 1;
  args.seriesLabels = namesRow ? 1 : 0;
  args.hasLegend = false;
  args.title = title;
  args.valueTitle = valueTitle;
  chart.ChartWizard(args);
  chart.SetChartAreaFontSize(9);
  return chart;
}

Chart LineChart(Worksheet& sheet, const Range& place, const std::string& source, const std::string& title) {
  return NewChart(sheet, place.Left(), place.Top(), place.Width(), place.Height(), source, xl::GalleryLine, true, title, "差");
}

// The report's plot area ends 217 or 218 points below the chart's top.
void ControlChartRows(Worksheet& sheet) { sheet.Rows("6:16").SetRowHeight(19); }

}  // namespace

void ResultListSheet(Worksheet& sheet, int specs) {
  sheet.SetName("測定結果一覧表");
  const int last = 1 + 3 * specs;
  sheet.Cells(1, 1).SetValue("測定結果一覧表");
  sheet.Cells(3, 2).SetValue("工事名");
  sheet.Cells(4, 2).SetValue("測定者");
  sheet.Cells(4, last - 1).SetValue("測定日");
  const char* formats[] = {"0", "0.0", "0.00", "0.000"};
  for (int i = 0; i < 4; ++i) {
    sheet.Cells(5, 2 + i).SetNumberFormat(formats[i]);
    sheet.Cells(5, 2 + i).SetFontColorIndex(2);  // white: samples, not data
  }
  for (int half : {0, 13}) {
    Labels(sheet, 6 + half, 1, {"規格", "規格値", "測点"});
    BlockHeadings(sheet, 8 + half, specs);
    Grid(sheet, Span(6 + half, 1, 18 + half, last));
  }
  sheet.Columns("A").SetColumnWidth(10);
  sheet.GetRange(Span(1, 2, 1, last)).SetColumnWidth(8);
  Placeholder(sheet, 6, last + 2, 260, 195, "略図枠");  // room for a 4:3 sketch
}

void SummarySheet(Worksheet& sheet, int specs) {
  sheet.SetName("測定結果総括表");
  const int last = 1 + 3 * specs;
  sheet.Cells(1, 1).SetValue("測定結果総括表");
  Labels(sheet, 6, 1, {"規格", "規格値", "項目", "単位", "平均値", "最大値", "最小値", "最頻値", "個数", "標準偏差"});
  BlockHeadings(sheet, 8, specs);
  static const char* const functions[] = {"AVERAGE", "MAX", "MIN", "MODE"};
  for (int k = 0; k < specs; ++k) {
    const int x = 2 + 3 * k;
    sheet.Cells(6, x).SetValue(Blank(Ref(List, 6, x)));
    sheet.Cells(7, x).SetValue(Blank(Ref(List, 7, x)));
    // Up to ten stations: the first half of the one list page.
    auto over = [&](int col, const char* f) {
      const std::string column = ColumnName(col);
      return "=IF(" + std::string(List) + column + "9=\"\",\"\"," + Statistic(f, List + column + "9:" + column + "18") + ")";
    };
    for (int col = x; col <= x + 2; ++col)
      for (int i = 0; i < 4; ++i) sheet.Cells(10 + i, col).SetValue(over(col, functions[i]));
    sheet.Cells(14, x + 2).SetValue(over(x + 2, "COUNT"));
    sheet.Cells(15, x + 2).SetValue(over(x + 2, "STDEVA"));
  }
  Grid(sheet, Span(6, 1, 15, last));
  sheet.Columns("A").SetColumnWidth(10);
}

void CapabilitySheet(Worksheet& sheet, const std::string& name, int specs, const int (&specOfChart)[5]) {
  sheet.SetName(name);
  sheet.Cells(1, 1).SetValue("工程能力図");
  // The report's plot areas are 630 or 650 points wide and end 160 to 163
  // points below a chart's top: the layout ranges make charts that hold them.
  sheet.Columns("D:T").SetColumnWidth(6.9);
  sheet.Rows("6:21").SetRowHeight(11.5);
  sheet.Rows("22:" + std::to_string(8 * specs + 13)).SetRowHeight(20);
  StationCopy(sheet, specs);
  const std::string names = Span(3, HelperColumn, 23, HelperColumn);
  for (int position = 1; position <= specs; ++position) {
    const int k = specOfChart[position - 1];
    const std::string layout = k == 1 ? "D6:T21" : "D" + std::to_string(8 * k + 6) + ":T" + std::to_string(8 * k + 13);
    Chart chart = LineChart(sheet, sheet.GetRange(layout), names + "," + Span(3, HelperColumn + k, 23, HelperColumn + k),
                            "規格" + std::to_string(k));
    chart.SeriesCollection(1).SetMarkerStyle(Markers[k - 1]);
  }
}

void ControlSheet04(Worksheet& sheet, const std::string& name) {
  sheet.SetName(name);
  sheet.Cells(1, 1).SetValue("管理図表");
  ControlChartRows(sheet);
  StationCopy(sheet, 4);
  Chart chart = LineChart(sheet, sheet.GetRange("B6:R16"), Span(3, HelperColumn, 23, HelperColumn + 4), "管理図");
  chart.SetHasLegend(true);
  Labels(sheet, 21, 3, {"単位", "平均値", "最大値", "最小値", "最頻値", "個数"});
  // Up to 20 stations the summary's own statistics serve.
  for (int k = 0; k < 4; ++k) {
    const int c = 4 + 4 * k, s = 2 + 3 * k;
    sheet.Cells(20, c).SetValue(Blank(Ref(List, 6, s)));
    for (int e = 0; e <= 2; ++e)
      for (int i = 0; i < 4; ++i) sheet.Cells(22 + i, c + e).SetValue(Blank(Ref(Summary, 10 + i, s + e)));
    sheet.Cells(26, c + 1).SetValue(Blank(Ref(Summary, 14, s + 2)));
    Grid(sheet, Span(20, c, 26, c + 2));
  }
}

void ControlSheet05(Worksheet& sheet) {
  sheet.SetName("管理図表");
  sheet.Cells(1, 1).SetValue("管理図表");
  ControlChartRows(sheet);
  // The page's own 30 stations (G:J, K:N, O:R) in one column for its chart.
  sheet.Cells(3, HelperColumn).SetValue("測点");
  sheet.Cells(3, HelperColumn + 1).SetValue("=D18");
  for (int i = 0; i < 30; ++i) {
    const int block = 7 + 4 * (i / 10), row = 21 + i % 10;
    sheet.Cells(4 + i, HelperColumn).SetValue("=" + CellName(row, block) + "&\"\"");
    sheet.Cells(4 + i, HelperColumn + 1).SetValue(Gap(CellName(row, block + 3)));
  }
  Chart chart = LineChart(sheet, sheet.GetRange("B6:R16"), Span(3, HelperColumn, 33, HelperColumn + 1), "管理図");
  chart.SeriesCollection(1).SetMarkerStyle(Markers[0]);
  Labels(sheet, 21, 1, {"単位", "平均値", "最大値", "最小値", "最頻値", "個数", "標準偏差"});
  for (int block = 0; block < 4; ++block) {
    const int c = 4 * block;
    if (block > 0) sheet.Cells(20, 3 + c).SetValue("測点");
    sheet.Cells(20, 4 + c).SetValue("設計値");
    sheet.Cells(20, 5 + c).SetValue("実測値");
    sheet.Cells(20, 6 + c).SetValue("差");
  }
  // Up to 30 stations the statistics come from the page's own table.
  static const char* const functions[] = {"AVERAGE", "MAX", "MIN", "MODE"};
  auto columns = [](int offset) {
    std::string list;
    for (int c : {8, 12, 16}) list += (list.empty() ? "" : ",") + Span(21, c + offset, 30, c + offset);
    return list;
  };
  for (int e = 0; e <= 2; ++e)
    for (int i = 0; i < 4; ++i)
      sheet.Cells(22 + i, 4 + e).SetValue("=IF(COUNT(" + columns(e) + ")=0,\"\"," + Statistic(functions[i], columns(e)) + ")");
  sheet.Cells(26, 6).SetValue("=COUNT(" + columns(2) + ")");
  sheet.Cells(27, 6).SetValue("=IF(COUNT(" + columns(2) + ")<2,\"\",STDEVA(" + columns(2) + "))");
  Grid(sheet, "A20:R30");
}

void FrequencySheet(Worksheet& sheet, int firstRow, int rows) {
  sheet.SetName("工度数表");
  sheet.Cells(1, 1).SetValue("度数表");
  sheet.Cells(4, 1).SetValue("規格");
  const int last = firstRow + rows - 1;
  // Wide enough for 29 grid values as one-line labels.
  NewChart(sheet, 20, 110, 660, 280, Span(firstRow, 22, last, 23), xl::GalleryColumn, false, "度数分布", "度数");
  Grid(sheet, Span(firstRow, 22, last, 23));
}

void OnePagePrints(Workbook& book) {
  PageSetup setup;
  setup.landscape = true;
  setup.paperSize = 9;  // A4
  setup.fitToPagesWide = setup.fitToPagesTall = 1;
  for (int i = 1; i <= book.SheetCount(); ++i) {
    Worksheet& sheet = book.Sheets(i);
    // A column and a row past the layout ranges for the charts' edges.
    const int specs = sheet.ChartObjectCount();
    if (sheet.Name().starts_with("工程能力図")) setup.printArea = "A1:U" + std::to_string(8 * specs + 14);
    else if (sheet.Name().starts_with("管理図表")) setup.printArea = "A1:S30";
    else setup.printArea.clear();
    sheet.SetPageSetup(setup);
  }
}

void SheetCount(Workbook& book, int count) {
  KeepSheets(book, count);
  while (book.SheetCount() < count) book.Sheets(book.SheetCount()).Copy();
  book.Sheets(1).Activate();
}

}  // namespace make_templates
