// The 規格 and station editors' rules without a window: a row edited under
// each digit format keeps what was typed, the grid and the label show it
// rounded, refusals store nothing, a sign typed over a selection passes,
// names store on Enter and Enter moves on by spec and row.
#include <gtest/gtest.h>

#include "tessaly/asbuilt/number_rules.h"
#include "tessaly/asbuilt/spec_editing.h"
#include "tessaly/asbuilt/station_editing.h"

namespace Tessaly {
using namespace Dekigata;

TEST(AsBuiltStationEditing, ARowEditedUnderEachDigitFormatKeepsWhatWasTyped) {
  struct Case {
    const char* format;
    const char* design;  // as the grid shows 12.346
    const char* gap;     // as the label shows 0.046
  };
  for (const Case& c : {Case{"", "12", "0"}, Case{"0", "12", "0"}, Case{"0.0", "12.3", "0.0"},
                        Case{"0.00", "12.35", "0.05"}, Case{"0.000", "12.346", "0.046"}}) {
    SCOPED_TRACE(c.format);
    ChartData data;
    StationEditor e{&data, 2, c.format, false};
    data.StationData(2, 1, 1) = "No.1";
    EXPECT_FALSE(e.LeaveValue(1, 2, false, "12.346", "", "10").Refused);
    const StationEditor::Commit m = e.LeaveValue(1, 2, true, "12.346", "12.30", "10");
    EXPECT_EQ(m.Stored, "12.3");
    EXPECT_EQ(m.Difference, "0.046");
    EXPECT_EQ(data.StationData(2, 1, DesignColumn(2)), "12.346");
    EXPECT_EQ(data.StationData(2, 1, MeasuredColumn(2)), "12.3");
    EXPECT_EQ(data.StationData(2, 1, DifferenceColumn(2)), "0.046");

    // Picked again, the boxes hold the stored texts; only the views round.
    const StationBoxes b = e.Boxes(1, 2);
    EXPECT_EQ(b.Station, "No.1");
    EXPECT_EQ(b.Design, "12.346");
    EXPECT_EQ(b.Measured, "12.3");
    EXPECT_EQ(b.Gap, c.gap);
    EXPECT_EQ(e.Shown(1, DesignColumn(2)), c.design);
    // Leaving the box unchanged stores the same value again.
    e.LeaveValue(1, 2, false, b.Design, b.Measured, "10");
    EXPECT_EQ(data.StationData(2, 1, DesignColumn(2)), "12.346");
  }
}

TEST(AsBuiltStationEditing, RefusalsProposalsAndTheMethod) {
  ChartData data;
  StationEditor e{&data, 0, "0.00", false};
  data.StationData(0, 1, 1) = "No.1";
  data.StationData(0, 1, 2) = "12.5";
  data.StationData(0, 1, 3) = "12.25";
  data.StationData(0, 1, 4) = "0.25";

  // Below the lower limit: the message and nothing stored.
  const StationEditor::Commit refused = e.LeaveValue(1, 1, true, "12.5", "9", "10");
  EXPECT_TRUE(refused.Refused);
  EXPECT_EQ(refused.Message, "10以上の数値を入力してください。");
  EXPECT_EQ(data.StationData(0, 1, 3), "12.25");
  // An emptied box stores nothing and empties the difference.
  e.LeaveValue(1, 1, true, "12.5", "", "10");
  EXPECT_EQ(data.StationData(0, 1, 3), "");
  EXPECT_EQ(data.StationData(0, 1, 4), "");
  e.LeaveValue(1, 1, true, "12.5", "12.25", "10");

  // A named row offers the design value above it, as stored; an unnamed one nothing.
  EXPECT_EQ(e.ProposedDesign(2, 1, ""), "");
  data.StationData(0, 2, 1) = "No.2";
  EXPECT_EQ(e.ProposedDesign(2, 1, ""), "12.5");
  EXPECT_EQ(e.ProposedDesign(2, 1, "7"), "7");
  EXPECT_EQ(e.ProposedDesign(1, 1, ""), "");

  e.MeasuredMinusDesign = true;
  e.Recalculate(14, 5);
  EXPECT_EQ(data.StationData(0, 1, 4), "-0.25");
  EXPECT_EQ(e.GapText(1, 1), "-0.25");
  // Rows and specs outside the arrays give nothing and change nothing.
  EXPECT_EQ(e.Boxes(0, 1).Station, "");
  EXPECT_EQ(e.Boxes(301, 1).Design, "");
  EXPECT_EQ(e.GapText(1, 6), "");
}

TEST(AsBuiltStationEditing, ATypedCharacterMeetsTheTextOutsideTheSelection) {
  struct Case {
    const char* text;
    int start, length;
    char typed;
    bool passes;
  };
  for (const Case& c : {Case{"40", 0, 2, '-', true},    // over a proposal
                        Case{"40", -1, 0, '-', false},  // after it
                        Case{"1.5", 1, 1, '.', true},   // the point is replaced
                        Case{"1.5", 2, 1, '.', false},
                        Case{"12", 5, 3, '3', true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumericKeyPasses(TextOutsideSelection(c.text, c.start, c.length), c.typed), c.passes);
  }
}

TEST(AsBuiltStationEditing, NamesStoreOnEnterAndEnterMovesOnBySpecAndRow) {
  ChartData data;
  StationEditor e{&data, 1, "0", false};
  EXPECT_FALSE(e.LeaveStation(2, "No.2", false));  // typed, not entered
  EXPECT_EQ(data.StationData(1, 2, 1), "");
  EXPECT_TRUE(e.LeaveStation(2, "No.2", true));
  EXPECT_EQ(data.StationData(1, 2, 1), "No.2");
  EXPECT_TRUE(e.LeaveStation(2, "", false));  // emptied
  EXPECT_EQ(data.StationData(1, 2, 1), "");

  using N = StationEditor::Next;
  const std::array<std::string, SpecRowSlots> names = {"", "W", "H", "", "L", ""};
  struct Case {
    int row, spec, lastSpec, lastRow;
    N to;
    int nextRow, nextSpec;
    bool scroll;
  };
  for (const Case& c : {Case{3, 1, 5, 9, N::NextSpec, 3, 2, false},    // the next named spec
                        Case{3, 2, 5, 9, N::NextSpec, 3, 4, false},    // spec 3 has no name
                        Case{3, 4, 5, 9, N::StationBox, 4, 1, false},  // none named after it
                        Case{9, 4, 5, 9, N::Stay, 0, 0, false},        // ... on the last row
                        Case{3, 5, 5, 9, N::StationBox, 4, 1, true},   // after the last spec
                        Case{9, 5, 5, 9, N::TabStrip, 0, 0, true}}) {
    SCOPED_TRACE(c.row * 10 + c.spec);
    const StationEditor::Move m = e.AfterMeasured(c.row, c.spec, c.lastSpec, c.lastRow, names);
    EXPECT_EQ(m.To, c.to);
    if (c.to == N::NextSpec || c.to == N::StationBox) {
      EXPECT_EQ(m.Row, c.nextRow);
      EXPECT_EQ(m.Spec, c.nextSpec);
    }
    EXPECT_EQ(m.ScrollBack, c.scroll);
  }
}

TEST(AsBuiltSpecEditing, LimitsAndNamesAsTheBoxesLeaveThem) {
  ChartData data;
  SpecEditor e{&data, 3};
  EXPECT_FALSE(e.LeaveText(1, 1, "幅 W", false));
  EXPECT_TRUE(e.LeaveText(1, 1, "幅 W", true));
  EXPECT_EQ(data.SpecData(3, 1, 1), "幅 W");

  // Left without Enter a limit keeps its text and the grid shows its number.
  SpecEditor::Limit l = e.LeaveLimit(1, 2, "1.50", "", false);
  EXPECT_FALSE(l.Refused);
  EXPECT_EQ(l.Box, "1.50");
  EXPECT_EQ(l.Shown, "1.5");
  EXPECT_EQ(data.SpecData(3, 1, 2), "1.50");
  // With Enter the box takes the number's text.
  l = e.LeaveLimit(1, 2, "1.50", "", true);
  EXPECT_EQ(l.Box, "1.5");
  EXPECT_EQ(data.SpecData(3, 1, 2), "1.5");
  // A lower limit above the upper one is refused and stores nothing.
  l = e.LeaveLimit(1, 3, "1.5", "2", true);
  EXPECT_TRUE(l.Refused);
  EXPECT_EQ(l.Message, "1.5以下の数値を入力してください。");
  EXPECT_EQ(data.SpecData(3, 1, 3), "");
  l = e.LeaveLimit(1, 3, "1.5", "-3", true);
  EXPECT_EQ(data.SpecData(3, 1, 3), "-3");
  // An emptied box empties the value.
  l = e.LeaveLimit(1, 3, "1.5", "", false);
  EXPECT_EQ(l.Shown, "");
  EXPECT_EQ(data.SpecData(3, 1, 3), "");
}
}  // namespace Tessaly
