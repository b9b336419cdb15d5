// The as-built report's driver: the template, one worksheet per filled
// sheet, the sketches and the builders in their fixed order.
#include "tessaly/asbuilt/report_driver.h"

#include <QString>

#include <algorithm>
#include <array>

#include "common/app_path.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "spreadsheet/excel_bas.h"
#include "spreadsheet/refusal_log.h"
#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/report_form01_02.h"
#include "tessaly/asbuilt/report_form03.h"
#include "tessaly/asbuilt/report_form04_05.h"
#include "tessaly/asbuilt/report_helpers.h"
#include "tessaly/asbuilt/sketch_recording.h"

namespace Tessaly {
namespace Dekigata {
namespace {

const QString kTitle = QString::fromUtf8("ｴｸｾﾙ出力");
const char* const kNoFirstSpec = "は1行目の規格名がないため、測定値は出力されません。";

void Warn(const char* message, const std::string& detail) {
  platform::MsgBox(QString::fromUtf8(message) + "\n" + QString::fromStdString(detail),
                   platform::mb::Exclamation | platform::mb::SetForeground, kTitle);
}

// A refused step costs only itself, logged; the run goes on.
template <class Step>
void Try(Step&& step) {
  spreadsheet::AttemptLogged("as-built report", std::forward<Step>(step));
}

bool HasData(const ReportInput& input, int sheet) {
  for (int row = 1; row <= std::min(input.SpecGridRows - 1, MaxSpecRows); ++row)
    if (!input.Chart.SpecData(sheet, row, 1).empty()) return true;
  return false;
}

// The named stations of each sheet moved up over the unnamed rows between
// them, in order, so that the builders' counts of leading rows see them all.
// Form 03 keeps every station on its own grid row and is left as it is.
ReportInput WithStationsClosedUp(const ReportInput& input) {
  ReportInput out = input;
  if (input.FormIndex == 2) return out;
  const int rows = std::clamp(input.StationGridRows - 1, 0, MaxStationRows);
  for (int s = 0; s < UsedSheets; ++s) {
    int to = 1;
    for (int from = 1; from <= rows; ++from) {
      if (input.Chart.StationData(s, from, 1).empty()) continue;
      for (int c = 1; c < StationColumns; ++c) out.Chart.StationData(s, to, c) = input.Chart.StationData(s, from, c);
      ++to;
    }
    for (; to <= rows; ++to)
      for (int c = 1; c < StationColumns; ++c) out.Chart.StationData(s, to, c).clear();
  }
  return out;
}

bool HasStations(const ReportInput& input, int sheet) {
  return FilledStationCount(input, sheet) > 0;
}

}  // namespace

SketchRecorder ControlSketches() { return {RecordCurrentDrawing, RecordDrawingFile}; }

std::string TemplatePath(const ReportInput& input) { return AppPath + "Templates\\" + input.FormItem + ".xltx"; }

spreadsheet::Workbook* ExportToExcel(const ReportInput& given, spreadsheet::Application& excel,
                                     const SketchRecorder& sketches) {
  const ReportInput input = WithStationsClosedUp(given);
  const int form = input.FormIndex >= 0 && input.FormIndex < FormTypeCount ? input.FormIndex + 1 : 1;
  const std::string path = TemplatePath(input);
  const int calcType = input.DesignMinusMeasured ? 0 : 1;
  if (!pathutil::FileExists(path)) {
    Warn("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙが見つかりません。", path);
    return nullptr;
  }

  // A sheet whose first spec row has no name shows none of its stations:
  // the user hears of it before the workbook is there.
  const int sheetsToCheck = form >= 4 ? 1 : UsedSheets;
  for (int s = 0; s < sheetsToCheck; ++s)
    if (HasData(input, s) && HasStations(input, s) && FilledSpecCount(input, s) == 0)
      platform::MsgBox(QString("Sheet%1").arg(s + 1) + QString::fromUtf8(kNoFirstSpec),
                       platform::mb::Exclamation | platform::mb::SetForeground, kTitle);

  excel.SetVisible(true);
  spreadsheet::Workbook* book = nullptr;
  const spreadsheet::Outcome opened = spreadsheet::Attempt([&] { book = &excel.WorkbooksOpen(pathutil::Resolve(path)); });
  if (!opened || !book) {
    Warn("ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙを開けません。", path);
    return nullptr;
  }

  // First pass: a worksheet per filled sheet. The first filled sheet takes
  // the template's first sheet; each further one a copy of it, made while
  // it is still untouched and placed after the one before, so that a gap
  // among the sheets leaves no worksheet behind.
  const bool workbookForm = form >= 4;
  const int sheets = workbookForm ? 1 : UsedSheets;
  std::array<std::string, UsedSheets + 1> sheetNames;
  std::array<spreadsheet::Worksheet*, UsedSheets + 1> worksheets{};
  Try([&] {
    spreadsheet::Worksheet* first = nullptr;
    Try([&] { first = &book->Sheets(1); });
    if (!first) first = &book->AddSheet();
    first->Activate();
    spreadsheet::Worksheet* last = nullptr;
    for (int i = 1; i <= sheets; ++i) {
      if (!HasData(input, i - 1)) continue;
      Try([&] {
        if (!last) {
          worksheets[size_t(i)] = first;
        } else {
          spreadsheet::Worksheet& copy = first->Copy(last);
          copy.SetName((form == 3 ? "出来形管理" : "管理表") + std::to_string(i));
          worksheets[size_t(i)] = &copy;
        }
        last = worksheets[size_t(i)];
        sheetNames[size_t(i)] = last->Name();
      });
    }
  });

  // Second pass: each sheet's sketch, then its builders.
  ChartScaleMemory scales;
  std::string sketch;
  int sheetOrdinal = 0;
  for (int i = 1; i <= sheets; ++i) {
    spreadsheet::Worksheet* sheet = worksheets[size_t(i)];
    if (!sheet) continue;
    const int s = i - 1;
    switch (input.Chart.SketchMode[size_t(s)]) {
      case 0:
        sketch.clear();
        break;
      case 1:
        // Without an open drawing the sheet has no sketch, not the last one's.
        sketch = input.DrawingOpen && sketches.CurrentDrawing ? sketches.CurrentDrawing() : std::string();
        break;
      case 2:
        sketch = sketches.DrawingFile ? sketches.DrawingFile(input.Chart.SketchFile[size_t(s)]) : std::string();
        break;
      default:
        break;
    }

    const SheetJob job{input, s, calcType, sketch, scales};
    Try([&] {
      sheet->Activate();
      if (form == 1) WriteSheetForm01(*sheet, job);
      if (form == 2) WriteSheetForm02(*sheet, job);
      if (form == 3) WriteSheetForm03(*sheet, job);
      if (workbookForm) {
        Form0405Report report(input, scales, form == 5);
        for (const spreadsheet::Outcome& o :
             WriteForm0405(*book, i16(calcType), sketch.empty() ? 0 : -1, sketch, report))
          spreadsheet::LogRefusal("as-built report, forms 4 and 5", o);
      }
    });
    if (form == 3) {
      Try([&] {
        spreadsheet::Worksheet& summary = book->Sheets("出来形管理総括表");
        summary.Activate();
        ++sheetOrdinal;
        WriteSummaryForm03(summary, job, sheetNames[size_t(i)], sheetOrdinal);
      });
    }
  }

  Try([&] { book->Sheets(1).Activate(); });
  return book;
}

void ExcelReport(const ReportInput& input, const ReportWindow& window) {
  if (window.Hide) window.Hide();
  if (ExcelBas::CloseRunningExcel()) {
    if (window.ShowModeless) window.ShowModeless();
    return;
  }
  spreadsheet::Application excel;
  if (ExportToExcel(input, excel, ControlSketches())) {
    std::string error;
    excel.Release(error);
    if (!error.empty()) Warn("ｴｸｾﾙへ出力できませんでした。", error);
  }
  if (window.Unload) window.Unload();
}

}  // namespace Dekigata
}  // namespace Tessaly
