// Checks the picture control with an empty picture.
#include "forms/image.h"

#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(Image, AnEmptyPictureStillDraws) {
  picture::TJPEGImage picture;
  ASSERT_FALSE(picture.LoadFromData(QByteArray("\xFF\xD8\xFF", 3)));
  TImage image(nullptr);
  image.ShowPicture(picture, QSize(391, 319), true);
  EXPECT_EQ(image.size(), QSize(391, 319));
  EXPECT_TRUE(image.grab().toImage().size().isValid());
}

}  // namespace
}  // namespace forms
