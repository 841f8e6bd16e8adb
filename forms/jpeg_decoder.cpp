// libjpeg-turbo decoding with an error manager that returns control instead of calling exit().
#include "forms/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace forms {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf escape;
};

[[noreturn]] void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1); }

// libjpeg would print warnings to stderr; the count it keeps is checked after decoding instead.
void OnMessage(j_common_ptr) {}

// Everything between setjmp and a longjmp back to it is plain C data, so nothing is skipped unwinding.
bool Decode(jpeg_decompress_struct& info, const std::uint8_t* data, std::size_t size, DecodedPicture& picture) {
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  // Only sequential pictures: a progressive file can ask for thousands of scans over the same pixels,
  // taking minutes to decode a few bytes.
  if (info.progressive_mode) return false;
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxPictureSide ||
      info.image_height > kMaxPictureSide) {
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3) return false;
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
  picture.rgb.resize(stride * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture.rgb.data() + stride * info.output_scanline;
    if (jpeg_read_scanlines(&info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&info);
  return info.err->num_warnings == 0;
}

}  // namespace

DecodedPicture DecodeJpeg(const std::uint8_t* data, std::size_t size) {
  DecodedPicture picture;
  if (data == nullptr || size == 0) return picture;

  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.output_message = OnMessage;
  // The picture lives outside the jump, so a longjmp leaves it valid, at worst partly filled.
  volatile bool decoded = false;
  if (setjmp(errors.escape) == 0) {
    jpeg_create_decompress(&info);
    decoded = Decode(info, data, size, picture);
  }
  jpeg_destroy_decompress(&info);
  if (!decoded) return {};
  return picture;
}

}  // namespace forms
