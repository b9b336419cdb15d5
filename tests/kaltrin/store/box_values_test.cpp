// Box corners on the figure from their twips places, and the blanks that
// move short box values where the sheet shows them.
#include <gtest/gtest.h>

#include "kaltrin/store/box_values.h"

namespace Kaltrin {
namespace {

using namespace Kaltrin;

TEST(BoxValues, CornersInFigureUnitsFromWholeTwips) {
  // 20 twips a figure unit; the picture shows x from -10 and y down from 110.
  const FigurePicture picture{{-10, 110, 200, -150}, {0, 0, 4000, 3000}, 120, 240};
  const struct {
    double left, top, x, y;
  } cases[] = {
      {520.4, 840.6, 10, 110 - 150 + 2399 / 20.0},
      {520.5, 840, 10, 110 - 150 + 2400 / 20.0},   // a half goes to the even twip
      {521.5, 840, 10.1, 110 - 150 + 2400 / 20.0},
      {120, 240, -10, 110},                         // the picture's own corner
  };
  for (const auto& c : cases) {
    const WorldPoint p = FigureBoxWorld(picture, c.left, c.top);
    EXPECT_DOUBLE_EQ(p.X, c.x) << c.left;
    EXPECT_DOUBLE_EQ(p.Y, c.y) << c.top;
  }
}

TEST(BoxValues, ShortValuesGetBlanksByAlignment) {
  const struct {
    const char* text;
    BoxAlign align;
    const char* printed;
  } cases[] = {
      {"1", BoxAlign::Right, "      1"},   {"12", BoxAlign::Right, "    12"}, {"123", BoxAlign::Right, "   123"},
      {"1234", BoxAlign::Right, " 1234"},  {"12345", BoxAlign::Right, "12345"}, {"1", BoxAlign::Center, "    1"},
      {"1234", BoxAlign::Center, " 1234"}, {"12", BoxAlign::Left, "12"},       {"", BoxAlign::Right, ""},
      {"１２", BoxAlign::Right, "    １２"},  // characters, not bytes
  };
  for (const auto& c : cases) EXPECT_EQ(PrintedBoxText(c.text, c.align), c.printed) << c.text;
}

}  // namespace
}  // namespace Kaltrin
