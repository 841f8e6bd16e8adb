// Checks the JPEG picture: data that is not a picture, and the window's picture drawn at its own size and
// at others, the first time and again.
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "picture/jpeg_decoder.h"
#include "tests/fixture.h"

namespace picture {
namespace {

TEST(Picture, DamagedOrMissingDataLeavesAnEmptyPicture) {
  TJPEGImage picture;
  for (const QByteArray& data : {QByteArray(), QByteArray("\xFF\xD8\xFF", 3), QByteArray(5000, '\xFF')}) {
    EXPECT_FALSE(picture.LoadFromData(data));
    EXPECT_TRUE(picture.Empty());
    EXPECT_TRUE(picture.Drawn(QSize(10, 10)).isNull());
  }
  EXPECT_FALSE(picture.LoadFromResource(":/kelbast/missing.jpg"));
  EXPECT_TRUE(picture.Empty());
}

// Drawn again, at the same size or another, the picture is what it was the first time: the pixels
// decoded afresh from the bytes kept are those decoded when it was loaded.
TEST(Picture, IsDrawnTheSameEveryTimeAtItsOwnSizeAndAtOthers) {
  const std::string file = kelbast::testing::ReadFile(KELBAST_PICTURE);
  const QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));
  const QImage decoded = DecodePicture(bytes);
  ASSERT_EQ(decoded.size(), QSize(391, 319));
  const QSize sizes[] = {QSize(391, 319), QSize(287, 234), QSize(587, 479), QSize(391, 319)};
  for (const bool drawnFirstAtItsOwnSize : {true, false}) {
    TJPEGImage picture;
    ASSERT_TRUE(picture.LoadFromData(bytes));
    EXPECT_EQ(QSize(picture.Width(), picture.Height()), decoded.size());
    for (int i = 0; i < 4; ++i) {
      const QSize size = sizes[drawnFirstAtItsOwnSize ? i : (i + 1) % 4];
      EXPECT_EQ(picture.Drawn(size), ScaledPicture(decoded, size)) << size.width() << "x" << size.height();
    }
  }
}

}  // namespace
}  // namespace picture
