// Turns the window's stored JPEG bytes into the picture it shows, within fixed memory bounds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>

namespace picture {

// What a picture may cost. The window's bounds: no side above 8192 pixels; decoded pixels (4 bytes
// each) of at most 16 MiB, a 2048 x 2048 picture, 33 times the window's own picture (391 x 319, 0.5 MB)
// and still more than four times it drawn at three device pixels per point; and 32 MiB of libjpeg's own
// working memory, where a picture at the pixel bound stored as one scan per component keeps all the
// coefficients of its three components, 24 MiB. Pictures beyond the first two are refused from their
// header, before any pixel memory is taken; libjpeg stops with an error at the third.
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
