// Reading a JPEG picture from memory or the program's resources.
#include "forms/picture.h"

#include <QFile>

#include "forms/jpeg_decoder.h"

namespace forms {

bool TJPEGImage::LoadFromData(const QByteArray& data) {
  const DecodedPicture decoded =
      DecodeJpeg(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size()));
  if (decoded.empty()) {
    image_ = QImage();
    return false;
  }
  // Held in the format windows are drawn in, so that painting it never converts it.
  image_ =
      QImage(decoded.rgb.data(), decoded.width, decoded.height, qsizetype{decoded.width} * 3, QImage::Format_RGB888)
          .convertToFormat(QImage::Format_RGB32);
  return !image_.isNull();
}

bool TJPEGImage::LoadFromResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    image_ = QImage();
    return false;
  }
  return LoadFromData(file.readAll());
}

}  // namespace forms
