// Writing and reading back a workbook of 50 sheets of 1000 styled cells
// with formulas; spreadsheet_bench.py does the same work with openpyxl. And
// writing 100,000 cells (station names, numbers in two formats) beside
// openpyxl writing the same ("x_openpyxl").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "spreadsheet/palette.h"
#include "spreadsheet/workbook.h"

using namespace spreadsheet;

namespace {

constexpr int kSheets = 50, kRows = 250;  // 4 columns: 1000 cells a sheet

// The sheets are added before the filling loop, each a copy of the last one; cells written earlier
// would be carried into every copy.
void Fill(Workbook& book) {
  while (book.SheetCount() < kSheets) book.Sheets(book.SheetCount()).Copy();
  for (int i = 1; i <= kSheets; ++i) {
    Worksheet& s = book.Sheets(i);
    s.SetName("測点" + std::to_string(i));
    for (int r = 1; r <= kRows; ++r) {
      s.Cells(r, 1).SetValue(r * 0.5);
      s.Cells(r, 1).SetNumberFormat("0.00");
      s.Cells(r, 2).SetValue(r % 7);
      s.Cells(r, 2).SetFontColorIndex(3);
      // The references are relative to the cell, so one text serves every row. In row 10 this is 5
      // * 3 = 15 and column 4 gives 15 - 10 = 5; in row 7 column 2 is 0, so the product is 0 and
      // column 4 gives an empty text.
      s.Cells(r, 3).SetValue("=RC[-2]*RC[-1]");
      s.Cells(r, 3).GetBorders(xl::EdgeBottom).SetLineStyle(xl::Continuous);
      s.Cells(r, 4).SetValue("=IF(C" + std::to_string(r) + ">10,C" + std::to_string(r) + "-10,\"\")");
      s.Cells(r, 4).SetHorizontalAlignment(xl::HAlignRight);
    }
  }
}

void BM_WriteAndReadBack(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "quendra_spreadsheet_bench.xlsx").string();
  for (auto _ : state) {
    auto book = Workbook::New();
    Fill(*book);
    std::string error;
    if (!book->Save(path, error)) state.SkipWithError(error.c_str());
    auto back = Workbook::Open(path, error);
    if (!back) state.SkipWithError(error.c_str());
    double sum = 0;
    for (int i = 1; i <= back->SheetCount(); ++i)
      for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= 4; ++c) {
          const Value v = back->Sheets(i).Cells(r, c).GetValue();
          // Column 4 is an empty text wherever the product is 10 or less, and such cells add
          // nothing.
          if (v.IsNumber()) sum += v.number;
        }
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond);

constexpr int kCellRows = 25000;  // 4 columns: 100,000 cells

void FillCells(Workbook& book) {
  Worksheet& s = book.Sheets(1);
  for (int r = 1; r <= kCellRows; ++r) {
    // No two rows share a text: row 7 gives No.1+8, row 10 gives No.2+0.
    s.Cells(r, 1).SetValue("No." + std::to_string(r / 5) + "+" + std::to_string(r % 5 * 4));
    s.Cells(r, 2).SetValue(r * 0.25);
    s.Cells(r, 2).SetNumberFormat("0.00");
    s.Cells(r, 3).SetValue(r % 97 - 48);
    s.Cells(r, 3).SetNumberFormat("0");
    s.Cells(r, 4).SetValue(r * 1.5);
  }
}

// Milliseconds openpyxl takes for the same cells, from the script beside.
double OpenpyxlCellsMs() {
  const std::string command = "/usr/bin/python3 " QUENDRA_SPREADSHEET_SCRIPT " cells " + std::to_string(kCellRows);
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  double ms = -1;
  if (std::fscanf(p, "%lf", &ms) != 1) ms = -1;
  // pclose waits for the script to end, and a printed time counts only if the exit status is 0.
  // Each failure gives -1, which the caller's test for > 0 catches.
  return ::pclose(p) == 0 ? ms : -1;
}

void BM_Write100000Cells(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "quendra_cells_bench.xlsx").string();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto book = Workbook::New();
    FillCells(*book);
    std::string error;
    if (!book->Save(path, error)) state.SkipWithError(error.c_str());
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  // Called after the timed loop, so the script's run is not counted in our own time.
  const double theirs = OpenpyxlCellsMs();
  state.counters["openpyxl_ms"] = theirs;
  // Our mean time over theirs: 600 ms in 3 iterations against 800 ms gives 0.25, and below 1 we
  // are faster. 0 means the script gave no time.
  state.counters["x_openpyxl"] = theirs > 0 ? total / double(state.iterations()) / theirs : 0;
}
// The fixed count keeps the library from calling the function again to find one, which would start
// the script each time.
BENCHMARK(BM_Write100000Cells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
