// The as-built report: the chart's sheets written into a workbook made from
// the form type's template, then shown to the user.
#pragma once

#include <functional>
#include <string>

#include "spreadsheet/application.h"
#include "tessaly/asbuilt/report_input.h"

namespace Tessaly {
namespace Dekigata {

// Where the sketches come from: the open drawing and a drawing file, each
// as metafile bytes (empty: nothing recorded).
struct SketchRecorder {
  std::function<std::string()> CurrentDrawing;
  std::function<std::string(const std::string& path)> DrawingFile;
};

// The metafile control's recordings.
SketchRecorder ControlSketches();

// The template of the form type: AppPath & "Templates\" & its item & ".xltx".
std::string TemplatePath(const ReportInput& input);

// The run in the session: the workbook made from the template with one
// worksheet per filled sheet, each written by its form's builder; null
// when the template is missing or unreadable (the user has been told).
spreadsheet::Workbook* ExportToExcel(const ReportInput& input, spreadsheet::Application& excel,
                                     const SketchRecorder& sketches);

// Behind the chart window's "ｴｸｾﾙ出力" button: the window hidden, the run,
// the workbook handed to the user, the window unloaded.
void ExcelReport(const ReportInput& input, const ReportWindow& window);

}  // namespace Dekigata
}  // namespace Tessaly
