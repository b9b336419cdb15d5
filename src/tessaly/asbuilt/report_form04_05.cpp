// Forms 04 and 05: the builders run one after another on sheet 1's counts.
#include "tessaly/asbuilt/report_form04_05.h"

namespace Tessaly {
namespace Dekigata {

std::vector<spreadsheet::Outcome> WriteForm0405(spreadsheet::Workbook& book, i16 calcType, i16 pasteSketch,
                                                const std::string& sketchEmf, Form0405Report& r) {
  const int s = FilledSpecCount(r.In, 0), n = FilledStationCount(r.In, 0);
  using spreadsheet::Attempt;
  // A braced list is evaluated from left to right, so the written order is the running order;
  // arguments of an ordinary function call would give no such guarantee. All steps share the one
  // r, so the names and formats set by an earlier step reach the later ones.
  return {
      Attempt([&] { PlaceSketch(book, pasteSketch, sketchEmf); }),
      Attempt([&] { SetUpSheets(book, n, r); }),
      Attempt([&] { WriteResultLists(book, calcType, s, n, r); }),
      Attempt([&] { WriteResultSummary(book, s, n, r); }),
      Attempt([&] { WriteCapabilityCharts(book, n, r); }),
      Attempt([&] { WriteControlCharts(book, s, n, r); }),
      Attempt([&] { WriteFrequencyTables(book, s, n, r); }),
  };
}

}  // namespace Dekigata
}  // namespace Tessaly
