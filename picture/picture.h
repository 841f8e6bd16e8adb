// The picture class behind a picture control: a JPEG decoded once into pixels.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace picture {

// Only the decoded pixels are kept: the encoded bytes are dropped once read, as nothing draws from them.
class TJPEGImage {
 public:
  // Returns false, leaving the picture empty, when the data is not a whole, sound JPEG.
  bool LoadFromData(const QByteArray& data);
  bool LoadFromResource(const QString& path);

  const QImage& Image() const { return image_; }
  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

 private:
  QImage image_;
};

}  // namespace picture
