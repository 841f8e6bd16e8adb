// Checks the picture decoder on the window's own picture, on samples of every kind, and on damaged copies.
#include "picture/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/fixture.h"
#include "tools/sample_pictures.h"

namespace picture {
namespace {

using kelbast::samples::Encode;
using kelbast::samples::Encoding;
using kelbast::samples::Layout;

// Reads the file afresh on each call. The returned array holds its own copy of the bytes, so it
// outlives the local string.
QByteArray WindowPicture() {
  const std::string bytes = kelbast::testing::ReadFile(KELBAST_PICTURE);
  return {bytes.data(), static_cast<qsizetype>(bytes.size())};
}

// The reference: libjpeg's plain RGB output, read row by row, as Qt would show it.
QImage ReferenceDecode(const QByteArray& bytes) {
  // The error manager goes in before the decompressor is created, since creation can itself report
  // an error. libjpeg's standard one ends the process on a fatal error, so pass only bytes that
  // are known to decode.
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  // libjpeg reads straight from this memory without copying it, so the bytes must stay alive until
  // decoding ends.
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  // Reading the header sets a default output colour space and starting the decompression fixes it,
  // so the choice has to fall between the two.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  // The output size is known only once decompression has started. Rows are padded to four bytes
  // (391 pixels take 1173 bytes, stored as 1176), so each row's address is asked of the image.
  QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB888);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
    // This call advances output_scanline, which is what ends the loop.
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Images of different formats never compare equal, so the reference takes the format the decoder
  // gives.
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST(DecodePicture, DecodesTheWindowsPictureIntoScreenPixelsExactlyAsPlainRgb) {
  const QByteArray bytes = WindowPicture();
  const QImage picture = DecodePicture(bytes);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(391, 319));
  EXPECT_EQ(picture.format(), QImage::Format_RGB32);
  EXPECT_EQ(picture, ReferenceDecode(bytes));
  // Every pixel opaque: the spare byte of the 32-bit format is 0xff.
  for (int y = 0; y < picture.height(); y += 29) {
    for (int x = 0; x < picture.width(); x += 17) ASSERT_EQ(qAlpha(picture.pixel(x, y)), 255) << x << "," << y;
  }
}

TEST(DecodePicture, DecodesEverySequentialKindAndRefusesProgressive) {
  for (const auto& sample : kelbast::samples::ValidSamples()) {
    const QImage picture = DecodePicture(sample.bytes);
    // Progressive samples are valid pictures, yet the decoder must refuse them. They leave the
    // loop here, before the checks on size and pixels.
    if (sample.encoding.layout == Layout::Progressive) {
      EXPECT_TRUE(picture.isNull()) << sample.name;
      continue;
    }
    ASSERT_FALSE(picture.isNull()) << sample.name;
    EXPECT_EQ(picture.size(), QSize(sample.encoding.width, sample.encoding.height)) << sample.name;
    EXPECT_EQ(picture, ReferenceDecode(sample.bytes)) << sample.name;
  }
}

TEST(DecodePicture, DamagedDataGivesANullPicture) {
  for (const auto& copy : kelbast::samples::DamagedCopies(WindowPicture())) {
    EXPECT_TRUE(DecodePicture(copy.bytes).isNull()) << copy.name;
  }
}

TEST(DecodePicture, RefusesPicturesBeyondEachBound) {
  const PictureBounds window;
  // Four bytes a pixel: 1024 x 512 comes to 2,097,152 bytes exactly, and one more row passes the
  // bound by 4096.
  constexpr std::size_t kHalfMegapixelBytes = std::size_t{1024} * 512 * 4;
  struct Case {
    const char* what;
    bool decoded;
    Encoding encoding;
    PictureBounds bounds;
  };
  // Each row that names a bound changes that one alone and leaves the others at their defaults.
  // The side cases keep the other side at 8, so the picture stays small. With lumaH and lumaV at 1
  // all three components are full size, hence the factor of 3 below.
  const Case cases[] = {
      {"a side at the bound", true, {.width = 8192, .height = 8, .quality = 10}, window},
      {"a side past the bound", false, {.width = 8, .height = 8193, .quality = 10}, window},
      {"pixels at the bound",
       true,
       {.width = 1024, .height = 512, .quality = 10},
       {.maxPixelBytes = kHalfMegapixelBytes}},
      {"pixels past the bound",
       false,
       {.width = 1024, .height = 513, .quality = 10},
       {.maxPixelBytes = kHalfMegapixelBytes}},
      // Kept whole as 3 x 512 x 512 coefficients of 2 bytes before the first row comes out: 1.5 MiB.
      {"separate scans within the decoder's memory",
       true,
       {.width = 512, .height = 512, .lumaH = 1, .lumaV = 1, .layout = Layout::PerComponent, .quality = 10},
       {.maxDecoderMemory = 2L << 20}},
      {"separate scans past the decoder's memory",
       false,
       {.width = 512, .height = 512, .lumaH = 1, .lumaV = 1, .layout = Layout::PerComponent, .quality = 10},
       {.maxDecoderMemory = 1L << 20}},
      {"one scan needs no whole-picture buffer",
       true,
       {.width = 512, .height = 512, .lumaH = 1, .lumaV = 1, .quality = 10},
       {.maxDecoderMemory = 1L << 20}},
  };
  for (const Case& c : cases) {
    // A failing row is reported by name and the remaining rows still run.
    EXPECT_EQ(!DecodePicture(Encode(c.encoding), c.bounds).isNull(), c.decoded) << c.what;
  }
  // The window's own bounds hold a 2048 x 2048 picture in separate scans.
  EXPECT_FALSE(
      DecodePicture(
          Encode(
              {.width = 2048, .height = 2048, .lumaH = 1, .lumaV = 1, .layout = Layout::PerComponent, .quality = 10}))
          .isNull());
}

TEST(ScaledPicture, KeepsAMatchingSizeAndScalesOthers) {
  const QImage picture = DecodePicture(WindowPicture());
  // Equal cache keys mean the same pixel data is shared, which a copy with identical pixels would
  // not pass.
  EXPECT_EQ(ScaledPicture(picture, picture.size()).cacheKey(), picture.cacheKey());
  // The window's picture at 1.25 times: 488.75 x 398.75, rounded.
  const QImage scaled = ScaledPicture(picture, QSize(489, 399));
  EXPECT_EQ(scaled.size(), QSize(489, 399));
  EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
  EXPECT_TRUE(ScaledPicture(QImage(), QSize(10, 10)).isNull());
  EXPECT_TRUE(ScaledPicture(picture, QSize(0, 10)).isNull());
}

// Over the window's scales, half to eight times, every pixel of the scaled picture is drawn, edges and
// corners included, and it is smooth: one-pixel stripes of black and white come out as their mixture.
TEST(ScaledPicture, CoversEveryPixelAndBlendsItsNeighbours) {
  // With a single colour throughout, a pixel left undrawn or mixed with a background at an edge
  // shows up as a different value.
  const QRgb colour = qRgb(40, 120, 200);
  QImage plain(391, 319, QImage::Format_RGB32);
  plain.fill(colour);
  QImage stripes(64, 64, QImage::Format_RGB32);
  for (int x = 0; x < stripes.width(); ++x) {
    for (int y = 0; y < stripes.height(); ++y) stripes.setPixel(x, y, x % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  }
  for (const double scale : {0.5, 0.73, 1.25, 1.6, 2.0, 3.0, 8.0}) {
    SCOPED_TRACE(scale);
    // Fractions are cut off: at 0.73 the size is 285 x 232.
    const QSize size(int(plain.width() * scale), int(plain.height() * scale));
    const QImage scaled = ScaledPicture(plain, size);
    ASSERT_EQ(scaled.size(), size);
    int other = 0;
    for (int y = 0; y < size.height(); ++y) {
      // Differing pixels are counted, so a bad scale gives one failure with its total instead of
      // one for each pixel.
      for (int x = 0; x < size.width(); ++x) other += scaled.pixel(x, y) != colour;
    }
    EXPECT_EQ(other, 0);
  }
  // Each result pixel spans one black and one white column, averaging 127.5. Picking the nearest
  // pixel instead would give 0 or 255.
  const QImage half = ScaledPicture(stripes, QSize(32, 32));
  for (const QPoint at : {QPoint(0, 0), QPoint(16, 16), QPoint(31, 31)}) EXPECT_NEAR(qGray(half.pixel(at)), 128, 2);
}

}  // namespace
}  // namespace picture
