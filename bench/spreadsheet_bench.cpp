// Writing and reading back a workbook of 50 sheets of 1000 styled cells
// with formulas; spreadsheet_bench.py does the same work with openpyxl.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/spreadsheet/palette.h"
#include "platform/spreadsheet/workbook.h"

using namespace spreadsheet;

namespace {

constexpr int kSheets = 50, kRows = 250;  // 4 columns: 1000 cells a sheet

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
          if (v.IsNumber()) sum += v.number;
        }
    benchmark::DoNotOptimize(sum);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteAndReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
