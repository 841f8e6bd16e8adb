// Checks the window's lines drawn at every pixel ratio desktops give, fractional ones among them: each box's
// frame, the panel's bevel and the focus ring are whole device pixels, the same width on all four sides.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "forms/focus.h"
#include "screen/device_pixels.h"
#include "screen/fonts.h"
#include "screen/scaling.h"
#include "ui/form1.h"

namespace kelbast {
namespace {

using screen::DeviceBox;

// Mutter's step nearest 175 %, as the fractional-scale protocol sends it. Kept as a double, so that x87's
// extended precision cannot make the quotient differ from the test's parameter.
const qreal kMutterNear175 = 209.0 / 120;
// Whole scales, 125 to 225 %, and mutter's step.
const qreal kRatios[] = {1, 1.25, 1.5, 1.75, kMutterNear175, 2, 2.25, 3};

// The window as a compositor shows it at `ratio`: every widget painted into one image of that pixel ratio,
// each at its place in the window, as into the window's buffer.
QImage Drawn(QWidget& form, qreal ratio) {
  QImage image(QSize(std::ceil(form.width() * ratio), std::ceil(form.height() * ratio)), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::magenta);
  form.render(&image);
  return image;
}

DeviceBox DevicePixels(const QWidget* widget, const QWidget* form, qreal ratio) {
  const QRectF r(QPointF(widget->mapTo(form, QPoint(0, 0))), QSizeF(widget->size()));
  return screen::CoveredPixels(r.left() * ratio, r.top() * ratio, r.right() * ratio, r.bottom() * ratio);
}

// How many pixels from `from` inward, a step at a time, are `colour`.
int RunOf(const QImage& image, QPoint from, QPoint step, QRgb colour) {
  int run = 0;
  while (image.rect().contains(from) && image.pixel(from) == colour) {
    ++run;
    from += step;
  }
  return run;
}

struct Side {
  const char* name;
  std::vector<QPoint> edge;  // its outermost pixels, corners left out
  QPoint inward;
};

std::vector<Side> SidesOf(const DeviceBox& box, int corner) {
  Side top{"top", {}, {0, 1}}, bottom{"bottom", {}, {0, -1}}, left{"left", {}, {1, 0}}, right{"right", {}, {-1, 0}};
  for (int x = box.left + corner; x < box.right - corner; ++x) {
    top.edge.emplace_back(x, box.top);
    bottom.edge.emplace_back(x, box.bottom - 1);
  }
  for (int y = box.top + corner; y < box.bottom - corner; ++y) {
    left.edge.emplace_back(box.left, y);
    right.edge.emplace_back(box.right - 1, y);
  }
  return {top, bottom, left, right};
}

// Along every pixel of each side: a line of `width` pixels of one colour, `colours` giving it per side,
// with something else right outside and right inside it.
void ExpectLines(const QImage& image, const DeviceBox& box, int width, const std::vector<QRgb>& colours) {
  const std::vector<Side> sides = SidesOf(box, width + 1);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const Side& side = sides[i];
    int wrong = 0;
    for (const QPoint& at : side.edge) {
      const bool line = RunOf(image, at, side.inward, colours[i]) == width;
      const QPoint beyond = at - side.inward;
      const bool outside = !image.rect().contains(beyond) || image.pixel(beyond) != colours[i];
      if (!(line && outside) && wrong++ < 3) {
        ADD_FAILURE() << side.name << " side at " << at.x() << "," << at.y() << ": "
                      << RunOf(image, at, side.inward, colours[i]) << " device pixels of its line, " << width
                      << " expected";
      }
    }
    EXPECT_EQ(wrong, 0) << side.name << " side: " << wrong << " of " << side.edge.size() << " pixels wrong";
  }
}

class DevicePixelsTest : public testing::TestWithParam<qreal> {};

TEST_P(DevicePixelsTest, FramesBevelAndFocusRingAreWholeDevicePixelsOnAllFourSides) {
  const qreal ratio = GetParam();
  // The window as laid out for a desktop at `ratio` times 96 pixels per inch.
  const screen::ScreenMetrics metrics =
      screen::MetricsFor(96, ratio, 120, {"Arial", 18, 0, false}, screen::TextHeights());
  TForm1 form(metrics);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const int width = screen::DeviceLineWidth(ratio);
  // The window's size is whole device pixels, where any size near it is: at 209/120 only multiples of 120
  // widget pixels are, and the window keeps the nearest size of whole widget pixels.
  if (ratio != kMutterNear175) {
    EXPECT_NEAR(form.width() * ratio, std::round(form.width() * ratio), 1e-9);
    EXPECT_NEAR(form.height() * ratio, std::round(form.height() * ratio), 1e-9);
  }

  const QImage image = Drawn(form, ratio);
  for (const QWidget* box : {static_cast<const QWidget*>(form.Memo1), static_cast<const QWidget*>(form.Memo2)}) {
    SCOPED_TRACE(box->objectName().toStdString());
    const DeviceBox pixels = DevicePixels(box, &form, ratio);
    const QRgb line = image.pixel(pixels.left, (pixels.top + pixels.bottom) / 2);
    ExpectLines(image, pixels, width, {line, line, line, line});
    // Right inside the line, the field: no strip of anything else between them along the left side.
    const QRgb field = form.Memo1->palette().color(QPalette::Base).rgb();
    EXPECT_EQ(image.pixel(pixels.left + width, pixels.bottom - width - 2), field);
    EXPECT_EQ(image.pixel(pixels.left + pixels.Width() / 2, pixels.bottom - width - 1), field);
  }
  {
    SCOPED_TRACE("the panel's bevel");
    const QRgb light = form.Panel1->palette().color(QPalette::Light).rgb();
    const QRgb dark = form.Panel1->palette().color(QPalette::Dark).rgb();
    ExpectLines(image, DevicePixels(form.Panel1, &form, ratio), width, {light, dark, light, dark});
  }

  // The ring once Tab has brought the focus to the first box.
  QTest::keyClick(form.SearchBtn, Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_TRUE(form.Memo1->hasFocus());
  const QImage focused = Drawn(form, ratio);
  const forms::FocusRing ring = forms::RingFor(96 * ratio, ratio);
  const int gap = qRound(ring.gap * ratio);
  const int ringWidth = qRound(ring.width * ratio);
  const DeviceBox memo = DevicePixels(form.Memo1, &form, ratio);
  const DeviceBox around{memo.left - gap - ringWidth, memo.top - gap - ringWidth, memo.right + gap + ringWidth,
                         memo.bottom + gap + ringWidth};
  const QRgb colour = focused.pixel(around.left, (around.top + around.bottom) / 2);
  EXPECT_NE(colour, image.pixel(around.left, (around.top + around.bottom) / 2)) << "no ring is drawn";
  {
    SCOPED_TRACE("the focus ring");
    ExpectLines(focused, around, ringWidth, {colour, colour, colour, colour});
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRatio, DevicePixelsTest, testing::ValuesIn(kRatios),
                         [](const testing::TestParamInfo<qreal>& param) {
                           return "ratio" + std::to_string(qRound(param.param * 1000));
                         });

}  // namespace
}  // namespace kelbast
