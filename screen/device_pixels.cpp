// The rules for lines and windows of whole device pixels, free of widgets so that tests check every ratio.
#include "screen/device_pixels.h"

#include <cmath>

namespace screen {
namespace {

// Device coordinates worked out from widget ones carry rounding errors far below a pixel.
constexpr qreal kSlack = 1e-6;

int NearestBoundary(qreal coordinate) { return static_cast<int>(std::ceil(coordinate - 0.5 - kSlack)); }

bool IsWhole(qreal value) { return std::abs(value - std::round(value)) < kSlack; }

// The fewest widget pixels, up to eight, that are whole device pixels at `ratio`; 0 where none are.
int WholeStep(qreal ratio) {
  for (int step = 1; step <= 8; ++step) {
    if (IsWhole(step * ratio)) return step;
  }
  return 0;
}

}  // namespace

DeviceBox CoveredPixels(qreal left, qreal top, qreal right, qreal bottom) {
  return {NearestBoundary(left), NearestBoundary(top), NearestBoundary(right), NearestBoundary(bottom)};
}

int DeviceLineWidth(qreal ratio) {
  if (!(ratio >= 1)) return 1;  // and a ratio that is no number
  return static_cast<int>(std::floor(ratio + kSlack));
}

std::array<DeviceBox, 4> InnerBands(const DeviceBox& box, int width) {
  return {DeviceBox{box.left, box.top, box.right, box.top + width},
          DeviceBox{box.left, box.bottom - width, box.right, box.bottom},
          DeviceBox{box.left, box.top + width, box.left + width, box.bottom - width},
          DeviceBox{box.right - width, box.top + width, box.right, box.bottom - width}};
}

std::array<DeviceBox, 4> RingBands(const DeviceBox& box, int gap, int width) {
  const int out = gap + width;
  return InnerBands({box.left - out, box.top - out, box.right + out, box.bottom + out}, width);
}

int WholeDeviceLength(int device, qreal ratio, int margin) {
  if (!(ratio > 0)) return device;
  const int nearest = static_cast<int>(std::lround(device / ratio));
  const int step = WholeStep(ratio);
  if (step == 0) return nearest;
  const int whole = step * static_cast<int>(std::lround((device / ratio + margin) / step)) - margin;
  return whole >= step ? whole : nearest;
}

int WholeDeviceLengthWithin(int length, qreal ratio, int margin) {
  if (!(ratio > 0)) return length;
  const int step = WholeStep(ratio);
  if (step == 0) return length;
  const int whole = (length + margin) / step * step - margin;
  return whole > 0 ? whole : length;
}

}  // namespace screen
