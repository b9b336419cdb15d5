// The values of one as-built chart: specs and stations per sheet, the five
// form types with their counts, and the clearing of rows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tessaly {
namespace Dekigata {

using i16 = std::int16_t;

inline constexpr int SheetSlots = 9;        // sheets 0-8; 8 is never used
inline constexpr int SpecRowSlots = 6;      // rows 0-5; 0 is never used
inline constexpr int SpecColumns = 5;       // 0 unused, name, upper, lower, unit
inline constexpr int StationRowSlots = 301; // rows 0-300; 0 is never used
inline constexpr int StationColumns = 17;   // 0 unused, name, then three per spec
inline constexpr int MaxSpecRows = SpecRowSlots - 1;
inline constexpr int MaxStationRows = StationRowSlots - 1;
inline constexpr int UsedSheets = 8;

// Texts; an empty text is no value.
struct ChartData {
  ChartData();
  std::vector<std::string> Specs;     // SheetSlots x SpecRowSlots x SpecColumns
  std::vector<std::string> Stations;  // SheetSlots x StationRowSlots x StationColumns
  std::array<i16, SheetSlots> SketchMode{};
  std::array<std::string, SheetSlots> SketchFile;

  std::string& SpecData(int sheet, int row, int column);
  const std::string& SpecData(int sheet, int row, int column) const;
  std::string& StationData(int sheet, int row, int column);
  const std::string& StationData(int sheet, int row, int column) const;

  // Rows fromRow on lose their texts; column 0 is left alone.
  void ClearSpecRows(int sheet, int fromRow);
  void ClearStationRows(int sheet, int fromRow);
};

// Station columns of spec k (1-5): design, measured, difference.
constexpr int DesignColumn(int k) { return 3 * k - 1; }
constexpr int MeasuredColumn(int k) { return 3 * k; }
constexpr int DifferenceColumn(int k) { return 3 * k + 1; }

struct FormType {
  const char* Item;
  i16 Sheets;
  i16 SpecRows;
  i16 SetupStationRows;  // 0: the maximum row box decides
  i16 LargestStationRows;
  bool RowControls;      // the maximum row box and its scroll bar
  bool AllTitleRows;     // else title rows 2-4 only
};

inline constexpr int FormTypeCount = 5;
extern const std::array<FormType, FormTypeCount> FormTypes;

// The form type of a list index; an index outside 0-4 gives form 01.
const FormType& FormOf(int index);

// Station rows laid out for a form type: the fixed count, or for forms
// 04/05 the box's whole number held within 1 and the largest count.
i16 SetupStationRows(int formIndex, double maxRowBox);

// The maximum row box on leaving: below 1 becomes 9, above the form's
// largest count becomes that count.
i16 ClampMaxRowEntry(int formIndex, double typed);

}  // namespace Dekigata
}  // namespace Tessaly
