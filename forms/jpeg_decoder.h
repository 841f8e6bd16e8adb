// Decodes a JPEG held in memory into 8-bit RGB pixels with libjpeg-turbo; damaged data yields an empty picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace forms {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom

  bool empty() const { return rgb.empty(); }
};

// Pictures larger than this on either side are refused before any pixel memory is taken.
inline constexpr int kMaxPictureSide = 8192;

// Never ends the process and never prints: any error or corrupt-data warning from libjpeg, and any
// progressive picture, gives an empty picture, with everything libjpeg allocated released.
DecodedPicture DecodeJpeg(const std::uint8_t* data, std::size_t size);

}  // namespace forms
