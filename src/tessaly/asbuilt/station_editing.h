// The station editor's rules on the chart: what the boxes hold when a row
// is picked, the key filter, the limit test and commit of a value with its
// difference, the move after Enter, and what the grid and the difference
// label show.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tessaly/asbuilt/chart_data.h"

namespace Tessaly {
namespace Dekigata {

// The three editor boxes and the difference label of one station and spec.
struct StationBoxes {
  std::string Station, Design, Measured, Gap;
};

// The state the editor works in; the window keeps it and tells it what
// the user did.
struct StationEditor {
  ChartData* Data = nullptr;
  int Sheet = 0;
  std::string DigitFormat;
  bool MeasuredMinusDesign = false;

  // Row r, spec k: the boxes take the stored texts, so that leaving a box
  // stores what it held; only the difference label shows the digit format.
  StationBoxes Boxes(int row, int spec) const;
  // What a station grid cell shows of a stored text.
  std::string Shown(int row, int column) const;
  // An empty design box of a named station r above row 1 offers the design
  // value of the row above, as stored.
  std::string ProposedDesign(int row, int spec, std::string_view designBox) const;

  struct Commit {
    bool Refused = false;
    std::string Message;     // the refusal's text
    std::string Stored;      // the value as the arrays keep it
    std::string Difference;  // stored difference
  };
  // Leaving the design (or measured) box of row r, spec k with the texts of
  // both boxes: a value below its 規格's lower limit is refused; otherwise
  // the value and the difference of the two boxes are stored.
  Commit LeaveValue(int row, int spec, bool measured, std::string_view designBox, std::string_view measuredBox,
                    std::string_view lowerLimit);
  // The station box left with Enter stores its name; without Enter only an
  // emptied one is. True when something was stored.
  bool LeaveStation(int row, std::string_view name, bool enter);

  // Where Enter in the measured box of row r, spec k (1 to lastSpec) goes.
  enum class Next { TabStrip, StationBox, NextSpec, Stay };
  struct Move {
    Next To = Next::Stay;
    int Row = 0, Spec = 0;  // the row and spec that become current
    bool ScrollBack = false;  // the grid shows spec 1 again
  };
  Move AfterMeasured(int row, int spec, int lastSpec, int lastRow,
                     const std::array<std::string, SpecRowSlots>& headerNames) const;

  // The difference label's text of row r, spec k.
  std::string GapText(int row, int spec) const;
  // A changed calculation method over stationRows rows and specRows specs of
  // every sheet.
  void Recalculate(int stationRows, int specRows);
};

// The text a typed character meets in a box: the box's text without the
// selected part that the character replaces.
std::string TextOutsideSelection(std::string_view text, int selectionStart, int selectionLength);

}  // namespace Dekigata
}  // namespace Tessaly
