// The report builders' shared routines.
#include "tessaly/asbuilt/report_helpers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/calsub.h"
#include "common/cp932.h"
#include "spreadsheet/chart.h"
#include "spreadsheet/refused.h"

namespace Tessaly {
namespace Dekigata {
namespace {

// Axis values are sums of decimal steps; a quotient a hair off a whole
// number still is one.
bool IsWhole(double x) { return std::fabs(x - std::round(x)) <= 1e-9 * std::max(1.0, std::fabs(x)); }

// The UTF-8 characters of a text, each as its own piece.
template <class Fn>
void ForEachCharacter(std::string_view text, Fn fn) {
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    // The lead byte tells how many bytes the character has. Any byte below 0xC0, a stray
    // continuation byte included, counts as one piece.
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    // A text cut off in the middle of a character yields a shorter last piece and is not read past
    // its end.
    n = std::min(n, text.size() - i);
    fn(text.substr(i, n));
    i += n;
  }
}

int CharacterCount(std::string_view text) {
  int count = 0;
  ForEachCharacter(text, [&](std::string_view) { ++count; });
  return count;
}

i16 LeadingFilled(int gridRows, int limit, const std::function<const std::string&(int)>& name) {
  // gridRows counts row 0 as well, so a grid of 6 rows has entries in rows 1-5 at most.
  const int rows = std::min(gridRows - 1, limit);
  // Counting stops at the first empty name: with rows 1, 2 and 4 filled the result is 2.
  for (int row = 1; row <= rows; ++row)
    if (name(row).empty()) return i16(row - 1);
  // A grid with no rows would give -1 here and counts as none.
  return i16(std::max(rows, 0));
}

}  // namespace

std::string CellName(int columnCode, int row) {
  std::string name;
  if (columnCode <= 'Z') {
    name = char(columnCode);
  } else {
    name = "A";
    // Codes run on past Z, 90: 91 becomes AA and 98 becomes AH. The scheme holds up to 116, AZ.
    name += char(columnCode - 26);
  }
  return name + std::to_string(row);
}

std::string QuotedSheet(std::string_view sheetName) {
  std::string quoted = "'";
  for (char ch : sheetName) {
    // Inside a quoted sheet name an apostrophe has to be doubled, or it would end the name.
    if (ch == '\'') quoted += '\'';
    quoted += ch;
  }
  return quoted + "'";
}

std::string IfBlankFormula(int columnCode, int row, std::string_view sheetName) {
  // The column is written as one character, so unlike CellName this takes codes only up to Z. The
  // blank test is needed because a plain reference to an empty cell shows 0.
  const std::string ref = QuotedSheet(sheetName) + "!$" + char(columnCode) + "$" + std::to_string(row);
  return "=IF(" + ref + "=\"\",\"\"," + ref + ")";
}

i16 FilledSpecCount(const ReportInput& input, int sheet) {
  return LeadingFilled(input.SpecGridRows, MaxSpecRows,
                       [&](int row) -> const std::string& { return input.Chart.SpecData(sheet, row, 1); });
}

i16 FilledStationCount(const ReportInput& input, int sheet) {
  return LeadingFilled(input.StationGridRows, MaxStationRows,
                       [&](int row) -> const std::string& { return input.Chart.StationData(sheet, row, 1); });
}

std::string Statistic(std::string_view function, std::string_view cells) {
  const std::string call = std::string(function) + "(" + std::string(cells) + ")";
  if (function != "MODE") return call;
  // MODE gives an error when no value occurs twice, and the cell then shows "-". The text has no
  // equals sign, so callers can nest it in a larger formula.
  return "IF(ISERROR(" + call + "),\"-\"," + call + ")";
}

double MeasurementStep(double value) {
  // Rounding to four places keeps binary remainders out of the digits, and makes 0.0001 the finest
  // step that can be found.
  const std::string text = CalSub::GeneralText(CalSub::RoundDecimal(value, 4));
  double step = 0;
  const size_t point = text.find('.');
  if (point != std::string::npos) {
    for (size_t k = 1; point + k < text.size(); ++k) {
      const char ch = text[point + k];
      // Each non-zero digit overwrites the step, so the last one decides: 0.25 gives first 0.1,
      // then 0.01.
      if (ch >= '1' && ch <= '9') step = 1 / std::pow(10.0, double(k));
    }
  } else {
    const size_t n = text.size();
    for (size_t i = 1; i <= n; ++i) {
      const char ch = text[i - 1];
      // Without decimals the trailing zeros are passed over: 120 gives 10. Zero has no such digit
      // and gives 0, which callers have to expect.
      if (ch >= '1' && ch <= '9') step = std::pow(10.0, double(n - i));
    }
  }
  return CalSub::RoundDecimal(step, 4);
}

i16 StationNameWidth(const ChartData& data, int firstRow, int lastRow, int rowLimit) {
  const std::string* widest = nullptr;
  // Starting at -1 lets even an empty name be chosen, with width 0. No row in the range leaves
  // widest null, which also gives 0.
  int most = -1;
  const int last = std::min({lastRow, rowLimit, MaxStationRows});
  for (int row = std::max(firstRow, 1); row <= last; ++row) {
    const std::string& name = data.StationData(0, row, 1);
    const int count = CharacterCount(name);
    // Names are compared by their number of characters, and the first one wins a tie. Only the
    // chosen name is then measured.
    if (count > most) {
      most = count;
      widest = &name;
    }
  }
  if (!widest) return 0;
  int width = 0;
  // A character of two or more bytes in CP932 takes two half-width units, so "東A" has width 3.
  ForEachCharacter(*widest, [&](std::string_view ch) { width += cp932::ByteLength(ch) >= 2 ? 2 : 1; });
  return i16(width);
}

std::string ToleranceText(std::string_view upper, std::string_view lower) {
  const double u = CalSub::LeadingNumber(upper), l = CalSub::LeadingNumber(lower);
  // Limits that mirror each other shrink to one number: 0.05 and -0.05 give ±0.05. Both must be
  // filled, or a lone 0 would pass as symmetric.
  if (!upper.empty() && !lower.empty() && u + l == 0) return "±" + CalSub::GeneralText(std::fabs(u));
  // The apostrophe marks the entry as text, so that a leading sign does not start a formula. With
  // both limits empty it is all that is returned.
  std::string text = "'";
  if (!upper.empty()) text += std::string(u > 0 ? "+" : "") + std::string(upper) + "  ";
  if (!lower.empty()) text += std::string(l > 0 ? "+" : "") + std::string(lower);
  return text;
}

spreadsheet::Shape PasteSketchPicture(spreadsheet::Worksheet& sheet, const std::string& emf, int row, int col,
                                      const std::string& name, double left, double top, double width,
                                      bool hideOutline) {
  spreadsheet::Range anchor = sheet.Cells(row, col);
  anchor.ClearContents();
  anchor.Select();
  spreadsheet::Shape picture = sheet.Paste(emf);
  picture.SetName(name);
  if (hideOutline) picture.SetLineVisible(false);
  // The height follows the new width in the picture's own proportions: 400 by 300 placed at width
  // 200 becomes 150 high. A picture without width keeps its height, which avoids a division by
  // zero.
  const double height = picture.Width() > 0 ? picture.Height() * width / picture.Width() : picture.Height();
  picture.Place(left, top, width, height);
  sheet.Cells(1, 1).Select();
  return picture;
}

void SymmetricValueAxis(spreadsheet::ChartObject& chartObject, int chartIndex, ChartScaleMemory& memory) {
  if (chartIndex < 0 || chartIndex >= ChartSlots) throw spreadsheet::Refused("no chart index " + std::to_string(chartIndex));
  const spreadsheet::Chart chart = chartObject.GetChart();  // the axis refers to it
  spreadsheet::Axis axis = chart.Axes(spreadsheet::xl::Value, spreadsheet::xl::Primary);
  // Everything goes back to automatic first; otherwise the limits read below would be those set
  // earlier, not the ones that suit the present data.
  axis.SetMinorUnitIsAuto(true);
  axis.SetMaximumScaleIsAuto(true);
  axis.SetMinimumScaleIsAuto(true);
  axis.SetMajorUnitIsAuto(true);

  // An automatic axis from -0.03 to 0.05 becomes -0.05 to 0.05, which puts zero in the middle.
  const double m = std::max(std::fabs(axis.MaximumScale()), std::fabs(axis.MinimumScale()));
  axis.SetMaximumScale(m);
  axis.SetMinimumScale(-m);

  const double unit = axis.MajorUnit();
  double decade = 1;
  // The comparison is strict, so a unit of 0.02 has the decade 0.01, but a unit of exactly 0.01
  // has 0.001.
  for (double d : {100000.0, 10000.0, 1000.0, 100.0, 10.0, 1.0, 0.1, 0.01, 0.001, 0.0001})
    if (unit > d) {
      decade = d;
      break;
    }
  // Gridlines start at -m, so zero gets a line only if m is a whole number of units.
  if (unit > 0 && !IsWhole(m / unit)) {
    double chosen = 0;
    // The last match wins and gives the finest division. With m = 12 and unit 5, dividing by 2, 3
    // and 4 fits but by 5 does not, so the unit becomes 3. If none fits, the automatic unit stays.
    for (int i = 2; i <= 5; ++i)
      if (IsWhole(m / i / decade)) chosen = m / i;
    if (chosen > 0) axis.SetMajorUnit(chosen);
  }

  const auto maximum = float(axis.MaximumScale()), minimum = float(axis.MinimumScale());
  const auto slot = size_t(chartIndex);
  // The memory only ever widens: a chart with a smaller range changes nothing, and the major unit
  // comes from the chart that last widened the slot.
  if (maximum > memory.ChartMax[slot]) {
    memory.ChartMax[slot] = maximum;
    memory.ChartMajorUnit[slot] = float(axis.MajorUnit());
  }
  if (minimum < memory.ChartMin[slot]) {
    memory.ChartMin[slot] = minimum;
    memory.ChartMajorUnit[slot] = float(axis.MajorUnit());
  }
}

}  // namespace Dekigata
}  // namespace Tessaly
