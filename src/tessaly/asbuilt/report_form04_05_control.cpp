// Forms 04 and 05: the control charts. Form 04 has one sheet for every
// spec; form 05 gives each spec its own pages, each with a station table
// of references to the result lists and the scale of that spec's
// capability charts.
#include "spreadsheet/chart.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

using namespace spreadsheet;

namespace {

// Fills the control chart sheets with references and statistics, then sets the scale and place of
// each sheet's chart. Past 20 stations the chart is pointed at the station table on the summary
// sheet, so that table has to be in the workbook by then. Sheet names and number formats come from
// r, where SetUpSheets and WriteResultLists leave them. Form 04 fits its value axis here and
// remembers it in r.Scales, while form 05 only reads the scales already remembered there. In form
// 05 one ListCursor travels through a spec's pages, so they must be written in ascending order.
constexpr int ColA = 65, ColB = 66, ColC = 67, ColD = 68, ColE = 69, ColF = 70, ColS = 83, ColT = 84, ColV = 86;

void Put(Worksheet& sheet, int code, int row, const std::string& typed) { sheet.GetRange(CellName(code, row)).SetValue(typed); }

std::string Span(int code1, int row1, int code2, int row2) { return CellName(code1, row1) + ":" + CellName(code2, row2); }

void WriteControlChart04(Workbook& book, int s, int n, Form0405Report& r) {
  Worksheet& sheet = book.Sheets("管理図表");
  sheet.Activate();
  std::string source;
  const std::string summary = QuotedSheet(SummarySheet) + "!";
  for (int k = 1; k <= s; ++k) {
    // A spec takes four columns on this sheet but three in the summary's table. Spec 2 has c = 4
    // and d = 3: its statistics go to H-J and its source columns are W-Y.
    const int c = 4 * (k - 1), d = 3 * (k - 1);
    const std::string& unit = r.Spec(k, 4);
    if (!unit.empty())
      for (int e = 0; e <= 2; ++e) Put(sheet, ColD + c + e, 21, unit);
    sheet.GetRange(Span(ColD + c, 22, ColE + c, 25)).SetNumberFormat(r.ReportNumberFormats[1]);
    sheet.GetRange(Span(ColF + c, 22, ColF + c, 25)).SetNumberFormat(r.ReportNumberFormats[3]);
    // The summary holds a station table only past 20 stations, so with fewer there is nothing for
    // these formulas to refer to and the cells stay as they are.
    if (n <= 20) continue;
    auto over = [&](int g, const char* f) {
      // Row 4 is the first station of the table. If its value is blank the statistic shows blank
      // too, not an error or a zero.
      return "=IF(" + summary + CellName(g, 4) + "=\"\",\"\"," + Statistic(f, summary + Span(g, 4, g, n + 3)) + ")";
    };
    static const char* const functions[] = {"AVERAGE", "MAX", "MIN", "MODE"};
    for (int j = 0; j <= 2; ++j)
      for (int i = 0; i < 4; ++i) Put(sheet, ColD + c + j, 22 + i, over(ColT + d + j, functions[i]));
    Put(sheet, ColE + c, 26, over(ColV + d, "COUNT"));
    // The chart source starts at row 3, which holds the spec names above the differences. With 25
    // stations and two specs it becomes S3:S28,V3:V28,Y3:Y28.
    if (k == 1) source = Span(ColS, 3, ColS, n + 3);
    source += "," + Span(ColV + d, 3, ColV + d, n + 3);
  }
  ChartObject object = sheet.ChartObjects(1);
  int width = 0;
  if (n > 20) {
    // Only the first 50 names are measured, however many stations the chart shows.
    width = StationNameWidth(r.In.Chart, 1, 50, n);
    ChartWizardArgs args;
    args.source = book.Sheets(SummarySheet).GetRange(source);
    object.GetChart().ChartWizard(args);
  } else {
    width = StationNameWidth(r.In.Chart, 1, 20, n);
  }
  const double h = sheet.GetRange("A16").Height();
  // The axis has to be settled before PlaceChart, because the left offset depends on the length of
  // the maximum's text.
  SymmetricValueAxis(object, 1, r.Scales);
  const float axisMax = float(object.GetChart().Axes(xl::Value).MaximumScale());
  PlaceChart(ChartKind::Control04, object, sheet.GetRange("B6:R16"), h,
             PlotLeftOffset(ChartKind::Control04, axisMax, r.In.DigitFormat), width);
  // Row 23 is the last of 20 station rows that begin at row 4. The four value columns are one for
  // each spec row of form 04.
  if (n <= 20) EmptyStationCopyPast(sheet, n, 23, 4);
  sheet.GetRange("A1").Select();
}

// The statistics, headings and formats of a spec's first page.
void FirstPage(Worksheet& sheet, int d, int n, const Form0405Report& r) {
  // The statistics are taken over from summary rows 10-13, not computed again; count and deviation
  // follow from rows 14 and 15. Up to 30 stations these cells are left untouched.
  if (n > 30) {
    for (int i = 0; i <= 3; ++i)
      for (int e = 0; e <= 2; ++e) Put(sheet, ColD + e, 22 + i, IfBlankFormula(ColB + d + e, 10 + i, SummarySheet));
    Put(sheet, ColF, 26, IfBlankFormula(ColD + d, 14, SummarySheet));
    Put(sheet, ColF, 27, IfBlankFormula(ColD + d, 15, SummarySheet));
  }
  Put(sheet, ColD, 18, IfBlankFormula(ColB + d, 6, SummarySheet));
  Put(sheet, ColD, 19, IfBlankFormula(ColB + d, 7, SummarySheet));
  for (int e = 0; e <= 2; ++e) Put(sheet, ColD + e, 21, IfBlankFormula(ColB + d + e, 9, SummarySheet));
  sheet.GetRange("D22:E25").SetNumberFormat(r.ReportNumberFormats[1]);
  sheet.GetRange("F22:F25").SetNumberFormat(r.ReportNumberFormats[3]);
  for (const char* a : {"H21:I30", "L21:M30", "P21:Q30"}) sheet.GetRange(a).SetNumberFormat(r.ReportNumberFormats[1]);
  for (const char* a : {"J21:J30", "N21:N30", "R21:R30"}) sheet.GetRange(a).SetNumberFormat(r.ReportNumberFormats[3]);
}

// A later page: the first page's statistics block gives way to a fourth
// block of stations.
void LaterPage(Worksheet& sheet, const Form0405Report& r) {
  // This must run before StationTable, which writes names to column A and values to D-F in the
  // same rows. Clearing afterwards would wipe the references.
  sheet.GetRange("A21:F27").SetValue("");
  for (int i = 0; i <= 3; ++i) {
    const int e = 4 * i;
    sheet.GetRange(Span(ColD + e, 21, ColE + e, 30)).SetNumberFormat(r.ReportNumberFormats[1]);
    sheet.GetRange(Span(ColF + e, 21, ColF + e, 30)).SetNumberFormat(r.ReportNumberFormats[3]);
    if (i == 0) sheet.GetRange("D21:F30").SetHorizontalAlignment(-4152);
  }
}

// Where a spec's stations stand on the result lists.
struct ListCursor {
  int station = 0;  // j
  int list = 1;     // L
  int row = 8;      // r
};

void StationTable(Worksheet& sheet, int d, int n, bool firstPage, ListCursor& at, const Form0405Report& r) {
  // o is the column offset of a block's design values from A: 7 starts at H, 3 at D. Blocks hold
  // ten stations, so three fill a first page and four a later one.
  int o = firstPage ? 7 : 3;
  const int limit = firstPage ? 30 : 40;
  for (int t = 1;; ++t) {
    if (++at.station > n) return;
    if (t % 10 == 1) {
      Put(sheet, ColA + o, 18, IfBlankFormula(ColB + d, 6, SummarySheet));
      Put(sheet, ColA + o, 19, IfBlankFormula(ColB + d, 7, SummarySheet));
    }
    const std::string& list = r.SheetName(at.list);
    // Stations stand in rows 9-18 and 22-31 of a list page, so row 18 is followed by 22 to pass
    // over the repeated headings. This must agree with ListRow.
    at.row = at.row == 18 ? 22 : at.row + 1;
    const int y = 21 + (t - 1) % 10;
    // The block at D keeps its names in column A; the others have them directly to the left of
    // their values, in G, K or O.
    Put(sheet, o == 3 ? ColA : ColA + o - 1, y, IfBlankFormula(ColA, at.row, list));
    Put(sheet, ColA + o, y, IfBlankFormula(ColB + d, at.row, list));
    Put(sheet, ColA + o + 1, y, IfBlankFormula(ColC + d, at.row, list));
    Put(sheet, ColA + o + 2, y, IfBlankFormula(ColD + d, at.row, list));
    if (t % 10 == 0) o += 4;
    // Station 20 was read from row 31 of list 1. Station 21 then starts on list 2, where row 8
    // steps on to 9.
    if (at.station % 20 == 0) {
      ++at.list;
      at.row = 8;
    }
    if (t == limit) return;
  }
}

void WriteControlChartPages05(Workbook& book, int s, int n, Form0405Report& r) {
  // The first page takes 30 stations and each further one 40: 30 give one page, 31 to 70 two, 71
  // three. SetUpSheets makes its copies by the same formula, and the two must change together.
  const int pages = n <= 30 ? 1 : 1 + (n - 30 + 39) / 40;
  // q is not reset between specs: all pages of spec 1 come first, then those of spec 2, in
  // workbook order.
  int q = r.FirstSheetWith(4, "管理図表");
  for (int k = 1; k <= s; ++k) {
    const int d = 3 * (k - 1);
    ListCursor at;
    for (int g = 1; g <= pages; ++g) {
      Worksheet& sheet = book.Sheets(r.SheetName(q++));
      sheet.Activate();
      if (g == 1) FirstPage(sheet, d, n, r);
      else LaterPage(sheet, r);
      StationTable(sheet, d, n, g == 1, at, r);

      ChartObject object = sheet.ChartObjects(1);
      const double h = sheet.GetRange("A16").Height();
      // Page 2 covers stations 31-70 and page 3 covers 71-110. StationNameWidth cuts the range off
      // at n.
      const int first = g == 1 ? 1 : 40 * g - 49, last = g == 1 ? 30 : 40 * g - 10;
      if (g > 1 || n > 20) {
        // Station j stands in row j + 2 of the form 05 table, so page 2 reads rows 33-72. The
        // range keeps its full length even if the stations end sooner.
        const int r1 = g == 1 ? 3 : 40 * g - 47, r2 = g == 1 ? 32 : 40 * g - 8;
        ChartWizardArgs args;
        args.source = book.Sheets(SummarySheet).GetRange(Span(ColS, r1, ColS, r2) + "," + Span(ColV + d, r1, ColV + d, r2));
        object.GetChart().ChartWizard(args);
      }
      const int width = StationNameWidth(r.In.Chart, first, last, n);
      Chart chart = object.GetChart();
      try {
        chart.SeriesCollection(1).SetMarkerStyle(r.ChartMarkerStyles[size_t(k)]);
      } catch (const Refused&) {
        // A chart without a series shows none.
      }
      Axis axis = chart.Axes(xl::Value);
      axis.SetMaximumScale(AxisValue(r.Scales.ChartMax[size_t(k)]));
      axis.SetMinimumScale(AxisValue(r.Scales.ChartMin[size_t(k)]));
      axis.SetMajorUnit(AxisValue(r.Scales.ChartMajorUnit[size_t(k)]));
      PlaceChart(ChartKind::Control05, object, sheet.GetRange("B6:R16"), h,
                 PlotLeftOffset(ChartKind::Control05, r.Scales.ChartMax[size_t(k)], r.In.DigitFormat), width);
      // Here the copy has room for 30 stations, rows 4-33, and a single value column because the
      // sheet shows one spec.
      if (g == 1 && n <= 20) EmptyStationCopyPast(sheet, n, 33, 1);
      sheet.GetRange("A1").Select();
    }
  }
}

}  // namespace

void WriteControlCharts(Workbook& book, int specCount, int stationCount, Form0405Report& r) {
  if (r.Form05) WriteControlChartPages05(book, specCount, stationCount, r);
  else WriteControlChart04(book, specCount, stationCount, r);
}

}  // namespace Dekigata
}  // namespace Tessaly
