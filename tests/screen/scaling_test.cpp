// Checks the scaling rule and the screen measurement built on it, for screens of every kind, without a display.
#include "screen/scaling.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/screen/design_font.h"

namespace screen {
namespace {

using testing::Base;
using testing::DesignFontTextHeight;

// Heights of a stand-in that is taller than the original: 15 at 13 pixels.
int StandInTextHeight(const std::string&, int pixels) { return pixels + pixels / 6; }

TEST(Scaling, SubstituteFontKeepsDesignSizeAtDesignResolution) {
  // At the design's own size the stand-in would be measured against itself: it is not measured at all.
  const auto unasked = [](const std::string& family, int pixels) {
    ADD_FAILURE() << family << " measured at " << pixels << " pixels";
    return 0;
  };
  EXPECT_EQ(ScalingFor(120, 120, Base(true), unasked), (Scaling{1, 1}));
  EXPECT_EQ(ScalingFor(120, 120, Base(true), StandInTextHeight).Scale(1066), 1066);
  EXPECT_EQ(ScalingFor(96, 120, Base(true), StandInTextHeight), (Scaling{11, 15}));
  // The original's figure of 16 would have shrunk the window at its own design resolution.
  EXPECT_EQ(ScalingFor(120, 120, Base(false), StandInTextHeight), (Scaling{15, 16}));
}

// With no font to measure, sizes follow the screen's resolution alone.
TEST(Scaling, AFontThatCannotBeMeasuredLeavesTheScreensResolution) {
  const auto unmeasured = [](const std::string&, int) { return 0; };
  for (const bool substituted : {false, true}) {
    EXPECT_EQ(ScalingFor(96, 120, Base(substituted), unmeasured).Scale(1066), 853);
    EXPECT_EQ(ScalingFor(120, 120, Base(substituted), unmeasured).Scale(1066), 1066);
    EXPECT_EQ(ScalingFor(192, 120, Base(substituted), unmeasured).Scale(611), 978);
  }
}

// The resolution the rule scales to is taken between half and eight times the design's 120 ppi, however far
// a setting lies outside, and at the design's where it is no number.
TEST(Scaling, TheResolutionIsHeldBetweenHalfAndEightTimesTheDesigns) {
  const auto unmeasured = [](const std::string&, int) { return 0; };
  const struct {
    qreal logicalPpi;
    qreal ratio;
    Scaling scaling;
  } cases[] = {
      {60, 1, {60, 120}},   {59, 1, {60, 120}},   {1, 1, {60, 120}},    {0, 1, {60, 120}},        {960, 1, {960, 120}},
      {961, 1, {960, 120}}, {1e9, 1, {960, 120}}, {480, 3, {960, 120}}, {qQNaN(), 1, {120, 120}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MetricsFor(c.logicalPpi, c.ratio, 120, Base(false), unmeasured).scaling, c.scaling)
        << c.logicalPpi << " ppi at a ratio of " << c.ratio;
  }
}

TEST(Scaling, ScaleRoundedRoundsHalfAwayFromZero) {
  EXPECT_EQ(ScaleRounded(1066, 13, 16), 866);
  EXPECT_EQ(ScaleRounded(5, 1, 2), 3);
  EXPECT_EQ(ScaleRounded(-5, 1, 2), -3);
  EXPECT_EQ(ScaleRounded(2'000'000'000, 3, 4), 1'500'000'000);  // the product needs 64 bits
  EXPECT_EQ(ScaleRounded(7, 3, 0), 7);
}

TEST(Scaling, ScreenMeasuredFromLogicalResolutionPixelRatioAndFont) {
  struct Case {
    const char* screen;
    qreal logicalPpi;
    qreal ratio;
    bool substituted;
    Scaling scaling;
    int clientWidth;   // of the 1066 design pixels, in widget pixels
    qreal fontPixels;  // of the 18-pixel design font, in widget pixels
  };
  // clang-format off
  const Case cases[] = {
      // Xft.dpi 120 as Qt 6.4 reports it on X11: 96 logical ppi, each widget pixel 1.25 device pixels.
      {"Xft.dpi 120, scaled", 96, 1.25, false, {16, 16}, 853, 14.4},
      {"Xft.dpi 120, unscaled", 120, 1.0, false, {16, 16}, 1066, 18},
      {"96 ppi", 96, 1.0, false, {13, 16}, 866, 14},
      {"stand-in font, 120 ppi", 120, 1.0, true, {1, 1}, 1066, 18},
      {"stand-in font, 96 ppi", 96, 1.0, true, {11, 15}, 782, 13},
      {"stand-in font, Xft.dpi 120 scaled", 96, 1.25, true, {1, 1}, 853, 14.4},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    const ScreenMetrics metrics = MetricsFor(c.logicalPpi, c.ratio, 120, Base(c.substituted),
                                             c.substituted ? StandInTextHeight : DesignFontTextHeight);
    EXPECT_EQ(metrics.scaling, c.scaling);
    EXPECT_EQ(metrics.pixelRatio, c.ratio);
    EXPECT_EQ(metrics.Size(1066), c.clientWidth);
    EXPECT_DOUBLE_EQ(metrics.FontPixels(18), c.fontPixels);
  }
}

}  // namespace
}  // namespace screen
