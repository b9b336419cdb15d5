// Form 03 and its summary.
#include "tessaly/asbuilt/report_form03.h"

#include <QString>

#include <algorithm>

#include "common/calsub.h"
#include "platform/settings.h"
#include "spreadsheet/cell_ref.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/palette.h"

namespace Tessaly {
namespace Dekigata {
namespace {

using spreadsheet::Worksheet;

constexpr int kFirstStationRow = 29, kLastStationRow = 37;
constexpr int kSummaryPictures = 8;

// Takes the column first, the reverse of the call it wraps: Cell(4, 29) is D29.
std::string Cell(int col, int row) { return spreadsheet::CellName(row, col); }

// Spec k's columns on the as-built sheet: name and tolerance, design.
int SpecNameCol(int k) { return 4 + 2 * (k - 1); }
// Names go two columns apart (D, F, H, J, L) but values three apart (D, G, J, M, P), with the
// differences in F, I, L, O and R. WriteSummaryForm03 spells out the name and difference letters
// again, so a change here must be made there too.
int DesignCol(int k) { return 4 + 3 * (k - 1); }

// Title rows 0-3: label and value cells (row, label column).
struct TitlePlace {
  int row, col;
};
// The last entry puts the value of title row 3 into D5, the cell the summary refers to.
constexpr TitlePlace kTitlePlaces[] = {{4, 3}, {7, 14}, {9, 14}, {5, 3}};

QString PicPosKey(int n) { return "PicPos" + QString::number(n); }

}  // namespace

void WriteSheetForm03(Worksheet& sheet, const SheetJob& job) {
  const ReportInput& input = job.Input;
  const ChartData& data = input.Chart;
  const int s = job.SheetIndex;
  const int specCount = FilledSpecCount(input, s), stationCount = FilledStationCount(input, s);
  // The sheet has fixed rows 29 to 37 and none are inserted, so stations beyond the ninth are not
  // written.
  const int gridStations = std::clamp(input.StationGridRows - 1, 0, kLastStationRow - kFirstStationRow + 1);

  // 1. The sketch over the template's second shape, which it replaces.
  if (!job.Sketch.empty()) {
    // Only replaced when there is a sketch; otherwise the template's shape stays. Its place is
    // read before it is deleted.
    spreadsheet::Shape place = sheet.Shapes(2);
    const double top = place.Top(), left = place.Left(), width = place.Width();
    place.Delete();
    PasteSketchPicture(sheet, job.Sketch, 13, 3, "略図", left, top, width, true);
  }

  // 2.-3. Heading and title rows 0-3.
  sheet.GetRange("B1").SetValue(input.Heading);
  for (int i = 0; i < 4; ++i) {
    const TitleRow& title = input.Titles[size_t(i)];
    if (!title.Printed) continue;
    const TitlePlace& at = kTitlePlaces[i];
    sheet.Cells(at.row, at.col).SetValue(title.Label);
    sheet.Cells(at.row, at.col + 1).SetValue(title.Value);
  }

  // 4. Spec names and tolerances.
  for (int k = 1; k <= specCount; ++k) sheet.Cells(7, SpecNameCol(k)).SetValue(data.SpecData(s, k, 1));
  for (int k = 1; k <= specCount; ++k)
    sheet.Cells(9, SpecNameCol(k)).SetValue(ToleranceText(data.SpecData(s, k, 2), data.SpecData(s, k, 3)));

  // 5. Station rows; only the leading filled stations get differences.
  for (int r = 1; r <= gridStations; ++r) {
    const int row = kFirstStationRow - 1 + r;
    const std::string& station = data.StationData(s, r, 1);
    // A gap does not end the loop: later stations are still written with their values, but as they
    // lie beyond stationCount they get no difference formula.
    if (station.empty()) {
      sheet.Cells(row, 3).ClearContents();
      continue;
    }
    sheet.Cells(row, 3).SetValue(station);
    for (int k = 1; k <= specCount; ++k) {
      const int design = DesignCol(k), measured = design + 1, difference = design + 2;
      sheet.Cells(row, design).SetValue(data.StationData(s, r, DesignColumn(k)));
      sheet.Cells(row, measured).SetValue(data.StationData(s, r, MeasuredColumn(k)));
      if (r <= stationCount) {
        const std::string a = Cell(job.CalcType == 0 ? design : measured, row);
        const std::string b = Cell(job.CalcType == 0 ? measured : design, row);
        // With CalcType 0, row 29 of spec 1 gets =IF(D29="","",(D29 - E29)). The empty text keeps
        // such a row out of the summary's COUNT, MIN and MAX, which skip text in a range.
        sheet.Cells(row, difference).SetValue("=IF(" + a + "=\"\",\"\",(" + a + " - " + b + "))");
      }
      sheet.GetRange(Cell(design, row) + ":" + Cell(difference, row)).SetHorizontalAlignment(spreadsheet::xl::HAlignRight);
    }
  }

  // 6.
  if (input.DigitFormat != "0") sheet.GetRange("D29:R37").SetNumberFormat(input.DigitFormat);

  // 7. The template's chart, symmetric, titled with spec 1's unit.
  spreadsheet::ChartObject chartObject = sheet.ChartObjects(1);
  SymmetricValueAxis(chartObject, 0, job.Scales);
  const std::string& unit = data.SpecData(s, 1, 4);
  // Without a unit the template's axis title stays.
  if (!unit.empty())
    chartObject.GetChart().Axes(spreadsheet::xl::Value).SetTitleText("設計値との差(単位" + unit + ")");

  // 8.
  sheet.Cells(1, 1).Select();
}

// Each sheet owns five rows, chosen by its index and not by its turn in the run: index 0 has rows
// 7 to 11, index 2 rows 17 to 21, even if the sheet between them is not filled.
void WriteSummaryForm03(Worksheet& summary, const SheetJob& job, const std::string& sheetName, int sheetOrdinal) {
  const int s = job.SheetIndex;
  const QString section = QStringLiteral("Dekigata");

  // 1. The first sheet of a run notes the template's picture places and
  // clears the placeholders.
  if (sheetOrdinal == 1) {
    // All places are saved before any shape is deleted, since deleting shifts the indexes. Later
    // sheets of the run find no placeholders left and depend on these settings, so the sheet with
    // ordinal 1 must come first.
    for (int n = 1; n <= kSummaryPictures; ++n) {
      const spreadsheet::Shape shape = summary.Shapes(n);
      const std::string place = CalSub::GeneralText(shape.Left()) + "," + CalSub::GeneralText(shape.Top()) + "," +
                                CalSub::GeneralText(shape.Width()) + "," + CalSub::GeneralText(shape.Height());
      platform::SaveSetting(section, PicPosKey(n), QString::fromStdString(place));
    }
    // The remaining shapes move down by one each time, so index 1 is deleted repeatedly.
    for (int n = 1; n <= kSummaryPictures; ++n) summary.Shapes(1).Delete();
  }

  // 2.-3. The sheet's sketch at its place; the picture is named as it is
  // pasted, so a sheet without one leaves the others' names as they are.
  CalSub::FourValues place;
  // Keyed by sheet index, to match the rows of the block. The saved height is not passed on; left,
  // top and width place the picture.
  CalSub::SplitFour(platform::GetSetting(section, PicPosKey(s + 1)).toStdString(), place);
  const int firstRow = 5 * s + 7;
  if (!job.Sketch.empty())
    PasteSketchPicture(summary, job.Sketch, firstRow, 10, "ピクチャ " + std::to_string(s + 1), place.First, place.Second,
                       place.Third, true);

  // 4. References into the as-built sheet.
  const std::string n = QuotedSheet(sheetName);
  // A plain reference to a blank cell would show 0.
  const auto blankSafe = [&n](const std::string& cell) {
    return "=IF(" + n + "!" + cell + "=\"\",\"\"," + n + "!" + cell + ")";
  };
  summary.Cells(5 * s + 9, 2).SetValue(blankSafe("$D$5"));
  const int specCount = FilledSpecCount(job.Input, s);
  // Five entries each, so specCount must not exceed 5.
  const char* nameCols[] = {"D", "F", "H", "J", "L"};
  const char* differenceCols[] = {"F", "I", "L", "O", "R"};
  for (int k = 1; k <= specCount; ++k) {
    const int row = 5 * s + 6 + k;
    const std::string x = nameCols[k - 1], y = differenceCols[k - 1];
    const std::string name = "$" + x + "$7";
    summary.Cells(row, 4).SetValue(blankSafe(name));
    summary.Cells(row, 5).SetValue(blankSafe("$" + x + "$9"));
    const std::string range = n + "!$" + y + "29:$" + y + "$37";
    // Count, minimum and maximum go to columns 6, 7 and 8. The number format below covers only 7
    // and 8, so the count keeps the template's format.
    const char* functions[] = {"COUNT(", "MIN(", "MAX("};
    for (int f = 0; f < 3; ++f)
      summary.Cells(row, 6 + f).SetValue("=IF(" + n + "!" + name + "=\"\",\"\"," + functions[f] + range + "))");
  }

  // 5.
  if (job.Input.DigitFormat != "0" && specCount > 0)
    summary.GetRange(Cell(7, firstRow) + ":" + Cell(8, 5 * s + 6 + specCount)).SetNumberFormat(job.Input.DigitFormat);
}

}  // namespace Dekigata
}  // namespace Tessaly
