// Checks the JPEG picture with data that is not a picture.
#include "picture/picture.h"

#include <gtest/gtest.h>

namespace picture {
namespace {

TEST(Picture, DamagedOrMissingDataLeavesAnEmptyPicture) {
  TJPEGImage picture;
  for (const QByteArray& data : {QByteArray(), QByteArray("\xFF\xD8\xFF", 3), QByteArray(5000, '\xFF')}) {
    EXPECT_FALSE(picture.LoadFromData(data));
    EXPECT_TRUE(picture.Empty());
  }
  EXPECT_FALSE(picture.LoadFromResource(":/kelbast/missing.jpg"));
  EXPECT_TRUE(picture.Empty());
}

}  // namespace
}  // namespace picture
