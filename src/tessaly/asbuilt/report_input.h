// What the as-built report reads of the chart window, taken as one snapshot
// when the user asks for the report, and what it asks of the window back.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

inline constexpr int TitleRows = 6;

// One title row of the title block; row 0's value is the free text box,
// rows 1-5 take theirs from the value combos.
struct TitleRow {
  bool Printed = false;
  std::string Label;
  std::string Value;
};

struct ReportInput {
  ChartData Chart;                   // specs, stations, sketch choices and files
  std::string DigitFormat = "0.00";  // "0", "0.0", "0.00" or "0.000"
  int FormIndex = 0;                 // the form type list's index, 0-4
  std::string FormItem;              // its text, "ﾌｫｰﾑ01" ...
  bool DesignMinusMeasured = true;   // the first calculation option
  std::string Heading;               // the report heading
  std::array<TitleRow, TitleRows> Titles;
  int SpecGridRows = 6;              // heading row plus spec rows of the current sheet
  int StationGridRows = 15;          // heading row plus station rows of the current sheet
  bool DrawingOpen = false;          // a drawing is open in the editor
};

// The window around the report's run; any of them may be left empty.
struct ReportWindow {
  std::function<void()> Hide;
  std::function<void()> ShowModeless;
  std::function<void()> Unload;
};

}  // namespace Dekigata
}  // namespace Tessaly
