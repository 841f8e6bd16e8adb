// Checks where the window opens: at its designed position where it fits, else just inside the screen.
#include <gtest/gtest.h>

#include "screen/placement.h"

namespace {

TEST(Placement, KeepsTheDesignedPositionOrMovesJustEnoughToStayOnTheScreen) {
  const QPoint designed(275, 144);
  const struct {
    const char* what;
    // The size counts the frame: at 626 high on a 768 screen the top can be no lower than 768 -
    // 626 = 142.
    QSize outer;
    // Its origin need not be 0,0, and an empty rectangle stands for an unknown area, which leaves
    // the designed position alone.
    QRect available;
    // Each axis is settled by itself: 1920 - 1779 = 141 across, 1080 - 1042 = 38 down. Where the
    // window exceeds the area, its left or top edge wins.
    QPoint expected;
  } cases[] = {
      {"fits", {1068, 633}, {0, 0, 1920, 1080}, {275, 144}},
      {"ends exactly at both edges", {1645, 936}, {0, 0, 1920, 1080}, {275, 144}},
      {"too far right and too low: 192 ppi framed", {1779, 1042}, {0, 0, 1920, 1080}, {141, 38}},
      {"only too low: 120 ppi framed on 1366x768", {1068, 633}, {0, 0, 1366, 768}, {275, 135}},
      {"the client fits, the frame does not", {1068, 626}, {0, 0, 1366, 768}, {275, 142}},
      {"wider than the area", {2000, 600}, {0, 0, 1920, 1080}, {0, 144}},
      {"larger than the area both ways", {2000, 1200}, {0, 0, 1920, 1080}, {0, 0}},
      {"an area below a top panel", {1068, 1060}, {0, 32, 1920, 1048}, {275, 32}},
      {"a second screen's area", {1068, 633}, {1920, 0, 1280, 1024}, {1920, 144}},
      {"no area known", {5000, 5000}, {}, {275, 144}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint placed = screen::PlaceOnScreen(designed, c.outer, c.available);
    EXPECT_EQ(placed.x(), c.expected.x());
    EXPECT_EQ(placed.y(), c.expected.y());
  }
}

}  // namespace
