// The spreadsheet layer's workbook reader: a package opened from a
// temporary file, then every cell's value (formulas computed) and formula,
// then the workbook written back.
// The first byte 0xFF hands the rest over as the whole file; any other
// first byte picks a part of the layer's own small workbook that the rest
// replaces, so the parts' XML is reached past the archive's checksums.
#include <QFile>

#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "spreadsheet/workbook.h"

namespace {

// The parts of the small workbook, in package order.
std::vector<std::string>& PartNames() {
  static std::vector<std::string> names = [] {
    std::string error;
    auto package = spreadsheet::Package::Open(fuzz::SmallWorkbookPath(), error);
    return package ? package->PartNames() : std::vector<std::string>{};
  }();
  return names;
}

void ReadEveryCell(spreadsheet::Workbook& book) {
  for (int s = 1; s <= book.SheetCount(); ++s) {
    spreadsheet::Worksheet& sheet = book.Sheets(s);
    if (!sheet.IsWorksheet()) continue;
    std::vector<std::pair<int, int>> places;
    for (const auto& row : sheet.RowMap())
      for (const auto& cell : row.second.cells) places.emplace_back(row.first, cell.first);
    for (const auto& place : places) {
      spreadsheet::Range r = sheet.Cells(place.first, place.second);
      r.GetValue();
      r.Formula();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || PartNames().empty()) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string path = fuzz::ProgramFolder() + "Temp/In.xlsx", error;
  QFile::remove(QString::fromStdString(path));
  if (data[0] == 0xFF) {
    path = fuzz::WriteFile("Temp/In.xlsx", rest);
  } else {
    auto package = spreadsheet::Package::Open(fuzz::SmallWorkbookPath(), error);
    const std::string& part = PartNames()[data[0] % PartNames().size()];
    package->SetBytes(part, package->ContentType(part), rest);
    if (!package->Save(path, error)) return 0;
  }
  spreadsheet::PackageLimits limits;
  // Well above the inputs scripts/fuzz gives (a few megabytes), so the
  // reader's own size decisions are reached; a zip bomb still stays in memory.
  limits.maxParts = 2000, limits.maxPartBytes = 16 << 20, limits.maxTotalBytes = 64 << 20;
  auto book = spreadsheet::Workbook::Open(path, error, limits);
  if (!book) return 0;
  try {
    ReadEveryCell(*book);
  } catch (const spreadsheet::Refused&) {
  }
  // Written back, whatever was read must make a valid copy.
  book->Save(fuzz::ProgramFolder() + "Temp/Out.xlsx", error);
  return 0;
}
