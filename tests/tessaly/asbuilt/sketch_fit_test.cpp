// The sketch picture's user scale: the view widened or heightened to the
// picture's aspect, kept at the origin or fitted about its centre.
#include <gtest/gtest.h>

#include "tessaly/asbuilt/sketch_fit.h"

namespace Tessaly {
using Dekigata::FitSketchView;

TEST(AsBuiltSketchFit, ViewsTakeThePictureAspect) {
  struct Case {
    const char* name;
    float left, top, right, bottom;
    int pw, ph;
    float wantLeft, wantTop, wantWidth, wantHeight;
  };
  const Case cases[] = {
      // Twice as wide as high in a picture of aspect 0.6: the height grows to 0.6 x width.
      {"wide, at the origin", 0, 100, 200, 0, 100, 60, 0, 120, 200, -120},
      {"wide, about its centre", 100, 200, 300, 100, 100, 60, 100, 210, 200, -120},
      // A tall view gets its width raised instead.
      {"tall, about its centre", 10, 110, 30, 10, 100, 60, 20 - 500.0f / 6, 110, 1000.0f / 6, -100},
      // Only a view whose lower left corner is the origin stays there.
      {"left at 0, bottom not", 0, 150, 200, 50, 100, 60, 0, 160, 200, -120},
      {"exact aspect", 0, 60, 100, 0, 100, 60, 0, 60, 100, -60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = FitSketchView(c.left, c.top, c.right, c.bottom, c.pw, c.ph);
    EXPECT_NEAR(s.Left, c.wantLeft, 1e-3);
    EXPECT_NEAR(s.Top, c.wantTop, 1e-3);
    EXPECT_NEAR(s.Width, c.wantWidth, 1e-3);
    EXPECT_NEAR(s.Height, c.wantHeight, 1e-3);
  }
}

TEST(AsBuiltSketchFit, APictureWithoutPixelsKeepsTheView) {
  const auto s = FitSketchView(5, 50, 25, 10, 0, 0);
  EXPECT_FLOAT_EQ(s.Width, 20);
  EXPECT_FLOAT_EQ(s.Height, -40);
  EXPECT_FLOAT_EQ(s.Left, 5);
  EXPECT_FLOAT_EQ(s.Top, 50);
}
}  // namespace Tessaly
