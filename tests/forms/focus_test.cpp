// Checks the focus ring's size at every resolution and pixel ratio, and its pixels where it is painted.
#include "forms/focus.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>

namespace forms {
namespace {

bool Whole(qreal devicePixels) { return std::abs(devicePixels - std::round(devicePixels)) < 1e-9; }

// The whole number of device pixels a ring's size comes to. A size is a count of device pixels divided by
// the pixel ratio, and multiplied back it may fall just short of the count (1/3 * 3 in x87's extended
// precision), which drawing rounds away.
long DevicePixels(qreal widgetPixels, int ratio) { return std::lround(widgetPixels * ratio); }

// Over every resolution from below 96 ppi to far above, at the pixel ratios of X11 and of Wayland's
// output scales: whole device pixels, at least two wide and one off, never shrinking as the screen grows.
TEST(RingFor, IsWholeDevicePixelsAtLeastTwoWideAndGrowsWithTheScreen) {
  for (const int ratio : {1, 2, 3}) {
    FocusRing previous{0, 0};
    for (int ppi = 48; ppi <= 480; ++ppi) {
      SCOPED_TRACE(std::to_string(ppi) + " ppi at a ratio of " + std::to_string(ratio));
      const FocusRing ring = RingFor(ppi, ratio);
      EXPECT_TRUE(Whole(ring.width * ratio) && Whole(ring.gap * ratio)) << ring.width << " " << ring.gap;
      EXPECT_GE(DevicePixels(ring.width, ratio), 2);
      EXPECT_GE(DevicePixels(ring.gap, ratio), 1);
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

// Painted at the pixel ratios of Wayland's output scales, the ring is whole device pixels of its one
// colour on every side, its width and gap as RingFor gives them: nothing blended at its edges.
TEST(PaintFocusRing, IsWholeDevicePixelsOfOneColourAtEveryRatio) {
  const QColor face(0xef, 0xef, 0xef);
  const QColor colour(0x30, 0x8c, 0xc6);
  const QRectF marked(10, 10, 20, 12);
  for (const int ratio : {1, 2, 3}) {
    SCOPED_TRACE("pixel ratio " + std::to_string(ratio));
    const FocusRing ring = RingFor(96.0 * ratio, ratio);
    QImage image(QSize(40, 32) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(face);
    {
      QPainter painter(&image);
      PaintFocusRing(painter, marked, ring, colour);
    }
    // Through the middle of each side, from the marked rectangle's edge outward, in device pixels.
    const int width = qRound(ring.width * ratio);
    const int gap = qRound(ring.gap * ratio);
    const QPoint middle = (marked.center() * ratio).toPoint();
    const int left = qRound(marked.left() * ratio), right = qRound(marked.right() * ratio) - 1;
    const int top = qRound(marked.top() * ratio), bottom = qRound(marked.bottom() * ratio) - 1;
    const struct {
      const char* side;
      QPoint edge;
      QPoint outward;
    } sides[] = {{"top", {middle.x(), top}, {0, -1}},
                 {"bottom", {middle.x(), bottom}, {0, 1}},
                 {"left", {left, middle.y()}, {-1, 0}},
                 {"right", {right, middle.y()}, {1, 0}}};
    for (const auto& side : sides) {
      for (int out = 1; out <= gap + width + 1; ++out) {
        const QPoint at = side.edge + side.outward * out;
        const bool onRing = out > gap && out <= gap + width;
        EXPECT_EQ(QColor(image.pixel(at)).name().toStdString(), (onRing ? colour : face).name().toStdString())
            << side.side << ", " << out << " device pixels out";
      }
    }
  }
}

}  // namespace
}  // namespace forms
