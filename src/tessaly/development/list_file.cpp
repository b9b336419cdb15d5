/*
 * Turns the figure grids into the bytes of the list file and back, and keeps that file on disk.
 * Encoding writes the figure count, then for each figure its planned cells followed by four
 * measured cells. Nothing in the file marks where a figure starts, so decoding takes the values
 * strictly in that order with one running index; a change of order or column count on one side
 * must be made on the other too.
 */
#include "tessaly/development/list_file.h"

#include <QString>

#include "common/app_path.h"
#include "common/calsub.h"
#include "common/cp932.h"
#include "common/path_util.h"
#include "platform/message_box.h"
#include "platform/settings.h"

namespace Tessaly {
namespace Helon {

namespace {

std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// The number line: a blank for the sign of a positive number, the digits,
// one trailing blank.
std::string NumberLine(int n) { return (n < 0 ? "-" + std::to_string(-n) : " " + std::to_string(n)) + " "; }

// The values of the file in order: one a line, a comma splitting a line
// into two as the reader of the system does.
std::vector<std::string> Values(std::string_view utf8) {
  std::vector<std::string> values;
  std::size_t start = 0;
  // A final line break opens no further value, while an empty line inside counts as one: "a", an
  // empty line and "b" give three values.
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t from = 0;
    while (true) {
      const std::size_t comma = line.find(',', from);
      values.push_back(Trim(line.substr(from, comma == std::string_view::npos ? line.size() - from : comma - from)));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    start = end + 1;
  }
  return values;
}

std::string ListPath() { return AppPath + ListFileName; }

}  // namespace

std::string EncodeFigureList(const FigureGrids& grids) {
  const int n = ToInt16(CellNumber(grids.MaxNoText));
  std::string out = NumberLine(n) + "\r\n";
  for (int f = 1; f <= n; ++f) {
    for (int c = 1; c <= DataColumns; ++c) out += grids.PlannedCell(f, c) + "\r\n";
    // Figure f owns the odd measured row 2 * f - 1, so figure 3 is taken from row 5.
    for (int c = 1; c <= 4; ++c) out += grids.MeasuredCell(2 * f - 1, c) + "\r\n";
  }
  return cp932::FromUtf8(out);
}

void DecodeFigureList(std::string_view bytes, FigureGrids& grids) {
  const std::vector<std::string> v = Values(cp932::ToUtf8(bytes));
  if (v.empty()) return;
  std::size_t next = 0;
  // Once the values run out this leaves its argument alone and answers false; the decoding then
  // stops and keeps the cells set so far.
  auto read = [&](std::string& value) {
    if (next >= v.size()) return false;
    value = v[next++];
    return true;
  };
  std::string value;
  read(value);
  // A count beyond the grids (or the tool's limit) reads only the rows there are.
  int n = ToInt16(CellNumber(value));
  if (n > grids.FigureCount()) n = grids.FigureCount();
  for (int f = 1; f <= n; ++f) {
    if (!read(value)) return;
    int c = 2;
    if (CellNumber(value) != 0) {
      grids.SetPlannedCell(f, 1, value);
    } else {
      // A value that reads as 0 without being empty, such as a word, is replaced by the label,
      // whatever its wording was.
      grids.SetPlannedCell(f, 1, value.empty() ? "" : KnownPointLabel);
      if (!read(value)) return;
      grids.SetPlannedCell(f, 2, value.empty() ? "" : KnownPointLabel);
      c = 3;
    }
    for (; c <= DataColumns; ++c) {
      if (!read(value)) return;
      // An empty value leaves the cell as the grid held it, unlike the two label columns above,
      // which an empty value clears.
      if (!value.empty()) grids.SetPlannedCell(f, c, value);
    }
    for (int m = 1; m <= 4; ++m) {
      if (!read(value)) return;
      if (!value.empty()) grids.SetMeasuredCell(2 * f - 1, m, value);
    }
  }
}

void LoadFigureList(FigureGrids& grids) {
  const auto bytes = pathutil::ReadWholeFile(ListPath());
  if (!bytes || bytes->empty()) return;
  DecodeFigureList(*bytes, grids);
}

bool SaveFigureList(const FigureGrids& grids) {
  // Stored before the file is written, so the setting is kept even when the write fails.
  platform::SaveSetting("Helon", "maxRow", QString::fromStdString(grids.MaxNoText));
  return pathutil::WriteFileAtomic(ListPath(), EncodeFigureList(grids));
}

bool SaveFigureListOrReport(const FigureGrids& grids) {
  if (SaveFigureList(grids)) return true;
  platform::MsgBox(QString::fromUtf8(ListFileWriteError),
                   platform::mb::OKOnly | platform::mb::Exclamation | platform::mb::SetForeground,
                   QStringLiteral("ﾍﾛﾝ作図"));
  return false;
}

}  // namespace Helon
}  // namespace Tessaly
