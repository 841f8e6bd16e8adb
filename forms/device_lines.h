// Lines painted on whole device pixels from a widget's painter, wherever the widget falls between them.
#pragma once

#include <QColor>
#include <QRectF>

#include "screen/device_pixels.h"

class QPainter;
class QWidget;

namespace forms {

// The device pixels that `rect`, in the painter's coordinates, covers on its device (screen::CoveredPixels).
screen::DeviceBox DevicePixelsOf(const QPainter& painter, const QRectF& rect);

// Device pixels per unit of the painter's coordinates: the pixel ratio, for a widget's own painter.
qreal DeviceRatioOf(const QPainter& painter);

// Fills exactly the device pixels of `box`.
void FillDevicePixels(QPainter& painter, const screen::DeviceBox& box, const QColor& color);

// A frame of whole device pixels along the inside of `rect`, one widget pixel wide as screen::DeviceLineWidth
// gives it, the same on all four sides: its top and left in `topLeft`, its bottom and right in `bottomRight`.
void PaintFrameLines(QPainter& painter, const QRectF& rect, const QColor& topLeft, const QColor& bottomRight);

// Paints the frame of each of a container's controls that has one (TControl::Frame), on the device pixels
// its edges cover, before the controls themselves are painted over what lies inside them.
void PaintChildFrames(QWidget* container, QPainter& painter);

}  // namespace forms
