// Lines of whole device pixels where widget pixels are a fractional number of them, as at 125 or 150 %.
#pragma once

#include <QtGlobal>

#include <array>

namespace screen {

// A rectangle of whole device pixels: from `left` and `top` up to, not including, `right` and `bottom`.
struct DeviceBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const DeviceBox&) const = default;
};

// The device pixels a rectangle covers whose edges fall at these device coordinates, which a fractional
// pixel ratio leaves between pixels: each edge taken to the nearest boundary between pixels, one half-way
// toward the lower one, so that a pixel belongs to the rectangle that holds its centre.
DeviceBox CoveredPixels(qreal left, qreal top, qreal right, qreal bottom);

// How many device pixels wide a line of one widget pixel is drawn at `ratio` device pixels per widget
// pixel: the whole number of them that a widget pixel holds wherever it falls, at least one. A band one
// widget pixel wide, from a widget's edge to its inside, covers that many pixels or one more.
int DeviceLineWidth(qreal ratio);

// The four bands `width` device pixels wide along the inside of `box`: top, bottom, then left and right
// between them, each of the same width whatever the box's size.
std::array<DeviceBox, 4> InnerBands(const DeviceBox& box, int width);

// The four bands `width` device pixels wide `gap` device pixels outside `box`: a ring around it.
std::array<DeviceBox, 4> RingBands(const DeviceBox& box, int gap, int width);

// The length in widget pixels of a window `device` device pixels long at `ratio`: the nearest whole number
// of widget pixels that, with `margin` widget pixels of the frame the program draws itself around it (a
// Wayland window's own title bar and borders, in its buffer), is a whole number of device pixels, so that
// the window's buffer is exactly the size the compositor shows it at and is never stretched. Where a widget
// pixel is a simple fraction of device pixels that steps by a few widget pixels (two at 3/2, four at 5/4,
// 7/4 and 9/4); a ratio with no such step up to eight widget pixels, or a length shorter than the step, is
// rounded to the nearest one.
int WholeDeviceLength(int device, qreal ratio, int margin = 0);

// The largest length of at most `length` widget pixels that, with `margin` more, is whole device pixels at
// `ratio`, as WholeDeviceLength steps; `length` itself where no step up to eight widget pixels is whole or
// no such length is left. A size the compositor gives, such as a tile of the screen, is never exceeded.
int WholeDeviceLengthWithin(int length, qreal ratio, int margin = 0);

}  // namespace screen
