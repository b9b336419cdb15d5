// The largest form 05 report (300 stations, five specs: 69 sheets) built
// from the generated template and saved, timed beside openpyxl writing the
// same cells and number formats (report_form05_bench.py); prints both and
// their ratio. report_form05_bench [TEMPLATE]
#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
using namespace Dekigata;

namespace {

// Times how long the report takes to be built from its template and saved, and compares that with
// a Python script given the same cells. LargestInput makes the data once, and main opens, fills
// and saves a new workbook in each run and averages the times. DumpCells writes the first run's
// cells to a temporary file, which is the script's only argument. The script prints its own time,
// and main turns the two into a ratio.
constexpr int kStations = 300, kRuns = 3;

ReportInput LargestInput() {
  ReportInput in;
  in.FormIndex = 4;
  in.FormItem = "ﾌｫｰﾑ05";
  in.DigitFormat = "0.0";
  // Both grid sizes are one more than the last row filled below, since the rows are numbered from
  // 1.
  in.SpecGridRows = 6;
  in.StationGridRows = kStations + 1;
  for (int t = 2; t <= 4; ++t) in.Titles[size_t(t)] = {true, "", "表題" + std::to_string(t)};
  for (int k = 1; k <= 5; ++k) {
    in.Chart.SpecData(0, k, 1) = "規格" + std::to_string(k);
    // Columns 1 to 4 take the name, the upper limit, the lower limit and the unit; spec 3 gets 15
    // and -15.
    in.Chart.SpecData(0, k, 2) = std::to_string(5 * k);
    in.Chart.SpecData(0, k, 3) = "-" + std::to_string(5 * k);
    in.Chart.SpecData(0, k, 4) = "mm";
  }
  for (int j = 1; j <= kStations; ++j) {
    in.Chart.StationData(0, j, 1) = "No." + std::to_string(j);
    for (int k = 1; k <= 5; ++k) {
      // The deviation runs from -4 to 4, inside the narrowest limits of 5 and -5. Station 5 with
      // spec 2 gives 200 + 1 - 4 = 197, and 3 in the difference column.
      const int measured = 100 * k + (j * k) % 9 - 4;
      in.Chart.StationData(0, j, DesignColumn(k)) = std::to_string(100 * k);
      in.Chart.StationData(0, j, MeasuredColumn(k)) = std::to_string(measured);
      in.Chart.StationData(0, j, DifferenceColumn(k)) = std::to_string(100 * k - measured);
    }
  }
  return in;
}

// Every cell of the workbook, one a line: sheet, row, column, kind (f
// formula, n number, s text), number format, content.
void DumpCells(spreadsheet::Workbook& book, const std::string& path) {
  std::ofstream out(path);
  for (int i = 1; i <= book.SheetCount(); ++i) {
    spreadsheet::Worksheet& sheet = book.Sheets(i);
    for (const auto& row : sheet.RowMap())
      for (const auto& entry : row.second.cells) {
        const spreadsheet::Cell& cell = entry.second;
        // A cell that is blank gets no line, so the script is not given it to write.
        if (cell.IsBlank()) continue;
        // The formula is tested first, so a cell with both a formula and a value goes out as its
        // formula.
        const char kind = !cell.formula.empty() ? 'f' : cell.value.IsNumber() ? 'n' : 's';
        const std::string content = kind == 'f'   ? "=" + cell.formula
                                    : kind == 'n' ? spreadsheet::NumberText(cell.value.number)
                                                  : spreadsheet::ValueText(cell.value);
        out << sheet.Name() << '\t' << row.first << '\t' << entry.first << '\t' << kind << '\t'
            << book.CellStyles().NumberFormat(cell.style) << '\t' << content << '\n';
      }
  }
}

}  // namespace
}  // namespace Tessaly

int main(int argc, char** argv) {
  using namespace Tessaly;
  // QProcess is used further down with blocking waits, so the application object is enough and no
  // event loop is started.
  QCoreApplication app(argc, argv);
  const std::string templatePath = argc > 1 ? argv[1] : QUENDRA_FORM05_TEMPLATE;
  const auto folder = std::filesystem::temp_directory_path();
  const std::string saved = (folder / "quendra_form05_bench.xlsx").string();
  const std::string cells = (folder / "quendra_form05_bench.tsv").string();
  const ReportInput in = LargestInput();

  double total = 0;
  int sheets = 0;
  for (int run = 0; run < kRuns; ++run) {
    // The timed span covers opening the template, filling it and saving; the input is ready before
    // it.
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    auto book = spreadsheet::Workbook::Open(templatePath, error);
    if (!book) {
      std::fprintf(stderr, "%s: %s\n", templatePath.c_str(), error.c_str());
      return 1;
    }
    // New for each run, so that no run starts with what an earlier one left in it.
    ChartScaleMemory scales;
    Form0405Report report(in, scales, true);
    // A failed step is reported but does not end the run, and its time still counts, so a result
    // with such messages is not a full report's time.
    for (const spreadsheet::Outcome& o : WriteForm0405(*book, 0, 0, {}, report))
      if (!o) std::fprintf(stderr, "a step failed: %s\n", o.error.c_str());
    if (!book->Save(saved, error)) {
      std::fprintf(stderr, "%s: %s\n", saved.c_str(), error.c_str());
      return 1;
    }
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sheets = book->SheetCount();
    // Comes after the clock is read, so the dump is not timed. One dump is enough, as each run
    // starts from the same input and template.
    if (run == 0) DumpCells(*book, cells);
  }
  const double ours = total / kRuns;

  QProcess python;
  python.start("/usr/bin/python3", {QUENDRA_FORM05_SCRIPT, QString::fromStdString(cells)});
  // The limit is 600000 ms, ten minutes. waitForFinished also returns false when the interpreter
  // can't be started, so that ends here too.
  if (!python.waitForFinished(600000) || python.exitCode() != 0) {
    std::fprintf(stderr, "openpyxl: %s\n", python.readAllStandardError().constData());
    return 1;
  }
  const double theirs = python.readAllStandardOutput().trimmed().toDouble();
  std::printf("form 05, %d stations, %d sheets: built and saved in %.0f ms\n", kStations, sheets, ours);
  std::printf("openpyxl writing the same cells: %.0f ms\n", theirs);
  // Below 1 means this program was faster: 500 ms against 2000 ms prints 0.25.
  std::printf("ratio (ours / openpyxl): %.2f  x_openpyxl=%.2f\n", ours / theirs, ours / theirs);
  // The files can go only now, since the script reads the cells while it runs.
  std::filesystem::remove(saved);
  std::filesystem::remove(cells);
  return 0;
}
