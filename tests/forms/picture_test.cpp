// Checks the JPEG picture and the picture control with data that is not a picture.
#include "forms/picture.h"

#include <gtest/gtest.h>

#include "forms/image.h"

namespace forms {
namespace {

TEST(Picture, DamagedDataLeavesAnEmptyPictureAndTheWindowOpens) {
  TJPEGImage picture;
  for (const QByteArray& data : {QByteArray(), QByteArray("\xFF\xD8\xFF", 3), QByteArray(5000, '\xFF')}) {
    EXPECT_FALSE(picture.LoadFromData(data));
    EXPECT_TRUE(picture.Empty());
  }
  EXPECT_FALSE(picture.LoadFromResource(":/kelbast/missing.jpg"));
  TImage image(nullptr);
  image.ShowPicture(picture, QSize(391, 319), true);
  EXPECT_TRUE(image.grab().toImage().size().isValid());
}

}  // namespace
}  // namespace forms
