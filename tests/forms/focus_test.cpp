// Checks the focus ring's size at every resolution and pixel ratio.
#include "forms/focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace forms {
namespace {

bool Whole(qreal devicePixels) { return std::abs(devicePixels - std::round(devicePixels)) < 1e-9; }

// Over every resolution from below 96 ppi to far above, at the pixel ratios of X11 and of Wayland's
// output scales: whole device pixels, at least two wide and one off, never shrinking as the screen grows.
TEST(RingFor, IsWholeDevicePixelsAtLeastTwoWideAndGrowsWithTheScreen) {
  for (const int ratio : {1, 2, 3}) {
    FocusRing previous{0, 0};
    for (int ppi = 48; ppi <= 480; ++ppi) {
      SCOPED_TRACE(std::to_string(ppi) + " ppi at a ratio of " + std::to_string(ratio));
      const FocusRing ring = RingFor(ppi, ratio);
      EXPECT_TRUE(Whole(ring.width * ratio) && Whole(ring.gap * ratio)) << ring.width << " " << ring.gap;
      EXPECT_GE(ring.width * ratio, 2);
      EXPECT_GE(ring.gap * ratio, 1);
      EXPECT_GE(ring.width, previous.width);
      EXPECT_GE(ring.gap, previous.gap);
      previous = ring;
    }
  }
  // The design resolution and its double, on X11 (ratio 1) and on Wayland at scale 2.
  EXPECT_EQ(RingFor(96, 1).width, 2);
  EXPECT_EQ(RingFor(192, 1).width, 4);
  EXPECT_EQ(RingFor(192, 2).width, 2);
}

}  // namespace
}  // namespace forms
