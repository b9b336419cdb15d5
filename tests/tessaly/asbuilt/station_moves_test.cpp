// The station editor's moves: clicked columns to specs and boxes, and the
// spec that follows a committed one.
#include <gtest/gtest.h>

#include "tessaly/asbuilt/station_moves.h"

namespace Tessaly {
using namespace Dekigata;

TEST(AsBuiltStationMoves, ClickedColumnsGiveTheirSpecAndBox) {
  struct Case {
    int column, spec;
    StationBox box;
  };
  for (const Case& c : {Case{0, 1, StationBox::Design}, Case{1, 1, StationBox::Design}, Case{2, 1, StationBox::Design},
                        Case{3, 1, StationBox::Measured}, Case{4, 1, StationBox::Design}, Case{5, 2, StationBox::Design},
                        Case{9, 3, StationBox::Measured}, Case{16, 5, StationBox::Design}}) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(SpecOfStationColumn(c.column), c.spec);
    EXPECT_EQ(BoxForPickedColumn(c.column, true), c.box);
    EXPECT_EQ(BoxForPickedColumn(c.column, false), StationBox::Station);
  }
}

TEST(AsBuiltStationMoves, EnterSkipsSpecsWithoutAName) {
  const std::array<std::string, SpecRowSlots> names = {"", "W", "H", "", "L", "X"};
  EXPECT_EQ(NextNamedSpec(1, 5, names), 2);
  EXPECT_EQ(NextNamedSpec(2, 5, names), 4);  // spec 3 has no name
  EXPECT_EQ(NextNamedSpec(4, 4, names), 0);  // form 04: spec 5 lies beyond
  EXPECT_EQ(NextNamedSpec(5, 5, names), 0);
}
}  // namespace Tessaly
