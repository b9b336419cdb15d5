// Forms 04 and 05: the result summary, its statistics over the list pages
// and, past 20 stations, the station table that gathers every page.
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

using namespace spreadsheet;

namespace {

// Builds the summary sheet: past 20 stations a table from column S on that gathers the stations of
// all list pages, and for each spec its units, formats and statistics in rows 9-15. The statistics
// read the single list page directly for 11 to 20 stations and the gathered table beyond that. The
// list pages must be the first worksheets, and r must already hold the number formats.
constexpr int ColA = 65, ColB = 66, ColS = 83, ColT = 84, ColV = 86;

void Put(Worksheet& sheet, int code, int row, const std::string& typed) { sheet.GetRange(CellName(code, row)).SetValue(typed); }

}  // namespace

void WriteResultSummary(Workbook& book, int specCount, int stationCount, Form0405Report& r) {
  const int n = stationCount, s = specCount;
  const int pages = (n - 1) / 20 + 1;
  // Form 05's table begins a row higher: no repeated spec name in row 3.
  const int firstRow = r.Form05 ? 3 : 4;
  const int lastRow = n + firstRow - 1;

  if (n > 20) {
    // Names are stored from index 1, so that q[p] belongs to worksheet p.
    std::vector<std::string> q(size_t(pages) + 1);
    for (int p = 1; p <= pages; ++p) q[size_t(p)] = book.Sheets(p).Name();
    Worksheet& sheet = book.Sheets(SummarySheet);
    sheet.Activate();
    Put(sheet, ColS, 1, IfBlankFormula(ColA, 6, q[1]));
    Put(sheet, ColS, 2, IfBlankFormula(ColA, 8, q[1]));
    for (int k = 1; k <= s; ++k) {
      const int d = 3 * (k - 1);
      Put(sheet, ColT + d, 1, IfBlankFormula(ColB + d, 6, q[1]));
      for (int c = 0; c <= 2; ++c) Put(sheet, ColT + d + c, 2, IfBlankFormula(ColB + d + c, 8, q[1]));
      // In form 04 this row gives the control chart its series names, since that chart's source
      // range begins at row 3.
      if (!r.Form05) Put(sheet, ColV + d, 3, IfBlankFormula(ColB + d, 6, q[1]));
    }
    for (int j = 1; j <= n; ++j) {
      const int p = (j - 1) / 20 + 1;
      const int i = j - 20 * (p - 1);
      // Station 35 is the 15th on page 2 and stands in list row 26; in form 04 it goes to table
      // row 38.
      const int listRow = i <= 10 ? 8 + i : 11 + i;
      const int row = j + firstRow - 1;
      Put(sheet, ColS, row, IfBlankFormula(ColA, listRow, q[size_t(p)]));
      // Empty values get no reference. The formula would yield empty text, which STDEVA counts as
      // zero.
      for (int k = 1; k <= s; ++k)
        for (int c = 0; c <= 2; ++c)
          if (!r.Station(j, DesignColumn(k) + c).empty())
            Put(sheet, ColT + 3 * (k - 1) + c, row, IfBlankFormula(ColB + 3 * (k - 1) + c, listRow, q[size_t(p)]));
    }
  }

  const std::string q1 = QuotedSheet(book.Sheets(1).Name());
  Worksheet& sheet = book.Sheets(SummarySheet);
  sheet.Activate();
  for (int k = 1; k <= s; ++k) {
    const int x = ColB + 3 * (k - 1), y = x + 1, z = x + 2;
    const std::string& unit = r.Spec(k, 4);
    if (!unit.empty())
      for (int c : {x, y, z}) Put(sheet, c, 9, unit);
    sheet.GetRange(CellName(x, 10) + ":" + CellName(y, 13)).SetNumberFormat(r.ReportNumberFormats[1]);
    sheet.GetRange(CellName(z, 10) + ":" + CellName(z, 13)).SetNumberFormat(r.ReportNumberFormats[3]);
    // For up to ten stations only units and formats are set; the statistic cells are left alone.
    if (n >= 1 && n <= 10) continue;
    static const char* const functions[] = {"AVERAGE", "MAX", "MIN", "MODE"};
    if (n >= 11 && n <= 20) {
      // One list page read directly, both halves at once.
      auto over = [&](int col, const char* f, const std::string& cells) {
        return "=IF(" + q1 + "!" + CellName(col, 9) + "=\"\",\"\"," + Statistic(f, cells) + ")";
      };
      // The range runs across the headings in the middle. AVERAGE, MAX, MIN, MODE and COUNT pass
      // over text in a range, so one span is enough for them.
      auto range = [&](int col) { return q1 + "!" + CellName(col, 9) + ":" + CellName(col, 31); };
      for (int col : {x, y, z})
        for (int i = 0; i < 4; ++i) Put(sheet, col, 10 + i, over(col, functions[i], range(col)));
      Put(sheet, z, 14, over(z, "COUNT", range(z)));
      // The deviation counts texts as zero, so it skips the headings that
      // stand between the two halves.
      Put(sheet, z, 15,
          over(z, "STDEVA", q1 + "!" + CellName(z, 9) + ":" + CellName(z, 18) + "," + q1 + "!" + CellName(z, 22) + ":" + CellName(z, 31)));
    } else {
      auto over = [&](int col, const char* f) {
        // Columns B, C, D map to T, U, V, and so on: the differences of spec 2 in G are found in
        // Y.
        const int g = ColT + (col - ColB);
        return "=" + Statistic(f, CellName(g, firstRow) + ":" + CellName(g, lastRow));
      };
      for (int col : {x, y, z})
        for (int i = 0; i < 4; ++i) Put(sheet, col, 10 + i, over(col, functions[i]));
      Put(sheet, z, 14, over(z, "COUNT"));
      Put(sheet, z, 15, over(z, "STDEVA"));
    }
  }

  if (n > 20) {
    for (int k = 1; k <= s; ++k)
      for (int c = 0; c <= 2; ++c) {
        const int g = ColT + 3 * (k - 1) + c;
        // c + 1 picks the format: 1 for design, 2 for measured, 3 for differences.
        sheet.GetRange(CellName(g, firstRow) + ":" + CellName(g, lastRow)).SetNumberFormat(r.ReportNumberFormats[size_t(c + 1)]);
      }
    // With four specs the borders reach column AE, code 95, and include the heading rows above the
    // stations.
    sheet.GetRange("S1:" + CellName(ColS + 3 * s, lastRow)).GetBorders().SetLineStyle(1);
  }
}

}  // namespace Dekigata
}  // namespace Tessaly
