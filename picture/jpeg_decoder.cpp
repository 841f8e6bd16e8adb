// libjpeg-turbo decoding into a QImage, with an error manager that returns control instead of calling exit().
#include "picture/jpeg_decoder.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace picture {
namespace {

// Format_RGB32 holds each pixel as the 32-bit word 0xffRRGGBB, so its byte order follows the machine's;
// libjpeg-turbo writes 0xff into the spare byte for every colour and grey picture.
constexpr J_COLOR_SPACE kScreenOrder = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;

struct ErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf escape;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1); }

// libjpeg would print warnings to stderr; the count it keeps is checked after decoding instead.
void OnMessage(j_common_ptr) {}

bool WithinBounds(const jpeg_decompress_struct& info, const PictureBounds& bounds) {
  const std::size_t width = info.image_width;
  const std::size_t height = info.image_height;
  const auto side = static_cast<std::size_t>(bounds.maxSide);
  return width > 0 && height > 0 && width <= side && height <= side && width * height * 4 <= bounds.maxPixelBytes;
}

// A longjmp out of libjpeg lands back in DecodePicture, skipping this frame: while libjpeg runs, nothing
// here has a destructor to skip, and `picture` belongs to the caller, so a jump leaves it valid.
bool Decode(jpeg_decompress_struct& info, const QByteArray& data, const PictureBounds& bounds, QImage& picture) {
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
               static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  // Only sequential pictures: a progressive file can ask for thousands of scans over the same pixels,
  // taking minutes to decode a few bytes.
  if (info.progressive_mode || !WithinBounds(info, bounds)) return false;
  info.out_color_space = kScreenOrder;
  jpeg_start_decompress(&info);
  picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
  if (picture.isNull()) return false;
  uchar* const pixels = picture.bits();
  const auto stride = static_cast<std::size_t>(picture.bytesPerLine());
  constexpr JDIMENSION kRowsPerCall = 16;
  JSAMPROW rows[kRowsPerCall];
  while (info.output_scanline < info.output_height) {
    const JDIMENSION count = std::min(kRowsPerCall, info.output_height - info.output_scanline);
    for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + stride * (info.output_scanline + i);
    if (jpeg_read_scanlines(&info, rows, count) == 0) return false;
  }
  jpeg_finish_decompress(&info);
  return info.err->num_warnings == 0;
}

}  // namespace

QImage DecodePicture(const QByteArray& data, const PictureBounds& bounds) {
  QImage picture;
  if (data.isEmpty()) return picture;

  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  volatile bool decoded = false;
  if (setjmp(errors.escape) == 0) {
    jpeg_create_decompress(&info);
    // Past this, libjpeg stops with an error instead of taking more (its memory manager has no backing
    // store, so the bound is where a picture kept whole in coefficients gives up).
    info.mem->max_memory_to_use = bounds.maxDecoderMemory;
    decoded = Decode(info, data, bounds, picture);
  }
  jpeg_destroy_decompress(&info);
  if (!decoded) return {};
  return picture;
}

QImage ScaledPicture(const QImage& picture, QSize devicePixels) {
  if (picture.isNull() || devicePixels.isEmpty()) return {};
  if (devicePixels == picture.size()) return picture;
  // The painter's bilinear filter takes a fifth to a third of the instructions of QImage::scaled's area
  // averaging. The window is never drawn below half its design, where its samples are at most two pixels
  // apart, so every pixel of the picture still counts in the result.
  QImage scaled(devicePixels, QImage::Format_RGB32);
  QPainter painter(&scaled);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(scaled.rect(), picture);
  return scaled;
}

}  // namespace picture
