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

void FillDevicePixels(QPainter& painter, const screen::DeviceBox& box, const QColor& color);

// A frame one widget pixel wide (screen::DeviceLineWidth) inside `rect`, of whole device pixels on all sides.
void PaintFrameLines(QPainter& painter, const QRectF& rect, const QColor& topLeft, const QColor& bottomRight);

// Paints the frame of each of a container's controls that has one (TControl::Frame), under the controls.
void PaintChildFrames(QWidget* container, QPainter& painter);

}  // namespace forms
