// Forms 04 and 05: one frequency table per named spec, a grid of evenly
// spaced values over one spec's differences with a count beside each, and
// the count axis of the table's chart.
#include <cmath>

#include "common/calsub.h"
#include "spreadsheet/chart.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

using namespace spreadsheet;

namespace {

constexpr int ColB = 66, ColD = 68, ColV = 86;

std::string Letters(int code) {
  const std::string one = CellName(code, 1);
  return one.substr(0, one.size() - 1);
}

// The finest measuring step of one spec's non-zero differences.
float BaseStep(const Form0405Report& r, int k, int n) {
  float w = 999999;
  for (int j = 1; j <= n && !r.Station(j, 1).empty(); ++j) {
    const float v = std::fabs(float(CalSub::LeadingNumber(r.Station(j, DifferenceColumn(k)))));
    if (v == 0) continue;
    const double s = MeasurementStep(v);
    if (s != 0 && s < w) w = float(s);
  }
  if (w == 999999) w = r.Scales.ChartMax[size_t(k)] > 0 ? r.Scales.ChartMax[size_t(k)] / 10 : 1;
  return w;
}

float ShownNumber(const Value& v) {
  if (v.IsNumber()) return float(v.number);
  return float(CalSub::LeadingNumber(ValueText(v)));
}

float CountUnit(double largest) {
  if (largest <= 20) return 1;
  if (largest <= 50) return 2;
  if (largest <= 100) return 5;
  if (largest <= 210) return 10;
  return 20;
}

}  // namespace

FrequencyGrid ChooseFrequencyGrid(float baseStep, float hi, float lo, int spans, bool zeroOnOddRow) {
  enum { Centred, Ending, Beginning } anchor = Centred;
  float w = baseStep, c = w, start = 0;
  const float half = float(spans) / 2;
  // c grows tenfold with every pass, so G × c soon covers hi − lo.
  for (bool chosen = false; !chosen; w *= 10) {
    for (float factor : {1.0f, 2.0f, 5.0f}) {
      c = w * factor;
      const float s = half * c;
      if (-s <= lo && s >= hi) {
        start = -s;
        anchor = Centred;
      } else if (float(spans) * c >= hi - lo) {
        anchor = hi > s ? Ending : Beginning;
        start = anchor == Ending ? hi - float(spans) * c : lo;
      } else {
        continue;
      }
      chosen = true;
      break;
    }
  }
  double first = start;
  if (zeroOnOddRow && anchor != Centred) {
    // A grid that holds zero shows it on an odd row.
    const double a = anchor == Ending ? c : -c;
    double x = first;
    for (int i = 1; i <= spans + 1; ++i, x += c) {
      if (CalSub::RoundDecimal(x, 4) != 0) continue;
      if (i % 2 == 0) first += a;
      break;
    }
  }
  return {first, double(c)};
}

void WriteFrequencyTables(Workbook& book, int specCount, int stationCount, Form0405Report& r) {
  const int n = stationCount;
  const int spans = r.Form05 ? 28 : 20;
  const int firstRow = r.Form05 ? 1 : 7;
  int x = r.FirstSheetWith(5, "工度数表");
  for (int k = 1; k <= specCount; ++k) {
    const float w = BaseStep(r, k, n);
    Worksheet& summary = book.Sheets(SummarySheet);
    const int diff = ColD + 3 * (k - 1);
    const float hi = ShownNumber(summary.GetRange(CellName(diff, 11)).GetValue());
    const float lo = ShownNumber(summary.GetRange(CellName(diff, 12)).GetValue());
    const FrequencyGrid grid = ChooseFrequencyGrid(w, hi, lo, spans, r.Form05);

    Worksheet& sheet = book.Sheets(r.SheetName(x++));
    sheet.Activate();
    sheet.GetRange("A5").SetValue(IfBlankFormula(ColB + 3 * (k - 1), 6, r.SheetName(1)));
    const std::string lastRow = std::to_string(firstRow + spans);
    sheet.GetRange("V" + std::to_string(firstRow) + ":V" + lastRow).SetNumberFormat(r.ReportNumberFormats[3]);
    std::string range;
    if (n > 20) {
      const std::string l = Letters(ColV + 3 * (k - 1));
      const int top = r.Form05 ? 3 : 4;
      range = std::string(SummarySheet) + "!$" + l + "$" + std::to_string(top) + ":$" + l + "$" + std::to_string(n + top - 1);
    } else {
      const std::string l = Letters(diff);
      range = QuotedSheet(r.SheetName(1)) + "!$" + l + "$9:$" + l + "$31";
    }
    // Class i counts from its point less half a spacing up to, not
    // including, its point plus half: decimals land in the class they are
    // nearest to, and each value in one class only. The bounds sit a
    // thousandth of the spacing low, so that a difference computed in
    // binary (10.3 − 10.1) that falls a few units of the 15th digit short
    // of a bound is still counted with its decimal value.
    const double spacing = CalSub::RoundDecimal(grid.Spacing, 4);
    const auto bound = [&](double point) {
      return CalSub::GeneralText(CalSub::RoundDecimal(point - spacing / 2 - spacing / 1000, 9) + 0.0);
    };
    double start = CalSub::RoundDecimal(grid.Start, 4);
    double largest = 0;
    for (int i = 1; i <= spans + 1; ++i) {
      const int y = firstRow + i - 1;
      const double next = CalSub::RoundDecimal(start + grid.Spacing, 4);
      sheet.GetRange("V" + std::to_string(y)).SetValue(CalSub::GeneralText(start + 0.0));
      Range count = sheet.GetRange("W" + std::to_string(y));
      count.SetValue("=COUNTIF(" + range + ",\">=" + bound(start) + "\")-COUNTIF(" + range + ",\">=" + bound(next) + "\")");
      const Value shown = count.GetValue();
      if (shown.IsNumber() && shown.number > largest) largest = shown.number;
      start = next;
    }
    const bool many = r.Form05 ? largest >= 12 : largest > 15;
    if (many) {
      Axis axis = sheet.ChartObjects(1).GetChart().Axes(xl::Value);
      axis.SetMaximumScaleIsAuto(true);
      axis.SetMajorUnit(CountUnit(largest));
      axis.SetMinimumScale(0);
    }
    sheet.GetRange("A1").Select();
  }
}

}  // namespace Dekigata
}  // namespace Tessaly
