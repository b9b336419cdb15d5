// Forms 04 and 05: the sketch on the first sheet, the copies and names of
// the list, chart and frequency sheets, and the result list pages.
#include <algorithm>

#include "common/calsub.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

using namespace spreadsheet;

namespace {

// Puts the sketch on the first sheet, makes the sheets the report needs by copying, deleting and
// renaming, and fills the list pages with station values and difference formulas. SetUpSheets has
// to run before WriteResultLists, which expects a worksheet for every 20 stations at the front of
// the workbook. What they leave in r, the sheet names and the number formats, is what the later
// builders use to find and format their sheets. The first list page holds the titles and spec
// headings themselves; later pages refer to it.
constexpr int ColB = 66;
constexpr int MinSheetNames = 63;

// Worksheet p copied after itself; p moves on to the copy.
Worksheet& CopyAfter(Workbook& book, int& p) {
  Worksheet& sheet = book.Sheets(p);
  sheet.Copy(&sheet);
  ++p;
  // With p on the copy, the next call copies the newest sheet and puts its copy behind it, which
  // keeps a numbered series in ascending order.
  return book.Sheets(p);
}

// Copies that continue a numbered series: the first call names worksheet
// p "(1)", every call names the new copy "(n)".
void NumberedCopy(Workbook& book, int& p, const std::string& stem, bool first, int number) {
  // The rename must come before CopyAfter moves p. A series that needs no copy never gets here and
  // keeps its name without a number.
  if (first) book.Sheets(p).SetName(stem + "(1)");
  CopyAfter(book, p).SetName(stem + "(" + std::to_string(number) + ")");
}

std::string Signed(const std::string& limit) {
  // Only a positive limit gains a sign: 0.05 becomes +0.05, while -0.05 and 0 stay as typed.
  return (CalSub::LeadingNumber(limit) > 0 ? "+" : "") + limit;
}

// The row of a page's i-th station (1-20): 9-18, then 22-31.
int ListRow(int i) { return i <= 10 ? 8 + i : 11 + i; }

// Title rows 2-4 and their cells.
struct TitleCell {
  // row is the index into In.Titles, not a sheet row; code and cellRow give the cell, so {3, 67,
  // 3} writes title 3 to C3.
  int row, code, cellRow;
};

std::array<TitleCell, 3> TitleCells(bool form05) {
  return {{{2, form05 ? 80 : 78, 4}, {3, 67, 3}, {4, 67, 4}}};
}

const char* SampleCell(const std::string& digitFormat) {
  if (digitFormat == "0") return "B5";
  if (digitFormat == "0.0") return "C5";
  if (digitFormat == "0.00") return "D5";
  if (digitFormat == "0.000") return "E5";
  // For any other digit format there is no sample cell, and WriteFormats falls back to "General".
  return nullptr;
}

// The station rows of one page: names, stored values and differences.
void WriteStation(Worksheet& sheet, int station, int row, i16 calcType, const Form0405Report& r) {
  sheet.Cells(row, 1).SetValue(r.Station(station, 1));
  for (int k = 1; k <= r.SpecRows(); ++k) {
    // col is a column number for Cells, while CellName takes a character code: for spec 2 they are
    // 5 and 69, both column E.
    const int col = 2 + 3 * (k - 1);
    sheet.Cells(row, col).SetValue(r.Station(station, DesignColumn(k)));
    sheet.Cells(row, col + 1).SetValue(r.Station(station, MeasuredColumn(k)));
    // A station without a stored difference gets no formula, so the cell is not filled with empty
    // text that statistics could count.
    if (r.Station(station, DifferenceColumn(k)).empty()) continue;
    const std::string design = CellName(ColB + 3 * (k - 1), row);
    const std::string measured = CellName(ColB + 1 + 3 * (k - 1), row);
    // calcType 0 gives design minus measured, any other value measured minus design. For spec 1 in
    // row 9 the first is =IF(C9="","",B9-C9).
    const std::string& first = calcType == 0 ? design : measured;
    const std::string& second = calcType == 0 ? measured : design;
    sheet.Cells(row, col + 2).SetValue("=IF(" + measured + "=\"\",\"\"," + first + "-" + second + ")");
  }
}

// Value and difference formats of the first S blocks, rows 9-18 and,
// with a second half, 22-31.
void WriteFormats(Worksheet& sheet, int specCount, bool secondHalf, Form0405Report& r) {
  const char* sample = SampleCell(r.In.DigitFormat);
  const std::string value = sample ? sheet.GetRange(sample).NumberFormat() : "General";
  const std::string& d = r.In.DigitFormat;
  // The three sections are for positive, negative and zero values. With "0.00", 0.05 shows as
  // +0.05, -0.05 keeps its minus and zero shows as ±0.
  const std::string difference = "+" + d + ";-" + d + ";\"±\"0";
  r.ReportNumberFormats[1] = r.ReportNumberFormats[2] = value;
  r.ReportNumberFormats[3] = difference;
  for (int k = 1; k <= specCount; ++k) {
    const int c = ColB + 3 * (k - 1);
    for (int first : {9, 22}) {
      if (first == 22 && !secondHalf) break;
      sheet.GetRange(CellName(c, first) + ":" + CellName(c + 1, first + 9)).SetNumberFormat(value);
      sheet.GetRange(CellName(c + 2, first) + ":" + CellName(c + 2, first + 9)).SetNumberFormat(difference);
    }
  }
}

}  // namespace

const std::string& Form0405Report::SheetName(int i) const {
  // The result is a reference, so the empty text must outlive the call.
  static const std::string none;
  return i >= 1 && i < int(ReportSheetNames.size()) ? ReportSheetNames[size_t(i)] : none;
}

int Form0405Report::FirstSheetWith(int from, const std::string& part) const {
  // The search ends even without a match, since SheetName gives the empty text past the end of the
  // list. The caller then holds the index of an empty name.
  int i = from;
  while (!SheetName(i).empty() && SheetName(i).find(part) == std::string::npos) ++i;
  return i;
}

std::string SpecTolerance(const Form0405Report& r, int k) {
  const std::string& upper = r.Spec(k, 2);
  const std::string& lower = r.Spec(k, 3);
  if (!r.Form05) return ToleranceText(upper, lower);
  // The leading apostrophe makes the spreadsheet take the entry as text; a typed value that starts
  // with + or - would be read as a formula.
  return "'" + Signed(upper) + " ～ " + Signed(lower) + " " + r.Spec(k, 4);
}

void PlaceSketch(Workbook& book, i16 pasteSketch, const std::string& emf) {
  Worksheet& sheet = book.Sheets(1);
  sheet.Activate();
  Shape placeholder = sheet.Shapes(1);
  // The placeholder's position must be read before it is deleted. It goes even when no sketch is
  // pasted.
  const double left = placeholder.Left(), top = placeholder.Top(), width = placeholder.Width();
  placeholder.Delete();
  if (pasteSketch != -1) return;
  PasteSketchPicture(sheet, emf, 10, 17, "略図", left, top, width, true);
}

void SetUpSheets(Workbook& book, int stationCount, Form0405Report& r) {
  const int n = stationCount;
  if (!r.Named(1)) return;
  int p = 1;
  // The integer division gives the extra pages: none for 20 stations, one for 21, two for 45.
  for (int i = 1; i <= (n - 1) / 20; ++i) NumberedCopy(book, p, "測定結果一覧表", i == 1, i + 1);
  p += 2;
  if (!r.Form05) {
    // Each chart comes in a variant for up to 20 stations and one for more.
    for (const char* name : {"工程能力図", "管理図表"}) {
      // Whichever variant is deleted, the remaining one ends up at p: deleting p moves p + 1 down
      // into its place.
      book.Sheets(n > 20 ? p : p + 1).Delete();
      book.Sheets(p).SetName(name);
      ++p;
    }
  } else {
    for (int f = 1; f <= (n - 1) / 40; ++f) NumberedCopy(book, p, "工程能力図", f == 1, f + 1);
    ++p;
    const int pagesPerSpec = n <= 30 ? 1 : 1 + (n - 30 + 39) / 40;
    int named = 0;
    for (int row = 1; row <= r.SpecRows(); ++row) named += r.Named(row) ? 1 : 0;
    // Three named specs with 50 stations need 3 × 2 = 6 sheets. One is there already, so the loop
    // makes five copies.
    for (int c = 1; c < named * pagesPerSpec; ++c) NumberedCopy(book, p, "管理図表", c == 1, c + 1);
    ++p;
  }
  for (int row = 2; row <= r.SpecRows(); ++row)
    if (r.Named(row)) NumberedCopy(book, p, "工度数表", row == 2, row);
  const int count = book.SheetCount();
  // Names are collected only after the last copy and deletion, when the indexes are final. The
  // extra element is index 0, which stays empty.
  r.ReportSheetNames.assign(size_t(std::max(count, MinSheetNames) + 1), std::string());
  for (int j = 1; j <= count; ++j) r.ReportSheetNames[size_t(j)] = book.Sheets(j).Name();
}

void WriteResultLists(Workbook& book, i16 calcType, int specCount, int stationCount, Form0405Report& r) {
  const int n = stationCount, s = specCount;
  const int pages = (n - 1) / 20 + 1;
  const std::string first = book.Sheets(1).Name();
  const auto titles = TitleCells(r.Form05);

  Worksheet& sheet = book.Sheets(1);
  sheet.Activate();
  for (const TitleCell& t : titles)
    if (r.In.Titles[size_t(t.row)].Printed) sheet.GetRange(CellName(t.code, t.cellRow)).SetValue(r.In.Titles[size_t(t.row)].Value);
  for (int k = 1; k <= s; ++k) sheet.GetRange(CellName(ColB + 3 * (k - 1), 6)).SetValue(r.Spec(k, 1));
  for (int k = 1; k <= s; ++k) sheet.GetRange(CellName(ColB + 3 * (k - 1), 7)).SetValue(SpecTolerance(r, k));
  for (int i = 1; i <= std::min(n, 20); ++i) {
    // The headings between the halves are written once, on reaching the 11th station, and refer to
    // rows 6 and 7 of the same sheet.
    if (i == 11)
      for (int k = 1; k <= s; ++k) {
        const int c = ColB + 3 * (k - 1);
        sheet.GetRange(CellName(c, 19)).SetValue(IfBlankFormula(c, 6, first));
        sheet.GetRange(CellName(c, 20)).SetValue(IfBlankFormula(c, 7, first));
      }
    WriteStation(sheet, i, ListRow(i), calcType, r);
  }
  WriteFormats(sheet, s, n > 10, r);

  for (int a = 2; a <= pages; ++a) {
    Worksheet& page = book.Sheets(a);
    page.Activate();
    for (const TitleCell& t : titles) {
      if (!r.In.Titles[size_t(t.row)].Printed) continue;
      Range cell = page.GetRange(CellName(t.code, t.cellRow));
      // The format is set before the formula because a cell formatted as text would keep the
      // formula as plain text.
      cell.SetNumberFormat("General");
      cell.SetValue(IfBlankFormula(t.code, t.cellRow, first));
    }
    // Page 2 holds stations 21-40, so its second half is used from station 31 on, when n > 30.
    const bool secondHalf = n > 20 * a - 10;
    for (int k = 1; k <= s; ++k) {
      const int c = ColB + 3 * (k - 1);
      for (int row : {6, 19, 7, 20}) {
        if ((row == 19 || row == 20) && !secondHalf) continue;
        Range cell = page.GetRange(CellName(c, row));
        cell.SetNumberFormat("General");
        cell.SetValue(IfBlankFormula(c, row, first));
      }
    }
    for (int i = 20 * a - 19; i <= std::min(n, 20 * a); ++i) WriteStation(page, i, ListRow(i - 20 * (a - 1)), calcType, r);
    WriteFormats(page, s, secondHalf, r);
  }
}

}  // namespace Dekigata
}  // namespace Tessaly
