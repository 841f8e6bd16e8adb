// Turns the window's stored JPEG bytes into the picture it shows, within fixed memory bounds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>

namespace picture {

// What a picture may cost: no side above 8192 pixels and 16 MiB of decoded pixels (2048 x 2048, 33 times the
// window's picture), both refused from the header; and 32 MiB of libjpeg's working memory, which a picture at
// the pixel bound kept whole in coefficients (24 MiB) stays under, and past which libjpeg stops.
struct PictureBounds {
  int maxSide = 8192;
  std::size_t maxPixelBytes = std::size_t{16} << 20;
  long maxDecoderMemory = 32L << 20;
};

// A picture in the screen's 32-bit pixel format, decoded straight into it; a null image when the data is
// not a whole, sound, sequential JPEG within the bounds. Never prints and never ends the process.
QImage DecodePicture(const QByteArray& data, const PictureBounds& bounds = {});

// The picture as drawn at `devicePixels`: itself when the size already matches, else smoothly scaled.
QImage ScaledPicture(const QImage& picture, QSize devicePixels);

}  // namespace picture
