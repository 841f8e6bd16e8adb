// Checks the rules for lines and windows of whole device pixels at every pixel ratio from 1 to 3.
#include "screen/device_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace screen {
namespace {

// The ratios desktops give: whole scales, the fractional ones of 125 to 225 %, mutter's nearest step to
// 175 % on a 1920-pixel monitor (1920/1104) and that step as the fractional-scale protocol sends it, in
// 120ths (209/120), and every hundredth between 1 and 3 besides.
std::vector<qreal> Ratios() {
  std::vector<qreal> ratios{1, 1.25, 1.5, 1.75, 1920.0 / 1104, 209.0 / 120, 2, 2.25, 3};
  for (int hundredths = 100; hundredths <= 300; ++hundredths) ratios.push_back(hundredths / 100.0);
  return ratios;
}

TEST(CoveredPixels, TakesEachEdgeToTheNearestBoundaryAndHalfWayOnesDown) {
  EXPECT_EQ(CoveredPixels(0, 0, 10, 5), (DeviceBox{0, 0, 10, 5}));
  EXPECT_EQ(CoveredPixels(1.5, 2.4999, 10.5, 2.6), (DeviceBox{1, 2, 10, 3}));
  EXPECT_EQ(CoveredPixels(1.51, -0.5, 3.0000000001, -0.51), (DeviceBox{2, -1, 3, -1}));
}

TEST(DeviceLineWidth, IsTheWholePixelsEveryWidgetPixelHolds) {
  EXPECT_EQ(DeviceLineWidth(1), 1);
  EXPECT_EQ(DeviceLineWidth(1.25), 1);
  EXPECT_EQ(DeviceLineWidth(1.5), 1);
  EXPECT_EQ(DeviceLineWidth(1.75), 1);
  EXPECT_EQ(DeviceLineWidth(2), 2);
  EXPECT_EQ(DeviceLineWidth(2.25), 2);
  EXPECT_EQ(DeviceLineWidth(3), 3);
  EXPECT_EQ(DeviceLineWidth(0.5), 1);
  EXPECT_EQ(DeviceLineWidth(std::nan("")), 1);
}

// Wherever a widget stands, a band of one widget pixel along its edge covers at least the line's width of
// device pixels and at most one more: the line always fits in it, and what it leaves is less than a pixel.
TEST(DeviceLineWidth, FitsTheBandOfOneWidgetPixelAtEveryPlaceAndRatio) {
  for (const qreal ratio : Ratios()) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const int width = DeviceLineWidth(ratio);
    EXPECT_GE(width, 1);
    for (int edge = 0; edge <= 2000; ++edge) {
      const DeviceBox band = CoveredPixels(edge * ratio, 0, (edge + 1) * ratio, 1);
      ASSERT_GE(band.Width(), width) << "at widget pixel " << edge;
      ASSERT_LE(band.Width(), width + 1) << "at widget pixel " << edge;
    }
  }
}

// A box of any size at any place: its four bands are the same width, lie inside it, and touch its edges;
// the ring's lie the gap outside it.
TEST(InnerBands, AreTheSameWidthOnAllFourSidesInsideTheBox) {
  for (const qreal ratio : Ratios()) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const int width = DeviceLineWidth(ratio);
    for (int x = 0; x < 40; ++x) {
      for (const int w : {20, 21, 129, 385}) {
        const DeviceBox box = CoveredPixels(x * ratio, x * ratio, (x + w) * ratio, (x + w + 7) * ratio);
        const auto [top, bottom, left, right] = InnerBands(box, width);
        ASSERT_EQ(top.Height(), width);
        ASSERT_EQ(bottom.Height(), width);
        ASSERT_EQ(left.Width(), width);
        ASSERT_EQ(right.Width(), width);
        ASSERT_EQ(top.top, box.top);
        ASSERT_EQ(bottom.bottom, box.bottom);
        ASSERT_EQ(left.left, box.left);
        ASSERT_EQ(right.right, box.right);
        // Left and right run between top and bottom: no pixel is filled twice or left out at a corner.
        ASSERT_EQ(left.top, top.bottom);
        ASSERT_EQ(left.bottom, bottom.top);
        ASSERT_EQ(top.Width(), box.Width());
      }
    }
  }
  const auto [top, bottom, left, right] = RingBands({10, 10, 20, 30}, 1, 2);
  EXPECT_EQ(top, (DeviceBox{7, 7, 23, 9}));
  EXPECT_EQ(bottom, (DeviceBox{7, 31, 23, 33}));
  EXPECT_EQ(left, (DeviceBox{7, 9, 9, 31}));
  EXPECT_EQ(right, (DeviceBox{21, 9, 23, 31}));
}

// The window's length: whole widget pixels that, with the frame a Wayland window draws in its own buffer
// (none, or Qt's own borders and title bar: 6 and 33 widget pixels), are whole device pixels too where the
// ratio allows a step of up to eight widget pixels, within half a step of the length asked for; at a whole
// ratio that length itself.
TEST(WholeDeviceLength, IsWholeDevicePixelsAndNearestToTheLengthAsked) {
  for (const qreal ratio : Ratios()) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    int step = 0;
    for (int s = 1; s <= 8 && step == 0; ++s) {
      if (std::abs(s * ratio - std::round(s * ratio)) < 1e-6) step = s;
    }
    for (const int margin : {0, 6, 33}) {
      for (int device = 300; device <= 3000; ++device) {
        const int length = WholeDeviceLength(device, ratio, margin);
        if (step == 0) {
          ASSERT_EQ(length, std::lround(device / ratio)) << device;
          continue;
        }
        const qreal buffer = (length + margin) * ratio;
        ASSERT_LT(std::abs(buffer - std::round(buffer)), 1e-6) << device << " comes to a buffer of " << buffer;
        ASSERT_LE(std::abs(length * ratio - device), step * ratio / 2 + 1e-6) << device << " comes to " << length;
        if (step == 1) {
          ASSERT_EQ(length, std::lround(device / ratio)) << device;
        }
      }
    }
  }
  // The table's window at 125 to 200 %: the X11 rule's device sizes at Xft.dpi 96 times the ratio.
  EXPECT_EQ(WholeDeviceLength(1066, 1.25), 852);  // 1065 device pixels
  EXPECT_EQ(WholeDeviceLength(611, 1.25), 488);   // 610
  EXPECT_EQ(WholeDeviceLength(1350, 1.5), 900);
  EXPECT_EQ(WholeDeviceLength(774, 1.5), 516);
  EXPECT_EQ(WholeDeviceLength(1492, 1.75), 852);  // 1491
  EXPECT_EQ(WholeDeviceLength(855, 1.75), 488);   // 854
  EXPECT_EQ(WholeDeviceLength(1777, 2), 889);
  EXPECT_EQ(WholeDeviceLength(782, 1), 782);
  EXPECT_EQ(WholeDeviceLength(782, 0), 782);
  // Within a length given: the largest that is whole device pixels, less than a step below it.
  for (const qreal ratio : Ratios()) {
    int step = 0;
    for (int s = 1; s <= 8 && step == 0; ++s) {
      if (std::abs(s * ratio - std::round(s * ratio)) < 1e-6) step = s;
    }
    for (const int margin : {0, 6, 33}) {
      for (int length = 100; length <= 1500; ++length) {
        const int within = WholeDeviceLengthWithin(length, ratio, margin);
        if (step == 0) {
          ASSERT_EQ(within, length);
          continue;
        }
        const qreal buffer = (within + margin) * ratio;
        ASSERT_LT(std::abs(buffer - std::round(buffer)), 1e-6) << ratio << " " << margin << " " << length;
        ASSERT_LE(within, length);
        ASSERT_GT(within, length - step);
      }
    }
  }
  EXPECT_EQ(WholeDeviceLengthWithin(901, 1.25), 900);
  EXPECT_EQ(WholeDeviceLengthWithin(903, 1.25), 900);
  EXPECT_EQ(WholeDeviceLengthWithin(901, 1.5, 33), 901);  // 934 widget pixels, 1401 device pixels
  EXPECT_EQ(WholeDeviceLengthWithin(901, 209.0 / 120), 901);
  // With Qt's own title bar and borders on GNOME: 517 + 33 widget pixels are 825 device pixels.
  EXPECT_EQ(WholeDeviceLength(774, 1.5, 33), 517);
  EXPECT_EQ(WholeDeviceLength(1350, 1.5, 6), 900);
}

}  // namespace
}  // namespace screen
