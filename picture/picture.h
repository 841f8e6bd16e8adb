// The picture class behind a picture control: a JPEG kept as its bytes, decoded for the size it is drawn at.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace picture {

// The encoded bytes are kept, the decoded pixels only until the first drawing: a window scaled again decodes
// once more, where the pixels kept would stay beside the drawn ones, half a megabyte for the window's.
class TJPEGImage {
 public:
  // Returns false, leaving the picture empty, when the data is not a whole, sound JPEG.
  bool LoadFromData(const QByteArray& data);
  // A resource stored uncompressed, as a JPEG is, is read where it lies.
  bool LoadFromResource(const QString& path);

  bool Empty() const { return size_.isEmpty(); }
  int Width() const { return size_.width(); }
  int Height() const { return size_.height(); }

  // The picture at `devicePixels`: the decoded pixels themselves at the picture's own size, else smoothly
  // scaled (ScaledPicture); a null image when the picture is empty.
  QImage Drawn(QSize devicePixels);

 private:
  QByteArray data_;
  QSize size_;
  QImage decoded_;  // from loading until the first drawing
};

}  // namespace picture
