// Reading a JPEG picture from memory or the program's resources.
#include "picture/picture.h"

#include <QFile>

#include "picture/jpeg_decoder.h"

namespace picture {

bool TJPEGImage::LoadFromData(const QByteArray& data) {
  image_ = DecodePicture(data);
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

}  // namespace picture
