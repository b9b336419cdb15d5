// The as-built data file: one value a line, the header of the chart, then
// one block a sheet with its sketch choice, specs and stations. Read whole
// into a copy and checked before anything is taken over.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tessaly/asbuilt/chart_data.h"
#include "tessaly/asbuilt/report_input.h"  // TitleRows

namespace Tessaly {
namespace Dekigata {

inline constexpr const char* AutosaveFileName = "temp\\Dekigata.dat";
inline constexpr const char* ChartTitleLine = "出来形管理図";
inline constexpr const char* NotAChartMessage = "このデータは読み込むことができません。";
inline constexpr const char* WrongVersionMessage = "このデータはバージョンが違います、読み込むことができません。";
inline constexpr const char* DataFileBoxTitle = "出来形管理";

// What the file holds besides the arrays.
struct ChartHeader {
  i16 FormIndex = 0;
  std::string Heading;
  std::array<std::string, TitleRows> TitleLabels;
  std::array<std::string, TitleRows> TitleValues;
  bool MeasuredMinusDesign = false;
  std::string DigitFormat;
};

// The counts written: sheets, spec rows (R) and station rows (M).
struct ChartCounts {
  i16 SheetCount = 8;
  i16 SpecRows = 5;
  i16 StationRows = 14;
};

std::string EncodeDataFile(const ChartHeader& header, const ChartData& data, const ChartCounts& counts);

enum class ReadResult { Read, Missing, NotAChart, WrongVersion, Damaged };

// The header and the counts of the last sheet block read.
struct DecodedChart {
  ChartHeader Header;
  ChartCounts Counts;
};

// On Read the blocks' values replace those of data (sheets, rows and
// columns the file has no block for keep theirs); otherwise data is as it was.
ReadResult DecodeDataFile(std::string_view bytes, ChartData& data, DecodedChart& out);

// AppPath + the autosave file.
std::string AutosavePath();

// Writes the autosave file, then the same bytes to target when it is not
// empty; a failure is told in a box and answers false.
bool SaveDataFile(const std::string& target, const ChartHeader& header, const ChartData& data,
                  const ChartCounts& counts);

// Reads a data file: a missing one answers Missing quietly, a refused or
// damaged one is told in a box; on Read the heading and the title rows go to
// the settings (Dekigata/HTitle, Title1_<n>, Title2_<n>).
ReadResult LoadDataFile(const std::string& path, ChartData& data, DecodedChart& out);

}  // namespace Dekigata
}  // namespace Tessaly
