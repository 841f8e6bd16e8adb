// Checks the work area of each monitor against the panels' struts, on one monitor and on two.
#include "screen/work_area.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/qt_print.h"

namespace screen {
namespace {

// A panel along the top or bottom edge of the whole screen, spanning x from `first` to `last`.
Strut Top(int depth, int first, int last) { return {.top = depth, .topFirstX = first, .topLastX = last}; }
// Depth counts from the bottom of the whole screen, not of a monitor: 750 on a screen 1440 high
// reserves from y = 690, which takes only 30 rows off a monitor that ends at 720.
Strut Bottom(int depth, int first, int last) { return {.bottom = depth, .bottomFirstX = first, .bottomLastX = last}; }
Strut Left(int depth, int first, int last) { return {.left = depth, .leftFirstY = first, .leftLastY = last}; }
// The side docks give their span in y, with both ends included. A dock that spans only 100 to 900
// still costs the monitor its full-height column, hence the width 1920 - 64 - 32 = 1824.
Strut Right(int depth, int first, int last) { return {.right = depth, .rightFirstY = first, .rightLastY = last}; }

TEST(WorkArea, IsTheMonitorLessWhatPanelsReserveAcrossIt) {
  const QSize single(1920, 1080);
  // 1280x720 on the left of 2560x1440: the screen is 3840x1440 and the small monitor's lower edge is inner.
  const QSize pair(3840, 1440);
  // Its last column is 1279 and the large monitor starts at 1280, so a span of 0 to 1279 touches
  // this one alone.
  const QRect small(0, 0, 1280, 720);
  const QRect large(1280, 0, 2560, 1440);
  const struct {
    const char* what;
    // This may already leave out a panel. A top strut of 40 then changes nothing for an area that
    // starts at y = 40, since the depth is not subtracted twice.
    QRect area;
    // Struts add up, as in 1080 - 40 - 48 = 992, but one that would use up the area is dropped by
    // itself: after a top strut of 2000, the bottom one of 48 still counts and leaves 1032.
    std::vector<Strut> struts;
    // The size spanning all monitors, needed to turn right and bottom depths into coordinates.
    QSize screen;
    // A strut without a span covers the whole edge, so both monitors of the pair lose 40 rows to
    // it.
    QRect expected;
  } cases[] = {
      {"no panel", {0, 0, 1920, 1080}, {}, single, {0, 0, 1920, 1080}},
      {"a top panel", {0, 0, 1920, 1080}, {Top(40, 0, 1919)}, single, {0, 40, 1920, 1040}},
      {"a bottom panel", {0, 0, 1920, 1080}, {Bottom(48, 0, 1919)}, single, {0, 0, 1920, 1032}},
      {"a left and a right dock",
       {0, 0, 1920, 1080},
       {Left(64, 0, 1079), Right(32, 100, 900)},
       single,
       {64, 0, 1824, 1080}},
      {"a top and a bottom panel",
       {0, 0, 1920, 1080},
       {Top(40, 0, 1919), Bottom(48, 0, 1919)},
       single,
       {0, 40, 1920, 992}},
      {"a panel already counted by the desktop", {0, 40, 1920, 1040}, {Top(40, 0, 1919)}, single, {0, 40, 1920, 1040}},
      {"a top panel on the small monitor: the small one", small, {Top(40, 0, 1279)}, pair, {0, 40, 1280, 680}},
      {"a top panel on the small monitor: the large one", large, {Top(40, 0, 1279)}, pair, large},
      {"a bottom panel on the large monitor: the small one", small, {Bottom(48, 1280, 3839)}, pair, small},
      {"a bottom panel on the large monitor: the large one",
       large,
       {Bottom(48, 1280, 3839)},
       pair,
       {1280, 0, 2560, 1392}},
      {"a panel along the small monitor's inner lower edge", small, {Bottom(750, 0, 1279)}, pair, {0, 0, 1280, 690}},
      {"that panel seen from the large monitor", large, {Bottom(750, 0, 1279)}, pair, large},
      {"an old strut spans its whole edge: the small one",
       small,
       {WholeEdgeStrut(0, 0, 40, 0, pair)},
       pair,
       {0, 40, 1280, 680}},
      {"an old strut spans its whole edge: the large one",
       large,
       {WholeEdgeStrut(0, 0, 40, 0, pair)},
       pair,
       {1280, 40, 2560, 1400}},
      {"a strut that would leave nothing is passed over",
       {0, 0, 1920, 1080},
       {Top(2000, 0, 1919), Bottom(48, 0, 1919)},
       single,
       {0, 0, 1920, 1032}},
      {"a depth of 0 reserves nothing", {0, 0, 1920, 1080}, {Top(0, 0, 1919)}, single, {0, 0, 1920, 1080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WorkAreaOf(c.area, c.struts, c.screen), c.expected);
  }
}

}  // namespace
}  // namespace screen
