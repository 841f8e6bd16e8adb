// libFuzzer target: any bytes at all go through the picture decoder, which must come back every time.
#include <cstddef>
#include <cstdint>

#include "forms/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const forms::DecodedPicture picture = forms::DecodeJpeg(data, size);
  // A picture that came back is whole: its pixels match its size.
  if (!picture.empty() && picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
    __builtin_trap();
  }
  return 0;
}
