// Checks the font size that lets a text fit and the scale and place at which a window fits its work area.
#include "screen/fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/qt_print.h"

namespace screen {

void PrintTo(const Scaling& scaling, std::ostream* os) { *os << scaling.numerator << "/" << scaling.denominator; }

namespace {

TEST(FittingFontPixels, IsTheLargestSizeThatFitsUpToTheRulesAndNotBelowHalfOfIt) {
  const struct {
    const char* what;
    std::function<bool(int)> fits;
    int largest;
    int expected;
  } cases[] = {
      {"the rule's size fits", [](int) { return true; }, 18, 18},
      {"fits from 16 down", [](int pixels) { return pixels <= 16; }, 18, 16},
      {"fits from 17 down", [](int pixels) { return pixels <= 17; }, 18, 17},
      {"hinting: 17 fits, 18 and 16 do not", [](int pixels) { return pixels == 17 || pixels < 14; }, 18, 17},
      {"hinting: 15 fits, 16 and 14 do not", [](int pixels) { return pixels == 15 || pixels < 14; }, 18, 15},
      // Halving passes over a size that fits between two that do not: 13 fits, so 14 to 17 are halved.
      {"hinting: 16 fits, 17 and 15 do not", [](int pixels) { return pixels == 16 || pixels < 14; }, 18, 13},
      {"half the rule's size still fits", [](int pixels) { return pixels <= 9; }, 18, 9},
      {"half of an odd size rounds up", [](int pixels) { return pixels <= 10; }, 19, 10},
      {"only below half fits: too narrow at any size", [](int pixels) { return pixels <= 8; }, 18, 18},
      {"nothing fits", [](int) { return false; }, 18, 18},
      {"one pixel that does not fit", [](int) { return false; }, 1, 1},
      {"no size", [](int) { return true; }, 0, 0},
      {"less than none", [](int) { return true; }, -5, -5},
      {"the largest size there is", [](int pixels) { return pixels <= 1'500'000'000; }, 2'147'483'647, 1'500'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FittingFontPixels(c.largest, c.fits), c.expected);
  }
}

// Over every rule's size up to a screen's worth and beyond, and every width a text may need: the size
// fitted is one that fits where the next does not, never below half, found with a handful of layouts.
TEST(FittingFontPixels, AsksAHandfulOfSizesAtAnyScale) {
  std::vector<int> largest;
  for (int pixels = 1; pixels <= 300; ++pixels) largest.push_back(pixels);
  for (long long pixels = 301; pixels < 2'000'000'000; pixels += pixels / 3)
    largest.push_back(static_cast<int>(pixels));
  for (const int rule : largest) {
    int bound = 3;  // 3 + log2(rule), rounded up
    for (int span = rule; span > 1; span = (span + 1) / 2) ++bound;
    for (const int limit :
         {rule / 2 - 1, rule / 2, rule - rule / 2, static_cast<int>(rule * 2LL / 3), rule - 1, rule}) {
      SCOPED_TRACE(std::to_string(rule) + " pixels, fits up to " + std::to_string(limit));
      int asked = 0;
      const auto fits = [&](int pixels) {
        ++asked;
        EXPECT_GE(pixels * 2LL, rule);
        EXPECT_LE(pixels, rule);
        return pixels <= limit;
      };
      const int fitted = FittingFontPixels(rule, fits);
      EXPECT_LE(asked, bound);
      if (limit * 2LL >= rule) {
        EXPECT_EQ(fitted, limit);
      } else {
        EXPECT_EQ(fitted, rule);  // too narrow at any size it may have
      }
    }
  }
}

// The window as designed: 1066x611 client pixels at 275,144.
const QSize kClient(1066, 611);
const QPoint kDesigned(275, 144);
// Openbox's frame in the tests, and a Wayland client's own decoration.
const QMargins kOpenbox(1, 20, 1, 5);
const QMargins kDecoration(3, 30, 3, 3);

Monitor Whole(const QRect& geometry) { return {geometry, geometry}; }

TEST(FitWindow, ScalesDownOnlyWhereTheWindowWouldNotFitAndPlacesItInside) {
  struct Case {
    const char* what;
    ScreenMetrics metrics;
    QMargins frame;
    std::vector<Monitor> monitors;
    Scaling scaling;
    QSize client;  // widget pixels
    QPoint position;
    bool fits;
  };
  // clang-format off
  const Case cases[] = {
      {"fits: the screen's own scale, at the designed position", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 1920, 1080})}, {20, 16}, {1333, 764}, {275, 144}, true},
      {"too wide: 1280x1024 at 144 ppi", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 1280, 1024})}, {1278, 1066}, {1278, 733}, {0, 144}, true},
      {"too high: 1366x768 at 144 ppi", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 1366, 768})}, {743, 611}, {1296, 743}, {68, 0}, true},
      {"a top panel of 40 at 192 ppi", {{25, 15}, 1.0}, kOpenbox,
       {{{0, 0, 1920, 1080}, {0, 40, 1920, 1040}}}, {1015, 611}, {1771, 1015}, {147, 40}, true},
      {"a bottom panel of 48 at 192 ppi", {{25, 15}, 1.0}, kOpenbox,
       {{{0, 0, 1920, 1080}, {0, 0, 1920, 1032}}}, {1007, 611}, {1757, 1007}, {161, 0}, true},
      {"two monitors, the designed position on the small one", {{20, 16}, 1.0}, kOpenbox,
       {Whole({1280, 0, 2560, 1440}), Whole({0, 0, 1280, 720})}, {695, 611}, {1213, 695}, {65, 0}, true},
      {"two monitors, the designed position on the large one", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 2560, 1440}), Whole({2560, 0, 1280, 720})}, {20, 16}, {1333, 764}, {275, 144}, true},
      {"no monitor holds the designed position: the first one", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 200, 1366, 768}), Whole({1366, 200, 1920, 1080})}, {743, 611}, {1296, 743}, {68, 200}, true},
      {"smaller than the window at the smallest factor", {{20, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 400, 300})}, kSmallestFit, {533, 306}, {0, 0}, false},
      {"a frame larger than the monitor", {{20, 16}, 1.0}, QMargins(10, 700, 10, 10),
       {Whole({0, 0, 1366, 768})}, kSmallestFit, {533, 306}, {275, 0}, false},
      {"the screen's own scale smaller than the smallest factor", {{5, 16}, 1.0}, kOpenbox,
       {Whole({0, 0, 200, 100})}, {5, 16}, {333, 191}, {0, 0}, false},
      {"no work area known: the whole monitor", {{20, 16}, 1.0}, kOpenbox,
       {{{0, 0, 1366, 768}, {}}}, {743, 611}, {1296, 743}, {68, 0}, true},
      {"no monitor known: nothing changes", {{20, 16}, 1.0}, kOpenbox,
       {}, {20, 16}, {1333, 764}, {275, 144}, true},
      {"Wayland at scale 2, 960x540 logical pixels", {{25, 15}, 2.0}, kDecoration,
       {Whole({0, 0, 960, 540})}, {1014, 611}, {885, 507}, {69, 0}, true},
      {"Wayland at scale 3, 1280x720 logical pixels: fits", {{36, 15}, 3.0}, kDecoration,
       {Whole({0, 0, 1280, 720})}, {36, 15}, {853, 489}, {92, 48}, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPoint designed(c.metrics.ScreenPosition(kDesigned.x()), c.metrics.ScreenPosition(kDesigned.y()));
    const WindowFit fit = FitWindow(c.metrics, kClient, designed, c.frame, c.monitors);
    EXPECT_EQ(fit.metrics.scaling, c.scaling);
    EXPECT_EQ(fit.metrics.pixelRatio, c.metrics.pixelRatio);
    EXPECT_EQ(QSize(fit.metrics.Size(kClient.width()), fit.metrics.Size(kClient.height())), c.client);
    EXPECT_EQ(fit.position, c.position);
    EXPECT_EQ(fit.fits, c.fits);
  }
}

// Every work area from far too small to large enough, at the pixel ratios of X11 and Wayland: where the
// window fits, it lies inside; it is never larger than the screen's own scale makes it; and where it was
// made smaller, one widget pixel more on the side that limits it would not fit.
TEST(FitWindow, FitsEveryWorkAreaAsLargeAsItCan) {
  const struct {
    ScreenMetrics metrics;
    QMargins frame;
  } screens[] = {{{{25, 15}, 1.0}, kOpenbox}, {{{25, 15}, 2.0}, kDecoration}, {{{36, 15}, 3.0}, kDecoration}};
  for (const auto& s : screens) {
    for (int width = 200; width <= 2700; width += 7) {
      for (int height = 150; height <= 1600; height += 11) {
        const QRect area(-100, 30, width, height);
        const WindowFit fit = FitWindow(s.metrics, kClient, {0, 100}, s.frame, {{{-100, 0, 4000, 3000}, area}});
        const std::string where =
            std::to_string(width) + "x" + std::to_string(height) + " at ratio " + std::to_string(s.metrics.pixelRatio);
        const auto outer = [&](const Scaling& scaling) {
          const ScreenMetrics metrics{scaling, s.metrics.pixelRatio};
          return QSize(metrics.Size(kClient.width()), metrics.Size(kClient.height())).grownBy(s.frame);
        };
        const QRect placed(fit.position, outer(fit.metrics.scaling));
        ASSERT_FALSE(Smaller(s.metrics.scaling, fit.metrics.scaling)) << where;
        ASSERT_FALSE(Smaller(fit.metrics.scaling, kSmallestFit)) << where;
        ASSERT_EQ(fit.fits, area.contains(placed)) << where;
        if (!fit.fits) {
          ASSERT_EQ(fit.metrics.scaling, kSmallestFit) << where;
          continue;
        }
        if (fit.metrics.scaling == s.metrics.scaling) continue;
        const Scaling larger{fit.metrics.scaling.numerator + qRound(s.metrics.pixelRatio),
                             fit.metrics.scaling.denominator};
        const QSize grown = outer(larger);
        ASSERT_TRUE(grown.width() > area.width() || grown.height() > area.height()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace screen
