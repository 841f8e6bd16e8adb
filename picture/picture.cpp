// Reading a JPEG picture from memory or the program's resources, and drawing it at a size.
#include "picture/picture.h"

#include <QResource>

#include <utility>

#include "picture/jpeg_decoder.h"

namespace picture {

bool TJPEGImage::LoadFromData(const QByteArray& data) {
  decoded_ = DecodePicture(data);
  data_ = decoded_.isNull() ? QByteArray() : data;
  size_ = decoded_.size();
  return !decoded_.isNull();
}

bool TJPEGImage::LoadFromResource(const QString& path) {
  const QResource resource(path);
  if (resource.compressionAlgorithm() != QResource::NoCompression) return LoadFromData(resource.uncompressedData());
  return LoadFromData(QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
}

QImage TJPEGImage::Drawn(QSize devicePixels) {
  if (Empty()) return {};
  const QImage picture = decoded_.isNull() ? DecodePicture(data_) : std::exchange(decoded_, QImage());
  return ScaledPicture(picture, devicePixels);
}

}  // namespace picture
