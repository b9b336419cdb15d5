// Twips to pixels for stored window positions, whatever the settings say.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/twips.h"

// Checks that the conversion scales by the screen's dots per inch, 1440 twips being one inch,
// keeps the sign, stops huge values at the int limits and turns NaN into 0.
TEST(Twips, StoredPositionsBeyondAnyScreenAreHeldWithinRange) {
  EXPECT_EQ(platform::TwipsToPx(1440), static_cast<int>(std::lround(platform::ScreenDpi())));
  EXPECT_EQ(platform::TwipsToPx(-1440), -static_cast<int>(std::lround(platform::ScreenDpi())));
  EXPECT_EQ(platform::TwipsToPx(1e30), std::numeric_limits<int>::max());
  EXPECT_EQ(platform::TwipsToPx(-1e30), std::numeric_limits<int>::min());
  EXPECT_EQ(platform::TwipsToPx(std::numeric_limits<double>::quiet_NaN()), 0);
}
