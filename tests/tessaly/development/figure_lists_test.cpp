// The figure lists as numbers: each cell read once when written, a typed
// text kept only where it is not the plain number, the listeners told of
// each change, the kinds and the run's tables taken from those numbers, and
// a list written as numbers laid out without a window.
#include <gtest/gtest.h>

#include "development_fixture.h"
#include "tessaly/development/figure_lists.h"
#include "tessaly/development/layout_engine.h"

namespace Tessaly {
using namespace Helon;

TEST(FigureLists, ACellIsReadOnceAsItsGridShowsIt) {
  const struct {
    const char* text;
    double number;
    bool given;
  } cases[] = {
      {"", 0, false}, {"既知点", 0, true}, {"12.5", 12.5, true}, {" -3 m", -3, true}, {"1E+999", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    FigureGrids g;
    g.SetUp(1);
    g.SetPlannedCell(1, 4, c.text);
    EXPECT_EQ(g.PlannedCell(1, 4), c.text) << "the grid shows the text as given";
    EXPECT_EQ(g.PlannedValue(1, 4), (FigureValue{c.number, c.given}));
    g.SetMeasuredCell(1, 2, c.text);
    EXPECT_EQ(g.MeasuredValue(1, 2), (FigureValue{c.number, c.given}));
  }
  EXPECT_EQ(FigureValueText(-0.0), "0");
  EXPECT_EQ(FigureValueText(1234.5), "1234.5");
}

TEST(FigureLists, OnlyATextThatIsNotThePlainNumberIsKept) {
  const struct {
    const char* text;
    bool kept;
  } cases[] = {{"12.5", false}, {"100", false}, {"-0.0015", false}, {"12.50", true}, {"012", true},
               {"-0", true},    {"3-", true},   {"既知点", true},   {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const FigureCell cell = FigureCell::OfText(c.text);
    EXPECT_EQ(cell.Typed, c.kept ? c.text : "");
    EXPECT_EQ(cell.Text(), c.text);
  }
  // A number is held as the text it shows reads back, so a list saved and
  // read again holds the same numbers.
  const FigureCell sum = FigureCell::OfNumber(0.1 + 0.2);
  EXPECT_EQ(sum.Text(), "0.3");
  EXPECT_EQ(sum, FigureCell::OfText("0.3"));
  EXPECT_EQ(FigureCell::OfNumber(-0.0).Text(), "0");

  // A cell copied into another keeps what was typed.
  FigureGrids g;
  g.SetUp(2);
  g.SetPlannedCell(1, 6, "4.50");
  g.SetPlannedCell(2, 4, g.PlannedAt(1, 6));
  EXPECT_EQ(g.PlannedCell(2, 4), "4.50");
  EXPECT_EQ(g.PlannedValue(2, 4), (FigureValue{4.5, true}));
  EXPECT_EQ(g.PlannedAt(3, 4), FigureCell{}) << "outside the grid";
  EXPECT_EQ((FigureValue{2.5, true}).Whole(), 2) << "halves to even";
  EXPECT_EQ((FigureValue{3.5, true}).Whole(), 4);
}

namespace {
struct Told : FigureListListener {
  void FigureListsReset() override { log.push_back("reset"); }
  void PlannedCellChanged(int r, int c) override { log.push_back("planned " + Place(r, c)); }
  void MeasuredCellChanged(int r, int c) override { log.push_back("measured " + Place(r, c)); }
  static std::string Place(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }
  std::vector<std::string> log;
};
}  // namespace

TEST(FigureLists, ListenersAreToldOfEachChangeAndACopyTakesNone) {
  FigureGrids g;
  Told view;
  g.AddListener(&view);
  g.AddListener(&view);  // once only
  g.SetUp(2);
  g.SetPlannedNumber(1, 4, 3);
  g.SetMeasuredCell(3, 2, "4.1");
  g.SetPlannedCell(0, 4, "9");     // the title row
  g.SetPlannedCell(3, 4, "9");     // past the last row
  g.SetMeasuredCell(1, 5, "9");    // past the last column
  g.ResizePlanned(2);              // the count it has
  g.Resize(3);
  EXPECT_EQ(view.log, (std::vector<std::string>{"reset", "planned 1,4", "measured 3,2", "reset"}));
  EXPECT_EQ(g.PlannedCell(0, 4), "辺１");
  EXPECT_EQ(g.MeasuredRowCount(), 7);

  view.log.clear();
  FigureGrids copy = g;
  copy.SetPlannedCell(1, 4, "5");
  EXPECT_TRUE(view.log.empty()) << "a copy tells no one";
  EXPECT_EQ(g.PlannedCell(1, 4), "3");
  g = copy;
  EXPECT_EQ(view.log, (std::vector<std::string>{"reset"})) << "an assignment replaces every cell";
  EXPECT_EQ(g.PlannedCell(1, 4), "5");
  g.RemoveListener(&view);
  g.SetPlannedCell(1, 5, "1");
  EXPECT_EQ(view.log.size(), 1u);
}

TEST(FigureLists, KindsAndTablesComeFromTheNumbersAndResizesKeepThem) {
  FigureGrids g = GridsOf({Anchored("3", "4", "5"), {"1", "2", "0", "4", "", "3", "2"}});
  EXPECT_EQ(PlannedFigureKind(g, 1), Triangle);
  EXPECT_EQ(PlannedFigureKind(g, 2), Trapezoid);
  g.ResizePlanned(3);
  g.ResizeMeasured(3);
  EXPECT_EQ(g.PlannedCell(3, 0), "3");
  EXPECT_EQ(PlannedFigureKind(g, 3), NoFigure);
  EXPECT_EQ(g.PlannedValue(2, 7), (FigureValue{2, true})) << "kept over the resize";
  g.SetMeasuredCell(3, 1, "4.1");
  const FigureTables t = FillTables(g, true, false);
  EXPECT_EQ(t.RowCount, 4);
  EXPECT_EQ(t.Planned[3][0], 4);
  EXPECT_EQ(t.Planned[3][2], 1);
  EXPECT_EQ(t.Planned[3][5], 4);
  EXPECT_EQ(t.Planned[2][11], 0);
  EXPECT_EQ(t.Planned[2][12], 20000);
  EXPECT_EQ(t.Planned[4][0], 3) << "an empty row is a kind-3 row of zeros";
  EXPECT_DOUBLE_EQ(t.Measured[3][2], 4.1);
  g.ResizePlanned(1);
  EXPECT_EQ(g.PlannedValue(2, 4), FigureValue{}) << "a dropped row holds nothing";
}

TEST(FigureLists, AListWrittenAsNumbersLaysOut) {
  // Figure 1 on the known points (0, 0) and (20000, 0), sides 3, 4, 5 in metres.
  FigureGrids g;
  g.SetUp(1);
  g.SetPlannedCell(1, 1, KnownPointLabel);
  g.SetPlannedCell(1, 2, KnownPointLabel);
  const double values[] = {0, 3, 4, 5};
  for (int c = 3; c <= 6; ++c) g.SetPlannedNumber(1, c, values[c - 3]);
  for (int c = 9; c <= 12; ++c) g.SetPlannedNumber(1, c, c == 11 ? 20000 : 0);
  RecordingSink sink;
  LayoutOptions o;
  o.UnitFactor = 1000;
  const LayoutResult r = BuildDevelopment(PlannedAll, 0, FillTables(g, false, false), g, o, sink);
  ASSERT_EQ(r.Error, 0);
  EXPECT_EQ(r.Corners[1].P[1], (Point{3000, 0}));
  EXPECT_NEAR(r.Corners[1].P[2].X, 3000, 1e-9);
  EXPECT_NEAR(r.Corners[1].P[2].Y, -4000, 1e-9);
  EXPECT_EQ(g.PlannedCell(1, 8), "6");
  EXPECT_EQ(g.PlannedValue(1, 8), (FigureValue{6, true})) << "the area is a number of the list as well";
}
}  // namespace Tessaly
