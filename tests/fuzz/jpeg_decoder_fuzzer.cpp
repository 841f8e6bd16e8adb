// libFuzzer target: any bytes at all go the window's way, decoding then scaling, and must come back every time.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "picture/jpeg_decoder.h"

namespace {

// The window's picture drawn at 120 ppi: its design size times 1.25.
constexpr QSize kShownSize(489, 399);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QImage picture = picture::DecodePicture(bytes);
  if (picture.isNull()) return 0;
  // A picture that came back is whole and within the bounds.
  const picture::PictureBounds bounds;
  if (picture.format() != QImage::Format_RGB32 || picture.width() > bounds.maxSide ||
      picture.height() > bounds.maxSide || static_cast<std::size_t>(picture.sizeInBytes()) > bounds.maxPixelBytes) {
    __builtin_trap();
  }
  const QImage shown = picture::ScaledPicture(picture, kShownSize);
  if (shown.size() != kShownSize) __builtin_trap();
  return 0;
}
