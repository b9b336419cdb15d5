#include "tessaly/development/workbook_import.h"

#include <QString>

#include <array>
#include <cmath>
#include <limits>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "common/calsub.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "spreadsheet/application.h"
#include "spreadsheet/excel_bas.h"
#include "spreadsheet/refusal_log.h"
#include "spreadsheet/workbook.h"
#include "tessaly/development/development_workbook.h"
#include "tessaly/development/formula_sheet.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
namespace Helon {

namespace {

using Row = std::array<spreadsheet::Value, 17>;  // columns A to P at 1 to 16

void Warn(const std::string& text, const char* title) {
  platform::MsgBox(QString::fromStdString(text),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QString::fromUtf8(title));
}

// A cell as the tool reads texts: numbers in the tool's own general form (3000, not 3E+3).
std::string Text(const spreadsheet::Value& v) {
  return v.IsNumber() ? CalSub::GeneralText(v.number) : spreadsheet::ValueText(v);
}
// A value beyond what the drawing store holds reads as a word does: 0.
double Reads(const spreadsheet::Value& v) {
  const double n = v.IsNumber() ? v.number : CellNumber(Text(v));
  return std::fabs(n) <= std::numeric_limits<float>::max() ? n : 0.0;
}

// Rows 1 to RowCount of the first sheet (index 0 unused); none after the
// message when the file cannot be read, the list passes the figure limit
// or a row holds an error value.
std::optional<std::vector<Row>> ReadFirstSheet(const std::string& path) {
  std::string why;
  std::unique_ptr<spreadsheet::Workbook> book =
      ExcelBas::FileExists(path) ? spreadsheet::Workbook::Open(pathutil::Resolve(path), why) : nullptr;
  if (!book || book->WorksheetCount() < 1) {
    Warn(WorkbookFileErrorText, WorkbookFileErrorTitle);
    return std::nullopt;
  }
  spreadsheet::Worksheet& sheet = book->Worksheets(1);
  int rowCount = 1;
  while (Reads(sheet.Cells(rowCount + 1, 1).GetValue()) != 0) {
    if (rowCount > MaxFigures) {
      Warn(WorkbookTooLongText, WorkbookFileErrorTitle);
      return std::nullopt;
    }
    ++rowCount;
  }
  std::vector<Row> rows(static_cast<size_t>(rowCount) + 1);
  for (int i = 1; i <= rowCount; ++i)
    for (int c = 1; c <= 16; ++c) {
      spreadsheet::Value v = sheet.Cells(i, c).GetValue();
      if (i > 1 && v.IsError()) {
        Warn(FigureMessage(i - 1, DataErrorText), DataErrorTitle);
        return std::nullopt;
      }
      rows[i][c] = std::move(v);
    }
  return rows;
}

int RowCountOf(const std::vector<Row>& rows) { return static_cast<int>(rows.size()) - 1; }

// The texts the sheet writers read, from the sheet's rows.
WorkbookTables TextTables(const std::vector<Row>& rows) {
  WorkbookTables t;
  t.RowCount = RowCountOf(rows);
  t.Planned.assign(t.RowCount + 1, {});
  t.Measured.assign(t.RowCount + 1, {});
  for (int i = 1; i <= t.RowCount; ++i) {
    for (int j = 1; j <= 8; ++j) t.Planned[i][j] = Text(rows[i][j]);
    for (int j = 9; j <= 12; ++j) t.Planned[i][j + 1] = Text(rows[i][j]);
    t.Measured[i][1] = Text(rows[i][1]);
    for (int j = 2; j <= 5; ++j) t.Measured[i][j] = Text(rows[i][j + 11]);
  }
  return t;
}

}  // namespace

bool ImportWorkbook(const std::string& path, FigureGrids& grids) {
  const auto rows = ReadFirstSheet(path);
  if (!rows) return false;
  const int n = RowCountOf(*rows) - 1;
  FigureGrids g;
  g.SetUp(n);
  for (int k = 1; k <= n; ++k) {
    const Row& r = (*rows)[k + 1];
    const bool connected = Reads(r[2]) != 0;
    g.SetPlannedCell(k, 1, connected ? Text(r[2]) : KnownPointLabel);
    g.SetPlannedCell(k, 2, connected ? Text(r[3]) : KnownPointLabel);
    g.SetPlannedNumber(k, 3, Reads(r[4]));
    for (int c = 4; c <= 7; ++c) g.SetPlannedCell(k, c, Text(r[c + 1]));
    if (!connected) {
      // An anchored row without any known point stands on "0" for each.
      const bool none = Reads(r[9]) == 0 && Reads(r[10]) == 0 && Reads(r[11]) == 0 && Reads(r[12]) == 0;
      for (int c = 9; c <= 12; ++c) g.SetPlannedCell(k, c, none ? "0" : Text(r[c]));
    }
    for (int c = 1; c <= 4; ++c)
      g.SetMeasuredCell(2 * k - 1, c, Reads(r[c + 12]) != 0 ? Text(r[c + 12]) : "");
  }
  g.MaxNoText = std::to_string(n);
  grids = std::move(g);
  return true;
}

int DrawFromWorkbook(DevelopmentSession& s, const std::string& path) {
  s.Message.clear();
  const auto rows = ReadFirstSheet(path);
  if (!rows) return -1;
  // Stays in the window when the checks keep it open.
  s.Message = WorkbookDoneText;
  FigureTables t;
  t.RowCount = RowCountOf(*rows);
  t.Planned.assign(t.RowCount + 1, {});
  t.Measured.assign(t.RowCount + 1, {});
  bool measured = false;
  for (int i = 2; i <= t.RowCount; ++i) {
    const Row& r = (*rows)[i];
    for (int j = 1; j <= 8; ++j) t.Planned[i][j] = Reads(r[j]);
    t.Planned[i][0] = r[8].IsEmpty() ? 3 : 4;
    for (int j = 9; j <= 12; ++j) t.Planned[i][j + 1] = Reads(r[j]);
    t.Measured[i][1] = Reads(r[1]);
    for (int j = 2; j <= 5; ++j) {
      t.Measured[i][j] = Reads(r[j + 11]);
      measured = measured || t.Measured[i][j] != 0;
    }
  }
  const int kind = measured ? MeasuredWorkbook : PlannedWorkbook;
  WorkbookTables texts = TextTables(*rows);
  return DrawWorkbookTables(s, kind, t, [&] {
    std::string error;
    WriteBackWorkbook(path, texts, kind, s.Units, error);
  });
}

std::string WriteBackWorkbook(const std::string& path, WorkbookTables& t, int runKind, const UnitAndDecimals& u,
                              std::string& error) {
  namespace fs = std::filesystem;
  UseProgramTemp();
  const std::string source = pathutil::Resolve(path);
  spreadsheet::Application app;
  spreadsheet::Workbook* book = nullptr;
  try {
    book = &app.WorkbooksOpen(source);
  } catch (const spreadsheet::Refused& refused) {
    error = refused.what();
    return {};
  }
  // The copy is named after the source; the hand-over takes a new file, so
  // it never takes the place of the source or of an earlier copy.
  book->SetName(fs::path(source).stem().string());
  const bool planned = runKind == PlannedWorkbook;
  // The sheet of that name behind the input sheet, else a new one at the end.
  auto sheetNamed = [&](const char* name) -> spreadsheet::Worksheet& {
    spreadsheet::Worksheet* found = book->FindSheet(name);
    if (found && found->Index() > 1) return *found;
    return book->AddSheet(&book->Sheets(book->SheetCount()));
  };
  spreadsheet::Worksheet& formulas = sheetNamed("算式表");
  spreadsheet::AttemptLogged("development write-back, formula sheet", [&] {
    formulas.Activate();
    ExcelBas::ClearUsedRange(book, formulas);
    planned ? WritePlannedFormulaSheet(formulas, t, u) : WriteMeasuredFormulaSheet(formulas, t, u);
    PrintOnePageWide(formulas);
  });
  spreadsheet::Worksheet& areas = sheetNamed("求積表");
  spreadsheet::AttemptLogged("development write-back, area sheet", [&] {
    areas.Activate();
    ExcelBas::ClearUsedRange(book, areas);
    planned ? WritePlannedAreaSheet(areas, t, u) : WriteMeasuredAreaSheet(areas, t, u);
    PrintOnePageWide(areas);
  });
  app.SetVisible(true);
  const auto written = app.Release(error);
  return written.empty() ? std::string() : written.front();
}

}  // namespace Helon
}  // namespace Tessaly
