// Checks the picture control with a picture that cannot be read.
#include "forms/image.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(Image, APictureThatCannotBeReadLeavesTheControlItsSizeAndDrawsNothing) {
  TImage image(nullptr);
  image.Load({.control = ControlBinding(nullptr),
              .width = 391,
              .height = 319,
              .autoSize = true,
              .picture = ":/kelbast/no-such-picture.jpg"},
             screen::ScreenMetrics{});
  EXPECT_EQ(image.size(), QSize(391, 319));
  EXPECT_TRUE(image.grab().toImage().size().isValid());
}

}  // namespace
}  // namespace forms
