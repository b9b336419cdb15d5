// Reports of forms 04 and 05 made from the generated templates: chart data
// of two specs whose differences come out of binary subtraction
// (10.3 − 10.1), run through the seven builders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "spreadsheet/workbook.h"
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace form0405_test {

// Spec 1 "幅 W": design 10.3, measured 10.1 to 10.5 (differences −0.2 to
// 0.2 in steps of 0.1); spec 2 "高さ H": design 50, measured 47 to 53.
inline Dekigata::ReportInput Input(bool form05, int stations, const std::string& digits = "0.0") {
  Dekigata::ReportInput in;
  in.FormIndex = form05 ? 4 : 3;
  in.FormItem = form05 ? "ﾌｫｰﾑ05" : "ﾌｫｰﾑ04";
  in.DigitFormat = digits;
  in.SpecGridRows = form05 ? 6 : 5;
  in.StationGridRows = stations + 1;
  in.Titles[2] = {true, "", "令和8年12月"};
  in.Titles[3] = {true, "", "市道改良工事"};
  Dekigata::ChartData& c = in.Chart;
  c.SpecData(0, 1, 1) = "幅 W";
  c.SpecData(0, 1, 2) = "10";
  c.SpecData(0, 1, 3) = "-5";
  c.SpecData(0, 1, 4) = "cm";
  c.SpecData(0, 2, 1) = "高さ H";
  c.SpecData(0, 2, 2) = "5";
  c.SpecData(0, 2, 3) = "-5";
  c.SpecData(0, 2, 4) = "mm";
  for (int j = 1; j <= stations; ++j) {
    c.StationData(0, j, 1) = "No." + std::to_string(j);
    char measured[16];
    std::snprintf(measured, sizeof measured, "%.1f", 10.3 - 0.1 * (j % 5 - 2));
    c.StationData(0, j, 2) = "10.3";
    c.StationData(0, j, 3) = measured;
    char difference[16];
    std::snprintf(difference, sizeof difference, "%.1f", 0.1 * (j % 5 - 2) + 0.0);
    c.StationData(0, j, 4) = difference;  // as the chart window computed it
    c.StationData(0, j, 5) = "50";
    c.StationData(0, j, 6) = std::to_string(50 + (j * 3) % 7 - 3);
    c.StationData(0, j, 7) = std::to_string(3 - (j * 3) % 7);
  }
  return in;
}

// Spec 1's difference of station j as the sheet computes it, in binary.
inline double Difference1(const Dekigata::ReportInput& in, int j) { return 10.3 - std::stod(in.Chart.StationData(0, j, 3)); }

// One report: the template opened, the builders run.
struct Report {
  Report(bool form05, int stations, const std::string& digits = "0.0")
      : in(Input(form05, stations, digits)), r(in, scales, form05) {}
  bool Run(Dekigata::i16 pasteSketch = 0, const std::string& emf = {}) {
    std::string error;
    const std::string path = std::string(QUENDRA_DIST) + "/Templates/" + in.FormItem + ".xltx";
    book = spreadsheet::Workbook::Open(path, error);
    if (!book) {
      ADD_FAILURE() << path << ": " << error;
      return false;
    }
    bool ok = true;
    for (const spreadsheet::Outcome& o : Dekigata::WriteForm0405(*book, 0, pasteSketch, emf, r)) {
      EXPECT_TRUE(o.ok) << o.error;
      ok = ok && o.ok;
    }
    return ok;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 1; i <= book->SheetCount(); ++i) names.push_back(book->Sheets(i).Name());
    return names;
  }
  std::string Formula(const std::string& sheet, const std::string& cell) { return book->Sheets(sheet).GetRange(cell).Formula(); }
  spreadsheet::Value Shown(const std::string& sheet, const std::string& cell) { return book->Sheets(sheet).GetRange(cell).GetValue(); }

  Dekigata::ReportInput in;
  Dekigata::ChartScaleMemory scales;
  Dekigata::Form0405Report r;
  std::unique_ptr<spreadsheet::Workbook> book;
};

}  // namespace form0405_test
}  // namespace Tessaly
