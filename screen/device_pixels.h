// Lines and window sizes of whole device pixels where a widget pixel is a fraction of them, as at 125 or 150 %.
#pragma once

#include <QtGlobal>

#include <array>

namespace screen {

// A rectangle of whole device pixels, from `left` and `top` up to, not including, `right` and `bottom`.
struct DeviceBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const DeviceBox&) const = default;
};

// The device pixels whose centres a rectangle with edges at these device coordinates holds.
DeviceBox CoveredPixels(qreal left, qreal top, qreal right, qreal bottom);

// How many device pixels wide a line of one widget pixel is at `ratio`: all a widget pixel always holds, or 1.
int DeviceLineWidth(qreal ratio);

// Four bands `width` device pixels wide inside `box` (top, bottom, left, right), or for a ring `gap` outside it.
std::array<DeviceBox, 4> InnerBands(const DeviceBox& box, int width);
std::array<DeviceBox, 4> RingBands(const DeviceBox& box, int gap, int width);

// The widget length nearest `device` device pixels that, with a frame of `margin` in the window's buffer, is
// whole device pixels at `ratio` (steps of two at 3/2, four at 5/4), so the compositor never stretches it.
int WholeDeviceLength(int device, qreal ratio, int margin = 0);

// The largest such length of at most `length`, so that a tile of the screen is never overrun; else `length`.
int WholeDeviceLengthWithin(int length, qreal ratio, int margin = 0);

}  // namespace screen
